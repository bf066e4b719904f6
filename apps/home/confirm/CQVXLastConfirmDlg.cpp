// The final confirmation of an output run: caption, picture, header and text
// by the run's document category.
#include "apps/home/confirm/CQVXLastConfirmDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/common/QVXRunSettings.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/runs/QVXSettingWords.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;
using platform::ui::ToQString;
namespace rs = QVXRunSetting;
using W = QVXSettingWords;

namespace {

// Composes the text that sums up an output run and shows it in a modal dialog, which ends with
// IDOK to start the run or IDCANCEL to give it up. OnInitDialog builds the controls, lets the
// category choose title, picture and one of three text builders, and has DoDataExchange copy the
// result into the controls last. Until then the text is Shift_JIS with CR LF. Line converts only
// its format, so values must already be Shift_JIS. A builder that opens the active system also
// closes it.
std::string Line(const char* format, const std::string& value) {
    return platform::text::Format(sjis(format).c_str(), value.c_str());
}

// Eight ideographic spaces: a further value stands under the first one of
// its label.
std::string UnderLabel() {
    return sjis("　　　　　　　　");
}

// The condition strings after their label: the first on the label's line,
// each further one on a line of its own under it.
std::string ConditionLines(const std::vector<std::string>& strings) {
    // For the conditions A and B this gives the label, ＋A and a line end, then eight wide spaces,
    // ＋B and a line end. The strings are appended unconverted, so they must be Shift_JIS already.
    std::string out = sjis("　絞り込み条件：");
    for (size_t i = 0; i < strings.size(); ++i)
        out += (i ? UnderLabel() : std::string()) + sjis("＋") + strings[i] + "\r\n";
    // No condition still ends the label's line.
    if (strings.empty()) out += "\r\n";
    return out;
}

// The pictures of the categories: a page with what the category's documents
// hold (diagrams, a table, a cross table).
QPixmap CategoryPicture(int bitmap) {
    // Drawn in code at a fixed size, so no image resource is needed. The coordinates below are
    // pixels within these 129 by 292.
    QPixmap picture(129, 292);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 292);
    // The last tone serves every value other than the design and list pictures, as does the last
    // branch of the drawing below.
    const QColor tone = bitmap == CQVXLastConfirmDlg::IDB_DESIGN ? QColor(40, 90, 170)
                        : bitmap == CQVXLastConfirmDlg::IDB_LIST ? QColor(30, 130, 80)
                                                                 : QColor(170, 90, 30);
    sky.setColorAt(0, tone.lighter(170));
    sky.setColorAt(1, tone);
    p.fillRect(picture.rect(), sky);
    const QRect page(18, 60, 93, 124);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    // The offset copy comes first and the page covers most of it, which leaves a 6 pixel edge
    // looking like a shadow.
    p.drawRect(page.translated(6, 6));
    p.drawRect(page);
    p.setPen(QPen(tone.darker(130), 1.5));
    if (bitmap == CQVXLastConfirmDlg::IDB_DESIGN) {
        // A structure diagram: a box calling three.
        p.drawRect(48, 72, 34, 16);
        // The boxes start at x 24, 54 and 84 and are 22 wide. Each line runs from the bottom
        // middle of the upper box to about the middle of a lower one, at x 34, 64 and 94.
        for (int i = 0; i < 3; ++i) {
            p.drawLine(65, 88, 34 + i * 30, 110);
            p.drawRect(24 + i * 30, 110, 22, 14);
        }
        for (int y = 140; y < 176; y += 8) p.drawLine(28, y, 100, y);
    } else if (bitmap == CQVXLastConfirmDlg::IDB_LIST) {
        for (int y = 72; y <= 172; y += 12) p.drawLine(26, y, 104, y);
        p.drawLine(26, 72, 26, 172);
        p.drawLine(56, 72, 56, 172);
        p.drawLine(104, 72, 104, 172);
    } else {
        // A cross table with its marks.
        for (int i = 0; i <= 5; ++i) {
            p.drawLine(26, 72 + i * 20, 104, 72 + i * 20);
            p.drawLine(26 + i * 16, 72, 26 + i * 16, 172);
        }
        // The marks are placed by column and row, counted from 0, at the middle of a cell: 34 is
        // 26 + 8 and 82 is 72 + 10, so column 1, row 1 lies at (50, 102). Row 0 and column 0 stay
        // free, like the headings of a table.
        p.setBrush(tone);
        for (auto [c, r] : {std::pair{1, 1}, {2, 3}, {3, 2}, {4, 4}, {1, 4}})
            p.drawEllipse(QPointF(34 + c * 16, 82 + r * 20), 3, 3);
    }
    return picture;
}

}  // namespace

