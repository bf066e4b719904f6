// The list wizard: seven pages on the output-information record, the help
// topic of the page last activated, and the system management file closed
// when the sheet goes. The runs ordered by the main program and the batch
// runs build the sheet without showing it.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXDocumentFirstPage.h"
#include "apps/filelink/wizards/CQVXDocumentFormPage.h"
#include "apps/filelink/wizards/CQVXDocumentLastWnd.h"
#include "apps/filelink/wizards/CQVXDocumentObjectPage.h"
#include "apps/filelink/wizards/CQVXDocumentOutputPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectWnd.h"
#include "apps/filelink/wizards/CQVXListOptionPage.h"
#include "platform/ui/property_sheet.h"

class QWidget;

class CQVXListSheet : public platform::ui::PropertySheet {
public:
    // captionId: the string resource of the caption; firstPage: the page shown first.
    CQVXListSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXListSheet() override;
    CQVXListSheet(const CQVXListSheet&) = delete;
    CQVXListSheet& operator=(const CQVXListSheet&) = delete;

    // The wizard's result: ID_WIZFINISH after Finish, IDCANCEL after Cancel,
    // the value given to EndWizard.
    int DoModal();
    // Ends the shown wizard with the result (from inside its loop).
    void EndWizard(int result);

    // Shows the help topic of m_nCurrentPage; 1.
    int OnCommandHelp();
    // The topic of a page number, empty for none.
    static std::string HelpTopic(int currentPage);

    // The pages, in the order of the page array.
    CQVXDocumentFirstPage m_FirstPage;
    CQVXDocumentFormPage m_FormPage;
    CQVXDocumentObjectPage m_ObjectPage;
    CQVXDocumentSelectWnd m_SelectPage;
    CQVXListOptionPage m_OptionPage;
    CQVXDocumentOutputPage m_OutputPage;
    CQVXDocumentLastWnd m_LastPage;
    int m_nCurrentPage = 0;

protected:
    bool OnInitDialog() override;
    void OnHelp() override;

private:
    int m_nCaptionId = 0;
    bool m_bEnded = false;
    int m_nEndResult = 0;
};
