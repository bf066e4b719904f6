// The asset selection dialog of the system management program.
#include "apps/sysadmin/dialogs/CQVXSmst4ADlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "foundation/check/QVXListFile.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Offers the entries of a list file that lies beside a database file and returns those the user
// selects. The mode picks a row of a table, which gives the texts, the columns, the help and the
// extension of the list file. Execute checks the files before it opens the dialog, the rows are
// then filled from the list, and OK appends the selected values to the caller's vector. The full
// values are kept beside the visible rows, in the same order, because a row may show them split
// into name and folder.
struct Column {
    const char* heading;
    int width;
};

// A column with a null heading is not created, and a null help id means the mode has no help page.
struct ModeText {
    const char* caption;
    const char* group;
    const char* extension;
    Column columns[2];
    const char* help;
};

// Indexed by the mode number, so the order of the rows matters, and their number must agree with
// the range in KnownMode.
const ModeText kModes[4] = {
    {"資産選択", "資産一覧(&L)", ".prg", {{"資産名", 100}, {"格納先", 200}}, "HP_ADM_0463"},
    {"格納パス選択", "格納パス一覧(&L)", ".pps", {{"格納パス", 300}, {nullptr, 0}}, "HP_ADM_0464"},
    {"格納パス選択", "格納パス一覧(&L)", ".cps", {{"格納パス", 300}, {nullptr, 0}}, "HP_ADM_0464"},
    {"主プログラム選択", "主プログラム一覧(&L)", ".mpr", {{"資産名", 100}, {"格納先", 200}}, nullptr},
};

bool KnownMode(int mode) {
    return mode >= 0 && mode <= 3;
}

}  // namespace

// The title is not set here because it depends on the mode, which is given after construction.
CQVXSmst4ADlg::CQVXSmst4ADlg(CQVXSettingsHost* host, QWidget* parent) : Dialog(parent, IDD), m_pHost(host) {
    if (!m_pHost) {
        m_pOwnHost = QVXMakeSysAdminHost();
        m_pHost = m_pOwnHost.get();
    }
}

CQVXSmst4ADlg::~CQVXSmst4ADlg() = default;

// Derives the list file from the database name: with mode 0, a database D:\sys\a.db leads to
// D:\sys\a.prg. An unknown mode fails before the table is read.
bool CQVXSmst4ADlg::ListPath(std::string& path) const {
    if (!KnownMode(m_nMode)) return false;
    return ReplaceExtension(m_strDatabase, kModes[m_nMode].extension, path);
}

// To be called instead of DoModal, so that missing files are reported before a window appears.
// Those failures return IDCANCEL, so the caller handles them like a cancelled dialog.
int CQVXSmst4ADlg::Execute() {
    if (m_strDatabase.empty() || !IsFileExist(m_strDatabase)) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0232");
        return platform::ui::IDCANCEL;
    }
    std::string list;
    if (!ListPath(list) || !QVXListFileUsable(m_strDatabase, list)) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0231");
        return platform::ui::IDCANCEL;
    }
    return DoModal();
}

bool CQVXSmst4ADlg::OnInitDialog() {
    // An unknown mode borrows the texts of row 0 to stay inside the table; ListPath below refuses
    // it, and the list remains empty.
    const ModeText& text = kModes[KnownMode(m_nMode) ? m_nMode : 0];
    setWindowTitle(ToQString(sjis(text.caption)));
    auto* layout = new QVBoxLayout(this);
    m_pGroup = MakeControl<QGroupBox>(this, IDC_GROUP, ToQString(sjis(text.group)));
    auto* groupLayout = new QVBoxLayout(m_pGroup);
    m_pList = MakeControl<CListCtrlEx>(m_pGroup, IDC_LIST);
    m_pList->setMinimumSize(320, 200);
    groupLayout->addWidget(m_pList);
    layout->addWidget(m_pGroup, 1);
    auto* row = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ(&H)")));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });

    for (int c = 0; c < 2; ++c)
        if (text.columns[c].heading)
            m_pList->InsertColumn(c, sjis(text.columns[c].heading), CListCtrlEx::LVCFMT_LEFT,
                                  text.columns[c].width);
    std::string path;
    if (!ListPath(path)) return true;
    std::vector<std::string> listed;
    // The main programs handed in come ahead of those in the file. Both go through the same listed
    // vector, so a program found in both gets one row.
    if (m_nMode == modeMainProgram)
        for (const std::string& program : m_MainPrograms) AddRow(program, listed);
    std::vector<std::string> lines;
    // The result is kept and reported after the loop, because lines may have been read before a
    // failure.
    const bool read = QVXReadTextFileLines(path, lines);
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (m_nMode == modeAsset || m_nMode == modeMainProgram) {
            AddRow(line, listed);
        } else {
            std::string trimmed;
            TrimLastSeparator(line, trimmed);
            AddRow(trimmed, listed);
        }
    }
    // The rows read so far stay offered.
    if (!read && m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0231");
    return true;
}

// Skips empty and repeated values. The test uses the whole value, so assets with the same name in
// different folders each get a row.
void CQVXSmst4ADlg::AddRow(const std::string& value, std::vector<std::string>& listed) {
    if (value.empty() || std::find(listed.begin(), listed.end(), value) != listed.end()) return;
    listed.push_back(value);
    if (m_nMode == modeAsset || m_nMode == modeMainProgram) {
        std::string base, folder, trimmed;
        GetBaseFilename(value, base);
        GetPathname(value, folder);
        TrimLastSeparator(folder, trimmed);
        const int row = m_pList->InsertItem(m_pList->GetItemCount(), base);
        m_pList->SetItemText(row, 1, trimmed);
    } else {
        m_pList->InsertItem(m_pList->GetItemCount(), value);
    }
    // Must follow each inserted row: OnOK finds the value of row i at index i.
    m_RowValues.push_back(value);
}

// Several rows may be selected, and they are taken in list order. With nothing selected the dialog
// stays open.
void CQVXSmst4ADlg::OnOK() {
    std::vector<std::string> chosen;
    for (int i = 0; i < m_pList->GetItemCount() && i < static_cast<int>(m_RowValues.size()); ++i)
        if (m_pList->GetItemState(i, CListCtrlEx::LVIS_SELECTED)) chosen.push_back(m_RowValues[i]);
    if (chosen.empty()) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0229");
        return;
    }
    // Appended, so values already in the caller's vector are kept.
    if (m_pResult) m_pResult->insert(m_pResult->end(), chosen.begin(), chosen.end());
    EndDialog(platform::ui::IDOK);
}

// Does nothing for a mode without a help page, such as the last row of the table.
void CQVXSmst4ADlg::OnHelp() {
    if (!KnownMode(m_nMode) || !kModes[m_nMode].help) return;
    if (m_pHost) m_pHost->ShowHelp(kModes[m_nMode].help);
}

void CQVXSmst4ADlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}

// Wraps the dialog in a function that can be stored and called later. The host pointer is captured
// as it is, so a host given here must live as long as the function; with null each dialog makes
// its own.
QVXResourceSelection QVXMakeSmst4ASelection(CQVXSettingsHost* host) {
    return [host](QWidget* owner, const std::string& database, int mode, std::vector<std::string>& chosen) {
        CQVXSmst4ADlg dialog(host, owner);
        dialog.SetMode(mode);
        dialog.SetDatabaseFile(database);
        std::vector<std::string> result;
        dialog.SetResult(&result);
        const int answer = dialog.Execute();
        // The caller's vector is replaced on OK and otherwise left alone.
        if (answer == platform::ui::IDOK) chosen = result;
        return answer;
    };
}
