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
    // productType: the product type when the sheet is built; with ids that
    // reduce the edition, type 4 leaves the language page out and filters
    // the document lists.
    explicit CQVXComOptSheet(CQVXSettingsHost* host, QWidget* parent = nullptr,
                             const QVXComOptIds& ids = kHomeComOptIds, uint8_t productType = 0);

    // Gives the data map to the customize and template pages.
    void SetDataMap(CQVXDataMap* map) {
        m_Page1.SetDataMap(map);
        m_Page2.SetDataMap(map);
    }
    void SetKeywordSelection(QVXKeywordSelection select) { m_Page1.SetKeywordSelection(std::move(select)); }

    CQVXComOptP1Customize m_Page1;
    CQVXComOptP2Template m_Page2;
    CQVXComOptP3SupportLang m_Page3;
    CQVXComOptP4OfficeType m_Page4;

protected:
    void OnHelp() override;

private:
    CQVXSettingsHost* m_pHost;
};
