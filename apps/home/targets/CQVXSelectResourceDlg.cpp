// The target selection dialog.
#include "apps/home/targets/CQVXSelectResourceDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <numeric>
#include <optional>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/targets/CQVXConfirmToChangeResDlg.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// Column 0 keeps a text of its own ("\n" while ticked) beside the check box,
// so that sorting by it groups the ticked rows; every row keeps its index.
constexpr int kCheckTextRole = Qt::UserRole;
constexpr int kRowDataRole = Qt::UserRole + 1;

// With no application or message map the answer is 0. Callers compare it with IDYES, so they then
// go on as if the user had not agreed.
int ShowMessage(const char* id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app && app->m_pMessageMap ? app->m_pMessageMap->ShowMessageWindow(id) : 0;
}

// Qt stacks override cursors, so each object must take off exactly the one it put on. Copying is
// forbidden because a copy would take one off too many.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The length test comes first: for a text shorter than the tail the subtraction would wrap around.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           platform::text::EqualsNoCase(std::string_view(text).substr(text.size() - tail.size()), tail);
}

bool IsProjectFile(const std::string& path) {
    return EndsWithNoCase(path, ".PRJ");
}

// A file directly in the root keeps the folder "/".
void SplitTargetPath(const std::string& path, std::string& folder, std::string& name) {
    // "/a/b.cob" gives "/a" and "b.cob", "/b.cob" gives "/" and "b.cob", and a bare "b.cob" gives
    // an empty folder.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
        return;
    }
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
}

// Puts the parts of SplitTargetPath together again: "/" and "b.cob" give "/b.cob" without a
// doubled slash, and an empty folder gives the bare name.
std::string JoinTargetPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The last-write time as the list shows it; nothing when the status cannot
// be read.
std::optional<std::string> LastWriteText(const std::string& path) {
    const auto modified = platform::fs::GetModifiedTime(path);
    if (!modified) return std::nullopt;
    const std::time_t t = std::chrono::system_clock::to_time_t(*modified);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // AddResource compares this text with the previous time as a string, so a change of the format
    // would make unchanged files look updated.
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return std::string(text);
}

}  // namespace

// More than a display text: RebuildTargetArrays recognises it in the previous-time column and
// turns it back into kNeverOutput. Rows and arrays must therefore both go through this function.
const std::string& CQVXSelectResourceDlg::NeverOutputText() {
    static const std::string text = std::string(14, ' ') + "-";
    return text;
}

// Shown for a file whose time cannot be read, in the list and in the same-name question. It has
// two blanks fewer than NeverOutputText, so the two texts never compare equal.
const std::string& CQVXSelectResourceDlg::MissingTimeText() {
    static const std::string text = std::string(12, ' ') + "-";
    return text;
}

CQVXSelectResourceDlg::CQVXSelectResourceDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {}
CQVXSelectResourceDlg::~CQVXSelectResourceDlg() = default;

