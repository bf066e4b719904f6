// The data-item dialog's controls and check.
#include "apps/common/CQVXExamDataItemForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "apps/common/CQVXExamOptionDialog.h"

using platform::ui::MakeControl;

// Shows two boxes for the kinds of data item and one for how items are gathered, and converts them
// to and from small codes. Build creates the boxes, Load ticks them from the values, and Accept
// writes them back unless both item kinds are off.
CQVXExamDataItemForm::CQVXExamDataItemForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed)
    : m_Dialog(dialog), m_Ids(ids), m_bFramed(framed) {}

void CQVXExamDataItemForm::Build(QBoxLayout* layout) {
    QWidget* dlg = &m_Dialog;
    // Without frames both parts point to the dialog and its one layout, so the three boxes simply
    // follow each other.
    QWidget* search = dlg;
    QBoxLayout* searchLayout = layout;
    QWidget* gather = dlg;
    QBoxLayout* gatherLayout = layout;
    if (m_bFramed) {
        auto* g1 = new QGroupBox(QString::fromUtf8("検索項目指定"), dlg);
        searchLayout = new QVBoxLayout(g1);
        search = g1;
        layout->addWidget(g1);
        auto* g2 = new QGroupBox(QString::fromUtf8("集約指定"), dlg);
        gatherLayout = new QVBoxLayout(g2);
        gather = g2;
        layout->addWidget(g2);
    }
    searchLayout->addWidget(
        MakeControl<QCheckBox>(search, m_Ids.reference, QString::fromUtf8("参照項目を出力する。(&V)")));
    searchLayout->addWidget(
        MakeControl<QCheckBox>(search, m_Ids.set, QString::fromUtf8("設定項目を出力する。(&S)")));
    gatherLayout->addWidget(MakeControl<QCheckBox>(gather, m_Ids.record,
                                                   QString::fromUtf8("レコード名まで含めて集約する。(&R)")));
}

// The codes differ by box: 2 ticks reference and record, while set needs 1. A record value of 0 or
// 1 leaves its box clear.
void CQVXExamDataItemForm::Load(const Values& values) {
    m_Dialog.Check(m_Ids.reference, values.reference == 2);
    m_Dialog.Check(m_Ids.set, values.set == 1);
    m_Dialog.Check(m_Ids.record, values.record == 2);
}

bool CQVXExamDataItemForm::Accept(Values& values) const {
    const bool reference = m_Dialog.IsChecked(m_Ids.reference);
    const bool set = m_Dialog.IsChecked(m_Ids.set);
    if (!reference && !set) {
        m_Dialog.Message("MS_WRK_0106");
        return false;
    }
    values.reference = reference ? 2 : 0;
    values.set = set ? 1 : 0;
    // A clear box is stored as 1 and not 0, so a record value of 0 becomes 1 once accepted.
    values.record = m_Dialog.IsChecked(m_Ids.record) ? 2 : 1;
    return true;
}
