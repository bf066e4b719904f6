// Base of the three output wizards' sheets: the modal run with the result
// a page can end it with, the help topic of the page last activated, the
// wizard's icon and size, and the system management file closed when the
// sheet goes.
#pragma once

#include <string>

#include "platform/ui/property_sheet.h"

class QWidget;

class CQVXWizardSheet : public platform::ui::PropertySheet {
public:
    // captionId: the string resource of the caption; firstPage: the page shown first.
    CQVXWizardSheet(int captionId, QWidget* parent, int firstPage);
    CQVXWizardSheet(const CQVXWizardSheet&) = delete;
    CQVXWizardSheet& operator=(const CQVXWizardSheet&) = delete;

    // The wizard's result: ID_WIZFINISH after Finish, IDCANCEL after Cancel,
    // the value given to EndWizard.
    int DoModal();
    // Ends the shown wizard with the result (from inside its loop).
    void EndWizard(int result);

    // Shows the help topic of m_nCurrentPage; 1.
    int OnCommandHelp();

    int m_nCurrentPage = 0;

protected:
    bool OnInitDialog() override;
    void OnHelp() override;
    // The topic of a page number of this wizard, empty for none.
    virtual std::string PageHelpTopic(int currentPage) const = 0;
    // Closes and deletes the record's system management file with the tree
    // and main-program list it owned; the pages leave the sheet.
    void CloseSystemFile();
    void RemovePages();

private:
    bool m_bEnded = false;
    int m_nEndResult = 0;
};
