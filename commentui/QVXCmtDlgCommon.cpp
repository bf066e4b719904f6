// Shared helpers of the comment dialog library.
#include "commentui/QVXCmtDlgCommon.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "commentui/CQVCMTDLGApp.h"
#include "foundation/common/QVXSuiteProgram.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
namespace fs = platform::fs;

// Gives the dialogs their common ground: path text routines, a dialog base with help and early
// end, a sorted list and access to controls by number. Paths are CP932 bytes and are walked
// character by character, because the second byte of a double-byte character can equal a
// backslash. The list keeps those bytes beside the displayed text, so names read back from it can
// be used in paths again. The name check accepts an empty name, so callers test for that
// themselves.
int IsValidFileName(const std::string& name) {
    for (size_t i = 0; i < name.size(); i = txt::NextChar(name, i)) {
        if (txt::IsLeadByte(name[i]) && i + 1 < name.size()) continue;
        switch (name[i]) {
            case '\\':
            case '/':
            case ':':
            case ',':
            case ';':
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
            case '|': return 0;
            default: break;
        }
    }
    return 1;
}

namespace {
// Index of the last character, npos for an empty text.
size_t LastChar(const std::string& s) {
    return s.empty() ? std::string::npos : txt::PrevChar(s, s.size());
}
// Accepts npos, so the result of LastChar can be passed on for an empty text.
bool IsSeparatorAt(const std::string& s, size_t at) {
    return at != std::string::npos && txt::CharLen(s, at) == 1 && (s[at] == '\\' || s[at] == '/');
}
// Position after the last separator (character by character).
size_t NameStart(const std::string& path) {
    // "/a/b.orl" has separators at 0 and 2 and gives 3; a path without any gives 0, so all of it
    // is the name.
    size_t start = 0;
    for (size_t i = 0; i < path.size(); i = txt::NextChar(path, i))
        if (IsSeparatorAt(path, i)) start = i + 1;
    return start;
}
}  // namespace

bool IsFileExist(const std::string& path) {
    return !path.empty() && fs::Exists(path) && !fs::IsFolder(path);
}

bool IsFolderExist(const std::string& path) {
    // Trimming "/" leaves nothing, so the root is tested as it was given.
    return !path.empty() && fs::IsFolder(TrimLastSeparator(path).empty() ? path : TrimLastSeparator(path));
}

// An existing folder counts as success. Otherwise the result comes from looking again after the
// attempt.
bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    if (IsFolderExist(path)) return true;
    fs::MakeFolders(TrimLastSeparator(path));
    return IsFolderExist(path);
}

// Blanks at the end go first: "dir " gives "dir/". A text of blanks only is returned unchanged, so
// it does not turn into the root folder.
std::string AddLastSeparator(const std::string& text) {
    std::string out = txt::TrimRight(text);
    if (out.empty()) return text;
    if (!IsSeparatorAt(out, LastChar(out))) out += '/';
    return out;
}

// Removes a single separator: "a//" gives "a/", and "/" gives an empty text.
std::string TrimLastSeparator(const std::string& text) {
    std::string out = txt::TrimRight(text);
    const size_t last = LastChar(out);
    if (IsSeparatorAt(out, last)) out.erase(last);
    return out;
}

