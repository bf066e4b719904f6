// The removal-rule dialog.
#include "apps/grammar/CFlxDelPtnDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <new>

#include "apps/grammar/CFlxREGEXPDlg.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "apps/grammar/FlxSearchRoutines.h"
#include "comment/grammar/FlxPatternNode.h"
#include "platform/ui/qt_text.h"

using platform::ui::FromQString;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Edits up to four removal rules of one FlxPatternNode in a grid of four like rows. The row number
// indexes the control number arrays and the label table, so OnInitDialog, OnSelect and OnOK all
// find a row's controls by it. OnInitDialog builds the rows and fills them from the node, and
// OnSelect passes a row's pattern through CFlxREGEXPDlg. OnOK first checks the rows with
// CheckRule, then builds new rules, and replaces those of the node last, so a refused row or a
// failed allocation leaves the node as it was.
const int CFlxDelPtnDlg::kPlaceIds[4] = {1029, 1032, 1041, 1044};
const int CFlxDelPtnDlg::kTypeIds[4] = {1030, 1033, 1042, 1045};
const int CFlxDelPtnDlg::kPatternIds[4] = {1037, 1034, 1043, 1046};
const int CFlxDelPtnDlg::kSelectIds[4] = {1060, 1061, 1062, 1063};

namespace {

// Texts and keys pair up by index: the text is shown, the key is kept as item data and ends up in
// the rule. The loops that fill the lists run to 5 and 2, so a new entry needs both arrays and the
// bound changed.
const char* const kPlaceTexts[] = {"領域の先頭", "各行の先頭", "領域の末尾", "各行の末尾", "全領域"};
const char* const kPlaceKeys[] = {"HEAD", "LINEHEAD", "TAIL", "LINETAIL", "ANYWHERE"};
const char* const kTypeTexts[] = {"文字セット", "正規表現"};
const char* const kTypeKeys[] = {"CHARSET", "REGEXP"};

// The letters after the ampersands are keyboard mnemonics and differ across all sixteen labels, so
// that none of them is ambiguous within the dialog.
const char* const kLabels[4][4] = {
    {"除去方法(&O):", "パターン指定方法(&N):", "パターン(&E):", "選択(&G)..."},
    {"除去方法(&T):", "パターン指定方法(&W):", "パターン(&P):", "選択(&L)..."},
    {"除去方法(&Y):", "パターン指定方法(&H):", "パターン(&R):", "選択(&C)..."},
    {"除去方法(&F):", "パターン指定方法(&U):", "パターン(&Q):", "選択(&V)..."},
};

// Returns an empty key when nothing is selected, which OnOK takes as a missing choice.
std::string KeyOf(QComboBox* box) {
    return box && box->currentIndex() >= 0 ? box->currentData().toString().toStdString() : std::string();
}

// findData gives -1 for a key that is not in the list, so an unknown key leaves the box without a
// selection.
void SelectKey(QComboBox* box, const std::string& key) {
    box->setCurrentIndex(box->findData(QString::fromStdString(key)));
}

}  // namespace

CFlxDelPtnDlg::CFlxDelPtnDlg(QWidget* parent, FlxPatternNode* node) : Dialog(parent, IDD), m_pNode(node) {}

bool CFlxDelPtnDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("不要文字列の除去"));
    auto* grid = new QGridLayout;
    for (int r = 0; r < 4; ++r) {
        // A rule takes two grid rows: for r = 2 the lists go to row 4 and the pattern to row 5.
        const int row = r * 2;
        grid->addWidget(new QLabel(QString("%1:").arg(r + 1), this), row, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[r][0]), this), row, 1);
        auto* place = MakeControl<QComboBox>(this, kPlaceIds[r]);
        for (int i = 0; i < 5; ++i) place->addItem(QString::fromUtf8(kPlaceTexts[i]), QString(kPlaceKeys[i]));
        grid->addWidget(place, row, 2);
        grid->addWidget(new QLabel(QString::fromUtf8("から"), this), row, 3);
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[r][1]), this), row, 4);
        auto* type = MakeControl<QComboBox>(this, kTypeIds[r]);
        for (int i = 0; i < 2; ++i) type->addItem(QString::fromUtf8(kTypeTexts[i]), QString(kTypeKeys[i]));
        grid->addWidget(type, row, 5);
        grid->addWidget(new QLabel(QString::fromUtf8(kLabels[r][2]), this), row + 1, 1);
        auto* pattern = MakeControl<QLineEdit>(this, kPatternIds[r]);
        grid->addWidget(pattern, row + 1, 2, 1, 3);
        auto* select = MakeControl<QPushButton>(this, kSelectIds[r], QString::fromUtf8(kLabels[r][3]));
        grid->addWidget(select, row + 1, 5);
        grid->addWidget(new QLabel(QString::fromUtf8("を除去"), this), row + 1, 6);
        // The row is captured by value because the click comes after the loop variable is gone.
        connect(select, &QPushButton::clicked, this, [this, r] { OnSelect(r); });
        // Qt selects the first item when an empty combo box is filled. Resetting to -1 keeps an
        // untouched row from looking like a chosen place and type.
        place->setCurrentIndex(-1);
        type->setCurrentIndex(-1);
    }
    auto* ok = MakeControl<QPushButton>(this, IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, IDCANCEL, QString::fromUtf8("ｷｬﾝｾﾙ"));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The stored count is clamped to the four rows on screen: 7 becomes 4, -1 becomes 0, and a
    // null node gives 0.
    const int count = m_pNode ? std::min(std::max(m_pNode->DeleteInfoNumber, 0), 4) : 0;
    for (int i = 0; i < count; ++i) {
        const FlxDelete* rule = m_pNode->DeleteRule[i];
        // A missing rule or one with an empty pattern leaves its row blank; the later rules still
        // keep their own rows.
        if (!rule || rule->DeletePattern.empty()) continue;
        SelectKey(GetDlgItemAs<QComboBox>(kPlaceIds[i]), rule->DeleteType);
        SelectKey(GetDlgItemAs<QComboBox>(kTypeIds[i]), rule->DeletePatternType);
        GetDlgItemAs<QLineEdit>(kPatternIds[i])->setText(ToQString(rule->DeletePattern));
    }
    return true;
}

