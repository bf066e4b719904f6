// Shared frame of the list option dialogs.
#include "apps/filelink/wizards/CQVXListOptionDlg.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

CQVXListOptionDlg::CQVXListOptionDlg(QWidget* parent, int templateId, const char* caption,
                                     const char* helpTopic)
    : platform::ui::Dialog(parent, templateId), m_strCaption(caption), m_strHelpTopic(helpTopic) {}

CQVXOutInfomation& CQVXListOptionDlg::Info() const {
    return CQVFILELINKApp::GetApp()->m_OutInfo;
}

bool CQVXListOptionDlg::OnInitDialog() {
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
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    layout->addLayout(buttons);
    LoadControls();
    return true;
}

void CQVXListOptionDlg::OnOK() {
    StoreControls();
    EndDialog(platform::ui::IDOK);
}

void CQVXListOptionDlg::OnHelp() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow(m_strHelpTopic);
}

bool CQVXListOptionDlg::OnHelpInfo() {
    OnHelp();
    return true;
}

void CQVXListOptionDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelpInfo();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXListOptionDlg::Check(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

bool CQVXListOptionDlg::IsChecked(int id) const {
    return platform::ui::IsControlChecked(this, id);
}

void CQVXListOptionDlg::Enable(int id, bool on) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(on);
}
