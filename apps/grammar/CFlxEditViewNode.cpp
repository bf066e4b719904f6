// The form view's right half: the node pages of the selected keyword, the
// field keywords of a field split, the checks of the page fields and the
// preparation of search strings before a preview.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "apps/grammar/CFlxEditDoc.h"
#include "apps/grammar/CFlxEditView.h"
#include "apps/grammar/CFlxREGEXPDlg.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "apps/grammar/FlxSearchRoutines.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;
using qvgrammar::CheckFailure;

namespace {

// Captions here are Japanese UTF-8 literals, so they are decoded explicitly and do not depend on a
// default conversion.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A label, an edit and its select button on one row of a grid.
void PatternRow(QGridLayout* grid, int row, QWidget* parent, const char* label, int editId, int buttonId,
                const char* button) {
    auto* l = new QLabel(U(label), parent);
    auto* e = MakeControl<QLineEdit>(parent, editId);
    // The buddy link makes the mnemonic in the label, such as &N, move the focus to the edit,
    // which has no caption of its own.
    l->setBuddy(e);
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    grid->addWidget(MakeControl<QPushButton>(parent, buttonId, U(button)), row, 2);
}

const int kRangeIds[] = {1007, 1008};
const int kStartTypeIds[] = {1012, 1013};
const int kEndTypeIds[] = {1019, 1020};
// Runs parallel to kBreakValues: the same index gives the radio button and its stored value, so
// 1031 stands for "TRUE". ShowNode and MakeNode both walk the two arrays with a fixed count of 4,
// so a new entry needs changes in all of these places.
const int kBreakIds[] = {1029, 1030, 1031, 1032};
const char* const kBreakValues[] = {"NO", "YES", "TRUE", "FALSE"};
const int kFieldTypeIds[] = {1040, 1041};
// The select buttons of the PatternRow rows. 1064 belongs to the repeat page, the others to the
// pattern and field pages.
const int kSelectIds[] = {1060, 1061, 1062, 1063, 1064, 1065};

}  // namespace

