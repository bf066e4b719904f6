// The database tree's comment and Japanese-name commands: comment extraction
// through the workers, the comment grammar and item-dictionary entries of
// the comment dialog library, and the built-in dictionary dialogs.
#include <ctime>
#include <memory>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXCommentLibrary.h"
#include "apps/home/settings/QVXItemDicRules.h"
#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/dialogs/CQVXItemDicFileOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicRuleOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicSetOrgDlg.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "apps/sysadmin/frame/CQVXMainFrame.h"
#include "apps/sysadmin/trees/CQVXTreView1.h"
#include "apps/workers/CQVXThread.h"
#include "commentui/qvcmtdlg.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "foundation/apiload/QVXAnalysisDbVersion.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/check/QVXCheckCommentRule.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "request/CQVXOOpConvertJPInf.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"
#include "sysstore/CQVXSysOption.h"

namespace txt = platform::text;
namespace ui = platform::ui;

namespace {

// A comment folder longer than this is refused.
constexpr size_t kMaxCommentFolder = 256;

// Without the application object the message is dropped silently. It returns void, so callers can
// write "return Show(...)" to report and leave in one statement.
void Show(const char* id) {
    if (CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp()) app->ShowMessageWindow(id);
}

// Maps an entry's result to its message: failed (-1, -2) or the editor or
// viewer missing (-4); other results were reported by the library.
void Report(int result, const char* failed, const char* missing) {
    // A null message id means the caller has nothing of its own to say for that result. -1 with a
    // failed text shows that text, and 0 shows nothing.
    if ((result == -1 || result == -2) && failed) Show(failed);
    if (result == -4 && missing) Show(missing);
}

// The busy bit and the greyed Close item for the whole of an extraction,
// cleared on every way out.
class BusyScope {
public:
    // The application pointer is taken once, so the destructor undoes the state on the same
    // object. If it is null here, both ends do nothing.
    explicit BusyScope(CQVXTreView1& tree) : m_tree(tree), m_pApp(CQVSYSADMINApp::GetApp()) {
        if (!m_pApp) return;
        m_pApp->SetBusy(true);
        m_pApp->EnableCloseButton(false);
        // This must follow SetBusy: the enabling rules read IsBusy, so an earlier refresh would
        // leave the two extract commands enabled.
        m_tree.UpdateCommandStates();
    }
    ~BusyScope() {
        if (!m_pApp) return;
        // The flag is cleared before the refresh for the same reason, as otherwise the extract
        // commands would stay disabled after the job.
        m_pApp->SetBusy(false);
        m_pApp->EnableCloseButton(true);
        m_tree.UpdateCommandStates();
    }
    // A copy would clear the busy state when it is destroyed, while the extraction still runs.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CQVXTreView1& m_tree;
    CQVSYSADMINApp* m_pApp;
};

// What the commands read of the system and the program.
struct Values {
    // The strings are copies taken when the command starts. Dialogs edit other buffers, so these
    // still hold the old values to compare with afterwards.
    std::string product;    // with a trailing separator
    std::string templates;  // the product's "Template/"
    std::string userTemplates;
    std::string dicFolder;
    std::string currentFolder;
    std::string systemFolder;  // of the system management file, with a separator
    bool errorOutput = false;
    std::string errorFile;
    // The three pointers are borrowed from the system and not freed here. Each one may be null, so
    // a write through them needs its own test.
    CQVXSysOption* options = nullptr;
    CQVXSysOpEnvironment* environment = nullptr;
    CQVXSysOpItemDicOpt* itemDic = nullptr;
};

// Gathers the settings in stages: the product folders need only the application, the system folder
// needs the frame, and the rest needs the system's options. A missing stage leaves its fields
// empty, false or null.
Values ValuesOf(CQVXSysManage* sys, const CQVXMainFrame* frame) {
    Values v;
    const CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    v.product = QVXWithSeparator(app ? app->m_strProductDir : std::string());
    // An empty product folder gives an empty template folder, not a relative "Template/".
    v.templates = v.product.empty() ? std::string() : v.product + "Template/";
    if (frame) {
        const std::string path = frame->GetSystemFilePath();
        // Cuts after the last slash and keeps it: "/data/sys/a.dat" gives "/data/sys/". A path
        // without a slash leaves the folder empty.
        const size_t at = path.rfind('/');
        if (at != std::string::npos) v.systemFolder = path.substr(0, at + 1);
    }
    v.options = sys ? sys->GetSysOption() : nullptr;
    if (!v.options) return v;
    v.environment = v.options->GetSysOpEnvironment();
    v.itemDic = v.options->GetSysOpItemDicOpt();
    if (v.environment) {
        v.userTemplates = v.environment->GetTemplateFolder();
        v.dicFolder = v.environment->GetItemDicFolder();
        v.currentFolder = v.environment->GetCurrentFolder();
    }
    if (v.itemDic) {
        // Only the stored value 1 switches error output on; another nonzero value reads as off.
        v.errorOutput = v.itemDic->GetErrflg() == 1;
        v.errorFile = v.itemDic->GetErrFile();
    }
    return v;
}

// The commands call this right before an entry of the dialog library and stop with their own
// message when it fails. Success is exactly 1.
bool LoadLibraries(const Values& v) {
    return CQVXDllControl::Load(v.product.c_str()) == 1;
}

// The dependency file is older than the database (or missing): it must be
// collected again.
bool DependencyIsStale(const std::string& cri, int64_t created) {
    const auto modified = platform::fs::GetModifiedTime(cri);
    if (!modified) return true;
    // The time is cut to whole seconds to match the database's stamp.
    const int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(modified->time_since_epoch()).count();
    // An equal second counts as stale, since the order within it cannot be told. With a stamp of
    // 1000, a file from second 1000 is collected again and one from 1001 is kept.
    return seconds <= created;
}

}  // namespace

