// The regular-expression builder.
#include "apps/grammar/CFlxREGEXPDlg.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::ui::FromQString;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Lets the user put together a regular expression by picking ready-made pieces from a list and
// editing the result by hand. Rows supplies the pieces, OnInitDialog shows them beside an edit
// line that starts with m_strPattern, and OnSelect appends the chosen notation to that line. The
// caller sets m_strPattern before showing the dialog and reads it afterwards. Since OnSelect
// already writes to it and Cancel does not restore the earlier value, the pattern should be taken
// only when the dialog ends with IDOK.
CFlxREGEXPDlg::CFlxREGEXPDlg(QWidget* parent) : Dialog(parent, IDD) {}

const std::vector<CFlxREGEXPDlg::Row>& CFlxREGEXPDlg::Rows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The doubled backslashes are C++ escapes: the list holds a backslash followed by a
    // letter, not a real tab or line end.
    static const std::vector<Row> rows = [] {
        // The blank inside each bracket is followed by a full-width space.
        const char* const table[][3] = {
            {"行頭から", "^", ""},
            {"直前の文字の繰り返し", "*", "0回以上の繰り返し"},
            {"直前の文字の繰り返し", "+", "1回以上の繰り返し"},
            {"直前の文字の繰り返し", "?", "0回、または1回"},
            {"任意文字（改行以外）", ".", ""},
            {"OR", "|", "前後の文字グループのうちどちらか1つ"},
            {"文字のグルーピング", "(", "開始を表す"},
            {"文字のグルーピング", ")", "終了を表す"},
            {"括弧内の任意の文字1文字", "[", "開始を表す"},
            {"括弧内の任意の文字1文字", "]", "終了を表す"},
            {"エスケープ文字", "\\", "特殊文字をそのものの文字として扱う"},
            {"行末", "$", "文字の途中には記述できません"},
            {"改行", "\\r\\n", "改行コード"},
            {"空白", "[ 　\\t]", ""},
            {"空白（複数）", "[ 　\\t]*", "0回以上の繰り返し"},
            {"空白（複数）", "[ 　\\t]+", "1回以上の繰り返し"},
            {"空白（複数）", "[ 　\\t]?", "0回、または1回"},
            {"行の先頭の空白", "^[ 　\\t]", ""},
            {"行の先頭の空白", "^[ 　\\t]*", "0回以上の繰り返し"},
            {"行の先頭の空白", "^[ 　\\t]+", "1回以上の繰り返し"},
            {"行の先頭の空白", "^[ 　\\t]?", "0回、または1回"},
            {"行末の空白", "[ 　\\t]*$", "0回以上の繰り返し"},
            {"行末の空白", "[ 　\\t]+$", "1回以上の繰り返し"},
            {"行末の空白", "[ 　\\t]?$", "0回、または1回"},
            {"１行", "^.*$", "任意文字"},
            {"１行", "^[ 　\\t]*\\**[ 　\\t]*$", "*（アスタリスク）文字の1行"},
            {"空行", "^[ 　\\t]*$", ""},
            {"数字", "[0-9]", ""},
            {"数字（複数）", "[0-9]+", "1回以上の繰り返し"},
            {"英字", "[a-zA-Z]", ""},
            {"英字の繰返し", "[a-zA-Z]+", "1回以上の繰り返し"},
            {"英数字", "[0-9a-zA-Z]", ""},
            {"英数字の繰返し", "[0-9a-zA-Z]+", "1回以上の繰り返し"},
            {"1.見出し", "[0-9]+[ 　\\t]*\\.[ 　\\t].*", "2桁までの数字項目"},
        };
        std::vector<Row> out;
        // The literals are UTF-8 while the rows are kept in CP932, so each cell is converted here;
        // OnInitDialog turns them back with ToQString for display.
        for (const auto& r : table)
            out.push_back({platform::text::FromUtf8(r[0]), platform::text::FromUtf8(r[1]),
                           platform::text::FromUtf8(r[2])});
        return out;
    }();
    return rows;
}

