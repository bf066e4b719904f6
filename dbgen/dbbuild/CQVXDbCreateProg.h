// A progress dialog of the database generation with a cancel button; kept
// in the library, shown by nobody.
#pragma once

#include "platform/ui/dialog.h"

class CQVXDbCreateProg : public platform::ui::Dialog {
public:
    enum { IDD = 21752, IDC_ANIMATION = 2062 };

    explicit CQVXDbCreateProg(QWidget* parent = nullptr);
    ~CQVXDbCreateProg() override;

protected:
    bool OnInitDialog() override;
};
