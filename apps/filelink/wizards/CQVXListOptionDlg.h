// Base of the list wizard's option dialogs: the shared frame over the
// application's output-information record, with the help shown through the
// application's help catalogue.
#pragma once

#include "apps/common/CQVXListOptionFrame.h"

class CQVXOutInfomation;

class CQVXListOptionDlg : public CQVXListOptionFrame {
public:
    CQVXListOptionDlg(QWidget* parent, int templateId, const char* caption, const char* helpTopic);

protected:
    void ShowHelp(const std::string& topic) override;
    CQVXOutInfomation& Info() const;
};
