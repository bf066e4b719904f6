// Class definition page of the design-document option sheet: the root class in the inheritance.
#pragma once

#include "apps/home/settings/CQVXSpcOptFlagPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP5ClassIds {
    int page = 156;
    int output = 1153;
};

class CQVXSpcOptP5Class : public CQVXSpcOptFlagPage {
public:
    using Ids = CQVXSpcOptP5ClassIds;

    explicit CQVXSpcOptP5Class(CQVXSettingsHost* host, const Ids& ids = Ids());
};
