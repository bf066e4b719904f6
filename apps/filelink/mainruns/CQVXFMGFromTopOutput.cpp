// The document output runs ordered by the main program: the record filled
// from the run settings in place of the wizard pages, the request built by
// the pages' own operations and handed to document generation.
#include <cstdlib>
#include <memory>

#include "CQVXDbpAccess.h"
#include "apps/common/QVXRunSettings.h"
#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/mainruns/CQVXFMGFromTop.h"
#include "apps/filelink/wizards/CQVXConfirmMainProgramDlg.h"
#include "apps/filelink/wizards/CQVXDocumentLastPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectPage.h"
#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXInputComResFolderDlg.h"
#include "apps/filelink/wizards/CQVXListSheet.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/check/CQVXOperateString.h"
#include "foundation/check/QVXCheckCommentRule.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;

namespace {

CQVFILELINKApp& App() {
    return *CQVFILELINKApp::GetApp();
}

// Gives back the button chosen in the message window, which step 11 compares with IDNO. With no
// message map loaded no window appears and the result is 0.
int ShowMessage(const std::string& id) {
    CQVFILELINKApp& app = App();
    return app.m_pMessageMap ? app.m_pMessageMap->ShowMessageWindow(id) : 0;
}

bool Contains(const std::vector<uint32_t>& numbers, uint32_t n) {
    for (uint32_t x : numbers)
        if (x == n) return true;
    return false;
}

// Documents whose output needs the common-module or common-area folders.
const std::vector<uint32_t> kDesignModuleDocs = {210010, 210020, 210030, 210040,
                                                 220020, 710020, 710030, 720010};
const std::vector<uint32_t> kListModuleDocs = {220020, 720010};
// The area tables are looked up apart from the module tables, so one document can call for the
// folders of one kind without the other: 710020 in a design run needs modules only, 810010 needs
// areas only.
const std::vector<uint32_t> kDesignAreaDocs = {810010, 810020, 820010, 910010, 910020, 920010};
const std::vector<uint32_t> kListAreaDocs = {920010, 820010};

}  // namespace

int CQVXFMGFromTop::RunDesignOutput(CQVXEntInterface* ent, std::string targetListFile) {
    return RunOutput(1, ent, targetListFile);
}
int CQVXFMGFromTop::RunListOutput(CQVXEntInterface* ent, std::string targetListFile) {
    return RunOutput(2, ent, targetListFile);
}
int CQVXFMGFromTop::RunExamineOutput(CQVXEntInterface* ent, std::string targetListFile) {
    return RunOutput(3, ent, targetListFile);
}

// Can be called at any point of a run, also before the system is opened or a second time, because
// a null access is skipped. Pointers taken from the system tree, such as sys, db and the data map
// in RunOutput, must not be used after it.
void CQVXFMGFromTop::ReleaseRecordSystem() {
    CQVXOutInfomation& info = App().m_OutInfo;
    if (info.m_pSmfAccess) {
        info.m_pSmfAccess->CloseSmf();
        delete info.m_pSmfAccess;
        // Cleared so that a later call neither closes nor deletes the same access again.
        info.m_pSmfAccess = nullptr;
    }
    // The tree belonged to the access.
    info.m_pSysManage = nullptr;
}

// The fixed result 0 lets RunOutput leave with a single return statement from any step. It also
// serves the steps before the system file is opened, since the release then has nothing to close.
int CQVXFMGFromTop::FailOutput(const std::string& id) {
    ShowMessage(id);
    AddMessage(id, 1);
    ReleaseRecordSystem();
    App().m_nExitCode = 9;
    App().DeleteTargetListFile();
    return 0;
}

// For a dialog the user left without OK. It differs from a failure in the exit state, 1 instead of
// 9, so that the caller can tell a cancelled run from a failed one.
int CQVXFMGFromTop::CancelOutput() {
    ShowMessage("MS_TOP_INF_0570");
    AddMessage("MS_TOP_INF_0570", 1);
    ReleaseRecordSystem();
    App().m_nExitCode = 1;
    App().DeleteTargetListFile();
    return 0;
}