// No control exists yet after this; they are made in OnInitDialog. The title set here remains only
// for a category other than 1 to 3.
CQVXLastConfirmDlg::CQVXLastConfirmDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {
    setWindowTitle(ToQString(sjis("最終確認")));
    // A modal frame with a title bar and no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

CQVXLastConfirmDlg::~CQVXLastConfirmDlg() = default;

// Must run before the member pointers are used, so OnInitDialog calls it first. The header text
// given here is a first value that DoDataExchange replaces before the dialog is used.
void CQVXLastConfirmDlg::BuildControls() {
    namespace ui = platform::ui;
    // The three pictures differ only in control id and bitmap id. Each is painted once here, and
    // choosing one later only changes visibility.
    auto picture = [this](int id, int bitmap) {
        auto* label = ui::MakeControl<QLabel>(this, id);
        label->setPixmap(CategoryPicture(bitmap));
        label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        return label;
    };
    m_pDesignPicture = picture(IDC_DESIGN_PICTURE, IDB_DESIGN);
    m_pListPicture = picture(IDC_LIST_PICTURE, IDB_LIST);
    m_pInvestigationPicture = picture(IDC_INVESTIGATION_PICTURE, IDB_INVESTIGATION);
    m_pHeader =
        ui::MakeControl<QLabel>(this, IDC_HEADER, ToQString(sjis("下記の情報でドキュメントを出力します。")));
    m_pHeader->setWordWrap(true);
    m_pTextEdit = ui::MakeControl<QPlainTextEdit>(this, IDC_TEXT);
    m_pTextEdit->setReadOnly(true);
    m_pTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, the indents built from wide spaces keep their columns, and a long path is
    // reached by scrolling sideways.
    m_pTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pTextEdit->setMinimumSize(460, 270);

    // Column 0 holds the pictures over two rows, column 1 the header above the text. The stretch
    // factors give extra space to the text, and the buttons take a row below both columns.
    auto* grid = new QGridLayout(this);
    // The three pictures lie on top of each other.
    for (QLabel* label : {m_pDesignPicture, m_pListPicture, m_pInvestigationPicture})
        grid->addWidget(label, 0, 0, 2, 1);
    grid->addWidget(m_pHeader, 0, 1);
    grid->addWidget(m_pTextEdit, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* run = ui::MakeControl<QPushButton>(this, ui::IDOK, ToQString(sjis("実行(&E)")));
    // Enter starts the run. In a Qt dialog an auto-default button takes Enter over when it gets
    // the focus, so this is switched off for the other two buttons.
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, [this] { EndDialog(platform::ui::IDOK); });
    auto* cancel = ui::MakeControl<QPushButton>(this, ui::IDCANCEL, ToQString(sjis("キャンセル")));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { EndDialog(platform::ui::IDCANCEL); });
    auto* help = ui::MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ(&H)")));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    for (QPushButton* b : {run, cancel, help}) buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

// Copies one way only, from the members to the controls, so it must be called again after either
// string changes. A CR is dropped only when an LF follows: "A\r\nB" becomes "A\nB", while a lone
// CR stays. Scanning single bytes is possible because the second byte of a Shift_JIS character is
// never a CR or LF.
void CQVXLastConfirmDlg::DoDataExchange() {
    std::string shown;
    shown.reserve(m_strText.size());
    // The edit keeps one line per CR LF.
    for (size_t i = 0; i < m_strText.size(); ++i)
        if (!(m_strText[i] == '\r' && i + 1 < m_strText.size() && m_strText[i + 1] == '\n'))
            shown += m_strText[i];
    m_pTextEdit->setPlainText(ToQString(shown));
    m_pHeader->setText(ToQString(m_strHeader));
}

// The order matters: controls first, then the text, then the exchange. When a builder returns 0,
// the dialog is ended through a timer of zero length, so EndDialog runs from the event loop after
// this method has returned and not in the middle of the start.
bool CQVXLastConfirmDlg::OnInitDialog() {
    BuildControls();
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    // Without an app the category is 0, which takes the default branch: no builder runs and the
    // text keeps its value.
    const int category = app ? app->m_OutInfo.DocumentFamily : 0;
    const char* word = "";
    // Only a builder can set this to 0, so a category outside 1 to 3 does not end the dialog.
    int built = 1;
    // Sets the visibility of all three labels, since they share one grid cell and would otherwise
    // cover each other.
    auto show = [this](QLabel* shown) {
        for (QLabel* label : {m_pDesignPicture, m_pListPicture, m_pInvestigationPicture})
            label->setVisible(label == shown);
    };
    switch (category) {
        case 1:
            setWindowTitle(ToQString(sjis("ドキュメント出力最終確認（設計書）")));
            word = "設計書";
            show(m_pDesignPicture);
            built = BuildDesignText(m_strText);
            break;
        case 2:
            setWindowTitle(ToQString(sjis("ドキュメント出力最終確認（一覧表）")));
            word = "一覧表";
            show(m_pListPicture);
            built = BuildListText(m_strText);
            break;
        case 3:
            setWindowTitle(ToQString(sjis("ドキュメント出力最終確認（調査用資料）")));
            word = "調査用資料";
            show(m_pInvestigationPicture);
            built = BuildInvestigationText(m_strText);
            break;
        default: break;
    }
    // The word of the category replaces %s. Format and word are both converted first, so the
    // result is Shift_JIS like the body text.
    m_strHeader =
        platform::text::Format(sjis("以下の設定で、%sの出力を開始します。確認してください。\n"
                                    "ドキュメント出力を開始する場合は実行ボタンをクリックして下さい。")
                                   .c_str(),
                               sjis(word).c_str());
    DoDataExchange();
    // Without the system the run is given up as if cancelled.
    if (!built) QTimer::singleShot(0, this, [this] { EndDialog(platform::ui::IDCANCEL); });
    return true;
}

// Reached from the help button and from F1. The topic follows the run's category as it is now, and
// without a help map or a known category nothing happens.
void CQVXLastConfirmDlg::OnHelp() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app || !app->m_pHelpMap) return;
    switch (app->m_OutInfo.DocumentFamily) {
        case 1: app->m_pHelpMap->ShowHelpWindow("HP_TOP_1050"); break;
        case 2: app->m_pHelpMap->ShowHelpWindow("HP_TOP_1051"); break;
        case 3: app->m_pHelpMap->ShowHelpWindow("HP_TOP_1052"); break;
        default: break;
    }
}