bool CQVXSelectResourceDlg::OnInitDialog() {
    WaitCursor wait;
    // 2 means that each clash of names is asked about. It has to be set before the rows are
    // loaded, since InsertRow drops everything while the answer is 0.
    m_nAnswer = 2;
    m_bSubfolders = 1;
    const char* caption = m_nResourceKind == 1   ? "対象選択(プログラム・クラス)"
                          : m_nResourceKind == 2 ? "対象選択(登録集)"
                                                 : "対象選択";
    setWindowTitle(ToQString(sjis(caption)));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pList = platform::ui::MakeControl<QTreeWidget>(this, IDC_TARGET_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setMinimumSize(760, 300);
    // Grid lines. A sheet that styles the items paints their highlight only
    // when it says so: the highlighted rows are those the row commands take.
    m_pList->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid); }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    m_pList->header()->setSectionsClickable(true);
    m_pList->header()->setStretchLastSection(true);
    top->addWidget(m_pList, 1);

    auto button = [this](int id, const char* text, void (CQVXSelectResourceDlg::*handler)()) {
        auto* b = platform::ui::MakeControl<QPushButton>(this, id, ToQString(sjis(text)));
        // Keeps Enter with the OK button, whichever button has the focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto* side = new QVBoxLayout;
    side->addWidget(button(IDC_ADD_FILES, "ファイル追加(&F)...", &CQVXSelectResourceDlg::OnAddFiles));
    side->addWidget(button(IDC_ADD_FOLDER, "フォルダ追加(&D)...", &CQVXSelectResourceDlg::OnAddFolder));
    m_pSubfolderCheck =
        platform::ui::MakeControl<QCheckBox>(this, IDC_SUBFOLDERS, ToQString(sjis("サブフォルダも対象(&S)")));
    side->addWidget(m_pSubfolderCheck);
    m_pDeleteButton = button(IDC_DELETE_ROWS, "削除(&R)", &CQVXSelectResourceDlg::OnDeleteRows);
    side->addSpacing(12);
    side->addWidget(m_pDeleteButton);
    side->addStretch(1);
    top->addLayout(side);
    layout->addLayout(top);

    auto* select = new QHBoxLayout;
    select->addWidget(button(IDC_SELECT_ALL, "全て選択(&A)", &CQVXSelectResourceDlg::OnSelectAll));
    select->addWidget(button(IDC_CLEAR_ALL, "全て解除(&C)", &CQVXSelectResourceDlg::OnClearAll));
    select->addWidget(button(IDC_SELECT_ADDED_UPDATED, "追加・更新分を選択(&U)",
                             &CQVXSelectResourceDlg::OnSelectAddedUpdated));
    select->addWidget(
        button(IDC_SELECT_HIGHLIGHTED, "反転行を選択(&L)", &CQVXSelectResourceDlg::OnSelectHighlighted));
    select->addStretch(1);
    auto* ok = button(platform::ui::IDOK, "OK", &CQVXSelectResourceDlg::OnOK);
    ok->setDefault(true);
    select->addWidget(ok);
    select->addWidget(button(platform::ui::IDCANCEL, "キャンセル", &CQVXSelectResourceDlg::OnCancel));
    select->addWidget(button(IDC_HELP, "ヘルプ(&H)", &CQVXSelectResourceDlg::OnHelp));
    layout->addLayout(select);

    connect(m_pList->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnColumnClick(column); });
    // The signal also comes for changes the dialog makes itself. Those run with m_bFilling set and
    // are skipped here; otherwise SetRowChecked would come back through OnClickList into itself.
    connect(m_pList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_bFilling || column != colCheck) return;
        OnClickList(m_pList->indexOfTopLevelItem(item));
    });

    m_pSubfolderCheck->setChecked(m_bSubfolders != 0);
    InsertColumns();
    // 1 is ascending, so the first click on a header sorts upwards.
    m_nSortDirection = 1;
    setAcceptDrops(true);

    // Copies are read because RebuildTargetArrays rewrites the path and time members. A list of
    // times or flags that is too short counts as never output and not ticked.
    const std::vector<std::string> paths = m_Paths, times = m_Times, flags = m_Flags;
    for (size_t i = 0; i < paths.size(); ++i)
        AddResource(paths[i], i < times.size() ? times[i] : CQVXResourceManegementFile::kNeverOutput,
                    i < flags.size() ? flags[i] : "0");
    // From here on the arrays match the rows: paths that were refused or replaced while loading
    // are gone from them.
    RebuildTargetArrays();
    return true;
}

void CQVXSelectResourceDlg::InsertColumns() {
    const char* headers[] = {" ",           " ", "ファイル名", "現在の更新日時", "前回出力時の更新日時",
                             "格納フォルダ"};
    // The blanks are added to the header texts before they are measured, which widens the columns
    // for names and folders that are longer than their headers.
    const int padding[] = {0, 0, 12, 6, 0, 16};
    const int extra[] = {14, 14, 12, 12, 12, 12};
    QStringList labels;
    for (int i = 0; i < 6; ++i) labels << ToQString(sjis(headers[i]) + std::string(padding[i], ' '));
    m_pList->setColumnCount(6);
    m_pList->setHeaderLabels(labels);
    const QFontMetrics metrics = m_pList->header()->fontMetrics();
    // The check box needs its indicator's room.
    const int indicator = m_pList->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
    // A time is shown whole, whatever the font.
    const QFontMetrics rows = m_pList->fontMetrics();
    const int time = rows.horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 12;
    for (int i = 0; i < 6; ++i) {
        // The padded header gives the base width. The check and time columns are then raised to
        // what their contents need, whichever is larger.
        int width = metrics.horizontalAdvance(labels[i]) + extra[i];
        if (i == colCheck) width = std::max(width, indicator);
        if (i == colCurrentTime || i == colPreviousTime) width = std::max(width, time);
        m_pList->setColumnWidth(i, width);
    }
}

