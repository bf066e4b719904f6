// Start-up of the document work program: command line, catalogues, COBOL
// check, single instance, system and database, the dispatch to the run of
// the chosen mode, the interactive runs and the exit code.
#include "apps/filelink/app/CQVFILELINKApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <new>

#include "CQVXDbpAccess.h"
#include "apps/common/QVXSuiteLock.h"
#include "apps/filelink/app/CQVWOTHCmd.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXListSheet.h"
#include "apps/workers/CQVXWorkerHost.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/check/qvcheck_entry.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/app_start.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

// The process's one application object (the framework's current
// application); set and cleared by the object itself.
CQVFILELINKApp* g_pApp = nullptr;

// InitInstance skips the COBOL version check for this product type.
constexpr uint8_t kProductReduced = 4;

// The workers' host of this program: the workers' own answers, and quiet
// batch runs from the application object.
class FileLinkWorkerHost : public CQVXWorkerHost {
public:
    // Asks the application object at each call instead of keeping a copy, so a later change of
    // m_bQuiet counts at once. Without an application object the run is not quiet.
    bool IsQuiet() const override {
        const CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
        return app && app->m_bQuiet;
    }
};
FileLinkWorkerHost g_WorkerHost;

// The leading decimal digits of a trimmed text; 0 without digits. Large
// values stop at INT_MAX.
int LeadingNumber(const std::string& text) {
    const std::string t = platform::text::Trim(text);
    // Wider than int, so the test against INT_MAX comes before any overflow: value is at most
    // INT_MAX when it is multiplied again. "72a" gives 72; "x72" and "-5" give 0, as the first
    // character that is no digit ends the loop.
    long long value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

// A "major.minor" or "level.sub" part split at its first ".".
void SplitNumberPair(const std::string& part, int& first, int& second) {
    // "10.2" gives 10 and 2, and "10" gives 10 and 0. A further "." ends the second number, so
    // "10.2.3" also gives 10 and 2.
    const size_t dot = part.find('.');
    if (dot == std::string::npos) {
        first = LeadingNumber(part);
        second = 0;
        return;
    }
    first = LeadingNumber(part.substr(0, dot));
    second = LeadingNumber(part.substr(dot + 1));
}

}  // namespace

// The document generator exists from the start, and SetDocGenerator keeps it non-null. The pointer
// is set before the workers' host is registered, because the host answers through GetApp.
CQVFILELINKApp::CQVFILELINKApp() : m_pDocGenerator(std::make_unique<CQVXDocGenerator>()) {
    g_pApp = this;
    QVXSetWorkerHost(&g_WorkerHost);
}

CQVFILELINKApp::~CQVFILELINKApp() {
    delete m_pEntInterface;
    m_pEntInterface = nullptr;
    m_pMessageMap.reset();
    m_pHelpMap.reset();
    if (m_hMutex.IsOpen()) {
        m_hMutex.Release();
        m_hMutex.Close();
    }
    // The path is empty unless the run made a work file, so other runs remove nothing here.
    if (!m_strUpdateTimeWork.empty()) platform::fs::RemoveFile(m_strUpdateTimeWork);
    // Only the object that is registered withdraws itself and the workers' host; if another object
    // was constructed after this one, that one's registration stays.
    if (g_pApp == this) {
        g_pApp = nullptr;
        QVXSetWorkerHost(nullptr);
    }
}

CQVFILELINKApp* CQVFILELINKApp::GetApp() {
    return g_pApp;
}

void CQVFILELINKApp::SetDocGenerator(std::unique_ptr<CQVXDocGenerator> generator) {
    // A null generator brings back the default one, so m_pDocGenerator is never empty.
    m_pDocGenerator = generator ? std::move(generator) : std::make_unique<CQVXDocGenerator>();
}

int CQVFILELINKApp::ShowMessage(const std::string& id) const {
    // The result is the button the user chose; PrepareOutputRun compares it with IDNO. The map is
    // null until LoadCatalogues has succeeded.
    return m_pMessageMap ? m_pMessageMap->ShowMessageWindow(id) : 0;
}