// Creates the pages with fixed numeric control ids. The other methods reach most controls through
// these numbers, so changing an id here means changing it in every list that names it. Only the
// tab, the spin box and the field list are also kept as members.
QWidget* CFlxEditView::BuildRightHalf() {
    auto* right = new QWidget(this);
    m_pTab = MakeControl<QTabWidget>(right, 1004);

    // Range page.
    auto* range = new QWidget;
    auto* rangeGroup = MakeControl<QGroupBox>(range, 1006, U("コメント情報の抽出範囲を指定します(&E)"));
    auto* rg = new QVBoxLayout(rangeGroup);
    rg->addWidget(MakeControl<QRadioButton>(rangeGroup, 1007,
                                            U("開始パターンと終了パターンで挟まれた部分を抽出します。")));
    rg->addWidget(MakeControl<QRadioButton>(rangeGroup, 1008, U("パターンがマッチした部分を抽出します。")));
    auto* rl = new QVBoxLayout(range);
    rl->addWidget(rangeGroup);
    rl->addWidget(MakeControl<QCheckBox>(range, 1009, U("順序性を考慮して抽出します。(&Z)")));
    rl->addStretch(1);

    // Pattern page.
    auto* patterns = new QWidget;
    // Builds the start or the end group from one layout. The flag selects the ids and captions, so
    // both groups keep the same structure while the other methods can address each one separately.
    auto makeEnd = [&](bool start) {
        auto* g =
            MakeControl<QGroupBox>(patterns, start ? 1010 : 1017,
                                   start ? U("開始パターンを指定します") : U("終了パターンを指定します"));
        auto* how = MakeControl<QGroupBox>(g, start ? 1011 : 1018,
                                           start ? U("パターンの指定方法(&T)") : U("パターンの指定方法(&X)"));
        auto* hl = new QHBoxLayout(how);
        hl->addWidget(MakeControl<QRadioButton>(how, start ? 1012 : 1019, U("文字列指定")));
        hl->addWidget(MakeControl<QRadioButton>(how, start ? 1013 : 1020, U("正規表現")));
        auto* grid = new QGridLayout(g);
        grid->addWidget(how, 0, 0, 1, 3);
        grid->addWidget(MakeControl<QCheckBox>(g, start ? 1014 : 1021,
                                               start ? U("パターンに一致した部分も抽出対象とします。(&Q)")
                                                     : U("パターンに一致した部分も抽出対象とします。(&Z)")),
                        1, 0, 1, 3);
        if (start) {
            PatternRow(grid, 2, g, "パターン1(&N):", 1042, 1062, "選択(&E)...");
            PatternRow(grid, 3, g, "パターン2(&Y):", 1044, 1060, "選択(&F)...");
        } else {
            PatternRow(grid, 2, g, "パターン1(&V):", 1045, 1061, "選択(&G)...");
            PatternRow(grid, 3, g, "パターン2(&1):", 1046, 1065, "選択(&O)...");
        }
        return g;
    };
    auto* pl = new QVBoxLayout(patterns);
    pl->addWidget(makeEnd(true));
    pl->addWidget(makeEnd(false));
    pl->addStretch(1);

    // Repeat page.
    auto* repeat = new QWidget;
    auto* rpl = new QVBoxLayout(repeat);
    rpl->addWidget(
        MakeControl<QCheckBox>(repeat, 1025, U("抽出範囲にマッチするコメント情報を繰返し抽出します。(&F)")));
    auto* countGroup = MakeControl<QGroupBox>(repeat, 1024, U("繰返しパターンを指定します"));
    auto* cg = new QGridLayout(countGroup);
    auto* countLabel = new QLabel(U("最大繰返し数(&T):"), countGroup);
    auto* count = MakeControl<QLineEdit>(countGroup, 1027);
    // The pattern lets digits through and also an empty field. No sign or letter can be typed, but
    // CheckRepeatCount still has to deal with the empty text.
    count->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), count));
    countLabel->setBuddy(count);
    m_pSpin = MakeControl<QSpinBox>(countGroup, 1070);
    m_pSpin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_pSpin->setFixedWidth(40);
    cg->addWidget(countLabel, 0, 0);
    cg->addWidget(count, 0, 1);
    cg->addWidget(m_pSpin, 0, 2);
    auto* breakGroup = MakeControl<QGroupBox>(countGroup, 1028, U("繰返し停止条件の指定方法(&V)"));
    auto* bg = new QVBoxLayout(breakGroup);
    bg->addWidget(MakeControl<QRadioButton>(breakGroup, 1029, U("文字列の最後まで何回も検索します。")));
    bg->addWidget(MakeControl<QRadioButton>(breakGroup, 1030,
                                            U("異なるパターンが出現したところで繰返しを打ち切ります。")));
    bg->addWidget(
        MakeControl<QRadioButton>(breakGroup, 1031, U("以下のパターンが出現したら繰返しを打ち切ります。")));
    bg->addWidget(
        MakeControl<QRadioButton>(breakGroup, 1032, U("以下のパターンはスキップして処理を継続します。")));
    auto* bgrid = new QGridLayout;
    PatternRow(bgrid, 0, breakGroup, "パターン(&Q):", 1034, 1064, "選択(&E)...");
    bg->addLayout(bgrid);
    cg->addWidget(breakGroup, 1, 0, 1, 3);
    rpl->addWidget(countGroup);
    rpl->addStretch(1);

    // Field page.
    auto* field = new QWidget;
    auto* fl = new QVBoxLayout(field);
    fl->addWidget(MakeControl<QCheckBox>(
        field, 1036, U("コロン等で区切られた1行のコメント情報をフィールド抽出します。(&F)")));
    auto* fpGroup = MakeControl<QGroupBox>(field, 1035, U("フィールドパターンを指定します"));
    auto* fpg = new QGridLayout(fpGroup);
    auto* fhow = MakeControl<QGroupBox>(fpGroup, 1039, U("パターンの指定方法(&V)"));
    auto* fhl = new QHBoxLayout(fhow);
    fhl->addWidget(MakeControl<QRadioButton>(fhow, 1040, U("文字セット")));
    fhl->addWidget(MakeControl<QRadioButton>(fhow, 1041, U("正規表現")));
    fpg->addWidget(fhow, 0, 0, 1, 3);
    PatternRow(fpg, 1, fpGroup, "パターン(&Q):", 1038, 1063, "選択(&E)...");
    fl->addWidget(fpGroup);
    auto* fkGroup = MakeControl<QGroupBox>(field, 1043, U("区切られたフィールド毎のキーワードを指定します"));
    auto* fkg = new QGridLayout(fkGroup);
    auto* fkLabel = new QLabel(U("コメントキーワード(&Y):"), fkGroup);
    auto* fk = MakeControl<QLineEdit>(fkGroup, 1053);
    fkLabel->setBuddy(fk);
    m_pFieldList = MakeControl<QListWidget>(fkGroup, 1001);
    fkg->addWidget(fkLabel, 0, 0, 1, 2);
    fkg->addWidget(fk, 1, 0, 1, 2);
    fkg->addWidget(m_pFieldList, 2, 0, 1, 2);
    fkg->addWidget(MakeControl<QPushButton>(fkGroup, 1055, U("追加(&G)")), 3, 0);
    fkg->addWidget(MakeControl<QPushButton>(fkGroup, 1054, U("削除(&O)")), 3, 1);
    fl->addWidget(fkGroup);

    m_pTab->addTab(range, U("範囲指定"));
    m_pTab->addTab(patterns, U("パターン指定"));
    m_pTab->addTab(repeat, U("繰返し指定"));
    // This page gets index 3, the number OnTabChanged tests for. Inserting or moving a tab before
    // it would break that test.
    m_pTab->addTab(field, U("フィールド指定"));

    auto* position = new QGroupBox(U("従属注記の記述位置指定(&M)"), right);
    auto* pos = new QHBoxLayout(position);
    pos->addWidget(MakeControl<QCheckBox>(position, 1051, U("前コメントから抽出する。")));
    pos->addWidget(MakeControl<QCheckBox>(position, 1052, U("後コメントから抽出する。")));

    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTab, 1);
    layout->addWidget(MakeControl<QPushButton>(right, 1003, U("不要文字列の除去(&D)...")), 0, Qt::AlignRight);
    layout->addWidget(position);
    return right;
}

