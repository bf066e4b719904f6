// Common output-option sheet: document names and list copies, templates,
// supported languages and the Office file format. The owner loads the pages
// before each showing and stores them after OK.
#pragma once

#include "apps/home/settings/CQVXComOptP1Customize.h"
#include "apps/home/settings/CQVXComOptP2Template.h"
#include "apps/home/settings/CQVXComOptP3SupportLang.h"
#include "apps/home/settings/CQVXComOptP4OfficeType.h"
#include "platform/ui/property_sheet.h"

class CQVXComOptSheet : public platform::ui::PropertySheet {
public:
    // withLanguagePage: the language page is added (another program's build
    // leaves it out for one edition).
    explicit CQVXComOptSheet(CQVXSettingsHost* host, QWidget* parent = nullptr,
                             const QVXComOptIds& ids = kHomeComOptIds, bool withLanguagePage = true);

    // Gives the data map to the customize and template pages.
    void SetDataMap(CQVXDataMap* map) {
        m_Page1.SetDataMap(map);
        m_Page2.SetDataMap(map);
    }

    CQVXComOptP1Customize m_Page1;
    CQVXComOptP2Template m_Page2;
    CQVXComOptP3SupportLang m_Page3;
    CQVXComOptP4OfficeType m_Page4;

protected:
    void OnHelp() override;

private:
    CQVXSettingsHost* m_pHost;
};