// Reads only m_Settings, so ReadMainWindowSettings must have succeeded before. A value that was
// not read is an empty text: the ON switches then become 0, and the two-way choices take their
// second value.
void CQVXFMGFromTop::TakeFamilySettings(int family) {
    CQVXOutInfomation& info = App().m_OutInfo;
    auto on = [&](const char* name) { return SettingIs(name, "ON") ? 1 : 0; };
    info.m_strStorageFolder = Setting(QVXRunSetting::OutputFolder);
    info.m_bTitleShading = on(QVXRunSetting::TitleShadow);
    info.m_bLineShading = on(QVXRunSetting::LineShadow);
    info.m_bRuledLine = on(QVXRunSetting::DrawFrame);
    if (family == 1 || family == 2) {
        info.m_nFileNameOut = on(QVXRunSetting::OutputFullPathName);
        info.m_nCopyNameOut = SettingIs(QVXRunSetting::OutputTypeOfCopy, "SOURCE") ? 1 : 2;
    }
    if (family == 1) {
        // One switch decides form and method together: packaged output gives 1 and 1, separate
        // output 2 and 2. A cover is possible only with the package, so OutputCover alone has no
        // effect.
        const bool package = on(QVXRunSetting::OutputPackage);
        info.m_nOutputForm = package ? 1 : 2;
        info.m_nOutputMethod = package ? 1 : 2;
        info.m_bCover = package && on(QVXRunSetting::OutputCover) ? 1 : 0;
        // Not final for Word: step 12 of RunOutput turns 2 into 6 when the system's office type is
        // 1. It must therefore run after this method.
        info.m_nOutputType = SettingIs(QVXRunSetting::OutputFormat, "Word") ? 2 : 4;
    } else {
        info.m_nOutputForm = 2;
        info.m_nOutputMethod = 2;
        info.m_bCover = 0;
    }
    if (family == 2) {
        // A starting value; step 12 sets 5 or 1 by the office type when the system has common
        // output options.
        info.m_nOutputType = 1;
        const bool main = SettingIs(QVXRunSetting::ProgramScope, "MAIN");
        // Both members start from the same setting, but step 19 may change m_bExternalMainProgram
        // later, while in a list run m_bMainProgramOnly keeps the value given here.
        info.m_bMainProgramOnly = main ? 1 : 0;
        info.m_bExternalMainProgram = main ? 1 : 0;
        info.m_bCommonModule = on(QVXRunSetting::OutputCommonModule);
        info.m_bCommonArea = on(QVXRunSetting::OutputCommonArea);
        info.m_bFileListDisplayFiles = on(QVXRunSetting::OutputDspPrnRepFile);
        info.m_bOutputKRBASE = on(QVXRunSetting::KRBASEClassInheritance);
        info.m_bFormCommonProc = on(QVXRunSetting::HVNZENTCommonProc);
        // Three separate searches rather than a chain, so the last word found wins: a text holding
        // both FILE and EXTERNAL sets 0 and then 1. With none of the words the record keeps its
        // earlier value. Unlike the ON switches, these words must match in case.
        if (SettingHas(QVXRunSetting::CollectionUnit, "FILE")) info.m_nFileListAggregate = 0;
        if (SettingHas(QVXRunSetting::CollectionUnit, "EXTERNAL")) info.m_nFileListAggregate = 1;
        if (SettingHas(QVXRunSetting::CollectionUnit, "OFF")) info.m_nFileListAggregate = 2;
    }
    if (family == 3) {
        // Step 19 handles main programs for design and list runs only, so for an examination run
        // this value stands.
        info.m_bDeliveryAllAssets = 1;
        info.m_nOutputType = 3;
        // Maps FULL, FILE and NONE to 1, 2 and 3. Any other text leaves the member as it was in
        // the record, and the layout choice below behaves in the same way.
        auto fullPath = [&](const char* name, uint8_t& member) {
            if (SettingIs(name, "FULL")) member = 1;
            if (SettingIs(name, "FILE")) member = 2;
            if (SettingIs(name, "NONE")) member = 3;
        };
        fullPath(QVXRunSetting::SourceFullPath, info.m_nTargetFileNameOut);
        fullPath(QVXRunSetting::DestinationFullPath, info.m_nCounterFileNameOut);
        info.m_nTargetCopyNameOut = SettingIs(QVXRunSetting::SourceNameType, "SOURCE") ? 1 : 2;
        info.m_nCounterCopyNameOut = SettingIs(QVXRunSetting::DestinationNameType, "SOURCE") ? 1 : 2;
        if (SettingIs(QVXRunSetting::OutputLayout, "NORMAL")) info.m_nCrossLayout = 1;
        if (SettingIs(QVXRunSetting::OutputLayout, "ONETOONE")) info.m_nCrossLayout = 2;
        if (SettingIs(QVXRunSetting::OutputLayout, "ONETOMANY")) info.m_nCrossLayout = 3;
        info.m_nCrossLineNumber = on(QVXRunSetting::OutputLineNumber) ? 1 : 3;
        info.m_nCrossCopyExpand = SettingIs(QVXRunSetting::CopyExtraction, "BEFORE") ? 1 : 2;
        // OFF switches the limit off and sets the value to 0. Other text is read as a decimal
        // number and switches the limit on, so "5000" gives the value 5000 and the flag 1.
        auto limit = [&](const char* name, int& value, int& enabled) {
            if (SettingIs(name, "OFF")) {
                value = 0;
                enabled = 0;
            } else {
                value = std::atoi(Setting(name).c_str());
                enabled = 1;
            }
        };
        limit(QVXRunSetting::ItemNumberLimit, info.m_nCsvMaxLines, info.m_bCsvLineLimit);
        limit(QVXRunSetting::DelimiterNumberLimit, info.m_nCsvMaxColumns, info.m_bCsvColumnLimit);
        info.m_bCsvHeader = on(QVXRunSetting::OutputHeader);
        CQVXOperateString quoted;
        // Both condition lists are emptied before they are filled, so that conditions left in the
        // application's record cannot join those of this run.
        info.m_TargetConditions.clear();
        quoted.StringToArray(Setting(QVXRunSetting::SourceSearchString), &info.m_TargetConditions);
        info.m_CounterConditions.clear();
        quoted.StringToArray(Setting(QVXRunSetting::DestinationSearchString), &info.m_CounterConditions);
    }
}

