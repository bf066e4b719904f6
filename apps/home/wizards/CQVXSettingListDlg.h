// Base of the list output wizard's options dialogs: the shared frame over
// the main program's output settings, with the help shown through the
// application's help catalogue.
#pragma once

#include "apps/common/CQVXListOptionFrame.h"

class CQVXOutInfomation;

class CQVXSettingListDlg : public CQVXListOptionFrame {
public:
    CQVXSettingListDlg(QWidget* parent, int templateId, const char* caption, const char* helpTopic);

protected:
    void ShowHelp(const std::string& topic) override;
    CQVXOutInfomation& Info() const;
};
