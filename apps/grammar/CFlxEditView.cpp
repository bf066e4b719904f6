// The form view's left half and bottom row: the keyword tree, its
// operations, the selection and commit protocols, and the commands.
#include "apps/grammar/CFlxEditView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "apps/grammar/CFlxDelPtnDlg.h"
#include "apps/grammar/CFlxEditDoc.h"
#include "apps/grammar/CFlxPrevDlg.h"
#include "apps/grammar/CQVGRAMMARApp.h"
#include "apps/grammar/QVGrammarResource.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;
using qvgrammar::CheckFailure;

namespace {

// Indexed by the Field enum, so the order here must match it: kStart1 is 2 and gives 1042,
// kFieldKeyword is 9 and gives 1053. The event filter searches the table the other way, from
// control id to field.
constexpr int kFieldIds[CFlxEditView::kFieldCount] = {1005, 1056, 1042, 1044, 1045,
                                                      1046, 1034, 1027, 1038, 1053};
// Item data role under which NewTreeItem stores the FlxTreeItem pointer and ItemData reads it
// back.
constexpr int kItemRole = Qt::UserRole + 1;
// Deepest level below an element root that still takes children, and the
// most keywords an element kind holds.
constexpr int kMaxLevel = 250;
constexpr int kMaxKeywords = 279;

// Widget texts in this file are UTF-8 literals and go through here. Names that end up in the
// grammar are made with txt::sjis instead, so the two kinds of literal are not interchangeable.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

// Gives 0 for a value outside the enum, kFieldCount included.
int CFlxEditView::FieldControlId(int field) {
    return field >= 0 && field < kFieldCount ? kFieldIds[field] : 0;
}

CFlxEditView::CFlxEditView(CFlxEditDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc) {
    platform::ui::SetControlId(this, IDD);
    // The form must be complete before Connect runs, because Connect finds the buttons by id and
    // passes over an id it does not find. In the wrong order those buttons would do nothing,
    // without any error.
    BuildForm();
    Connect();
}

CFlxEditView::~CFlxEditView() = default;

QWidget* CFlxEditView::Control(int id) const {
    return platform::ui::FindControl(this, id);
}

void CFlxEditView::BuildForm() {
    auto* halves = new QHBoxLayout;
    halves->addWidget(BuildLeftHalf(), 1);
    halves->addWidget(BuildRightHalf(), 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(MakeControl<QPushButton>(this, 32771, U("保存して終了(&S)")));
    bottom->addWidget(MakeControl<QPushButton>(this, 57604, U("名前を付けて保存(&A)")));
    bottom->addWidget(MakeControl<QPushButton>(this, 57602, U("キャンセル(&C)")));
    bottom->addWidget(MakeControl<QPushButton>(this, 1068, U("ヘルプ(&H)")));

    // Constructed on the view, this layout becomes the view's own. The two row layouts have no
    // parent until addLayout hands them over to it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(halves, 1);
    layout->addLayout(bottom);
}

QWidget* CFlxEditView::BuildLeftHalf() {
    auto* group = new QGroupBox(U("コメント構造の操作"), this);
    auto* nameLabel = new QLabel(U("コメントキーワード(&K):"), group);
    auto* name = MakeControl<QLineEdit>(group, 1005);
    // The buddy makes the label's mnemonic work: Alt+K puts the focus into the edit field.
    nameLabel->setBuddy(name);
    m_pTree = MakeControl<QTreeWidget>(group, 1000);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);

    auto* ops = new QGroupBox(U("コメントキーワードの操作"), group);
    auto* grid = new QGridLayout(ops);
    grid->addWidget(MakeControl<QPushButton>(ops, 1049, U("追 加(&W)")), 0, 0);
    grid->addWidget(MakeControl<QPushButton>(ops, 1050, U("削 除(&L)")), 0, 1);
    grid->addWidget(MakeControl<QPushButton>(ops, 1047, U("上移動(&I)↑")), 1, 0);
    grid->addWidget(MakeControl<QPushButton>(ops, 1048, U("下移動(&J)↓")), 1, 1);
    grid->addWidget(MakeControl<QPushButton>(ops, 1057, U("上階層移動(&U)↑")), 2, 0);
    grid->addWidget(MakeControl<QPushButton>(ops, 1058, U("下階層移動(&B)↓")), 2, 1);

    auto* descLabel = new QLabel(U("コメント文法定義ファイルの説明(&R)"), group);
    auto* desc = MakeControl<QLineEdit>(group, 1056);
    descLabel->setBuddy(desc);

    auto* layout = new QVBoxLayout(group);
    layout->addWidget(nameLabel);
    layout->addWidget(name);
    layout->addWidget(m_pTree, 1);
    layout->addWidget(ops);
    layout->addWidget(MakeControl<QPushButton>(group, 1059, U("動作確認(&P)...")), 0, Qt::AlignRight);
    layout->addWidget(descLabel);
    layout->addWidget(desc);
    return group;
}

// Joins controls to handlers by id. The radio buttons and boxes use clicked, which Qt emits for a
// user's action but not for setChecked, so filling the page from a node does not set off the page
// rules.
void CFlxEditView::Connect() {
    connect(m_pTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* cur, QTreeWidgetItem* prev) { OnCurrentItemChanged(cur, prev); });
    // Wraps a parameterless member function for the button with the given id. An id that is
    // missing or is no button is skipped silently.
    auto click = [this](int id, void (CFlxEditView::*handler)()) {
        if (auto* b = qobject_cast<QAbstractButton*>(Control(id)))
            connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(1049, &CFlxEditView::OnAddKeyword);
    click(1050, &CFlxEditView::OnDeleteKeyword);
    click(1047, &CFlxEditView::OnMoveUp);
    click(1048, &CFlxEditView::OnMoveDown);
    click(1057, &CFlxEditView::OnLevelUp);
    click(1058, &CFlxEditView::OnLevelDown);
    click(1059, &CFlxEditView::OnPreview);
    click(32771, &CFlxEditView::OnSaveAndExit);
    click(57604, &CFlxEditView::OnSaveAs);
    click(57602, &CFlxEditView::OnExitWithoutSaving);
    click(1068, &CFlxEditView::OnHelp);
    click(1003, &CFlxEditView::OnDeletePattern);
    click(1007, &CFlxEditView::OnRangeRadio);
    click(1008, &CFlxEditView::OnRangeRadio);
    click(1012, &CFlxEditView::OnStartRadio);
    click(1013, &CFlxEditView::OnStartRadio);
    click(1019, &CFlxEditView::OnEndRadio);
    click(1020, &CFlxEditView::OnEndRadio);
    click(1040, &CFlxEditView::OnFieldTypeRadio);
    click(1041, &CFlxEditView::OnFieldTypeRadio);
    click(1025, &CFlxEditView::OnRepeatBox);
    click(1036, &CFlxEditView::OnFieldSplit);
    click(1055, &CFlxEditView::OnFieldKeywordAdd);
    click(1054, &CFlxEditView::OnFieldKeywordDelete);
    // These two radio buttons share one handler that needs to know which was clicked, so the id is
    // captured here instead of going through the click helper.
    for (int id : {1031, 1032})
        if (auto* b = qobject_cast<QAbstractButton*>(Control(id)))
            connect(b, &QAbstractButton::clicked, this, [this, id] { OnRepeatBreakRadio(id); });
    // Pairs of select button and the pattern edit it serves: a click on 1062 calls
    // OnSelectPattern(1042).
    const int selects[][2] = {{1062, 1042}, {1060, 1044}, {1061, 1045},
                              {1065, 1046}, {1064, 1034}, {1063, 1038}};
    for (const auto& s : selects) {
        const int edit = s[1];
        if (auto* b = qobject_cast<QAbstractButton*>(Control(s[0])))
            connect(b, &QAbstractButton::clicked, this, [this, edit] { OnSelectPattern(edit); });
    }
    connect(m_pTab, &QTabWidget::currentChanged, this, [this](int) { OnTabChanged(); });
    connect(m_pFieldList, &QListWidget::currentRowChanged, this, [this](int) { OnFieldListSelChanged(); });
    // One-way link: a new spin value is written as text into field 1027. Text typed there does not
    // come back to the spin box through this connection.
    connect(m_pSpin, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { SetText(1027, std::to_string(v)); });
    // The filter on the ten checked fields is what drives the commit protocol. A field added to
    // the enum needs its id in kFieldIds and a case in RunCheck to take part.
    for (int f = 0; f < kFieldCount; ++f)
        if (QWidget* w = Control(kFieldIds[f])) w->installEventFilter(this);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
}

// Runs its body once; later calls return at the flag. The radio handlers are called directly
// because no click has happened yet to bring the page in line with its radio buttons. The node
// controls end up cleared and disabled, since no keyword is selected.
void CFlxEditView::OnInitialUpdate() {
    if (m_bInitialUpdateDone) return;
    m_bInitialUpdateDone = true;
    m_pSpin->setRange(0, 999);
    OnStartRadio();
    OnFieldTypeRadio();
    m_pTab->setCurrentIndex(0);
    ClearNodeControls();
    ClearCommentBoxes();
    EnableNodeControls(false);
}

// Tracks the focused field in m_nFocusField and runs its check when the focus leaves. Each path
// ends in the base class filter, which returns false, so the widget still gets its event.
bool CFlxEditView::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    const int id = w ? platform::ui::ControlId(w) : 0;
    int field = -1;
    for (int f = 0; f < kFieldCount; ++f)
        if (kFieldIds[f] == id) field = f;
    // Either the sender has no id of a checked field, or it is no widget at all (id 0).
    if (field < 0) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        m_nFocusField = field;
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or menu taking the focus is no move to another field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QWidget::eventFilter(watched, event);
        // Relies on Qt having already moved the focus widget when FocusOut arrives. m_nFocusField
        // is left set here on purpose of the selection change that follows: OnSelChanging reads it
        // to know which field to commit.
        if (reason == Qt::MouseFocusReason && QApplication::focusWidget() == m_pTree) {
            // A click on the tree: its selection change commits the field
            // first (without messages); a click that changes nothing commits
            // it right after.
            QTimer::singleShot(0, this, [this, field] {
                // If the focus has gone to another field before the timer fires, m_nFocusField
                // differs and nothing is checked here.
                if (m_nFocusField == field) {
                    m_nFocusField = -1;
                    OnFieldKillFocus(field);
                }
            });
            return QWidget::eventFilter(watched, event);
        }
        // Cleared before the check, because a failing check calls setFocus, and the FocusIn that
        // results sets the field again. Clearing afterwards would lose that.
        if (m_nFocusField == field) m_nFocusField = -1;
        OnFieldKillFocus(field);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- helpers

void CFlxEditView::SetText(int id, const std::string& text) {
    const QString q = ToQString(text);
    if (auto* e = qobject_cast<QLineEdit*>(Control(id))) e->setText(q);
}

// An id that is missing or is no line edit reads as empty text, the same as an empty field.
std::string CFlxEditView::Text(int id) const {
    if (auto* e = qobject_cast<QLineEdit*>(Control(id))) return FromQString(e->text());
    return {};
}

bool CFlxEditView::IsChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    return b && b->isChecked();
}

