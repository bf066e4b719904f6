// Screen item page of the design-document option sheet: fixed literal items.
#pragma once

#include "apps/home/settings/CQVXSettingsPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP7DspItemIds {
    int page = 158;
    int output = 1157;
};

class CQVXSpcOptP7DspItem : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP7DspItemIds;

    explicit CQVXSpcOptP7DspItem(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    int m_nOutputFlag = 1;
};
