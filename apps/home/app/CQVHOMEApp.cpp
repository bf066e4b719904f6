// The main program's start-up and shutdown.
#include "apps/home/app/CQVHOMEApp.h"

#include <QCoreApplication>

#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/workers/CQVXWorkerHost.h"
#include "foundation/common/QVXHomeKey.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/current_folder.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "platform/ui/app_start.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

// The process's one application object (the framework's current
// application); set and cleared by the object itself.
CQVHOMEApp* g_pApp = nullptr;

// What the comment workers ask of this program: the main dialog they keep
// disabled, the stop bit of a cancelled run, the comment files a run wrote
// (removed after the output) and this program's stop event.
class HomeWorkerHost : public CQVXWorkerHost {
public:
    // The host is built while the application object is still under construction, so it just keeps
    // the reference and uses nothing of it here. The application owns the host, so the reference
    // stays valid.
    explicit HomeWorkerHost(CQVHOMEApp& app) : m_app(app) {}
    // Null except while RunMainDialog runs the dialog.
    QWidget* GetMainWindow() const override { return m_app.m_pMainDlg; }
    // Bits are added to those already set; none is cleared through the host.
    void SetRunStateBits(int bits) override { m_app.m_nRunState |= bits; }
    void AddCommentFile(const std::string& path) override { m_app.m_TempFiles.push_back(path); }
    std::string GetDependStopEventName() const override { return "QVX_TOP_GETDEPEND_TERMINATE"; }
    void PumpWaitingMessages() override { m_app.PumpWaitingMessages(); }

private:
    CQVHOMEApp& m_app;
};

}  // namespace

const char* const CQVHOMEApp::kInstanceMutex = "MUTEX_BALDORE QV-MIRVEL";

CQVHOMEApp::CQVHOMEApp() : m_pWorkerHost(std::make_unique<HomeWorkerHost>(*this)) {
    g_pApp = this;
    QVXSetWorkerHost(m_pWorkerHost.get());
}

CQVHOMEApp::~CQVHOMEApp() {
    // The shared pointers are withdrawn here, before the members they point to are destroyed after
    // this body.
    if (m_pWorkerHost) QVXSetWorkerHost(nullptr);
    QVXSetLibraryCallbackCatalogues(nullptr, nullptr);
    // If another application object was made later, it stays the current one.
    if (g_pApp == this) g_pApp = nullptr;
}

CQVHOMEApp* CQVHOMEApp::GetApp() {
    return g_pApp;
}

// Succeeds only with both catalogues loaded. The library callbacks receive plain pointers to them,
// so they must be withdrawn before the maps are freed, as ExitInstance and the destructor do.
bool CQVHOMEApp::LoadCatalogues(const std::string& productFolder) {
    const QVXCatalogueSearch search = QVXProductCatalogueSearch(productFolder);
    try {
        QVXCatalogues catalogues = QVXLoadCatalogues(search);
        m_pMessageMap = std::move(catalogues.messages);
        m_pHelpMap = std::move(catalogues.help);
    } catch (const std::bad_alloc&) {
        // Running out of memory drops both maps, so one catalogue is not left without the other.
        m_pMessageMap.reset();
        m_pHelpMap.reset();
    }
    if (!m_pMessageMap || !m_pHelpMap) return false;
    QVXSetLibraryCallbackCatalogues(m_pMessageMap.get(), m_pHelpMap.get());
    return true;
}

int CQVHOMEApp::InitInstance() {
    m_pMessageMap.reset();
    m_pHelpMap.reset();
    m_bDictionaryUsable = 0;
    m_bDefaultSystem = 0;

    // Every start that ends here says why on stderr too and ends non-zero,
    // so that a script sees it.
    m_nExitCode = 1;
    const std::string productFolder = CQVXCommonProc::GetProductFolder();
    // Without its catalogues the program could not say why it ends; when
    // the product's settings could not be read, those are what failed.
    if (!LoadCatalogues(productFolder) || m_pMessageMap->GetCount() == 0 || m_pHelpMap->GetCount() == 0) {
        CQVXRegAccess reg;
        const CQVXLocalMachine* machine = reg.ReadLocalMachine();
        // A missing record and an empty product folder both count as settings that could not be
        // read.
        const bool settingsRead = machine && !machine->GetProductDir().empty();
        // Names the first catalogue that failed. When a map is missing altogether there is no
        // object to ask for its path, so the message file's path is built by hand.
        const std::string unread = !m_pMessageMap || !m_pHelpMap    ? productFolder + "/MSGFILE.CSV"
                                   : m_pMessageMap->GetCount() == 0 ? m_pMessageMap->GetFilePath()
                                                                    : m_pHelpMap->GetFilePath();
        platform::ui::ReportStartupFault("qvhome", settingsRead ? platform::ui::MissingCatalogueText(unread)
                                                                : platform::ui::MissingProductSettingsText());
        return 0;
    }

    // Comes after the catalogues, since the refusal needs a message text, and before the system is
    // opened, so that a second program stops without touching it.
    switch (m_CommonProc.CreateInstanceMutex(kInstanceMutex)) {
        case CQVXCommonProc::mutexCreated: break;
        case CQVXCommonProc::mutexExists:
            platform::ui::TellOnTerminal("qvhome", m_pMessageMap->GetMessage("MS_COM_0107"));
            m_pMessageMap->ShowMessageWindow("MS_COM_0107");
            return 0;
        case CQVXCommonProc::mutexFailed:
            // Without the mutex a second program could run beside this one.
            platform::ui::ReportStartupFault(
                "qvhome", platform::text::sjis("多重起動を防ぐミューテックスを作成できません。"));
            return 0;
    }

    m_bDictionaryUsable = m_CommonProc.ProbeDictionaryViewer(productFolder);

    // The scope is made here and handed on to the dialog, so the working folder set during
    // start-up lasts as long as the dialog does.
    auto scope = std::make_unique<platform::fs::CurrentFolderScope>();
    m_strSystemFolder = m_CommonProc.PrepareActiveSystem(*scope);
    if (m_strSystemFolder.empty()) {
        // The number is empty when the system opened but its options could not be had: the
        // successful open cleared the earlier failure.
        const std::string& id = m_CommonProc.GetOpenFailure();
        platform::ui::TellOnTerminal("qvhome", id.empty() ? std::string() : m_pMessageMap->GetMessage(id),
                                     m_CommonProc.GetOpenFailureFile());
        return 0;
    }

    // Start-up has succeeded; the dialog's own result does not change the exit code.
    m_nExitCode = 0;
    RunMainDialog(std::move(scope));
    return 0;
}