void CFlxEditView::SetChecked(int id, bool on) {
    platform::ui::CheckControl(this, id, on);
}

void CFlxEditView::Enable(int id, bool on) {
    if (QWidget* w = Control(id)) w->setEnabled(on);
}

// An empty id shows nothing. Messages 0044 and 0045 take the form with an argument even when the
// argument is empty; the others do so only when there is one.
void CFlxEditView::ShowFailure(const CheckFailure& failure) const {
    if (failure.id.empty()) return;
    if (failure.arg.empty() && failure.id != "MS_GRM_ERR_0044" && failure.id != "MS_GRM_ERR_0045")
        GrammarApp().ShowMessage(failure.id);
    else
        GrammarApp().ShowMessageArg(failure.id, failure.arg);
}

// With a parent the item is appended to its children and tree is not used, so callers may pass
// null for it. The item keeps data as a plain number and does not own it: deleting the tree item
// leaves the FlxTreeItem alive.
QTreeWidgetItem* CFlxEditView::NewTreeItem(QTreeWidget* tree, QTreeWidgetItem* parent,
                                           const std::string& text, const QIcon& icon, FlxTreeItem* data) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, ToQString(text));
    item->setIcon(0, icon);
    item->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    return item;
}

// Null for a null item and for the top item, which carries no FlxTreeItem. The tests built on it
// (IsElementRoot, NodeOf, LevelBelowRoot) depend on that.
FlxTreeItem* CFlxEditView::ItemData(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<FlxTreeItem*>(item->data(0, kItemRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* CFlxEditView::TopItem() const {
    return m_pTree->topLevelItemCount() ? m_pTree->topLevelItem(0) : nullptr;
}

bool CFlxEditView::IsTopItem(QTreeWidgetItem* item) const {
    return item && !item->parent();
}

// The top item fails this test as well, because it has no data. Code that must exclude both asks
// IsTopItem and IsElementRoot.
bool CFlxEditView::IsElementRoot(QTreeWidgetItem* item) const {
    FlxTreeItem* flx = ItemData(item);
    return flx && !flx->Parent;
}

FlxPatternNode* CFlxEditView::NodeOf(QTreeWidgetItem* item) const {
    FlxTreeItem* flx = ItemData(item);
    return flx ? static_cast<FlxPatternNode*>(flx->Data) : nullptr;
}

QIcon CFlxEditView::KeywordIcon(FlxPatternNode* node) const {
    return qvgrammar::PlainIcon(node && node->FixedName == "YES" ? qvgrammar::IDB_FIXED
                                                                 : qvgrammar::IDB_KEYWORD);
}

// Climbs to the ancestor directly below the top item and uses its position as the index into
// m_patterns. The element roots must therefore stand in the tree in the same order as the
// document's patterns. Null for the top item or a position beyond the list.
FlxPattern* CFlxEditView::FindPatternOfItem(QTreeWidgetItem* item) const {
    if (!item || !item->parent()) return nullptr;
    while (item->parent() && item->parent()->parent()) item = item->parent();
    const int index = item->parent()->indexOfChild(item);
    const auto& patterns = m_pDoc->m_patterns;
    return index >= 0 && index < static_cast<int>(patterns.size()) ? patterns[index] : nullptr;
}

// Counts the parent links up to the element root: the root is 0, its children are 1. The top item
// also gives 0.
int CFlxEditView::LevelBelowRoot(QTreeWidgetItem* item) const {
    int level = 0;
    for (FlxTreeItem* flx = ItemData(item); flx && flx->Parent; flx = flx->Parent) ++level;
    return level;
}

// Walks the whole tree of one element kind, root included, with an explicit stack and compares
// names exactly. The item passed as except is skipped, so a keyword does not clash with itself
// when it is renamed. Without a pattern no name counts as used.
bool CFlxEditView::NameUsedInKind(FlxPattern* pattern, const std::string& name, FlxTreeItem* except) const {
    if (!pattern) return false;
    std::vector<FlxTreeItem*> stack;
    if (FlxTreeItem* root = pattern->GetTree()->GetRoot()) stack.push_back(root);
    while (!stack.empty()) {
        FlxTreeItem* it = stack.back();
        stack.pop_back();
        if (it != except && it->Text == name) return true;
        for (auto c = it->Children.rbegin(); c != it->Children.rend(); ++c) stack.push_back(*c);
    }
    return false;
}

bool CFlxEditView::HasErrorFlag() const {
    for (bool e : m_bError)
        if (e) return true;
    return false;
}

// Clearing the tree changes the current item, which would start a commit into nodes that may be
// going away, so signals are blocked. The three pointers are reset because they would otherwise
// refer to deleted or replaced data.
void CFlxEditView::DeleteAllTreeItems() {
    const bool blocked = m_pTree->blockSignals(true);
    m_pTree->clear();
    m_pTree->blockSignals(blocked);
    m_pSelItem = nullptr;
    m_pCurNode = nullptr;
    m_pCurPattern = nullptr;
}

void CFlxEditView::AfterOpen() {
    m_pTree->setFocus();
    QTreeWidgetItem* top = TopItem();
    Select(top);
    if (top) top->setExpanded(true);
}

void CFlxEditView::SetDescription(const std::string& text) {
    m_strDescription = text;
    SetText(1056, text);
}

// Reads the edit field itself, not m_strDescription, so the result can hold text that
// CheckDescription has not passed yet.
std::string CFlxEditView::GetDescription() const {
    return Text(1056);
}

// Goes through the tree's own signal where it can, so selections made by code run the same commit
// and display steps as a click. The tree's current item and m_pSelItem can differ after work done
// with signals blocked, hence the comparison with both.
void CFlxEditView::Select(QTreeWidgetItem* item) {
    if (m_pTree->currentItem() == item) {
        // The tree reports no change for the item already current.
        if (item && item != m_pSelItem) OnCurrentItemChanged(item, m_pSelItem);
        return;
    }
    m_pTree->setCurrentItem(item);
}

void CFlxEditView::RefreshForm() {
    SetText(1005, m_strKeyword);
}

// ---- names

bool CFlxEditView::CheckKeywordName(const std::string& name, std::string& messageId) {
    // The comma operator sets the message id first and then returns false.
    if (name.empty()) return messageId = "MS_GRM_ERR_0005", false;
    // The limit is in bytes, not characters: 30 double-byte characters make 60 and pass, 31 make
    // 62 and fail.
    if (name.size() > 60) return messageId = "MS_GRM_ERR_0006", false;
    if (name[0] >= '0' && name[0] <= '9') return messageId = "MS_GRM_ERR_0007", false;
    bool blank = false, other = false;
    // Steps by whole characters so that the second byte of a double-byte character is not taken
    // for a letter or a blank. Bytes 0x81 0x40 are the full-width space of Shift-JIS. Among
    // single-byte characters, letters, digits and the space get through the loop; any other ends
    // the check with 0007.
    for (size_t i = 0; i < name.size();) {
        const size_t len = txt::CharLen(name, i);
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (len == 2) {
            if (c == 0x81 && static_cast<unsigned char>(name[i + 1]) == 0x40)
                blank = true;
            else
                other = true;
        } else if (c == ' ') {
            blank = true;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            other = true;
        } else {
            return messageId = "MS_GRM_ERR_0007", false;
        }
        i += len;
    }
    // The order decides the message: a name of blanks alone gets 0005, like an empty one, while "A
    // B" has other characters too and gets 0008.
    if (!other) return messageId = "MS_GRM_ERR_0005", false;
    if (blank) return messageId = "MS_GRM_ERR_0008", false;
    messageId.clear();
    return true;
}

// Returns the candidate if the kind does not use it, otherwise generated names until one is free.
// The first generated name has no number, the next ends in （2）, then （3）. The counter lives in the
// view and also advances past names that turn out to be taken, so numbers can have gaps.
std::string CFlxEditView::MakeUniqueName(FlxPattern* pattern, const std::string& candidate) {
    auto nextName = [this] {
        const std::string name =
            m_nNewNameCounter < 2
                ? txt::sjis("新しいコメントキーワード")
                : txt::Format(txt::sjis("新しいコメントキーワード（%d）").c_str(), m_nNewNameCounter);
        ++m_nNewNameCounter;
        return name;
    };
    std::string name = candidate;
    while (NameUsedInKind(pattern, name, nullptr)) name = nextName();
    return name;
}

// ---- selection

void CFlxEditView::OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/) {
    // Ignores changes reported while the previous selection is still being committed.
    if (m_bSelecting) return;
    m_bSelecting = true;
    OnSelChanging();
    // Must be reset before OnSelChanged: after a failed check that function selects the old item
    // again, and the nested change has to pass this guard to clear the error flags and redisplay
    // the item.
    m_bSelecting = false;
    OnSelChanged(current);
}

void CFlxEditView::OnSelChanging() {
    // A flag already standing means this is the return to the failed item, or the user leaving a
    // field that was reported before. The flags are dropped and StoreNode is skipped, so the
    // rejected text does not reach the node.
    if (HasErrorFlag()) {
        for (bool& e : m_bError) e = false;
        return;
    }
    // Suppresses message and refocus while the field is checked. A failure then shows in the error
    // flag alone, which OnSelChanged looks at to go back.
    m_bSuppress = true;
    if (m_nFocusField >= 0) OnFieldKillFocus(m_nFocusField);
    m_bSuppress = false;
    if (!HasErrorFlag()) StoreNode();
}

void CFlxEditView::OnSelChanged(QTreeWidgetItem* item) {
    if (HasErrorFlag()) {
        // Back to the item whose field failed; showing it again replaces the
        // failed text by the stored values.
        Select(m_pSelItem);
        return;
    }
    // From here on the checks and keyword operations refer to the new item; the old one was
    // committed in OnSelChanging.
    m_pSelItem = item;
    if (!item) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0004");
        return;
    }
    // The top item stands for no keyword, so the keyword operations and the name field are
    // switched off. m_pCurPattern is not touched here and keeps the kind shown last.
    if (IsTopItem(item)) {
        m_pCurNode = nullptr;
        ClearNodeControls();
        EnableNodeControls(false);
        ClearCommentBoxes();
        for (int id : {1049, 1050, 1047, 1048, 1057, 1058, 1005}) Enable(id, false);
        return;
    }
    m_pCurPattern = FindPatternOfItem(item);
    m_pCurNode = NodeOf(item);
    FlxPatternNode* node = m_pCurNode;
    const bool root = IsElementRoot(item);
    const bool fixed = node && node->FixedName == "YES";
    const bool fieldItem = node && node->ElementType == "FIELDITEM";
    // First setting of the operation buttons; the block after ShowNode overrides part of it. For
    // an element root that is not fixed, all six go off here and Add comes back on below.
    for (int id : {1047, 1048, 1057, 1058}) Enable(id, true);
    if (!fixed)
        for (int id : {1049, 1050, 1047, 1048, 1057, 1058}) Enable(id, !root);
    if (!fixed && !root) Enable(1005, true);
    ShowCommentBoxes();
    m_strKeyword = FromQString(item->text(0));
    SetText(1005, m_strKeyword);
    Enable(1003, true);
    Enable(1059, true);
    ShowNode();
    if (!fieldItem) {
        EnableNodeControls(true);
        ApplyPageRules();
    } else {
        EnableNodeControls(false);
    }
    // Evaluated after ShowNode has run for the new item. With box 1036 off, Add is allowed and the
    // name is locked for roots and fixed keywords. A FIELDITEM gets neither name, Add nor Delete.
    // With the box on, a keyword below the root keeps its name field but cannot take children
    // through Add.
    if (!IsChecked(1036) && !fieldItem) {
        Enable(1049, true);
        if (root) {
            Enable(1005, false);
        } else {
            Enable(1050, true);
            Enable(1005, !fixed);
        }
    } else if (fieldItem) {
        for (int id : {1005, 1050, 1049}) Enable(id, false);
    } else if (!root) {
        Enable(1005, true);
        Enable(1049, false);
    }
}

// ---- commit protocol

void CFlxEditView::OnFieldKillFocus(int field) {
    // Swallows one focus loss for a field that was already checked by a selection change or the
    // close box.
    if (m_bSkipOnce[field]) {
        m_bSkipOnce[field] = false;
        return;
    }
    // One failed field blocks the checks of the others. While its message is up and the focus goes
    // back to it, the field that loses the focus would otherwise raise a second message.
    for (int f = 0; f < kFieldCount; ++f)
        if (f != field && m_bError[f]) return;
    m_bError[field] = false;
    // When the check runs from closing or a suppressed rename, the skip mark is set before it, so
    // that a focus loss during the check does not start it again. Success removes the mark;
    // failure leaves it for the next focus loss.
    const bool guarded = m_bClosing || (field == kKeyword && m_bSuppress);
    if (guarded) m_bSkipOnce[field] = true;
    CheckFailure failure;
    if (RunCheck(field, failure)) {
        if (guarded) m_bSkipOnce[field] = false;
        return;
    }
    // Raised before the message is shown, because the message itself can move the focus.
    m_bError[field] = true;
    if (!m_bSuppress) ShowFailure(failure);
    if (QWidget* w = Control(kFieldIds[field])) {
        if (!m_bSuppress) w->setFocus();
    }
    // A rejected name is replaced at once by the one in the tree. With the old name back the error
    // is settled, so the flag is dropped, except during a selection change or closing, where the
    // caller still has to read it.
    if (field == kKeyword) {
        if (m_pSelItem) SetText(1005, FromQString(m_pSelItem->text(0)));
        if (!m_bSuppress && !m_bClosing) m_bError[field] = false;
    }
}

// True means the field is accepted. On false, failure carries the message id and, for some
// messages, an argument.
bool CFlxEditView::RunCheck(int field, CheckFailure& failure) {
    switch (field) {
        case kKeyword: return CheckRename(failure);
        case kDescription: return CheckDescription(failure);
        case kStart1: return CheckPatternField(1042, true, failure);
        case kStart2: return CheckPatternField(1044, true, failure);
        case kEnd1: return CheckPatternField(1045, false, failure);
        case kEnd2: return CheckPatternField(1046, false, failure);
        case kRepeatPattern: return CheckRepeatPattern(failure);
        case kRepeatCount: return CheckRepeatCount(failure);
        case kFieldPattern: return CheckFieldPattern(failure);
        case kFieldKeyword: return CheckFieldKeywordRename(failure);
        default: return true;
    }
}

bool CFlxEditView::CheckRename(CheckFailure& failure) {
    QTreeWidgetItem* item = m_pSelItem;
    if (!item || IsTopItem(item)) return true;
    // Stores the page before anything is renamed.
    StoreNode();
    const std::string name = Text(1005);
    m_strKeyword = name;
    if (!CheckKeywordName(name, failure.id)) return false;
    FlxTreeItem* flx = ItemData(item);
    if (!flx->Parent) {
        // An element root keeps its name.
        m_strKeyword = flx->Text;
        SetText(1005, m_strKeyword);
        return true;
    }
    FlxPattern* pattern = FindPatternOfItem(item);
    // The search covers the element root too, so a keyword cannot take the root's name. Passing
    // flx as the exception lets an unchanged name through.
    if (NameUsedInKind(pattern, name, flx)) return failure.id = "MS_GRM_ERR_0009", false;
    FlxPatternNode* node = NodeOf(item);
    if (node && node->FixedName == "YES" && name != node->Name) return failure.id = "MS_GRM_ERR_0010", false;
    // The name is held in three places, the node, the FlxTreeItem and the tree item's text, and
    // all of them must change together. MoveItem and CopyChildren build their copies from the
    // latter two.
    if (node) node->Name = name;
    flx->Text = name;
    item->setText(0, ToQString(name));
    StoreNode();
    return true;
}

bool CFlxEditView::CheckDescription(CheckFailure& failure) {
    const std::string text = Text(1056);
    // At most 1024 bytes are accepted.
    if (text.size() >= 1025) return failure.id = "MS_GRM_ERR_0018", false;
    // Looks for a backslash followed by the letter t, and below by n, as typed characters; not for
    // real tab or newline characters.
    if (txt::Find(text, "\\t") != std::string::npos) return failure.id = "MS_GRM_ERR_0019", false;
    if (txt::Find(text, "\\n") != std::string::npos) return failure.id = "MS_GRM_ERR_0020", false;
    m_strDescription = text;
    return true;
}

// ---- keyword operations

void CFlxEditView::OnAddKeyword() {
    StoreNode();
    QTreeWidgetItem* sel = m_pSelItem;
    if (!sel) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0004");
        return;
    }
    FlxTreeItem* flx = ItemData(sel);
    FlxPattern* pattern = FindPatternOfItem(sel);
    if (!flx || !pattern) return;
    // A keyword at level 249 may still get a child, which lands on level 250; one at 250 is
    // refused.
    if (LevelBelowRoot(sel) >= kMaxLevel) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0061");
        return;
    }
    // Counts the keywords of the kind at all levels without the root, and stops as soon as the
    // limit is reached. With 278 present one more fits; with 279 the command ends with a message.
    int count = 0;
    std::vector<FlxTreeItem*> stack;
    if (FlxTreeItem* root = pattern->GetTree()->GetRoot())
        stack.assign(root->Children.begin(), root->Children.end());
    while (!stack.empty() && count < kMaxKeywords) {
        FlxTreeItem* it = stack.back();
        stack.pop_back();
        ++count;
        stack.insert(stack.end(), it->Children.begin(), it->Children.end());
    }
    if (count >= kMaxKeywords) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0062");
        return;
    }
    // The name field normally shows the selected keyword's own name, which is in use, so the
    // result is usually a generated name.
    const std::string name = MakeUniqueName(pattern, Text(1005));
    FlxTreeItem* added = pattern->GetTree()->InsertAfter(name, flx, static_cast<FlxTreeItem*>(nullptr));
    if (!added) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0011");
        return;
    }
    m_strKeyword = name;
    FlxPatternNode* node = MakeNode("NEW", "Parent", name);
    // The node must be attached before Select, since showing the new item fetches it through
    // NodeOf.
    added->Data = node;
    QTreeWidgetItem* item = NewTreeItem(nullptr, sel, name, KeywordIcon(node), added);
    Select(item);
    sel->setExpanded(true);
    RefreshForm();
}

