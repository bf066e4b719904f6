// The document selection page as a window.
#include "apps/filelink/wizards/CQVXDocumentSelectWnd.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/wizards/CQVXDocumentFirstPage.h"
#include "apps/filelink/wizards/CQVXDocumentFormPage.h"
#include "apps/filelink/wizards/CQVXDocumentMainSelPage.h"
#include "apps/filelink/wizards/CQVXDocumentObjectPage.h"
#include "apps/filelink/wizards/QVXOutputChoice.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"

using platform::ui::MakeControl;

namespace {

// Keeps a flag raised while the boxes are filled by the page itself.
class Updating {
public:
    explicit Updating(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    // Puts back the earlier value instead of false, so a guard nested in another would not lower
    // the flag too soon.
    ~Updating() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

CQVXDocumentSelectWnd::CQVXDocumentSelectWnd(const std::string& title) : CQVXWizardPage(IDD, title) {}

// True for the mode in which several categories may be checked together and a category's mark
// spreads to its documents. In the other modes checking one category unchecks the rest, and Next
// insists on exactly one.
bool CQVXDocumentSelectWnd::Delivery() const {
    return Info().m_nDocFamily == 1 && Info().m_nOutputMethod == 1;
}

bool CQVXDocumentSelectWnd::OnInitDialog() {
    auto* categories = new QGroupBox(QString::fromUtf8("カテゴリ選択(&C)"), this);
    m_pCategoryBox = MakeControl<QListWidget>(categories, IDC_CATEGORIES);
    (new QVBoxLayout(categories))->addWidget(m_pCategoryBox);
    auto* documents = new QGroupBox(QString::fromUtf8("ドキュメント選択(&D)"), this);
    m_pDocumentBox = MakeControl<QListWidget>(documents, IDC_DOCUMENTS);
    (new QVBoxLayout(documents))->addWidget(m_pDocumentBox);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(categories, 1);
    layout->addWidget(documents, 1);
    // A row's check box selects the row too, as the check lists do.
    connect(m_pCategoryBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Filling the boxes and setting marks from code also raise this signal; without the test
        // the handlers would run again in the middle of their own updates.
        if (m_bUpdating) return;
        {
            // Selecting the item raises currentRowChanged, which would run OnCategoryChange a
            // second time. The guard ends before the single call below.
            Updating guard(m_bUpdating);
            m_pCategoryBox->setCurrentItem(item);
        }
        OnCategoryChange();
    });
    connect(m_pCategoryBox, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_bUpdating) OnCategoryChange();
    });
    connect(m_pCategoryBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (!m_bUpdating) OnCategoryDoubleClick();
    });
    connect(m_pDocumentBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_bUpdating) return;
        {
            Updating guard(m_bUpdating);
            m_pDocumentBox->setCurrentItem(item);
        }
        OnDocumentChange();
    });
    connect(m_pDocumentBox, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_bUpdating) OnDocumentChange();
    });
    // A key release goes to the control that has the focus, so the page and both boxes are all
    // watched.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_pCategoryBox),
                       static_cast<QWidget*>(m_pDocumentBox)})
        w->installEventFilter(this);

    CQVXOutInfomation& info = Info();
    m_Page.m_pDataMap = info.m_pSysManage ? info.m_pSysManage->GetDataMap() : nullptr;
    // Needs the data map from the line above, and has to run before OnSetActive builds the
    // categories.
    m_Page.SelectDocTypeLink();
    // These two markers name the form and asset kind the lists were last built for. Starting them
    // at 255 makes the comparison in OnSetActive fail, so the lists are built, as long as the
    // record itself does not hold 255.
    info.m_nBuiltOutputForm = 255;
    info.m_nBuiltAssetKind = 255;
    m_Page.m_nCurrentCategory = 0;
    m_Page.m_bReloadListOptions = 1;
    m_Page.m_strLastListDocument.clear();
    return true;
}

