// The about box: program icon, title and an OK button.
#include "apps/grammar/CAboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/grammar/QVGrammarResource.h"
#include "platform/ui/qt_text.h"

// Shows a modal box with the 32 by 32 program icon, the window title text and an OK button that
// ends the dialog with IDOK; OnInitDialog creates the widgets and their layout.
CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(parent, IDD) {}

bool CAboutDlg::OnInitDialog() {
    setWindowTitle(QString::fromUtf8("バージョン情報"));
    // The widgets get the dialog as parent, so Qt deletes them together with it.
    auto* icon = new QLabel(this);
    icon->setPixmap(qvgrammar::ProgramIcon().pixmap(32, 32));
    auto* text = new QLabel(platform::ui::ToQString(qvgrammar::WindowTitle()), this);
    auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(platform::ui::IDOK); });
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignRight);
    return true;
}
