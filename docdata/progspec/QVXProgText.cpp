// Text rules shared by the program structure documents.
#include "docdata/progspec/QVXProgText.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/QVXProgStrings.h"
#include "foundation/common/CQVXErrorInf.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/except/exceptions.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

// Turns names, item attributes and whole trees into the cells and lines that the program documents
// hand to their writer. The cell functions build on each other: QVXAreaItemRow takes its name cell
// from QVXItemNameCell, and QVXAddAreaItemRows passes each finished row to QVXAddRow. QVXDrawTree
// works out drawing levels, splits a tree that is too deep into a queue of charts and has
// DrawChart write each one. A refused line or row comes back as false, while a figure that fails
// before it is written also leaves an error record in the request.
std::string QVXFileNameDisplay(const std::string& path, int fileNameOp) {
    if (fileNameOp == 1) return path;
    size_t pos = platform::text::ReverseFindChar(path, '/');
    // The backslash is tried only when there is no "/" at all, so "a/b\c" is shown as "b\c".
    if (pos == std::string::npos) pos = platform::text::ReverseFindChar(path, '\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string QVXNameWithComment(const std::string& name, const std::string& comment, bool useComment,
                               bool convertJP) {
    if ((useComment || convertJP) && !comment.empty()) return name + "\n" + comment;
    return name;
}

std::vector<std::string> QVXSplitLines(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // piece. For "A\r\nB" it cuts "A" at 1, finds nothing between CR and LF at 2, and cuts "B" at
    // 4.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start) pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::string QVXItemNameCell(const CQVXDataItem& item, bool useComment, bool useLineComment, bool convertJP) {
    std::string cell = item.GetDataName();
    const std::string jpn = item.GetDataNameJpn();
    // Conversion takes precedence over both comment options and keeps the line breaks of the
    // Japanese name, unlike the comment path below, which joins "AB\r\nCD" to "ABCD".
    if (convertJP) {
        if (!jpn.empty()) cell += "\n" + jpn;
        return cell;
    }
    if (!useComment) return cell;
    bool record = item.GetLevelNum() == 1;
    if (record && !item.GetCommentRecName().empty()) cell += "\n" + item.GetCommentRecName();
    if ((record || useLineComment) && !jpn.empty()) cell += "\n" + QVXJoin(QVXSplitLines(jpn), "");
    return cell;
}

std::string QVXDetailCell(const std::vector<std::string>& details) {
    return QVXJoin(details, "\n");
}

std::string QVXJoin(const std::vector<std::string>& texts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += separator;
        out += texts[i];
    }
    return out;
}

bool QVXAddRow(CQVXStringDataArray& rows, const std::vector<std::string>& cells) {
    if (cells.empty()) return true;
    // Row -1 asks for a new row, and the index returned is where the remaining cells go. An empty
    // cell list adds no row and still counts as success.
    int row = rows.AddString(-1, cells[0]);
    if (row < 0) return false;
    for (size_t i = 1; i < cells.size(); ++i)
        if (rows.AddString(row, cells[i]) < 0) return false;
    return true;
}

// Deeper nodes are skipped, and the first node at or above the level decides. With levels
// 1,2,3,2,1, level 2 and next 2, the 3 is passed over and the following 2 gives 1; from next 4 the
// 1 gives 0.
int QVXCheckAfterEqualLevel(const std::vector<int>& levels, int level, size_t next) {
    for (size_t i = next; i < levels.size(); ++i) {
        if (levels[i] < level) return 0;
        if (levels[i] == level) return 1;
    }
    return 0;
}

int QVXCheckAfterBigLevel(const std::vector<int>& levels, int level, size_t next) {
    if (next >= levels.size()) throw platform::InvalidArgException();
    return levels[next] > level ? 1 : 0;
}

