// The option commands: loading the sheets from the system's objects and
// storing them back.
#include "apps/home/optcmds/QVXOptionCommands.h"

#include <memory>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/CQVXSelMainPGDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/QVXOptionSheetStore.h"
#include "foundation/registry/CQVXLocalMachine.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpDesign.h"
#include "sysstore/CQVXOutOpDesignCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutOpList.h"
#include "sysstore/CQVXOutOpListCommon.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpMainProgram.h"
#include "sysstore/CQVXSysOpSourceExt.h"
#include "sysstore/CQVXSysOption.h"

using platform::text::sjis;

namespace {

// The open active system, written back and closed when the object goes.
class OpenSystem {
public:
    // A null app leaves m_pSys null, just as a failed open does, so the commands need a single
    // test of get() before they go on.
    explicit OpenSystem(CQVHOMEApp* app) : m_pApp(app) {
        if (m_pApp) m_pSys = m_pApp->m_CommonProc.OpenActiveSystem();
    }
    // Runs on each way out of a command, early returns included. A system that did not open is not
    // closed. Objects declared after this one, such as the map, the host and the sheet, are
    // destroyed before the system closes.
    ~OpenSystem() {
        if (m_pSys) m_pApp->m_CommonProc.CloseActiveSystem(m_pSys);
    }
    // Copying is barred because two owners would close the same system twice.
    OpenSystem(const OpenSystem&) = delete;
    OpenSystem& operator=(const OpenSystem&) = delete;
    CQVXSysManage* get() const { return m_pSys; }

private:
    CQVHOMEApp* m_pApp;
    CQVXSysManage* m_pSys = nullptr;
};

// The maps go over as plain pointers and stay owned by the app. Callers keep the returned host in
// a variable declared before the sheet, so that the sheet, which gets host.get(), is destroyed
// first.
std::unique_ptr<CQVXCatalogueHost> MakeHost(CQVHOMEApp* app, CQVXSysManage* sys) {
    auto host = std::make_unique<CQVXCatalogueHost>(app->m_pMessageMap.get(), app->m_pHelpMap.get());
    host->SetSystemPlatform(sys->GetPlatForm());
    return host;
}

// The folder of the system management file.
std::string SystemFolder(CQVHOMEApp* app) {
    // "/data/PAY/sys.smf" gives "/data/PAY", "/sys.smf" gives "/" instead of an empty string, and
    // a path without a slash gives an empty folder.
    const std::string path = app->m_CommonProc.GetActiveSystemFilePath();
    const size_t at = path.rfind('/');
    if (at == std::string::npos) return {};
    return at == 0 ? std::string(1, '/') : path.substr(0, at);
}

// Runs the sheet with the temporary folder current.
int RunInTemp(platform::ui::Dialog& sheet) {
    // The scope needs a name: an unnamed temporary would end at the semicolon, before the sheet
    // opens.
    platform::fs::CurrentFolderScope scope(platform::fs::TempFolder());
    return sheet.DoModal();
}

}  // namespace

// The system stays open for the whole time the sheet is shown, and closes when this function
// returns.
int QVXRunCommonOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    const std::string systemFolder = SystemFolder(app);
    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return 0;
    // Load and store work through this copy of the map. The store gets it back together with the
    // sheet.
    CQVXDataMap map(*sys->GetDataMap());
    auto host = MakeHost(app, sys);
    CQVXComOptSheet sheet(host.get(), owner);
    uint8_t productType = 0;
    CQVXRegAccess reg;
    // Without a machine record the product type stays 0 and the load goes on with that.
    if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) productType = machine->GetProductType();
    QVXLoadCommonOptions(*sys, sheet, map, systemFolder, productType);
    if (context.pKept) {
        sheet.m_Page1.SetFamilyShown(context.pKept->nCustomizeFamily);
        sheet.m_Page2.SetFamilyShown(context.pKept->nTemplateFamily);
    }
    const int result = RunInTemp(sheet);
    // Read before the result is tested, because a cancelled sheet returns on the test below.
    if (context.pKept) {
        context.pKept->nCustomizeFamily = sheet.m_Page1.GetFamilyShown();
        context.pKept->nTemplateFamily = sheet.m_Page2.GetFamilyShown();
    }
    if (result != platform::ui::IDOK) return result;
    QVXStoreCommonOptions(*sys, sheet, map);
    const int cobol = sheet.m_Page3.GetCobolFlag(), ocobol = sheet.m_Page3.GetOcobolFlag();
    // With subject 1, COBOL alone gives 1, OCOBOL alone 2 and both 3. With neither flag set, or
    // with another subject, the earlier value stays.
    if (context.nSubject == 1 && (cobol || ocobol))
        app->m_OutInfo.SubjectSub = cobol && ocobol ? 3 : cobol ? 1 : 2;
    context.nOfficeFormat = sheet.m_Page4.GetOfficeType();
    context.bRefreshTree = true;
    return result;
}

int QVXRunListOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return 0;
    auto host = MakeHost(app, sys);
    CQVXLstOptSheet sheet(host.get(), owner);
    QVXLoadListOptions(*sys, sheet);
    const int result = RunInTemp(sheet);
    // A store that gives false also ends here. The caller still gets IDOK, but the output settings
    // keep their old values.
    if (result != platform::ui::IDOK || !QVXStoreListOptions(*sys, sheet)) return result;
    // Fetched after the store, so the values copied below are the ones just chosen on the sheet.
    CQVXOutOpListCommon* list = sys->GetOutOption()->GetOutOpList()->GetOutOpListCommon();
    CQVXOutInfomation& info = app->m_OutInfo;
    if (context.nDocCategory == 2) info.TitleShadow = list->GetTitleFlag();
    const uint8_t code = list->GetDecorateFlag();
    // The two low bits are separate switches: 1 is line shadow alone, 2 is frame alone, 3 is both
    // and 0 is neither. A code above 3 leaves both settings as they were.
    if (code <= 3) {
        info.LineShadow = code & 1 ? 1 : 0;
        info.DrawFrame = code & 2 ? 1 : 0;
    }
    // The name options can be null, and they count for document category 2 only. Otherwise the
    // path and copy-name settings stay.
    if (CQVXOutOpName* names = list->GetOutOpName(); names && context.nDocCategory == 2) {
        info.FullPathName = names->GetFullPathFlag();
        info.CopyNameType = names->GetCopyNameFlag();
    }
    return result;
}

int QVXRunDesignOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return 0;
    CQVXDataMap map(*sys->GetDataMap());
    auto host = MakeHost(app, sys);
    CQVXSpcOptSheet sheet(host.get(), owner);
    QVXLoadDesignOptions(*sys, sheet, map, context.strCurrentFolder);
    const int result = RunInTemp(sheet);
    if (result != platform::ui::IDOK || !QVXStoreDesignOptions(*sys, sheet, map)) return result;
    CQVXOutInfomation& info = app->m_OutInfo;
    // The stored options reach the running output settings for these two categories only. For
    // others they are just kept in the system.
    const bool designShown = context.nDocCategory == 4 || context.nDocCategory == 1;
    CQVXOutOpDesign* designs = sys->GetOutOption()->GetOutOpDesign();
    CQVXOutOpDesignCommon* design = designs ? designs->GetOutOpDesignCommon() : nullptr;
    if (design && designShown) {
        info.OutputCover = design->GetTitleFlag();
        info.TitleShadow = design->GetDecorateFlag();
        if (CQVXOutOpName* names = design->GetOutOpName()) {
            info.FullPathName = names->GetFullPathFlag();
            info.CopyNameType = names->GetCopyNameFlag();
        }
    }
    // Set after each successful store, even when the category kept the output settings from being
    // changed.
    context.bForgetListDocument = true;
    return result;
}