// Only F1 without a modifier is taken. Other keys, Shift+F1 among them, go to the base class,
// which keeps its own handling of them.
void CQVXLastConfirmDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    platform::ui::Dialog::keyPressEvent(event);
}

namespace {

// The blocks the three texts share.
struct Blocks {
    // References, not copies: the struct may only be used while the app's run data and the target
    // list exist. The builders keep it as a local for one call.
    const CQVXOutInfomation& info;
    const std::vector<std::string>& targets;

    // The one block that does not begin with an empty line, so it has to come first. The others
    // start with CR LF and separate themselves from what stands before them.
    std::string System() const { return Line("・選択システムＩＤ\r\n　%s\r\n", info.SystemId); }
    // Subject 1 means programs and classes, and any other value is shown as copy libraries. The
    // word passes through sjis here because Line leaves its value as it is.
    std::string InputKind() const {
        return Line("\r\n・入力資産種別\r\n　%s\r\n",
                    sjis(info.Subject == 1 ? "プログラム・クラス" : "登録集"));
    }
    // Each category is followed by its own documents, indented to stand under the category's name.
    // A category without documents shows its name alone.
    std::string Documents() const {
        std::string out = sjis("\r\n・出力ドキュメント\r\n");
        for (const auto& category : info.OutputCategories) {
            out += Line("　カテゴリ：%s\r\n", category->m_strName);
            for (const auto& document : category->m_Documents)
                out += Line("　　　　　　＋%s\r\n", document->m_strName);
        }
        return out;
    }
    std::string Format(const std::string& word) const { return Line("\r\n・出力書式\r\n　%s\r\n", word); }
    std::string Folder(const W& s) const { return Line("\r\n・出力先\r\n　%s\r\n", s[rs::OutputFolder]); }
    std::string OptionsHeading() const { return sjis("\r\n・オプション情報\r\n"); }
    // The heading is written even when there are no targets.
    std::string Targets() const {
        std::string out = sjis("\r\n・ドキュメント出力対象資産\r\n");
        for (const std::string& target : targets) out += Line("　＋%s\r\n", target);
        return out;
    }
    // True as soon as one document of any category has one of the wanted numbers. The builders use
    // it to show an option block only when a document it applies to is part of the run.
    bool Has(std::initializer_list<uint32_t> wanted) const {
        for (const auto& category : info.OutputCategories)
            for (const auto& document : category->m_Documents)
                for (uint32_t w : wanted)
                    if (document->m_nNumber == w) return true;
        return false;
    }
};

}  // namespace

