// Form item page of the design-document option sheet: fixed literal items.
#pragma once

#include "apps/home/settings/CQVXSpcOptFlagPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP9PrtItemIds {
    int page = 160;
    int output = 1177;
};

class CQVXSpcOptP9PrtItem : public CQVXSpcOptFlagPage {
public:
    using Ids = CQVXSpcOptP9PrtItemIds;

    explicit CQVXSpcOptP9PrtItem(CQVXSettingsHost* host, const Ids& ids = Ids());
};