const std::vector<std::string>& CQVXSelectResourceDlg::Extensions() {
    // The flag is set even when the list cannot be read. The extensions then stay empty for the
    // life of the dialog object, and AddResource turns every path down.
    if (m_bExtensionsRead) return m_Extensions;
    // Read once: the system cannot change while the dialog is open.
    m_bExtensionsRead = true;
    m_Extensions.clear();
    if (m_nResourceKind == 1) {
        m_Extensions = {"sai", "hlv"};
        return m_Extensions;
    }
    std::vector<std::string> list;
    CQVXCommonProc common;
    // Entries that are empty or begin with '*' are left out, as AddResource puts a dot before each
    // entry and compares it with the end of the path.
    if (common.GetSourceExtensionList(m_nResourceKind, list))
        for (const std::string& entry : list)
            if (!entry.empty() && entry[0] != '*') m_Extensions.push_back(entry);
    return m_Extensions;
}

// Works out the mark, the times and the tick of a file and passes them to InsertRow. An extension
// that does not fit gives an empty string and no row. Otherwise the folder comes back even when
// InsertRow added nothing, so callers cannot take it as proof of a new row.
std::string CQVXSelectResourceDlg::AddResource(const std::string& path, const std::string& previousTime,
                                               const std::string& flag) {
    const std::vector<std::string>& extensions = Extensions();
    const bool fits = std::any_of(extensions.begin(), extensions.end(), [&](const std::string& extension) {
        // Something must stand before the dot: for "sai" the path needs more than four characters,
        // so ".sai" fails and "a.sai" passes.
        return path.size() > extension.size() + 1 && EndsWithNoCase(path, "." + extension);
    });
    if (!fits) return {};
    std::string folder, name;
    SplitTargetPath(path, folder, name);
    const bool neverOutput = previousTime == CQVXResourceManegementFile::kNeverOutput;
    const std::string previousText = neverOutput ? NeverOutputText() : previousTime;
    std::string mark, current, rowFlag = flag;
    if (std::optional<std::string> written = LastWriteText(path)) {
        current = *written;
        // A blank marks a file unchanged since the last output, "+" one never output, "*" one
        // whose time differs. Later steps choose rows by these marks.
        mark = current == previousTime ? " " : neverOutput ? "+" : "*";
    } else {
        current = MissingTimeText();
        mark = "-";
        // A missing file loses its tick, whatever flag came with it.
        rowFlag = "0";
    }
    InsertRow(mark, name, current, previousText, folder, rowFlag);
    return folder;
}

// m_nAnswer carries the user's decision through one whole operation: 0 stops all further rows, 1
// replaces without asking, and after 2 or 3 the next clash is asked about again.
void CQVXSelectResourceDlg::InsertRow(const std::string& mark, const std::string& fileName,
                                      const std::string& currentTime, const std::string& previousText,
                                      const std::string& folder, const std::string& flag) {
    if (m_nAnswer == 0) return;
    std::string listedFolder;
    int listedRow = -1;
    switch (FindSameFileName(JoinTargetPath(folder, fileName), listedFolder, listedRow)) {
        // The very same file is listed already; its row stays with its tick and times.
        case 1: return;
        case 2:
            if (m_nAnswer != 1) ConfirmSameFileName(fileName, folder, listedFolder);
            // The answer is read again because the question has just changed it. Both cancel and
            // skip leave the listed row in place.
            if (m_nAnswer == 0 || m_nAnswer == 3) return;
            // Taking an item out of the tree hands its ownership over, so it has to be deleted
            // here. The new row goes to the end, not to the place of the old one.
            delete m_pList->takeTopLevelItem(listedRow);
            break;
        default: break;
    }
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    const bool ticked = flag == "1";
    item->setCheckState(colCheck, ticked ? Qt::Checked : Qt::Unchecked);
    // Kept in step with the check state, because sorting and GetItemText read this text and not
    // the box.
    item->setData(colCheck, kCheckTextRole, ToQString(ticked ? "\n" : ""));
    item->setText(colMark, ToQString(mark));
    item->setText(colFileName, ToQString(fileName));
    item->setText(colCurrentTime, ToQString(currentTime));
    item->setText(colPreviousTime, ToQString(previousText));
    item->setText(colFolder, ToQString(folder));
    m_bFilling = true;
    m_pList->addTopLevelItem(item);
    m_bFilling = false;
    RenumberRows();
}

