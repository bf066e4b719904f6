// Base of the investigation option dialogs: the record and the catalogues of
// the document work program over the shared dialog base (buttons, help
// topic, F1). The dialogs write the record only on OK.
#pragma once

#include <string>

#include "apps/common/CQVXExamOptionDialog.h"

class CQVFILELINKApp;
class CQVXOutInfomation;

class CQVXExaDialog : public CQVXExamOptionDialog {
public:
    CQVXExaDialog(QWidget* parent, int templateId, const char* captionUtf8, const char* helpTopic,
                  int helpId = 9);

    int Message(const std::string& id) const override;

protected:
    CQVFILELINKApp& App() const;
    CQVXOutInfomation& Info() const;
    void ShowHelp(const std::string& topic) const override;
};
