// The wizard's first page.
#include "apps/printmgr/CQVXWizardIntro.h"

#include <QHBoxLayout>
#include <QLabel>

#include "apps/printmgr/QVPrintMgrResource.h"

// Builds the opening page, step 1, with the picture beside a text on what the wizard prints. It
// asks for nothing, so it leaves activation and help to the base class.
CQVXWizardIntro::CQVXWizardIntro(CQVXWizardSheet* sheet)
    : CQVXWizardPage(sheet, IDD_WIZARD_INTRO, IDS_TITLE_INTRO, 1) {}

CQVXWizardIntro::~CQVXWizardIntro() = default;

bool CQVXWizardIntro::OnInitDialog() {
    auto* text = new QLabel(
        QString::fromUtf8("納品形式で出力されたドキュメントをプリンタに一括して印刷を行います。"), this);
    text->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MakePicture(), 0, Qt::AlignTop);
    layout->addWidget(text, 1, Qt::AlignTop);
    return true;
}
