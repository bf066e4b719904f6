// Start-up and end of the system picker.
#include "apps/syspick/CQVSYSPICKApp.h"

#include <cstdlib>
#include <fstream>

#include "apps/syspick/CQVSYSPICKCmdLineInfo.h"
#include "apps/syspick/CQVXEnableTopDlg.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "foundation/check/qvcheck_entry.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/ui/app_start.h"

const char* const CQVSYSPICKApp::kMutexName = "MUTEX_BALDORE QV-MIRVEL";

namespace {

// The value of XDG_DOCUMENTS_DIR in the desktop's user-folder file, with
// "$HOME" expanded; empty when it is not set there.
std::string DocumentsFromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder = config && *config == '/' ? std::string(config) : home + "/.config";
    std::ifstream in(folder + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

}  // namespace

CQVSYSPICKApp::CQVSYSPICKApp() : m_strProgramFolder(platform::fs::ExecutableFolder()) {}

CQVSYSPICKApp::~CQVSYSPICKApp() {
    ExitInstance();
}

bool CQVSYSPICKApp::LoadCatalogues() {
    CQVXRegAccess access;
    std::string productDir;
    if (CQVXLocalMachine* machine = access.ReadLocalMachine()) productDir = machine->GetProductDir();
    m_bProductSettingsRead = !productDir.empty();
    m_strUnreadCatalogue.clear();
    const std::string messageName = QVSysPickLoadString(IDS_MESSAGE_FILE);
    const std::string helpName = QVSysPickLoadString(IDS_HELP_FILE);
    if (messageName.empty() || helpName.empty()) return false;
    // The product folder's copy, else the one beside the program; the names
    // are found whatever their letter case.
    auto locate = [&](const std::string& name) {
        const std::string inProduct = platform::fs::ResolveCaseInsensitive(productDir + "/" + name);
        if (platform::fs::IsFile(inProduct)) return inProduct;
        const std::string beside =
            platform::fs::ResolveCaseInsensitive(platform::fs::Join(m_strProgramFolder, name));
        // In neither: the product folder's name is the one to report.
        if (platform::fs::IsFile(beside) || productDir.empty()) return beside;
        return productDir + "/" + name;
    };
    const std::string folder = productDir + "/";
    m_pMessageMap = std::make_unique<CQVXMessageInformationMap>(folder, locate(messageName));
    m_pHelpMap = std::make_unique<CQVXMessageInformationMap>(folder, locate(helpName));
    // A catalogue that could not be read would leave every message unshown.
    if (m_pMessageMap->GetCount() == 0)
        m_strUnreadCatalogue = m_pMessageMap->GetFilePath();
    else if (m_pHelpMap->GetCount() == 0)
        m_strUnreadCatalogue = m_pHelpMap->GetFilePath();
    return m_strUnreadCatalogue.empty();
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
    cmdInfo.ParseCommandLine(args);

    // The main program that starts the picker with -Tp holds the mutex.
    if (!m_bStartedByMain) {
        platform::sync::NamedMutex other;
        if (other.Open(kMutexName)) {
            other.Close();
            ShowMessageWindow("MS_COM_0107");
            return false;
        }
        auto mutex = std::make_unique<platform::sync::NamedMutex>();
        if (mutex->Create(kMutexName, false) != platform::sync::CreateResult::failed)
            m_pInstanceMutex = std::move(mutex);
    }

    CQVXEnableTopDlg().EnableTopWindow(0);

    CQVXSystemSheet sheet(this, QVSysPickLoadString(IDS_SHEET_CAPTION));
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
        default: return nullptr;
    }
}

int CQVSYSPICKApp::ShowMessageWindow(const std::string& id) const {
    return m_pMessageMap ? m_pMessageMap->ShowMessageWindow(id) : 0;
}

void CQVSYSPICKApp::ShowHelpWindow(const std::string& id) const {
    if (m_pHelpMap) m_pHelpMap->ShowHelpWindow(id);
}

int CQVSYSPICKApp::GetSpecialFolderPath(std::string& path) {
    if (m_bFolderLookupOff) return 0;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        m_bFolderLookupOff = true;
        return 0;
    }
    const std::string documents = DocumentsFromUserDirs(home);
    path = !documents.empty() && platform::fs::IsFolder(documents) ? documents : std::string(home);
    return 1;
}
