// The section structure of one program and its tree drawing.
#include "docdata/progspec/CQVXSectionStr.h"

#include <vector>

#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

namespace {

std::vector<int> LevelsOf(const QVXObjectList<CQVXSectionData>& list) {
    std::vector<int> levels;
    levels.reserve(list.size());
    for (const auto& node : list) levels.push_back(node->GetLevel());
    return levels;
}

}  // namespace

CQVXSectionStr::CQVXSectionStr() = default;

CQVXSectionStr::~CQVXSectionStr() {
    FlexComment.Free();
}

void CQVXSectionStr::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strProgName, m_strProgNameJpn);
    FlexComment.Serialize(ar);
    QVXSerializeList(ar, SectionList);
}

int CQVXSectionStr::SearchEqualSection(const std::string& name, const std::string& paraName,
                                       int range) const {
    for (const auto& node : SectionList)
        if (node->GetSymbol() == CQVXSectionData::symSection && node->GetProgSecName() == name &&
            node->GetParaName() == paraName && node->GetRange() == range)
            return 1;
    return 0;
}

int CQVXSectionStr::CheckAfterEqualLevel(int level, size_t pos) const {
    return QVXCheckAfterEqualLevel(LevelsOf(SectionList), level, pos);
}

int CQVXSectionStr::CheckAfterBigLevel(int level, size_t pos) const {
    return QVXCheckAfterBigLevel(LevelsOf(SectionList), level, pos);
}

int CQVXSectionStr::OutputTree(CQVXOutputProc* writer, CQVXRefOption* view) const {
    const bool jpn = view->IsUseComment(1) || view->IsConvertJP();
    std::vector<QVXTreeNode> nodes;
    nodes.reserve(SectionList.size());
    for (const auto& s : SectionList) {
        QVXTreeNode node;
        node.level = s->GetLevel();
        const uint8_t thru = s->GetThruType();
        node.branch = [thru](bool later) {
            if (later)
                return QVXProgString(thru == CQVXSectionData::thruFirst  ? QVX_IDS_TREE_THRU_FIRST
                                     : thru == CQVXSectionData::thruLast ? QVX_IDS_TREE_THRU_LAST
                                                                         : QVX_IDS_TREE_BRANCH);
            return QVXProgString(thru == CQVXSectionData::thruLast ? QVX_IDS_TREE_THRU_LAST_END
                                                                   : QVX_IDS_TREE_LAST);
        };
        auto withJpn = [&](bool para) {
            node.texts.push_back(s->GetProgSecName());
            if (jpn)
                for (const std::string& piece : QVXSplitLines(s->GetProgSecNameJpn()))
                    node.texts.push_back(piece);
            if (para && !s->GetParaName().empty()) node.texts.push_back(s->GetParaName());
        };
        switch (s->GetSymbol()) {
            case CQVXSectionData::symProgram:
                node.texts = {QVXProgString(QVX_IDS_SEC_PROGRAM), s->GetProgSecName()};
                break;
            case CQVXSectionData::symInternal:
                node.texts = {QVXProgString(QVX_IDS_SEC_INTERNAL), s->GetProgSecName()};
                break;
            case CQVXSectionData::symSection:
                node.texts.push_back(platform::text::Format("%d", s->GetLevel()) +
                                     QVXProgString(QVX_IDS_SEC_SECTION));
                withJpn(true);
                break;
            case CQVXSectionData::symRepeated:
                node.texts.push_back(QVXProgString(QVX_IDS_SEC_COMMON));
                withJpn(true);
                break;
            default:
                node.texts.push_back(QVXProgString(QVX_IDS_SEC_SUB));
                withJpn(false);
                break;
        }
        nodes.push_back(std::move(node));
    }
    int deepest = 0;
    if (!QVXDrawTree(writer, nodes, &deepest)) return 0;
    if (deepest) {
        const std::vector<std::string> names = QVXSplitLines(m_strProgName);
        view->RecordContinuedTree(names.empty() ? std::string() : names.front(), deepest, kQVXTreeMaxLevel);
    }
    return 1;
}
