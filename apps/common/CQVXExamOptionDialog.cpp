// Shared parts of the investigation option dialogs.
#include "apps/common/CQVXExamOptionDialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

using platform::ui::MakeControl;

// Gives the option dialogs their title, their OK, cancel and help buttons, and access to controls
// by id. The constructor only stores the texts and the help data; AddButtons uses them and places
// the row at the end of the layout it is given. The form classes tick, read and enable their
// controls through the small helpers below.
CQVXExamOptionDialog::CQVXExamOptionDialog(QWidget* parent, int templateId, const char* captionUtf8,
                                           const char* helpTopic, int helpId, const char* helpTextUtf8)
    : Dialog(parent, templateId),
      m_pCaption(captionUtf8),
      m_strHelpTopic(helpTopic),
      m_nHelpId(helpId),
      m_pHelpText(helpTextUtf8) {}

void CQVXExamOptionDialog::AddButtons(QBoxLayout* layout) {
    setWindowTitle(QString::fromUtf8(m_pCaption));
    auto* row = new QHBoxLayout;
    // The stretch comes first and so pushes the three buttons to the right.
    row->addStretch(1);
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString::fromUtf8("OK"));
    ok->setDefault(true);
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, QString::fromUtf8("キャンセル"));
    auto* help = MakeControl<QPushButton>(this, m_nHelpId, QString::fromUtf8(m_pHelpText));
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

void CQVXExamOptionDialog::OnHelp() {
    ShowHelp(m_strHelpTopic);
}

// F1 does the same as the help button and goes no further; other keys are left to the base class.
void CQVXExamOptionDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}

void CQVXExamOptionDialog::Check(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

bool CQVXExamOptionDialog::IsChecked(int id) const {
    return platform::ui::IsControlChecked(this, id);
}

// An id without a control is skipped silently, so a wrong id shows no error here.
void CQVXExamOptionDialog::Enable(int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

// A missing control counts as not enabled.
bool CQVXExamOptionDialog::IsEnabled(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}

// Qt gives no focus to a disabled widget, so the control has to be enabled first.
void CQVXExamOptionDialog::Focus(int id) {
    if (QWidget* w = GetDlgItem(id)) w->setFocus();
}
