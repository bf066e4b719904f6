// The system management program's windows by help topic: its main window
// with its menus, the database and structure dialogs, and every page of its
// four option sheets with the dialogs they open.
#include <functional>
#include <memory>

#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXDocNameSettingDlg.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/CQVXSetKeywordDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/QVXComOptIds.h"
#include "apps/home/settings/QVXSysOptIds.h"
#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/dialogs/CQVXAboutDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicCreateOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicFileOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicRuleOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicSetOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb42Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb43Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb47Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb48Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb50Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst45Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst46Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst4ADlg.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "apps/sysadmin/frame/CQVXMainFrame.h"
#include "platform/fs/path.h"
#include "product/program_tour.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXSysManage.h"

namespace captions = platform::ui::testing;
namespace ui = platform::ui;

namespace {

// Every page of the sheets the factory makes, each as its first activation
// shows it, under the page's own help topic.
void Pages(captions::WindowTour& tour, const std::function<std::unique_ptr<ui::PropertySheet>()>& make) {
    // The first sheet serves only to be counted and is destroyed at the end of this statement. The
    // loop makes a new one for each index, so a sheet with three pages calls the factory four
    // times. The factory must therefore build the same pages in the same order on every call.
    const int count = make()->GetPageCount();
    for (int i = 0; i < count; ++i) {
        // A sheet of its own for each page keeps the activation of one page from changing what the
        // next one shows.
        std::unique_ptr<ui::PropertySheet> sheet = make();
        // The help topic comes from CQVXSettingsPage, so a page of another class gives null here
        // and is passed over without a message.
        auto* page = dynamic_cast<CQVXSettingsPage*>(sheet->GetPage(i));
        if (page) tour.ActivatedPage(page->GetHelpId(), *sheet, page);
    }
}

}  // namespace

void ProgramTour(captions::WindowTour& tour) {
    // Declared first, so it is destroyed after every window and dialog of the walk.
    CQVSYSADMINApp app;
    if (tour.WithCatalogues()) {
        app.ReadProductSettings();
        app.LoadCatalogues();
    }
    {
        // The menus are made before the open system is looked for.
        CQVXMainFrame frame(app, IDR_MAINFRAME);
        frame.Create();
        // The frame goes to MadeWindow already created, and its title is read after Create(). It
        // is gone before the dialogs below are built.
        tour.MadeWindow("HP_ADM_0000", frame.windowTitle().toStdString(), &frame);
    }
    // The walk owns the host, while the dialogs and sheets get only a raw pointer to it. It has to
    // stay declared before them so that it outlives them.
    std::unique_ptr<CQVXSettingsHost> host = QVXMakeSysAdminHost();
    // Both objects stay as their constructors leave them, and the four database and structure
    // dialogs below share them by pointer.
    CQVXSysManage sys;
    CQVXDatabase db;
    {
        CQVXSmdb42Dlg d(nullptr, &sys, &db);
        tour.ModalDialog("HP_ADM_0401", d);
    }
    {
        CQVXSmdb43Dlg d(nullptr, &sys, &db);
        tour.ModalDialog("HP_ADM_0402", d);
    }
    {
        CQVXSmdb47Dlg d(nullptr, &sys, &db);
        tour.ModalDialog("HP_ADM_0440", d);
    }
    {
        CQVXSmdb48Dlg d(nullptr, &sys, &db);
        tour.ModalDialog("HP_ADM_0441", d);
    }
    {
        CQVXSmst45Dlg d(host.get());
        tour.ModalDialog("HP_ADM_0413", d);
    }
    {
        CQVXSmst46Dlg d(host.get());
        tour.ModalDialog("HP_ADM_0415", d);
    }
    {
        CQVXSmst49Dlg d(host.get());
        tour.ModalDialog("HP_ADM_0417", d);
    }
    // One dialog class serves two topics. The mode is set before the dialog is handed to the tour,
    // and each mode gets a new dialog: modeAsset goes under HP_ADM_0463, modeModulePath under
    // HP_ADM_0464. The main program's walk uses the same two topics for its own dialog.
    for (int mode : {CQVXSmst4ADlg::modeAsset, CQVXSmst4ADlg::modeModulePath}) {
        CQVXSmst4ADlg d(host.get());
        d.SetMode(mode);
        tour.ModalDialog(mode == CQVXSmst4ADlg::modeAsset ? "HP_ADM_0463" : "HP_ADM_0464", d);
    }
    {
        CQVXSmdb50Dlg d;
        tour.ModalDialog("HP_ADM_0462", d);
    }
    {
        CQVXSetKeywordDlg d(host.get());
        tour.ModalDialog("HP_ADM_0422", d);
    }
    {
        CQVXDocNameSettingDlg d(host.get());
        tour.ModalDialog("HP_ADM_0425", d);
    }

    // The option sheets of the full edition.
    const uint8_t type = 1;
    // The lambda captures by reference, which holds because Pages calls it only before returning,
    // while host and type are still in scope.
    Pages(tour,
          [&] { return std::make_unique<CQVXSysOptSheet>(host.get(), nullptr, kAdminSysOptIds, type); });
    Pages(tour,
          [&] { return std::make_unique<CQVXComOptSheet>(host.get(), nullptr, kAdminComOptIds, type); });
    Pages(tour,
          [&] { return std::make_unique<CQVXSpcOptSheet>(host.get(), nullptr, kAdminSpcOptIds, type); });
    // This sheet's constructor is called without the edition type, unlike the three before it.
    Pages(tour, [&] { return std::make_unique<CQVXLstOptSheet>(host.get(), nullptr, kAdminLstOptIds); });

    // The item dictionary dialogs (the main program's walk dumps their
    // topics) and the version box.
    {
        // An empty topic marks a dialog that is walked without a help topic of its own here.
        CQVXItemDicFileOrgDlg d(host.get());
        tour.ModalDialog("", d);
    }
    {
        // Takes a folder instead of the host, and gets the temporary one.
        CQVXItemDicCreateOrgDlg d(platform::fs::TempFolder());
        tour.ModalDialog("", d);
    }
    {
        CQVXItemDicRuleOrgDlg d(host.get());
        tour.ModalDialog("", d);
    }
    {
        CQVXItemDicSetOrgDlg d(host.get());
        tour.ModalDialog("", d);
    }
    {
        // The version box is given the same edition type as the option sheets, so changing that
        // constant affects both.
        CQVXAboutDlg d(nullptr, type);
        tour.ModalDialog("", d);
    }
}
