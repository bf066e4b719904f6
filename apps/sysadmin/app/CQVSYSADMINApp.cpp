// The system management program's start-up and shutdown.
#include "apps/sysadmin/app/CQVSYSADMINApp.h"

#include <QCoreApplication>
#include <clocale>

#include "apps/common/QVXActiveSystem.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/dialogs/CQVXAboutDlg.h"
#include "apps/sysadmin/frame/CQVXMainFrame.h"
#include "apps/workers/CQVXWorkerHost.h"
#include "foundation/check/qvcheck_entry.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/message/QVXLibraryCallbacks.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "platform/ui/app_start.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

// The process's one application object (the framework's current
// application); set and cleared by the object itself.
CQVSYSADMINApp* g_pApp = nullptr;

// What the comment workers ask of this program: the frame they keep
// disabled while their progress window is up, and its message pump.
class SysAdminWorkerHost : public CQVXWorkerHost {
public:
    // Only a reference is kept, and the application owns this object, so the reference stays valid
    // for the host's whole life.
    explicit SysAdminWorkerHost(CQVSYSADMINApp& app) : m_app(app) {}
    // Null before the main frame is created and after ExitInstance has destroyed it.
    QWidget* GetMainWindow() const override { return m_app.GetMainFrame(); }
    void PumpWaitingMessages() override { m_app.PumpWaitingMessages(); }

private:
    CQVSYSADMINApp& m_app;
};

}  // namespace

// The name is what a second start finds: InitInstance refuses when a mutex of this name already
// exists.
const char* const CQVSYSADMINApp::kInstanceMutex = "MUTEX_BALDORE QV-MIRVEL";

CQVSYSADMINApp::CQVSYSADMINApp()
    : m_strProgramFolder(platform::fs::ExecutableFolder()),
      m_pWorkerHost(std::make_unique<SysAdminWorkerHost>(*this)) {
    // Published during construction, so GetApp and the worker host are available before
    // InitInstance runs.
    g_pApp = this;
    QVXSetWorkerHost(m_pWorkerHost.get());
}

CQVSYSADMINApp::~CQVSYSADMINApp() {
    // Cleans up even if the caller never called ExitInstance. After an explicit call the frame,
    // catalogues and mutex are already released.
    ExitInstance();
    // Withdrawn here because the host object is destroyed with the members, right after this body.
    QVXSetWorkerHost(nullptr);
    if (g_pApp == this) g_pApp = nullptr;
}

CQVSYSADMINApp* CQVSYSADMINApp::GetApp() {
    return g_pApp;
}

void CQVSYSADMINApp::ReadProductSettings() {
    CQVXRegAccess reg;
    // Reset first, so that a failed read leaves an empty folder and type 0 instead of older
    // values.
    m_strProductDir.clear();
    m_nProductType = 0;
    if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) {
        m_strProductDir = machine->GetProductDir();
        m_nProductType = machine->GetProductType();
    }
    // Settings count as read only when they name a product folder; InitInstance uses this to
    // choose between its two start-up fault texts.
    m_bProductSettingsRead = !m_strProductDir.empty();
}