// Qt toggles a checkable row when the space bar goes down, so the new marks can be read at key-up.
// Auto-repeat releases are skipped while the key is held. The event is still passed on to the base
// class.
bool CQVXDocumentSelectWnd::eventFilter(QObject* watched, QEvent* event) {
    // Key-up of the space bar in any control of the page.
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        OnSpaceReleased();
    return CQVXWizardPage::eventFilter(watched, event);
}

// Returns the first record of that name, or null. The list keeps ownership, so the pointer must
// not be kept across the clearing in OnSetActive.
CQVXSetDocumentCat* CQVXDocumentSelectWnd::Category(const std::string& name) const {
    for (const auto& record : *Info().m_CategoryList)
        if (record && record->m_strName == name) return record.get();
    return nullptr;
}

CQVXSetDocumentCat* CQVXDocumentSelectWnd::CurrentCategory() const {
    const auto& list = *Info().m_CategoryList;
    const int at = m_Page.m_nCurrentCategory;
    // An empty list gives null even though the current index is then 0.
    return at >= 0 && at < static_cast<int>(list.size()) ? list[at].get() : nullptr;
}

bool CQVXDocumentSelectWnd::RowChecked(QListWidget* box, int row) {
    QListWidgetItem* item = box->item(row);
    // A row that does not exist counts as unchecked, which lets callers pass an index without
    // testing it against the box.
    return item && item->checkState() == Qt::Checked;
}

// Changes the box alone; callers update the matching record themselves. The guard keeps the change
// from coming back as a user's click.
void CQVXDocumentSelectWnd::SetRowChecked(QListWidget* box, int row, bool on) {
    Updating guard(m_bUpdating);
    if (QListWidgetItem* item = box->item(row)) item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Rebuilds the rows from the records in list order, so row i stands for list entry i; the other
// methods index both by the same number.
void CQVXDocumentSelectWnd::FillCategoryBox() {
    Updating guard(m_bUpdating);
    // Read before clear(), which drops the current row. It is selected again only if the rebuilt
    // box still has that row.
    const int current = m_pCategoryBox->currentRow();
    m_pCategoryBox->clear();
    for (const auto& record : *Info().m_CategoryList) {
        auto* item = new QListWidgetItem(platform::ui::ToQString(record->m_strName));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(record->m_bChecked == 1 ? Qt::Checked : Qt::Unchecked);
        m_pCategoryBox->addItem(item);
    }
    if (current >= 0 && current < m_pCategoryBox->count()) m_pCategoryBox->setCurrentRow(current);
}

void CQVXDocumentSelectWnd::ShowCategoryDocuments(const std::string& name) {
    Updating guard(m_bUpdating);
    m_pDocumentBox->clear();
    // Reset before the lookup, so an unknown name leaves an empty box and a count of 0.
    // OnSetActive relies on the count to report a category without documents.
    m_Page.m_nDocumentCount = 0;
    CQVXSetDocumentCat* record = Category(name);
    if (!record) return;
    for (const auto& doc : record->m_Documents) {
        auto* item = new QListWidgetItem(platform::ui::ToQString(doc->m_strName));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(doc->m_bChecked == 1 ? Qt::Checked : Qt::Unchecked);
        m_pDocumentBox->addItem(item);
        ++m_Page.m_nDocumentCount;
    }
}

void CQVXDocumentSelectWnd::SetCategoryCheck(const std::string& name, int flag) {
    if (CQVXSetDocumentCat* record = Category(name)) record->m_bChecked = flag;
}

void CQVXDocumentSelectWnd::SetDocumentCheck(const std::string& category, const std::string& document,
                                             int flag) {
    if (CQVXSetDocumentCat* record = Category(category))
        for (const auto& doc : record->m_Documents)
            if (doc->m_strName == document) {
                // Stops at the first document of that name.
                doc->m_bChecked = flag;
                return;
            }
}

int CQVXDocumentSelectWnd::CategoryHasCheckedDocument(const std::string& name) const {
    if (CQVXSetDocumentCat* record = Category(name))
        for (const auto& doc : record->m_Documents)
            if (doc->m_bChecked == 1) return 1;
    return 0;
}

// Clears the mark in the box and in the record together, so the two stay equal. The document marks
// inside those categories are kept.
void CQVXDocumentSelectWnd::UncheckOtherCategories() {
    auto& list = *Info().m_CategoryList;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (i == m_Page.m_nCurrentCategory) continue;
        SetRowChecked(m_pCategoryBox, i, false);
        list[i]->m_bChecked = 0;
    }
}

