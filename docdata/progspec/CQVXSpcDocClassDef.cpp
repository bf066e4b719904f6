// The class definition document.
#include "docdata/progspec/CQVXSpcDocClassDef.h"

#include "docdata/progspec/CQVXDrawRelFig.h"
#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"
#include "writers/CQVXStringDataArray.h"

using platform::text::Format;

namespace {

// Writes the document of one class from its names, lists and comment. OutputIt emits the name
// table, the inheritance tree, the four data and method tables, the relation figure and the file
// table, in that order. The private helpers fill a shared row array, which OutputIt empties once a
// table is written and before the next one is filled. Writing a table, the tree or the figure can
// fail, and OutputIt then returns 0 at once, leaving what was already written in place.
constexpr uint32_t kClassDef = 610010;

// Reduces the entries to their levels, since the shared level queries work on plain numbers.
// Position i of the result is entry i of the list, so an index means the same in both; the
// pointers must not be null.
std::vector<int> LevelsOf(const std::vector<const CQVXClassData*>& list) {
    std::vector<int> levels;
    for (const CQVXClassData* c : list) levels.push_back(c->GetLevel());
    return levels;
}

}  // namespace

CQVXSpcDocClassDef::CQVXSpcDocClassDef() = default;

CQVXSpcDocClassDef::~CQVXSpcDocClassDef() {
    Keywords.RemoveAll();
    FlexComment.Free();
}

// The call order is the stored layout: version, names, files, keywords, comment, the lists, then
// the base class part. Changing it would make data stored earlier unreadable.
void CQVXSpcDocClassDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strClassName, m_strSourceName, m_strCommentClassName);
    FileInfoArray.Serialize(ar);
    Keywords.Serialize(ar);
    FlexComment.Serialize(ar);
    QVXSerializeList(ar, ClassList);
    QVXSerializeList(ar, FactoryDataList);
    QVXSerializeList(ar, FactoryMethodList);
    QVXSerializeList(ar, ObjectDataList);
    QVXSerializeList(ar, ObjectMethodList);
    QVXSerializeList(ar, FileDataList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}

// Scans from the front and stops at the first entry where all three values match. The same name
// with another type or organisation does not count, and an empty array gives 0.
int CQVXSpcDocClassDef::IsFileFind(std::string fileName, uint16_t fileType, uint16_t fileOrg) {
    for (int i = 0; i < FileInfoArray.GetSize(); ++i) {
        const CQVXModuleDefFile* f = FileInfoArray.GetAt(i);
        if (f->GetFileName() == fileName && f->GetFileType() == fileType && f->GetFileOrg() == fileOrg)
            return 1;
    }
    return 0;
}

int CQVXSpcDocClassDef::CreateImage(const char* path, platform::gdi::Font* font) {
    CQVXDrawRelFig figure(path, m_strClassName.c_str(), &FileDataList, font);
    return figure.DrawFigure() ? 1 : 0;
}

void CQVXSpcDocClassDef::FileDataSort() {
    FileQuickSort(0, FileInfoArray.GetSize() - 1);
}

// Both bounds are inclusive. The file name is the only sort key; type and organisation take no
// part in the order.
void CQVXSpcDocClassDef::FileQuickSort(int first, int last) {
    QVXQuickSort(FileInfoArray, first, last, [](const CQVXModuleDefFile& f) { return f.GetFileName(); });
}

void CQVXSpcDocClassDef::FileSwapData(int i, int j) {
    FileInfoArray.Swap(i, j);
}

int CQVXSpcDocClassDef::CheckAfterEqualLevel(int level, size_t next,
                                             const std::vector<const CQVXClassData*>& list) const {
    return QVXCheckAfterEqualLevel(LevelsOf(list), level, next);
}

int CQVXSpcDocClassDef::CheckAfterBigLevel(int level, size_t next,
                                           const std::vector<const CQVXClassData*>& list) const {
    return QVXCheckAfterBigLevel(LevelsOf(list), level, next);
}

int CQVXSpcDocClassDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    const int fileNameOp = view->GetOutFileNameOpSpc();

    CQVXStringDataArray rows;
    // The comment name takes part only when comments are on and conversion is off.
    // SetMethodStringData applies the same rule to method names, while the file table below passes
    // both switches on as they are.
    const std::string name =
        QVXNameWithComment(m_strClassName, m_strCommentClassName, useComment && !convertJP, false);
    if (!QVXAddRow(rows, {name, QVXFileNameDisplay(m_strSourceName, fileNameOp)}) ||
        !writer->WriteTable(38, rows))
        return 0;
    rows.RemoveAll();
    if (useComment) writer->WriteFlexCommentTable(&FlexComment);
    if (!writer->WriteStringTitle(CQVXOutputProc::titleInheritance)) return 0;
    if (!OutputInheritance(writer, view)) return 0;

    // Data rows go to tables 34 and 36, method rows to 35 and 37. An empty list still has its
    // table written, with no rows.
    if (!SetFactObjStringData(FactoryDataList, rows, view) || !writer->WriteTable(34, rows)) return 0;
    rows.RemoveAll();
    if (!SetMethodStringData(view, FactoryMethodList, rows) || !writer->WriteTable(35, rows)) return 0;
    rows.RemoveAll();
    if (!SetFactObjStringData(ObjectDataList, rows, view) || !writer->WriteTable(36, rows)) return 0;
    rows.RemoveAll();
    if (!SetMethodStringData(view, ObjectMethodList, rows) || !writer->WriteTable(37, rows)) return 0;
    rows.RemoveAll();

    // The figure helper gets the drawing as a callback, so the picture path and the font come from
    // the helper and not from this class.
    if (!QVXWriteRelationFigure(
            writer, view, GetDocumentNum(), QVX_META_CLS,
            [this](const char* path, platform::gdi::Font* font) { return CreateImage(path, font); }))
        return 0;

    // Sorts the member array itself, so the new order stays after the output. The row numbers
    // below are positions in the sorted array, counted from 1.
    if (!FileInfoArray.IsEmpty()) FileDataSort();
    for (int i = 0; i < FileInfoArray.GetSize(); ++i) {
        const CQVXModuleDefFile& f = *FileInfoArray.GetAt(i);
        if (!QVXAddRow(rows, {Format("%d", i + 1),
                              QVXNameWithComment(f.GetFileName(), f.GetFileNameJpn(), useComment, convertJP),
                              f.GetAssign(), QVXFileTypeText(f.GetFileType()), QVXFileOrgText(f.GetFileOrg()),
                              QVXCopyFilesText(f.GetCopyFiles(), fileNameOp), ""}))
            return 0;
    }
    if (!writer->WriteTable(80, rows)) return 0;
    return 1;
}