// Cuts at the last dot of the name: "a.b.orl" gives "a.b", ".orl" gives an empty text.
std::string GetBaseFilename(const std::string& path) {
    std::string name = path.substr(NameStart(path));
    const size_t dot = txt::ReverseFindChar(name, '.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string GetPathname(const std::string& path) {
    return path.substr(0, NameStart(path));
}

// The dot is searched in the name only, so "/a.d/file" has no extension.
std::string GetExtension(const std::string& path) {
    std::string name = path.substr(NameStart(path));
    const size_t dot = txt::ReverseFindChar(name, '.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string DeleteFrontRearSpace(const std::string& path) {
    std::string out, level;
    // Runs one step past the end so that the last level is trimmed and added too: " a / b.csv "
    // becomes "a/b.csv". NextChar is not called at the end, where no character is left.
    for (size_t i = 0; i <= path.size(); i = i < path.size() ? txt::NextChar(path, i) : i + 1) {
        if (i == path.size() || IsSeparatorAt(path, i)) {
            out += txt::Trim(level);
            if (i < path.size()) out += path[i];
            level.clear();
        } else {
            level.append(path, i, txt::CharLen(path, i));
        }
    }
    return out;
}

int StartCommentRuleEditor(const std::string& folder, const std::string& grammarFile,
                           const std::string& sourceFile) {
    if (folder.empty() || grammarFile.empty() || sourceFile.empty()) return -1;
    const std::string program = QVXFindSuiteProgram(folder, "qvgrammar");
    if (program.empty()) return -4;
    platform::process::Process editor;
    if (!editor.Start({program, grammarFile, sourceFile})) return -2;
    return 0;  // not waited for: the process object hands the child on
}

CQVXCmtDialog::CQVXCmtDialog(int templateId, QWidget* parent) : platform::ui::Dialog(parent, templateId) {}

// Initialisation has to come first, since OnInitDialog may call EndInInit. The mark is not reset,
// so running the same object again returns the same result. DoModal called directly would not look
// at it.
int CQVXCmtDialog::RunModal() {
    EnsureInitialised();
    if (m_bEndedInInit) return m_nInitResult;
    return DoModal();
}

void CQVXCmtDialog::EndInInit(int result) {
    m_bEndedInInit = true;
    m_nInitResult = result;
}

void CQVXCmtDialog::OnHelp() {
    // The topic number is 0x20000 plus the template id: template 147 asks for 0x20093.
    theApp().WinHelp(0x20000u + static_cast<uint32_t>(GetTemplateId()), 1);
}

void CQVXCmtDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        event->accept();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

// The id only numbers the button; the topic shown comes from the dialog's template id.
QWidget* CQVXCmtDialog::AddHelpButton(QWidget* parent, int id) {
    auto* button =
        platform::ui::MakeControl<QPushButton>(parent, id, platform::ui::ToQString(txt::sjis("ヘルプ(&H)")));
    QObject::connect(button, &QPushButton::clicked, this, [this] { OnHelp(); });
    return button;
}

CQVXListCtrl::CQVXListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    // A new QTreeWidget has one column. Zero lets CQVXOrlListCtrl::Init see that its columns are
    // still to be added.
    setColumnCount(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(false);
    setAllColumnsShowFocus(true);
}

void CQVXListCtrl::InsertColumn(int col, const std::string& caption, int width) {
    if (columnCount() <= col) setColumnCount(col + 1);
    headerItem()->setText(col, platform::ui::ToQString(caption));
    setColumnWidth(col, width);
    // Kept as the lower limit for FitColumnsToContents, since the column's actual width changes
    // later.
    headerItem()->setData(col, Qt::UserRole + 2, width);
}

void CQVXListCtrl::FitColumnsToContents() {
    int total = 0;
    for (int col = 0; col < columnCount(); ++col) {
        const int given = headerItem()->data(col, Qt::UserRole + 2).toInt();
        resizeColumnToContents(col);
        // With a given width of 200, contents of 150 stay at 200, while contents of 230 get 238.
        setColumnWidth(col, std::max(columnWidth(col) + 8, given));
        total += columnWidth(col);
    }
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Leaves 80 pixels of the screen free; without a screen the column total is the limit.
    const int room = screen ? screen->availableGeometry().width() - 80 : total;
    setMinimumWidth(std::min(total + 2 * frameWidth() + 4, room));
}

// Goes past every row that is less or equal, so equal texts keep their order of insertion. Indexes
// held for rows at or after the returned one move up by one.
int CQVXListCtrl::InsertItem(const std::string& text, intptr_t data) {
    int at = 0;
    while (at < topLevelItemCount() && GetItemText(at, 0) <= text) ++at;
    auto* item = new QTreeWidgetItem;
    item->setText(0, platform::ui::ToQString(text));
    // The original bytes are stored beside the display text, so GetItemText returns them without a
    // conversion back from Unicode.
    item->setData(0, Qt::UserRole + 1, QByteArray(text.data(), static_cast<int>(text.size())));
    item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    insertTopLevelItem(at, item);
    return at;
}

// The row keeps its place, so a changed text in column 0 can break the order that InsertItem
// relies on.
void CQVXListCtrl::SetItemText(int row, int col, const std::string& text) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setText(col, platform::ui::ToQString(text));
        item->setData(col, Qt::UserRole + 1, QByteArray(text.data(), static_cast<int>(text.size())));
    }
}

