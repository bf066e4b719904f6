// Base of the investigation option dialogs of both programs: the caption,
// the OK, Cancel and Help buttons with the dialog's help topic (also on F1),
// and small helpers on numbered controls. Each program shows the messages
// and the help through its own catalogues.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class QBoxLayout;
class QKeyEvent;

class CQVXExamOptionDialog : public platform::ui::Dialog {
public:
    // captionUtf8 and helpTextUtf8 are the template's texts.
    CQVXExamOptionDialog(QWidget* parent, int templateId, const char* captionUtf8, const char* helpTopic,
                         int helpId, const char* helpTextUtf8);

    // The help button and F1: the dialog's help topic.
    virtual void OnHelp();
    // Shows the catalogue message of the id.
    virtual int Message(const std::string& id) const = 0;

    void Check(int id, bool on);
    bool IsChecked(int id) const;
    void Enable(int id, bool on);
    bool IsEnabled(int id) const;
    void Focus(int id);

protected:
    virtual void ShowHelp(const std::string& topic) const = 0;
    // The caption and the button row below the contents.
    void AddButtons(QBoxLayout* layout);
    virtual void OnOK() = 0;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const char* m_pCaption;
    std::string m_strHelpTopic;
    int m_nHelpId;
    const char* m_pHelpText;
};
