// The module structure document.
#include "docdata/progspec/CQVXSpcDocModStr.h"

#include <vector>

#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"

namespace {

// Stores the module structure document and draws it as an indented tree. OutputIt writes the
// heading, filters ModuleList into a list of plain pointers, gives each kept node its level and
// texts, and passes the result to QVXDrawTree; the comment tables follow the tree. The filter
// relies on each node being followed directly by its subtree. The pointers refer to nodes owned by
// ModuleList, so the list must not change during output.
constexpr uint32_t kModuleStructure = 210040;

// Reduces the nodes to the bare levels that the shared query functions take. The list is built
// anew on each query, so a query costs time in proportion to the whole list.
std::vector<int> LevelsOf(const QVXObjectList<CQVXModuleData>& list) {
    std::vector<int> levels;
    for (const auto& node : list) levels.push_back(node->GetLevel());
    return levels;
}

// The texts of one node by its kind.
std::vector<std::string> NodeTexts(const CQVXModuleData& node, bool jpn) {
    // Only a value of exactly 1 gives the mark. The main program and hidden modules are shown
    // without it.
    const std::string mark = node.GetDupMark() == 1 ? " %" : "";
    const std::string link = "(" + node.GetLinkType() + ")";
    std::vector<std::string> texts;
    // Cleared for the main program, whose further name OutputIt already puts in the heading, and
    // for unknown and hidden modules.
    bool withJpn = true;
    switch (node.GetSymbol()) {
        case CQVXModuleData::symMain:
            texts = {QVXProgString(QVX_IDS_MOD_PROGRAM) + link, node.GetProgName()};
            withJpn = false;
            break;
        case CQVXModuleData::symSub:
            texts = {QVXProgString(QVX_IDS_MOD_SUB) + link, node.GetProgName() + mark};
            break;
        case CQVXModuleData::symInternal:
            texts = {QVXProgString(QVX_IDS_MOD_INTERNAL), node.GetProgName() + mark};
            break;
        case CQVXModuleData::symEntry:
            // An entry SUBA with the main entry name MAINA reads SUBA[MAINA], followed by the mark
            // if it is a duplicate.
            texts = {QVXProgString(QVX_IDS_MOD_ENTRY),
                     node.GetProgName() + "[" + node.GetMainEntName() + "]" + mark};
            break;
        case CQVXModuleData::symUnknown:
            texts = {QVXProgString(QVX_IDS_MOD_UNKNOWN) + "(" + node.GetProgName() + ")" + mark};
            withJpn = false;
            break;
        case CQVXModuleData::symHidden:
            texts = {QVXProgString(QVX_IDS_MOD_HIDDEN) + "(" + node.GetProgName() + ")"};
            withJpn = false;
            break;
        // Takes common modules and also any kind without a case of its own.
        default: texts = {QVXProgString(QVX_IDS_MOD_COMMON) + link, node.GetProgName() + mark}; break;
    }
    // A name of several lines becomes one text per line, so a node can have more than two texts.
    if (withJpn && jpn)
        for (const std::string& piece : QVXSplitLines(node.GetProgNameJpn())) texts.push_back(piece);
    return texts;
}

}  // namespace

CQVXSpcDocModStr::CQVXSpcDocModStr() = default;

CQVXSpcDocModStr::~CQVXSpcDocModStr() {
    Keywords.RemoveAll();
}

void CQVXSpcDocModStr::Serialize(platform::archive::Archive& ar) {
    // The call order is the archive format and must be the same for storing and loading.
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strProgName, m_strSourceName);
    Keywords.Serialize(ar);
    QVXSerializeList(ar, ModuleList);
    QVXSerializeBaseLevel<CQVXSpcDocData>(ar, *this);
}

int CQVXSpcDocModStr::CheckAfterEqualLevel(int level, size_t pos,
                                           const QVXObjectList<CQVXModuleData>& list) const {
    return QVXCheckAfterEqualLevel(LevelsOf(list), level, pos);
}

int CQVXSpcDocModStr::CheckAfterBigLevel(int level, size_t pos,
                                         const QVXObjectList<CQVXModuleData>& list) const {
    return QVXCheckAfterBigLevel(LevelsOf(list), level, pos);
}

int CQVXSpcDocModStr::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (Keywords.GetSize() > 0 && !writer->EditHeaderFooter(Keywords)) return 0;
    const bool useComment = view->IsUseComment(1);
    const bool convertJP = view->IsConvertJP();
    // The heading takes its further name from the first node, the main program. The test for an
    // empty list is needed because front() on an empty list is undefined.
    const std::string jpn = ModuleList.empty() ? std::string() : ModuleList.front()->GetProgNameJpn();
    if (!QVXWriteHeading(writer, true, QVXNameWithComment(m_strProgName, jpn, useComment, convertJP),
                         QVXFileNameDisplay(m_strSourceName, view->GetOutFileNameOpSpc())))
        return 0;

    // Unless common modules are output, what lies below a common module is
    // left out and the tree is drawn as if it had never been there.
    std::vector<const CQVXModuleData*> kept;
    // Level of the common module whose subtree is being left out, or 0 for none.
    int skip = 0;
    for (const auto& node : ModuleList) {
        const bool common = view->IsOutputCommonModule(kModuleStructure) != 0;
        if (!common && skip != 0 && node->GetLevel() > skip) continue;
        // Reached only by kept nodes, so a dropped node cannot end the skipping. With levels 1, 2
        // (common), 3, 4, 2 the common node sets skip to 2, levels 3 and 4 are dropped, and the
        // last node at level 2 is kept and resets skip to 0.
        skip = node->GetSymbol() == CQVXModuleData::symCommon ? node->GetLevel() : 0;
        kept.push_back(node.get());
    }

    std::vector<QVXTreeNode> nodes;
    for (const CQVXModuleData* node : kept) {
        QVXTreeNode t;
        t.level = node->GetLevel();
        // Either option brings in the further names, while the comment tables below depend on
        // useComment alone.
        t.texts = NodeTexts(*node, useComment || convertJP);
        t.branch = [](bool later) { return QVXProgString(later ? QVX_IDS_TREE_BRANCH : QVX_IDS_TREE_LAST); };
        nodes.push_back(std::move(t));
    }
    // Stays 0 unless the drawing reports a depth; a reported depth is recorded in the view under
    // the program name together with the level limit.
    int deepest = 0;
    if (!QVXDrawTree(writer, nodes, &deepest)) return 0;
    if (deepest) view->RecordContinuedTree(m_strProgName, deepest, kQVXTreeMaxLevel);
    // Walks the filtered list, so nodes left out of the tree get no comment table either.
    if (useComment)
        for (const CQVXModuleData* node : kept) writer->WriteFlexCommentTable(&node->FlexComment);
    return 1;
}
