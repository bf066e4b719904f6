// Shared behaviour of the print manager's pages.
#include "apps/printmgr/CQVXWizardPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>

#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "apps/printmgr/CQVXWizardSheet.h"
#include "apps/printmgr/QVPrintMgrResource.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

// Gives the wizard pages their common ground: a pointer to the sheet, a step number, and text
// access to controls by id. On activation a page sets the sheet's buttons and writes its step
// there, and help is then answered by the sheet from that step. The constructor only stores the
// sheet pointer, because the pages are built while the sheet itself is still under construction.
CQVXWizardPage::CQVXWizardPage(CQVXWizardSheet* sheet, int templateId, int titleId, uint8_t step)
    : PropertyPage(templateId, QVPrintMgrLoadString(titleId)), m_pSheet(sheet), m_byStep(step) {
    SetHelpButton(true);
}

CQVXWizardPage::~CQVXWizardPage() = default;

CQVPRINTMGRApp* CQVXWizardPage::App() const {
    return m_pSheet->GetApp();
}

int CQVXWizardPage::Message(const char* id) const {
    // Without an application object nothing is shown and the result is 0.
    return App() ? App()->ShowMessageWindow(id) : 0;
}

// Overrides call this first; without it the sheet would keep the buttons and the help step of the
// page shown before.
bool CQVXWizardPage::OnSetActive() {
    using namespace platform::ui;
    // Step 1 has nothing to go back to and step 5 ends the run, so steps 2 to 4 get both Back and
    // Next.
    const unsigned buttons = m_byStep == 1   ? PSWIZB_NEXT
                             : m_byStep == 5 ? PSWIZB_BACK | PSWIZB_FINISH
                                             : PSWIZB_BACK | PSWIZB_NEXT;
    m_pSheet->SetWizardButtons(buttons);
    m_pSheet->m_byStep = m_byStep;
    return true;
}

bool CQVXWizardPage::OnCommandHelp() {
    m_pSheet->ShowStepHelp();
    return true;
}

// Tries a single-line edit, then a multi-line one; an id that is neither, or has no control yet,
// gives an empty text.
std::string CQVXWizardPage::GetItemText(int id) const {
    if (auto* edit = GetDlgItemAs<QLineEdit>(id)) return FromQString(edit->text());
    if (auto* text = GetDlgItemAs<QPlainTextEdit>(id)) return FromQString(text->toPlainText());
    return {};
}

void CQVXWizardPage::SetItemText(int id, const std::string& text) {
    if (auto* edit = GetDlgItemAs<QLineEdit>(id))
        edit->setText(ToQString(text));
    else if (auto* multi = GetDlgItemAs<QPlainTextEdit>(id))
        multi->setPlainText(ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QWidget* CQVXWizardPage::MakePicture() {
    // A new pixmap has undefined content, so the gradient has to cover all of it before the
    // drawing starts.
    QPixmap picture(110, 250);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, picture.height());
    fill.setColorAt(0, QColor(0x2a, 0x5d, 0x8f));
    fill.setColorAt(1, QColor(0xb4, 0xcf, 0xe8));
    p.fillRect(picture.rect(), fill);
    // A sheet coming out of a printer.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(33, 70, 44, 56);
    p.setBrush(QColor(70, 72, 80));
    // Drawn after the sheet so that it hides the sheet's lower edge: the paper spans y 70 to 126
    // and the printer body begins at 120.
    p.drawRoundedRect(18, 120, 74, 36, 5, 5);
    p.setPen(QColor(0x2a, 0x5d, 0x8f));
    for (int y = 80; y < 118; y += 8) p.drawLine(39, y, 71, y);
    // The painter must let go of the pixmap before the label takes it.
    p.end();
    auto* label = platform::ui::MakeControl<QLabel>(this, IDB_WIZARD);
    label->setPixmap(picture);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}