// In an interactive run only the dialog appears: m_nExitCode is left alone, and ExitInstance then
// answers m_nWizardExitCode, which is still 0 during start-up. A batch run shows no dialog, since
// nobody may be there to close it.
void CQVFILELINKApp::ReportStartupFailure(const std::string& id, int batchExitCode) {
    if (IsBatchRun()) {
        m_nExitCode = batchExitCode;
        WriteBatchLogResult(id, "", "", "", "", "", 1, 1);
        WriteBatchLog();
        return;
    }
    ShowMessage(id);
    if (IsFromMainRun()) {
        m_nExitCode = 9;
        m_FromTop.AddMessage(id, 1);
    }
}

// ---- Start-up ----

void CQVFILELINKApp::ReportOwnFault(const std::string& text) {
    // Makes ExitInstance return m_nExitCode for an interactive run too; without the flag it would
    // return m_nWizardExitCode and the fault would end as 0.
    m_bOwnFault = true;
    m_nExitCode = IsFromMainRun() ? 9 : 1;
    platform::ui::ReportStartupFault("qvfilelink", text);
}

bool CQVFILELINKApp::LoadCatalogues(const std::string& productDir) {
    // The product folder's catalogues, else those beside the program.
    QVXCatalogueSearch search;
    search.messageName = QVXFileLinkString(IDS_FLK_MSGFILE);
    search.helpName = QVXFileLinkString(IDS_FLK_HELPFILE);
    search.folders = {productDir, platform::fs::ExecutableFolder()};
    search.fallback = QVXCatalogueFallback::lastFolder;
    search.helpFolder = productDir + "/";
    // The maps are moved into the members only after the whole load has succeeded. When memory
    // runs out both are emptied, so no caller meets one catalogue without the other.
    try {
        QVXCatalogues catalogues = QVXLoadCatalogues(search);
        m_pMessageMap = std::move(catalogues.messages);
        m_pHelpMap = std::move(catalogues.help);
    } catch (const std::bad_alloc&) {
        m_pMessageMap.reset();
        m_pHelpMap.reset();
        return false;
    }
    return true;
}

bool CQVFILELINKApp::CheckBatchOptionFile() {
    // InitInstance has already ended runs with a negative code, so a batch run counts as
    // successful from here until a step sets another code. The header goes into the log before the
    // first result block can.
    m_nExitCode = 0;
    AddBatchLogHeader();
    if (m_strOptionFile.empty()) {
        m_nExitCode = 9;
        WriteBatchLogResult("MS_CDX_ERR_0001", "", "", "", "", "", 1, 1);
        WriteBatchLog();
        return false;
    }
    std::string extension;
    GetExtension(m_strOptionFile, extension);
    // The compared text includes the dot, and case does not matter: "run.OPT" passes, while
    // "run.txt" and a name without an extension end the run with exit code 9.
    if (!platform::text::EqualsNoCase(extension, ".opt")) {
        m_nExitCode = 9;
        WriteBatchLogResult("MS_CDX_ERR_0006", "OPT", "", "", "", "", 1, 1);
        WriteBatchLog();
        return false;
    }
    // The path stays as given: names on this file system keep their case.
    return true;
}

bool CQVFILELINKApp::TakeSingleInstance() {
    // Drops whatever an earlier call may have left, so that ownership is decided only by the
    // attempt below.
    m_bMutexOwned = 0;
    m_hMutex.Close();
    m_SuiteLock.Unlock();
    // One call both tests and creates, so that two starts cannot both pass.
    const platform::sync::CreateResult made = m_hMutex.Create(QVX_SUITE_MUTEX, false);
    // A run of another session (another runtime folder, or none) on the
    // same registry holds the suite's lock beside it instead.
    const platform::sync::LockResult locked = made == platform::sync::CreateResult::alreadyExists
                                                  ? platform::sync::LockResult::held
                                                  : QVXTakeSuiteLock(m_SuiteLock);
    // Reached when the mutex already exists or when the suite's lock is held elsewhere. In the
    // second case this run has just created the mutex itself, so it must be closed again, or it
    // would turn away other starts.
    if (locked == platform::sync::LockResult::held) {
        m_hMutex.Close();
        if (IsBatchRun()) {
            m_nExitCode = 8;
            // The folder for the log is itself a value of the option file, so the file has to be
            // read before WriteBatchLog can place the log. The exit code is set again afterwards
            // so that 8 stands whatever the reading left in it.
            ReadOptionFile(1);
            m_nExitCode = 8;
            AddBatchLogSeparator();
            WriteBatchLogResult("MS_COM_0107", "", "", "", "", "", 1, 1);
            WriteBatchLog();
        } else {
            ShowMessage("MS_COM_0107");
        }
        return false;
    }
    // Without a mutex or lock (their folders cannot be used) the run goes on
    // alone, and leaves what others may be using alone.
    if (made == platform::sync::CreateResult::created && locked == platform::sync::LockResult::taken)
        m_bMutexOwned = 1;
    return true;
}