// Clears the whole group before checking one button. A checkedId of 0 requests no selection, which
// ShowNode uses when the stored value matches none of the buttons.
void CFlxEditView::SetRadio(std::initializer_list<int> ids, int checkedId) {
    for (int id : ids) SetChecked(id, false);
    if (checkedId) SetChecked(checkedId, true);
}

// ---- showing, clearing, storing

void CFlxEditView::FillFieldList(QTreeWidgetItem* item) {
    // The rows follow the order of the tree children and take their text from the tree widget, not
    // from the nodes. A null item just leaves the list empty.
    m_pFieldList->clear();
    if (item)
        for (int i = 0; i < item->childCount(); ++i) m_pFieldList->addItem(item->child(i)->text(0));
    if (m_pFieldList->count() > 0) {
        // The edit 1053 mirrors the current row, so the first name is written there together with
        // the selection. Without rows it is blanked, so that no name of an earlier keyword stays
        // behind.
        m_pFieldList->setCurrentRow(0);
        SetText(1053, FromQString(m_pFieldList->item(0)->text()));
    } else {
        SetText(1053, "");
    }
}

// Loads the current node into the pages, the reverse of MakeNode in "UPDATE" mode. A field that is
// added must be handled in both, or storing a node would write back what the control showed for an
// earlier one.
void CFlxEditView::ShowNode() {
    FlxPatternNode* n = m_pCurNode;
    if (!n) return;
    const bool fieldItem = n->ElementType == "FIELDITEM";
    SetRadio({1007, 1008}, n->ElementType == "STARTEND" ? 1007 : n->ElementType == "ITSELF" ? 1008 : 0);
    SetChecked(1009, n->Order == "YES");
    SetRadio({1012, 1013}, n->StartPatternType == "STRING"   ? 1012
                           : n->StartPatternType == "REGEXP" ? 1013
                                                             : 0);
    SetChecked(1014, n->StartPatternIncluded == "YES");
    SetText(1042, n->StartPattern[0]);
    SetText(1044, n->StartPattern[1]);
    SetRadio({1019, 1020}, n->EndPatternType == "STRING" ? 1019 : n->EndPatternType == "REGEXP" ? 1020 : 0);
    SetChecked(1021, n->EndPatternIncluded == "YES");
    SetText(1045, n->EndPattern[0]);
    SetText(1046, n->EndPattern[1]);
    SetChecked(1025, n->Repeat == "YES");
    SetText(1027, std::to_string(n->RepeatBreakCount));
    // Setting the value in code must not look like a user's click on the arrows. The earlier
    // blocking state is put back afterwards instead of simply being switched off.
    const bool blocked = m_pSpin->blockSignals(true);
    m_pSpin->setValue(n->RepeatBreakCount);
    m_pSpin->blockSignals(blocked);
    int breakId = 0;
    for (int i = 0; i < 4; ++i)
        if (n->RepeatBreak == kBreakValues[i]) breakId = kBreakIds[i];
    SetRadio({1029, 1030, 1031, 1032}, breakId);
    SetText(1034, n->RepeatBreakCondition);
    SetChecked(1036, n->Field == "PARENT");
    SetText(1038, n->FieldDelimiter);
    SetRadio({1040, 1041}, n->FieldDelimiterType == "CHARSET"  ? 1040
                           : n->FieldDelimiterType == "REGEXP" ? 1041
                                                               : 0);
    // A field item has no range, order or pattern type of its own, so those controls are cleared
    // after the general code has set them, and every select button is disabled. For other nodes a
    // start or end select button is usable only with a regular expression.
    if (fieldItem) {
        SetRadio({1007, 1008, 1012, 1013, 1019, 1020, 1040, 1041}, 0);
        SetChecked(1009, false);
        for (int id : kSelectIds) Enable(id, false);
    } else {
        Enable(1062, n->StartPatternType == "REGEXP");
        Enable(1060, n->StartPatternType == "REGEXP");
        Enable(1061, n->EndPatternType == "REGEXP");
        Enable(1065, n->EndPatternType == "REGEXP");
    }
    // Only a split keyword lists its children as fields. The list is read from m_pSelItem, which
    // therefore has to be the tree item of m_pCurNode.
    if (n->Field == "PARENT") {
        FillFieldList(m_pSelItem);
    } else {
        m_pFieldList->clear();
        SetText(1053, "");
    }
}

