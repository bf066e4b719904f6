// The document selection page as a window (dialog 1505): the category and
// document check lists over the record's category records, which the
// windowless selection page builds.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXDocumentSelectPage.h"
#include "apps/filelink/wizards/CQVXWizardPage.h"

class QListWidget;
class QListWidgetItem;

class CQVXDocumentSelectWnd : public CQVXWizardPage {
public:
    enum { IDD = CQVXDocumentSelectPage::IDD };
    enum ControlId { IDC_CATEGORIES = 1542, IDC_DOCUMENTS = 1544 };

    explicit CQVXDocumentSelectWnd(const std::string& title = {});

    // The building operations, usable without the window.
    CQVXDocumentSelectPage m_Page;

    // The check-list events, as the boxes raise them.
    void OnCategoryChange();
    void OnDocumentChange();
    void OnCategoryDoubleClick();
    // The space bar released on the page (delivery format).
    void OnSpaceReleased();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0xE); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Delivery() const;
    CQVXSetDocumentCat* Category(const std::string& name) const;
    CQVXSetDocumentCat* CurrentCategory() const;
    void FillCategoryBox();
    void ShowCategoryDocuments(const std::string& name);
    void SetCategoryCheck(const std::string& name, int flag);
    void SetDocumentCheck(const std::string& category, const std::string& document, int flag);
    int CategoryHasCheckedDocument(const std::string& name) const;
    void UncheckOtherCategories();
    void SetCategoryDocumentsChecked(const std::string& name);
    void TakeCheckedCategories();
    static bool RowChecked(QListWidget* box, int row);
    void SetRowChecked(QListWidget* box, int row, bool on);

    QListWidget* m_pCategoryBox = nullptr;
    QListWidget* m_pDocumentBox = nullptr;
    bool m_bUpdating = false;
};