// Closes the ten search records held in the node itself. The records of the removal rules belong
// to their FlxDelete objects and are closed in FreeNode.
static void CloseNodeRecords(FlxPatternNode* node) {
    tagZELFINDINFO* all[] = {&node->BreakFind,    &node->StartFind[0],  &node->StartFind[1],
                             &node->StartFind[2], &node->EndFind[0],    &node->EndFind[1],
                             &node->EndFind[2],   &node->SpaceHeadFind, &node->DelimiterFind,
                             &node->SpaceTailFind};
    for (tagZELFINDINFO* r : all) qvgrammar::CloseSearchRecord(r);
}

// Frees a node with its search handles and removal rules.
static void FreeNode(FlxPatternNode* node) {
    if (!node) return;
    CloseNodeRecords(node);
    for (FlxDelete*& rule : node->DeleteRule) {
        if (!rule) continue;
        qvgrammar::CloseSearchRecord(&rule->Find);
        delete rule;
        rule = nullptr;
    }
    delete node;
}

// Deletes one keyword without children from both trees, together with its node. The user is asked
// before the test for children, so a keyword that has some gets the question first and then
// message 0012. Returns false if nothing was deleted.
bool CFlxEditView::DeleteKeywordItem(QTreeWidgetItem* item) {
    FlxTreeItem* flx = ItemData(item);
    FlxPatternNode* node = NodeOf(item);
    if (!flx) return false;
    if (node && node->FixedName == "YES") {
        GrammarApp().ShowMessage("MS_GRM_ERR_0010");
        return false;
    }
    if (GrammarApp().ShowMessage("MS_GRM_0001") == platform::ui::IDNO) return false;
    if (!flx->Children.empty()) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0012");
        return false;
    }
    // The pattern is found by climbing the tree items, so this comes before the item is deleted.
    FlxPattern* pattern = FindPatternOfItem(item);
    pattern->GetTree()->Remove(flx);
    FreeNode(node);
    delete flx;
    QTreeWidgetItem* parent = item->parent();
    const bool selected = item == m_pSelItem;
    // Node and item are gone or about to go. Both pointers are cleared before Select starts a new
    // selection change, which would otherwise commit into freed memory.
    if (selected) {
        m_pSelItem = nullptr;
        m_pCurNode = nullptr;
    }
    // Deleting the current item makes the tree pick another one by itself. Blocking the signals
    // keeps that choice from running the selection protocol; the parent is selected explicitly
    // further down.
    const bool blocked = m_pTree->blockSignals(true);
    delete item;
    if (selected) m_pTree->setCurrentItem(nullptr);
    m_pTree->blockSignals(blocked);
    if (parent) parent->setExpanded(true);
    if (selected) Select(parent);
    return true;
}