// The text of a top-level item is the database's full path and serves as the lookup key. A
// property child has a parent and gives null, as does an empty selection.
CQVXDatabase* CQVXTreView1::KnownCurrentDatabase() const {
    if (!m_pSysManage || !m_pCurrentItem || m_pCurrentItem->parent()) return nullptr;
    return m_pSysManage->GetDb(ui::FromQString(m_pCurrentItem->text(0)));
}

bool CQVXTreView1::IsCommentCommandAllowed(int id) const {
    const bool current = m_nDbCount > 0 && m_pCurrentItem && !m_pCurrentItem->parent();
    const CQVXDatabase* known = current ? KnownCurrentDatabase() : nullptr;
    // Bit 4 of the creation flags rules out the comment commands. OnCommentExtract tests the same
    // bit again, so the two tests must stay in step.
    const bool comments = known && (known->GetCreate() & 4) == 0;
    const CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    const bool busy = app && app->IsBusy();
    // Three groups: extraction needs a suitable database and no running job, applying a grammar or
    // dictionary needs just the database, and the editors work on system-wide settings and need no
    // selection.
    switch (id) {
        case ID_COMMENT_EXTRACT:
        case ID_COMMENT_REEXTRACT: return comments && !busy;
        case ID_COMMENT_GRAMMAR_APPLY:
        case ID_DIC_APPLY_DB: return comments;
        case ID_COMMENT_GRAMMAR_MAKE:
        case ID_DIC_ENVIRONMENT:
        case ID_DIC_CREATE:
        case ID_DIC_RULE: return true;
        default: return false;
    }
}

bool CQVXTreView1::OutsideDictionaryMissing() {
    const CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    // Without an application object the dictionary product counts as missing, too. True means that
    // the user has been told and the caller must stop.
    if (app && app->m_bOutsideDicUsable == 1) return false;
    ui::MessageBox(this, QVXOutsideDictionaryMissingText(), QVSysAdminLoadString(IDS_APP_TITLE), ui::MB_OK);
    return true;
}

