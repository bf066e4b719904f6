// The comment and Japanese-name commands.
#include "apps/home/optcmds/QVXDictionaryCommands.h"

#include <cstring>
#include <memory>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/settings/CQVXItemDicSelectDlg.h"
#include "apps/home/settings/CQVXJPNConvRuleDlg.h"
#include "apps/home/settings/CQVXSetItemDicDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXUpdateItemDicDlg.h"
#include "apps/home/settings/QVXItemDicList.h"
#include "commentui/qvcmtdlg.h"
#include "foundation/check/QVXCheckCommentRule.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"
#include "sysstore/CQVXSysOption.h"

namespace txt = platform::text;
namespace ui = platform::ui;

namespace {

// Runs the menu commands for comment rules, item dictionaries and Japanese-name conversion.
// QVXRunCommentCommand picks a handler by command number. Apart from help and the function
// selection, each handler holds the active system open through an ActiveSystem, gathers its
// settings with ValuesOf, then shows a dialog of this program or fills a tagQVXDLGPARAM block and
// calls a CQVXDllControl entry, which needs LoadLibraries to have succeeded first. Values that
// come back changed go into the open system, the application's profile or app->m_OutInfo. The item
// dictionary handlers choose between dialog and library by GetApplyDicType: 1 is the built-in
// dialog, 2 the outside product.
enum {
    ID_COMMENT_RULE_CREATE = 32774,
    ID_COMMENT_RULE_APPLY = 32775,
    ID_JAPANESE_ENVIRONMENT = 32777,
    ID_ITEM_DICTIONARY_CREATE = 32778,
    ID_ITEM_DICTIONARY_APPLY = 32779,
    ID_CONVERT_RULE = 32780,
    ID_HELP_TOPICS = 32786,
};

// The active system of one command, written back and closed on every way
// out.
class ActiveSystem {
public:
    // OpenActiveSystem may give null, so a handler tests get() before it uses the system and
    // leaves without a message when there is none.
    explicit ActiveSystem(CQVHOMEApp* app) : m_pApp(app), m_pSys(app->m_CommonProc.OpenActiveSystem()) {}
    ~ActiveSystem() {
        if (m_pSys) m_pApp->m_CommonProc.CloseActiveSystem(m_pSys);
    }
    // A copy would hold the same pointer and close the system a second time in its destructor.
    ActiveSystem(const ActiveSystem&) = delete;
    ActiveSystem& operator=(const ActiveSystem&) = delete;
    CQVXSysManage* get() const { return m_pSys; }

private:
    CQVHOMEApp* m_pApp;
    CQVXSysManage* m_pSys;
};

// What the commands read of the system.
struct SystemValues {
    // The strings are copies, which lets a handler compare what a dialog returns with what the
    // system held before. The three pointers come from the open system and are used only while the
    // handler's ActiveSystem is alive; any of them may be null.
    std::string templateFolder;
    std::string itemDicFolder;
    std::string currentFolder;
    bool errorOutput = false;
    std::string errorFile;
    CQVXSysOption* options = nullptr;
    CQVXSysOpEnvironment* environment = nullptr;
    CQVXSysOpItemDicOpt* itemDic = nullptr;
};

SystemValues ValuesOf(CQVXSysManage* sys) {
    SystemValues v;
    v.options = sys->GetSysOption();
    // Without options the strings stay empty, the flag false and the pointers null; callers test
    // the pointers before writing back.
    if (!v.options) return v;
    v.environment = v.options->GetSysOpEnvironment();
    v.itemDic = v.options->GetSysOpItemDicOpt();
    if (v.environment) {
        v.templateFolder = v.environment->GetTemplateFolder();
        v.itemDicFolder = v.environment->GetItemDicFolder();
        v.currentFolder = v.environment->GetCurrentFolder();
    }
    if (v.itemDic) {
        // Only the value 1 counts as on; a stored 2, for instance, reads as false.
        v.errorOutput = v.itemDic->GetErrflg() == 1;
        v.errorFile = v.itemDic->GetErrFile();
    }
    return v;
}

// Relies on AddLastSeparator to end the folder with its separator, since "Template/" is joined on
// directly.
std::string ProductTemplateFolder(const std::string& product) {
    std::string folder;
    AddLastSeparator(product, folder);
    return folder + "Template/";
}

// The folder of the system management file, its separator kept.
std::string SystemFolder(CQVHOMEApp* app) {
    const std::string path = app->m_CommonProc.GetActiveSystemFilePath();
    const size_t at = path.rfind('/');
    // Keeps everything up to and including the last slash: "/a/b/S.SMF" gives "/a/b/". A path
    // without a slash gives an empty folder.
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// A text into a field of the block: at most the field less its terminator,
// cut on a character.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    // Zeroing the whole field first supplies the terminator, because the copy below writes only
    // the text's own bytes.
    std::memset(field, 0, N);
    size_t length = 0;
    while (length < text.size()) {
        const size_t next = txt::NextChar(text, length);
        // Length only moves on by whole characters, so a double-byte character is never split.
        // With a field of 8 and four two-byte characters, length goes 2, 4, 6; the next step would
        // be 8, over the limit of 7, so 6 bytes are copied and two zeros remain.
        if (next > N - 1) break;
        length = next;
    }
    std::memcpy(field, text.data(), length);
}

template <size_t N>
std::string Get(const char (&field)[N]) {
    // The search for the terminator is bounded by the field, so a field filled to its last byte
    // gives N characters instead of reading on into the next one.
    return std::string(field, strnlen(field, N));
}

// Does nothing when the message map is absent. It returns void, which lets handlers write "return
// Show(...)" to report and leave in one statement.
void Show(CQVHOMEApp* app, const char* id) {
    if (app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// Maps the entry's result to its message: failed (-1, -2) or the editor or
// viewer missing (-4).
void ReportResult(CQVHOMEApp* app, int result, const char* failed, const char* missing) {
    // A null id means that the command has no message for that case. Any other result, such as 0,
    // passes silently, so callers test for 0 themselves before they take values over.
    if ((result == -1 || result == -2) && failed) Show(app, failed);
    if (result == -4 && missing) Show(app, missing);
}

// The outside product cannot be used: said in a plain box, no entry called.
bool OutsideUnusable(QWidget* owner, CQVHOMEApp* app) {
    // True means the user has already been told and the caller should just return.
    if (app->m_bDictionaryUsable) return false;
    QVXItemDicBox(owner, QVXOutsideDictionaryMissingText(), ui::MB_OK);
    return true;
}

// Handlers call this right before their library entry. When it fails they return early, and
// ActiveSystem's destructor still closes the system.
bool LoadLibraries(const std::string& product) {
    return CQVXDllControl::Load(product.c_str()) == 1;
}

// The host gets plain pointers to the application's message and help maps. The caller must keep
// the returned host until its dialog has closed, as the dialog holds only host.get().
std::unique_ptr<CQVXCatalogueHost> HostOf(CQVHOMEApp* app, CQVXSysManage* sys) {
    auto host = std::make_unique<CQVXCatalogueHost>(app->m_pMessageMap.get(), app->m_pHelpMap.get());
    host->SetSystemPlatform(sys->GetPlatForm());
    return host;
}

void OnCommentRuleFileEdit(CQVHOMEApp* app) {
    const std::string product = CQVXCommonProc::GetProductFolder();
    ActiveSystem system(app);
    if (!system.get()) return;
    const SystemValues values = ValuesOf(system.get());
    tagQVXDLGPARAM block{};
    // Nothing is read back from the block here: the entry edits rule files, and only its result
    // code matters to this handler.
    Put(block.szProductFolder, product);
    Put(block.szPathB, ProductTemplateFolder(product));
    Put(block.szUserFolder, values.templateFolder);
    if (!LoadLibraries(product)) return Show(app, "MS_COM_ERR_0320");
    const int result =
        CQVXDllControl::CommentRuleFileEdit(&block, LibraryHelpCallback, LibraryMessageCallback);
    ReportResult(app, result, "MS_COM_ERR_0323", "MS_COM_ERR_0324");
}

void OnCommentRuleFileSet(CQVHOMEApp* app, const QVXCommentCommandContext& context) {
    std::string current = CQVHOMEApp::GetProfileString("AppliedCommentRuleFile");
    const std::string product = CQVXCommonProc::GetProductFolder();
    ActiveSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return;
    const SystemValues values = ValuesOf(sys);
    // A remembered file that fails the check against this system's template folder is treated as
    // none applied, so the entry starts with an empty choice and the comparison below is made with
    // the empty name.
    if (!CheckCommentRule(values.templateFolder, current)) current.clear();
    tagQVXDLGPARAM block{};
    block.nTargetKind = 5;
    Put(block.szProductFolder, product);
    Put(block.szTargetName, QVXAutoCreateTargetText());
    // This field works both ways: it carries the applied file in and the chosen file out. In
    // OnItemDicSet the same job is done by szPathB, with szPathA holding the template folder.
    Put(block.szPathA, current);
    Put(block.szPathB, ProductTemplateFolder(product));
    Put(block.szUserFolder, values.templateFolder);
    if (!LoadLibraries(product)) return Show(app, "MS_COM_ERR_0320");
    const int result =
        CQVXDllControl::CommentRuleFileSet(&block, LibraryHelpCallback, LibraryMessageCallback);
    ReportResult(app, result, "MS_COM_ERR_0323", nullptr);
    if (result != 0) return;
    const std::string chosen = Get(block.szPathA);
    if (chosen == current) return;
    // The profile is written first; when that fails, the output setting keeps its old value and so
    // does not run ahead of the stored choice.
    if (!CQVHOMEApp::WriteProfileString("AppliedCommentRuleFile", chosen))
        return Show(app, "MS_TOP_ERR_0850");
    // A chosen file turns comment output on. With none chosen it depends on the context's check of
    // the system: 1 if that check is supplied and succeeds, otherwise 0.
    if (!chosen.empty())
        app->m_OutInfo.OutputComment = 1;
    else
        app->m_OutInfo.OutputComment =
            context.isCommentRuleUsable && context.isCommentRuleUsable(sys) ? 1 : 0;
}

void OnItemDicEnvironment(CQVHOMEApp* app, const QVXCommentCommandContext& context) {
    const std::string product = CQVXCommonProc::GetProductFolder();
    ActiveSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return;
    const SystemValues values = ValuesOf(sys);
    tagQVXDLGPARAM block;
    std::memset(&block, 0, sizeof block);
    Put(block.szProductFolder, product);
    Put(block.szUserFolder, values.itemDicFolder);
    Put(block.szCurrentFolder, values.currentFolder);
    Put(block.szSystemFolder, SystemFolder(app));
    block.bErrorOutput = values.errorOutput ? 1 : 0;
    Put(block.szErrorFile, values.errorFile);
    if (!LoadLibraries(product)) return Show(app, "MS_COM_ERR_0325");
    const int result = CQVXDllControl::ItemdicEnviroment(&block, LibraryHelpCallback, LibraryMessageCallback);
    ReportResult(app, result, "MS_COM_ERR_0326", "MS_COM_ERR_0327");
    // From here on changes go into the open system, and only for values that differ from those
    // read at the start. A failed or non-zero result leaves the system as it was.
    if (result != 0 || !values.options) return;
    const std::string folder = Get(block.szUserFolder);
    if (folder != values.itemDicFolder) {
        // The new folder must be set before isItemDictionaryUsable is asked, because the check is
        // handed this same system. The answer becomes 2 for usable and 0 for not, or for a check
        // that was not supplied.
        if (values.environment) values.environment->SetItemDicFolder(folder);
        if (!folder.empty())
            app->m_OutInfo.OutputJapanese =
                context.isItemDictionaryUsable && context.isItemDictionaryUsable(sys) ? 2 : 0;
    }
    // Compared as on or off, not as raw numbers. A stored flag of 2 was passed in as 0; if 0 comes
    // back nothing has changed and the 2 stays, while a returned 1 is stored.
    if ((block.bErrorOutput != 0) != values.errorOutput && values.itemDic)
        values.itemDic->SetErrflg(static_cast<uint8_t>(block.bErrorOutput));
    const std::string errorFile = Get(block.szErrorFile);
    if (errorFile != values.errorFile && values.itemDic) values.itemDic->SetErrFile(errorFile.c_str());
}

void OnItemDicFile(QWidget* owner, CQVHOMEApp* app) {
    const std::string product = CQVXCommonProc::GetProductFolder();
    ActiveSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return;
    const SystemValues values = ValuesOf(sys);
    const std::string templates = ProductTemplateFolder(product);
    // Both dictionary kinds start in the system's own folder, or in the product's template folder
    // when none is set.
    const std::string folder = values.itemDicFolder.empty() ? templates : values.itemDicFolder;
    const uint8_t type = sys->GetApplyDicType();
    if (type == 1) {
        auto host = HostOf(app, sys);
        CQVXUpdateItemDicDlg dialog(host.get(), owner);
        dialog.SetDictionaryFolder(folder);
        dialog.SetCurrentFolder(values.currentFolder);
        dialog.SetErrorFile(values.errorFile);
        dialog.DoModal();
        return;
    }
    // Types other than 1 and 2 end here without a message. The order of the test matters: the box
    // about the outside product appears only for type 2.
    if (type != 2 || OutsideUnusable(owner, app)) return;
    tagQVXDLGPARAM block{};
    Put(block.szProductFolder, product);
    Put(block.szPathA, templates);
    Put(block.szUserFolder, folder);
    Put(block.szCurrentFolder, values.currentFolder);
    block.bErrorOutput = values.errorOutput ? 1 : 0;
    Put(block.szErrorFile, values.errorFile);
    Put(block.szSystemFolder, SystemFolder(app));
    if (!LoadLibraries(product)) return Show(app, "MS_COM_ERR_0325");
    // Fetched after the load has succeeded, and passed by address to the entry.
    void* module = CQVXDllControl::GetDicModule();
    const int result =
        CQVXDllControl::ItemdicFile(&block, &module, LibraryHelpCallback, LibraryMessageCallback);
    ReportResult(app, result, "MS_COM_ERR_0328", "MS_COM_ERR_0329");
}

// A changed applied dictionary into its profile value and the output
// settings.
void StoreAppliedDictionary(CQVHOMEApp* app, const char* value, const std::string& chosen,
                            const std::string& current) {
    // An unchanged choice writes nothing and also leaves OutputJapanese alone. A changed one is
    // stored first, and a failed write returns before the output setting is touched. Choosing a
    // file then gives 2, clearing it gives 0.
    if (chosen == current) return;
    if (!CQVHOMEApp::WriteProfileString(value, chosen)) return Show(app, "MS_TOP_ERR_0860");
    app->m_OutInfo.OutputJapanese = chosen.empty() ? 0 : 2;
}

void OnItemDicSet(QWidget* owner, CQVHOMEApp* app) {
    const std::string product = CQVXCommonProc::GetProductFolder();
    ActiveSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return;
    const SystemValues values = ValuesOf(sys);
    const std::string templates = ProductTemplateFolder(product);
    const uint8_t type = sys->GetApplyDicType();
    if (type == 1) {
        // Each dictionary kind has its own profile value, so switching the type between 1 and 2
        // does not overwrite the choice made for the other.
        std::string current = CQVHOMEApp::GetProfileString("AppliedItemDictionaryFile");
        const std::string folder = values.itemDicFolder.empty() ? templates : values.itemDicFolder;
        if (!CheckCommentRule(folder, current)) current.clear();
        auto host = HostOf(app, sys);
        CQVXSetItemDicDlg dialog(host.get(), owner);
        dialog.SetReadOnly(0);
        dialog.SetAppliedDictionary(current);
        dialog.SetDictionaryFolder(folder);
        dialog.SetAutoCreateText(QVXAutoCreateTargetText());
        if (dialog.DoModal() == ui::IDOK)
            StoreAppliedDictionary(app, "AppliedItemDictionaryFile", dialog.GetAppliedDictionary(), current);
    } else if (type == 2 && !OutsideUnusable(owner, app)) {
        std::string current = CQVHOMEApp::GetProfileString("AppliedItemDictionaryFileORL");
        // Checked against the system's folder alone, with no fallback to the templates; the
        // library gets the template folder separately in szPathA.
        if (!CheckCommentRule(values.itemDicFolder, current)) current.clear();
        tagQVXDLGPARAM block{};
        block.nTargetKind = 5;
        Put(block.szProductFolder, product);
        Put(block.szTargetName, QVXAutoCreateTargetText());
        Put(block.szPathA, templates);
        Put(block.szPathB, current);
        Put(block.szUserFolder, values.itemDicFolder);
        if (!LoadLibraries(product)) return Show(app, "MS_COM_ERR_0325");
        void* module = CQVXDllControl::GetDicModule();
        const int result =
            CQVXDllControl::ItemdicSet(&block, &module, LibraryHelpCallback, LibraryMessageCallback);
        ReportResult(app, result, "MS_COM_ERR_0330", "MS_COM_ERR_0331");
        if (result == 0)
            StoreAppliedDictionary(app, "AppliedItemDictionaryFileORL", Get(block.szPathB), current);
    }
    // Reached for every type, also after a cancelled dialog or a failed entry. Only the early
    // returns skip it: no active system, or libraries that did not load.
    QVXCreateDefaultConvertRules(values.itemDic);
}

void OnItemDicConvertRule(QWidget* owner, CQVHOMEApp* app) {
    const std::string product = CQVXCommonProc::GetProductFolder();
    ActiveSystem system(app);
    CQVXSysManage* sys = system.get();
    if (!sys) return;
    CQVXSysOpItemDicOpt* options = ValuesOf(sys).itemDic;
    CQVXOOpConvertJPInf settings;
    if (options) {
        // Must come before the loop, so that default rules it creates are among those copied into
        // the settings for the library.
        QVXCreateDefaultConvertRules(options);
        for (const auto& rule : options->GetAllOpConvertRule()) {
            if (!rule) continue;
            CQVXOOpConvertJPRule entry;
            QVXRuleToEntry(*rule, entry);
            settings.AddRule(&entry);
        }
        settings.SetConvTarget(options->GetItemConv());
        settings.SetSearchType(options->GetComType());
        settings.SetUseSameRule(static_cast<int32_t>(options->GetSameRule()));
    }
    const uint8_t type = sys->GetApplyDicType();
    if (type == 1) {
        auto host = HostOf(app, sys);
        CQVXJPNConvRuleDlg dialog(host.get(), owner);
        // Without options the dialog still opens, with zeros, but its OK stores nothing.
        dialog.SetItemConv(options ? options->GetItemConv() : 0);
        dialog.SetComType(options ? options->GetComType() : 0);
        if (dialog.DoModal() == ui::IDOK && options) {
            options->SetItemConv(dialog.GetItemConv());
            options->SetComType(dialog.GetComType());
        }
        return;
    }
    if (type != 2 || OutsideUnusable(owner, app)) return;
    if (!LoadLibraries(product)) return Show(app, "MS_COM_ERR_0325");
    // Without options there are no settings to edit.
    if (!options) return;
    // The entry edits settings in place, so the old values have to be taken before the call to
    // tell afterwards what changed.
    const uint32_t oldMask = settings.GetConvTarget();
    const uint8_t oldType = settings.GetSearchType();
    const int32_t oldSame = settings.IsUseSameRule();
    // The block stays all zero for this entry; the data travels in settings.
    tagQVXDLGPARAM block{};
    const int result =
        CQVXDllControl::ItemdicConvertRule(&block, &settings, LibraryHelpCallback, LibraryMessageCallback);
    ReportResult(app, result, "MS_COM_ERR_0332", "MS_COM_ERR_0333");
    if (result != 0) return;
    if (settings.GetConvTarget() != oldMask) options->SetItemConv(settings.GetConvTarget());
    if (settings.GetSearchType() != oldType) options->SetComType(settings.GetSearchType());
    if (settings.IsUseSameRule() != oldSame)
        options->SetSameRule(static_cast<uint32_t>(settings.IsUseSameRule()));
    // Rules are copied back for each kind without a test for change. A kind missing on either side
    // is skipped, so an edited rule never adds one to the options.
    for (uint32_t kind : kQVXConvertRuleKinds) {
        CQVXOpConvertRule* rule = options->GetOpConvertRule(kind);
        const CQVXOOpConvertJPRule* edited = settings.GetRule(kind);
        if (rule && edited) QVXRuleFromEntry(*edited, *rule);
    }
}

void OnSelectItemDicFunction(QWidget* owner, CQVHOMEApp* app) {
    // The dialog gets functions to open and close the system instead of an open one, so this
    // handler holds no ActiveSystem of its own. Whoever calls the first must hand its result to
    // the second.
    CQVXItemDicSelectDlg dialog([app] { return app->m_CommonProc.OpenActiveSystem(); },
                                [app](CQVXSysManage* sys) { app->m_CommonProc.CloseActiveSystem(sys); },
                                app->m_bDictionaryUsable, owner);
    dialog.DoModal();
}

}  // namespace

// Shift JIS text shown as the target's name, both in the library blocks and in the built-in
// dictionary dialog.
std::string QVXAutoCreateTargetText() {
    return txt::sjis("(ﾄﾞｷｭﾒﾝﾄ出力前に自動作成)");
}

// True means the number belongs to this group, even if the command was cancelled or failed, since
// handlers report their own errors. False means an unknown number or no application object.
bool QVXRunCommentCommand(QWidget* owner, int id, const QVXCommentCommandContext& context) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return false;
    switch (id) {
        case ID_COMMENT_RULE_CREATE: OnCommentRuleFileEdit(app); return true;
        case ID_COMMENT_RULE_APPLY: OnCommentRuleFileSet(app, context); return true;
        case ID_JAPANESE_ENVIRONMENT: OnItemDicEnvironment(app, context); return true;
        case ID_ITEM_DICTIONARY_CREATE: OnItemDicFile(owner, app); return true;
        case ID_ITEM_DICTIONARY_APPLY: OnItemDicSet(owner, app); return true;
        case ID_CONVERT_RULE: OnItemDicConvertRule(owner, app); return true;
        case QVX_ID_SELECT_ITEMDIC_FUNCTION: OnSelectItemDicFunction(owner, app); return true;
        case ID_HELP_TOPICS:
            if (app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow("HP_TOP_0000");
            return true;
        default: return false;
    }
}