// Finds the id of the system to work on. Interactive runs take the active system. A batch run
// reads its option file here and follows the system option: "SEL" switches the active system to
// the named one, "NON" keeps it, and another value leaves the id empty for the lookup in
// InitInstance.
bool CQVFILELINKApp::ChooseSystem(CQVXSystemList& list, std::string& systemId) {
    if (!IsBatchRun()) {
        systemId = list.GetActiveSystem();
        return true;
    }
    if (!ReadOptionFile(0)) return false;
    // The enum values index the array from 0, whereas BatchOption(n) counts from 1:
    // optSystemSelect is 8, the same element as BatchOption(9).
    const std::string& select = BatchOptionValues[optSystemSelect];
    if (platform::text::EqualsNoCase(select, "SEL")) {
        // Must be saved before the switch, because GiveBackActiveSystem restores from it. With "A"
        // active and "B" wanted, the registry names "B" during the run and "A" again afterwards;
        // when both are equal nothing is written.
        m_strSavedActiveSystem = list.GetActiveSystem();
        const std::string& wanted = BatchOptionValues[optSystemId];
        if (m_strSavedActiveSystem != wanted) {
            list.SetActiveSystem(wanted);
            CQVXRegAccess reg;
            if (reg.WriteSystemList(&list) != 0) {
                m_nExitCode = 1;
                WriteBatchLogResult("MS_PIK_ERR_0215", "", "", "", "", "", 1, 1);
                WriteBatchLog();
                return false;
            }
        }
        systemId = list.GetActiveSystem();
    } else if (platform::text::EqualsNoCase(select, "NON")) {
        systemId = list.GetActiveSystem();
    } else {
        systemId.clear();
    }
    return true;
}

// Undoes the switch made by ChooseSystem. True also covers the cases with nothing to undo; only a
// failed write gives false.
bool CQVFILELINKApp::GiveBackActiveSystem() {
    if (!platform::text::EqualsNoCase(BatchOptionValues[optSystemSelect], "SEL") ||
        m_strSavedActiveSystem.empty())
        return true;
    // The list is read afresh, because the one from start-up may be out of date, and writing that
    // back would undo what other programs changed since. If the run switched "A" to "B" and the
    // registry now says "C", "C" is kept.
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    // Another active system than the one this run set was chosen meanwhile:
    // that choice stands.
    if (!list || list->GetActiveSystem() == m_strSavedActiveSystem ||
        list->GetActiveSystem() != BatchOptionValues[optSystemId])
        return true;
    list->SetActiveSystem(m_strSavedActiveSystem);
    return reg.WriteSystemList(list) == 0;
}

