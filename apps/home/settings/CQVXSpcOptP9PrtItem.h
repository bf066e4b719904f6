// Form item page of the design-document option sheet: fixed literal items.
#pragma once

#include "apps/home/settings/CQVXSettingsPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP9PrtItemIds {
    int page = 160;
    int output = 1177;
};

class CQVXSpcOptP9PrtItem : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP9PrtItemIds;

    explicit CQVXSpcOptP9PrtItem(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    int m_nOutputFlag = 1;
};
