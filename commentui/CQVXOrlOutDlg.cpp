// Export dialog of the item dictionaries.
#include "commentui/CQVXOrlOutDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXOrlEnvironmentDlg.h"
#include "commentui/CQVXOrlListCtrl.h"
#include "platform/text/sjis.h"
#include "platform/ui/file_dialog.h"

namespace ui = platform::ui;
namespace txt = platform::text;

// Builds and runs the dialog that writes one dictionary to a CSV file. Init has to come before the
// dialog is initialised, because OnInitDialog shows the base name of the dictionary stored there.
// OnOK cleans and checks the typed path, asks about overwriting and about a missing folder, stores
// the path and then calls the library's export.
CQVXOrlOutDlg::CQVXOrlOutDlg(QWidget* parent) : CQVXCmtDialog(147, parent) {
    setWindowTitle(QString::fromUtf8("日英変換辞書作成"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, 0, "項目ディクショナリ名"), 0, 0);
    grid->addWidget(MakeLabel(this, IDC_NAME, ""), 0, 1);
    QLineEdit* csv = MakeEdit(this, IDC_CSV, 256);
    // The edit is made before its label because the label takes it as buddy for the &C mnemonic.
    grid->addWidget(MakeLabel(this, 0, "日英変換辞書ファイル指定(&C)", csv), 1, 0, 1, 2);
    grid->addWidget(csv, 2, 0);
    auto* browse = MakeButton(this, IDC_BROWSE, "参照(&R)...");
    grid->addWidget(browse, 2, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = MakeButton(this, ui::IDOK, "OK");
    auto* cancel = MakeButton(this, ui::IDCANCEL, "キャンセル");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(AddHelpButton(this, 616));
    layout->addLayout(buttons);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CQVXOrlOutDlg::Init(const std::string& fallbackA, const std::string& fallbackB, void* module,
                         void* connection, const std::string& dictionary) {
    // The module and connection are borrowed: this dialog uses them and never releases them.
    m_strFallbackA = fallbackA;
    m_strFallbackB = fallbackB;
    m_hModule = module;
    m_hConnection = connection;
    m_strDictionary = dictionary;
}

bool CQVXOrlOutDlg::OnInitDialog() {
    SetDlgItemText(this, IDC_NAME, GetBaseFilename(m_strDictionary));
    return true;
}

void CQVXOrlOutDlg::OnBrowse() {
    BrowseSaveFile(this, IDC_CSV, m_strFallbackA, m_strFallbackB, 428);
}

void CQVXOrlOutDlg::OnOK() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on each of the early returns below.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    std::string csv = GetDlgItemText(this, IDC_CSV);
    // Shows the message first and then moves the focus, so the user is back in the path field when
    // the box closes.
    auto refuse = [this](int stringId, unsigned style, const char* arg = nullptr) {
        const int answer = QVXShowString(stringId, style, arg);
        FocusDlgItem(this, IDC_CSV);
        return answer;
    };
    if (csv.empty()) {
        QVXShowString(431, QVX_STYLE_OK);
        return;
    }
    // Blanks are removed only after the first empty test, so a text of blanks is caught by the
    // base name test below. The same test stops "/out/" and "/out/.csv", whose base names are
    // empty.
    csv = DeleteFrontRearSpace(csv);
    const std::string base = GetBaseFilename(csv);
    if (base.empty()) {
        refuse(431, QVX_STYLE_OK);
        return;
    }
    // Only the base name is checked, as the path may hold separators. "a:b.csv" is refused because
    // a colon does not split the path.
    if (!IsValidFileName(base)) {
        refuse(312, QVX_STYLE_OK, base.c_str());
        return;
    }
    // Added before the existence test, so the overwrite question names the file really written.
    // "list.txt" becomes "list.txt.csv", while "LIST.CSV" stays as it is.
    if (!txt::EqualsNoCase(GetExtension(csv), ".csv")) csv += ".csv";
    if (IsFileExist(csv) && QVXShowString(432, QVX_STYLE_YESNO_NO, csv.c_str()) == ui::IDNO) {
        FocusDlgItem(this, IDC_CSV);
        return;
    }
    // A bare file name gives an empty folder, which counts as missing and which CreateFolder
    // refuses.
    const std::string folder = TrimLastSeparator(GetPathname(csv));
    if (!IsFolderExist(folder)) {
        if (QVXShowString(451, QVX_STYLE_YESNO) != ui::IDYES) {
            FocusDlgItem(this, IDC_CSV);
            return;
        }
        if (!CreateFolder(folder)) {
            refuse(452, QVX_STYLE_OK);
            return;
        }
    }
    // Stored before the export runs, so GetCsvPath returns it whatever the export's outcome.
    m_strCsvPath = csv;
    // Without a module the dialog only picks a path.
    if (!m_hModule) {
        EndDialog(ui::IDOK);
        return;
    }
    auto exportCsv =
        reinterpret_cast<int (*)(void*, const char*, const char*)>(GetOrlProc(m_hModule, "ExportDictionary"));
    // Zero means success; a missing entry is reported like a failed export. Either way the dialog
    // ends with IDOK.
    if (exportCsv && exportCsv(m_hConnection, m_strDictionary.c_str(), csv.c_str()) == 0)
        QVXShowString(457, QVX_STYLE_OK);
    else
        QVXShowString(456, QVX_STYLE_OK);
    EndDialog(ui::IDOK);
}