// Gives 0 for a new name, 1 for the same file and 2 for the same name in another folder; the
// folder and row are set with 2 alone. Letter case is ignored. The first row with the name
// decides, which is enough because InsertRow never leaves two rows of one name.
int CQVXSelectResourceDlg::FindSameFileName(const std::string& path, std::string& listedFolder, int& row) {
    std::string folder, name;
    SplitTargetPath(path, folder, name);
    for (int i = 0; i < GetRowCount(); ++i) {
        if (!platform::text::EqualsNoCase(GetItemText(i, colFileName), name)) continue;
        const std::string rowFolder = GetItemText(i, colFolder);
        if (platform::text::EqualsNoCase(rowFolder, folder)) return 1;
        listedFolder = rowFolder;
        row = i;
        return 2;
    }
    return 0;
}

// Fills the question from both files on disk and keeps its answer in m_nAnswer, where InsertRow
// and the adding loops look for it. A file that cannot be read shows the missing-time text.
int CQVXSelectResourceDlg::ConfirmSameFileName(const std::string& fileName, const std::string& newFolder,
                                               const std::string& listedFolder) {
    CQVXConfirmToChangeResDlg dlg(this);
    dlg.m_strFileName = fileName;
    dlg.m_strNewFolder = newFolder;
    dlg.m_strListedFolder = listedFolder;
    dlg.m_strNewTime = LastWriteText(JoinTargetPath(newFolder, fileName)).value_or(MissingTimeText());
    // The listed file keeps its own spelling of the name on disk.
    std::string listedName = fileName;
    for (int i = 0; i < GetRowCount(); ++i)
        if (platform::text::EqualsNoCase(GetItemText(i, colFileName), fileName) &&
            GetItemText(i, colFolder) == listedFolder) {
            listedName = GetItemText(i, colFileName);
            break;
        }
    dlg.m_strListedTime = LastWriteText(JoinTargetPath(listedFolder, listedName)).value_or(MissingTimeText());
    dlg.m_nAnswer = 0;
    dlg.DoModal();
    // The decision comes from the dialog's member, as its modal result is the same for replacing
    // and skipping.
    m_nAnswer = dlg.m_nAnswer;
    return m_nAnswer;
}

// Adds a plain file directly and a project file through its members; the project itself gets no
// row. False means that a project could not be read, and the adding loops then stop. Cancelling
// the question is not a failure: it returns true and shows in m_nAnswer.
bool CQVXSelectResourceDlg::AddChosenFile(const std::string& path, bool takeFolder) {
    const std::string never = CQVXResourceManegementFile::kNeverOutput;
    if (!IsProjectFile(path)) {
        // Files added by hand start ticked and as never output.
        const std::string folder = AddResource(path, never, "1");
        if (takeFolder) m_strLastFolder = folder;
        return true;
    }
    std::vector<std::string> members;
    CQVXCommonProc common;
    if (!common.ReadProjectSaiList(path, members)) return false;
    for (const std::string& member : members) {
        const std::string folder = AddResource(member, never, "1");
        if (takeFolder) m_strLastFolder = folder;
        // Going on would be useless, because InsertRow refuses every row once the answer is 0.
        if (m_nAnswer == 0) break;
    }
    return true;
}

void CQVXSelectResourceDlg::OnAddFiles() {
    CQVXCommonProc common;
    const std::string filter = common.BuildFileFilter(m_nResourceKind);
    // With no filter there is nothing to choose from, so the file dialog is not opened.
    if (filter.empty()) return;
    const char* title =
        m_nResourceKind == 1 ? "対象資産の選択(プログラム・クラス)" : "対象資産の選択(登録集)";
    std::vector<std::string> files;
    if (!CQVXCommonProc::SelectOpenFiles(files, sjis(title), filter, m_strLastFolder)) return;
    WaitCursor wait;
    // A new operation starts by asking again, so an earlier "replace all" or cancel does not carry
    // over.
    m_nAnswer = 2;
    for (const std::string& file : files)
        if (!AddChosenFile(file, true)) break;
    // Runs after a cancel or an unreadable project too, since rows added before that stay in the
    // list.
    RebuildTargetArrays();
}

