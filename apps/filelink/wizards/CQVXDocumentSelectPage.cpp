// The selection page's building of the offered categories and documents,
// the chosen output categories and the default options they bring.
#include "apps/filelink/wizards/CQVXDocumentSelectPage.h"

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "sysstore/CQVXSysManage.h"

CQVXDocumentSelectPage::CQVXDocumentSelectPage() = default;
CQVXDocumentSelectPage::~CQVXDocumentSelectPage() = default;

CQVXOutInfomation& CQVXDocumentSelectPage::Info() const {
    return CQVFILELINKApp::GetApp()->m_OutInfo;
}

void CQVXDocumentSelectPage::SelectDocTypeLink() {
    CQVXOutInfomation& info = Info();
    const uint8_t family = info.m_nDocFamily;
    if (family < 1 || family > 3) return;
    m_pDocTypeLink = m_pDataMap ? m_pDataMap->GetDocTypeLink(family) : nullptr;
    info.m_nProcType = family;
}

int CQVXDocumentSelectPage::AddCategoryDocuments(CQVXSetDocumentCat& record, const std::string& name) {
    CQVXOutInfomation& info = Info();
    CQVXDataLink* catNode = m_pDocTypeLink ? m_pDocTypeLink->GetLow(name) : nullptr;
    if (!catNode) return -1;
    for (const auto& docNode : *catNode->GetAllLow()) {
        if (!docNode) continue;
        CQVXDocument* doc = m_pDataMap->GetDocument(docNode->GetKey());
        if (!doc || !doc->IsType(info.m_nProcType, info.m_nOutputMethod, info.m_nMainType, info.m_nAssetKind,
                                 info.m_nLanguage, info.m_nCommonSource))
            continue;
        auto entry = std::make_unique<CQVXSetDocumentDoc>();
        entry->m_strName = docNode->GetKey();
        entry->m_nNumber = static_cast<int>(docNode->GetKeyNo());
        // Copied documents are not chosen at first.
        entry->m_bChecked = info.m_nOutputMethod == 1 && docNode->GetUser() != 8 ? 1 : 0;
        record.m_Documents.push_back(std::move(entry));
    }
    return 0;
}

int CQVXDocumentSelectPage::MakeCategoryList() {
    CQVXOutInfomation& info = Info();
    if (m_pDocTypeLink && m_pDataMap) {
        // The children of the link are copied first: the delivery step
        // switches the link while the walk goes on.
        std::vector<std::string> names;
        for (const auto& node : *m_pDocTypeLink->GetAllLow())
            if (node) names.push_back(node->GetKey());
        for (const std::string& name : names) {
            CQVXDocCategory* category = m_pDataMap->GetDocCategory(name);
            if (!category || !category->IsType(info.m_nProcType, info.m_nOutputMethod, info.m_nMainType,
                                               info.m_nAssetKind, info.m_nLanguage, info.m_nCommonSource))
                continue;
            auto record = std::make_unique<CQVXSetDocumentCat>();
            record->m_bChecked = info.m_nOutputMethod == 1 ? 1 : 0;
            record->m_strName = name;
            record->m_nNumber = category->GetCategoryNo();
            AddCategoryDocuments(*record, name);
            if (info.m_nOutputMethod == 1) {
                info.m_nDocFamily = 2;
                SelectDocTypeLink();
                AddCategoryDocuments(*record, name);
                info.m_nDocFamily = 1;
                SelectDocTypeLink();
            }
            info.m_CategoryList->push_back(std::move(record));
        }
    }
    const int count = static_cast<int>(info.m_CategoryList->size());
    return count < 1 ? -1 : count;
}

void CQVXDocumentSelectPage::AddOutputCategory(const std::string& name) {
    CQVXSetDocumentCat* record = FindCategory(name);
    if (!record) return;
    auto out = std::make_unique<CQVXSetOutPutCat>(record->m_strName, record->m_nNumber);
    for (const auto& doc : record->m_Documents)
        if (doc->m_bChecked == 1)
            out->m_Documents.push_back(
                std::make_unique<CQVXSetOutPutDoc>(doc->m_strName, static_cast<uint32_t>(doc->m_nNumber)));
    Info().m_OutputCatList->push_back(std::move(out));
}