// Works in two openings: the first fills the sheet, the second stores it. Pointers taken from the
// first system are dead after its block, so the second part fetches them again.
int QVXRunSystemOptionSheet(QWidget* owner, QVXOptionSheetContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    const std::string systemFolder = SystemFolder(app);
    // Host, sheet and map are declared outside the block because they must outlive the first
    // opening. The host comes before the sheet so that it is destroyed after it.
    std::unique_ptr<CQVXCatalogueHost> host;
    std::unique_ptr<CQVXSysOptSheet> sheet;
    // The keyword page edits this copy; it is stored even when another
    // program changed the map while the sheet was open.
    std::unique_ptr<CQVXDataMap> map;
    {
        OpenSystem system(app);
        CQVXSysManage* sys = system.get();
        if (!sys) return 0;
        map = std::make_unique<CQVXDataMap>(*sys->GetDataMap());
        host = MakeHost(app, sys);
        sheet = std::make_unique<CQVXSysOptSheet>(host.get(), owner);
        sheet->SetResourceSelection(QVXMakeResourceSelection(host.get()));
        // The load renews it for the common modules only.
        if (context.pKept) sheet->m_Page4.SetOutputTarget(context.pKept->nComResTarget);
        QVXLoadSystemOptions(*sys, *sheet, *map, systemFolder, context.strCurrentFolder);
        // The resource selection of both pages reads the lists beside the
        // selected database.
        CQVXDatabase* selected = sys->GetSelectDbName().empty() ? nullptr : sys->GetSelectDb();
        // With no database selected, both pages get an empty path.
        const std::string database = selected ? selected->GetDatabase() : std::string();
        sheet->m_Page3.SetDatabasePath(database);
        sheet->m_Page4.SetDatabasePath(database);
        // The file is not held while the user edits.
    }
    sheet->m_Page3.SetEnabled(context.nSubject == 2 ? 0 : 1);
    const int result = sheet->DoModal();
    // Taken before the result is tested, so that Cancel keeps the choice too.
    if (context.pKept) context.pKept->nComResTarget = sheet->m_Page4.GetOutputTarget();
    if (result != platform::ui::IDOK) return result;

    OpenSystem system(app);
    CQVXSysManage* sys = system.get();
    // If the system cannot be opened again, nothing is stored, yet the caller still gets the
    // sheet's IDOK.
    if (!sys) return result;
    CQVXSysOption* options = sys->GetSysOption();
    if (!options) return result;
    if (CQVXSysOpEnvironment* env = options->GetSysOpEnvironment()) {
        // Must be read before QVXStoreSystemFolders, which writes the new folders into the same
        // system.
        const std::string oldTemplates = env->GetTemplateFolder();
        QVXStoreSystemFolders(*sys, *sheet);
        const std::string templates = sheet->m_Page1.GetTemplateFolder();
        // The comment setting is renewed only for a non-empty folder that differs in more than
        // case: "/T/Rules" changed to "/t/rules" does nothing. An answer other than 1 switches
        // comments off.
        if (!templates.empty() && !platform::text::EqualsNoCase(templates, oldTemplates) &&
            context.isCommentRuleUsable)
            app->m_OutInfo.OutputComment = context.isCommentRuleUsable(sys) == 1 ? 1 : 0;
    }
    const std::string current = sheet->m_Page1.GetCurrentFolder();
    context.strNewCurrentFolder = current.empty() ? systemFolder : current;
    CQVXSysOpCommentOpt* comments = options->GetSysOpCommentOpt();
    // Both old names are copied before the store below, since the comparison needs the values from
    // before it.
    const std::string oldHF = comments ? comments->GetHFRuleFile() : std::string();
    const std::string oldBody = comments ? comments->GetBodyRuleFile() : std::string();
    QVXStoreSystemOptions(*sys, *sheet, *map);
    if (comments) {
        const std::string& hf = sheet->m_Page6.GetHFRuleFile();
        const std::string& body = sheet->m_Page6.GetBodyRuleFile();
        const auto chosen = [](const std::string& now, const std::string& before) {
            return !now.empty() && !platform::text::EqualsNoCase(now, before);
        };
        // A newly chosen rule file switches comments on. With both names empty, comments go off if
        // the system has no usable rules. In other cases the setting stays, including what the
        // template-folder step above may have put there.
        if (chosen(hf, oldHF) || chosen(body, oldBody))
            app->m_OutInfo.OutputComment = 1;
        else if (hf.empty() && body.empty() && context.isCommentRuleUsable &&
                 context.isCommentRuleUsable(sys) == 0)
            app->m_OutInfo.OutputComment = 0;
    }
    context.bRefreshTree = true;
    return result;
}