// Clears the text first, so a return of 0, for no app or no active system, leaves it empty. After
// the system is opened there is one way out, past CloseActiveSystem; a new early return would have
// to close it as well.
int CQVXLastConfirmDlg::BuildDesignText(std::string& text) {
    text.clear();
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    CQVXSysManage* sys = app ? app->m_CommonProc.OpenActiveSystem() : nullptr;
    if (!sys) return 0;
    const W s;
    const Blocks b{app->m_OutInfo, m_Targets};
    // A package run differs twice: it leaves out the block about the subject, and it adds the
    // lines on shading and frames further down.
    const bool delivery = s.Is(rs::OutputPackage, "ON");
    text += b.System() + b.InputKind();
    text += Line("\r\n・出力形式\r\n　%s\r\n", s.Package());
    if (!delivery) {
        text += sjis("\r\n・主体情報\r\n");
        text += Line("　主体種別：%s\r\n", s.Subject());
        text += Line("　主体選択：%s\r\n", s.SubjectSub());
    }
    text += b.Documents() + b.Format(s.DesignFormat()) + b.Folder(s) + b.OptionsHeading();
    text += Line("　表紙出力：%s\r\n", s.YesNo(rs::OutputCover));
    text += Line("　タイトル網がけ：%s\r\n", s.YesNo(rs::TitleShadow));
    if (delivery) {
        text += Line("　一行置きの網がけ：%s\r\n", s.YesNo(rs::LineShadow));
        text += Line("　罫線出力：%s\r\n", s.YesNo(rs::DrawFrame));
    }
    text += Line("　ファイル名出力：%s\r\n", s.FullPathName());
    text += Line("　登録集名出力：%s\r\n", s.TypeOfCopy());
    // Taken from the system and not from the run settings. An empty answer drops the whole line
    // rather than showing a label without a value.
    const std::string modules = W::CommonModules(sys);
    if (!modules.empty()) text += Line("　対象共通モジュール：%s\r\n", modules);
    text += Line("　コメント出力：%s\r\n", s.YesNo(rs::OutputComment));
    text += Line("　日本語名標出力：%s\r\n", s.YesNo(rs::OutputJapanese));

    // Declared outside the lambda, so it lives longer than the options pointer each lookup returns
    // and is shared by all the lookups.
    std::vector<CQVXDocument*> documents;
    // Nothing is added when none of the wanted documents is in the run. The heading is written
    // before the options are looked up by the document's name, so if there are none the heading
    // stands alone. The name must match the system's entry, while the numbers are matched against
    // the run.
    auto section = [&](std::initializer_list<uint32_t> wanted, const char* heading, const char* name,
                       auto&& lines) {
        if (!b.Has(wanted)) return;
        text += sjis(heading);
        if (CQVXEachOutOp* op = W::DocumentOptions(sys, name, documents)) lines(*op);
    };
    // Both file documents show the same two lines, each with the options stored under its own
    // name.
    auto fileSection = [&](const CQVXEachOutOp& op) {
        text += Line("　　対象ファイル：%s\r\n", W::DspPrnRepFlag(op.GetOutputFlag()));
        text += Line("　　%s\r\n", W::FileIntensive(op.GetFileListIntensive()));
    };
    section({210040}, "　[モジュール構造図固有オプション]\r\n", "モジュール構造図",
            [&](const CQVXEachOutOp& op) {
                text += Line("　　共通モジュール出力：%s\r\n", W::YesNoFlag(op.GetOutputFlag()));
            });
    // GetOutputFlag has no fixed meaning. It stands for the edited form here, for literals, a
    // choice of files or a choice of classes in other blocks, so each block picks its own wording.
    section({310010}, "　[画面レイアウト固有オプション]\r\n", "画面レイアウト", [&](const CQVXEachOutOp& op) {
        text += Line("　　組込みメディアファイル：%s\r\n", op.GetFile());
        text += Line("　　編集形式での出力：%s\r\n", W::YesNoFlag(op.GetOutputFlag()));
    });
    section({310020}, "　[画面項目定義固有オプション]\r\n", "画面項目定義", [&](const CQVXEachOutOp& op) {
        text += Line("　　固定リテラル出力：%s\r\n", W::YesNoFlag(op.GetOutputFlag()));
    });
    section({410010}, "　[帳票レイアウト固有オプション]\r\n", "帳票レイアウト", [&](const CQVXEachOutOp& op) {
        text += Line("　　オーバレイ格納フォルダ：%s\r\n", op.GetFolder());
        text += Line("　　オーバレイ拡張子：%s\r\n", op.GetExt());
        text += Line("　　組込みメディアファイル：%s\r\n", op.GetFile());
        text += Line("　　編集形式での出力：%s\r\n", W::YesNoFlag(op.GetOutputFlag()));
    });
    section({410020}, "　[帳票項目定義固有オプション]\r\n", "帳票項目定義", [&](const CQVXEachOutOp& op) {
        text += Line("　　固定リテラル出力：%s\r\n", W::YesNoFlag(op.GetOutputFlag()));
    });
    section({510010}, "　[ファイル領域定義固有オプション]\r\n", "ファイル領域定義", fileSection);
    section({510020}, "　[ファイルレイアウト固有オプション]\r\n", "ファイルレイアウト", fileSection);
    section({610010}, "　[クラス定義固有オプション]\r\n", "クラス定義", [&](const CQVXEachOutOp& op) {
        text += Line("　　出力対象：%s\r\n", W::KRBASEFlag(op.GetOutputFlag()));
    });
    section({1010010}, "　[フォーム定義固有オプション]\r\n", "フォーム定義", [&](const CQVXEachOutOp& op) {
        text += Line("　　%s\r\n", W::FormControlsFlag(op.GetOutputFlag()));
        // Here GetOutput is read as bits, each tested by itself: 3 gives both lines, 2 only the
        // second and 0 neither.
        if (op.GetOutput() & 1u) text += Line("　　%s\r\n", sjis("共通手続き一覧を出力する"));
        if (op.GetOutput() & 2u)
            text += Line("　　%s\r\n", sjis("Halvern/ZENTにより定義された共通手続きを対象とする"));
    });
    // Two document numbers share this block. It appears once even when both are in the run.
    section({810020, 910020}, "　[データレイアウト固有オプション]\r\n", "データレイアウト",
            [&](const CQVXEachOutOp& op) {
                // A set flag means that output is suppressed, the reverse of the yes and no lines
                // above.
                text += Line("　　%s\r\n", sjis(op.GetOutputFlag() ? "基本項目出力を抑制する"
                                                                   : "基本項目出力を抑制しない"));
                text += Line("　　%s\r\n", sjis(op.GetOccursFlag() ? "OCCURS句出力を抑制する"
                                                                   : "OCCURS句出力を抑制しない"));
                // Unlike in the form block, GetOutput is passed on whole as one choice and is not
                // split into bits.
                text += Line("　　句情報の出力方法：%s\r\n", W::ClauseOutput(op.GetOutput()));
                // Line formats with %s only, so numbers have to be turned into strings first.
                text += Line("　　レイアウト図のバイト数：%s\r\n", std::to_string(op.GetNumbyte()));
                text += Line("　　レイアウト図の段数：%s\r\n", std::to_string(op.GetNumstep()));
            });
    text += b.Targets();
    app->m_CommonProc.CloseActiveSystem(sys);
    return 1;
}

