// The design-document option sheet.
#include "apps/home/settings/CQVXSpcOptSheet.h"

#include "platform/text/sjis.h"

// Builds every page with the numbers from ids, then adds to the sheet those the edition shows. The
// pages are members, so one that is not added still exists and its values can be reached.
CQVXSpcOptSheet::CQVXSpcOptSheet(CQVXSettingsHost* host, QWidget* parent, const CQVXSpcOptSheetIds& ids,
                                 uint8_t productType)
    : PropertySheet(platform::text::sjis("設計書オプション"), parent),
      m_Page1(host, ids.common),
      m_Page2(host, ids.file),
      m_Page3(host, ids.module),
      m_Page5(host, ids.classDef),
      m_Page6(host, ids.screen),
      m_Page7(host, ids.screenItems),
      m_Page8(host, ids.form),
      m_Page9(host, ids.formItems),
      m_Page10(host, ids.formDef),
      m_Page11(host, ids.data) {
    SetNoApplyButton();
    // The size of the largest tab from the start.
    SetPreparePages();
    // Both conditions are needed: product type 4 in a build without bReducedEdition still gets all
    // ten pages. The short list holds five.
    if (ids.bReducedEdition && productType == 4) {
        m_Page1.SetCoverPageEnabled(false);
        for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
                 &m_Page1, &m_Page6, &m_Page7, &m_Page8, &m_Page9})
            AddPage(page);
        return;
    }
    for (platform::ui::PropertyPage* page : std::initializer_list<platform::ui::PropertyPage*>{
             &m_Page1, &m_Page2, &m_Page3, &m_Page5, &m_Page6, &m_Page7, &m_Page8, &m_Page9, &m_Page10,
             &m_Page11})
        AddPage(page);
}
