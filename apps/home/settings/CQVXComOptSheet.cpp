// The common output-option sheet.
#include "apps/home/settings/CQVXComOptSheet.h"

#include "apps/home/settings/CQVXSettingsHost.h"
#include "platform/text/sjis.h"

CQVXComOptSheet::CQVXComOptSheet(CQVXSettingsHost* host, QWidget* parent, const QVXComOptIds& ids,
                                 uint8_t productType)
    : PropertySheet(platform::text::sjis("共通オプション"), parent),
      m_Page1(host, ids),
      m_Page2(host, ids),
      m_Page3(host, ids),
      m_Page4(host, ids),
      m_pHost(host) {
    SetNoApplyButton();
    // The size of the largest tab from the start.
    SetPreparePages();
    const bool reduced = ids.bReducedEdition && productType == 4;
    m_Page1.SetEditionFilter(reduced);
    m_Page2.SetEditionFilter(reduced);
    AddPage(&m_Page1);
    AddPage(&m_Page2);
    // The language page is built in any case; its flags go back as loaded.
    if (!reduced) AddPage(&m_Page3);
    AddPage(&m_Page4);
}

void CQVXComOptSheet::OnHelp() {
    auto* page = dynamic_cast<CQVXSettingsPage*>(GetActivePage());
    if (page && m_pHost) m_pHost->ShowHelp(page->GetHelpId());
}
