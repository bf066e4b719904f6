// Base of the investigation option dialogs: the record, catalogue messages,
// the OK, Cancel and help buttons with the dialog's help topic (also on F1),
// and small helpers on numbered controls. The dialogs write the record only
// on OK.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVFILELINKApp;
class CQVXOutInfomation;
class QBoxLayout;
class QKeyEvent;

class CQVXExaDialog : public platform::ui::Dialog {
public:
    CQVXExaDialog(QWidget* parent, int templateId, const char* captionUtf8, const char* helpTopic,
                  int helpId = 9);

    virtual void OnHelp();

protected:
    CQVFILELINKApp& App() const;
    CQVXOutInfomation& Info() const;
    int Message(const std::string& id) const;
    // The caption and the button row below the contents.
    void AddButtons(QBoxLayout* layout);
    virtual void OnOK() = 0;
    void keyPressEvent(QKeyEvent* event) override;

    void Check(int id, bool on);
    bool IsChecked(int id) const;
    void Enable(int id, bool on);
    bool IsEnabled(int id) const;

private:
    const char* m_pCaption;
    std::string m_strHelpTopic;
    int m_nHelpId;
};