bool CFlxREGEXPDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("正規表現の作成"));
    auto* group = new QGroupBox(QString::fromUtf8("良く使う正規表現リスト(&L)"), this);
    auto* list = MakeControl<QTreeWidget>(group, 1072);
    list->setRootIsDecorated(false);
    list->setColumnCount(3);
    list->setHeaderLabels(
        {QString::fromUtf8("意味"), QString::fromUtf8("正規表現の記述仕様"), QString::fromUtf8("補足")});
    for (const Row& r : Rows()) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, ToQString(r.meaning));
        // Column 1 must hold the notation, because OnSelect takes its text from there. It does not
        // use the row's index, so rows may be reordered freely.
        item->setText(1, ToQString(r.notation));
        item->setText(2, ToQString(r.supplement));
    }
    // Each column as wide as its longest text, and the list wide enough for
    // all three (within the screen).
    int total = 0;
    // Widens each column by 12 pixels beyond its contents and sums the widths the view reports
    // afterwards.
    for (int col = 0; col < 3; ++col) {
        list->resizeColumnToContents(col);
        list->setColumnWidth(col, list->columnWidth(col) + 12);
        total += list->columnWidth(col);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Leaves 120 pixels of the screen free. Without a screen the limit is the plain column total.
    const int room = screen ? screen->availableGeometry().width() - 120 : total;
    // Columns totalling 520 with a frame of 1 need 520 + 2 + 4 = 526 pixels; on a screen 1920 wide
    // the limit is 1800, so 526 stands. The dialog is later made max(500, 526 + 40) = 566 wide.
    list->setMinimumWidth(std::min(total + 2 * list->frameWidth() + 4, room));
    auto* select = MakeControl<QPushButton>(group, 1003, QString::fromUtf8("選択(&S)"));
    auto* gl = new QVBoxLayout(group);
    gl->addWidget(list);
    gl->addWidget(select, 0, Qt::AlignRight);

    auto* label = new QLabel(QString::fromUtf8("作成パターン(&P):"), this);
    auto* edit = MakeControl<QLineEdit>(this, 1073);
    label->setBuddy(edit);
    edit->setText(ToQString(m_strPattern));
    auto* ok = MakeControl<QPushButton>(this, IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, IDCANCEL, QString::fromUtf8("ｷｬﾝｾﾙ"));
    connect(select, &QPushButton::clicked, this, [this] { OnSelect(); });
    // Text typed by hand reaches m_strPattern here, so it counts even if no row was ever selected.
    connect(ok, &QPushButton::clicked, this, [this, edit] {
        m_strPattern = FromQString(edit->text());
        EndDialog(IDOK);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    resize(std::max(500, list->minimumWidth() + 40), 420);

    // Making the first row current also selects it, so the select button works without a click in
    // the list.
    if (list->topLevelItemCount()) list->setCurrentItem(list->topLevelItem(0));
    list->setFocus();
    return true;
}

void CFlxREGEXPDlg::OnSelect() {
    auto* list = GetDlgItemAs<QTreeWidget>(1072);
    auto* edit = GetDlgItemAs<QLineEdit>(1073);
    if (!list || !edit) return;
    // The edit is read first, so anything typed since the last selection is kept and the new piece
    // goes after it. This happens even when no row turns out to be selected.
    m_strPattern = FromQString(edit->text());
    list->setFocus();
    // The first selected row in list order.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !row; ++i)
        if (list->topLevelItem(i)->isSelected()) row = list->topLevelItem(i);
    if (!row) return;
    // Appends at the end, wherever the cursor stands: "^" in the edit and the row "[0-9]+" give
    // "^[0-9]+".
    m_strPattern += FromQString(row->text(1));
    edit->setText(ToQString(m_strPattern));
}