// Follows the design text in its order and its handling of the system, but the form is fixed to
// single output in EXCEL, so the subject block always appears. The system supplies only the common
// modules; the options of the single lists come from the run settings.
int CQVXLastConfirmDlg::BuildListText(std::string& text) {
    text.clear();
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    CQVXSysManage* sys = app ? app->m_CommonProc.OpenActiveSystem() : nullptr;
    if (!sys) return 0;
    const W s;
    const Blocks b{app->m_OutInfo, m_Targets};
    text += b.System() + b.InputKind();
    text += Line("\r\n・出力形式\r\n　%s\r\n", sjis("単一出力"));
    text += sjis("\r\n・主体情報\r\n");
    text += Line("　主体種別：%s\r\n", s.Subject());
    text += Line("　主体選択：%s\r\n", s.SubjectSub());
    text += b.Documents() + b.Format(sjis("EXCELで出力")) + b.Folder(s) + b.OptionsHeading();
    text += Line("　タイトル網がけ：%s\r\n", s.YesNo(rs::TitleShadow));
    text += Line("　一行置きの網がけ：%s\r\n", s.YesNo(rs::LineShadow));
    text += Line("　罫線出力：%s\r\n", s.YesNo(rs::DrawFrame));
    text += Line("　ファイル名出力：%s\r\n", s.FullPathName());
    text += Line("　登録集名出力：%s\r\n", s.TypeOfCopy());
    const std::string modules = W::CommonModules(sys);
    if (!modules.empty()) text += Line("　対象共通モジュール：%s\r\n", modules);
    text += Line("　コメント出力：%s\r\n", s.YesNo(rs::OutputComment));
    text += Line("　日本語名標出力：%s\r\n", s.YesNo(rs::OutputJapanese));
    // From here on each block depends on one document number. The blocks are independent, so a run
    // with several lists shows several of them, in this fixed order.
    if (b.Has({220010})) {
        text += sjis("　[プログラム一覧固有オプション]\r\n");
        text += Line("　　出力対象：%s\r\n", s.ProgramScope());
    }
    if (b.Has({220020})) {
        text += sjis("　[モジュール一覧固有オプション]\r\n");
        text += Line("　　共通モジュール出力：%s\r\n", s.YesNo(rs::OutputCommonModule));
    }
    if (b.Has({520010})) {
        text += sjis("　[ファイル一覧固有オプション]\r\n");
        text += Line("　　対象ファイル：%s\r\n", s.DspPrnRepFile(rs::OutputDspPrnRepFile));
        text += Line("　　%s\r\n", s.CollectionUnit());
    }
    if (b.Has({620010})) {
        text += sjis("　[クラス一覧固有オプション]\r\n");
        text += Line("　　出力対象：%s\r\n", s.KRBASEClass());
    }
    if (b.Has({920010})) {
        text += sjis("　[登録集一覧固有オプション]\r\n");
        text += Line("　　共通領域出力：%s\r\n", s.YesNo(rs::OutputCommonArea));
    }
    if (b.Has({1020010})) {
        text += sjis("　[フォーム一覧固有オプション]\r\n");
        text += Line("　　%s\r\n", s.HVNZENTForConfirmation());
    }
    text += b.Targets();
    app->m_CommonProc.CloseActiveSystem(sys);
    return 1;
}

