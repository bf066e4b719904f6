// Output-asset selection page of the design wizard in delivery format
// (dialog 157): all assets of the database, or the assets of main programs
// the user lists.
#pragma once

#include <string>
#include <vector>

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CListCtrlEx;

class CQVXDocumentMainSelPage : public CQVXWizardPage {
public:
    enum { IDD = 157 };
    enum ControlId { IDC_ALL = 1535, IDC_SELECT = 1551, IDC_LIST = 1620, IDC_ADD = 1621, IDC_DELETE = 1622 };

    explicit CQVXDocumentMainSelPage(const std::string& title = {});
    ~CQVXDocumentMainSelPage() override;

    // The paths of the rows, in order.
    std::vector<std::string> GetRowPaths() const;

    // The design run ordered by the main program keeps the system file open.
    int m_bKeepSystemFile = 0;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0x2); }

private:
    void OnAllAssets();
    void OnSelectAssets();
    void OnAddMainProgram();
    void OnDeleteMainProgram();
    void AddRow(const std::string& path);

    CListCtrlEx* m_pProgramList = nullptr;
};
