// Shared frame of the list option dialogs.
#include "apps/common/CQVXListOptionFrame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::MakeControl;

// Builds the window of a list option dialog around controls that a derived class supplies, and
// routes the three buttons and F1. OnInitDialog calls BuildControls before LoadControls, so the
// controls exist when the record is shown in them. The way back runs through StoreControls, which
// is called here from OnOK alone. The Help button and F1 both end in ShowHelp with the topic kept
// since construction. The small helpers reach controls by the ids given to MakeControl.
CQVXListOptionFrame::CQVXListOptionFrame(QWidget* parent, int templateId, const char* caption,
                                         const char* helpTopic)
    : platform::ui::Dialog(parent, templateId), m_strCaption(caption), m_strHelpTopic(helpTopic) {}

bool CQVXListOptionFrame::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(m_strCaption.c_str()));
    auto* layout = new QVBoxLayout(this);
    BuildControls(layout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [&](int id, const char* text) {
        auto* b = MakeControl<QPushButton>(this, id, QString::fromUtf8(text));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* ok = button(platform::ui::IDOK, "OK");
    QPushButton* cancel = button(platform::ui::IDCANCEL, "キャンセル");
    QPushButton* help = button(IDC_HELP, "ヘルプ");
    ok->setDefault(true);
    // OnOK is virtual, so a derived dialog's own version runs on the click.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    layout->addLayout(buttons);
    LoadControls();
    return true;
}

void CQVXListOptionFrame::OnOK() {
    // Stored before the dialog ends, so the record is already filled when the caller sees IDOK.
    StoreControls();
    EndDialog(platform::ui::IDOK);
}

void CQVXListOptionFrame::OnHelp() {
    ShowHelp(m_strHelpTopic);
}

bool CQVXListOptionFrame::OnHelpInfo() {
    OnHelp();
    return true;
}

void CQVXListOptionFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelpInfo();
        // The base handler is skipped, so F1 is handled once only.
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXListOptionFrame::Check(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

bool CQVXListOptionFrame::IsChecked(int id) const {
    return platform::ui::IsControlChecked(this, id);
}

void CQVXListOptionFrame::Enable(int id, bool on) {
    // An id without a control is ignored, so a dialog may lack it.
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

void CQVXListOptionFrame::Hide(int id) {
    if (QWidget* w = GetDlgItem(id)) w->hide();
}
