// Item dictionary maintenance dialog.
#include "commentui/CQVXOrlFileDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cerrno>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXOrlCreateDlg.h"
#include "commentui/CQVXOrlOutDlg.h"
#include "commentui/QVXDictionaryViewer.h"
#include "platform/fs/files.h"

namespace ui = platform::ui;

// Lists the item dictionaries and lets the user create, import into, delete and export them. Init
// stores the folders, error settings and module, and must run before OnInitDialog fills the list.
// Import, delete and export work on the selected row and stop with a message when there is none.
// The module and connection in m_Pair are shared by the list and the create and export dialogs.
CQVXOrlFileDlg::CQVXOrlFileDlg(QWidget* parent) : CQVXCmtDialog(360, parent) {
    setWindowTitle(QString::fromUtf8("項目ディクショナリ更新"));
    auto* layout = new QHBoxLayout(this);
    m_pList = ui::MakeControl<CQVXOrlListCtrl>(this, IDC_LIST);
    layout->addWidget(m_pList, 1);
    auto* side = new QVBoxLayout;
    auto* create = MakeButton(this, IDC_CREATE, "新規作成(&C)...");
    auto* import = MakeButton(this, IDC_IMPORT, "移入(&E)...");
    auto* del = MakeButton(this, IDC_DELETE, "削除(&D)...");
    auto* exp = MakeButton(this, IDC_EXPORT, "移出(&O)...");
    auto* close = MakeButton(this, ui::IDOK, "閉じる");
    side->addWidget(create);
    side->addWidget(import);
    side->addWidget(del);
    side->addWidget(exp);
    side->addStretch();
    side->addWidget(close);
    side->addWidget(AddHelpButton(this, 9));
    layout->addLayout(side);
    resize(560, 300);
    connect(create, &QPushButton::clicked, this, [this] { OnCreate(); });
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(exp, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(close, &QPushButton::clicked, this, [this] { EndDialog(RESULT_CLOSE); });
}

void CQVXOrlFileDlg::Init(const std::string& userFolder, const std::string& defaultFolder,
                          const std::string& fallbackA, bool errorOutput, const std::string& errorFile,
                          const std::string& fallbackB, void* module) {
    m_strUserFolder = userFolder;
    m_strDefaultFolder = defaultFolder;
    m_strFallbackA = fallbackA;
    m_bErrorOutput = errorOutput;
    m_strErrorFile = errorFile;
    m_strFallbackB = fallbackB;
    m_Pair.hModule = module;
}

bool CQVXOrlFileDlg::OnInitDialog() {
    // The default folder is required, while the user folder may be empty. Without it the dialog
    // ends with -1 before the list is filled.
    if (m_strDefaultFolder.empty()) {
        QVXShowString(414, QVX_STYLE_OK);
        EndInInit(-1);
        return true;
    }
    m_pList->Init(&m_Pair, m_strDefaultFolder, m_strUserFolder);
    SelectItem(m_pList, 0);
    return true;
}

void CQVXOrlFileDlg::OnCreate() {
    // A new dictionary goes to the user folder when one is set, and to the default folder
    // otherwise.
    const std::string folder = !m_strUserFolder.empty() ? m_strUserFolder : m_strDefaultFolder;
    CQVXOrlCreateDlg create(this);
    create.SetFolder(folder, m_Pair.hModule, m_Pair.hConnection);
    create.RunModal();
    // The path decides, not the value of RunModal: without a module the create dialog ends with
    // IDOK although it made no file.
    if (!create.GetResultPath().empty()) {
        m_pList->DeleteAllItems();
        m_pList->Init(&m_Pair, m_strDefaultFolder, m_strUserFolder);
    }
}

void CQVXOrlFileDlg::OnImport() {
    std::string program;
    // The function is optional: when the module lacks it, program stays empty and the import goes
    // on. When it exists but returns nonzero, the import stops.
    if (auto folderOf =
            reinterpret_cast<int (*)(char*, int)>(GetOrlProc(m_Pair.hModule, "GetORLInstFolder"))) {
        char buffer[256] = {};
        if (folderOf(buffer, sizeof buffer) != 0) {
            QVXShowString(444, QVX_STYLE_OK);
            return;
        }
        // Forces an end to the text, so at most 255 bytes are read even if the module filled the
        // buffer.
        buffer[sizeof buffer - 1] = '\0';
        program = AddLastSeparator(buffer) + "orlview";
    }
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(448, QVX_STYLE_OK);
        return;
    }
    QVXViewerStart start;
    start.strDictionary = m_pList->GetItemPath(row);
    // A vanished dictionary cannot be imported into: say so and stop.
    if (!IsFileExist(start.strDictionary)) {
        QVXShowString(461, QVX_STYLE_OK, start.strDictionary.c_str());
        return;
    }
    start.strProgram = program;
    start.strErrorFile = m_strErrorFile;
    start.nErrorOutput = m_bErrorOutput ? 1 : 0;
    // Disabled during the wait so that the list and buttons cannot be used while the viewer has
    // the dictionary. The window is enabled again before it is activated and raised.
    setEnabled(false);
    // The viewer's thread procedure gets the address of the local start, which therefore has to
    // live until the wait is over.
    const int result = RunDictionaryViewerAndWait(this, &DictionaryViewerThreadProc, &start);
    setEnabled(true);
    activateWindow();
    raise();
    if (result == 0) QVXShowString(446, QVX_STYLE_OK);
}

void CQVXOrlFileDlg::OnDelete() {
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(425, QVX_STYLE_OK);
        return;
    }
    const std::string name = m_pList->GetItemText(row, 0);
    if (QVXShowString(306, QVX_STYLE_YESNO_NO, name.c_str()) == ui::IDNO) return;
    const std::string path = m_pList->GetItemPath(row);
    // Path without extension: /dic/items.orl gives /dic/items, from which the companions
    // /dic/items.qfl and /dic/items.qfp are built.
    const std::string stem = GetPathname(path) + GetBaseFilename(path);
    // The dictionary goes first, then its companions, whose names are looked up without regard to
    // case. The first failure ends the loop.
    for (const std::string& file : {path, platform::fs::ResolveCaseInsensitive(stem + ".qfl"),
                                    platform::fs::ResolveCaseInsensitive(stem + ".qfp")}) {
        int err = 0;
        if (!platform::fs::RemoveFile(file, &err)) {
            // Missing rights or a file in use give message 426, other errors 427. Both name the
            // dictionary, whichever of the three files failed.
            const bool denied = err == EACCES || err == EPERM || err == EBUSY;
            QVXShowString(denied ? 426 : 427, QVX_STYLE_OK, path.c_str());
            return;
        }
    }
    // The row goes only after all three removals have succeeded.
    m_pList->DeleteItem(row);
}

void CQVXOrlFileDlg::OnExport() {
    const int row = GetSelectedIndex(m_pList);
    if (row < 0) {
        QVXShowString(449, QVX_STYLE_OK);
        return;
    }
    CQVXOrlOutDlg out(this);
    // The export dialog gets the path of the selected row along with the shared module and
    // connection. Its outcome is not looked at, and the list stays as it is.
    out.Init(m_strFallbackA, m_strFallbackB, m_Pair.hModule, m_Pair.hConnection, m_pList->GetItemPath(row));
    out.RunModal();
}
