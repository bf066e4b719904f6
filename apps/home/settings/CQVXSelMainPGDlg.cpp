// The resource selection dialog.
#include "apps/home/settings/CQVXSelMainPGDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/check/QVXListFile.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Offers the lines of a text file lying beside a database file and returns the ones the user
// selects. The mode picks a kModes row, which decides the file's extension, the texts and the
// columns. Mode and database must be set before Execute, which checks the files and then runs the
// dialog; OnInitDialog fills the list. m_RowStrings runs parallel to the list rows, and OnOK uses
// it to turn selected rows back into full strings.
struct Column {
    const char* heading;
    int width;
};

// What differs from one mode to the next. The extension replaces that of the database file to name
// the list file.
struct ModeText {
    const char* caption;
    const char* group;
    const char* extension;
    // A null heading means the column is not created.
    Column columns[2];
    // Null when the mode has no help topic; OnHelp then does nothing.
    const char* help;
};

// Indexed by mode, 0 to 3. The methods test that range with literal numbers, so a new row means
// changing those tests too. Modes 1 and 2 differ only in the extension.
const ModeText kModes[4] = {
    {"資産選択", "資産一覧(&L)", ".prg", {{"資産名", 100}, {"格納先", 200}}, "HP_ADM_0463"},
    {"格納パス選択", "格納パス一覧(&L)", ".pps", {{"格納パス", 300}, {nullptr, 0}}, "HP_ADM_0464"},
    {"格納パス選択", "格納パス一覧(&L)", ".cps", {{"格納パス", 300}, {nullptr, 0}}, "HP_ADM_0464"},
    {"主プログラム選択", "主プログラム一覧(&L)", ".mpr", {{"資産名", 100}, {"格納先", 200}}, nullptr},
};

bool Known(const std::vector<std::string>& known, const std::string& text) {
    return std::find(known.begin(), known.end(), text) != known.end();
}

}  // namespace

CQVXSelMainPGDlg::CQVXSelMainPGDlg(CQVXSettingsHost* host, QWidget* parent)
    : Dialog(parent, IDD), m_pHost(host) {
    setWindowTitle(ToQString(sjis("資産選択")));
    auto* layout = new QVBoxLayout(this);
    m_pGroup = MakeControl<QGroupBox>(this, IDC_GROUP, ToQString(sjis("資産一覧(&L)")));
    auto* groupLayout = new QVBoxLayout(m_pGroup);
    m_pList = MakeControl<CListCtrlEx>(m_pGroup, IDC_LIST);
    m_pList->setMinimumSize(320, 200);
    groupLayout->addWidget(m_pList);
    layout->addWidget(m_pGroup, 1);
    auto* row = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ")));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

CQVXSelMainPGDlg::~CQVXSelMainPGDlg() = default;

bool CQVXSelMainPGDlg::CompanionPath(std::string& path) const {
    // Keeps the index into kModes in range, as SetMode accepts any number.
    if (m_nMode < 0 || m_nMode > 3) return false;
    return ReplaceExtension(m_strDatabase, kModes[m_nMode].extension, path);
}

// The database is checked first because the list file is then judged against it. A mode outside 0
// to 3 skips the list check and leads to an empty dialog.
int CQVXSelMainPGDlg::Execute() {
    if (m_strDatabase.empty() || !IsFileExist(m_strDatabase)) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0232");
        return platform::ui::IDCANCEL;
    }
    if (m_nMode >= 0 && m_nMode <= 3) {
        std::string companion;
        if (!CompanionPath(companion) || !QVXListFileUsable(m_strDatabase, companion)) {
            if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0231");
            return platform::ui::IDCANCEL;
        }
    }
    return DoModal();
}

