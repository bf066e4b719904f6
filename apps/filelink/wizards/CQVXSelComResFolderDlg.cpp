// The candidate-folder dialog of the common resources and the folder list box.
#include "apps/filelink/wizards/CQVXSelComResFolderDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::ToQString;

namespace {

// Offers the folders named in a list file beside the analysis database and returns the picked ones
// as byte strings. The resource kind and the base file must be set before DoModal, because
// initialisation picks the list file from them and fills the box. If that fails, m_bClosed makes
// DoModal return IDCANCEL without entering the modal loop. List entries keep the original bytes
// under their own item role, apart from the displayed text, so sorting, searching and the result
// do not depend on text conversion.
constexpr int kFolderRole = Qt::UserRole + 1;

void ShowMessage(const char* id) {
    // Without an application object or a message catalogue the message is dropped silently.
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// Entries sort by the folder's bytes, not by the displayed text.
class FolderItem : public QListWidgetItem {
public:
    explicit FolderItem(const std::string& folder) : QListWidgetItem(platform::ui::PathToQString(folder)) {
        setData(kFolderRole, QByteArray(folder.data(), static_cast<int>(folder.size())));
    }
    bool operator<(const QListWidgetItem& other) const override {
        return data(kFolderRole).toByteArray() < other.data(kFolderRole).toByteArray();
    }
};

std::string ItemFolder(const QListWidgetItem* item) {
    const QByteArray bytes = item->data(kFolderRole).toByteArray();
    // Only an item that carries no folder bytes falls back to its text; an empty folder is stored
    // as an empty array, not a null one.
    if (bytes.isNull()) return platform::ui::PathFromQString(item->text());
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

// ---- folder list box ----

CQVXFolderListBox::CQVXFolderListBox(QWidget* parent) : QListWidget(parent) {
    // Entries are placed by FolderItem's operator<, so a row number may change with each added
    // folder.
    setSortingEnabled(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CQVXFolderListBox::AddFolder(const std::string& folder) {
    // The list takes ownership of the item.
    addItem(new FolderItem(folder));
}

std::string CQVXFolderListBox::Folder(int row) const {
    const QListWidgetItem* it = item(row);
    // A row out of range gives an empty string.
    return it ? ItemFolder(it) : std::string();
}

std::vector<std::string> CQVXFolderListBox::Folders() const {
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i) out.push_back(Folder(i));
    return out;
}

// Searches in row order, so when several entries match without case, the one that sorts first is
// returned.
int CQVXFolderListBox::FindFolder(const std::string& folder, bool noCase) const {
    for (int i = 0; i < count(); ++i) {
        const std::string entry = Folder(i);
        if (noCase ? platform::text::EqualsNoCase(entry, folder) : entry == folder) return i;
    }
    return -1;
}

void CQVXFolderListBox::SetHorizontalExtent(int extent) {
    m_nExtent = std::max(0, extent);
    // Applied at once, since a new extent alone does not make Qt lay out the view again.
    updateGeometries();
}

void CQVXFolderListBox::updateGeometries() {
    // The base class sets a scroll range of its own, so it must run first and be overridden after.
    // With an extent of 500 and a viewport 300 wide the range becomes 0 to 200; with an extent of
    // 200 it is 0 to 0 and nothing scrolls.
    QListWidget::updateGeometries();
    // As a list box: the scroll range is the extent beyond the visible width.
    horizontalScrollBar()->setRange(0, std::max(0, m_nExtent - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void SetListExtent(CQVXFolderListBox* list) {
    int widest = 0;
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    // An empty list still gets an extent of 10.
    list->SetHorizontalExtent(widest + 10);
}

// ---- candidate folders ----

CQVXSelComResFolderDlg::CQVXSelComResFolderDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {}
CQVXSelComResFolderDlg::~CQVXSelComResFolderDlg() = default;

int CQVXSelComResFolderDlg::DoModal() {
    // Initialising first lets a failure in OnInitDialog be seen before the modal loop starts.
    EnsureInitialised();
    if (m_bClosed) return platform::ui::IDCANCEL;
    return platform::ui::Dialog::DoModal();
}

void CQVXSelComResFolderDlg::Cancel() {
    // The flag is not cleared again, so after a failed opening this object keeps answering
    // IDCANCEL; a new attempt needs a new dialog.
    m_bClosed = true;
    EndDialog(platform::ui::IDCANCEL);
}

bool CQVXSelComResFolderDlg::OnInitDialog() {
    setWindowTitle(ToQString(
        sjis(m_bModule ? "共通資産格納フォルダ選択(共通モジュール)" : "共通資産格納フォルダ選択(共通領域)")));
    auto* layout = new QVBoxLayout(this);
    m_pList = platform::ui::MakeControl<CQVXFolderListBox>(this, IDC_LIST);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QStringLiteral("OK"));
    auto* cancel =
        platform::ui::MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = platform::ui::MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ(&H)")));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    std::string listFile;
    // The list file has the base file's name with another extension: ".pps" for modules, ".cps"
    // for areas. A name that cannot be formed and an unusable file end the same way, with a
    // message and a cancelled dialog.
    if (!ReplaceExtension(m_strBaseFile, m_bModule ? ".pps" : ".cps", listFile) ||
        !QVXListFileUsable(m_strBaseFile, listFile)) {
        ShowMessage("MS_TOP_ERR_0780");
        Cancel();
        return false;
    }
    std::vector<std::string> lines;
    // A read failure cancels too, but no message is shown from here.
    if (!QVXReadTextFileLines(listFile, lines)) {
        Cancel();
        return false;
    }
    std::vector<std::string> seen;
    for (const std::string& line : lines) {
        // Blank lines and exact repeats are skipped. The comparison is by bytes, so the lines "A",
        // "", "A", "a" give two entries, "A" and "a".
        if (line.empty() || std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
        seen.push_back(line);
        m_pList->AddFolder(line);
    }
    // Measured once after the last entry, because the extent depends on the widest of them.
    SetListExtent(m_pList);
    return true;
}

void CQVXSelComResFolderDlg::keyPressEvent(QKeyEvent* event) {
    // Only a plain F1 opens help here; F1 with a modifier goes to the base class like other keys.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) return OnHelp();
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXSelComResFolderDlg::OnHelp() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (app && app->m_pHelpMap) app->m_pHelpMap->ShowHelpWindow("HP_TOP_5021");
}

void CQVXSelComResFolderDlg::OnOK() {
    // Rebuilt on each OK, so a rejected attempt leaves nothing behind. The folders are collected
    // in row order, which is their byte order, not the order of clicking.
    m_Selected.clear();
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected()) m_Selected.push_back(m_pList->Folder(i));
    // With nothing selected the dialog stays open after the warning.
    if (m_Selected.empty()) return ShowMessage("MS_TOP_WAR_0810");
    EndDialog(platform::ui::IDOK);
}