// Copies the category's mark to all its documents. The document box must already show this
// category, because rows and documents are paired by index.
void CQVXDocumentSelectWnd::SetCategoryDocumentsChecked(const std::string& name) {
    CQVXSetDocumentCat* record = Category(name);
    if (!record) return;
    for (int i = 0; i < static_cast<int>(record->m_Documents.size()); ++i) {
        record->m_Documents[i]->m_bChecked = record->m_bChecked;
        SetRowChecked(m_pDocumentBox, i, record->m_bChecked == 1);
    }
}

// The order matters: the box's mark goes into the record first, then the document box is refilled,
// and only then is the mark spread, since the spreading reads the record and writes to the new
// rows. In delivery mode this overwrites marks set on single documents.
void CQVXDocumentSelectWnd::OnCategoryChange() {
    const int row = m_pCategoryBox->currentRow();
    m_Page.m_nCurrentCategory = row < 0 ? 0 : row;
    CQVXSetDocumentCat* record = CurrentCategory();
    if (!record) return;
    const std::string name = record->m_strName;
    const bool checked = RowChecked(m_pCategoryBox, m_Page.m_nCurrentCategory);
    SetCategoryCheck(name, checked ? 1 : 0);
    ShowCategoryDocuments(name);
    if (Delivery())
        SetCategoryDocumentsChecked(name);
    else if (checked)
        UncheckOtherCategories();
}

void CQVXDocumentSelectWnd::OnDocumentChange() {
    CQVXSetDocumentCat* record = CurrentCategory();
    if (!record) return;
    const std::string category = record->m_strName;
    const int row = m_pDocumentBox->currentRow() < 0 ? 0 : m_pDocumentBox->currentRow();
    // Also covers a category without documents, where the fallback row 0 does not exist.
    if (row >= static_cast<int>(record->m_Documents.size())) return;
    const bool checked = RowChecked(m_pDocumentBox, row);
    SetDocumentCheck(category, record->m_Documents[row]->m_strName, checked ? 1 : 0);
    // Outside family 1 a single document may be chosen: with row 0 checked, checking row 2 clears
    // row 0 in both the box and the record.
    if (Info().m_nDocFamily != 1 && checked) {
        for (int i = 0; i < static_cast<int>(record->m_Documents.size()); ++i) {
            if (i == row) continue;
            SetRowChecked(m_pDocumentBox, i, false);
            record->m_Documents[i]->m_bChecked = 0;
        }
    }
    // The category's mark follows its documents, so unchecking the last one unchecks the category.
    // It has to be settled before the next line decides whether the other categories give way.
    record->m_bChecked = CategoryHasCheckedDocument(category);
    if (!Delivery() && record->m_bChecked == 1) UncheckOtherCategories();
    // Shows the new category mark. The refill is guarded; otherwise OnCategoryChange would run
    // and, in delivery mode, copy the category's mark over the documents just chosen.
    FillCategoryBox();
}

// Brings all documents of the row in line with its present check mark without changing that mark.
// Outside delivery mode it does nothing.
void CQVXDocumentSelectWnd::OnCategoryDoubleClick() {
    if (!Delivery()) return;
    const int row = m_pCategoryBox->currentRow();
    m_Page.m_nCurrentCategory = row < 0 ? 0 : row;
    CQVXSetDocumentCat* record = CurrentCategory();
    if (!record) return;
    const bool mark = RowChecked(m_pCategoryBox, m_Page.m_nCurrentCategory);
    for (int i = 0; i < static_cast<int>(record->m_Documents.size()); ++i) {
        record->m_Documents[i]->m_bChecked = mark ? 1 : 0;
        SetRowChecked(m_pDocumentBox, i, mark);
    }
}

