// The file dialog's controls.
#include "apps/common/CQVXExamFileForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "apps/common/CQVXExamOptionDialog.h"

using platform::ui::MakeControl;

// Shows two independent check boxes for the file search and converts them to and from codes. Build
// must come first, then Load fills the boxes and Read takes them back. There is no check, so both
// boxes may be clear.
CQVXExamFileForm::CQVXExamFileForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed)
    : m_Dialog(dialog), m_Ids(ids), m_bFramed(framed) {}

void CQVXExamFileForm::Build(QBoxLayout* layout) {
    // One box in each group of the framed template.
    auto add = [&](const char* title, int id, const char* text) {
        QWidget* parent = &m_Dialog;
        QBoxLayout* inner = layout;
        // Each call makes its own group when framed; otherwise the box goes straight into the
        // dialog's layout.
        if (m_bFramed) {
            auto* group = new QGroupBox(QString::fromUtf8(title), parent);
            inner = new QVBoxLayout(group);
            layout->addWidget(group);
            parent = group;
        }
        inner->addWidget(MakeControl<QCheckBox>(parent, id, QString::fromUtf8(text)));
    };
    add("検索項目指定", m_Ids.displayFiles, "表示・印刷・報告書ファイルを出力する。(&V)");
    add("集約指定", m_Ids.formation, "編成形式まで含めて集約する。(&R)");
}

void CQVXExamFileForm::Load(const Values& values) {
    m_Dialog.Check(m_Ids.displayFiles, values.displayFiles == 1);
    // Only 1 clears this box, so a value of 0 shows it ticked and Read then stores 2.
    m_Dialog.Check(m_Ids.formation, values.formation != 1);
}

void CQVXExamFileForm::Read(Values& values) const {
    values.displayFiles = m_Dialog.IsChecked(m_Ids.displayFiles) ? 1 : 0;
    values.formation = m_Dialog.IsChecked(m_Ids.formation) ? 2 : 1;
}