// The output runs' system, development-manager interface, analysis database
// and its definition state.
bool CQVFILELINKApp::PrepareOutputRun() {
    CQVXSmfAccess access;
    if (access.OpenSmf(m_strBatchSystemFile.c_str(), CQVXSmfAccess::modeRead, 1) != 0) {
        // Taken before any other call on the access object, and used to tell a missing system file
        // and one in use by others apart from the remaining failures.
        const uint32_t code = access.GetErrorCode();
        ShowMessage(code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_PIK_ERR_0202"
                    : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                                       : "MS_COM_ERR_0305");
        return false;
    }
    CQVXSysManage* sys = access.ReadSmf(m_strBaseInfoFile.c_str());
    if (!sys) {
        ShowMessage("MS_COM_ERR_0306");
        access.CloseSmf();
        return false;
    }

    // Without a target list the interface is told to ask for the sources; with one it takes them
    // from the list.
    const int ask = m_strTargetListFile.empty() ? 1 : 0;
    // The member is an owning raw pointer, so an earlier interface has to be deleted before the
    // new one replaces it.
    delete m_pEntInterface;
    m_pEntInterface = new CQVXEntInterface(m_nRunMode, m_strTargetListFile.c_str(), ask, sys, 0);
    // A negative mode means the interface has no usable selection. No message is shown here; a run
    // ordered by the main program records the failure in its run log and ends with 9.
    if (m_pEntInterface->m_nMode < 0) {
        access.CloseSmf();
        if (IsFromMainRun()) {
            m_FromTop.AddMessage("MS_DBM_ERR_0222", 1);
            m_nExitCode = 9;
        }
        return false;
    }

    CQVXDatabase* db = nullptr;
    // The database belonging to the selected sources comes first, and the system's selected
    // database is used only when there is none.
    if (CQVXDatabase* selected = m_pEntInterface->GetSelSources()) db = sys->SearchSpecialDb(selected, 0);
    // Recorded before the fallback in the next step, so the name stays empty when the database is
    // merely the system's selected one.
    m_OutInfo.m_strAutoDatabase = db ? db->GetDatabase() : std::string();
    if (!db) db = sys->GetSelectDb();
    if (!db) {
        ShowMessage("MS_WRK_ERR_0204");
        access.CloseSmf();
        return false;
    }
    // The tree stays with the access object after the file is closed.
    access.CloseSmf();

    m_OutInfo.m_nDbCreate = db->GetCreate();
    m_OutInfo.m_nDbCreateType = db->GetStartType();

    CQVXDbpAccess dbp;
    std::vector<std::string> definitions;
    // Sets the definition state: 1 when there is no definition file, which is not an error, 2 when
    // there is one and bit 0x04 of the create value is set, and 3 when that bit is clear. A create
    // value of 0x05 with a definition file gives 2, and 0x01 gives 3. Any other read error ends
    // the run.
    if (dbp.ReadDbp(db->GetDatabase().c_str(), definitions)) {
        m_OutInfo.m_nDbDefState = (m_OutInfo.m_nDbCreate & 0x04) ? 2 : 3;
    } else if (dbp.GetErrorCode() == QVX_DBP_ERR_NOT_FOUND) {
        m_OutInfo.m_nDbDefState = 1;
    } else {
        ShowMessage("MS_DBM_ERR_0417");
        return false;
    }
    // Examination cannot work on state 2, so the run ends before its wizard opens; states 1 and 3
    // go on.
    if (m_nRunMode == runExamine && m_OutInfo.m_nDbDefState == 2) {
        ShowMessage("MS_WRK_ERR_0201");
        return false;
    }

    CQVXDatabase* sources = m_pEntInterface->GetSelSources();
    // Screen sources alone do not count as development-manager sources when the database has no
    // definition file (state 1). With a definition file, any selected source sets the flag.
    const bool onlyGuiSources = sources && sources->IsDisplayHvnSource() && m_OutInfo.m_nDbDefState == 1;
    m_OutInfo.m_bDevMgrSources = (m_pEntInterface->GetSelectSrcCount() != 0 && !onlyGuiSources) ? 1 : 0;

    if ((m_nRunMode == runDesign || m_nRunMode == runList) && !(m_OutInfo.m_nDbCreate & 0x04)) {
        std::string bodyRule = db->GetRuleFilename();
        std::string headerRule;
        CQVXSysOption* option = sys->GetSysOption();
        CQVXSysOpCommentOpt* comment = option ? option->GetSysOpCommentOpt() : nullptr;
        // The database's own body rule file has priority, and the system's comment option only
        // fills a gap. The header rule file comes from the system option alone.
        if (bodyRule.empty() && comment) bodyRule = comment->GetBodyRuleFile();
        if (comment) headerRule = comment->GetHFRuleFile();
        // The question is the last operand, so it appears only when a rule file is named, the
        // extract flag is not 4 and the user started the run directly. Only the answer No ends the
        // run; moving ShowMessage forward would ask in runs ordered by the main program as well.
        if ((!bodyRule.empty() || !headerRule.empty()) && db->GetCommentExtractFlag() != 4 &&
            !IsFromMainRun() && ShowMessage("MS_WRK_0111") == platform::ui::IDNO)
            return false;
    }
    return true;
}

