// The selection page's building of the offered categories and documents,
// the chosen output categories and the default options they bring.
#include "apps/filelink/wizards/CQVXDocumentSelectPage.h"

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "sysstore/CQVXSysManage.h"

// Passes document choices and default output options from the system's definitions into the
// application's shared output record. The list-building calls each go through a fresh walk over
// the record, while the loaders copy stored options into its fields. The window sets the data map
// and selects the document-type link before it builds the category list. Output categories have to
// be in place before the list document options are loaded, because those go by the last output
// document.
CQVXDocumentSelectPage::CQVXDocumentSelectPage() = default;
CQVXDocumentSelectPage::~CQVXDocumentSelectPage() = default;

CQVXOutInfomation& CQVXDocumentSelectPage::Info() const {
    return CQVFILELINKApp::GetApp()->m_OutInfo;
}

// Built anew for each call, so it starts from the record's present family, method and asset kind.
// The walk is a temporary: a result that must outlast the call has to land in the page, the record
// or its two lists. Both list pointers are dereferenced here and must not be null.
CQVXDocumentSelect CQVXDocumentSelectPage::Walk() {
    CQVXOutInfomation& info = Info();
    return CQVXDocumentSelect(m_pDataMap, m_pDocTypeLink,
                              {info.m_nDocFamily, info.m_nProcType, info.m_nOutputMethod, info.m_nMainType,
                               info.m_nAssetKind, info.m_nLanguage, info.m_nCommonSource},
                              *info.m_CategoryList, *info.m_OutputCatList);
}

void CQVXDocumentSelectPage::SelectDocTypeLink() {
    Walk().SelectDocTypeLink();
}

int CQVXDocumentSelectPage::AddCategoryDocuments(CQVXSetDocumentCat& record, const std::string& name) {
    return Walk().AddCategoryDocuments(record, name);
}

int CQVXDocumentSelectPage::MakeCategoryList() {
    return Walk().MakeCategoryList();
}

void CQVXDocumentSelectPage::AddOutputCategory(const std::string& name) {
    Walk().AddOutputCategory(name);
}

namespace {

void TakeNameOptions(CQVXOutInfomation& info, CQVXOutOpName* names) {
    // Without a name option object both fields keep their former values.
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
    // A missing link anywhere in the option chain leaves the record as it was.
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
    // Title shading comes from the decorate flag here, but from the title flag in the list loader.
    // Both loaders write this field and the name options, so the one called last wins.
    info.m_bTitleShading = common->GetDecorateFlag();
    TakeNameOptions(info, common->GetOutOpName());
}

void CQVXDocumentSelectPage::LoadListDocumentOptions() {
    CQVXOutInfomation& info = Info();
    const QVXListDocumentOptions options = Walk().ListDocumentOptions(
        GetLastOutputDocumentName(info),
        {QVXFileLinkString(IDS_FLK_PROGRAM_LIST), QVXFileLinkString(IDS_FLK_MODULE_LIST),
         QVXFileLinkString(IDS_FLK_CLASS_LIST), QVXFileLinkString(IDS_FLK_COPY_LIST),
         QVXFileLinkString(IDS_FLK_FILE_LIST), QVXFileLinkString(IDS_FLK_FORM_LIST)});
    // Just the fields of the recognised document are copied; a document outside the six kinds
    // changes nothing.
    switch (options.m_nDocument) {
        case kProgramListDocument:
            info.m_bMainProgramOnly = options.m_bMainProgramOnly;
            // The external main programs are loaded separately, not taken from the walk's options.
            info.m_bExternalMainProgram = LoadExternalMainPrograms(info);
            break;
        case kModuleListDocument:
            info.m_bCommonModule = options.m_bCommonModule;
            info.m_bExternalMainProgram = LoadExternalMainPrograms(info);
            break;
        case kClassListDocument: info.m_bOutputKRBASE = options.m_bOutputKRBASE; break;
        case kCopyListDocument: info.m_bCommonArea = options.m_bCommonArea; break;
        case kFileListDocument:
            info.m_bFileListDisplayFiles = options.m_bFileListDisplayFiles;
            info.m_nFileListAggregate = options.m_nFileListAggregate;
            break;
        case kFormListDocument: info.m_bFormCommonProc = options.m_bFormCommonProc; break;
        default: break;
    }
}
