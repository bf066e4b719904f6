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

class CQVXSpcOptSheet : public platform::ui::PropertySheet {
public:
    explicit CQVXSpcOptSheet(CQVXSettingsHost* host, QWidget* parent = nullptr);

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