void CFlxEditView::ClearNodeControls() {
    m_strKeyword.clear();
    SetText(1005, "");
    Enable(1003, false);
    Enable(1059, false);
    for (int id :
         {1007, 1008, 1009, 1012, 1013, 1014, 1019, 1020, 1021, 1025, 1029, 1030, 1031, 1032, 1036, 1041})
        SetChecked(id, false);
    // The character set is the default kind of field pattern, so it is checked here and left out
    // of the list cleared above.
    SetChecked(1040, true);
    // 1064 is skipped because its state follows the repeat box, through ApplyPageRules and
    // OnRepeatBox.
    for (int id : kSelectIds)
        if (id != 1064) Enable(id, false);
    SetText(1027, "0");
    for (int id : {1042, 1044, 1045, 1046, 1034, 1038, 1053}) SetText(id, "");
    m_pFieldList->clear();
}

void CFlxEditView::EnableNodeControls(bool on) {
    // Disabling the tab widget disables everything on its pages. Qt remembers which controls were
    // disabled individually, so those stay disabled when the tab is enabled again.
    m_pTab->setEnabled(on);
}

void CFlxEditView::ShowCommentBoxes() {
    FlxPattern* p = m_pCurPattern;
    FlxTreeItem* flx = ItemData(m_pSelItem);
    // The comment positions belong to the pattern as a whole, so the boxes can be used only on its
    // root keyword. The root is recognised by comparing texts, not pointers.
    const bool root = p && flx && p->GetTree()->GetRoot() && flx->Text == p->GetTree()->GetRoot()->Text;
    // The value controls two things: "YES" checks the box and "NOTAVAILABLE" disables it. With
    // "NO" on the root keyword the box is enabled but unchecked. Without a pattern both boxes end
    // up disabled.
    auto show = [&](int id, const std::string& value) {
        SetChecked(id, value == "YES");
        Enable(id, root && value != "NOTAVAILABLE");
    };
    show(1051, p ? p->PreComment : "NOTAVAILABLE");
    show(1052, p ? p->PostComment : "NOTAVAILABLE");
}

void CFlxEditView::ClearCommentBoxes() {
    for (int id : {1051, 1052}) {
        SetChecked(id, false);
        Enable(id, false);
    }
}

// Saves the pages by building a new node and swapping it into the tree item. Without a selected
// item or a current node nothing is stored.
void CFlxEditView::StoreNode() {
    FlxTreeItem* flx = ItemData(m_pSelItem);
    if (!flx || !m_pCurNode) return;
    // Only an item without a parent carries the comment positions. A disabled box is stored as
    // "NOTAVAILABLE", matching the way ShowCommentBoxes displays that value, so the enabled state
    // of 1051 and 1052 is data and not just appearance.
    if (!flx->Parent) {
        if (FlxPattern* p = FindPatternOfItem(m_pSelItem)) {
            auto* pre = Control(1051);
            auto* post = Control(1052);
            p->PreComment = pre && pre->isEnabled() ? (IsChecked(1051) ? "YES" : "NO") : "NOTAVAILABLE";
            p->PostComment = post && post->isEnabled() ? (IsChecked(1052) ? "YES" : "NO") : "NOTAVAILABLE";
        }
    }
    // MakeNode copies from m_pCurNode, so the old node must stay alive until this call has
    // returned. If it fails, the tree item keeps its old node.
    FlxPatternNode* node = MakeNode("UPDATE", "");
    if (!node) return;
    FlxPatternNode* old = static_cast<FlxPatternNode*>(flx->Data);
    flx->Data = node;
    // The old node's rules and search records now belong to the new one.
    if (old != node) delete old;
    // The old node may just have been deleted, so the current pointer has to move to the
    // replacement before anything else uses it.
    m_pCurNode = node;
}

