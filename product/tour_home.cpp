// The main program's windows by help topic: its main window with its menus,
// the target, document set, final confirmation and batch option dialogs,
// the pages of its output wizards and its dictionary dialogs.
#include <memory>
#include <string>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/batchopt/CQVXSaiInfoDlg.h"
#include "apps/home/confirm/CQVXLastConfirmDlg.h"
#include "apps/home/docsets/CQVXMakeDocSetDlg.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/home/settings/CQVXCallSolutionDlg.h"
#include "apps/home/settings/CQVXGenerateItemDicDlg.h"
#include "apps/home/settings/CQVXItemDicSelectDlg.h"
#include "apps/home/settings/CQVXJPNConvRuleDlg.h"
#include "apps/home/settings/CQVXSelMainPGDlg.h"
#include "apps/home/settings/CQVXSelectKeywordDlg.h"
#include "apps/home/settings/CQVXSetItemDicDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXUpdateItemDicDlg.h"
#include "apps/home/targets/CQVXConfirmToChangeResDlg.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"
#include "apps/home/wizards/CQVXSettingExamCopyDlg.h"
#include "apps/home/wizards/CQVXSettingExamCsvDlg.h"
#include "apps/home/wizards/CQVXSettingExamDataItemDlg.h"
#include "apps/home/wizards/CQVXSettingExamFileDlg.h"
#include "apps/home/wizards/CQVXSettingExamOptionDlg.h"
#include "apps/home/wizards/CQVXSettingExamSheet.h"
#include "apps/home/wizards/CQVXSettingListClassDlg.h"
#include "apps/home/wizards/CQVXSettingListCopyDlg.h"
#include "apps/home/wizards/CQVXSettingListFileDlg.h"
#include "apps/home/wizards/CQVXSettingListFormDlg.h"
#include "apps/home/wizards/CQVXSettingListModuleDlg.h"
#include "apps/home/wizards/CQVXSettingListProgramDlg.h"
#include "apps/home/wizards/CQVXSettingListSheet.h"
#include "apps/home/wizards/CQVXSettingSpecSheet.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "outside/qvprogdlg/include/CQVXDods541Dlg.h"
#include "platform/fs/path.h"
#include "product/program_tour.h"

namespace captions = platform::ui::testing;
namespace ui = platform::ui;

namespace {

// A dialog whose topic the walk of another program dumps already (the
// document work program's twins) or that has none.
template <class D>
void Untitled(captions::WindowTour& tour) {
    D dialog;
    tour.ModalDialog("", dialog);
}

// A wizard whose help topic the dump reads after the page's activation.
template <class Sheet>
struct Topics : Sheet {
    using Sheet::Sheet;
    std::string Topic() const { return this->HelpTopic(this->HelpPage); }
};

// Every page of the main program's output wizard of the kind, under the
// topic the page's activation leaves for help.
template <class Sheet>
void Wizard(captions::WindowTour& tour, int captionId) {
    const int count = Topics<Sheet>(captionId, nullptr, 0).GetPageCount();
    for (int i = 0; i < count; ++i) {
        // Activated once to learn its topic, then as it shows under it.
        std::string topic;
        {
            Topics<Sheet> probe(captionId, nullptr, 0);
            std::string ignored;
            captions::CaptionTour quiet(ignored);
            quiet.ActivatedPage("-", probe, probe.GetPage(i));
            topic = probe.Topic();
        }
        if (topic.empty()) continue;
        Topics<Sheet> sheet(captionId, nullptr, 0);
        tour.ActivatedPage(topic, sheet, sheet.GetPage(i));
    }
}

}  // namespace

void ProgramTour(captions::WindowTour& tour) {
    CQVHOMEApp app;
    if (tour.WithCatalogues()) {
        CQVXRegAccess reg;
        if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) app.LoadCatalogues(machine->GetProductDir());
    }
    {
        CQVHOMEDlg d;
        tour.ModalDialog("HP_TOP_0000", d);
    }
    {
        CQVXSelectResourceDlg d;
        tour.ModalDialog("HP_TOP_1020", d);
    }
    {
        CQVXConfirmToChangeResDlg d;
        tour.ModalDialog("HP_TOP_1021", d);
    }
    {
        CQVXMakeDocSetDlg d;
        tour.ModalDialog("HP_TOP_1030", d);
    }
    // The design documents' option page takes its topic for that family.
    app.m_OutInfo.DocumentFamily = 1;
    Wizard<CQVXSettingSpecSheet>(tour, 173);
    Wizard<CQVXSettingListSheet>(tour, 174);
    Wizard<CQVXSettingExamSheet>(tour, 175);
    for (int family : {1, 2, 3}) {
        app.m_OutInfo.DocumentFamily = family;
        CQVXLastConfirmDlg d;
        tour.ModalDialog("HP_TOP_105" + std::to_string(family - 1), d);
    }
    app.m_OutInfo.DocumentFamily = 0;
    {
        CQVXSettingListProgramDlg d;
        tour.ModalDialog("HP_TOP_5030", d);
    }
    {
        CQVXSaiInfoDlg d;
        tour.ModalDialog("HP_TOP_5050", d);
    }

    // The main program's own dialogs of the option and dictionary topics.
    CQVXCatalogueHost host(app.m_pMessageMap.get(), app.m_pHelpMap.get());
    {
        CQVXSelectKeywordDlg d(&host);
        tour.ModalDialog("HP_ADM_0417", d);
    }
    {
        CQVXCallSolutionDlg d(&host);
        tour.ModalDialog("HP_ADM_0462", d);
    }
    for (int mode : {0, 1}) {
        CQVXSelMainPGDlg d(&host);
        d.SetMode(mode);
        tour.ModalDialog(mode == 0 ? "HP_ADM_0463" : "HP_ADM_0464", d);
    }
    {
        CQVXUpdateItemDicDlg d(&host);
        tour.ModalDialog("HP_ADM_0601", d);
    }
    {
        CQVXJPNConvRuleDlg d(&host);
        tour.ModalDialog("HP_ADM_0604", d);
    }
    {
        CQVXSetItemDicDlg d(&host);
        tour.ModalDialog("HP_ADM_0605", d);
    }

    // The dialogs the output wizards' pages open, and the dictionary
    // dialogs without a topic of their own.
    Untitled<CQVXSettingListModuleDlg>(tour);
    Untitled<CQVXSettingListFileDlg>(tour);
    Untitled<CQVXSettingListCopyDlg>(tour);
    Untitled<CQVXSettingListClassDlg>(tour);
    Untitled<CQVXSettingListFormDlg>(tour);
    Untitled<CQVXSettingExamDataItemDlg>(tour);
    Untitled<CQVXSettingExamCopyDlg>(tour);
    Untitled<CQVXSettingExamFileDlg>(tour);
    Untitled<CQVXSettingExamOptionDlg>(tour);
    Untitled<CQVXSettingExamCsvDlg>(tour);
    Untitled<CQVXDods541Dlg>(tour);
    {
        CQVXGenerateItemDicDlg d(platform::fs::TempFolder());
        tour.ModalDialog("", d);
    }
    {
        CQVXSysManage sys;
        CQVXItemDicSelectDlg d([&]() { return &sys; }, [](CQVXSysManage*) {}, 1);
        tour.ModalDialog("", d);
    }
}