bool CQVSYSADMINApp::LoadCatalogues() {
    QVXCatalogueSearch search;
    search.messageName = QVSysAdminLoadString(IDS_MESSAGE_FILE);
    search.helpName = QVSysAdminLoadString(IDS_HELP_FILE);
    // Each file from the product folder, else from beside the program.
    search.folders = {m_strProductDir, m_strProgramFolder};
    search.fallback = QVXCatalogueFallback::lastFolder;
    if (!m_strProductDir.empty()) search.helpFolder = m_strProductDir + "/";
    search.failure = QVXCatalogueFailure::noEntries;
    try {
        QVXCatalogues catalogues = QVXLoadCatalogues(search);
        m_pMessageMap = std::move(catalogues.messages);
        m_pHelpMap = std::move(catalogues.help);
        m_strUnreadCatalogue = catalogues.unread;
        // Both catalogues or neither: one that did load is dropped when the search as a whole
        // failed.
        if (!catalogues.ok) {
            m_pMessageMap.reset();
            m_pHelpMap.reset();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is treated like unreadable catalogues, so the caller has one
        // failure to handle.
        m_pMessageMap.reset();
        m_pHelpMap.reset();
    }
    if (!m_pMessageMap || !m_pHelpMap) return false;
    // Raw pointers are handed out here, so ExitInstance must withdraw them before it frees the
    // catalogues.
    QVXSetLibraryCallbackCatalogues(m_pMessageMap.get(), m_pHelpMap.get());
    return true;
}

bool CQVSYSADMINApp::InitInstance() {
    // Every start that ends here says why on stderr too and ends non-zero,
    // so that a script sees it.
    m_nExitCode = 1;
    SetACPINoneSleep();
    // Settings come before catalogues because they give the folder to search, and catalogues
    // before the remaining checks because refusals take their text from them.
    ReadProductSettings();
    if (!LoadCatalogues()) {
        // Without its catalogues the program could show nothing at all, so
        // it says on its own why it ends.
        platform::ui::ReportStartupFault(
            "qvsysadmin", m_bProductSettingsRead ? platform::ui::MissingCatalogueText(m_strUnreadCatalogue)
                                                 : platform::ui::MissingProductSettingsText());
        return false;
    }

    // Made and owned in one step: of two programs starting together exactly
    // one owns it.
    const auto made = m_InstanceMutex.Create(kInstanceMutex, true);
    if (made == platform::sync::CreateResult::failed) {
        platform::ui::ReportStartupFault(
            "qvsysadmin", platform::text::sjis("多重起動を防ぐミューテックスを作成できません。"));
        return false;
    }
    if (made == platform::sync::CreateResult::alreadyExists || !m_InstanceMutex.IsOwned()) {
        // Closed at once, so this refused start does not keep the name alive while its message is
        // shown.
        m_InstanceMutex.Close();
        RefuseStart("MS_COM_0107");
        return false;
    }

    // The reason has already been reported through RefuseStart, so nothing is added here.
    if (!CheckActiveSystem()) return false;
    std::setlocale(LC_ALL, "");

    m_pMainFrame = CreateMainFrame(GetTemplateId());
    if (!m_pMainFrame) {
        platform::ui::TellOnTerminal("qvsysadmin", {}, m_strActiveSystemFile);
        return false;
    }
    m_pMainFrame->show();
    // Success is recorded only once the frame is shown; each earlier return leaves the 1 set at
    // the top.
    m_nExitCode = 0;
    return true;
}

void CQVSYSADMINApp::RefuseStart(const std::string& id, const std::string& file) {
    // Without a message catalogue the bare id is printed, so the terminal still gets something to
    // search for.
    platform::ui::TellOnTerminal("qvsysadmin", m_pMessageMap ? m_pMessageMap->GetMessage(id) : id, file);
    ShowMessageWindow(id);
}

std::unique_ptr<CQVXMainFrame> CQVSYSADMINApp::CreateMainFrame(int templateId) {
    auto frame = std::make_unique<CQVXMainFrame>(*this, templateId);
    // On failure the half-made frame is destroyed here and the caller sees only null.
    if (!frame->Create()) return nullptr;
    return frame;
}

bool CQVSYSADMINApp::CheckActiveSystem() {
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    // A missing list, an empty active name and a name without an entry all end as null and share
    // one refusal.
    CQVXEntrySystem* entry =
        list && !list->GetActiveSystem().empty() ? list->GetEntrySystem(list->GetActiveSystem()) : nullptr;
    if (!entry) {
        RefuseStart("MS_COM_ERR_0201", platform::registry::UserHiveFile());
        return false;
    }
    // A system a user created always carries a password.
    if (entry->GetEntryType() != 0 && entry->GetPassWord().empty()) {
        RefuseStart("MS_ADM_ERR_0201", platform::registry::UserHiveFile());
        return false;
    }
    CQVXSmfAccess access;
    int systemOpen = 0;
    CQVXSysManage* sys = nullptr;
    std::string file;
    // Stays null only for kOpened; the other steps listed each choose the message that ends the
    // start.
    const char* refusal = nullptr;
    switch (OpenActiveSystem(access, systemOpen, sys, &file)) {
        case QVXActiveSystemStep::kOpened: break;
        case QVXActiveSystemStep::kNoEntry: refusal = "MS_COM_ERR_0201"; break;
        case QVXActiveSystemStep::kMissing: refusal = "MS_COM_ERR_0202"; break;
        case QVXActiveSystemStep::kInUse: refusal = "MS_COM_0109"; break;
        case QVXActiveSystemStep::kOpenFailed: refusal = "MS_COM_ERR_0305"; break;
        case QVXActiveSystemStep::kUnreadable: refusal = "MS_COM_ERR_0306"; break;
        case QVXActiveSystemStep::kPasswordDiffers:
        case QVXActiveSystemStep::kPasswordDiffersEmptyEntry: refusal = "MS_COM_0110"; break;
    }
    if (refusal) {
        RefuseStart(refusal, file);
        return false;
    }
    // Remembered only after a successful check; InitInstance names this file on the terminal if
    // the frame then cannot be created.
    m_strActiveSystemFile = file;
    // Only a check: the frame opens the file again for the run.
    access.CloseSmf();
    return true;
}

int CQVSYSADMINApp::ExitInstance() {
    // The frame writes the system back and may still need the catalogues.
    m_pMainFrame.reset();
    QVXSetLibraryCallbackCatalogues(nullptr, nullptr);
    m_pMessageMap.reset();
    m_pHelpMap.reset();
    if (m_InstanceMutex.IsOpen()) {
        // Ownership is given up before the handle is closed, and only if this process has it.
        if (m_InstanceMutex.IsOwned()) m_InstanceMutex.Release();
        m_InstanceMutex.Close();
    }
    CQVXDllControl::Unload();
    return m_nExitCode;
}

void CQVSYSADMINApp::PumpWaitingMessages() {
    // Does nothing without a Qt application, since there is then no event queue to serve.
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int CQVSYSADMINApp::GetTemplateId() const {
    // Product type 4 alone selects the other template; type 0, left when the settings could not be
    // read, gets the ordinary one.
    return m_nProductType == 4 ? IDR_MAINFRAME_TRELLIS : IDR_MAINFRAME;
}

std::string CQVSYSADMINApp::GetDocumentTitle() const {
    // The id "default" in any letter case stands alone; an id "SYS1" on platform "P" gives
    // "SYS1(P)".
    if (platform::text::CompareNoCase(m_strSystemId, "Default") == 0) return m_strSystemId;
    return m_strSystemId + "(" + m_strPlatformName + ")";
}

// Sets or clears bit 0 and keeps the other bits: 4 becomes 5 and then 4 again. It is a flag and
// not a count, so one SetBusy(false) ends several SetBusy(true).
void CQVSYSADMINApp::SetBusy(bool busy) {
    if (busy)
        m_nBusy |= 1;
    else
        m_nBusy &= ~1;
    if (m_pMainFrame) m_pMainFrame->UpdateCommandStates();
}

void CQVSYSADMINApp::EnableCloseButton(bool enable) {
    if (m_pMainFrame) m_pMainFrame->EnableCloseButton(enable);
}

void CQVSYSADMINApp::OnAppAbout() {
    CQVXAboutDlg about(m_pMainFrame.get(), m_nProductType);
    about.DoModal();
}

void CQVSYSADMINApp::OnHelpFinder() {
    ShowHelpWindow("HP_ADM_0000");
}

// Returns 0 when no catalogue is loaded, and no window is shown in that case.
int CQVSYSADMINApp::ShowMessageWindow(const std::string& id) const {
    return m_pMessageMap ? m_pMessageMap->ShowMessageWindow(id) : 0;
}

void CQVSYSADMINApp::ShowHelpWindow(const std::string& id) const {
    if (m_pHelpMap) m_pHelpMap->ShowHelpWindow(id);
}
