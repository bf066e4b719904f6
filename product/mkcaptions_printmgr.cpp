// Build-time dump of the print manager's captions by help topic, for the
// help pages: the five steps of its wizard, each as its activation shows
// it. Usage: qvmkcaptions_printmgr OUTPUT
#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "apps/printmgr/CQVXWizardSheet.h"
#include "platform/ui/testing/caption_list.h"

namespace captions = platform::ui::testing;

int main(int argc, char** argv) {
    return captions::RunCaptionDump(argc, argv, [](std::string& out) {
        CQVPRINTMGRApp app;
        for (int step = 1; step <= 5; ++step) {
            CQVXWizardSheet sheet(&app);
            captions::AppendActivatedPage(out, CQVXWizardSheet::HelpTopic(static_cast<uint8_t>(step)), sheet,
                                          sheet.GetPage(step - 1));
        }
    });
}