// Returns a node that the caller owns and has to attach to a tree item. "NEW" fills in defaults,
// where kind "Parent" gives a STARTEND node and any other kind a FIELDITEM. Any other mode copies
// the current node and overlays the control values. The result is null if the allocation fails or
// there is no current node to copy.
FlxPatternNode* CFlxEditView::MakeNode(const std::string& mode, const std::string& kind,
                                       const std::string& name) {
    auto* n = new (std::nothrow) FlxPatternNode;
    if (!n) return nullptr;
    if (mode == "NEW") {
        const bool parent = kind == "Parent";
        // Without an explicit name the keyword edit 1005 supplies it. Callers that create nodes
        // for other items must pass the name, or the node would be called after the selected
        // keyword.
        n->Name = name.empty() ? Text(1005) : name;
        n->ElementType = parent ? "STARTEND" : "FIELDITEM";
        n->Order = "NO";
        n->StartPatternType = n->EndPatternType = parent ? "STRING" : "";
        n->StartPatternIncluded = n->EndPatternIncluded = n->Repeat = n->RepeatBreak = n->Field =
            n->FixedName = "NO";
        n->FieldSpaces = FlxDefaultFieldSpaces();
        tagZELFINDINFO* all[] = {&n->BreakFind,     &n->StartFind[0], &n->StartFind[1], &n->StartFind[2],
                                 &n->EndFind[0],    &n->EndFind[1],   &n->EndFind[2],   &n->SpaceHeadFind,
                                 &n->DelimiterFind, &n->SpaceTailFind};
        for (tagZELFINDINFO* r : all)
            if (!qvgrammar::InitSearchRecord(r)) break;
        return n;
    }
    const FlxPatternNode* c = m_pCurNode;
    if (!c) {
        delete n;
        return nullptr;
    }
    *n = *c;  // name, carried fields, rules and search records
    // With neither button checked the copied type stays. This is how a field item remains a
    // FIELDITEM, since ShowNode clears both buttons for it.
    if (IsChecked(1007))
        n->ElementType = "STARTEND";
    else if (IsChecked(1008))
        n->ElementType = "ITSELF";
    auto yesNo = [this](int id) { return std::string(IsChecked(id) ? "YES" : "NO"); };
    n->Order = yesNo(1009);
    n->StartPatternIncluded = yesNo(1014);
    n->EndPatternIncluded = yesNo(1021);
    n->Repeat = yesNo(1025);
    // These are separate tests without a fallback, so a group with no checked button keeps the
    // type copied from the current node.
    if (IsChecked(1012)) n->StartPatternType = "STRING";
    if (IsChecked(1013)) n->StartPatternType = "REGEXP";
    if (IsChecked(1019)) n->EndPatternType = "STRING";
    if (IsChecked(1020)) n->EndPatternType = "REGEXP";
    n->StartPattern[0] = Text(1042);
    n->StartPattern[1] = Text(1044);
    // The page has edits for two patterns only, while the node has three slots and
    // PrepareSearchStrings goes through all three. Clearing the third keeps an earlier text from
    // being used in a search.
    n->StartPattern[2].clear();
    n->EndPattern[0] = Text(1045);
    n->EndPattern[1] = Text(1046);
    n->EndPattern[2].clear();
    n->RepeatBreakCount = std::atoi(Text(1027).c_str());
    for (int i = 0; i < 4; ++i)
        if (IsChecked(kBreakIds[i])) n->RepeatBreak = kBreakValues[i];
    n->RepeatBreakCondition = Text(1034);
    n->Field = IsChecked(1036) ? "PARENT" : "NO";
    n->FieldDelimiter = Text(1038);
    if (IsChecked(1040)) n->FieldDelimiterType = "CHARSET";
    if (IsChecked(1041)) n->FieldDelimiterType = "REGEXP";
    // The number of fields is taken from the list box, so the list must already match the children
    // of this keyword when the node is stored.
    n->FieldChild = std::max(0, m_pFieldList->count());
    return n;
}

// ---- page rules

void CFlxEditView::ApplyPageRules() {
    // Derives the enabled states again from what is checked. OnEndRadio is not called, because
    // OnRangeRadio already sets 1061 and 1065 and also requires a start-end range, which
    // OnEndRadio does not test.
    OnRangeRadio();
    OnStartRadio();
    const bool repeat = IsChecked(1025);
    for (int id : {1027, 1029, 1030, 1031, 1032, 1034, 1070, 1064}) Enable(id, repeat);
    const bool split = IsChecked(1036);
    for (int id : {1040, 1041, 1038, 1053, 1001, 1055, 1054}) Enable(id, split);
    Enable(1063, split && !IsChecked(1040));
}

void CFlxEditView::OnRangeRadio() {
    // The end pattern and the option to include the matched start part apply only to text between
    // two patterns. With 1008 checked they are all disabled, and the end select buttons
    // additionally need 1020.
    const bool startEnd = IsChecked(1007);
    for (int id : {1019, 1020, 1021, 1045, 1046, 1014}) Enable(id, startEnd);
    Enable(1061, startEnd && IsChecked(1020));
    Enable(1065, startEnd && IsChecked(1020));
}

void CFlxEditView::OnStartRadio() {
    // The select buttons open the regular expression dialog, so they are of no use for a plain
    // string.
    Enable(1062, IsChecked(1013));
    Enable(1060, IsChecked(1013));
}

void CFlxEditView::OnEndRadio() {
    Enable(1061, IsChecked(1020));
    Enable(1065, IsChecked(1020));
}

void CFlxEditView::OnFieldTypeRadio() {
    Enable(1063, IsChecked(1041));
}

void CFlxEditView::OnRepeatBox() {
    // A keyword with a fixed name may not repeat. The box is unchecked before its state is read
    // below, so the dependent controls follow the refused choice and stay disabled.
    if (IsChecked(1025) && m_pCurNode && m_pCurNode->FixedName == "YES") {
        GrammarApp().ShowMessage("MS_GRM_ERR_0010");
        SetChecked(1025, false);
    }
    const bool repeat = IsChecked(1025);
    for (int id : {1027, 1029, 1030, 1031, 1032, 1034, 1070, 1064}) Enable(id, repeat);
}

void CFlxEditView::OnRepeatBreakRadio(int /*id*/) {
    if (!Text(1034).empty()) return;
    if (QWidget* w = Control(1034)) w->setFocus();
    GrammarApp().ShowMessage("MS_GRM_ERR_0016");
}

void CFlxEditView::OnTabChanged() {
    // The rules run first and the field page exception afterwards, so that 1049 is disabled on
    // that page while a split is active, as in OnFieldSplit.
    ApplyPageRules();
    if (m_pTab->currentIndex() == 3 && IsChecked(1036)) Enable(1049, false);
}

