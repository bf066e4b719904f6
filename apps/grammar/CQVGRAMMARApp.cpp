// Start-up of the grammar editor.
#include "apps/grammar/CQVGRAMMARApp.h"

#include <cassert>

#include "apps/grammar/CAboutDlg.h"
#include "apps/grammar/CFlxEditDoc.h"
#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/CFlxPrmAnalyze.h"
#include "apps/grammar/CMainFrame.h"
#include "apps/grammar/QVGrammarResource.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/app_start.h"

namespace {
// Owner: the CQVGRAMMARApp under construction; one per process.
CQVGRAMMARApp* g_app = nullptr;
}  // namespace

// Starts the grammar editor, owns its document, frame and message catalogues, and gives the other
// parts one way to show messages. The constructor registers the object, and GrammarApp hands it
// out until the destructor is done, so it must not be called outside that span. InitInstance
// checks the command line, builds document and window, loads the catalogues and only then opens
// the grammar, because messages need a loaded catalogue. ShowMessage and ShowMessageArg return 0
// while there is none.
CQVGRAMMARApp& GrammarApp() {
    assert(g_app);
    return *g_app;
}

CQVGRAMMARApp::CQVGRAMMARApp() : m_strProgramFolder(platform::fs::ExecutableFolder()) {
    g_app = this;
}

CQVGRAMMARApp::~CQVGRAMMARApp() {
    // The frame goes before the document because its view was built on a pointer to that document.
    // The registration is dropped last, so GrammarApp still works while these parts are being
    // destroyed.
    m_pFrame.reset();
    m_pDoc.reset();
    m_pMessageMap.reset();
    m_pHelpMap.reset();
    if (g_app == this) g_app = nullptr;
}

CFlxEditView* CQVGRAMMARApp::GetView() const {
    return m_pFrame ? m_pFrame->GetView() : nullptr;
}

int CQVGRAMMARApp::LoadCatalogues() {
    const std::string messageName = qvgrammar::kMessageFileName;
    const std::string helpName = qvgrammar::kHelpFileName;
    std::string productDir;
    CQVXRegAccess access;
    // Without machine settings productDir stays empty, which line by line leads to the other
    // startup text in ReportCatalogueFault.
    if (CQVXLocalMachine* machine = access.ReadLocalMachine()) productDir = machine->GetProductDir();
    // Beside the program first; the installed catalogues live in the product
    // folder. A catalogue that could not be read would leave every message
    // unshown (and Cancel would quit without its save question).
    QVXCatalogueSearch search;
    search.messageName = messageName;
    search.helpName = helpName;
    search.folders = {m_strProgramFolder, productDir};
    search.fallback = QVXCatalogueFallback::lastFolder;
    search.failure = QVXCatalogueFailure::noEntries;
    QVXCatalogues catalogues = QVXLoadCatalogues(search);
    m_pMessageMap = std::move(catalogues.messages);
    m_pHelpMap = std::move(catalogues.help);
    m_strUnreadCatalogue = catalogues.unread;
    // Kept so that ReportCatalogueFault can tell missing product settings from a catalogue that
    // could not be read.
    m_bProductSettingsRead = !productDir.empty();
    return m_strUnreadCatalogue.empty() ? 1 : 0;
}

void CQVGRAMMARApp::ReportCatalogueFault() {
    m_bStartupFault = true;
    platform::ui::ReportStartupFault(
        "qvgrammar", m_bProductSettingsRead ? platform::ui::MissingCatalogueText(m_strUnreadCatalogue)
                                            : platform::ui::MissingProductSettingsText());
}

bool CQVGRAMMARApp::InitInstance(const std::vector<std::string>& args) {
    CFlxPrmAnalyze cmdInfo;
    cmdInfo.ParseCommandLine(args);
    if (!cmdInfo.IsValid()) {
        // The catalogues are needed here just to explain the refusal. No arguments at all, or
        // three of them, end up here.
        if (LoadCatalogues())
            ShowMessage("MS_GRM_ERR_0001");
        else
            ReportCatalogueFault();
        return false;
    }

    m_pDoc = std::make_unique<CFlxEditDoc>();
    // The document comes first since the frame passes it to the view; the view is then made known
    // to the document.
    m_pFrame = std::make_unique<CMainFrame>(m_pDoc.get());
    m_pDoc->SetView(m_pFrame->GetView());
    m_pFrame->show();

    if (!LoadCatalogues()) {
        m_pFrame.reset();
        m_pDoc.reset();
        ReportCatalogueFault();
        return false;
    }

    m_pDoc->m_strGrammarPath = cmdInfo.m_strGrammarFile;
    m_pDoc->m_strSourcePath = cmdInfo.m_strSourceFile;
    if (cmdInfo.m_strSourceFile.empty()) {
        m_pDoc->OnOpenDocument(cmdInfo.m_strGrammarFile);
    } else {
        // With two files the content comes from the source file, while the grammar path stays the
        // first argument, which also gives the title. The source path is set again so that it
        // holds the argument whatever opening did to it.
        m_pDoc->OnOpenDocument(cmdInfo.m_strSourceFile);
        m_pDoc->m_strSourcePath = cmdInfo.m_strSourceFile;
    }
    m_pDoc->SetTitle(platform::fs::FileName(cmdInfo.m_strGrammarFile));
    return true;
}

void CQVGRAMMARApp::OnAppAbout() {
    CAboutDlg dlg(m_pFrame.get());
    dlg.DoModal();
}

int CQVGRAMMARApp::ShowMessage(const std::string& id) const {
    return m_pMessageMap ? m_pMessageMap->ShowMessageWindow(id) : 0;
}

int CQVGRAMMARApp::ShowMessageArg(const std::string& id, const std::string& arg) const {
    if (!m_pMessageMap) return 0;
    const std::string format = m_pMessageMap->GetMessage(id);
    // The catalogue text is the format; its only placeholder is the argument.
    std::string text;
    // Fills in the argument by hand instead of using a printf call: "%s: 50%%" with "a.txt" gives
    // "a.txt: 50%". The inserted argument is not scanned again, so a percent sign in a path stays
    // as it is. Any other use of "%" is copied unchanged.
    for (size_t i = 0; i < format.size();) {
        const size_t len = platform::text::CharLen(format, i);
        if (len == 1 && format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                text += arg;
                i += 2;
                continue;
            }
            if (format[i + 1] == '%') {
                text += '%';
                i += 2;
                continue;
            }
        }
        text.append(format, i, len);
        i += len;
    }
    return m_pMessageMap->ShowMessageWindow(id, text);
}

void CQVGRAMMARApp::ShowHelp() const {
    if (m_pHelpMap) m_pHelpMap->ShowHelpWindow(qvgrammar::kHelpId);
}
