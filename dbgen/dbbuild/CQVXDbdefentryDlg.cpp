// Settings dialog of the copy-library expansion page.
#include "dbgen/dbbuild/CQVXDbdefentryDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/CQVXDbentryPage.h"
#include "platform/ui/qt_text.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

// Lets the user edit the settings of one copy-library expansion: the target section, the record
// name and the COPY replacement text. The caller fills the public members before the dialog opens;
// OnInitDialog builds the controls and copies the members into them. OnOK alone copies the
// controls back, so a cancelled dialog leaves the caller's values as they were. The sheet is
// borrowed and serves just the help.
CQVXDbdefentryDlg::CQVXDbdefentryDlg(CQVXDbPropSheet* sheet, QWidget* parent)
    : Dialog(parent, IDD), m_pSheet(sheet) {}

CQVXDbdefentryDlg::~CQVXDbdefentryDlg() = default;

bool CQVXDbdefentryDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("登録集展開設定"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pCombo = platform::ui::MakeControl<QComboBox>(this, IDC_SECTION);
    // Texts are numbered from 1 but combo positions from 0, so m_nSection 0 shows
    // QVXSectionText(1).
    for (int n = 1; n <= QVX_SECTION_COUNT; ++n) m_pCombo->addItem(QString::fromLatin1(QVXSectionText(n)));
    form->addRow(QString::fromUtf8("展開先(&T)："), m_pCombo);
    auto* record = platform::ui::MakeControl<QLineEdit>(this, IDC_RECORD);
    // The limit counts UTF-16 units, not bytes. It also cuts a longer m_strRecord when the field
    // is filled below, and OnOK then stores the shortened name.
    record->setMaxLength(60);
    form->addRow(QString::fromUtf8("レコード名(&R)："), record);
    layout->addLayout(form);
    auto* group = new QGroupBox(QString::fromUtf8("COPY句の置換指定"), this);
    auto* groupForm = new QFormLayout(group);
    auto* replace = platform::ui::MakeControl<QLineEdit>(group, IDC_REPLACE);
    replace->setMaxLength(256);
    groupForm->addRow(QString::fromUtf8("文字列(&F)："), replace);
    layout->addWidget(group);
    auto* index = platform::ui::MakeControl<QLineEdit>(this, IDC_INDEX);
    index->setVisible(false);
    index->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QString::fromUtf8("OK"));
    auto* cancel =
        platform::ui::MakeControl<QPushButton>(this, platform::ui::IDCANCEL, QString::fromUtf8("キャンセル"));
    auto* help = platform::ui::MakeControl<QPushButton>(this, IDC_HELP, QString::fromUtf8("ヘルプ(&H)"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });

    record->setText(ToQString(m_strRecord));
    replace->setText(ToQString(m_strReplace));
    index->setText(QString::number(m_nSection));
    // A section outside the list falls back to the first entry, so OnOK has a selection to store.
    m_pCombo->setCurrentIndex(m_nSection >= 0 && m_nSection < QVX_SECTION_COUNT ? m_nSection : 0);
    return true;
}

void CQVXDbdefentryDlg::OnOK() {
    m_strRecord = FromQString(GetDlgItemAs<QLineEdit>(IDC_RECORD)->text());
    m_strReplace = FromQString(GetDlgItemAs<QLineEdit>(IDC_REPLACE)->text());
    // Index and text are taken from the same selection, which keeps m_nSection and m_strSection in
    // step.
    m_nSection = m_pCombo->currentIndex();
    m_strSection = FromQString(m_pCombo->currentText());
    EndDialog(platform::ui::IDOK);
}

void CQVXDbdefentryDlg::OnHelp() {
    // Without a sheet or a loaded help catalogue the request is silently dropped; m_bAutomatic
    // picks the topic.
    if (m_pSheet && m_pSheet->m_pHelpMap)
        m_pSheet->m_pHelpMap->ShowHelpWindow(m_pSheet->m_bAutomatic ? "HP_TOP_5041" : "HP_WRK_0304");
}

void CQVXDbdefentryDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 ends here and is not passed on; other keys keep the base dialog's handling.
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