// Describes two sides, the items searched from and the items searched for, each with its
// conditions and its form of file name. The system adds no text here, but it must still open, or
// the method returns 0 and the dialog is given up.
int CQVXLastConfirmDlg::BuildInvestigationText(std::string& text) {
    text.clear();
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    CQVXSysManage* sys = app ? app->m_CommonProc.OpenActiveSystem() : nullptr;
    if (!sys) return 0;
    const W s;
    const CQVXOutInfomation& info = app->m_OutInfo;
    const Blocks b{info, m_Targets};
    text += b.System() + b.InputKind();
    text += sjis("\r\n・対象項目条件\r\n");
    text += ConditionLines(info.SourceConditions);
    text += Line("　ファイル名出力：%s\r\n", s.PathForm(rs::SourceFullPath));
    // Whether the line about copy library names appears depends on the name type and the path form
    // together, so both settings are passed. The destination side asks the same with its own pair.
    if (s.ShowsNameType(rs::SourceNameType, rs::SourceFullPath))
        text += Line("　登録集名出力：%s\r\n", s.NameType(rs::SourceNameType));
    // Either number of the pair brings the block in. These blocks belong to the source side and
    // must stay before the heading of the destination.
    if (b.Has({10230010, 10630010})) {
        text += sjis("　[データ項目固有オプション]\r\n");
        text += Line("　　参照項目出力：%s\r\n", s.YesNo(rs::OutputReferenceItem));
        text += Line("　　設定項目出力：%s\r\n", s.YesNo(rs::OutputSetItem));
        text += Line("　　集約方法：%s\r\n", s.RecordNameCollection());
    }
    if (b.Has({10230020, 10630020})) {
        text += sjis("　[登録集固有オプション]\r\n");
        text += sjis("　　対象登録集：");
        // Laid out like the conditions: the first name follows the label, each further one starts
        // a line under it.
        const std::vector<std::string> names = s.CopyTypeNames();
        for (size_t i = 0; i < names.size(); ++i)
            text += (i ? UnderLabel() : std::string()) + sjis("＋") + names[i] + "\r\n";
        // The block always ends its line.
        if (names.empty()) text += "\r\n";
    }
    if (b.Has({10230030, 10630030})) {
        text += sjis("　[ファイル固有オプション]\r\n");
        text += Line("　　対象ファイル：%s\r\n", s.DspPrnRepFile(rs::SearchItem));
        text += Line("　　集約方法：%s\r\n", s.FormationCollection());
    }
    text += sjis("\r\n・被対象項目条件\r\n");
    text += ConditionLines(info.DestinationConditions);
    text += Line("　ファイル名出力：%s\r\n", s.PathForm(rs::DestinationFullPath));
    if (s.ShowsNameType(rs::DestinationNameType, rs::DestinationFullPath))
        text += Line("　登録集名出力：%s\r\n", s.NameType(rs::DestinationNameType));
    // The output is always CSV, so the format is a fixed word, and limits and header have a block
    // of their own below.
    text += b.Documents() + b.Format(sjis("CSVで出力")) + b.Folder(s) + b.OptionsHeading();
    text += sjis("　[出力指定オプション]\r\n");
    text += Line("　　出力方法：%s\r\n", s.OutputLayout());
    text += Line("　　行番号出力：%s\r\n", s.YesNo(rs::OutputLineNumber));
    // Expansion of copy libraries is shown only when the settings ask for line numbers.
    if (s.LineNumbers()) text += Line("　　登録集展開：%s\r\n", s.CopyExtraction());
    text += sjis("　[CSV出力オプション]\r\n");
    text += Line("　　項目数制限：%s\r\n", s.Limit(rs::ItemNumberLimit));
    text += Line("　　区切り数制限：%s\r\n", s.Limit(rs::DelimiterNumberLimit));
    text += Line("　　ヘッダ出力：%s\r\n", s.YesNo(rs::OutputHeader));
    text += b.Targets();
    // The pair to OpenActiveSystem above, reached by every call that got a system.
    app->m_CommonProc.CloseActiveSystem(sys);
    return 1;
}