// Hands each mode either to m_FromTop, for runs ordered by the main program, or to the interactive
// run of this class. The results of the calls are dropped, so a run must leave its outcome in the
// members that ExitInstance reads.
void CQVFILELINKApp::Dispatch() {
    const bool fromMain = IsFromMainRun();
    switch (m_nRunMode) {
        case runProgramDb:
            // InitInstance does not call PrepareOutputRun for the two database modes, so they
            // cannot count on a prepared m_pEntInterface; the interactive versions ignore the
            // parameter.
            if (fromMain)
                m_FromTop.RunProgramDbGeneration(m_pEntInterface, m_strTargetListFile);
            else
                RunProgramDbGeneration(m_pEntInterface);
            break;
        case runCopyDb:
            if (fromMain)
                m_FromTop.RunCopyDbGeneration(m_pEntInterface, m_strTargetListFile);
            else
                RunCopyDbGeneration(m_pEntInterface);
            break;
        case runDesign:
            if (fromMain)
                m_FromTop.RunDesignOutput(m_pEntInterface, m_strTargetListFile);
            else
                RunDesignWizard(m_pEntInterface);
            break;
        case runList:
            if (fromMain)
                m_FromTop.RunListOutput(m_pEntInterface, m_strTargetListFile);
            else
                RunListWizard(m_pEntInterface);
            break;
        case runExamine:
            if (fromMain)
                m_FromTop.RunExamineOutput(m_pEntInterface, m_strTargetListFile);
            else
                RunExamineWizard(m_pEntInterface);
            break;
        case runBatch:
            m_OutInfo.m_nRunKind = runBatch;
            RunBatch();
            break;
        default: break;
    }
}

// Performs the steps in a fixed order: product settings, command line, catalogues, option file
// name, COBOL check, single instance, system, output preparation, dispatch. Each step reports its
// own failure and sets its exit code, after which the function simply returns 0; the outcome
// reaches the caller through ExitInstance.
int CQVFILELINKApp::InitInstance() {
    SetACPINoneSleep();

    std::string productDir;
    bool machineRead = false;
    {
        CQVXRegAccess reg;
        if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) {
            productDir = machine->GetProductDir();
            m_nProductType = machine->GetProductType();
            machineRead = true;
        }
    }

    {
        CQVWOTHCmd cmd;
        // Has to run before the first possible fault report, because ReportOwnFault picks exit
        // code 9 or 1 by IsFromMainRun, which depends on the command line.
        cmd.ParseCommandLine(m_CommandLine);
    }
    // Without the product settings or a catalogue no message of the run
    // could be shown: the program says on its own why it ends.
    if (!machineRead) {
        ReportOwnFault(platform::ui::MissingProductSettingsText());
        return 0;
    }
    if (!LoadCatalogues(productDir)) return 0;
    // An empty catalogue is as useless as a missing one. The text names one file, the message
    // catalogue first when both are empty.
    if (m_pMessageMap->GetCount() == 0 || m_pHelpMap->GetCount() == 0) {
        ReportOwnFault(platform::ui::MissingCatalogueText(
            m_pMessageMap->GetCount() == 0 ? m_pMessageMap->GetFilePath() : m_pHelpMap->GetFilePath()));
        return 0;
    }

    // The code starts at -1, so a value still negative after parsing marks a command line that was
    // not accepted. This waits until the catalogues are loaded, as the message comes from them.
    if (m_nExitCode < 0) {
        ShowMessage("MS_WRK_ERR_0211");
        if (IsFromMainRun()) {
            m_FromTop.AddMessage("MS_WRK_ERR_0211", 1);
            m_nExitCode = 9;
        }
        return 0;
    }
    m_bFileBlockPending = 1;
    m_bReportNormalEnd = 1;
    if (IsBatchRun() && !CheckBatchOptionFile()) return 0;

    if (m_nProductType != kProductReduced && !CheckCobolVersion()) {
        if (IsBatchRun()) {
            // CheckCobolVersion has already put the result block into the log lines; the exit code
            // and the writing of the file are left to this caller.
            m_nExitCode = 1;
            WriteBatchLog();
        }
        return 0;
    }

    // A run ordered by the main program skips the check and takes neither mutex nor lock, so its
    // m_bMutexOwned stays 0.
    if (!IsFromMainRun() && !TakeSingleInstance()) return 0;

    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    if (!list) {
        ReportStartupFailure("MS_COM_ERR_0201", 1);
        return 0;
    }
    std::string systemId;
    if (!ChooseSystem(*list, systemId)) return 0;
    CQVXEntrySystem* entry = list->GetEntrySystem(systemId);
    if (!entry) {
        ReportStartupFailure("MS_COM_ERR_0301", 1);
        return 0;
    }
    m_nPlatform = entry->GetPlatForm();
    // Copied by value, since entry points into a list that is reached only through the local
    // registry object.
    m_RunSystem = *entry;
    // This and the base information path must be set before PrepareOutputRun, which opens and
    // reads the system with them.
    m_strBatchSystemFile = entry->GetFolderPath();
    m_strBaseInfoFile = list->GetBaseinfoPath();
    m_OutInfo.m_strSystemId = entry->GetSystemId();
    m_OutInfo.m_strSystemFolder = entry->GetFolder();

    if ((m_nRunMode == runDesign || m_nRunMode == runList || m_nRunMode == runExamine) && !PrepareOutputRun())
        return 0;

    Dispatch();
    return 0;
}

