// Build-time dump of the main program's captions by help topic, for the
// help pages: its main window with its menus, the target, document set,
// final confirmation and batch option dialogs, the pages of its output
// wizards and its dictionary dialogs. Usage: qvmkcaptions_home OUTPUT
#include <memory>
#include <string>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "apps/home/confirm/CQVXLastConfirmDlg.h"
#include "apps/home/docsets/CQVXMakeDocSetDlg.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/home/settings/CQVXCallSolutionDlg.h"
#include "apps/home/settings/CQVXJPNConvRuleDlg.h"
#include "apps/home/settings/CQVXSelMainPGDlg.h"
#include "apps/home/settings/CQVXSelectKeywordDlg.h"
#include "apps/home/settings/CQVXSetItemDicDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXUpdateItemDicDlg.h"
#include "apps/home/targets/CQVXConfirmToChangeResDlg.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"
#include "apps/home/wizards/CQVXSettingExamSheet.h"
#include "apps/home/wizards/CQVXSettingListProgramDlg.h"
#include "apps/home/wizards/CQVXSettingListSheet.h"
#include "apps/home/wizards/CQVXSettingSpecSheet.h"
#include "platform/ui/testing/caption_list.h"

namespace captions = platform::ui::testing;
namespace ui = platform::ui;

namespace {

// A wizard whose help topic the dump reads after the page's activation.
template <class Sheet>
struct Topics : Sheet {
    using Sheet::Sheet;
    std::string Topic() const { return this->HelpTopic(this->HelpPage); }
};

// Every page of the main program's output wizard of the kind, under the
// topic the page's activation leaves for help.
template <class Sheet>
void Wizard(std::string& out, int captionId) {
    const int count = Topics<Sheet>(captionId, nullptr, 0).GetPageCount();
    for (int i = 0; i < count; ++i) {
        // Activated once to learn its topic, then as it shows under it.
        std::string topic;
        {
            Topics<Sheet> probe(captionId, nullptr, 0);
            std::string ignored;
            captions::AppendActivatedPage(ignored, "-", probe, probe.GetPage(i));
            topic = probe.Topic();
        }
        if (topic.empty()) continue;
        Topics<Sheet> sheet(captionId, nullptr, 0);
        captions::AppendActivatedPage(out, topic, sheet, sheet.GetPage(i));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return captions::RunCaptionDump(argc, argv, [](std::string& out) {
        CQVHOMEApp app;
        {
            CQVHOMEDlg d;
            captions::AppendModalDialog(out, "HP_TOP_0000", d);
        }
        {
            CQVXSelectResourceDlg d;
            captions::AppendModalDialog(out, "HP_TOP_1020", d);
        }
        {
            CQVXConfirmToChangeResDlg d;
            captions::AppendModalDialog(out, "HP_TOP_1021", d);
        }
        {
            CQVXMakeDocSetDlg d;
            captions::AppendModalDialog(out, "HP_TOP_1030", d);
        }
        // The design documents' option page takes its topic for that family.
        app.m_OutInfo.DocumentFamily = 1;
        Wizard<CQVXSettingSpecSheet>(out, 173);
        Wizard<CQVXSettingListSheet>(out, 174);
        Wizard<CQVXSettingExamSheet>(out, 175);
        for (int family : {1, 2, 3}) {
            app.m_OutInfo.DocumentFamily = family;
            CQVXLastConfirmDlg d;
            captions::AppendModalDialog(out, "HP_TOP_105" + std::to_string(family - 1), d);
        }
        app.m_OutInfo.DocumentFamily = 0;
        {
            CQVXSettingListProgramDlg d;
            captions::AppendModalDialog(out, "HP_TOP_5030", d);
        }
        {
            CQVXSaiInfoDlg d;
            captions::AppendModalDialog(out, "HP_TOP_5050", d);
        }

        // The main program's own dialogs of the option and dictionary topics.
        CQVXCatalogueHost host(nullptr, nullptr);
        {
            CQVXSelectKeywordDlg d(&host);
            captions::AppendModalDialog(out, "HP_ADM_0417", d);
        }
        {
            CQVXCallSolutionDlg d(&host);
            captions::AppendModalDialog(out, "HP_ADM_0462", d);
        }
        for (int mode : {0, 1}) {
            CQVXSelMainPGDlg d(&host);
            d.SetMode(mode);
            captions::AppendModalDialog(out, mode == 0 ? "HP_ADM_0463" : "HP_ADM_0464", d);
        }
        {
            CQVXUpdateItemDicDlg d(&host);
            captions::AppendModalDialog(out, "HP_ADM_0601", d);
        }
        {
            CQVXJPNConvRuleDlg d(&host);
            captions::AppendModalDialog(out, "HP_ADM_0604", d);
        }
        {
            CQVXSetItemDicDlg d(&host);
            captions::AppendModalDialog(out, "HP_ADM_0605", d);
        }
    });
}
