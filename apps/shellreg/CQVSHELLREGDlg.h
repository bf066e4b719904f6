// The registration dialog (102): set up or remove the registry entries
// through which the file manager finds the suite's context-menu extension.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVSHELLREGDlg : public platform::ui::Dialog {
public:
    enum : int {
        IDD = 102,
        IDC_RADIO_SETUP = 1000,
        IDC_RADIO_REMOVE = 1001,
        IDR_MAINFRAME = 128,
    };

    explicit CQVSHELLREGDlg(QWidget* parent = nullptr);
    ~CQVSHELLREGDlg() override;

    // OK: the checked action and its message; the dialog stays open.
    void OnOK();

    // The actions; true when they succeeded (the message is not shown).
    bool SetUp();
    bool Remove();

    // The extension library the class names: the suite's library folder
    // beside the program's own folder.
    std::string ServerPath() const;
    // F1: the program's help page, from the help catalogue of the product
    // folder.
    void OnHelp();

    // The program's folder (tests put the program elsewhere).
    std::string m_strProgramFolder;

    static const char* const kClassId;
    static const char* const kHelpId;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
};
