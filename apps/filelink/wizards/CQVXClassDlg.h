// Option dialog of the class list (dialog 1520): whether the inheritance relations show the runtime's root
// class.
#pragma once

#include "apps/filelink/wizards/CQVXListOptionDlg.h"

class CQVXClassDlg : public CQVXListOptionDlg {
public:
    enum { IDD = 1520 };
    enum ControlId { IDC_KRBASE = 1574 };

    explicit CQVXClassDlg(QWidget* parent = nullptr);

protected:
    void BuildControls(QBoxLayout* layout) override;
    void LoadControls() override;
    void StoreControls() override;
};
