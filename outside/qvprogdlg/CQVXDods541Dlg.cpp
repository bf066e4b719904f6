// Layout of the file-name output method dialog and the reading of its
// choices on OK.
#include "CQVXDods541Dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"

using namespace platform::ui;

// Builds two pairs of radio buttons from the preset values and stores the checked choices back
// into the same two fields when OK is clicked. OnInitDialog creates the buttons and keeps pointers
// to them, which OnOK later reads, so it has to run first. Until OnOK runs, clicks change only the
// buttons, which is why a cancel leaves the presets in place.
CQVXDods541Dlg::CQVXDods541Dlg(QWidget* parent) : Dialog(parent, IDD) {}

CQVXDods541Dlg::~CQVXDods541Dlg() = default;

bool CQVXDods541Dlg::OnInitDialog() {
    setWindowTitle(ToQString(m_strCaption));

    auto* fileGroup = MakeControl<QGroupBox>(this, IDC_GROUP_FILENAME, QString::fromUtf8("ファイル名"));
    m_pFullPath =
        MakeControl<QRadioButton>(fileGroup, IDC_RADIO_FULLPATH, QString::fromUtf8("フルパスで出力する(&F)"));
    m_pFileOnly = MakeControl<QRadioButton>(fileGroup, IDC_RADIO_FILEONLY,
                                            QString::fromUtf8("ファイル名のみ出力する(&N)"));
    // A layout constructed on the group box becomes that box's layout, so the buttons are arranged
    // inside its frame.
    auto* fileLayout = new QVBoxLayout(fileGroup);
    fileLayout->addWidget(m_pFullPath);
    fileLayout->addWidget(m_pFileOnly);

    auto* copyGroup = MakeControl<QGroupBox>(this, IDC_GROUP_COPYNAME, QString::fromUtf8("登録集名"));
    m_pSourceName = MakeControl<QRadioButton>(copyGroup, IDC_RADIO_SOURCENAME,
                                              QString::fromUtf8("ソースに記述された名前で出力する(&S)"));
    m_pCopyFile = MakeControl<QRadioButton>(copyGroup, IDC_RADIO_COPYFILE,
                                            QString::fromUtf8("ファイル名で出力する(&I)"));
    auto* copyLayout = new QVBoxLayout(copyGroup);
    copyLayout->addWidget(m_pSourceName);
    copyLayout->addWidget(m_pCopyFile);

    // Each pair excludes itself only; a preset outside the pair leaves both clear.
    for (auto [a, b] : {std::pair{m_pFullPath, m_pFileOnly}, std::pair{m_pSourceName, m_pCopyFile}}) {
        // The group is owned by the dialog and is exclusive by default, so checking one button of
        // the pair clears the other.
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
    }
    // Each preset becomes two comparisons: m_nFpout of 2 leaves the first button clear and checks
    // the second.
    m_pFullPath->setChecked(m_nFpout == FPOUT_FULLPATH);
    m_pFileOnly->setChecked(m_nFpout == FPOUT_FILEONLY);
    m_pSourceName->setChecked(m_nEntry == ENTRY_SOURCE);
    m_pCopyFile->setChecked(m_nEntry == ENTRY_FILE);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    // The ids let callers reach these buttons by IDOK and IDCANCEL, as the tests do.
    SetControlId(ok, IDOK);
    SetControlId(cancel, IDCANCEL);
    ok->setDefault(true);
    // Passing this as the context ties the connection to the dialog's lifetime.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addWidget(copyGroup);
    layout->addWidget(buttons);
    return true;
}

void CQVXDods541Dlg::OnOK() {
    // These are separate tests with no fallback: when neither button of a pair is checked, the
    // field keeps its preset, so 3 stays 3.
    if (m_pFullPath->isChecked()) m_nFpout = FPOUT_FULLPATH;
    if (m_pFileOnly->isChecked()) m_nFpout = FPOUT_FILEONLY;
    if (m_pSourceName->isChecked()) m_nEntry = ENTRY_SOURCE;
    if (m_pCopyFile->isChecked()) m_nEntry = ENTRY_FILE;
    // The fields are stored before the dialog ends, so the getters already hold the new choices
    // when DoModal returns.
    EndDialog(IDOK);
}
