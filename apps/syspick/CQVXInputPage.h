// The change page (dialog 1008): a new password, another folder that holds
// the system's file, or the move of the system's files to another folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "apps/syspick/CQVXPickPage.h"

class CQVXInputPage : public CQVXPickPage {
public:
    explicit CQVXInputPage(CQVXSystemSheet* sheet);
    ~CQVXInputPage() override;

    // What edit 1119 shows for a system with a password: never the
    // password or its stored form.
    static const char* const kPasswordMask;

    std::string m_strSmfPath;
    std::string m_strFolder;
    std::string m_strSystemId;
    std::string m_strNewPassWord2;
    std::string m_strNewPassWord;
    std::string m_strNewFolder;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;

    void OnPasswordChange();
    void OnFolderChange();
    void OnBrowseFolder();

private:
    bool FinishPassword(std::string& stored);
    bool FinishFolder(bool move);
    // Moves the system file and its companion files into m_strNewFolder;
    // on failure everything is back in the old folder.
    bool MoveSystem();
    void UndoMove();

    // What MoveSystem did: the companion files moved (from, to), the copy
    // of the system file and whether the old one is gone.
    std::vector<std::pair<std::string, std::string>> m_moved;
    std::string m_strOldSmf;
    std::string m_strMovedSmf;
    bool m_bOldSmfRemoved = false;
};