void CQVXDocumentSelectWnd::OnSpaceReleased() {
    if (!Delivery() || !m_pCategoryBox) return;
    auto& list = *Info().m_CategoryList;
    for (int i = 0; i < static_cast<int>(list.size()) && i < m_pCategoryBox->count(); ++i) {
        const int mark = RowChecked(m_pCategoryBox, i) ? 1 : 0;
        // Only categories whose box mark differs from the record are spread to their documents, so
        // single document choices elsewhere survive. A repeated call for the same key finds no
        // difference and changes nothing.
        if (list[i]->m_bChecked == mark) continue;
        list[i]->m_bChecked = mark;
        for (int d = 0; d < static_cast<int>(list[i]->m_Documents.size()); ++d) {
            list[i]->m_Documents[d]->m_bChecked = mark;
            // The document box shows the current category alone; for the others the records are
            // enough.
            if (i == m_Page.m_nCurrentCategory) SetRowChecked(m_pDocumentBox, d, mark == 1);
        }
    }
}

bool CQVXDocumentSelectWnd::OnSetActive() {
    SetButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    SetHelpNumber(5, 4, 2);
    CQVXOutInfomation& info = Info();
    // Coming back with the same form and asset kind keeps the user's checks, options and path.
    if (info.m_nOutputForm == info.m_nBuiltOutputForm && info.m_nAssetKind == info.m_nBuiltAssetKind)
        return true;
    info.m_CategoryList->clear();
    m_Page.m_nCategoryCount = m_Page.MakeCategoryList();
    // The page still opens, but Next refuses to go on while the count is below 1. The early return
    // skips the built markers, so this form and kind are not recorded as done.
    if (m_Page.m_nCategoryCount == -1) {
        Updating guard(m_bUpdating);
        m_pCategoryBox->clear();
        m_pDocumentBox->clear();
        Message("MS_WRK_ERR_0202");
        return true;
    }
    m_Page.m_nCurrentCategory = 0;
    FillCategoryBox();
    {
        Updating guard(m_bUpdating);
        // Guarded so that OnCategoryChange does not run; the documents of the first category are
        // shown explicitly below.
        m_pCategoryBox->setCurrentRow(0);
    }
    ShowCategoryDocuments((*info.m_CategoryList)[0]->m_strName);
    if (m_Page.m_nDocumentCount == 0) {
        Message("MS_WRK_ERR_0203");
        return true;
    }
    switch (info.m_nDocFamily) {
        case 1:
            m_Page.LoadListCommonOptions();
            // Called after the list loader on purpose of order: the title shading and name options
            // of the design settings replace those of the list settings.
            m_Page.LoadDesignCommonOptions();
            // Form 1 with method 1 gives 4 whatever the office type. Otherwise a nonzero office
            // type gives 6 and zero gives 2.
            info.m_nOutputType = info.m_nOutputForm == 1 && info.m_nOutputMethod == 1 ? 4
                                 : info.m_nOfficeType != 0                            ? 6
                                                                                      : 2;
            break;
        case 2:
            m_Page.LoadListCommonOptions();
            info.m_nOutputType = info.m_nOfficeType != 0 ? 5 : 1;
            break;
        case 3: info.m_nOutputType = 3; break;
        default: break;
    }
    // A rebuild replaces the output path, so a folder or file entered for the earlier form is
    // dropped.
    info.m_strOutputPath = ChangeToCurrentFolder(info);
    // Set last, after the lists and options are complete, because matching markers make the next
    // activation skip all of the above.
    info.m_nBuiltOutputForm = info.m_nOutputForm;
    info.m_nBuiltAssetKind = info.m_nAssetKind;
    return true;
}