int CQVFILELINKApp::ExitInstance() {
    if (IsFromMainRun()) {
        CQVXFMGFromTop().WriteRunLog();
        return m_nExitCode;
    }
    // Any other interactive run reports m_nWizardExitCode, because its m_nExitCode carries nothing
    // meant for the caller.
    if (IsBatchRun() || m_bOwnFault || m_bUnknownFlag) return m_nExitCode;
    return m_nWizardExitCode;
}

// ---- COBOL product check ----

int CQVFILELINKApp::CompareVersionLevel(const std::string& version, int requiredMajor, int requiredMinor,
                                        int requiredLevel, int requiredSubLevel) const {
    // Reads texts such as "V72.0L10": the part between "V" and the next "L" is major.minor, the
    // rest level.sub. Both letters must be capitals, and a text lacking either one counts as too
    // old.
    const size_t v = version.find('V');
    if (v == std::string::npos) return 0;
    const std::string rest = version.substr(v + 1);
    const size_t l = rest.find('L');
    if (l == std::string::npos) return 0;
    const std::string majorPart = platform::text::Trim(rest.substr(0, l));
    const std::string levelPart = platform::text::Trim(rest.substr(l + 1));
    if (majorPart.empty()) return 0;

    int major = 0, minor = 0;
    SplitNumberPair(majorPart, major, minor);
    // The first differing part decides and later parts are not looked at. Against a required 72,
    // 0, 10, 0, "V73L1" passes on its major number, "V72L9.5" fails because level 9 is below 10,
    // and "V72L10" passes as equal in every part.
    if (major != requiredMajor) return major > requiredMajor ? 1 : 0;
    if (minor != requiredMinor) return minor > requiredMinor ? 1 : 0;
    // A missing level reads as level 0.
    int level = 0, subLevel = 0;
    if (!levelPart.empty()) SplitNumberPair(levelPart, level, subLevel);
    if (level != requiredLevel) return level > requiredLevel ? 1 : 0;
    return subLevel >= requiredSubLevel ? 1 : 0;
}

