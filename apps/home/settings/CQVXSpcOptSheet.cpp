// The design-document option sheet.
#include "apps/home/settings/CQVXSpcOptSheet.h"

#include "platform/text/sjis.h"

CQVXSpcOptSheet::CQVXSpcOptSheet(CQVXSettingsHost* host, QWidget* parent)
    : PropertySheet(platform::text::sjis("設計書オプション"), parent),
      m_Page1(host),
      m_Page2(host),
      m_Page3(host),
      m_Page5(host),
      m_Page6(host),
      m_Page7(host),
      m_Page8(host),
      m_Page9(host),
      m_Page10(host),
      m_Page11(host) {
    SetNoApplyButton();
    for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
             &m_Page1, &m_Page2, &m_Page3, &m_Page5, &m_Page6, &m_Page7, &m_Page8, &m_Page9, &m_Page10,
             &m_Page11})
        AddPage(page);
}
