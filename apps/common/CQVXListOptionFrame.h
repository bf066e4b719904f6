// Frame of the list option dialogs of both programs' list wizards: the
// caption, OK, Cancel and Help buttons under the dialog's own controls, and
// one help topic for the help button and F1. The dialogs write their record
// only on OK; each program gives the record and shows the help.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class QBoxLayout;
class QKeyEvent;

class CQVXListOptionFrame : public platform::ui::Dialog {
public:
    // The framework's help command.
    enum { IDC_HELP = 0xE146 };

    // caption: UTF-8.
    CQVXListOptionFrame(QWidget* parent, int templateId, const char* caption, const char* helpTopic);

    // The OK button: the dialog's stores, then the end with IDOK.
    virtual void OnOK();
    // The help button.
    void OnHelp();
    // F1 (WM_HELP); true, the help is handled.
    bool OnHelpInfo();

    const std::string& HelpTopic() const { return m_strHelpTopic; }

protected:
    // Builds the frame around the controls that BuildControls adds.
    bool OnInitDialog() override;
    virtual void BuildControls(QBoxLayout* layout) = 0;
    // After the controls exist: set them from the record.
    virtual void LoadControls() = 0;
    // The record's members taken from the controls.
    virtual void StoreControls() = 0;
    // Shows the help topic through the program's help catalogue.
    virtual void ShowHelp(const std::string& topic) = 0;
    void keyPressEvent(QKeyEvent* event) override;

    void Check(int id, bool on);
    bool IsChecked(int id) const;
    void Enable(int id, bool on);
    void Hide(int id);

private:
    std::string m_strCaption;
    std::string m_strHelpTopic;
};