int CQVHOMEApp::RunMainDialog(std::unique_ptr<platform::fs::CurrentFolderScope> scope) {
    auto dialog = std::make_unique<CQVHOMEDlg>(nullptr);
    m_pMainDlg = dialog.get();
    dialog->SetSystemFolder(m_strSystemFolder, std::move(scope));
    const int result = dialog->DoModal();
    // Cleared before the dialog is destroyed, so that the worker host and the child-process poll
    // find null and not a dying dialog.
    m_pMainDlg = nullptr;
    // The working folder goes back to the start folder with the dialog.
    dialog.reset();
    return result;
}

// The callbacks let go of the catalogues before these are freed. Documents are cleared while the
// category lists still lead to them, and the system is released last. The exit code is the one
// start-up left.
int CQVHOMEApp::ExitInstance() {
    m_CommonProc.ReleaseInstanceMutex();
    QVXSetLibraryCallbackCatalogues(nullptr, nullptr);
    m_pMessageMap.reset();
    m_pHelpMap.reset();
    CQVXDllControl::Unload();
    for (auto& category : m_OutInfo.OutputCategories) category->m_Documents.clear();
    m_OutInfo.OutputCategories.clear();
    for (auto& category : m_OutInfo.DocumentCategories) category->m_Documents.clear();
    m_OutInfo.DocumentCategories.clear();
    m_OutInfo.ReleaseSystem();
    return m_nExitCode;
}

// Asks for the size first and then for the data. A missing key, a missing value or a type other
// than string gives an empty text.
std::string CQVHOMEApp::GetProfileString(const std::string& name) {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_READ, &key) !=
        reg::ERROR_SUCCESS)
        return {};
    std::string text;
    reg::DWORD size = 0, type = 0;
    if (reg::RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) == reg::ERROR_SUCCESS &&
        type == reg::REG_SZ) {
        // One byte more than the stored size, so that a value stored without its closing null
        // still ends inside the buffer. A stored "abc" with its null takes 4 bytes, the buffer has
        // 5, and the text taken is 3 characters long.
        std::string buffer(size + 1, '\0');
        reg::DWORD got = static_cast<reg::DWORD>(buffer.size());
        if (reg::RegQueryValueEx(key, name.c_str(), nullptr, &type,
                                 reinterpret_cast<reg::BYTE*>(buffer.data()), &got) == reg::ERROR_SUCCESS)
            text.assign(buffer.c_str());
    }
    reg::RegCloseKey(key);
    return text;
}

// Creates the key if it is not there yet. The closing null is counted in the stored size, so "abc"
// is written as 4 bytes.
bool CQVHOMEApp::WriteProfileString(const std::string& name, const std::string& value) {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, nullptr, 0, reg::KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != reg::ERROR_SUCCESS)
        return false;
    const bool written = reg::RegSetValueEx(key, name.c_str(), 0, reg::REG_SZ,
                                            reinterpret_cast<const reg::BYTE*>(value.c_str()),
                                            static_cast<reg::DWORD>(value.size() + 1)) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(key);
    return written;
}

void CQVHOMEApp::PumpWaitingMessages() {
    // The class name in the call picks the base version. The host's own override calls this
    // method, so a plain virtual call would go round without end.
    m_pWorkerHost->CQVXWorkerHost::PumpWaitingMessages();
}

void CQVHOMEApp::OnHelp() {
    // Does nothing while the catalogues are not loaded, as before start-up and after shutdown.
    if (m_pHelpMap) m_pHelpMap->ShowHelpWindow("HP_TOP_0000");
}