void CFlxEditView::OnDeleteKeyword() {
    StoreNode();
    QTreeWidgetItem* sel = m_pSelItem;
    if (!sel) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0004");
        return;
    }
    if (IsTopItem(sel) || IsElementRoot(sel)) return;
    DeleteKeywordItem(sel);
    RefreshForm();
}

// Common start of the four move commands: stores the page, then hands back the selected item.
// False for no selection, the top item and element roots, which stay where they are.
bool CFlxEditView::PrepareMove(QTreeWidgetItem*& item) {
    StoreNode();
    item = m_pSelItem;
    if (!item) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0004");
        return false;
    }
    return !IsTopItem(item) && !IsElementRoot(item);
}

// Rebuilds the children of from under toFlx and, in parallel, under the tree item to. The copies
// share the nodes of the originals: the Data pointer is copied, not the node.
void CFlxEditView::CopyChildren(QTreeWidgetItem* to, FlxTreeItem* toFlx, FlxTreeItem* from, FlxTree* tree) {
    for (FlxTreeItem* child : from->Children) {
        FlxTreeItem* copy = tree->InsertAfter(child->Text, toFlx, static_cast<FlxTreeItem*>(nullptr));
        if (!copy) continue;
        copy->Data = child->Data;
        QTreeWidgetItem* item = NewTreeItem(nullptr, to, child->Text,
                                            KeywordIcon(static_cast<FlxPatternNode*>(child->Data)), copy);
        CopyChildren(item, copy, child, tree);
    }
}