// Runs in order: check the database, ask for the comment folder, refresh the dependency file if it
// is stale, run the analysis, then store the outcome and relabel the children. Each failed check
// shows its message and ends the command before the analysis starts.
void CQVXTreView1::OnCommentExtract(int mode) {
    if (!m_pSysManage || !m_pCurrentItem || m_pCurrentItem->parent()) return;
    // Placed before the checks and the folder dialog, so each return below restores the Close item
    // and the commands through the destructor.
    BusyScope busy(*this);
    // Kept in a local so that the relabelling at the end reaches the item the command began with,
    // whatever is current by then.
    QTreeWidgetItem* top = m_pCurrentItem;
    const std::string path = ui::FromQString(top->text(0));
    if (!platform::fs::IsFile(path)) return Show("MS_ADM_ERR_0224");
    CQVXDatabase* db = m_pSysManage->GetDb(path);
    if (!db) return;
    const uint8_t create = db->GetCreate();
    if (create & 4) return Show("MS_ADM_ERR_0228");
    if (CheckAnalysisDbVersion(path, create) != 0) return Show("MS_ADM_ERR_0225");

    // The browser opens at the database's own comment folder, or at the frame's current folder
    // when the stored one is not an existing folder.
    std::string start = db->GetCommentFolder();
    if (!platform::fs::IsFolder(start))
        start = m_pMainFrame ? m_pMainFrame->GetCurrentFolder() : std::string();
    CQVXSelFolder browser(this, start);
    if (!browser.Browse()) return;
    // The length is counted in bytes, not characters: 256 bytes pass, 257 are refused.
    const std::string folder = browser.m_strFolder;
    // Checked before it is stored: a refused folder leaves the database's.
    if (folder.size() > kMaxCommentFolder) return Show("MS_COM_0105");
    // Remembers a new folder, because sources already extracted to the old one must then be
    // extracted again. A difference in letter case alone does not count.
    bool changed = false;
    if (!txt::EqualsNoCase(folder, start)) {
        db->SetCommentFolder(folder);
        changed = true;
    }

    // The dependency file lies beside the database under the same name, with the extension ".cri".
    // A folder of that name would block writing it, so the command stops.
    const std::string cri = platform::fs::ReplaceExtension(path, ".cri");
    if (platform::fs::IsFolder(cri)) return Show("MS_ADM_ERR_0221");
    if (DependencyIsStale(cri, db->GetUpdate())) {
        // Only 0 goes on to the analysis. A folder stored above stays with the database even when
        // the collection fails.
        switch (StartDependencyCollection(path, cri, create)) {
            case 0: break;
            case 2: return Show("MS_ADM_ERR_0223");
            case 7: return Show("MS_ADM_ERR_0225");
            default: return Show("MS_ADM_ERR_0222");
        }
    }

    // Four columns is the fallback when the system has no options or no comment options.
    int tab = 4;
    if (CQVXSysOption* options = m_pSysManage->GetSysOption())
        if (CQVXSysOpCommentOpt* comment = options->GetSysOpCommentOpt()) tab = comment->GetTabSize();
    // The list is named after the database and lies in its folder: "/data/A.x" gives
    // "/data/CaiList(A).txt". Databases in one folder thus keep separate lists as long as their
    // stems differ.
    const std::string list = QVXWithSeparator(platform::fs::DirName(path)) +
                             txt::Format("CaiList(%s).txt", platform::fs::Stem(path).c_str());
    // Mode 0 with an unchanged folder gives 0; mode 1 or a new folder gives 1 and forces every
    // source to be extracted again.
    const int again = mode == 1 || changed ? 1 : 0;
    // The job reports through this value. After the exchange below, 2 is stored as 4 and 4 as 2,
    // while 1 and other values pass unchanged.
    uint32_t state = 1;
    const int result = StartCommentAnalysis(path, cri, list, folder, tab, again, &state);
    // The database keeps "some sources not extracted" (2) and "all
    // extracted" (4) the other way round from the job.
    if (state == 2)
        state = 4;
    else if (state == 4)
        state = 2;
    // Results 0 and 6 share the completion message; 2 has its own error text and the others get
    // the general one.
    if (result == 0 || result == 6)
        Show("MS_ADM_0016");
    else if (result == 2)
        Show("MS_ADM_ERR_0227");
    else
        Show("MS_ADM_ERR_0226");
    db->SetCommentExtractDate(static_cast<int64_t>(std::time(nullptr)));
    db->SetCommentExtractFlag(state);
    // Not a repeat of the earlier call: that one is skipped when the folder equals the browser's
    // start, which may have been the frame's folder and not the database's.
    db->SetCommentFolder(folder);
    // The child texts are built from the database's values, so the relabelling must come after the
    // setters.
    for (int kind : {KIND_EXTRACTED, KIND_EXTRACT_STATE, KIND_COMMENT_FOLDER}) Relabel(top, kind);
}

