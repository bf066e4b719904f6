// Start-up and end of the system picker.
#include "apps/syspick/CQVSYSPICKApp.h"

#include <cstdlib>

#include "apps/syspick/CQVSYSPICKCmdLineInfo.h"
#include "apps/syspick/CQVXEnableTopDlg.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "foundation/check/qvcheck_entry.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/fs/user_folders.h"
#include "platform/ui/app_start.h"

// Runs the whole picker inside InitInstance, which returns false on each path because the wizard
// is modal. The catalogues come first, since the later messages are shown from them; then the
// command line, whose flag decides whether the named mutex is tested at all. The wizard pages
// leave an operation code in the sheet, and FinalMessage turns it into the closing message.
// ExitInstance releases what the run acquired and yields the exit code.
const char* const CQVSYSPICKApp::kMutexName = "MUTEX_BALDORE QV-MIRVEL";

CQVSYSPICKApp::CQVSYSPICKApp() : m_strProgramFolder(platform::fs::ExecutableFolder()) {}

CQVSYSPICKApp::~CQVSYSPICKApp() {
    // Harmless after an earlier explicit call: reset on an empty pointer does nothing and the
    // mutex is tested first.
    ExitInstance();
}

bool CQVSYSPICKApp::LoadCatalogues() {
    CQVXRegAccess access;
    std::string productDir;
    if (CQVXLocalMachine* machine = access.ReadLocalMachine()) productDir = machine->GetProductDir();
    // An empty product folder counts as settings not read; InitInstance picks its fault text by
    // this flag.
    m_bProductSettingsRead = !productDir.empty();
    m_strUnreadCatalogue.clear();
    const std::string messageName = QVSysPickLoadString(IDS_MESSAGE_FILE);
    const std::string helpName = QVSysPickLoadString(IDS_HELP_FILE);
    if (messageName.empty() || helpName.empty()) return false;
    // The product folder's copy, else the one beside the program; in neither,
    // the product folder's name is the one to report. A catalogue that could
    // not be read would leave every message unshown.
    QVXCatalogueSearch search;
    search.messageName = messageName;
    search.helpName = helpName;
    search.folders = {productDir, m_strProgramFolder};
    search.fallback = QVXCatalogueFallback::firstFolder;
    search.helpFolder = productDir + "/";
    search.failure = QVXCatalogueFailure::noEntries;
    QVXCatalogues catalogues = QVXLoadCatalogues(search);
    m_pMessageMap = std::move(catalogues.messages);
    m_pHelpMap = std::move(catalogues.help);
    m_strUnreadCatalogue = catalogues.unread;
    return catalogues.ok;
}

bool CQVSYSPICKApp::InitInstance(const std::vector<std::string>& args) {
    SetACPINoneSleep();
    if (!LoadCatalogues()) {
        // Without its catalogues the program could show nothing at all, so
        // it says on its own why it ends.
        m_nExitCode = 1;
        platform::ui::ReportStartupFault(
            "qvsyspick", m_bProductSettingsRead ? platform::ui::MissingCatalogueText(m_strUnreadCatalogue)
                                                : platform::ui::MissingProductSettingsText());
        return false;
    }

    CQVSYSPICKCmdLineInfo cmdInfo(m_bStartedByMain);
    // Has to run before the mutex test, which depends on the flag set here.
    cmdInfo.ParseCommandLine(args);

    // The main program that starts the picker with -Tp holds the mutex.
    if (!m_bStartedByMain) {
        platform::sync::NamedMutex other;
        // A successful open means another holder exists, so this run ends; the exit code stays 0.
        if (other.Open(kMutexName)) {
            other.Close();
            ShowMessageWindow("MS_COM_0107");
            return false;
        }
        auto mutex = std::make_unique<platform::sync::NamedMutex>();
        // A failed Create does not stop the run; m_pInstanceMutex just stays null and ExitInstance
        // skips it.
        if (mutex->Create(kMutexName, false) != platform::sync::CreateResult::failed)
            m_pInstanceMutex = std::move(mutex);
    }

    CQVXEnableTopDlg().EnableTopWindow(0);

    CQVXSystemSheet sheet(this, QVSysPickLoadString(IDS_SHEET_CAPTION));
    // m_byOperation is set when a page becomes active, so it counts only after the finish button;
    // another way out shows no message.
    if (sheet.DoModal() == platform::ui::ID_WIZFINISH)
        if (const char* id = FinalMessage(sheet.m_byOperation)) ShowMessageWindow(id);
    return false;
}

int CQVSYSPICKApp::ExitInstance() {
    m_pMessageMap.reset();
    m_pHelpMap.reset();
    if (m_pInstanceMutex) {
        m_pInstanceMutex->Close();
        m_pInstanceMutex.reset();
    }
    return m_nExitCode;
}

const char* CQVSYSPICKApp::FinalMessage(uint8_t operation) {
    switch (operation) {
        case 2: return "MS_PIK_0004";
        case 3: return "MS_PIK_0005";
        case 4: return "MS_PIK_0006";
        case 6: return "MS_PIK_0008";
        case 7: return "MS_PIK_0007";
        // Null tells InitInstance to show nothing.
        default: return nullptr;
    }
}

int CQVSYSPICKApp::ShowMessageWindow(const std::string& id) const {
    return m_pMessageMap ? m_pMessageMap->ShowMessageWindow(id) : 0;
}

void CQVSYSPICKApp::ShowHelpWindow(const std::string& id) const {
    if (m_pHelpMap) m_pHelpMap->ShowHelpWindow(id);
}

// A missing or relative HOME sets m_bFolderLookupOff, so later calls return 0 without looking
// again, and path is left untouched. The documents folder is used only if it exists; otherwise the
// home folder is returned without such a test.
int CQVSYSPICKApp::GetSpecialFolderPath(std::string& path) {
    if (m_bFolderLookupOff) return 0;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        m_bFolderLookupOff = true;
        return 0;
    }
    const std::string documents = platform::fs::DocumentsFromUserDirs(platform::fs::SystemPath(home));
    path =
        !documents.empty() && platform::fs::IsFolder(documents) ? documents : platform::fs::SystemPath(home);
    return 1;
}
