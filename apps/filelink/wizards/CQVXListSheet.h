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
#include "apps/filelink/wizards/CQVXWizardSheet.h"

class CQVXListSheet : public CQVXWizardSheet {
public:
    // captionId: the string resource of the caption; firstPage: the page shown first.
    CQVXListSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXListSheet() override;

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

protected:
    std::string PageHelpTopic(int currentPage) const override { return HelpTopic(currentPage); }
};