bool CQVXSelMainPGDlg::OnInitDialog() {
    const bool known = m_nMode >= 0 && m_nMode <= 3;
    if (known) {
        setWindowTitle(ToQString(sjis(kModes[m_nMode].caption)));
        m_pGroup->setTitle(ToQString(sjis(kModes[m_nMode].group)));
    }
    ClearRows();
    if (!known) return true;
    for (int c = 0; c < 2; ++c) {
        const Column& column = kModes[m_nMode].columns[c];
        if (column.heading)
            m_pList->InsertColumn(c, sjis(column.heading), CListCtrlEx::LVCFMT_LEFT, column.width);
    }
    std::string companion;
    if (!CompanionPath(companion)) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0231");
        return false;
    }
    // Holds the strings already shown. Presets go in first, so in mode 3 a line of the file equal
    // to a preset is not shown a second time.
    std::vector<std::string> seen;
    if (m_nMode == 3)
        for (const std::string& path : m_Preset)
            if (!Known(seen, path)) AddFileRow(path, seen);
    if (!ReadCompanion(companion, seen)) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0231");
        return false;
    }
    return true;
}

// Shows a file path as its name and its folder, but keeps the whole line in m_RowStrings, since
// that is what the caller gets back. The row is added at the end and its string pushed in the same
// step, which keeps both indexes equal.
void CQVXSelMainPGDlg::AddFileRow(const std::string& line, std::vector<std::string>& known) {
    std::string base, folder, trimmed;
    GetBaseFilename(line, base);
    GetPathname(line, folder);
    TrimLastSeparator(folder, trimmed);
    const int row = m_pList->InsertItem(m_pList->GetItemCount(), base);
    m_pList->SetItemText(row, 1, trimmed);
    m_RowStrings.push_back(line);
    known.push_back(line);
}

// Lines that were obtained are added even when the read reports failure; the caller learns of the
// failure from the return value.
bool CQVXSelMainPGDlg::ReadCompanion(const std::string& path, std::vector<std::string>& known) {
    std::vector<std::string> lines;
    const bool read = QVXReadTextFileLines(path, lines);
    for (const std::string& line : lines) {
        if (Known(known, line)) continue;
        // Modes 0 and 3 list files. The other modes list folders in one column, and there the
        // string handed back is the trimmed one, just as displayed.
        if (m_nMode == 0 || m_nMode == 3) {
            AddFileRow(line, known);
            continue;
        }
        std::string text;
        TrimLastSeparator(line, text);
        m_pList->InsertItem(m_pList->GetItemCount(), text);
        m_RowStrings.push_back(text);
        known.push_back(text);
    }
    return read;
}

// Rows and strings are always emptied together, or a row number would pick the wrong string.
void CQVXSelMainPGDlg::ClearRows() {
    m_pList->DeleteAllItems();
    m_RowStrings.clear();
}

void CQVXSelMainPGDlg::OnOK() {
    std::vector<std::string> chosen;
    // The loop is bounded by both counts, so a row without a stored string is never looked up.
    for (int i = 0; i < m_pList->GetItemCount() && i < static_cast<int>(m_RowStrings.size()); ++i)
        if (m_pList->GetItemState(i, CListCtrlEx::LVIS_SELECTED)) chosen.push_back(m_RowStrings[i]);
    if (chosen.empty()) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0229");
        return;
    }
    // The chosen strings were copied out before ClearRows empties their source. They are appended
    // to m_Result, so running one dialog object again adds to the earlier choice.
    m_Result.insert(m_Result.end(), chosen.begin(), chosen.end());
    ClearRows();
    EndDialog(platform::ui::IDOK);
}

void CQVXSelMainPGDlg::OnCancel() {
    ClearRows();
    EndDialog(platform::ui::IDCANCEL);
}

void CQVXSelMainPGDlg::OnHelp() {
    if (m_nMode < 0 || m_nMode > 3 || !kModes[m_nMode].help) return;
    if (m_pHost) m_pHost->ShowHelp(kModes[m_nMode].help);
}

void CQVXSelMainPGDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}

QVXResourceSelection QVXMakeResourceSelection(CQVXSettingsHost* host) {
    // The returned function keeps the host pointer, so the host must outlive it. Each call builds
    // a new dialog and therefore starts with no earlier choice.
    return [host](QWidget* owner, const std::string& database, int mode, std::vector<std::string>& chosen) {
        CQVXSelMainPGDlg dialog(host, owner);
        dialog.SetMode(mode);
        dialog.SetDatabaseFile(database);
        const int result = dialog.Execute();
        // The caller's list is replaced only on IDOK and is left alone otherwise.
        if (result == platform::ui::IDOK) chosen = dialog.GetSelectedItems();
        return result;
    };
}
