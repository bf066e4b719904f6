// Encoding dialog of the copy-library expansion page.
#include "dbgen/dbbuild/CQVXDbEncodeDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dbgen/dbbuild/CQVXDbPropSheet.h"

// Shows three groups of radio buttons, for the encoding of alphanumeric items, the encoding of
// Japanese items and the byte order, and hands the choices back as short strings. The strings are
// preset before the dialog opens; OnInitDialog turns them into checked buttons, and OnOK turns the
// buttons back into strings. Cancelling leaves the strings as they were. The byte order can be
// chosen only while the Japanese encoding is not SJIS.
CQVXDbEncodeDlg::CQVXDbEncodeDlg(CQVXDbPropSheet* sheet, QWidget* parent)
    : Dialog(parent, IDD), m_pSheet(sheet) {}

CQVXDbEncodeDlg::~CQVXDbEncodeDlg() = default;

bool CQVXDbEncodeDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("ENCODING指定"));
    auto* layout = new QVBoxLayout(this);
    auto group = [&](const char* caption, std::initializer_list<std::pair<int, const char*>> radios) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        auto* boxLayout = new QHBoxLayout(box);
        auto* exclusive = new QButtonGroup(box);
        for (const auto& [id, text] : radios) {
            auto* radio = platform::ui::MakeControl<QRadioButton>(box, id, QString::fromUtf8(text));
            exclusive->addButton(radio);
            boxLayout->addWidget(radio);
        }
        layout->addWidget(box);
    };
    group("英数字項目のエンコードの指定",
          {{IDC_ALNUM_SJIS, "SJIS-シフトJIS(&S)"}, {IDC_ALNUM_UTF8, "UTF-8(&8)"}});
    group(
        "日本語項目のエンコードの指定",
        {{IDC_JPN_SJIS, "SJIS-シフトJIS(&J)"}, {IDC_JPN_UTF16, "UTF-16(&6)"}, {IDC_JPN_UTF32, "UTF-32(&3)"}});
    group("Unicode環境でのエンディアン",
          {{IDC_LE, "LE-リトルエンディアン(&L)"}, {IDC_BE, "BE-ビッグエンディアン(&B)"}});
    auto* buttons = new QHBoxLayout;
    auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QString::fromUtf8("OK"));
    auto* cancel =
        platform::ui::MakeControl<QPushButton>(this, platform::ui::IDCANCEL, QString::fromUtf8("キャンセル"));
    auto* help = platform::ui::MakeControl<QPushButton>(this, IDC_HELP, QString::fromUtf8("ヘルプ(&H)"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // Qt emits clicked for user actions but not for setChecked, so the presets below need the
    // separate UpdateEndian call.
    for (int id : {IDC_JPN_SJIS, IDC_JPN_UTF16, IDC_JPN_UTF32})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { UpdateEndian(); });

    // A preset that matches none of the compared words falls to SJIS or LE: "UTF16" checks
    // IDC_JPN_UTF16, but "UTF-16" would check IDC_JPN_SJIS.
    GetDlgItemAs<QRadioButton>(m_strAlnum == "UTF8" ? IDC_ALNUM_UTF8 : IDC_ALNUM_SJIS)->setChecked(true);
    GetDlgItemAs<QRadioButton>(m_strJapanese == "UTF16"   ? IDC_JPN_UTF16
                               : m_strJapanese == "UTF32" ? IDC_JPN_UTF32
                                                          : IDC_JPN_SJIS)
        ->setChecked(true);
    GetDlgItemAs<QRadioButton>(m_strEndian == "BE" ? IDC_BE : IDC_LE)->setChecked(true);
    UpdateEndian();
    return true;
}

void CQVXDbEncodeDlg::OnHelp() {
    // Without a sheet or a help map, the button and F1 do nothing.
    if (m_pSheet && m_pSheet->m_pHelpMap) m_pSheet->m_pHelpMap->ShowHelpWindow("HP_WRK_0715");
}

void CQVXDbEncodeDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXDbEncodeDlg::UpdateEndian() {
    // The buttons are only greyed, so the chosen byte order is still there when the user goes from
    // SJIS back to UTF-16.
    const bool sjis = GetDlgItemAs<QRadioButton>(IDC_JPN_SJIS)->isChecked();
    GetDlgItem(IDC_LE)->setEnabled(!sjis);
    GetDlgItem(IDC_BE)->setEnabled(!sjis);
}

void CQVXDbEncodeDlg::OnOK() {
    // The words stored here must match those that OnInitDialog compares, or a saved choice would
    // come back as the default.
    m_strAlnum = GetDlgItemAs<QRadioButton>(IDC_ALNUM_UTF8)->isChecked() ? "UTF8" : "SJIS";
    m_strJapanese = GetDlgItemAs<QRadioButton>(IDC_JPN_UTF16)->isChecked()   ? "UTF16"
                    : GetDlgItemAs<QRadioButton>(IDC_JPN_UTF32)->isChecked() ? "UTF32"
                                                                             : "SJIS";
    // Stored even while the endian choice is disabled.
    m_strEndian = GetDlgItemAs<QRadioButton>(IDC_BE)->isChecked() ? "BE" : "LE";
    EndDialog(platform::ui::IDOK);
}