void CFlxDelPtnDlg::OnSelect(int row) {
    auto* edit = GetDlgItemAs<QLineEdit>(kPatternIds[row]);
    CFlxREGEXPDlg dlg(this);
    dlg.m_strPattern = FromQString(edit->text());
    // On any result but IDOK the edit field keeps its text.
    if (dlg.DoModal() == IDOK) edit->setText(ToQString(dlg.m_strPattern));
}

// Works in two stages: the three keys are turned into one search string, then that string is
// checked by itself. Either stage can refuse the rule.
bool CFlxDelPtnDlg::CheckRule(const std::string& place, const std::string& type, const std::string& pattern) {
    std::string search, messageId;
    if (!qvgrammar::BuildDeleteSearchString(place, type, pattern, search, messageId)) {
        // The builder may fail without naming a message; the rule is refused all the same, just
        // silently.
        if (!messageId.empty()) GrammarApp().ShowMessage(messageId);
        return false;
    }
    qvgrammar::CheckFailure failure;
    if (qvgrammar::CheckSearchString(search, 1, failure)) return true;
    GrammarApp().ShowMessageArg(failure.id, failure.arg);
    return false;
}

void CFlxDelPtnDlg::OnOK() {
    struct RowValues {
        std::string place, type, pattern;
    };
    RowValues rows[4];
    for (int r = 0; r < 4; ++r) {
        auto* place = GetDlgItemAs<QComboBox>(kPlaceIds[r]);
        auto* type = GetDlgItemAs<QComboBox>(kTypeIds[r]);
        auto* pattern = GetDlgItemAs<QLineEdit>(kPatternIds[r]);
        rows[r] = {KeyOf(place), KeyOf(type), FromQString(pattern->text())};
        // An empty pattern marks the row as unused, even when a place or type is selected in it.
        if (rows[r].pattern.empty()) continue;
        QWidget* focus = nullptr;
        if (rows[r].place.empty()) {
            GrammarApp().ShowMessage("MS_GRM_ERR_0021");
            focus = place;
        } else if (rows[r].type.empty()) {
            GrammarApp().ShowMessage("MS_GRM_ERR_0022");
            // The limit counts bytes of the converted string, not characters: 250 bytes pass, 251
            // are refused.
            focus = type;
        } else if (rows[r].pattern.size() >= 251) {
            GrammarApp().ShowMessage("MS_GRM_ERR_0046");
            focus = pattern;
        } else if (!CheckRule(rows[r].place, rows[r].type, rows[r].pattern)) {
            focus = pattern;
        }
        // A set focus means the row was refused: the dialog stays open at the control to correct,
        // and later rows are not looked at.
        if (focus) {
            focus->setFocus();
            return;
        }
    }

    // Null entries matter here, since slots without a new rule are copied into the node as they
    // are.
    FlxDelete* made[4] = {};
    int count = 0;
    // Undoes the rules finished so far; their search records were initialised, so they are closed
    // before the delete.
    auto dropMade = [&] {
        for (int i = 0; i < count; ++i) {
            qvgrammar::CloseSearchRecord(&made[i]->Find);
            delete made[i];
        }
    };
    // Used rows are packed to the front: with rows 2 and 4 filled, they become rules 0 and 1 and
    // count is 2.
    for (const RowValues& row : rows) {
        if (row.pattern.empty()) continue;
        auto* rule = new (std::nothrow) FlxDelete;
        if (!rule) {
            GrammarApp().ShowMessage("MS_GRM_ERR_0043");
            dropMade();
            return;
        }
        rule->DeleteType = row.place;
        rule->DeletePattern = row.pattern;
        rule->DeletePatternType = row.type;
        if (!qvgrammar::InitSearchRecord(&rule->Find)) {
            // This rule is not in made yet and its record was not initialised, so it is deleted
            // directly and without closing.
            delete rule;
            dropMade();
            return;
        }
        made[count++] = rule;
    }
    if (m_pNode) {
        m_pNode->DeleteInfoNumber = count;
        // Goes through all four slots rather than count, so that surplus old rules are released
        // and their slots become null. From here the node holds the new rules.
        for (int i = 0; i < 4; ++i) {
            if (FlxDelete* old = m_pNode->DeleteRule[i]) {
                qvgrammar::CloseSearchRecord(&old->Find);
                delete old;
            }
            m_pNode->DeleteRule[i] = made[i];
        }
    }
    EndDialog(IDOK);
}