namespace {

// One line group of a chart: a node of the tree, or the marker that stands
// for a branch continued in a chart of its own.
struct ChartItem {
    int level = 0;
    const QVXTreeNode* node = nullptr;
    std::string marker;
};

// Writes the items of one chart as the tree drawing rules say, each line
// with WriteString(line, 1); false at the first line the writer refuses.
bool DrawChart(CQVXOutputProc* writer, const std::vector<ChartItem>& items) {
    const std::string& blank = QVXProgString(QVX_IDS_TREE_BLANK);
    const std::string& bar = QVXProgString(QVX_IDS_TREE_BAR);
    const std::string& last = QVXProgString(QVX_IDS_TREE_LAST);
    const size_t n = items.size();
    // Column i of a node's indent, and the branch of its own level, tell
    // whether a node of that level follows before the tree climbs above it
    // (QVXCheckAfterEqualLevel). The columns left of both this node's and
    // the previous node's level are the previous node's, so each node needs
    // only the answers from there (from[k]) to its own level. One pass from
    // the end gathers them: later[v] answers level v after the current node.
    std::vector<int> from(n);
    std::vector<size_t> start(n + 1, 0);  // where the answers of node k start
    for (size_t k = 0; k < n; ++k) {
        const int level = items[k].level;
        // Going from level 1 to 3 needs the answers for 1, 2 and 3; going from 3 back to 2 needs
        // only the one for 2. Levels start at 1 because a root has no branch of its own.
        from[k] = std::max(1, k ? std::min(items[k - 1].level, level) : 1);
        start[k + 1] = start[k] + (level >= from[k] ? static_cast<size_t>(level - from[k]) + 1 : 0);
    }
    // The answers of all nodes lie end to end, so the storage grows with the levels newly entered
    // and not with nodes times depth.
    std::vector<char> answers(start[n]), later;
    // Each node reads its answers before it enters itself in later, otherwise it would count as
    // its own following sibling. For levels 1,2,2 the last node finds nothing, the middle one
    // finds a sibling at 2, and the first finds none at 1.
    for (size_t k = n; k-- > 0;) {
        const int level = items[k].level;
        for (int v = from[k]; v <= level; ++v)
            answers[start[k] + static_cast<size_t>(v - from[k])] =
                static_cast<size_t>(v) < later.size() && later[static_cast<size_t>(v)];
        // Every deeper level now meets this node first, which is above it.
        if (level <= 0) {
            later.clear();
        } else {
            // The resize drops the deeper levels and fills any newly added ones with 0, so a level
            // that has not been met reads as "nothing follows".
            later.resize(static_cast<size_t>(level) + 1);
            later[static_cast<size_t>(level)] = 1;
        }
    }

    std::string indent;
    std::vector<size_t> columns{0};  // bytes of the indent's first i columns
    std::vector<std::string> markerTexts(1);
    for (size_t k = 0; k < n; ++k) {
        const ChartItem& item = items[k];
        const size_t next = k + 1;
        const int level = item.level;
        // Valid only for levels from from[k] to the node's own; another value would index the
        // answers of a different node.
        auto follows = [&](int v) { return answers[start[k] + static_cast<size_t>(v - from[k])] != 0; };
        // Keeps the indent columns shared with the previous node and cuts off the rest. After a
        // node at level 3 with two columns, a node at level 2 keeps one and adds none. The cut
        // uses recorded byte lengths, so bar and blank need not be equally long.
        const size_t kept = std::min(columns.size() - 1, static_cast<size_t>(from[k] - 1));
        columns.resize(kept + 1);
        indent.resize(columns.back());
        for (int i = from[k]; i < level; ++i) {
            indent += follows(i) ? bar : blank;
            columns.push_back(indent.size());
        }
        const std::vector<std::string>* texts = &markerTexts;
        std::string first, cont;
        if (item.node) {
            texts = &item.node->texts;
            // A node at level 0 gets neither branch nor continuation text, so its lines start at
            // the left edge.
            if (level > 0) {
                const bool more = follows(level);
                first = item.node->branch ? item.node->branch(more) : std::string();
                cont = more ? bar : blank;
            }
        } else {
            // A marker stands for all children of its node, so nothing follows at its level and it
            // is drawn as a last branch.
            markerTexts[0] = item.marker;
            first = last;
            cont = blank;
        }
        for (size_t t = 0; t < texts->size(); ++t)
            if (!writer->WriteString(indent + (t == 0 ? first : cont) + (*texts)[t], 1)) return false;
        // Each item ends with a connecting line whose bar leads down to the next item when that
        // one is deeper. An item without texts has not shown its branch yet, so this line carries
        // it.
        const bool deeper = next < n && items[next].level > level;
        if (!writer->WriteString(indent + (texts->empty() ? first : cont) + (deeper ? bar : blank), 1))
            return false;
    }
    return true;
}

}  // namespace

