// Create dialog of the item dictionaries.
#include "commentui/CQVXOrlCreateDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstring>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXOrlListCtrl.h"
#include "outside/qvdictlib/include/qvdictlib.h"
#include "platform/text/sjis.h"

namespace ui = platform::ui;
namespace txt = platform::text;

// Asks for a file name and a title and has the dictionary module create an empty dictionary from
// them. The caller passes the folder, module and connection through SetFolder before running the
// dialog. OnOK checks the name, builds the full path, fills the information record and calls the
// module's creation function. GetResultPath is set only after that call succeeds, so an empty
// result tells the caller that nothing was created, even when the dialog ended with IDOK.
CQVXOrlCreateDlg::CQVXOrlCreateDlg(QWidget* parent) : CQVXCmtDialog(359, parent) {
    setWindowTitle(QString::fromUtf8("項目ディクショナリ作成"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QLineEdit* name = MakeEdit(this, IDC_NAME, 0);
    QLineEdit* title = MakeEdit(this, IDC_TITLE, 16);
    grid->addWidget(MakeLabel(this, 0, "項目ディクショナリ名(&N):", name), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(MakeLabel(this, 0, "表題(&T):", title), 1, 0);
    grid->addWidget(title, 1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, ui::IDOK, "OK");
    auto* cancel = MakeButton(this, ui::IDCANCEL, "キャンセル");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// An empty folder leaves all three values as they were, the module included, so OnOK then sees
// whatever module was set before, or null.
void CQVXOrlCreateDlg::SetFolder(const std::string& folder, void* module, void* connection) {
    if (folder.empty()) return;
    m_strFolder = AddLastSeparator(folder);
    m_hModule = module;
    m_hConnection = connection;
}

bool CQVXOrlCreateDlg::OnInitDialog() {
    SetDlgItemText(this, IDC_NAME, "*.orl");
    return true;
}

void CQVXOrlCreateDlg::OnOK() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared right after the cursor is set, so that each return below restores it.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    m_strName = GetDlgItemText(this, IDC_NAME);
    m_strTitle = GetDlgItemText(this, IDC_TITLE);
    auto refuse = [this](int stringId, const char* arg = nullptr) {
        QVXShowString(stringId, QVX_STYLE_OK, arg);
        FocusDlgItem(this, IDC_NAME);
    };
    if (m_strName.empty()) return refuse(415);
    const std::string base = GetBaseFilename(m_strName);
    if (!IsValidFileName(base)) return refuse(312, base.c_str());
    // A typed folder part makes the rebuilt name shorter than the input, so only a bare file name
    // passes.
    if (base + GetExtension(m_strName) != m_strName) return refuse(458, m_strName.c_str());
    // The extension is added unless it is already there in either case: items becomes items.orl,
    // a.ORL stays, and a.txt becomes a.txt.orl.
    const std::string suffix = txt::EqualsNoCase(GetExtension(m_strName), ".orl") ? "" : ".orl";
    const std::string path = m_strFolder + m_strName + suffix;
    // Counts characters, not bytes, of the whole path with folder and suffix: 256 pass, 257 are
    // refused.
    if (txt::CharCount(path) > 256) return refuse(409);
    if (IsFileExist(path) && QVXShowString(416, QVX_STYLE_YESNO_NO) == ui::IDNO) {
        FocusDlgItem(this, IDC_NAME);
        return;
    }
    // Starts zeroed because the copy below brings no terminator of its own; the bytes after the
    // title stay 0.
    QVXDICINFO record{};
    // The record holds the title in a fixed number of bytes.
    const std::string title = txt::TruncateBytes(m_strTitle, kTitleBytes);
    std::memcpy(record.szTitle, title.data(), title.size());
    if (!m_hModule) {
        EndDialog(ui::IDOK);
        return;
    }
    // The cast must match the module's real signature, as nothing checks it. A function that is
    // not found is reported like a failed creation, and the dialog stays open.
    auto create = reinterpret_cast<int (*)(void*, const char*, QVXDICINFO*)>(
        GetOrlProc(m_hModule, "CreateEmptyDictionary"));
    if (!create || create(m_hConnection, path.c_str(), &record) != 0) {
        QVXShowString(454, QVX_STYLE_OK);
        return;
    }
    QVXShowString(455, QVX_STYLE_OK);
    m_strResultPath = path;
    EndDialog(ui::IDOK);
}