// Frees the FlxTreeItems alone, not their nodes. After a move the copies point to the same nodes,
// so freeing Data here would leave them dangling.
static void DeleteFlxSubtree(FlxTreeItem* item) {
    for (FlxTreeItem* c : item->Children) DeleteFlxSubtree(c);
    delete item;
}

// Moves by copying: inserts a new FlxTreeItem at the target, copies the subtree, then removes the
// old one. Pointers to the moved items are invalid afterwards, while the nodes stay the same
// objects. The parameter after picks the side of sibling on which the copy goes.
void CFlxEditView::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, FlxTreeItem* flxParent,
                            FlxTreeItem* sibling, bool after) {
    FlxPattern* pattern = FindPatternOfItem(item);
    FlxTree* tree = pattern->GetTree();
    FlxTreeItem* old = ItemData(item);
    FlxTreeItem* copy = after ? tree->InsertAfter(old->Text, flxParent, sibling)
                              : tree->InsertBefore(old->Text, flxParent, sibling);
    if (!copy) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0011");
        return;
    }
    copy->Data = old->Data;
    // The position is looked up in the model and reused for the tree item, which requires both
    // trees to hold their children in the same order.
    int index = 0;
    for (FlxTreeItem* c : flxParent->Children) {
        if (c == copy) break;
        ++index;
    }
    // Created without a parent, so the whole subtree can be filled in before it appears in the
    // tree.
    auto* qcopy = new QTreeWidgetItem;
    qcopy->setText(0, item->text(0));
    qcopy->setIcon(0, KeywordIcon(static_cast<FlxPatternNode*>(copy->Data)));
    qcopy->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(copy)));
    CopyChildren(qcopy, copy, old, tree);

    tree->Remove(old);
    DeleteFlxSubtree(old);
    m_pSelItem = nullptr;
    m_pCurNode = nullptr;
    // Between here and the unblocking the tree passes through states with a deleted or missing
    // current item, which must not reach the selection handlers.
    const bool blocked = m_pTree->blockSignals(true);
    const int oldIndex = item->parent()->indexOfChild(item);
    QTreeWidgetItem* oldParent = item->parent();
    delete item;
    // The old item counts among its parent's children until it is deleted.
    if (oldParent == newParent && oldIndex < index) --index;
    newParent->insertChild(std::min(index, newParent->childCount()), qcopy);
    m_pTree->setCurrentItem(nullptr);
    m_pTree->blockSignals(blocked);
    Select(qcopy);
    qcopy->setExpanded(true);
}