// Chooses the settings to read by the kind of the last output document, so it has to follow step
// 18, which marks the requested documents. For a document of none of the three kinds the record
// stays unchanged.
void CQVXFMGFromTop::TakeExamineSubjectSettings() {
    CQVXOutInfomation& info = App().m_OutInfo;
    std::string name;
    int number = 0;
    GetLastOutputDocument(info, name, number);
    // The subject is the part of the document name before the separator. If the separator were
    // "/", the name "A/B" would give "A"; a name without a separator is compared whole.
    const size_t at = name.find(QVXFileLinkString(IDS_FLK_CROSS_SEPARATOR));
    const std::string target = at == std::string::npos ? name : name.substr(0, at);
    auto on = [&](const char* value) { return SettingIs(value, "ON"); };
    if (target == QVXFileLinkString(IDS_FLK_CROSS_COPY)) {
        // Each kind has its own member and its own bit, so several can be on together: a setting
        // with COBOL and FILE gives 4 and 32, and leaves the screen and form members at 0.
        info.m_nCopyKindCobol = SettingHas(QVXRunSetting::CopyType, "COBOL") ? 4 : 0;
        info.m_nCopyKindFile = SettingHas(QVXRunSetting::CopyType, "FILE") ? 32 : 0;
        info.m_nCopyKindScreen = SettingHas(QVXRunSetting::CopyType, "DISPLAY") ? 8 : 0;
        info.m_nCopyKindForm = SettingHas(QVXRunSetting::CopyType, "PRINT") ? 16 : 0;
    } else if (target == QVXFileLinkString(IDS_FLK_CROSS_DATAITEM)) {
        // Reference and setting are independent switches with the values 2 and 1, whereas the
        // aggregate member is a choice between 2 and 1 and is never 0 here.
        info.m_nDataItemRefer = on(QVXRunSetting::OutputReferenceItem) ? 2 : 0;
        info.m_nDataItemSet = on(QVXRunSetting::OutputSetItem) ? 1 : 0;
        info.m_nDataItemAggregate = on(QVXRunSetting::RecordNameCollection) ? 2 : 1;
    } else if (target == QVXFileLinkString(IDS_FLK_CROSS_FILE)) {
        info.m_bFileDisplayFiles = on(QVXRunSetting::SearchItem) ? 1 : 0;
        info.m_nFileAggregate = on(QVXRunSetting::FormationCollection) ? 2 : 1;
    }
}

