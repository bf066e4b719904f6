// Base of the main program's investigation option dialogs: the output
// settings they show and store on OK, and the main program's catalogues for
// their messages and help.
#pragma once

#include <string>

#include "apps/common/CQVXExamOptionDialog.h"

class CQVXOutInfomation;

class CQVXSettingExamDialog : public CQVXExamOptionDialog {
public:
    enum { IDC_HELP = 1115 };

    CQVXSettingExamDialog(QWidget* parent, int templateId, const char* captionUtf8, const char* helpTopic);

    int Message(const std::string& id) const override;

protected:
    // The application's output settings; null without an application.
    static CQVXOutInfomation* Holder();
    void ShowHelp(const std::string& topic) const override;
};