void CQVXTreView1::OnCommentRuleFileEdit() {
    const Values v = ValuesOf(m_pSysManage, m_pMainFrame);
    // The block is cleared first, so fields a command does not fill reach the library as zero or
    // empty. The path fields change meaning from entry to entry: szPathB is the template folder
    // here but the applied dictionary in OnItemDicSet.
    tagQVXDLGPARAM block{};
    QVXPutBlockField(block.szProductFolder, v.product);
    QVXPutBlockField(block.szPathB, v.templates);
    QVXPutBlockField(block.szUserFolder, v.userTemplates);
    if (!LoadLibraries(v)) return Show("MS_COM_ERR_0320");
    // Nothing is read back from the block, as this entry edits grammar files and leaves the
    // system's settings alone.
    const int result =
        CQVXDllControl::CommentRuleFileEdit(&block, LibraryHelpCallback, LibraryMessageCallback);
    Report(result, "MS_COM_ERR_0323", "MS_COM_ERR_0324");
}

void CQVXTreView1::OnCommentRuleFileSet() {
    CQVXDatabase* db = KnownCurrentDatabase();
    if (!db) return;
    QTreeWidgetItem* top = m_pCurrentItem;
    const Values v = ValuesOf(m_pSysManage, m_pMainFrame);
    std::string grammar = db->GetRuleFilename();
    // A stored grammar that fails the check is offered as no grammar. The comparison below then
    // runs against the empty name, so choosing a file always stores it.
    if (!CheckCommentRule(v.userTemplates, grammar)) grammar.clear();
    tagQVXDLGPARAM block{};
    block.nTargetKind = 5;
    QVXPutBlockField(block.szProductFolder, v.product);
    QVXPutBlockField(block.szTargetName, CQVXDbPropSheet::SplitDbPath(db->GetDatabase(), 0));
    // szPathA goes both ways: it carries the current grammar in and the chosen one out.
    QVXPutBlockField(block.szPathA, grammar);
    QVXPutBlockField(block.szPathB, v.templates);
    QVXPutBlockField(block.szUserFolder, v.userTemplates);
    if (!LoadLibraries(v)) return Show("MS_COM_ERR_0320");
    const int result =
        CQVXDllControl::CommentRuleFileSet(&block, LibraryHelpCallback, LibraryMessageCallback);
    Report(result, "MS_COM_ERR_0323", nullptr);
    // On any other result the block is not read, so the database keeps its grammar.
    if (result != 0) return;
    const std::string chosen = QVXGetBlockField(block.szPathA);
    if (txt::EqualsNoCase(chosen, grammar)) return;
    db->SetRuleFilename(chosen);
    Relabel(top, KIND_GRAMMAR);
}

// One block carries the dictionary environment in and the edited values out. After result 0 each
// value is compared with the copy in v and written to the system only where it differs.
void CQVXTreView1::OnItemDicEnvironment() {
    const Values v = ValuesOf(m_pSysManage, m_pMainFrame);
    tagQVXDLGPARAM block{};
    QVXPutBlockField(block.szProductFolder, v.product);
    QVXPutBlockField(block.szUserFolder, v.dicFolder);
    block.bErrorOutput = v.errorOutput ? 1 : 0;
    QVXPutBlockField(block.szErrorFile, v.errorFile);
    QVXPutBlockField(block.szCurrentFolder, v.currentFolder);
    QVXPutBlockField(block.szSystemFolder, v.systemFolder);
    if (!LoadLibraries(v)) return Show("MS_COM_ERR_0325");
    const int result = CQVXDllControl::ItemdicEnviroment(&block, LibraryHelpCallback, LibraryMessageCallback);
    Report(result, "MS_COM_ERR_0326", "MS_COM_ERR_0327");
    if (result != 0) return;
    const std::string folder = QVXGetBlockField(block.szUserFolder);
    if (!txt::EqualsNoCase(folder, v.dicFolder) && v.environment) v.environment->SetItemDicFolder(folder);
    // Both sides are compared as booleans, so only switching the output on or off is stored, not a
    // change from one nonzero value to another.
    if ((block.bErrorOutput != 0) != v.errorOutput && v.itemDic)
        v.itemDic->SetErrflg(static_cast<uint8_t>(block.bErrorOutput));
    const std::string errorFile = QVXGetBlockField(block.szErrorFile);
    if (!txt::EqualsNoCase(errorFile, v.errorFile) && v.itemDic) v.itemDic->SetErrFile(errorFile.c_str());
}