CQVXSetDocumentCat* CQVXDocumentSelectPage::FindCategory(const std::string& name) const {
    for (const auto& record : *Info().m_CategoryList)
        if (record->m_strName == name) return record.get();
    return nullptr;
}

namespace {

void TakeNameOptions(CQVXOutInfomation& info, CQVXOutOpName* names) {
    if (!names) return;
    info.m_nFileNameOut = names->GetFullPathFlag();
    info.m_nCopyNameOut = names->GetCopyNameFlag();
}

}  // namespace

void CQVXDocumentSelectPage::LoadListCommonOptions() {
    CQVXOutInfomation& info = Info();
    CQVXOutputOption* out = info.m_pSysManage ? info.m_pSysManage->GetOutOption() : nullptr;
    CQVXOutOpList* list = out ? out->GetOutOpList() : nullptr;
    CQVXOutOpListCommon* common = list ? list->GetOutOpListCommon() : nullptr;
    if (!common) return;
    info.m_bTitleShading = common->GetTitleFlag();
    switch (common->GetDecorateFlag()) {
        case 3: info.m_bLineShading = 1, info.m_bRuledLine = 1; break;
        case 1: info.m_bLineShading = 1, info.m_bRuledLine = 0; break;
        case 2: info.m_bLineShading = 0, info.m_bRuledLine = 1; break;
        case 0: info.m_bLineShading = 0, info.m_bRuledLine = 0; break;
        default: break;
    }
    TakeNameOptions(info, common->GetOutOpName());
}

void CQVXDocumentSelectPage::LoadDesignCommonOptions() {
    CQVXOutInfomation& info = Info();
    CQVXOutputOption* out = info.m_pSysManage ? info.m_pSysManage->GetOutOption() : nullptr;
    CQVXOutOpDesign* design = out ? out->GetOutOpDesign() : nullptr;
    CQVXOutOpDesignCommon* common = design ? design->GetOutOpDesignCommon() : nullptr;
    if (!common) return;
    info.m_bCover = common->GetTitleFlag();
    info.m_bTitleShading = common->GetDecorateFlag();
    TakeNameOptions(info, common->GetOutOpName());
}

void CQVXDocumentSelectPage::LoadListDocumentOptions() {
    CQVXOutInfomation& info = Info();
    const std::string name = GetLastOutputDocumentName(info);
    CQVXDocument* doc = m_pDataMap ? m_pDataMap->GetDocument(name) : nullptr;
    CQVXEachOutOp* each = doc ? doc->GetEachOutOp() : nullptr;
    if (!each) return;
    if (name == QVXFileLinkString(IDS_FLK_PROGRAM_LIST)) {
        info.m_bMainProgramOnly = each->GetOutput() == 1 ? 1 : 0;
        info.m_bExternalMainProgram = LoadExternalMainPrograms(info);
    } else if (name == QVXFileLinkString(IDS_FLK_MODULE_LIST)) {
        info.m_bCommonModule = static_cast<int>(each->GetOutputFlag());
        info.m_bExternalMainProgram = LoadExternalMainPrograms(info);
    } else if (name == QVXFileLinkString(IDS_FLK_CLASS_LIST)) {
        info.m_bOutputKRBASE = static_cast<int>(each->GetOutputFlag());
    } else if (name == QVXFileLinkString(IDS_FLK_COPY_LIST)) {
        info.m_bCommonArea = static_cast<int>(each->GetOutputFlag());
    } else if (name == QVXFileLinkString(IDS_FLK_FILE_LIST)) {
        info.m_bFileListDisplayFiles = static_cast<int>(each->GetOutputFlag());
        info.m_nFileListAggregate = static_cast<int>(each->GetFileListIntensive());
    } else if (name == QVXFileLinkString(IDS_FLK_FORM_LIST)) {
        info.m_bFormCommonProc = (each->GetOutput() & 2) ? 1 : 0;
    }
}
