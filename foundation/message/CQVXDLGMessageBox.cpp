// The message dialog's layout, button styles and help link.
#include "foundation/message/CQVXDLGMessageBox.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {
// Texts hold CR LF line ends; the edit boxes want plain line feeds.
QString ForDisplay(const std::string& cp932) {
    // Just the CR LF pair is folded: "a\r\nb" becomes "a\nb", while a lone CR or LF stays as it
    // is.
    QString s = ToQString(cp932);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}
}  // namespace

CQVXDLGMessageBox::CQVXDLGMessageBox(QWidget* parent, const CQVXMessageInformation& entry,
                                     const std::string& helpFolder)
    : Dialog(parent, IDD), m_entry(entry), m_strHelpFolder(QVXTrimHelpFolder(helpFolder)) {}

CQVXDLGMessageBox::~CQVXDLGMessageBox() = default;

// Creates and lays out the controls, fills the three text boxes from m_entry, then lets the
// message style decide which answer buttons appear and what they return.
bool CQVXDLGMessageBox::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("メッセージ"));
    setFont(QFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
    // 279 x 133 dialog units at this font.
    resize(420, 216);

    auto* typeBox = MakeControl<QLineEdit>(this, IDC_EDIT_TYPE);
    typeBox->setReadOnly(true);
    auto* messageBox = MakeControl<QPlainTextEdit>(this, IDC_EDIT_MESSAGE);
    messageBox->setReadOnly(true);
    messageBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* supplyBox = MakeControl<QPlainTextEdit>(this, IDC_EDIT_SUPPLY);
    supplyBox->setReadOnly(true);

    auto* left = MakeControl<QPushButton>(this, IDC_BUTTON_LEFT);
    auto* middle = MakeControl<QPushButton>(this, IDC_BUTTON_MIDDLE);
    auto* right = MakeControl<QPushButton>(this, IDC_BUTTON_RIGHT);
    auto* detail = MakeControl<QPushButton>(this, IDC_BUTTON_DETAIL, QString::fromUtf8("詳細情報"));
    // With auto-default off, a button does not become the default merely by taking the focus; the
    // style's choice further down stays in force.
    for (QPushButton* b : {left, middle, right, detail}) {
        b->setAutoDefault(false);
        b->setFixedWidth(75);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("メッセージ種別:"), this));
    layout->addWidget(typeBox);
    layout->addWidget(new QLabel(QString::fromUtf8("メッセージ内容:"), this));
    // Spare height is shared two to one between this box and the supplement box.
    layout->addWidget(messageBox, 2);
    layout->addWidget(new QLabel(QString::fromUtf8("補足:"), this));
    layout->addWidget(supplyBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(left);
    buttons->addWidget(middle);
    buttons->addWidget(right);
    buttons->addSpacing(12);
    buttons->addWidget(detail);
    layout->addLayout(buttons);

    typeBox->setText(ForDisplay(m_entry.GetMessageType()));
    messageBox->setPlainText(ForDisplay(m_entry.GetMessage()));
    supplyBox->setPlainText(ForDisplay(m_entry.GetMessageSupply()));

    // Left, middle and right answer buttons of each style, and which of them
    // is the default (0 left, 1 middle); unknown styles are style 0.
    struct Style {
        ButtonSpec buttons[3];
        int defaultButton;
    };
    // The row index is the style number, so the order of the rows matters. Style 4, for example,
    // hides the left button, shows はい in the middle as the default and いいえ on the right.
    // defaultButton must name a slot that has a caption, because SetUpButton hides the others. A
    // new row also needs the upper bound of the check below raised.
    static const Style kStyles[] = {
        {{{nullptr, 0}, {"OK", IDOK}, {nullptr, 0}}, 1},
        {{{nullptr, 0}, {"OK", IDOK}, {"キャンセル", IDCANCEL}}, 1},
        {{{"失敗", IDABORT}, {"再試行", IDRETRY}, {"無視", IDIGNORE}}, 1},
        {{{"はい", IDYES}, {"いいえ", IDNO}, {"キャンセル", IDCANCEL}}, 0},
        {{{nullptr, 0}, {"はい", IDYES}, {"いいえ", IDNO}}, 1},
        {{{nullptr, 0}, {"再試行", IDRETRY}, {"キャンセル", IDCANCEL}}, 1},
    };
    int styleNo = m_entry.GetMessageStyle();
    // The range check comes before the table is indexed: -1 or 6 selects row 0, a single OK
    // button.
    const Style& style = kStyles[(styleNo >= 0 && styleNo <= 5) ? styleNo : 0];
    QPushButton* answer[3] = {left, middle, right};
    for (int i = 0; i < 3; ++i) SetUpButton(answer[i], style.buttons[i]);
    QPushButton* def = answer[style.defaultButton];
    def->setDefault(true);
    def->setFocus();

    // Help type 0 has no details to offer, so its button is hidden; for other types OnDetail
    // decides what happens.
    detail->setVisible(m_entry.GetHelpType() != 0);
    connect(detail, &QPushButton::clicked, this, [this] { OnDetail(); });
    return true;
}

void CQVXDLGMessageBox::SetUpButton(QPushButton* button, const ButtonSpec& spec) {
    if (!spec.caption) {
        // A button the style does not show answers nothing, even when clicked.
        button->setVisible(false);
        return;
    }
    button->setText(QString::fromUtf8(spec.caption));
    // The result is copied into the lambda, so the click handler does not depend on the spec
    // reference after this method returns. EndDialog passes it on as the answer.
    int result = spec.result;
    connect(button, &QPushButton::clicked, this, [this, result] { EndDialog(result); });
}

// The address is handed over unresolved, with the help folder beside it. Unlike
// CQVXMessageInformation::ShowHelpWindow, this does not look for the page first.
void CQVXDLGMessageBox::OnDetail() {
    // The dialog stays open; a shell failure is not reported.
    if (m_entry.GetHelpType() == 1) ShellOpen(m_entry.GetHelpAdrress(), m_strHelpFolder);
}