// Fills the application's record step by step, then lets the last page build the request from it.
// A failure returns 0 with state 9 and a cancel returns 0 with state 1. After the hand-over the
// result is 1 whatever the state, so the outcome of the generation has to be read from
// m_nExitCode.
int CQVXFMGFromTop::RunOutput(int family, CQVXEntInterface* ent, const std::string& /*targetListFile*/) {
    CQVFILELINKApp& app = App();
    CQVXOutInfomation& info = app.m_OutInfo;
    const bool design = family == 1, list = family == 2, examine = family == 3;

    // 1. The run's objects; the sheet is never shown.
    std::unique_ptr<CQVXDocumentSheet> designSheet;
    std::unique_ptr<CQVXListSheet> listSheet;
    std::unique_ptr<CQVXExamineSheet> examineSheet;
    if (design) designSheet = std::make_unique<CQVXDocumentSheet>(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
    if (list) listSheet = std::make_unique<CQVXListSheet>(IDS_FLK_LIST_CAPTION, nullptr, 0);
    if (examine) examineSheet = std::make_unique<CQVXExamineSheet>(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
    CQVXDocumentSelectPage selectPage;
    CQVXDocumentLastPage lastPage;
    app.m_nExitCode = 0;

    // 2, 3. Settings and the active system's entry.
    if (!ReadMainWindowSettings()) return FailOutput("MS_TOP_ERR_0330");
    CQVXRegAccess reg;
    CQVXSystemList* systems = reg.ReadSystemList();
    // A missing system list, active system, entry or folder all end in an empty smfPath. The one
    // check below therefore covers them, and systems is known to be non-null when step 5 uses it.
    const std::string systemId = systems ? systems->GetActiveSystem() : std::string();
    CQVXEntrySystem* entry = systemId.empty() ? nullptr : systems->GetEntrySystem(systemId);
    const std::string smfPath = entry && !entry->GetFolder().empty() ? entry->GetFolderPath() : std::string();
    if (smfPath.empty()) return FailOutput("MS_COM_ERR_0201");

    // 4, 5. The system, locked while the run uses it.
    info.m_pSmfAccess = new CQVXSmfAccess;
    // The record owns the access from here on, so each way out has to pass through
    // ReleaseRecordSystem. Design and list runs open for writing because step 20 can save changed
    // common-source settings; an examination run never gets there and only reads.
    if (info.m_pSmfAccess->OpenSmf(
            smfPath.c_str(), examine ? CQVXSmfAccess::modeRead : CQVXSmfAccess::modeReadWrite, 1) != 0) {
        // Fetched while the access still exists, since FailOutput deletes it. A missing file and a
        // file in use by others have their own messages; other codes share the general one.
        const uint32_t code = info.m_pSmfAccess->GetErrorCode();
        return FailOutput(code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_PIK_ERR_0203"
                          : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                                             : "MS_COM_ERR_0305");
    }
    info.m_pSysManage = info.m_pSmfAccess->ReadSmf(systems->GetBaseinfoPath().c_str());
    if (!info.m_pSysManage) return FailOutput("MS_COM_ERR_0306");
    CQVXSysManage* sys = info.m_pSysManage;

    // 6. Family and folders.
    std::string folder;
    GetPathname(smfPath, folder);
    // Drops a trailing slash but gives it back to a very short path, so that a drive root stays a
    // root: "C:/work/" becomes "C:/work", while "C:/" is cut to "C:" and, having fewer than 3
    // characters, becomes "C:/" again.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.size() < 3) folder += "/";
    info.m_nDocFamily = static_cast<uint8_t>(family);
    info.m_nProcType = static_cast<uint8_t>(family);
    info.m_nStorageStyle = design ? 2 : 1;
    info.m_strSystemFolder = folder;
    info.m_strSystemId = systemId;
    info.m_strOutputPath = ChangeToCurrentFolder(info);
    info.m_strStorageFolder = Setting(QVXRunSetting::OutputFolder);
    info.m_bDevMgrSources = 0;
    info.m_strCrossDocument.clear();

    // 7. Subject.
    if (SettingIs(QVXRunSetting::SelectSubject, "PROGRAM")) {
        // The kinds are added as separate bits: PROGRAM and CLASS together give 3. In the other
        // branch COBOL, LAYA and FILE together give 4 + 0x30 + 8 = 60. Any SelectSubject other
        // than PROGRAM takes that branch.
        info.m_nMainType = 1;
        info.m_nAssetKind = 0;
        if (SettingHas(QVXRunSetting::SelectSubjectSub, "PROGRAM")) info.m_nAssetKind += 1;
        if (SettingHas(QVXRunSetting::SelectSubjectSub, "CLASS")) info.m_nAssetKind += 2;
    } else {
        info.m_nMainType = 2;
        info.m_nAssetKind = 0;
        if (SettingHas(QVXRunSetting::SelectSubjectSub, "COBOL")) info.m_nAssetKind += 4;
        if (SettingHas(QVXRunSetting::SelectSubjectSub, "LAYA")) info.m_nAssetKind += 0x30;
        if (SettingHas(QVXRunSetting::SelectSubjectSub, "FILE")) info.m_nAssetKind += 8;
    }

    // 8. Family settings.
    TakeFamilySettings(family);

    // 9. The database, and the development manager's in line with it.
    CQVXDatabase* db = sys->GetSelectDb();
    if (!db) return FailOutput("MS_WRK_ERR_0204");
    info.m_strAutoDatabase = db->GetDatabase();
    info.m_strDatabase = db->GetDatabase();
    info.m_nDbCreateType = db->GetCreateType();
    info.m_nDbCreate = db->GetCreate();
    // Brings the manager's chosen database into line in three ways. A named one takes the creation
    // kind and subfolder of the system's database of that name, and is left alone if there is
    // none. An unnamed one with sources takes them from the selected database. An unnamed, empty
    // one becomes a full copy of it.
    if (CQVXDatabase* chosen = ent ? ent->GetSelSources() : nullptr) {
        if (!chosen->GetDatabase().empty()) {
            if (CQVXDatabase* same = sys->GetDb(chosen->GetDatabase())) {
                chosen->SetCreate(same->GetCreate());
                chosen->SetSubFolder(same->GetSubFolder());
            }
        } else if (!chosen->GetAllDisplay()->empty()) {
            chosen->SetCreate(db->GetCreate());
            chosen->SetSubFolder(db->GetSubFolder());
        } else {
            *chosen = *db;
        }
    }

    // 10. Database definitions.
    CQVXDbpAccess dbp;
    std::vector<std::string> definitions;
    // Only a missing definition file is an accepted failure and gives state 1. Definitions that
    // were read give 2 when bit 4 of the creation value is set, otherwise 3. The state later
    // steers the language number in step 13 and the main program question in step 19.
    if (dbp.ReadDbp(info.m_strAutoDatabase.c_str(), definitions)) {
        info.m_nDbDefState = (info.m_nDbCreate & 4) ? 2 : 3;
    } else if (dbp.GetErrorCode() == QVX_DBP_ERR_NOT_FOUND) {
        info.m_nDbDefState = 1;
    } else {
        return FailOutput("MS_DBM_ERR_0417");
    }

    // 11. The comment question.
    CQVXSysOption* option = sys->GetSysOption();
    CQVXSysOpCommentOpt* commentOpt = option ? option->GetSysOpCommentOpt() : nullptr;
    // The database's own rule file goes before the one in the system options. The header rule has
    // no such override and comes from the options alone.
    std::string bodyRule = db->GetRuleFilename();
    if (bodyRule.empty() && commentOpt) bodyRule = commentOpt->GetBodyRuleFile();
    const std::string headerRule = commentOpt ? commentOpt->GetHFRuleFile() : std::string();
    const bool comments = !examine && SettingIs(QVXRunSetting::OutputComment, "ON");
    // The question is asked only when comments are wanted and a rule file is named, but the
    // database has neither creation bit 4 nor extraction flag 4. An answer other than No goes on
    // with comments still requested.
    if (comments && !(info.m_nDbCreate & 4) && (!bodyRule.empty() || !headerRule.empty()) &&
        db->GetCommentExtractFlag() != 4) {
        AddMessage("MS_TOP_WAR_0760", 1);
        if (ShowMessage("MS_TOP_WAR_0760") == platform::ui::IDNO) {
            // Ends like CancelOutput, with state 1, but is written out because the window and the
            // log use different messages here.
            ReleaseRecordSystem();
            app.m_nExitCode = 1;
            app.DeleteTargetListFile();
            ShowMessage("MS_TOP_INF_0570");
            AddMessage("MS_TOP_INF_0720", 1);
            return 0;
        }
    }

    // 12. Output options of the system.
    CQVXOutputOption* outOption = sys->GetOutOption();
    CQVXOutOpCommon* outCommon = outOption ? outOption->GetOutOpCommon() : nullptr;
    if (outCommon && !examine) {
        CQVXOutOpOfficeType* office = outCommon->GetOutOpOfficeType();
        info.m_nOfficeType = office ? office->GetOfficeType() : 0;
        // Example for office type 1: a design run asked for Word goes from 2 to 6, a design run
        // with type 4 stays at 4, and a list run gets 5.
        if (design && info.m_nOutputType == 2 && info.m_nOfficeType == 1) info.m_nOutputType = 6;
        if (list) info.m_nOutputType = info.m_nOfficeType != 0 ? 5 : 1;
    }
    info.m_IdentiferMap.clear();
    if (outCommon) {
        // The record receives its own copies, so they do not depend on the system tree, which is
        // deleted at the end of the run.
        for (const auto& [key, ident] : *outCommon->GetAllIdentifer()) {
            if (!ident) break;
            info.m_IdentiferMap[key] = std::make_unique<CQVXIdentiferOutOp>(*ident);
        }
    }

    // 13. Languages.
    CQVXOutOpLanguage* language = outCommon ? outCommon->GetOutOpLanguage() : nullptr;
    if (language) {
        info.m_bCobolFlag = language->GetCobolFlag();
        info.m_bOcobolFlag = language->GetOcobolFlag();
        info.m_nTargetResource = language->GetTargetFlag();
    }
    // Built as a sum: COBOL alone is 1, OCOBOL alone 2, both 3. Definition state 3 adds 4, so both
    // languages give 7; state 2 replaces the sum with 4. Product type 4 skips this adjustment.
    info.m_nLanguage = 0;
    if (info.m_bCobolFlag == 1) info.m_nLanguage = 1;
    if (info.m_bOcobolFlag == 1) info.m_nLanguage = info.m_bCobolFlag == 1 ? 3 : 2;
    if ((info.m_nDbDefState == 2 || info.m_nDbDefState == 3) && app.m_nProductType != 4) {
        if (info.m_nDbDefState == 2)
            info.m_nLanguage = 4;
        else
            info.m_nLanguage += 4;
    }

    // 14. Common sources.
    CQVXSysOpCommonSource* commonSource = option ? option->GetSysOpCommonSource() : nullptr;
    CQVXSysOpComSourceSet* modules = commonSource ? commonSource->GetComModuleSource() : nullptr;
    CQVXSysOpComSourceSet* areas = commonSource ? commonSource->GetComAreaSource() : nullptr;
    // Bit 1 stands for modules and bit 2 for areas, so 3 means both are set. Asking for the
    // folders needs a second flag as well, and is ruled out for examination runs.
    info.m_nCommonSource = 0;
    if (modules && modules->GetSetFlag() == 1) info.m_nCommonSource |= 1;
    if (areas && areas->GetSetFlag() == 1) info.m_nCommonSource |= 2;
    const bool askModules = !examine && modules && modules->GetSetFlag() == 1 && modules->GetHowtoFlag() == 1;
    const bool askAreas = !examine && areas && areas->GetSetFlag() == 1 && areas->GetHowtoFlag() == 1;

    // 15. Comments.
    if (comments) {
        info.m_strCommentRuleFile.clear();
        info.m_strCommentFolder.clear();
        info.m_strHFRuleFile.clear();
        const int lineFlag = commentOpt ? commentOpt->GetLineCommentFlag() : 0;
        // The comment files have fixed names: the user's own temporary
        // folder holds them, and no comments are read without it.
        const std::string own = platform::fs::UserTempFolder();
        if (!bodyRule.empty() && IsFileExist(bodyRule) && !own.empty()) {
            info.m_strCommentRuleFile = bodyRule;
            info.m_bCommentOutput = 1;
            info.m_strCommentFolder = own + "/";
        }
        // A header rule needs no temporary folder, so it can switch comment output on even when
        // the body rule was not usable.
        if (!headerRule.empty() && IsFileExist(headerRule)) {
            info.m_strHFRuleFile = headerRule;
            info.m_bCommentOutput = 1;
        }
        info.m_nLineCommentFlag = info.m_bCommentOutput == 1 ? lineFlag : 0;
    }

    // 16. Japanese names.
    const bool japanese = !examine && SettingIs(QVXRunSetting::OutputJapanese, "ON");
    if (japanese) {
        info.m_strDicFile.clear();
        info.m_nDicType = 0;
        info.m_nJapaneseName = 0;
        // The name and the type of the dictionary are always taken from the same place, first the
        // database and then the system structure, so that the type fits the file.
        std::string dictionary = db->GetDicFilename();
        uint8_t kind = db->GetDicType();
        if (dictionary.empty() && sys->GetSysStruct()) {
            dictionary = sys->GetSysStruct()->GetDicFilename();
            kind = sys->GetSysStruct()->GetDicType();
        }
        CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
        const std::string dicFolder = env ? env->GetItemDicFolder() : std::string();
        // Only a dictionary that passes the check is entered. Otherwise the record keeps the
        // cleared values above, with m_nJapaneseName at 0, and the run goes on without a message.
        if (!dictionary.empty() && CheckCommentRule(dicFolder, dictionary) == 1) {
            info.m_strDicFile = dictionary;
            info.m_nJapaneseName = 2;
            info.m_nDicType = kind;
        }
    }

    // 17. Categories.
    selectPage.m_pDataMap = sys->GetDataMap();
    selectPage.SelectDocTypeLink();
    // 255 equals no value this run can use, as the form is 1 or 2 and the asset kind at most 60.
    // The record thus names no built list until the end of step 18 enters the real values.
    info.m_nBuiltOutputForm = 255;
    info.m_nBuiltAssetKind = 255;
    info.m_CategoryList->clear();
    if (selectPage.MakeCategoryList() < 0) return FailOutput("MS_WRK_ERR_0202");

    // 18. Requested documents.
    if (!ParseDocumentList(Setting(QVXRunSetting::DocumentList), Setting(QVXRunSetting::ListDocName)))
        return FailOutput("MS_TOP_ERR_0340");
    info.m_OutputCatList->clear();
    // Number and name must both agree, the name without regard to case. The index check is needed
    // because the loops run over the numbers: a number without a name at the same position matches
    // nothing.
    auto matches = [&](const CQVXSetDocumentDoc& doc, size_t i) {
        return i < m_DocListNames.size() &&
               doc.m_nNumber == static_cast<int>(std::strtol(m_DocListNumbers[i].c_str(), nullptr, 10)) &&
               platform::text::EqualsNoCase(doc.m_strName, m_DocListNames[i]);
    };
    bool needModules = false, needAreas = false;
    int lastMatched = 0;
    // Collects what steps 19 and 20 need to know. lastMatched follows the order of the loop that
    // calls it, which is category order for a design run and request order for a list run.
    auto note = [&](const CQVXSetDocumentDoc& doc) {
        const uint32_t n = static_cast<uint32_t>(doc.m_nNumber);
        needModules = needModules || Contains(design ? kDesignModuleDocs : kListModuleDocs, n);
        needAreas = needAreas || Contains(design ? kDesignAreaDocs : kListAreaDocs, n);
        lastMatched = doc.m_nNumber;
    };
    // A design run walks the categories, so each one with a match is added once, in category
    // order. The other families walk the requests, which keeps the requested order and can add the
    // same category again for a later request.
    if (design) {
        for (const auto& cat : *info.m_CategoryList) {
            bool any = false;
            for (const auto& doc : cat->m_Documents) {
                doc->m_bChecked = 0;
                for (size_t i = 0; i < m_DocListNumbers.size(); ++i)
                    if (matches(*doc, i)) doc->m_bChecked = 1;
                if (doc->m_bChecked) {
                    note(*doc);
                    any = true;
                }
            }
            if (any) selectPage.AddOutputCategory(cat->m_strName);
        }
    } else {
        for (size_t i = 0; i < m_DocListNumbers.size(); ++i) {
            for (const auto& cat : *info.m_CategoryList) {
                bool any = false;
                for (const auto& doc : cat->m_Documents) {
                    // In a list run every request starts with cleared marks, so a category is
                    // added with only that request's documents marked. With A and B requested from
                    // one category, it is added first with A and then with B. An examination run
                    // keeps the earlier marks.
                    if (list) doc->m_bChecked = 0;
                    if (matches(*doc, i)) {
                        doc->m_bChecked = 1;
                        if (list) note(*doc);
                        any = true;
                    }
                }
                if (any) selectPage.AddOutputCategory(cat->m_strName);
            }
        }
    }
    info.m_nBuiltOutputForm = info.m_nOutputForm;
    info.m_nBuiltAssetKind = info.m_nAssetKind;

    // 19. Main programs.
    auto confirmMainPrograms = [&]() {
        // Leaving the dialog without OK returns before the flags are touched, and both callers
        // then cancel the run. After OK the chosen programs are listed in the log and the output
        // is limited to them.
        CQVXConfirmMainProgramDlg dialog(nullptr);
        if (dialog.DoModal() != platform::ui::IDOK) return false;
        AddMessage(sjis("\n出力対象主プログラム：\n"), 0);
        for (const std::string& program : info.m_MainProgramsChosen) AddMessage(program + "\n", 0);
        AddMessage("\n", 0);
        info.m_bDeliveryAllAssets = 0;
        info.m_bExternalMainProgram = 1;
        return true;
    };
    if (design) {
        // A package asks for its main programs unless the definition state is 2. In the other case
        // all assets are delivered, and an earlier choice is removed from the record so that it
        // cannot narrow this output.
        if (SettingIs(QVXRunSetting::OutputPackage, "ON") && info.m_nDbDefState != 2) {
            if (!confirmMainPrograms()) return CancelOutput();
            info.m_bMainProgramOnly = 1;
        } else {
            info.m_bDeliveryAllAssets = 1;
            info.m_bExternalMainProgram = 0;
            info.m_pMainProgramList = nullptr;
            info.m_bMainProgramOnly = 1;
            info.m_MainProgramsChosen.clear();
        }
    } else if (list) {
        // The question depends on the last matched document only: 220010 with scope MAIN asks, but
        // if another matched document follows it in the request, all assets are taken.
        if (lastMatched == 220010 && info.m_bMainProgramOnly == 1) {
            if (!confirmMainPrograms()) return CancelOutput();
        } else {
            info.m_bDeliveryAllAssets = 1;
            info.m_bExternalMainProgram = 0;
            info.m_pMainProgramList = nullptr;
            info.m_MainProgramsChosen.clear();
        }
    }

    // 20. Common-resource folders.
    if ((needModules && askModules) || (needAreas && askAreas)) {
        CQVXInputComResFolderDlg dialog(nullptr);
        dialog.SetBaseFile(info.m_strDatabase);
        dialog.SetUpperCase(sys->GetPlatForm() == 0 ? 1 : 0);
        if (dialog.DoModal() != platform::ui::IDOK) return CancelOutput();
        // The dialog changed the system's common-source settings.
        info.m_pSmfAccess->WriteSmf(sys);
    }

    // 21. Subject options of investigation documents.
    if (examine) TakeExamineSubjectSettings();

    // 22. The request.
    CQVXDataMap* map = sys->GetDataMap();
    // Apart from the data map these calls take no arguments; they rely on what the earlier steps
    // left in the application, so the record has to be complete before the first of them.
    lastPage.MakeCommonInf();
    lastPage.MakeOutSystemStructInf(map);
    lastPage.MakeDocTableMap(map);
    lastPage.MakeExtractInf();
    lastPage.MakeOutCommonInf(map);
    lastPage.MakeOutDocInfMap(map);
    if (design) lastPage.MakeOutSpcInf();
    if (list) lastPage.MakeOutListInf();
    if (examine) lastPage.MakeOutCrossInf();
    app.m_OutputOption.SetOutputInf(lastPage.GetOutputInf());
    if (comments) lastPage.MakeCommentInf();
    if (japanese) lastPage.MakeConvertJPInf();

    // 23. Hand-over.
    RequestDocInfoReport();
    app.StartDocumentOutput();
    // Comes before the closing log line because it can change the exit state. Only state 9 is
    // logged as an error; a run that ends with state 3 still gets the completion message.
    ShowOutputSummary();
    AddMessage(app.m_nExitCode == 9 ? "MS_TOP_ERR_0690" : "MS_TOP_INF_0680", 1);

    // 24. Clean up; the system file is not written.
    info.m_OutputCatList->clear();
    info.m_CategoryList->clear();
    // The system tree goes with the access, so sys, db and map are dead from here. All work that
    // reads them has to stay above this line.
    ReleaseRecordSystem();
    app.DeleteTargetListFile();
    return 1;
}
