// Text rules shared by the program structure documents: how file and copy
// names, names with their comment names, item names and details are shown,
// and the indented tree lines of the structure documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVXDataItem;
class CQVXOutputProc;
class CQVXStringDataArray;

// The whole path for option 1; otherwise what follows its last "/", or its
// last "\" when it holds no "/", or the whole text when it holds neither.
std::string QVXFileNameDisplay(const std::string& path, int fileNameOp);

// The name, then a line feed and the comment name when comments are used or
// conversion is on and the comment name is not empty.
std::string QVXNameWithComment(const std::string& name, const std::string& comment, bool useComment,
                               bool convertJP);

// The non-empty pieces of the text cut at every CR and LF.
std::vector<std::string> QVXSplitLines(const std::string& text);

// The name cell of a data item: its name, then its Japanese name under
// conversion, or under comments its record comment (level 01 only) and its
// comment name joined onto one line (other levels only with line comments).
std::string QVXItemNameCell(const CQVXDataItem& item, bool useComment, bool useLineComment, bool convertJP);

// The detail texts joined by line feeds.
std::string QVXDetailCell(const std::vector<std::string>& details);

// Texts joined by a separator.
std::string QVXJoin(const std::vector<std::string>& texts, const std::string& separator);

// Starts a row with the first cell and appends the others; false when a
// cell cannot be added.
bool QVXAddRow(CQVXStringDataArray& rows, const std::vector<std::string>& cells);

// Level queries over the depths of a flat tree, from the position after the
// node being drawn (levels.size() stands for no further node).
// 1 when a node of that level follows before the tree climbs above it.
int QVXCheckAfterEqualLevel(const std::vector<int>& levels, int level, size_t next);
// 1 when the node at next is deeper than the level; next must be a node
// (the invalid-argument exception otherwise).
int QVXCheckAfterBigLevel(const std::vector<int>& levels, int level, size_t next);

// One node of a tree drawing: its depth and the texts of its lines.
struct QVXTreeNode {
    int level = 0;
    std::vector<std::string> texts;
    // The branch text before the first line; later tells whether a sibling
    // follows.
    std::function<std::string(bool later)> branch;
};

// The deepest level a chart draws below its root.
inline constexpr int kQVXTreeMaxLevel = 30;

// Writes the lines of a tree in order, each with WriteString(line, 1);
// false at the first line the writer refuses. A line's indent grows with
// its level, so a chart draws kQVXTreeMaxLevel levels at most: where the
// children of a node lie deeper, one marker line "続き(n)へ" stands for
// them, and after the chart that node starts chart n of its own (a line
// "続き(n)" and the node at level 0 with its subtree below it, bounded in
// turn). So every node is drawn once and no line is longer than that
// depth allows, whatever the depth of the tree. deepest: the greatest
// level of the tree when a branch was continued, else 0.
bool QVXDrawTree(CQVXOutputProc* writer, const std::vector<QVXTreeNode>& nodes, int* deepest = nullptr);

class CQVXRefOption;

// The kind text of a file entry's type 1 to 6, else "**Undefine**".
std::string QVXFileTypeText(int fileType);
// The organisation text of a file entry's code 1 to 11, else "**Undefine**".
std::string QVXFileOrgText(int fileOrg);
// The copy libraries of a file entry, whole for option 1 and otherwise by
// their file names, joined by a comma, a blank and a line feed.
std::string QVXCopyFilesText(const std::vector<std::string>& copyFiles, int fileNameOp);

// The heading table of a program: name and source file (layout 1) for the
// first program, the name alone (layout 0) for the others.
bool QVXWriteHeading(CQVXOutputProc* writer, bool first, const std::string& nameCell,
                     const std::string& source);

// Error details of a picture that could not be made: its settings, the
// font, a free picture name, the picture file itself.
enum : int {
    QVX_DRAWERR_START = 0x70060,
    QVX_DRAWERR_FONT = 0x70061,
    QVX_DRAWERR_NAME = 0x70062,
    QVX_DRAWERR_FILE = 0x70063,
};
// Hands the request an error record of a failed drawing (phase 5, process
// "l", family 0xC0000).
void QVXSetDrawError(CQVXRefOption* view, int detail, uint32_t document);

namespace platform::gdi {
class Font;
}

// The relation figure of a document: draw(path, font) draws it into a free
// picture of that kind in the request's picture folder, which is then
// written with the I/O chart caption. The writer holds no reason when the
// figure cannot be made, so a failure before the writing leaves its error
// record in the request. 0 on failure.
int QVXWriteRelationFigure(CQVXOutputProc* writer, CQVXRefOption* view, uint32_t document,
                           uint16_t pictureKind,
                           const std::function<int(const char* path, platform::gdi::Font* font)>& draw);

// The cells of a data item in the item tables of the data and file area
// documents: number, level, name, picture, usage, occurrences, length
// (none for bit items), offset, encoding, details and, for files, the key.
std::vector<std::string> QVXAreaItemRow(const CQVXDataItem& item, long number, bool useComment,
                                        bool useLineComment, bool convertJP, bool withKey);
// The item table of an area: one such row per item, numbered from 1, under
// the comment and conversion options of the request; false when a row
// cannot be added.
bool QVXAddAreaItemRows(CQVXStringDataArray& rows, const std::vector<std::unique_ptr<CQVXDataItem>>& items,
                        CQVXRefOption* view, bool withKey);