int CQVFILELINKApp::CheckCobolVersion() {
    // Zeroed, so the text is empty and terminated even if nothing is written to it; an empty text
    // leads to the message for a product that was not found.
    char buffer[128] = {};
    GetRegStrData(REGKEY_COBOL, "CurrentVersion", "", buffer, sizeof buffer);
    const std::string version(buffer);
    std::string id;
    if (version.empty())
        id = "MS_DBM_ERR_0301";
    else if (!CompareVersionLevel(version, 72, 0, 10, 0))
        id = "MS_DBM_ERR_0302";
    if (id.empty()) return 1;
    if (IsBatchRun()) {
        // Only records the block: InitInstance sets the exit code and writes the log.
        WriteBatchLogResult(id, "", "", "", "", "", 1, 1);
        return 0;
    }
    ShowMessage(id);
    if (IsFromMainRun()) {
        m_nExitCode = 9;
        m_FromTop.AddMessage(id, 1);
    }
    return 0;
}

// ---- Interactive runs ----

int CQVFILELINKApp::RunDbGeneration(int mode) {
    // The generation wizard deletes the list it reads, so a list the user
    // named goes to it as a temporary copy.
    std::string list = m_strTargetListFile;
    std::string copy;
    // A list made for the run may be used up directly; any other list is replaced by a copy whose
    // "~ti" prefix marks it as a temporary list.
    if (!list.empty() && !IsOwnTargetList(list)) {
        copy = platform::fs::CreateTempFile(platform::fs::TempFolder(), "~ti");
        if (copy.empty() || !platform::fs::CopyFile(list, copy, false)) {
            // CreateTempFile has already made the file, so a failed copy must not leave it behind.
            if (!copy.empty()) platform::fs::RemoveFile(copy);
            ShowMessage("MS_DBM_ERR_0221");
            return 0;
        }
        list = copy;
    }
    int result = 0;
    {
        // The block ends the sheet's life before the temporary list is removed below.
        CQVXDbPropSheet sheet(nullptr);
        sheet.m_nDbKind = mode;
        sheet.m_byProductType = m_nProductType;
        sheet.m_strTargetList = list;
        if (mode == runProgramDb) sheet.m_byPlatform = m_nPlatform;
        // On each path where the sheet was set up but nothing is saved, cancelled or failed, the
        // system file is closed if it was opened. Only a saved database changes the result from 0.
        if (sheet.InitialDbase()) {
            if (sheet.DoModal() == platform::ui::IDCANCEL) {
                if (sheet.m_pSmfAccess) sheet.m_pSmfAccess->CloseSmf();
            } else if (sheet.CreateDbase()) {
                result = sheet.SaveSmf();
            } else if (sheet.m_pSmfAccess) {
                sheet.m_pSmfAccess->CloseSmf();
            }
        }
    }
    // The wizard normally has deleted the list it read, so the copy is removed only if it is still
    // there, for example after a cancel.
    if (!copy.empty() && platform::fs::IsFile(copy)) platform::fs::RemoveFile(copy);
    if (!m_strTargetListFile.empty()) DeleteTargetListFile();
    return result;
}

int CQVFILELINKApp::RunProgramDbGeneration(CQVXEntInterface* /*ent*/) {
    return RunDbGeneration(runProgramDb);
}

int CQVFILELINKApp::RunCopyDbGeneration(CQVXEntInterface* /*ent*/) {
    return RunDbGeneration(runCopyDb);
}

