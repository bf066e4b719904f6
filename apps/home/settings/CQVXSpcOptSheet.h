// Design-document option sheet: the options of each kind of design document
// of a system, in ten pages. The owner loads the pages before each showing
// and stores them after OK.
#pragma once

#include "apps/home/settings/CQVXSpcOptP10Form.h"
#include "apps/home/settings/CQVXSpcOptP11Data.h"
#include "apps/home/settings/CQVXSpcOptP1Common.h"
#include "apps/home/settings/CQVXSpcOptP2File.h"
#include "apps/home/settings/CQVXSpcOptP3Module.h"
#include "apps/home/settings/CQVXSpcOptP5Class.h"
#include "apps/home/settings/CQVXSpcOptP6DspImage.h"
#include "apps/home/settings/CQVXSpcOptP7DspItem.h"
#include "apps/home/settings/CQVXSpcOptP8PrtImage.h"
#include "apps/home/settings/CQVXSpcOptP9PrtItem.h"
#include "platform/ui/property_sheet.h"

// Resource numbers of the sheet's pages and what differs in another
// program's build.
struct CQVXSpcOptSheetIds {
    CQVXSpcOptP1CommonIds common;
    CQVXSpcOptP2FileIds file;
    CQVXSpcOptP3ModuleIds module;
    CQVXSpcOptP5ClassIds classDef;
    CQVXSpcOptP6DspImageIds screen;
    CQVXSpcOptP7DspItemIds screenItems;
    CQVXSpcOptP8PrtImageIds form;
    CQVXSpcOptP9PrtItemIds formItems;
    CQVXSpcOptP10FormIds formDef;
    CQVXSpcOptP11DataIds data;
    // Product type 4 gets the common, screen and form pages only, and no
    // cover page.
    bool bReducedEdition = false;
};

inline const CQVXSpcOptSheetIds kHomeSpcOptIds{};

// The system management program's build.
inline const CQVXSpcOptSheetIds kAdminSpcOptIds = [] {
    CQVXSpcOptSheetIds ids;
    ids.common = {104, 521, 527, 577};
    ids.file = {107, 531, 651, 652, 653};
    ids.module.page = 105;
    ids.module.output = 529;
    ids.module.list = 644;
    ids.module.add = 646;
    ids.module.remove = 647;
    ids.module.dialog = {158, 647, 649, 650, 616};
    ids.module.plainDuplicateBox = true;
    ids.classDef = {108, 532};
    ids.screen = {109, 573, 579, 537};
    ids.screenItems = {110, 548};
    ids.form = {111, 582, 583, 586, 584, 585, 569};
    ids.formItems = {112, 580};
    ids.formDef = {132, 618, 619, 620, 621};
    ids.data = {150, 639, 640, 630, 631, 632, 644, 645, 642, 643};
    ids.bReducedEdition = true;
    return ids;
}();

class CQVXSpcOptSheet : public platform::ui::PropertySheet {
public:
    // productType: the product type when the sheet is built.
    explicit CQVXSpcOptSheet(CQVXSettingsHost* host, QWidget* parent = nullptr,
                             const CQVXSpcOptSheetIds& ids = kHomeSpcOptIds, uint8_t productType = 0);

    CQVXSpcOptP1Common m_Page1;
    CQVXSpcOptP2File m_Page2;
    CQVXSpcOptP3Module m_Page3;
    CQVXSpcOptP5Class m_Page5;
    CQVXSpcOptP6DspImage m_Page6;
    CQVXSpcOptP7DspItem m_Page7;
    CQVXSpcOptP8PrtImage m_Page8;
    CQVXSpcOptP9PrtItem m_Page9;
    CQVXSpcOptP10Form m_Page10;
    CQVXSpcOptP11Data m_Page11;
};
