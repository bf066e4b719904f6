// Class definition page of the design-document option sheet: the root class in the inheritance.
#pragma once

#include "apps/home/settings/CQVXSettingsPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP5ClassIds {
    int page = 156;
    int output = 1153;
};

class CQVXSpcOptP5Class : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP5ClassIds;

    explicit CQVXSpcOptP5Class(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    int m_nOutputFlag = 0;
};