bool QVXDrawTree(CQVXOutputProc* writer, const std::vector<QVXTreeNode>& nodes, int* deepest) {
    if (deepest) *deepest = 0;
    const size_t n = nodes.size();
    // The level each node is drawn at: its own, but never more than a
    // chart's depth below its parent (the nearest node before it of a lower
    // level), so that every continued chart draws at least one level.
    std::vector<int> level(n);
    // end[k]: the position after the subtree of node k.
    std::vector<size_t> end(n, n);
    {
        // The stack holds the ancestors of the current node. A node of the same or a lower level
        // closes those on top, which fixes their end; nodes still open at the finish keep the
        // preset n.
        std::vector<size_t> open;  // nodes whose subtree is not yet closed
        for (size_t k = 0; k < n; ++k) {
            const int own = nodes[k].level;
            while (!open.empty() && nodes[open.back()].level >= own) {
                end[open.back()] = k;
                open.pop_back();
            }
            // A step down is capped at 30: under a parent drawn at 5, a node 95 levels deeper is
            // drawn at 35. The difference is taken in 64 bits because two int levels can lie
            // further apart than an int holds.
            if (own <= 0)
                level[k] = own;
            else if (open.empty())
                level[k] = std::min(own, kQVXTreeMaxLevel);
            else
                level[k] =
                    level[open.back()] + static_cast<int>(std::min<int64_t>(
                                             int64_t{own} - nodes[open.back()].level, kQVXTreeMaxLevel));
            open.push_back(k);
        }
    }

    // Chart 0 is the whole tree; each later one is the subtree of a node
    // whose children lay too deep for the chart that drew it, that node
    // at level 0.
    struct Chart {
        size_t root = SIZE_MAX;  // SIZE_MAX: the whole tree
        int base = 0;
    };
    std::deque<Chart> charts{Chart{}};
    std::vector<ChartItem> items;
    bool continued = false;
    for (size_t number = 0; !charts.empty(); ++number) {
        // Copied, because the pop that follows destroys the queue's element.
        const Chart chart = charts.front();
        charts.pop_front();
        items.clear();
        size_t k = 0, stop = n;
        if (chart.root != SIZE_MAX) {
            if (!writer->WriteString(platform::text::Format(QVXProgString(QVX_IDS_TREE_CONTINUED).c_str(),
                                                            static_cast<int>(number)),
                                     1))
                return false;
            items.push_back({0, &nodes[chart.root], {}});
            // The root is already placed and is not tested for continuation again. Its children
            // lie at most 30 levels below it, so they fit here and every chart makes progress.
            k = chart.root + 1;
            stop = end[chart.root];
        }
        while (k < stop) {
            const int drawn = level[k] - chart.base;
            items.push_back({drawn, &nodes[k], {}});
            // With base 0, a node at 30 whose child is at 31 is continued; in the new chart, with
            // base 30, that child is drawn at 1.
            if (k + 1 < stop && level[k + 1] > level[k] && level[k + 1] - chart.base > kQVXTreeMaxLevel) {
                charts.push_back({k, level[k]});
                // The current chart has left the queue and the new one is already in it, so number
                // plus queue size is the number the new chart will get. In chart 1 with chart 2
                // waiting, the push makes the size 2 and the marker says 3.
                items.push_back({drawn + 1, nullptr,
                                 platform::text::Format(QVXProgString(QVX_IDS_TREE_CONTINUE_AT).c_str(),
                                                        static_cast<int>(number + charts.size()))});
                continued = true;
                // Skips the whole subtree, which the new chart draws.
                k = end[k];
            } else {
                ++k;
            }
        }
        if (!DrawChart(writer, items)) return false;
    }
    // Reports the levels given by the caller, not the capped ones used for drawing.
    if (deepest && continued)
        for (const QVXTreeNode& node : nodes) *deepest = std::max(*deepest, node.level);
    return true;
}

std::string QVXFileTypeText(int fileType) {
    // Types count from 1 here, whereas QVXFileDocPart counts from 0, so type 1 maps to
    // QVX_IDS_FILE_COBOL itself.
    if (fileType >= 1 && fileType <= 6) return QVXProgString(QVX_IDS_FILE_COBOL + fileType - 1);
    return QVXProgString(QVX_IDS_UNDEFINE);
}

std::string QVXFileOrgText(int fileOrg) {
    // The position in this table is the code minus 1, so code 7 gives QVX_IDS_ORG_IDX_SHORT;
    // reordering the entries changes the meaning of the codes.
    static const int ids[] = {QVX_IDS_ORG_PRINT,     QVX_IDS_ORG_RELATIVE,  QVX_IDS_ORG_DIRECT,
                              QVX_IDS_ORG_INDEXED,   QVX_IDS_ORG_SEQ,       QVX_IDS_ORG_REL_SHORT,
                              QVX_IDS_ORG_IDX_SHORT, QVX_IDS_ORG_DISPLAY,   QVX_IDS_ORG_FORMAT_PRINT,
                              QVX_IDS_ORG_LINESEQ,   QVX_IDS_ORG_SORT_MERGE};
    if (fileOrg >= 1 && fileOrg <= 11) return QVXProgString(ids[fileOrg - 1]);
    return QVXProgString(QVX_IDS_UNDEFINE);
}

