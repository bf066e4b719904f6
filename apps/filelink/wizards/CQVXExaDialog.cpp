// Shared parts of the investigation option dialogs.
#include "apps/filelink/wizards/CQVXExaDialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "apps/filelink/app/CQVFILELINKApp.h"

using platform::ui::MakeControl;

CQVXExaDialog::CQVXExaDialog(QWidget* parent, int templateId, const char* captionUtf8, const char* helpTopic,
                             int helpId)
    : Dialog(parent, templateId), m_pCaption(captionUtf8), m_strHelpTopic(helpTopic), m_nHelpId(helpId) {}

CQVFILELINKApp& CQVXExaDialog::App() const {
    return *CQVFILELINKApp::GetApp();
}

CQVXOutInfomation& CQVXExaDialog::Info() const {
    return App().m_OutInfo;
}

int CQVXExaDialog::Message(const std::string& id) const {
    return App().m_pMessageMap ? App().m_pMessageMap->ShowMessageWindow(id) : 0;
}

void CQVXExaDialog::AddButtons(QBoxLayout* layout) {
    setWindowTitle(QString::fromUtf8(m_pCaption));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString::fromUtf8("OK"));
    ok->setDefault(true);
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, QString::fromUtf8("キャンセル"));
    auto* help = MakeControl<QPushButton>(this, m_nHelpId, QString::fromUtf8("ヘルプ(&H)"));
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

void CQVXExaDialog::OnHelp() {
    if (App().m_pHelpMap) App().m_pHelpMap->ShowHelpWindow(m_strHelpTopic);
}

void CQVXExaDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}

void CQVXExaDialog::Check(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

bool CQVXExaDialog::IsChecked(int id) const {
    return platform::ui::IsControlChecked(this, id);
}

void CQVXExaDialog::Enable(int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}

bool CQVXExaDialog::IsEnabled(int id) const {
    QWidget* w = GetDlgItem(id);
    return w && w->isEnabled();
}