void CFlxEditView::OnSelectPattern(int editId) {
    CFlxREGEXPDlg dlg(this);
    dlg.m_strPattern = Text(editId);
    // The dialog works on its own copy of the text. Leaving it in any way other than OK keeps the
    // edit as it was.
    if (dlg.DoModal() == platform::ui::IDOK) SetText(editId, dlg.m_strPattern);
}

// ---- field split and field keywords

void CFlxEditView::OnFieldSplit() {
    QTreeWidgetItem* sel = m_pSelItem;
    FlxTreeItem* flx = ItemData(sel);
    if (!sel || !flx) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0004");
        SetChecked(1036, false);
        return;
    }
    // All children are checked before any of them is changed, so a refusal leaves the tree
    // untouched. A child that has children of its own gives message 0015 and one with a fixed name
    // gives 0060, since either would lose its settings below.
    for (FlxTreeItem* child : flx->Children) {
        auto* node = static_cast<FlxPatternNode*>(child->Data);
        const char* id = !child->Children.empty()           ? "MS_GRM_ERR_0015"
                         : node && node->FixedName == "YES" ? "MS_GRM_ERR_0060"
                                                            : nullptr;
        if (id) {
            GrammarApp().ShowMessage(id);
            SetChecked(1036, false);
            return;
        }
    }
    const bool on = IsChecked(1036);
    for (int id : {1040, 1041, 1038, 1053, 1001, 1055, 1054}) Enable(id, on);
    // Ending the split drops the delimiter and returns to the character set, so the next split
    // starts from the defaults.
    if (!on) {
        Enable(1049, true);
        Enable(1005, true);
        SetText(1038, "");
        SetRadio({1040, 1041}, 1040);
    } else {
        Enable(1049, false);
    }
    // Each child gets a completely new node: a field item when the split is switched on, an
    // ordinary start-end keyword when it is switched off. Only the name survives, and it is passed
    // in because MakeNode would otherwise use the text of 1005.
    for (FlxTreeItem* child : flx->Children) {
        auto* old = static_cast<FlxPatternNode*>(child->Data);
        child->Data = MakeNode("NEW", on ? "Child" : "Parent", child->Text);
        // Unlike in StoreNode, nothing of the old node was copied into the new one. Its search
        // records and delete rules have no other owner here, so they are closed and freed before
        // the node is deleted.
        if (old) {
            tagZELFINDINFO* all[] = {&old->BreakFind,    &old->StartFind[0],  &old->StartFind[1],
                                     &old->StartFind[2], &old->EndFind[0],    &old->EndFind[1],
                                     &old->EndFind[2],   &old->SpaceHeadFind, &old->DelimiterFind,
                                     &old->SpaceTailFind};
            for (tagZELFINDINFO* r : all) qvgrammar::CloseSearchRecord(r);
            for (FlxDelete*& rule : old->DeleteRule)
                if (rule) {
                    qvgrammar::CloseSearchRecord(&rule->Find);
                    delete rule;
                }
            delete old;
        }
    }
    if (on) {
        FillFieldList(sel);
    } else {
        m_pFieldList->clear();
        SetText(1053, "");
    }
    // Set after the general enabling above, because the select button also depends on the pattern
    // kind and stays disabled for a character set.
    Enable(1063, on && !IsChecked(1040));
    Enable(1003, true);
    Enable(1059, true);
    Select(sel);
    sel->setExpanded(true);
}

void CFlxEditView::OnFieldKeywordAdd() {
    // Pending page edits are saved into the selected keyword first, before its tree item gets
    // another child.
    StoreNode();
    QTreeWidgetItem* sel = m_pSelItem;
    FlxTreeItem* flx = ItemData(sel);
    if (!sel || !flx) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0004");
        return;
    }
    FlxPattern* pattern = FindPatternOfItem(sel);
    // The new field starts with a name derived from the selected keyword in 1005, made unique
    // within the pattern. The user can change it afterwards through 1053, which
    // CheckFieldKeywordRename applies.
    const std::string name = MakeUniqueName(pattern, Text(1005));
    FlxTreeItem* added = pattern->GetTree()->InsertAfter(name, flx, static_cast<FlxTreeItem*>(nullptr));
    if (!added) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0011");
        return;
    }
    FlxPatternNode* node = MakeNode("NEW", "Child", name);
    // The node is attached before the widget item is created, and the icon is chosen from that
    // node.
    added->Data = node;
    NewTreeItem(nullptr, sel, name, KeywordIcon(node), added);
    // Rebuilding the list selects its first row, which need not be the field just added.
    FillFieldList(sel);
    sel->setExpanded(true);
    Select(sel);
    m_strKeyword = FromQString(sel->text(0));
    SetText(1005, m_strKeyword);
}

