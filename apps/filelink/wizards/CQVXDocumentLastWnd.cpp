// The final wizard page as a window.
#include "apps/filelink/wizards/CQVXDocumentLastWnd.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "apps/filelink/wizards/QVXWizardSummary.h"
#include "platform/text/sjis.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

namespace {

// Builds the closing wizard page and keeps its text in step with the answers held in Info().
// OnInitDialog creates the controls once and shows the painted picture that belongs to the
// document family. OnSetActive rewrites heading and summary on every activation, because the user
// may have gone back and changed something. Finish is passed to m_Page, whose numeric result is
// turned into the bool this window returns.
QPixmap FamilyPicture(QColor top) {
    QPixmap picture(110, 240);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, picture.width(), picture.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, QColor(0xf4, 0xf4, 0xf4));
    p.fillRect(picture.rect(), fill);
    p.setPen(QColor(255, 255, 255, 170));
    // At a width of 110 the lines fall at x = 14, 38, 62 and 86; the next step, 110, is already
    // outside.
    for (int x = 14; x < picture.width(); x += 24) p.drawLine(x, 20, x, picture.height() - 20);
    return picture;
}

}  // namespace

CQVXDocumentLastWnd::CQVXDocumentLastWnd(const std::string& title) : CQVXWizardPage(IDD, title) {}

bool CQVXDocumentLastWnd::OnInitDialog() {
    auto* pictures = new QVBoxLayout;
    const std::pair<int, QColor> bitmaps[] = {{IDC_BMP_DESIGN, QColor(0x1f, 0x4e, 0x8c)},
                                              {IDC_BMP_LIST, QColor(0x2e, 0x7d, 0x32)},
                                              {IDC_BMP_EXAMINE, QColor(0x8c, 0x4a, 0x1f)}};
    for (const auto& [id, colour] : bitmaps) {
        auto* label = MakeControl<QLabel>(this, id);
        label->setPixmap(FamilyPicture(colour));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pictures->addWidget(label);
    }
    pictures->addStretch(1);
    auto* heading = MakeControl<QLabel>(this, IDC_HEADING);
    heading->setWordWrap(true);
    auto* summary = MakeControl<QPlainTextEdit>(this, IDC_SUMMARY);
    summary->setReadOnly(true);
    // The summary lines up its lists by columns.
    summary->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    summary->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addWidget(summary, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(right, 1);
    // The family is read here once, so the picture is fixed for the life of the page. A value
    // outside 1 to 3 hides all three pictures.
    const int family = Info().m_nDocFamily;
    Show(IDC_BMP_DESIGN, family == 1);
    Show(IDC_BMP_LIST, family == 2);
    Show(IDC_BMP_EXAMINE, family == 3);
    return true;
}

bool CQVXDocumentLastWnd::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH);
    SetHelpNumber(8, 7, 7);
    // The family is added to 20758 below, giving string 20759, 20760 or 20761. Any value outside 1
    // to 3 is treated as 1, so the sum stays within these three.
    const int family = Info().m_nDocFamily >= 1 && Info().m_nDocFamily <= 3 ? Info().m_nDocFamily : 1;
    if (auto* heading = GetDlgItemAs<QLabel>(IDC_HEADING))
        heading->setText(platform::ui::ToQString(
            platform::text::Format(QVXWizardString(20849).c_str(), QVXWizardString(20758 + family).c_str())));
    if (auto* summary = GetDlgItemAs<QPlainTextEdit>(IDC_SUMMARY))
        summary->setPlainText(platform::ui::ToQString(QVXFinalSummary(Info(), App().m_nProductType)));
    return true;
}

// Only a result of exactly 1 counts as finished; other values are reported as false.
bool CQVXDocumentLastWnd::OnWizardFinish() {
    return m_Page.OnWizardFinish() == 1;
}
