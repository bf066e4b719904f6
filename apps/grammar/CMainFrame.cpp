// The editor's frame window.
#include "apps/grammar/CMainFrame.h"

#include <QCloseEvent>

#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/QVGrammarResource.h"
#include "platform/ui/qt_text.h"

CMainFrame::CMainFrame(CFlxEditDoc* doc) {
    setGeometry(150, 50, 800, 700);
    setWindowIcon(qvgrammar::ProgramIcon());
    m_pView = new CFlxEditView(doc, this);
    setCentralWidget(m_pView);
    UpdateTitle("");
    m_pView->OnInitialUpdate();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::UpdateTitle(const std::string& documentTitle) {
    const QString title = platform::ui::ToQString(qvgrammar::WindowTitle());
    setWindowTitle(documentTitle.empty() ? title : platform::ui::ToQString(documentTitle) + " - " + title);
}

void CMainFrame::CloseForGood() {
    m_bClosing = true;
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_bClosing) {
        event->accept();
        return;
    }
    // The close box never closes by itself: the view commits the field in
    // hand and asks whether to save. A close asked for meanwhile cannot run
    // inside this one, so its answer is taken here.
    m_pView->CloseFromFrame();
    if (m_bClosing)
        event->accept();
    else
        event->ignore();
}