void CQVXSelectResourceDlg::OnAddFolder() {
    // The check box is read before the title is built, as the title tells whether subfolders are
    // included.
    ReadSubfolderCheck();
    std::string title = sjis(m_nResourceKind == 1 ? "対象資産格納フォルダの選択(プログラム・クラス)"
                                                  : "対象資産格納フォルダの選択(登録集)");
    if (m_bSubfolders) title += sjis(" 【サブフォルダ対象】");
    const std::string folder = CQVXCommonProc::BrowseFolder(this, title, m_strLastFolder);
    if (folder.empty()) return;
    WaitCursor wait;
    m_nAnswer = 2;
    AddFolderResources(folder);
    RebuildTargetArrays();
    // The chosen folder is where the next browsing starts, even if no file was found in it.
    m_strLastFolder = folder;
}

// Collects the files whose extension fits and adds them one by one. When the collection fails or a
// project cannot be read, the last folder keeps its old value; a cancelled question still updates
// it.
void CQVXSelectResourceDlg::AddFolderResources(const std::string& folder) {
    std::vector<std::string> files;
    if (!CQVXCommonProc::CollectFilesByExtension(folder, Extensions(), files, m_bSubfolders)) return;
    for (const std::string& file : files) {
        // The files may lie in subfolders, so their own folders are not remembered; the folder
        // itself is, below.
        if (!AddChosenFile(file, false)) return;
        if (m_nAnswer == 0) break;
    }
    m_strLastFolder = folder;
}

void CQVXSelectResourceDlg::OnDropFiles(const std::vector<std::string>& paths) {
    bool folders = false, files = false;
    // The condition picks which of the two flags is set to true.
    for (const std::string& path : paths) (platform::fs::IsFolder(path) ? folders : files) = true;
    // A mix of folders and files is turned down as a whole, before a row is added.
    if (folders && files) {
        ShowMessage("MS_TOP_WAR_0230");
        return;
    }
    WaitCursor wait;
    // The loop may change the setting for this drop; the old value is put back at the end.
    const int subfolders = m_bSubfolders;
    bool asked = false, withSubfolders = false;
    for (const std::string& path : paths) {
        // Reset for every dropped path, so "replace all" reaches no further than the files that
        // come from one path.
        m_nAnswer = 2;
        if (platform::fs::IsFolder(path)) {
            // The question comes with the first folder and its answer holds for the whole drop.
            // Yes includes the subfolders; otherwise the check box decides.
            if (!asked) {
                asked = true;
                withSubfolders = ShowMessage("MS_TOP_INF_0240") == platform::ui::IDYES;
            }
            if (withSubfolders)
                m_bSubfolders = 1;
            else
                ReadSubfolderCheck();
            AddFolderResources(path);
        } else if (IsProjectFile(path)) {
            AddChosenFile(path, false);
            // Cancelling inside a project ends the whole drop, but the rows added so far are kept
            // and taken into the arrays.
            if (m_nAnswer == 0) {
                RebuildTargetArrays();
                break;
            }
        } else {
            AddResource(path, CQVXResourceManegementFile::kNeverOutput, "1");
        }
        RebuildTargetArrays();
    }
    m_bSubfolders = subfolders;
}

void CQVXSelectResourceDlg::OnDeleteRows() {
    WaitCursor wait;
    ReadSubfolderCheck();
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    // Deleting an item also removes it from its tree. The selection was copied into a list first,
    // so the loop does not depend on the tree that it changes.
    for (QTreeWidgetItem* item : selected) delete item;
    RebuildTargetArrays();
}

void CQVXSelectResourceDlg::OnSelectAll() {
    // Missing files are passed over, in line with the rule that they are never ticked.
    for (int i = 0; i < GetRowCount(); ++i)
        if (GetItemText(i, colMark) != "-") SetRowChecked(i, true);
}

void CQVXSelectResourceDlg::OnClearAll() {
    for (int i = 0; i < GetRowCount(); ++i) SetRowChecked(i, false);
}

// Adds ticks for new and changed files; rows ticked before stay ticked.
void CQVXSelectResourceDlg::OnSelectAddedUpdated() {
    for (int i = 0; i < GetRowCount(); ++i) {
        const std::string mark = GetItemText(i, colMark);
        if (mark == "+" || mark == "*") SetRowChecked(i, true);
    }
}