void CQVXTreView1::OnItemDicFile() {
    if (!m_pSysManage) return;
    const Values v = ValuesOf(m_pSysManage, m_pMainFrame);
    // The system's dictionary type picks the dialog: 1 is the built-in one, 2 the one of the
    // outside library. Another value does nothing.
    const uint8_t type = m_pSysManage->GetApplyDicType();
    if (type == 1) {
        auto host = QVXMakeSysAdminHost();
        CQVXItemDicFileOrgDlg dialog(host.get(), this);
        // The built-in dialog takes one folder, so the templates stand in when no dictionary
        // folder is set. The library gets both folders in separate fields instead.
        dialog.SetDictionaryFolder(v.dicFolder.empty() ? v.templates : v.dicFolder);
        dialog.SetCurrentFolder(v.currentFolder);
        dialog.SetErrorFile(v.errorFile);
        dialog.DoModal();
        return;
    }
    // The order matters: the missing-product box may appear for type 2 alone, since the second
    // test is skipped for other types.
    if (type != 2 || OutsideDictionaryMissing()) return;
    tagQVXDLGPARAM block{};
    QVXPutBlockField(block.szProductFolder, v.product);
    QVXPutBlockField(block.szPathA, v.templates);
    QVXPutBlockField(block.szUserFolder, v.dicFolder);
    block.bErrorOutput = v.errorOutput ? 1 : 0;
    QVXPutBlockField(block.szErrorFile, v.errorFile);
    QVXPutBlockField(block.szCurrentFolder, v.currentFolder);
    QVXPutBlockField(block.szSystemFolder, v.systemFolder);
    if (!LoadLibraries(v)) return Show("MS_COM_ERR_0325");
    // Read after the libraries have loaded. The entry receives the address of this local pointer,
    // not of the loader's own.
    void* module = CQVXDllControl::GetDicModule();
    const int result =
        CQVXDllControl::ItemdicFile(&block, &module, LibraryHelpCallback, LibraryMessageCallback);
    Report(result, "MS_COM_ERR_0328", "MS_COM_ERR_0329");
}

// Applies a dictionary to the current database. There is no early return once the values are read,
// because the default convert rules at the end are created even without a database, after a cancel
// or after a failed load.
void CQVXTreView1::OnItemDicSet() {
    if (!m_pSysManage) return;
    const Values v = ValuesOf(m_pSysManage, m_pMainFrame);
    CQVXDatabase* db = KnownCurrentDatabase();
    QTreeWidgetItem* top = m_pCurrentItem;
    const uint8_t type = m_pSysManage->GetApplyDicType();
    if (type == 1) {
        if (db) {
            const std::string current = db->GetDicFilename();
            auto host = QVXMakeSysAdminHost();
            CQVXItemDicSetOrgDlg dialog(host.get(), this);
            dialog.SetSystemTarget(0);
            dialog.SetAppliedDictionary(current);
            dialog.SetDictionaryFolder(v.dicFolder.empty() ? v.templates : v.dicFolder);
            dialog.SetTargetName(CQVXDbPropSheet::SplitDbPath(db->GetDatabase(), 0));
            if (dialog.DoModal() == ui::IDOK && !txt::EqualsNoCase(dialog.GetAppliedDictionary(), current)) {
                db->SetDicFilename(dialog.GetAppliedDictionary());
                // The type is stored together with the name, 1 here and 2 in the outside branch,
                // so the database records which kind of dictionary the name belongs to.
                db->SetDicType(1);
                Relabel(top, KIND_DICTIONARY);
            }
        }
    } else if (type == 2 && !OutsideDictionaryMissing()) {
        if (db) {
            const std::string current = db->GetDicFilename();
            tagQVXDLGPARAM block{};
            block.nTargetKind = 5;
            QVXPutBlockField(block.szProductFolder, v.product);
            QVXPutBlockField(block.szTargetName, CQVXDbPropSheet::SplitDbPath(db->GetDatabase(), 0));
            QVXPutBlockField(block.szPathA, v.templates);
            // szPathB holds the applied dictionary on the way in and the chosen one on the way
            // out; szPathA is the template folder.
            QVXPutBlockField(block.szPathB, current);
            QVXPutBlockField(block.szUserFolder, v.dicFolder);
            if (!LoadLibraries(v)) {
                Show("MS_COM_ERR_0325");
            } else {
                void* module = CQVXDllControl::GetDicModule();
                const int result =
                    CQVXDllControl::ItemdicSet(&block, &module, LibraryHelpCallback, LibraryMessageCallback);
                Report(result, "MS_COM_ERR_0330", "MS_COM_ERR_0331");
                const std::string chosen = QVXGetBlockField(block.szPathB);
                // The chosen name counts only with result 0. Choosing the applied dictionary again
                // changes nothing, so the label is left alone.
                if (result == 0 && !txt::EqualsNoCase(chosen, current)) {
                    db->SetDicFilename(chosen);
                    db->SetDicType(2);
                    Relabel(top, KIND_DICTIONARY);
                }
            }
        }
    }
    QVXCreateDefaultConvertRules(v.itemDic);
}

