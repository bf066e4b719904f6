// The document tree's lists, built by the shared walk of the document
// definitions over the main program's output settings.
#include "apps/home/maindlg/CQVXDocInfoCtrl.h"

#include "apps/home/wizards/CQVXOutInfomation.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXSmfAccess.h"

using platform::text::sjis;

// Only a reference to the settings is kept, so they must outlive this object. The data map stays
// null until SetDataMap is called.
CQVXDocInfoCtrl::CQVXDocInfoCtrl(CQVXOutInfomation& settings)
    : m_Settings(settings), m_pSmfAccess(std::make_unique<CQVXSmfAccess>()) {}

// Defined here because the header only declares CQVXSmfAccess, and the unique_ptr needs the
// complete type to delete it.
CQVXDocInfoCtrl::~CQVXDocInfoCtrl() = default;

// Builds a new walk from the current settings for each operation, so a changed subject or package
// counts from the next call on. The walk lives for one statement; results that must last belong in
// the settings' two lists.
CQVXDocumentSelect CQVXDocInfoCtrl::Walk() {
    CQVXOutInfomation& s = m_Settings;
    return CQVXDocumentSelect(m_pDataMap, m_pDocTypeLink,
                              {s.DocumentFamily, s.TypeCategory, s.OutputPackage, s.Subject, s.SubjectSub,
                               s.LanguageMask, s.CommonSourceMask},
                              s.DocumentCategories, s.OutputCategories);
}

void CQVXDocInfoCtrl::SelectDocTypeLink() {
    Walk().SelectDocTypeLink();
}

int CQVXDocInfoCtrl::MakeCategoryList() {
    return Walk().MakeCategoryList();
}

int CQVXDocInfoCtrl::MakeDocumentList(CQVXSetDocumentCat& record, const std::string& key) {
    return Walk().AddCategoryDocuments(record, key);
}

// Unknown names change nothing. The search ends with the first group of that name, even if the
// document is not in it. A value other than 1 unticks, so 2 stores 0.
void CQVXDocInfoCtrl::SetDocumentSelect(const std::string& group, const std::string& document, int value) {
    for (const auto& category : m_Settings.DocumentCategories) {
        if (category->m_strName != group) continue;
        for (const auto& doc : category->m_Documents)
            if (doc->m_strName == document) {
                doc->m_bChecked = value == 1 ? 1 : 0;
                return;
            }
        return;
    }
}

void CQVXDocInfoCtrl::AddOutputCategory(const std::string& group) {
    Walk().AddOutputCategory(group);
}

void CQVXDocInfoCtrl::ReadListDocumentOptions() {
    static const std::array<std::string, kListDocumentCount> names = {
        sjis("プログラム一覧"), sjis("モジュール一覧"), sjis("クラス一覧"),
        sjis("登録集一覧"),     sjis("ファイル一覧"),   sjis("フォーム一覧")};
    const QVXListDocumentOptions options =
        Walk().ListDocumentOptions(m_Settings.GetSelectedOutputDocumentName(), names);
    CQVXOutInfomation& s = m_Settings;
    // Only the options belonging to the chosen list document are copied; those of the other lists
    // keep their earlier values, and an unlisted document changes none.
    switch (options.m_nDocument) {
        case kProgramListDocument: s.ProgramScope = options.m_bMainProgramOnly; break;
        case kModuleListDocument: s.OutputCommonModule = options.m_bCommonModule; break;
        case kClassListDocument: s.KRBASEClassInheritance = options.m_bOutputKRBASE; break;
        case kCopyListDocument: s.OutputCommonArea = options.m_bCommonArea; break;
        case kFileListDocument:
            s.OutputDspPrnRepFile = options.m_bFileListDisplayFiles;
            s.CollectionUnit = options.m_nFileListAggregate;
            break;
        case kFormListDocument: s.HVNZENTCommonProc = options.m_bFormCommonProc; break;
        default: break;
    }
}