void CFlxEditView::OnMoveUp() {
    QTreeWidgetItem* item = nullptr;
    if (!PrepareMove(item)) return;
    FlxTreeItem* flx = ItemData(item);
    // Null for the first child, in which case the command does nothing.
    FlxTreeItem* prev = FindPatternOfItem(item)->GetTree()->GetPrevSibling(flx);
    if (!prev) return;
    MoveItem(item, item->parent(), flx->Parent, prev, false);
}

void CFlxEditView::OnMoveDown() {
    QTreeWidgetItem* item = nullptr;
    if (!PrepareMove(item)) return;
    FlxTreeItem* flx = ItemData(item);
    FlxTreeItem* next = FindPatternOfItem(item)->GetTree()->GetNextSibling(flx);
    if (!next) return;
    MoveItem(item, item->parent(), flx->Parent, next, true);
}

void CFlxEditView::OnLevelUp() {
    QTreeWidgetItem* item = nullptr;
    if (!PrepareMove(item)) return;
    FlxTreeItem* flx = ItemData(item);
    // A direct child of the element root has no higher level to go to, because a kind has a single
    // root.
    if (!flx->Parent || !flx->Parent->Parent) return;
    FlxPatternNode* node = NodeOf(item);
    if (node && node->ElementType == "FIELDITEM") {
        GrammarApp().ShowMessage("MS_GRM_ERR_0013");
        return;
    }
    // The keyword becomes a sibling of its former parent.
    MoveItem(item, item->parent()->parent(), flx->Parent->Parent, nullptr, true);
}

