// The investigation-document wizard: seven pages on the output-information
// record (the shared first, selection, output and last pages and the two
// condition pages and the option page of its own), the help topic of the
// page last activated, and the system management file closed when the sheet
// goes. The runs ordered by the main program and the batch runs build the
// sheet without showing it.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXDocumentFirstPage.h"
#include "apps/filelink/wizards/CQVXDocumentLastWnd.h"
#include "apps/filelink/wizards/CQVXDocumentOutputPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectWnd.h"
#include "apps/filelink/wizards/CQVXExamineOptionPage.h"
#include "apps/filelink/wizards/CQVXExamineTerms1Page.h"
#include "apps/filelink/wizards/CQVXExamineTerms2Page.h"
#include "apps/filelink/wizards/CQVXWizardSheet.h"

class CQVXExamineSheet : public CQVXWizardSheet {
public:
    // captionId: the string resource of the caption; firstPage: the page shown first.
    CQVXExamineSheet(int captionId, QWidget* parent, int firstPage);
    ~CQVXExamineSheet() override;

    // The topic of a page number, empty for none.
    static std::string HelpTopic(int currentPage);

    // The last document of the last chosen category; the name is empty and
    // the number untouched when nothing is chosen.
    static void GetLastOutputDocument(std::string& name, int& number);

    // The pages, in the order of the page array.
    CQVXDocumentFirstPage m_FirstPage;
    CQVXDocumentSelectWnd m_SelectPage;
    CQVXExamineTerms1Page m_Terms1Page;
    CQVXExamineTerms2Page m_Terms2Page;
    CQVXExamineOptionPage m_OptionPage;
    CQVXDocumentOutputPage m_OutputPage;
    CQVXDocumentLastWnd m_LastPage;

protected:
    std::string PageHelpTopic(int currentPage) const override { return HelpTopic(currentPage); }
};
