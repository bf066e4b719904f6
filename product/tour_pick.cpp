// The system picker's windows by help topic: each page of its wizard under
// the topics of the operations it serves.
#include <QLabel>

#include "apps/syspick/CQVSYSPICKApp.h"
#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "product/program_tour.h"

void ProgramTour(platform::ui::testing::WindowTour& tour) {
    CQVSYSPICKApp app;
    if (tour.WithCatalogues()) app.LoadCatalogues();
    CQVXSystemSheet sheet(&app, QVSysPickLoadString(IDS_SHEET_CAPTION));
    const auto add = [&](platform::ui::PropertyPage& page, uint8_t operation, int guide = 0) {
        page.EnsureInitialised();
        // The list page's instruction is the operation's own.
        if (guide)
            if (auto* label = platform::ui::FindControlAs<QLabel>(&page, IDC_STATIC_GUIDE))
                label->setText(platform::ui::ToQString(QVSysPickLoadString(guide)));
        tour.MadeWindow(CQVXSystemSheet::HelpTopic(operation), platform::text::ToUtf8(page.GetTitle()),
                        &page);
    };
    add(sheet.m_DivergePage, 1);
    add(sheet.m_CreatePage, 2);
    add(sheet.m_CreatePage, 3);
    add(sheet.m_SelectPage, 4, IDS_GUIDE_SELECT);
    add(sheet.m_SelectPage, 5, IDS_GUIDE_CHANGE);
    add(sheet.m_SelectPage, 6, IDS_GUIDE_DELETE);
    // The change page of the system the list page chose.
    sheet.m_SelectPage.m_strSystemId = "Default";
    add(sheet.m_InputPage, 7);
}