int CQVFILELINKApp::RunDesignWizard(CQVXEntInterface* /*ent*/) {
    // Set before the sheet is built, because the pages read the application's members directly.
    // The list run uses 2 and the examination run 3.
    m_OutInfo.m_nDocFamily = 1;
    int finished = 0;
    {
        CQVXDocumentSheet sheet(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
        // Only the finish button starts an output; closing or cancelling the wizard gives result 0
        // and leaves the exit code at 0.
        finished = sheet.DoModal() == platform::ui::ID_WIZFINISH;
    }
    // Runs after the block above has destroyed the sheet, so no wizard window is left during the
    // output. The target list is deleted afterwards, whether or not there was an output.
    int result = finished ? StartWizardOutput() : 0;
    if (!m_strTargetListFile.empty()) DeleteTargetListFile();
    return result;
}

int CQVFILELINKApp::RunListWizard(CQVXEntInterface* /*ent*/) {
    m_OutInfo.m_nDocFamily = 2;
    int finished = 0;
    {
        CQVXListSheet sheet(IDS_FLK_LIST_CAPTION, nullptr, 0);
        finished = sheet.DoModal() == platform::ui::ID_WIZFINISH;
    }
    int result = finished ? StartWizardOutput() : 0;
    if (!m_strTargetListFile.empty()) DeleteTargetListFile();
    return result;
}

int CQVFILELINKApp::RunExamineWizard(CQVXEntInterface* /*ent*/) {
    // m_nDbCreate was filled by PrepareOutputRun. Bit 0x01 must be set whatever the other bits
    // are: 0x02 is refused, 0x03 goes on.
    if (!(m_OutInfo.m_nDbCreate & 0x01)) {
        ShowMessage("MS_WRK_ERR_0205");
        return 0;
    }
    m_OutInfo.m_nDocFamily = 3;
    int finished = 0;
    {
        CQVXExamineSheet sheet(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
        finished = sheet.DoModal() == platform::ui::ID_WIZFINISH;
    }
    int result = finished ? StartWizardOutput() : 0;
    if (!m_strTargetListFile.empty()) DeleteTargetListFile();
    return result;
}

// ---- Temporary files ----

bool CQVFILELINKApp::IsOwnTempFile(const std::string& path, std::string_view prefix) {
    if (path.empty()) return false;
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link is refused even when it points to a
    // regular file; stat would follow it. The owner must be the effective user of this process.
    if (::lstat(platform::fs::NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return false;

    // The file's folder must be the temporary folder itself.
    char* folder = ::realpath(platform::fs::NativePath(platform::fs::DirName(platform::fs::Absolute(
                                                           path, platform::fs::CurrentFolder())))
                                  .c_str(),
                              nullptr);
    // Both folders are resolved, so a temporary folder reached through a link still compares
    // equal, while a file in a subfolder of it does not. realpath answers null on failure, which
    // counts as not in the folder, and free accepts null.
    char* temp = ::realpath(platform::fs::NativePath(platform::fs::TempFolder()).c_str(), nullptr);
    const bool inTemp = folder && temp && std::string(folder) == temp;
    std::free(folder);
    std::free(temp);
    if (!inTemp) return false;

    // prefix, 1 to 8 hex digits, ".tmp" (the case as the system chose it);
    // without a prefix, any name ending in a hex digit and ".tmp".
    const std::string name = platform::fs::FileName(path);
    // The 5 stands for at least one digit and the four characters of ".tmp". This keeps digits at
    // 1 or more below, so tail[digits - 1] exists. The prefix is compared with its case.
    if (name.size() < prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string tail = name.substr(prefix.size());
    // For "~ti1A.tmp" and prefix "~ti" the tail is "1A.tmp" and digits is 2, so both "1" and "A"
    // must be hex digits.
    const size_t digits = tail.size() - 4;
    if (!platform::text::EqualsNoCase(tail.substr(digits), ".tmp")) return false;
    // With an empty prefix only the last character before ".tmp" is tested: "abc1.tmp" passes and
    // "abcz.tmp" does not. The cast is needed because isxdigit is undefined for negative char
    // values, which bytes above 0x7F can be.
    if (prefix.empty()) return std::isxdigit(static_cast<unsigned char>(tail[digits - 1])) != 0;
    if (digits > 8) return false;
    for (size_t i = 0; i < digits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(tail[i]))) return false;
    return true;
}

bool CQVFILELINKApp::IsOwnTargetList(const std::string& path) {
    // "~ti": the main program's lists; "~BT": the lists of batch output units.
    return IsOwnTempFile(path, "~ti") || IsOwnTempFile(path, "~BT");
}

int CQVFILELINKApp::DeleteTargetListFile() {
    // Keeps lists the user named, and also covers an empty path and a list that is already gone,
    // so a repeated call does no harm and gives 0.
    if (!IsOwnTargetList(m_strTargetListFile)) return 0;
    return platform::fs::RemoveFile(m_strTargetListFile) ? 1 : 0;
}
