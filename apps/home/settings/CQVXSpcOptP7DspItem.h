// Screen item page of the design-document option sheet: fixed literal items.
#pragma once

#include "apps/home/settings/CQVXSpcOptFlagPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP7DspItemIds {
    int page = 158;
    int output = 1157;
};

class CQVXSpcOptP7DspItem : public CQVXSpcOptFlagPage {
public:
    using Ids = CQVXSpcOptP7DspItemIds;

    explicit CQVXSpcOptP7DspItem(CQVXSettingsHost* host, const Ids& ids = Ids());
};
