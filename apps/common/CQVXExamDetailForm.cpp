// The details dialog's controls.
#include "apps/common/CQVXExamDetailForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/common/CQVXExamOptionDialog.h"

using platform::ui::MakeControl;

// Shows the line number box and two radio buttons for the copy expansion. Load sets them and
// remembers whether the second radio may be used, OnLineNumberCheck applies that when the box is
// clicked, and Read turns the state back into codes.
CQVXExamDetailForm::CQVXExamDetailForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed)
    : m_Dialog(dialog), m_Ids(ids), m_bFramed(framed) {}

// Either condition is enough: 10930010 allows the choice even with path form 3, while another
// number needs a form other than 3.
bool CQVXExamDetailForm::ExpandChoiceFor(uint32_t documentNumber, int referencingPathForm) {
    return documentNumber == 10930010 || documentNumber == 10930020 || referencingPathForm != 3;
}

void CQVXExamDetailForm::Build(QBoxLayout* layout) {
    QWidget* dlg = &m_Dialog;
    auto* lines =
        MakeControl<QCheckBox>(dlg, m_Ids.lineNumber, QString::fromUtf8("検索結果の行番号を出力する(&L)"));
    layout->addWidget(lines);
    // The group is made in both templates, only its title differs. Radio buttons with the same
    // parent exclude each other.
    auto* group = new QGroupBox(m_bFramed ? QString::fromUtf8("登録集出力指定") : QString(), dlg);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(MakeControl<QRadioButton>(group, m_Ids.before, QString::fromUtf8("登録集展開前(&B)")));
    inner->addWidget(MakeControl<QRadioButton>(group, m_Ids.after, QString::fromUtf8("登録集展開後(&A)")));
    layout->addWidget(group);
    QObject::connect(lines, &QCheckBox::clicked, dlg, [this] { OnLineNumberCheck(); });
}

void CQVXExamDetailForm::Load(const Values& values, bool expandChoice) {
    m_bExpandChoice = expandChoice;
    const bool on = values.lineNumber != 3;
    m_Dialog.Check(m_Ids.lineNumber, on);
    m_Dialog.Enable(m_Ids.before, on);
    m_Dialog.Enable(m_Ids.after, on);
    m_Dialog.Check(m_Ids.before, values.copyExtraction == 1);
    if (expandChoice) {
        m_Dialog.Check(m_Ids.after, values.copyExtraction != 1);
    } else {
        // The stored choice is overridden here: a copyExtraction of 2 shows as before, and Read
        // then returns 1.
        m_Dialog.Check(m_Ids.before, true);
        m_Dialog.Check(m_Ids.after, false);
        m_Dialog.Enable(m_Ids.after, false);
    }
}

void CQVXExamDetailForm::OnLineNumberCheck() {
    const bool on = m_Dialog.IsChecked(m_Ids.lineNumber);
    m_Dialog.Enable(m_Ids.before, on);
    // Without the remembered flag, ticking the box again would enable a choice that Load had ruled
    // out.
    m_Dialog.Enable(m_Ids.after, on && m_bExpandChoice);
}

// Whether the radios are enabled is not asked, so their choice is stored even without line
// numbers.
void CQVXExamDetailForm::Read(Values& values) const {
    values.lineNumber = m_Dialog.IsChecked(m_Ids.lineNumber) ? 0 : 3;
    if (m_Dialog.IsChecked(m_Ids.before)) values.copyExtraction = 1;
    if (m_Dialog.IsChecked(m_Ids.after)) values.copyExtraction = 2;
}