// Reads the stored bytes, so a text set directly on the Qt item is not seen here.
std::string CQVXListCtrl::GetItemText(int row, int col) const {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return {};
    const QByteArray bytes = item->data(col, Qt::UserRole + 1).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void CQVXListCtrl::SetItemData(int row, intptr_t data) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

// A missing row gives 0, the same as a row inserted without data.
intptr_t CQVXListCtrl::GetItemData(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? static_cast<intptr_t>(item->data(0, Qt::UserRole).toLongLong()) : 0;
}

// Rows below move up by one, so delete several from the bottom upwards. An index out of range
// takes no item and does nothing.
void CQVXListCtrl::DeleteItem(int row) {
    delete takeTopLevelItem(row);
}

void CQVXListCtrl::DeleteAllItems() {
    clear();
}

bool CQVXListCtrl::IsSelected(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item && item->isSelected();
}

void CQVXListCtrl::SetSelected(int row, bool on) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setSelected(on);
        // Makes the row current without touching the selection, so other selected rows of a
        // multiple-selection list stay selected.
        if (on) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
}

// With several rows selected, the topmost one is returned; -1 means none, or no list.
int GetSelectedIndex(const CQVXListCtrl* list) {
    if (!list) return -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->IsSelected(i)) return i;
    return -1;
}

// Row 0 of an empty list is out of range and ignored, so callers need no test. With single
// selection the old row is cleared first; otherwise the row joins those selected.
void SelectItem(CQVXListCtrl* list, int row) {
    if (!list || row < 0 || row >= list->GetItemCount()) return;
    if (list->selectionMode() == QAbstractItemView::SingleSelection) list->clearSelection();
    list->SetSelected(row, true);
}

// Ignores case and returns the first match from the top. An empty name never matches.
int FindItemByName(const CQVXListCtrl* list, const std::string& name) {
    if (!list || name.empty()) return -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (txt::EqualsNoCase(list->GetItemText(i, 0), name)) return i;
    return -1;
}

QPushButton* MakeButton(QWidget* parent, int id, const char* captionUtf8) {
    return platform::ui::MakeControl<QPushButton>(parent, id, QString::fromUtf8(captionUtf8));
}

QLabel* MakeLabel(QWidget* parent, int id, const char* captionUtf8, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(captionUtf8), parent);
    if (buddy) label->setBuddy(buddy);
    // With id 0 the label gets no number; this suits captions that are never looked up.
    if (id) platform::ui::SetControlId(label, id);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int id, int maxChars) {
    auto* edit = platform::ui::MakeControl<QLineEdit>(parent, id);
    // A limit of 0 or less keeps the default of QLineEdit.
    if (maxChars > 0) edit->setMaxLength(maxChars);
    return edit;
}

// The type of the control decides how it is read; an unknown number or another type gives an empty
// text. A "&" in a caption is returned with it.
std::string GetDlgItemText(const QWidget* dialog, int id) {
    QWidget* w = platform::ui::FindControl(dialog, id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return platform::ui::FromQString(e->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return platform::ui::FromQString(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return platform::ui::FromQString(b->text());
    return {};
}

// Writes edits and labels only; a button keeps its caption.
void SetDlgItemText(QWidget* dialog, int id, const std::string& text) {
    QWidget* w = platform::ui::FindControl(dialog, id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(platform::ui::ToQString(text));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(platform::ui::ToQString(text));
}

void EnableDlgItem(QWidget* dialog, int id, bool on) {
    if (QWidget* w = platform::ui::FindControl(dialog, id)) w->setEnabled(on);
}

// An unknown number is ignored, as in EnableDlgItem.
void FocusDlgItem(QWidget* dialog, int id) {
    if (QWidget* w = platform::ui::FindControl(dialog, id)) w->setFocus();
}