std::string QVXCopyFilesText(const std::vector<std::string>& copyFiles, int fileNameOp) {
    std::vector<std::string> shown;
    for (const std::string& copy : copyFiles) {
        if (fileNameOp == 1) {
            shown.push_back(copy);
        } else {
            std::string name;
            ::GetFilename(copy, name);
            shown.push_back(name);
        }
    }
    return QVXJoin(shown, QVXProgString(QVX_IDS_PROG_SEPARATOR));
}

bool QVXWriteHeading(CQVXOutputProc* writer, bool first, const std::string& nameCell,
                     const std::string& source) {
    CQVXStringDataArray rows;
    if (first) {
        if (!QVXAddRow(rows, {nameCell, source})) return false;
        return writer->WriteTable(1, rows) != 0;
    }
    if (!QVXAddRow(rows, {nameCell})) return false;
    return writer->WriteTable(0, rows) != 0;
}

void QVXSetDrawError(CQVXRefOption* view, int detail, uint32_t document) {
    CQVXErrorInf error;
    error.SetErrorInfo(5, 'l', 0xC0000, detail, document, 0);
    view->SetErrorInf(&error);
}

int QVXWriteRelationFigure(CQVXOutputProc* writer, CQVXRefOption* view, uint32_t document,
                           uint16_t pictureKind,
                           const std::function<int(const char* path, platform::gdi::Font* font)>& draw) {
    // The font lives only for this call, so draw must not keep the pointer.
    platform::gdi::Font font;
    if (!view->GetImageFont(&font)) {
        QVXSetDrawError(view, QVX_DRAWERR_FONT, document);
        return 0;
    }
    std::string picture;
    if (!GetMetaFilename(view->GetMetaFileFolder(), pictureKind, picture)) {
        QVXSetDrawError(view, QVX_DRAWERR_NAME, document);
        return 0;
    }
    if (!draw(picture.c_str(), &font)) {
        QVXSetDrawError(view, QVX_DRAWERR_FILE, document);
        return 0;
    }
    // A refused image returns 0 without adding an error record here, unlike the three steps before
    // it.
    return writer->WriteImage(CQVXOutputProc::captionIOChart, picture, pictureKind, 1) ? 1 : 0;
}

std::vector<std::string> QVXAreaItemRow(const CQVXDataItem& item, long number, bool useComment,
                                        bool useLineComment, bool convertJP, bool withKey) {
    using platform::text::Format;
    // A zero length and a bit item both leave the length cell blank, as a zero occurrence count
    // does for its own cell.
    const bool noLength = item.GetLength() == 0 || item.GetDataType() == KTA_TYPE_BIT;
    std::vector<std::string> cells{Format("%ld", number),
                                   Format("%02d", item.GetLevelNum()),
                                   QVXItemNameCell(item, useComment, useLineComment, convertJP),
                                   item.GetPicture(),
                                   item.GetUsageString(),
                                   item.GetOccurs() ? Format("%u", item.GetOccurs()) : std::string(),
                                   noLength ? std::string() : Format("%u", item.GetLength()),
                                   Format("%d", item.GetOffset()),
                                   item.GetEncodeString(),
                                   QVXDetailCell(item.DetailList)};
    if (withKey) {
        // Key types 1 to 4 map to consecutive strings from QVX_IDS_KEY_PRIMARY. Other values still
        // add an empty cell, so every row with keys has eleven cells.
        const int key = item.GetKeyType();
        cells.push_back(key >= 1 && key <= 4 ? QVXProgString(QVX_IDS_KEY_PRIMARY + key - 1) : std::string());
    }
    return cells;
}

bool QVXAddAreaItemRows(CQVXStringDataArray& rows, const std::vector<std::unique_ptr<CQVXDataItem>>& items,
                        CQVXRefOption* view, bool withKey) {
    // The options are read once, so all rows of the table follow the same settings.
    const bool useComment = view->IsUseComment(1);
    const bool useLineComment = view->IsUseLineComment();
    const bool convertJP = view->IsConvertJP();
    long n = 0;
    for (const auto& item : items)
        if (!QVXAddRow(rows, QVXAreaItemRow(*item, ++n, useComment, useLineComment, convertJP, withKey)))
            return false;
    return true;
}