// Turns the highlight into ticks. Rows that are not highlighted keep the state they have.
void CQVXSelectResourceDlg::OnSelectHighlighted() {
    for (int i = 0; i < GetRowCount(); ++i)
        if (Row(i)->isSelected() && GetItemText(i, colMark) != "-") SetRowChecked(i, true);
}

// Runs after the box has changed. It either takes the tick back or sets the same state once more,
// which brings the hidden check text into line with the box.
void CQVXSelectResourceDlg::OnClickList(int row) {
    QTreeWidgetItem* item = Row(row);
    if (!item) return;
    const bool checked = item->checkState(colCheck) == Qt::Checked;
    if (checked && GetItemText(row, colMark) == "-") {
        // A file that is not there is never selected.
        SetRowChecked(row, false);
        return;
    }
    SetRowChecked(row, checked);
}

// Sorts row numbers first and moves the rows afterwards, because CompareRows reads the texts from
// the list by row number and needs it unchanged while sorting. Rows with equal texts keep their
// order.
void CQVXSelectResourceDlg::OnColumnClick(int column) {
    m_nSortColumn = column;
    RenumberRows();
    std::vector<int> order(GetRowCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return CompareRows(a, b, this) < 0; });
    std::vector<QTreeWidgetItem*> items;
    m_bFilling = true;
    while (m_pList->topLevelItemCount() > 0) items.push_back(m_pList->takeTopLevelItem(0));
    // The items were taken from the top, so their places in the vector are the old row numbers: an
    // order of 2, 0, 1 puts the old third row first.
    for (int index : order) m_pList->addTopLevelItem(items[index]);
    m_bFilling = false;
    RenumberRows();
    // The arrays follow the rows, so that the flags taken at OK stay with
    // their paths.
    RebuildTargetArrays();
    // The direction turns with every click, whichever column is clicked: after an upward sort by
    // name, a click on the folder column sorts downwards.
    m_nSortDirection = m_nSortDirection == 1 ? 0 : 1;
}

// Compares as text, ignoring case. That suits the times, as they begin with the year; the
// never-output text begins with blanks and so comes before them. In the check column ticked rows
// hold a line feed and come after the empty ones when ascending.
int CQVXSelectResourceDlg::CompareRows(int data1, int data2, CQVXSelectResourceDlg* dialog) {
    const int column = dialog->m_nSortColumn;
    const int result =
        platform::text::CompareNoCase(dialog->GetItemText(data1, column), dialog->GetItemText(data2, column));
    return dialog->m_nSortDirection == 1 ? result : -result;
}

// The rows are the master and the arrays a copy in the same order, so this follows each change of
// the list. m_Flags is left out; OnOK fills it from the ticks.
void CQVXSelectResourceDlg::RebuildTargetArrays() {
    m_Paths.clear();
    m_Times.clear();
    RenumberRows();
    for (int i = 0; i < GetRowCount(); ++i) {
        m_Paths.push_back(JoinTargetPath(GetItemText(i, colFolder), GetItemText(i, colFileName)));
        const std::string previous = GetItemText(i, colPreviousTime);
        // Turns the display text for a file never output back into the stored value; real times
        // pass as they are.
        m_Times.push_back(previous == NeverOutputText() ? CQVXResourceManegementFile::kNeverOutput
                                                        : previous);
    }
}