// Edits the convert rules through a working copy: the stored rules and options go into settings, a
// dialog works on them, and accepted changes go back to the options.
void CQVXTreView1::OnItemDicConvertRule() {
    if (!m_pSysManage) return;
    const Values v = ValuesOf(m_pSysManage, m_pMainFrame);
    CQVXSysOpItemDicOpt* options = v.itemDic;
    // Must come before the copy loop, so that the defaults it creates are among the rules handed
    // to the dialog.
    QVXCreateDefaultConvertRules(options);
    CQVXOOpConvertJPInf settings;
    if (options) {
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
    const uint8_t type = m_pSysManage->GetApplyDicType();
    if (type == 1) {
        auto host = QVXMakeSysAdminHost();
        CQVXItemDicRuleOrgDlg dialog(host.get(), this);
        dialog.SetItemConv(settings.GetConvTarget());
        dialog.SetComType(settings.GetSearchType());
        // The dialog edits the targets and the search type; the per-kind
        // rules it holds are the stored ones, so they stay as they are.
        if (dialog.DoModal() == ui::IDOK && options) {
            options->SetItemConv(dialog.GetItemConv());
            options->SetComType(dialog.GetComType());
        }
    } else if (type == 2 && !OutsideDictionaryMissing()) {
        if (!LoadLibraries(v)) {
            Show("MS_COM_ERR_0325");
        } else if (options) {
            // The library edits settings in place, so the old values have to be saved before the
            // call for the comparison after it.
            const uint32_t oldMask = settings.GetConvTarget();
            const uint8_t oldType = settings.GetSearchType();
            const int32_t oldSame = settings.IsUseSameRule();
            // The block stays empty, because this entry takes its data through settings.
            tagQVXDLGPARAM block{};
            const int result = CQVXDllControl::ItemdicConvertRule(&block, &settings, LibraryHelpCallback,
                                                                  LibraryMessageCallback);
            Report(result, "MS_COM_ERR_0332", "MS_COM_ERR_0333");
            if (result == 0) {
                if (settings.GetConvTarget() != oldMask) options->SetItemConv(settings.GetConvTarget());
                if (settings.GetSearchType() != oldType) options->SetComType(settings.GetSearchType());
                if (settings.IsUseSameRule() != oldSame)
                    options->SetSameRule(static_cast<uint32_t>(settings.IsUseSameRule()));
                // The rules are copied back kind by kind without a comparison, into the rule
                // objects the options already hold. A kind missing on either side is skipped, so
                // no rule is added or removed here.
                for (uint32_t kind : kQVXConvertRuleKinds) {
                    CQVXOpConvertRule* rule = options->GetOpConvertRule(kind);
                    const CQVXOOpConvertJPRule* edited = settings.GetRule(kind);
                    if (rule && edited) QVXRuleFromEntry(*edited, *rule);
                }
            }
        }
    }
    settings.RemoveAllRule();
}