void CFlxEditView::OnFieldKeywordDelete() {
    QTreeWidgetItem* sel = m_pSelItem;
    if (!sel) return;
    const std::string name = Text(1053);
    // An empty name is reported only if there are fields to choose from. With an empty list the
    // loop below simply finds nothing to delete.
    if (m_pFieldList->count() > 0 && name.empty()) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0005");
        if (QWidget* w = Control(1053)) w->setFocus();
        return;
    }
    for (int i = 0; i < sel->childCount(); ++i) {
        QTreeWidgetItem* child = sel->child(i);
        if (FromQString(child->text(0)) != name) continue;
        // The list row goes only after the keyword itself was deleted, so a refused deletion
        // leaves both views alike. takeItem hands over ownership of the row, hence the delete.
        if (DeleteKeywordItem(child)) {
            delete m_pFieldList->takeItem(m_pFieldList->currentRow());
            SetText(1053, "");
        }
        // Stops at the first match. The children have just changed, so the loop index could no
        // longer be relied on.
        break;
    }
    Select(sel);
    sel->setExpanded(true);
    if (m_pFieldList->count() > 0) {
        m_pFieldList->setCurrentRow(0);
        SetText(1053, FromQString(m_pFieldList->item(0)->text()));
    }
}

void CFlxEditView::OnFieldListSelChanged() {
    QListWidgetItem* item = m_pFieldList->currentItem();
    // There is no current item once the list has been emptied, and the edit is then blanked.
    SetText(1053, item ? FromQString(item->text()) : std::string());
}

// ---- checks of the page fields

bool CFlxEditView::CheckPatternField(int id, bool start, CheckFailure& failure) {
    // The limit counts bytes, not characters: 250 pass and 251 are refused. The comma in the
    // return statement stores the message id and then yields false.
    const std::string text = Text(id);
    if (text.size() >= 251) return failure.id = "MS_GRM_ERR_0046", false;
    // A plain string has its escapes decoded before the check and a regular expression is checked
    // as typed. PrepareSearchStrings treats the two kinds the same way, so the text checked here
    // is the text searched for later.
    if (IsChecked(start ? 1012 : 1019))
        return qvgrammar::CheckSearchString(qvgrammar::DecodeEscapes(text), 0, failure);
    if (IsChecked(start ? 1013 : 1020)) return qvgrammar::CheckSearchString(text, 1, failure);
    return true;
}

bool CFlxEditView::CheckRepeatPattern(CheckFailure& failure) {
    const std::string text = Text(1034);
    if (text.size() >= 251) return failure.id = "MS_GRM_ERR_0046", false;
    // The stop pattern has no choice of kind and is checked as a regular expression, in line with
    // how PrepareSearchStrings sets BreakFind.
    return qvgrammar::CheckSearchString(text, 1, failure);
}

// An empty field is accepted and rewritten as "0", so this check can change the page. Because more
// than three digits are refused by length alone, "0005" fails although its value is small.
bool CFlxEditView::CheckRepeatCount(CheckFailure& failure) {
    std::string text = Text(1027);
    if (text.empty()) {
        text = "0";
        SetText(1027, text);
    }
    // Only digits reach the field; a long run of them is above 999 as well.
    if (text.size() > 3 || std::atoi(text.c_str()) > 999) return failure.id = "MS_GRM_ERR_0017", false;
    return true;
}

bool CFlxEditView::CheckFieldPattern(CheckFailure& failure) {
    const std::string text = Text(1038);
    // Only an active split needs a delimiter and a pattern kind. A missing kind is set to the
    // character set but still reported, so the user has to confirm by trying again.
    if (IsChecked(1036)) {
        if (text.empty()) return failure.id = "MS_GRM_ERR_0016", false;
        if (!IsChecked(1040) && !IsChecked(1041)) {
            SetRadio({1040, 1041}, 1040);
            return failure.id = "MS_GRM_ERR_0050", false;
        }
    }
    if (text.empty()) return true;
    if (text.size() >= 129) return failure.id = "MS_GRM_ERR_0047", false;
    // The spaces around a delimiter come from the node, because the page has no control for them.
    // Without a node the defaults are used.
    const std::string spaces = m_pCurNode ? m_pCurNode->FieldSpaces : FlxDefaultFieldSpaces();
    std::string search;
    if (IsChecked(1040)) {
        std::string set;
        if (!qvgrammar::NormaliseCharset(text, "FieldDelimiter", set, failure.id)) return false;
        // The delimiter is matched together with the spaces around it. For a set of ":" and spaces
        // S this gives [S]*[:][S]*. PrepareSearchStrings builds the same form, so the two must be
        // changed together.
        search = "[" + spaces + "]*[" + set + "][" + spaces + "]*";
    } else if (IsChecked(1041)) {
        search = "[" + spaces + "]*" + text + "[" + spaces + "]*";
    } else {
        return true;
    }
    return qvgrammar::CheckSearchString(search, 1, failure);
}

