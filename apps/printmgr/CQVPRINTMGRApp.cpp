// Start-up and end of the print manager.
#include "apps/printmgr/CQVPRINTMGRApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>

#include "apps/printmgr/CQVXProgressDlg.h"
#include "apps/printmgr/CQVXWizardSheet.h"
#include "apps/printmgr/QVPrintMgrResource.h"
#include "apps/printmgr/QVXPrintDocumentSet.h"
#include "foundation/check/qvcheck_entry.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/com/com.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/fs/user_folders.h"
#include "platform/ui/app_start.h"
#include "platform/ui/message_box.h"

// InitInstance opens and creates the mutex under this one name; a running program is only found
// while both calls use the same string.
const char* const CQVPRINTMGRApp::kMutexName = "QV-MIRVEL_32QVPRINTMGR";
const char* const CQVPRINTMGRApp::kProgId = "QVPRINTMGR.Application";
const char* const CQVPRINTMGRApp::kClassId = "{0466643E-FEAC-4B79-8F42-570845862537}";

CQVPRINTMGRApp::CQVPRINTMGRApp() : m_strProgramFolder(platform::fs::ExecutableFolder()) {}

// ExitInstance may already have run by now. It resets or clears whatever it releases, so a second
// call releases nothing twice.
CQVPRINTMGRApp::~CQVPRINTMGRApp() {
    ExitInstance();
}

bool CQVPRINTMGRApp::LoadCatalogues() {
    CQVXRegAccess access;
    // Cleared first, so that a failed registry read leaves an empty folder and not one from an
    // earlier call. An empty folder is also what m_bProductSettingsRead reports as settings not
    // read.
    m_strProductDir.clear();
    if (CQVXLocalMachine* machine = access.ReadLocalMachine()) m_strProductDir = machine->GetProductDir();
    m_bProductSettingsRead = !m_strProductDir.empty();
    QVXCatalogueSearch search;
    search.messageName = QVPrintMgrLoadString(IDS_MESSAGE_FILE);
    search.helpName = QVPrintMgrLoadString(IDS_HELP_FILE);
    // The product folder's copy, else the one beside the program, which is
    // also the path read when neither has it.
    search.folders = {m_strProductDir, m_strProgramFolder};
    search.fallback = QVXCatalogueFallback::lastFolder;
    // Set only for a known product folder; with an empty one the help folder would become "/", the
    // root of the file system.
    if (!m_strProductDir.empty()) search.helpFolder = m_strProductDir + "/";
    search.failure = QVXCatalogueFailure::noEntries;
    QVXCatalogues catalogues = QVXLoadCatalogues(search);
    // The maps are taken over whatever the outcome, so the caller has to go by the return value.
    // The name of the unread catalogue is kept for the fault text in InitInstance.
    m_pMessageMap = std::move(catalogues.messages);
    m_pHelpMap = std::move(catalogues.help);
    m_strUnreadCatalogue = catalogues.unread;
    return catalogues.ok;
}

// Returns true only when the wizard was finished and RunPrinting got as far as a run. How that run
// ended is told by m_nExitCode, which ExitInstance returns.
bool CQVPRINTMGRApp::InitInstance() {
    if (platform::com::FAILED(platform::com::OleInitialize())) {
        // The catalogues are not loaded yet, and ShowMessageWindow would show nothing without
        // them, so this text comes from the program's resources.
        platform::ui::MessageBox(nullptr, QVPrintMgrLoadString(IDS_OLE_INIT_FAILED), "qvprintmgr");
        m_nExitCode = 1;
        return false;
    }
    // Remembered so that ExitInstance calls OleUninitialize only after a successful OleInitialize.
    m_bOleInitialized = true;
    SetACPINoneSleep();

    if (!LoadCatalogues()) {
        // Without its catalogues the program could show nothing at all, so
        // it says on its own why it ends.
        m_nExitCode = 1;
        platform::ui::ReportStartupFault(
            "qvprintmgr", m_bProductSettingsRead ? platform::ui::MissingCatalogueText(m_strUnreadCatalogue)
                                                 : platform::ui::MissingProductSettingsText());
        return false;
    }

    platform::sync::NamedMutex other;
    // Opening succeeds only if the name already exists, which means another instance holds it.
    // This must come before the Create below, or the program would find its own mutex. The exit
    // code is left as it is on this path.
    if (other.Open(kMutexName)) {
        other.Close();
        ShowMessageWindow("MS_COM_0107");
        return false;
    }
    auto mutex = std::make_unique<platform::sync::NamedMutex>();
    // A mutex that cannot be created does not stop the program; it goes on with m_pInstanceMutex
    // empty and m_bMutexCreated unset.
    if (mutex->Create(kMutexName, false) != platform::sync::CreateResult::failed) {
        m_pInstanceMutex = std::move(mutex);
        m_bMutexCreated = true;
    }

    CQVXWizardSheet sheet(this);
    // Any other way out of the wizard ends the program without printing and without touching the
    // exit code.
    if (sheet.DoModal() != platform::ui::ID_WIZFINISH) return false;
    return RunPrinting(sheet.m_strWordPrinter, sheet.m_strExcelPrinter, sheet.m_strFolder,
                       sheet.m_strFileName);
}