// Gives the dialog number of the page to return to. The tests run in order: family 3 and delivery
// are settled first, and the database state decides only for what remains.
int CQVXDocumentSelectWnd::OnWizardBack() {
    const CQVXOutInfomation& info = Info();
    if (info.m_nDocFamily == 3) return CQVXDocumentFirstPage::IDD;
    if (info.m_nDocFamily == 1 && info.m_nOutputMethod == 1) return CQVXDocumentMainSelPage::IDD;
    if (info.m_nDbDefState == 2) return CQVXDocumentFormPage::IDD;
    return CQVXDocumentObjectPage::IDD;
}

// Takes the marks from the boxes into the records. There is one document box for all categories,
// and OnWizardNext calls this only after counting exactly one checked category.
void CQVXDocumentSelectWnd::TakeCheckedCategories() {
    auto& list = *Info().m_CategoryList;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (!RowChecked(m_pCategoryBox, i)) continue;
        list[i]->m_bChecked = 1;
        for (int d = 0; d < static_cast<int>(list[i]->m_Documents.size()); ++d)
            list[i]->m_Documents[d]->m_bChecked = RowChecked(m_pDocumentBox, d) ? 1 : 0;
    }
}

// Checks the choice and turns it into the record's output categories. Returns -1 after a message
// to stay on the page, 0 to go on.
int CQVXDocumentSelectWnd::OnWizardNext() {
    CQVXOutInfomation& info = Info();
    auto& list = *info.m_CategoryList;
    int checkedCategories = 0;
    std::string lastChecked;
    for (int i = 0; i < m_pCategoryBox->count(); ++i)
        if (RowChecked(m_pCategoryBox, i)) {
            ++checkedCategories;
            if (i < static_cast<int>(list.size())) lastChecked = list[i]->m_strName;
        }
    if (m_Page.m_nCategoryCount < 1 || checkedCategories == 0) return Message("MS_WRK_0002"), -1;
    int checkedDocuments = 0;
    for (int i = 0; i < m_pDocumentBox->count(); ++i)
        checkedDocuments += RowChecked(m_pDocumentBox, i) ? 1 : 0;
    // Counts the rows of the category on display; families other than 1 may output one document at
    // most.
    if (info.m_nDocFamily != 1 && checkedDocuments >= 2) return Message("MS_WRK_ERR_0212"), -1;
    if (!Delivery()) {
        if (checkedCategories != 1) return Message("MS_WRK_ERR_0206"), -1;
        TakeCheckedCategories();
        if (!CategoryHasCheckedDocument(lastChecked)) return Message("MS_WRK_ERR_0207"), -1;
    }
    if (Delivery()) {
        info.m_OutputCatList->clear();
        // Checked categories without a checked document are passed over silently: of three
        // checked, one of them empty, two are added. If none is left, the empty-list test below
        // stops the wizard.
        for (int i = 0; i < m_pCategoryBox->count() && i < static_cast<int>(list.size()); ++i)
            if (RowChecked(m_pCategoryBox, i) && CategoryHasCheckedDocument(list[i]->m_strName))
                m_Page.AddOutputCategory(list[i]->m_strName);
    } else {
        // The earlier document's name must be saved before the list is cleared, for the comparison
        // further down. If a failed attempt left the list empty, the name remembered before is
        // kept.
        if (m_Page.m_bReloadListOptions == 0 && !info.m_OutputCatList->empty())
            m_Page.m_strLastListDocument = GetLastOutputDocumentName(info);
        info.m_OutputCatList->clear();
        m_Page.AddOutputCategory(lastChecked);
    }
    if (info.m_OutputCatList->empty()) return Message("MS_WRK_ERR_0201"), -1;
    if (info.m_nDocFamily == 2) {
        // Default options are loaded the first time and again when another document is chosen.
        // Going back and pressing Next with the same document keeps the options as they stand.
        if (GetLastOutputDocumentName(info) != m_Page.m_strLastListDocument) m_Page.m_bReloadListOptions = 1;
        if (m_Page.m_bReloadListOptions) {
            m_Page.LoadListDocumentOptions();
            m_Page.m_bReloadListOptions = 0;
        }
    }
    return 0;
}