// Collects the entries to show as plain pointers into ClassList, which keeps ownership and must
// not change until the tree is drawn.
int CQVXSpcDocClassDef::OutputInheritance(CQVXOutputProc* writer, CQVXRefOption* view) {
    const std::string& root = QVXProgString(QVX_IDS_CLASS_ROOT);
    std::vector<const CQVXClassData*> shown;
    if (view->IsOutputKRBASE(kClassDef)) {
        for (const auto& c : ClassList) shown.push_back(c.get());
    } else {
        // The root class and the entries above it (deeper in the listing) are left out.
        int skip = 0;
        // While skip is 0 entries are kept; at the root it takes the root's level, and deeper
        // entries are dropped until one at that level or nearer the top appears. With the levels A
        // 1, B 2, root 3, X 4, C 2, the root sets skip to 3, X is dropped because 4 > 3, and C
        // ends the skipping and is shown. A repeated root is dropped too. The scheme relies on a
        // root level above 0.
        for (const auto& c : ClassList) {
            if (skip == 0) {
                if (c->GetClassName() == root)
                    skip = c->GetLevel();
                else
                    shown.push_back(c.get());
            } else if (c->GetLevel() > skip || c->GetClassName() == root) {
                continue;
            } else {
                skip = 0;
                shown.push_back(c.get());
            }
        }
    }
    std::vector<QVXTreeNode> nodes;
    for (const CQVXClassData* c : shown) {
        QVXTreeNode node;
        node.level = c->GetLevel();
        node.texts = {c->GetClassName()};
        // Picks the sign when the line is drawn: the branch if the flag is set, the corner if not.
        node.branch = [](bool later) {
            return QVXProgString(later ? QVX_IDS_TREE_BRANCH : QVX_IDS_TREE_CORNER);
        };
        nodes.push_back(std::move(node));
    }
    int deepest = 0;
    if (!QVXDrawTree(writer, nodes, &deepest)) return 0;
    // A nonzero depth reported by the drawing is recorded in the view under the class name,
    // together with the level limit. The output still counts as successful.
    if (deepest) view->RecordContinuedTree(m_strClassName, deepest, kQVXTreeMaxLevel);
    return 1;
}

// Appends to rows without clearing them, so the caller must pass an empty array. Numbering starts
// at 1 in each call, and an empty list succeeds with no rows.
int CQVXSpcDocClassDef::SetFactObjStringData(const QVXObjectList<CQVXDataItem>& items,
                                             CQVXStringDataArray& rows, CQVXRefOption* view) {
    const bool useComment = view->IsUseComment(1);
    const bool useLineComment = view->IsUseLineComment();
    const bool convertJP = view->IsConvertJP();
    long n = 0;
    for (const auto& item : items) {
        // Tests a single bit, so other property bits may be set as well. Without it the cell is
        // left empty, which keeps the later columns in place.
        const bool property = (item->GetProperty() & CQVXDataItem::kPropertyClause) != 0;
        if (!QVXAddRow(rows,
                       {Format("%ld", ++n), QVXItemNameCell(*item, useComment, useLineComment, convertJP),
                        item->GetPicture(), item->GetUsageString(),
                        property ? QVXProgString(QVX_IDS_PROPERTY_MARK) : std::string(),
                        item->GetEncodeString(), QVXDetailCell(item->DetailList)}))
            return 0;
    }
    return 1;
}

int CQVXSpcDocClassDef::SetMethodStringData(CQVXRefOption* view, const QVXObjectList<CQVXMethodData>& methods,
                                            CQVXStringDataArray& rows) {
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    const int fileNameOp = view->GetOutFileNameOpSpc();
    long n = 0;
    for (const auto& m : methods) {
        if (!QVXAddRow(rows, {Format("%ld", ++n),
                              QVXNameWithComment(m->GetMethodName(), m->GetCommentMethodName(),
                                                 useComment && !convertJP, false),
                              QVXFileNameDisplay(m->GetFileName(), fileNameOp), m->GetMethodInfo()}))
            return 0;
    }
    return 1;
}
