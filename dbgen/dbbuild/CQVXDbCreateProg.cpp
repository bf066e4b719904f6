// The unused progress dialog with a cancel button.
#include "dbgen/dbbuild/CQVXDbCreateProg.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a small dialog with an endless progress bar and a cancel button that ends it through
// OnCancel; the dialog neither starts nor polls any work.
CQVXDbCreateProg::CQVXDbCreateProg(QWidget* parent) : Dialog(parent, IDD) {}

CQVXDbCreateProg::~CQVXDbCreateProg() = default;

bool CQVXDbCreateProg::OnInitDialog() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QString::fromUtf8("データベース生成"));
    auto* layout = new QVBoxLayout(this);
    auto* animation = platform::ui::MakeControl<QProgressBar>(this, IDC_ANIMATION);
    // A range of 0 to 0 makes Qt show a busy bar, so no setValue call is needed.
    animation->setRange(0, 0);
    layout->addWidget(animation);
    auto* cancel = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDCANCEL,
                                                          QString::fromUtf8("キャンセル(&C)"));
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    QApplication::restoreOverrideCursor();
    return true;
}