bool CFlxEditView::CheckFieldKeywordRename(CheckFailure& failure) {
    QTreeWidgetItem* sel = m_pSelItem;
    QListWidgetItem* entry = m_pFieldList->currentItem();
    // The list row still holds the old name while 1053 holds the new one. Without a split, a
    // selected row or a parent item there is nothing to rename, which counts as success.
    if (!sel || !sel->parent() || !IsChecked(1036) || !entry) return true;
    const std::string oldName = FromQString(entry->text());
    const std::string name = Text(1053);
    // A refused name is replaced by the old one in the edit, so the page does not keep showing a
    // name that the tree does not have.
    if (!CheckKeywordName(name, failure.id)) {
        SetText(1053, oldName);
        return false;
    }
    for (int i = 0; i < sel->childCount(); ++i) {
        QTreeWidgetItem* child = sel->child(i);
        if (FromQString(child->text(0)) != oldName) continue;
        FlxTreeItem* flx = ItemData(child);
        if (NameUsedInKind(FindPatternOfItem(sel), name, flx)) {
            SetText(1053, oldName);
            return failure.id = "MS_GRM_ERR_0009", false;
        }
        // The name is held in the node, the tree item and the widget. All three are changed
        // together, because later lookups compare the widget text while the saved data uses the
        // others.
        if (auto* node = static_cast<FlxPatternNode*>(flx->Data)) node->Name = name;
        flx->Text = name;
        child->setText(0, ToQString(name));
        break;
    }
    // The list is rebuilt from the tree, which also moves the selection back to the first field.
    FillFieldList(sel);
    return true;
}

// ---- preview preparation

void CFlxEditView::PrepareSearchStrings() {
    // Works on the stored nodes and not on the controls, so edits still on the page take effect
    // only after StoreNode has run.
    if (!m_pCurPattern) return;
    using qvgrammar::DecodeEscapes;
    using qvgrammar::SetSearchString;
    std::vector<FlxTreeItem*> stack;
    if (FlxTreeItem* root = m_pCurPattern->GetTree()->GetRoot()) stack.push_back(root);
    while (!stack.empty()) {
        FlxTreeItem* item = stack.back();
        stack.pop_back();
        // Children are pushed in reverse so that they are popped in their own order. For children
        // A and B, B is pushed first and A is handled first. This happens before the null test, so
        // an item without a node does not hide its children.
        for (auto c = item->Children.rbegin(); c != item->Children.rend(); ++c) stack.push_back(*c);
        auto* n = static_cast<FlxPatternNode*>(item->Data);
        if (!n) continue;
        // Only the two stop conditions that refer to a pattern, "TRUE" and "FALSE", need this
        // record. The other two ignore the condition text.
        if (n->Repeat == "YES" && (n->RepeatBreak == "TRUE" || n->RepeatBreak == "FALSE"))
            SetSearchString(&n->BreakFind, n->RepeatBreakCondition, 1);
        // Fills the three records of one end according to its type. With a type that is neither
        // "STRING" nor "REGEXP" they are left as they were.
        auto patterns = [&](const std::string& type, std::string* texts, tagZELFINDINFO* records) {
            for (int i = 0; i < 3; ++i) {
                if (type == "STRING") SetSearchString(&records[i], DecodeEscapes(texts[i]), 0);
                if (type == "REGEXP") SetSearchString(&records[i], texts[i], 1);
            }
        };
        // Field items have no patterns of their own, and an ITSELF node uses only the start
        // pattern. End records are therefore set for STARTEND alone.
        if (n->ElementType != "FIELDITEM") patterns(n->StartPatternType, n->StartPattern, n->StartFind);
        if (n->ElementType == "STARTEND") patterns(n->EndPatternType, n->EndPattern, n->EndFind);
        if (n->Field == "PARENT") {
            const std::string& sp = n->FieldSpaces;
            std::string delimiter;
            bool ok = true;
            if (n->FieldDelimiterType == "REGEXP") {
                delimiter = "[" + sp + "]*" + n->FieldDelimiter + "[" + sp + "]*";
            } else if (n->FieldDelimiterType == "CHARSET") {
                std::string set, id;
                // No message is shown from here and the id is dropped. The result only decides
                // whether the field records are set, and CheckFieldPattern is the place that
                // reports a bad set.
                ok = qvgrammar::NormaliseCharset(n->FieldDelimiter, "FieldDelimiter", set, id);
                delimiter = "[" + sp + "]*[" + set + "][" + sp + "]*";
            } else {
                ok = false;
            }
            // The three records are set together or not at all. The first matches spaces at the
            // start of the text, the second the delimiter and the third spaces at the end.
            if (ok) {
                SetSearchString(&n->SpaceHeadFind, "^[" + sp + "]+", 1);
                SetSearchString(&n->DelimiterFind, delimiter, 1);
                SetSearchString(&n->SpaceTailFind, "[" + sp + "]+$", 1);
            }
        }
        for (int i = 0; i < 4; ++i) {
            FlxDelete* rule = n->DeleteRule[i];
            // An empty slot is skipped rather than ending the loop, so the rules do not have to be
            // stored without gaps.
            if (!rule) continue;
            std::string search, id;
            if (qvgrammar::BuildDeleteSearchString(rule->DeleteType, rule->DeletePatternType,
                                                   rule->DeletePattern, search, id))
                SetSearchString(&rule->Find, search, 1);
        }
    }
}