// Makes the keyword a child of the sibling that follows it; the last child has none and stays put.
// The move is refused if that sibling is a FIELDITEM or has Field set to "PARENT".
void CFlxEditView::OnLevelDown() {
    QTreeWidgetItem* item = nullptr;
    if (!PrepareMove(item)) return;
    FlxTreeItem* flx = ItemData(item);
    FlxTreeItem* next = FindPatternOfItem(item)->GetTree()->GetNextSibling(flx);
    if (!next) return;
    auto* nextNode = static_cast<FlxPatternNode*>(next->Data);
    if (nextNode && nextNode->Field == "PARENT") {
        GrammarApp().ShowMessage("MS_GRM_ERR_0014");
        return;
    }
    if (nextNode && nextNode->ElementType == "FIELDITEM") {
        GrammarApp().ShowMessage("MS_GRM_ERR_0013");
        return;
    }
    if (LevelBelowRoot(item) >= kMaxLevel && flx->Parent->Children.size() > 1) {
        GrammarApp().ShowMessage("MS_GRM_ERR_0061");
        return;
    }
    QTreeWidgetItem* parent = item->parent();
    // The tree item that matches next, found by position since both trees keep the same order.
    QTreeWidgetItem* qnext = parent->child(parent->indexOfChild(item) + 1);
    MoveItem(item, qnext, next, nullptr, true);
}

