// The about box's texts by edition.
#include "apps/sysadmin/dialogs/CQVXAboutDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/frame/QVXSysAdminGlyphs.h"
#include "platform/ui/qt_text.h"

// Builds a small modal box whose caption and product text hang on one number, the product type
// given to the constructor. OnInitDialog turns that number into two string resources and lays out
// icon, text and button in one row. The button ends the dialog with IDOK.
CQVXAboutDlg::CQVXAboutDlg(QWidget* parent, uint8_t productType)
    : Dialog(parent, IDD), m_nProductType(productType) {}

bool CQVXAboutDlg::OnInitDialog() {
    // Value 4 picks one pair of caption and product text; any other value, such as 0 or 3, falls
    // to the second pair.
    const bool trellis = m_nProductType == 4;
    setWindowTitle(
        platform::ui::ToQString(QVSysAdminLoadString(trellis ? IDS_ABOUT_TRELLIS : IDS_ABOUT_MIRVEL)));
    auto* icon = platform::ui::MakeControl<QLabel>(this, IDC_STATIC_ICON);
    icon->setPixmap(QVXSysAdminIcon().pixmap(32, 32));
    auto* product = platform::ui::MakeControl<QLabel>(
        this, IDC_STATIC_PRODUCT,
        platform::ui::ToQString(QVSysAdminLoadString(trellis ? IDS_PRODUCT_TRELLIS : IDS_PRODUCT_MIRVEL)));
    auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(platform::ui::IDOK); });
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    // Stretch 1 gives the spare width to the text.
    row->addWidget(product, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    return true;
}

void CQVXAboutDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 is used up here even when there is no application object to show the help.
        if (CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp()) app->ShowHelpWindow("HP_ADM_0000");
        return;
    }
    Dialog::keyPressEvent(event);
}