// Takes the ticks into m_Flags, offers to drop missing files and may refuse the selection. The
// paths and times were kept current by the earlier steps, so the flags, taken in row order, belong
// to them by index.
void CQVXSelectResourceDlg::OnOK() {
    m_nSelectedCount = 0;
    bool missing = false;
    for (int i = 0; i < GetRowCount(); ++i) missing = missing || GetItemText(i, colMark) == "-";
    // Asked once, however many files are missing. An answer other than yes keeps their rows, with
    // the flag "0".
    const int answer = missing ? ShowMessage("MS_TOP_INF_0210") : 0;
    m_Flags.clear();
    for (int i = 0; i < GetRowCount(); ++i) {
        const bool selected = IsRowChecked(i) && GetItemText(i, colMark) != "-";
        m_Flags.push_back(selected ? "1" : "0");
        if (selected) ++m_nSelectedCount;
    }
    if (answer == platform::ui::IDYES) {
        // Goes from the last row up, so a removal does not shift the rows and array entries still
        // to be visited.
        for (int i = GetRowCount() - 1; i >= 0; --i) {
            if (GetItemText(i, colMark) != "-") continue;
            delete m_pList->takeTopLevelItem(i);
            if (static_cast<size_t>(i) < m_Paths.size()) m_Paths.erase(m_Paths.begin() + i);
            if (static_cast<size_t>(i) < m_Times.size()) m_Times.erase(m_Times.begin() + i);
            m_Flags.erase(m_Flags.begin() + i);
        }
        RenumberRows();
    }
    // In category 3 a selection made up of ".hlv" files alone is refused and the dialog stays
    // open. One other file among them is enough to pass, and so is an empty selection. Missing
    // rows removed above do not come back after a refusal.
    if (m_nDocumentCategory == 3) {
        bool projects = false, others = false;
        for (size_t i = 0; i < m_Flags.size() && i < m_Paths.size(); ++i)
            if (m_Flags[i] == "1") (EndsWithNoCase(m_Paths[i], ".hlv") ? projects : others) = true;
        if (projects && !others) {
            ShowMessage("MS_TOP_WAR_0250");
            return;
        }
    }
    EndDialog(platform::ui::IDOK);
}

void CQVXSelectResourceDlg::OnHelp() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow("HP_TOP_1020");
}

void CQVXSelectResourceDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXSelectResourceDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Links of every kind are let in here; dropEvent sorts out those that are not local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CQVXSelectResourceDlg::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(platform::ui::PathFromQString(url.toLocalFile()));
    // When no local file is left, the drop is not accepted and the list stays as it is.
    if (paths.empty()) return;
    event->acceptProposedAction();
    OnDropFiles(paths);
}

int CQVXSelectResourceDlg::GetRowCount() const {
    // Before OnInitDialog has made the list the count is 0, so the loops over the rows do nothing.
    return m_pList ? m_pList->topLevelItemCount() : 0;
}

QTreeWidgetItem* CQVXSelectResourceDlg::Row(int row) const {
    // Qt gives null for a row out of range, so callers test the item before they use it.
    return m_pList ? m_pList->topLevelItem(row) : nullptr;
}

std::string CQVXSelectResourceDlg::GetItemText(int row, int column) const {
    QTreeWidgetItem* item = Row(row);
    if (!item) return {};
    // The check column answers with its hidden text, a line feed or nothing, so that it can be
    // sorted like the others.
    if (column == colCheck) return FromQString(item->data(colCheck, kCheckTextRole).toString());
    return FromQString(item->text(column));
}

bool CQVXSelectResourceDlg::IsRowChecked(int row) const {
    QTreeWidgetItem* item = Row(row);
    return item && item->checkState(colCheck) == Qt::Checked;
}

int CQVXSelectResourceDlg::GetItemData(int row) const {
    QTreeWidgetItem* item = Row(row);
    return item ? item->data(colCheck, kRowDataRole).toInt() : -1;
}

// Changes the box and its hidden text together and keeps the change from coming back as a click.
// The flag is simply cleared at the end, so this must not be called inside another stretch that
// needs m_bFilling to stay set.
void CQVXSelectResourceDlg::SetRowChecked(int row, bool checked) {
    QTreeWidgetItem* item = Row(row);
    if (!item) return;
    m_bFilling = true;
    item->setCheckState(colCheck, checked ? Qt::Checked : Qt::Unchecked);
    item->setData(colCheck, kCheckTextRole, ToQString(checked ? "\n" : ""));
    m_bFilling = false;
}

// Gives each row its present position as data, so it has to run after rows are added, moved or
// removed. It clears m_bFilling on return, which is why callers end their own filling first.
void CQVXSelectResourceDlg::RenumberRows() {
    m_bFilling = true;
    for (int i = 0; i < GetRowCount(); ++i) Row(i)->setData(colCheck, kRowDataRole, i);
    m_bFilling = false;
}

void CQVXSelectResourceDlg::ReadSubfolderCheck() {
    // Without the check box the setting keeps its present value.
    if (m_pSubfolderCheck) m_bSubfolders = m_pSubfolderCheck->isChecked() ? 1 : 0;
}
