// A page of the design-document option sheet with one output flag: a check
// box, framed by a group when the group caption is not empty.
#pragma once

#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"

class CQVXSpcOptFlagPage : public CQVXSettingsPage {
public:
    struct Texts {
        const char* title;    // the tab's text
        const char* helpId;   // the page's help topic
        const char* group;    // the group caption, "" for none
        const char* check;    // the check box's text
    };

    CQVXSpcOptFlagPage(CQVXSettingsHost* host, int pageId, int outputId, const Texts& texts, int initialFlag);

    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    int m_nOutputId;
    std::string m_strGroup;
    std::string m_strCheck;
    int m_nOutputFlag;
};
