// The design-document wizard: eight pages on the output-information record,
// the help topic of the page last activated, and the system management file
// closed when the sheet goes unless the main-selection page keeps it. The
// runs ordered by the main program build the sheet without showing it.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXDocumentFirstPage.h"
#include "apps/filelink/wizards/CQVXDocumentFormPage.h"
#include "apps/filelink/wizards/CQVXDocumentLastWnd.h"
#include "apps/filelink/wizards/CQVXDocumentMainSelPage.h"
#include "apps/filelink/wizards/CQVXDocumentObjectPage.h"
#include "apps/filelink/wizards/CQVXDocumentOptionPage.h"
#include "apps/filelink/wizards/CQVXDocumentOutputPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectWnd.h"
#include "apps/filelink/wizards/CQVXWizardSheet.h"

class CQVXDocumentSheet : public CQVXWizardSheet {
public:
    // captionId: the string resource of the caption; firstPage: the page shown first.
    CQVXDocumentSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXDocumentSheet() override;

    // The topic of a page number, empty for none.
    static std::string HelpTopic(int currentPage);

    // The pages, in the order of the page array.
    CQVXDocumentFirstPage m_FirstPage;
    CQVXDocumentFormPage m_FormPage;
    CQVXDocumentObjectPage m_ObjectPage;
    CQVXDocumentSelectWnd m_SelectPage;
    CQVXDocumentOptionPage m_OptionPage;
    CQVXDocumentOutputPage m_OutputPage;
    CQVXDocumentLastWnd m_LastPage;
    CQVXDocumentMainSelPage m_MainSelPage;

protected:
    std::string PageHelpTopic(int currentPage) const override { return HelpTopic(currentPage); }
};
