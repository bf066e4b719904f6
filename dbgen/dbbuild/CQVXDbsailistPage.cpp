// SAI list page: the SAI paths of the expanded entry files.
#include "dbgen/dbbuild/CQVXDbsailistPage.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "platform/ui/qt_text.h"

// Shows the SAI paths of the expanded entry files, which it reads through the interface the source
// selection page stores in the sheet. The list control is made once in OnInitDialog, which must
// run first, and refilled on each activation, so it follows a repeated expansion and stays empty
// before the first.
CQVXDbsailistPage::CQVXDbsailistPage(CQVXDbPropSheet* sheet) : PropertyPage(IDD), m_pSheet(sheet) {}

CQVXDbsailistPage::~CQVXDbsailistPage() = default;

bool CQVXDbsailistPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_pList = platform::ui::MakeControl<QListWidget>(this, IDC_LIST);
    layout->addWidget(m_pList);
    return true;
}

bool CQVXDbsailistPage::OnSetActive() {
    m_pList->clear();
    CQVXEntInterface* ent = m_pSheet->m_pExpInterface;
    if (!ent) return true;
    const bool copyDb = ent->m_nMode == QVX_MODE_COPY_DB;
    for (const auto& e : ent->m_EntryFiles) {
        // A copy database lists SAI entries alone; other modes list program entries too.
        const bool take = copyDb ? e->m_bySourceType == QVX_SRC_SAI
                                 : e->m_bySourceType == QVX_SRC_PROGRAM || e->m_bySourceType == QVX_SRC_SAI;
        if (!take) continue;
        m_pList->addItem(platform::ui::ToQString(e->m_strSaiPath));
    }
    return true;
}

bool CQVXDbsailistPage::OnApply() {
    if (GetSheet()) GetSheet()->SetWizardButtons(platform::ui::PSWIZB_BACK);
    return PropertyPage::OnApply();
}