// ---- commands

void CFlxEditView::OnPreview() {
    StoreNode();
    if (!m_pCurPattern) return;
    PrepareSearchStrings();
    CFlxPrevDlg dlg(this, m_pCurPattern, m_pDoc->m_strSourcePath, m_pDoc->m_strGrammarPath);
    dlg.DoModal();
}

void CFlxEditView::OnDeletePattern() {
    StoreNode();
    if (!m_pCurNode) return;
    CFlxDelPtnDlg dlg(this, m_pCurNode);
    dlg.DoModal();
}

void CFlxEditView::OnSaveAndExit() {
    m_pDoc->SaveAndClose();
}

void CFlxEditView::OnSaveAs() {
    platform::ui::FileDialog dlg(false, "crf", nullptr,
                                 platform::ui::OFN_OVERWRITEPROMPT | platform::ui::OFN_HIDEREADONLY,
                                 txt::sjis("コメント文法定義ﾌｧｲﾙ(*.CRF)|*.CRF||").c_str(), this);
    // The folder comes from the source path, or from the grammar path if there is none. Cancelling
    // the dialog leaves both paths unchanged.
    const std::string& base =
        m_pDoc->m_strSourcePath.empty() ? m_pDoc->m_strGrammarPath : m_pDoc->m_strSourcePath;
    dlg.SetInitialFolder(platform::fs::DirName(base));
    if (dlg.DoModal() != platform::ui::IDOK) return;
    m_pDoc->m_strGrammarPath = dlg.GetPathName();
    m_pDoc->SaveAndClose();
}

void CFlxEditView::OnExitWithoutSaving() {
    // After a failed open there is nothing to save: no question.
    if (!m_pDoc->HasContent()) {
        m_pDoc->OnCloseDocument();
        return;
    }
    // Asks first, despite the name: Yes saves and exits, any other answer closes the document
    // without saving.
    if (GrammarApp().ShowMessage("MS_GRM_0002") == platform::ui::IDYES)
        OnSaveAndExit();
    else
        m_pDoc->OnCloseDocument();
}

void CFlxEditView::OnHelp() {
    GrammarApp().ShowHelp();
}

void CFlxEditView::EnableSaving(bool on) {
    for (int id : {32771, 57604})
        if (QWidget* w = Control(id)) w->setEnabled(on);
}

// Closing by the frame runs the focused field's check first, with its message shown. A failure
// keeps the window open and the flags are then cleared, so the next attempt starts fresh.
void CFlxEditView::CloseFromFrame() {
    m_bClosing = true;
    const int field = m_nFocusField;
    if (field >= 0) {
        OnFieldKillFocus(field);
        // After a passed check the field still has the focus. The mark keeps the focus loss caused
        // by the question that follows from checking it a second time.
        if (!m_bError[field]) m_bSkipOnce[field] = true;
    }
    m_bClosing = false;
    if (!HasErrorFlag()) {
        OnExitWithoutSaving();
        return;
    }
    for (bool& e : m_bError) e = false;
}
