// The copy-library dialog's controls and check.
#include "apps/common/CQVXExamCopyForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "apps/common/CQVXExamOptionDialog.h"

using platform::ui::MakeControl;

// Shows four check boxes for the kinds of copy library and converts them to and from stored codes.
// Build has to run before Load and Accept, which reach the boxes through the dialog by their ids.
// Load ticks the boxes from the values, and Accept writes them back once at least one is ticked.
CQVXExamCopyForm::CQVXExamCopyForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed)
    : m_Dialog(dialog), m_Ids(ids), m_bFramed(framed) {}

void CQVXExamCopyForm::Build(QBoxLayout* layout) {
    QWidget* parent = &m_Dialog;
    QBoxLayout* inner = layout;
    // With a frame, parent and inner layout both switch to the group, so the four lines below
    // serve either template.
    if (m_bFramed) {
        auto* group = new QGroupBox(QString::fromUtf8("検索項目指定"), parent);
        inner = new QVBoxLayout(group);
        layout->addWidget(group);
        parent = group;
    }
    inner->addWidget(MakeControl<QCheckBox>(parent, m_Ids.cobol, QString::fromUtf8("COBOL登録集(&C)")));
    inner->addWidget(MakeControl<QCheckBox>(parent, m_Ids.file, QString::fromUtf8("ファイル定義体(&F)")));
    inner->addWidget(MakeControl<QCheckBox>(parent, m_Ids.screen, QString::fromUtf8("画面定義体(&D)")));
    inner->addWidget(MakeControl<QCheckBox>(parent, m_Ids.form, QString::fromUtf8("帳票定義体(&R)")));
}

// Each value is compared with its whole code, so anything but the exact number, 0 included, leaves
// the box clear.
void CQVXExamCopyForm::Load(const Values& values) {
    m_Dialog.Check(m_Ids.cobol, values.cobol == 4);
    m_Dialog.Check(m_Ids.file, values.file == 0x20);
    m_Dialog.Check(m_Ids.screen, values.screen == 8);
    m_Dialog.Check(m_Ids.form, values.form == 0x10);
}

bool CQVXExamCopyForm::Accept(Values& values) const {
    const bool cobol = m_Dialog.IsChecked(m_Ids.cobol);
    const bool file = m_Dialog.IsChecked(m_Ids.file);
    const bool screen = m_Dialog.IsChecked(m_Ids.screen);
    const bool form = m_Dialog.IsChecked(m_Ids.form);
    if (!cobol && !file && !screen && !form) {
        m_Dialog.Message("MS_WRK_0106");
        return false;
    }
    // Reached only with a box ticked, so at least one of the four values is not 0.
    values.cobol = cobol ? 4 : 0;
    values.file = file ? 0x20 : 0;
    values.screen = screen ? 8 : 0;
    values.form = form ? 0x10 : 0;
    return true;
}
