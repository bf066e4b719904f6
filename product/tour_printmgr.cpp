// The print manager's windows by help topic: the five steps of its wizard,
// each as its activation shows it.
#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "apps/printmgr/CQVXWizardSheet.h"
#include "product/program_tour.h"

void ProgramTour(platform::ui::testing::WindowTour& tour) {
    CQVPRINTMGRApp app;
    if (tour.WithCatalogues()) app.LoadCatalogues();
    for (int step = 1; step <= 5; ++step) {
        CQVXWizardSheet sheet(&app);
        tour.ActivatedPage(CQVXWizardSheet::HelpTopic(static_cast<uint8_t>(step)), sheet,
                           sheet.GetPage(step - 1));
    }
}