bool CQVPRINTMGRApp::RunPrinting(const std::string& wordPrinter, const std::string& excelPrinter,
                                 const std::string& folder, const std::string& fileName) {
    CQVXProgressDlg progress(m_strProductDir + "/" + QVPrintMgrLoadString(IDS_CLIP_FILE));
    if (!progress.Create(IDD_PROGRESS)) {
        m_nExitCode = 1;
        return false;
    }
    // PrintDocumentSet is handed only the application object, so the wizard's choices have to be
    // stored in it before the run starts.
    m_strWordPrinter = wordPrinter;
    m_strExcelPrinter = excelPrinter;
    m_strFolder = folder;
    m_strFileName = fileName;
    int printed = 0;
    {
        // The run waits on the office suite and the print service on this
        // thread; meanwhile the progress window is painted and its clip
        // plays. Input waits until the run is over: nothing may break it off.
        const platform::com::CallWaitPump previous = platform::com::SetCallWaitPump(
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        // Puts the former pump back when the block is left, by an exception too, and so before the
        // closing message is shown. It holds a reference to previous, which is declared earlier
        // and therefore outlives it.
        struct Restore {
            const platform::com::CallWaitPump& pump;
            ~Restore() { platform::com::SetCallWaitPump(pump); }
        } restore{previous};
        printed = PrintDocumentSet(this);
    }
    progress.SetFinished();
    // Only 1 counts as a completed run; any other result sets the exit code to 1.
    if (printed == 1)
        ShowMessageWindow("MS_HCP_0004");
    else
        m_nExitCode = 1;  // a run that stopped with a message is no success to a caller either
    progress.DestroyWindow();
    // True even after a run that failed, since only a missing progress window counts as not having
    // run.
    return true;
}

int CQVPRINTMGRApp::ExitInstance() {
    m_pMessageMap.reset();
    m_pHelpMap.reset();
    // Closing the mutex gives up this program's hold on the name, so that a later start no longer
    // finds it through this instance.
    if (m_pInstanceMutex) {
        m_pInstanceMutex->Close();
        m_pInstanceMutex.reset();
    }
    m_bMutexCreated = false;
    if (m_bOleInitialized) {
        platform::com::OleUninitialize();
        m_bOleInitialized = false;
    }
    return m_nExitCode;
}

int CQVPRINTMGRApp::ShowMessageWindow(const std::string& id) const {
    // Without a message catalogue, as before LoadCatalogues or after ExitInstance, nothing is
    // shown and the result is 0.
    return m_pMessageMap ? m_pMessageMap->ShowMessageWindow(id) : 0;
}

int CQVPRINTMGRApp::ShowMessageWindow(const std::string& id, const std::string& text) const {
    return m_pMessageMap ? m_pMessageMap->ShowMessageWindow(id, text) : 0;
}

std::string CQVPRINTMGRApp::GetMessageText(const std::string& id) const {
    return m_pMessageMap ? m_pMessageMap->GetMessage(id) : std::string();
}

void CQVPRINTMGRApp::ShowHelpWindow(const std::string& id) const {
    if (m_pHelpMap) m_pHelpMap->ShowHelpWindow(id);
}

// Returns 1 with the folder filled in, or 0 with the caller's string untouched.
int CQVPRINTMGRApp::GetPersonalFolder(std::string& folder) {
    if (!m_bFolderLookupOn) return 0;
    const char* home = std::getenv("HOME");
    // HOME must be an absolute path. If it is unset or relative, the lookup is switched off, and
    // later calls return 0 at once while the flag stays off.
    if (!home || *home != '/') {
        m_bFolderLookupOn = false;
        return 0;
    }
    const std::string documents = platform::fs::DocumentsFromUserDirs(platform::fs::SystemPath(home));
    // The documents folder is used only if it exists; otherwise the home folder itself is
    // returned, still with 1. With HOME=/home/u and a configured /home/u/Documents that is
    // missing, the result is /home/u.
    folder =
        !documents.empty() && platform::fs::IsFolder(documents) ? documents : platform::fs::SystemPath(home);
    return 1;
}
