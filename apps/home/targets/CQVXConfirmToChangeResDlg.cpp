// The same-file-name question of the target selection.
#include "apps/home/targets/CQVXConfirmToChangeResDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/app/CQVHOMEApp.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::ToQString;

CQVXConfirmToChangeResDlg::CQVXConfirmToChangeResDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {}
CQVXConfirmToChangeResDlg::~CQVXConfirmToChangeResDlg() = default;

bool CQVXConfirmToChangeResDlg::OnInitDialog() {
    // Starts as cancelled, so closing without a decision leaves 0. The caller fills the five texts
    // before DoModal, because the fields copy them here.
    m_nAnswer = 0;
    setWindowTitle(ToQString(sjis("同名ファイルの確認")));
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(ToQString(sjis("同じ名前のファイルが別のフォルダから既に登録されています。\n"
                                              "一覧のファイルを追加するファイルに置き換えますか？")),
                               this);
    layout->addWidget(warning);
    auto* form = new QFormLayout;
    // A read-only edit still lets a long folder be scrolled and copied.
    auto field = [&](int id, const char* label, const std::string& text) {
        auto* edit = platform::ui::MakeControl<QLineEdit>(this, id, ToQString(text));
        edit->setReadOnly(true);
        edit->setMinimumWidth(420);
        form->addRow(ToQString(sjis(label)), edit);
    };
    field(IDC_FILE_NAME, "ファイル名:", m_strFileName);
    field(IDC_NEW_FOLDER, "追加するファイルの格納フォルダ:", m_strNewFolder);
    field(IDC_NEW_TIME, "追加するファイルの更新日時:", m_strNewTime);
    field(IDC_LISTED_FOLDER, "登録済みファイルの格納フォルダ:", m_strListedFolder);
    field(IDC_LISTED_TIME, "登録済みファイルの更新日時:", m_strListedTime);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto button = [&](int id, const char* text, void (CQVXConfirmToChangeResDlg::*handler)()) {
        auto* b = platform::ui::MakeControl<QPushButton>(this, id, ToQString(sjis(text)));
        // An auto-default button would take over Enter when it gets the focus. With this off,
        // Enter stays with the one button made default below.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
        return b;
    };
    button(IDC_REGISTER_ALL, "以降全て登録する(&A)", &CQVXConfirmToChangeResDlg::OnRegisterAll);
    button(IDC_REGISTER_THIS, "登録する(&Y)", &CQVXConfirmToChangeResDlg::OnRegisterThis)->setDefault(true);
    button(IDC_SKIP_THIS, "登録しない(&N)", &CQVXConfirmToChangeResDlg::OnSkipThis);
    // OnCancel leaves m_nAnswer alone, so the caller finds the 0 set above.
    button(platform::ui::IDCANCEL, "キャンセル", &CQVXConfirmToChangeResDlg::OnCancel);
    button(IDC_HELP, "ヘルプ(&H)", &CQVXConfirmToChangeResDlg::OnHelp);
    layout->addLayout(buttons);
    return true;
}

// The three deciding buttons all close the dialog with IDOK, the one that skips the file included.
// A caller has to read m_nAnswer; the result of DoModal does not tell register from skip.
void CQVXConfirmToChangeResDlg::Answer(int answer) {
    m_nAnswer = answer;
    EndDialog(platform::ui::IDOK);
}

void CQVXConfirmToChangeResDlg::OnRegisterAll() {
    Answer(1);
}
void CQVXConfirmToChangeResDlg::OnRegisterThis() {
    Answer(2);
}
void CQVXConfirmToChangeResDlg::OnSkipThis() {
    Answer(3);
}

void CQVXConfirmToChangeResDlg::OnHelp() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    // Without an application object or a help map the request is dropped silently.
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow("HP_TOP_1021");
}

void CQVXConfirmToChangeResDlg::keyPressEvent(QKeyEvent* event) {
    // F1 counts with no modifier held; other keys go on to the base dialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    platform::ui::Dialog::keyPressEvent(event);
}
