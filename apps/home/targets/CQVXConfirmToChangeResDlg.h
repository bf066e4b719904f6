// The question asked when a target of the same file name from another folder
// is added: replace the listed file (this one, or this and every later one of
// the operation) or keep it.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class QKeyEvent;

class CQVXConfirmToChangeResDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 133,
        IDC_REGISTER_ALL = 1021,
        IDC_REGISTER_THIS = 1022,
        IDC_SKIP_THIS = 1023,
        IDC_FILE_NAME = 1024,
        IDC_NEW_FOLDER = 1025,
        IDC_LISTED_FOLDER = 1026,
        IDC_NEW_TIME = 1027,
        IDC_LISTED_TIME = 1028,
        IDC_HELP = 9,
    };

    explicit CQVXConfirmToChangeResDlg(QWidget* parent = nullptr);
    ~CQVXConfirmToChangeResDlg() override;

    void OnRegisterAll();
    void OnRegisterThis();
    void OnSkipThis();
    void OnHelp();

    // 0 cancelled, 1 this and every later one, 2 this one, 3 not this one.
    int m_nAnswer = 0;
    std::string m_strFileName;
    std::string m_strNewTime;
    std::string m_strListedTime;
    std::string m_strNewFolder;
    std::string m_strListedFolder;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Answer(int answer);
};
