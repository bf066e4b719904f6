// Option dialog of the program list (dialog 1515): main programs only or
// every program, and whether the externally named main programs count.
#pragma once

#include "apps/filelink/wizards/CQVXListOptionDlg.h"

class CQVXProgramDlg : public CQVXListOptionDlg {
public:
    enum { IDD = 1515 };
    enum ControlId { IDC_MAIN_ONLY = 1567, IDC_ALL = 1569, IDC_EXTERNAL_MAIN = 1615 };

    explicit CQVXProgramDlg(QWidget* parent = nullptr);

    void OnMainOnly();
    void OnAll();

    // The radio group's value (the framework's exchange); not used otherwise.
    int m_nScope = -1;

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;

private:
    bool HasMainPrograms() const;
};
