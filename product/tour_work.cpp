// The document work program's windows by help topic: the pages of the
// database generation wizard (for programs and for copy libraries) and of
// the three output wizards, and the dialogs they open; the first and
// closing pages as their activation fills them.
#include <QLabel>
#include <functional>
#include <memory>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXClassDlg.h"
#include "apps/filelink/wizards/CQVXConfirmMainProgramDlg.h"
#include "apps/filelink/wizards/CQVXCopyDlg.h"
#include "apps/filelink/wizards/CQVXDocumentFirstPage.h"
#include "apps/filelink/wizards/CQVXDocumentSheet.h"
#include "apps/filelink/wizards/CQVXExacopyDlg.h"
#include "apps/filelink/wizards/CQVXExacsvDlg.h"
#include "apps/filelink/wizards/CQVXExadataitemDlg.h"
#include "apps/filelink/wizards/CQVXExafileDlg.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/CQVXExaoptionDlg.h"
#include "apps/filelink/wizards/CQVXFileDlg.h"
#include "apps/filelink/wizards/CQVXFormDlg.h"
#include "apps/filelink/wizards/CQVXInputComResFolderDlg.h"
#include "apps/filelink/wizards/CQVXListSheet.h"
#include "apps/filelink/wizards/CQVXMainProgramSelectDlg.h"
#include "apps/filelink/wizards/CQVXModuleDlg.h"
#include "apps/filelink/wizards/CQVXProgramDlg.h"
#include "apps/filelink/wizards/CQVXSelComResFolderDlg.h"
#include "dbgen/dbbuild/CQVXDbEncodeDlg.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/CQVXDbdefentryDlg.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"
#include "product/program_tour.h"

namespace captions = platform::ui::testing;
namespace ui = platform::ui;

namespace {

// Hands windows to the tour one after another, each under its help topic. ProgramTour builds
// wizard sheets and dialogs on the stack, sets the kind or family that selects the variant, and
// passes the pages through Dump, which initialises a page before reading its title. Closing pages
// take another path: a separate sheet goes to ActivatedPage, because their content comes with
// activation. The app object holds the output settings that ProgramTour changes between wizards,
// so it is created first and lives to the end of the tour.
struct Dump {
    captions::WindowTour& tour;

    void Page(const std::string& topic, ui::PropertyPage& page) {
        page.EnsureInitialised();
        tour.MadeWindow(topic, platform::text::ToUtf8(page.GetTitle()), &page);
    }
    // The output wizards' first page, with the heading its start writes
    // once it has read the active system.
    void FirstPage(const std::string& topic, CQVXDocumentFirstPage& page, int family) {
        // Initialisation comes before the heading is looked up. A page without that label is still
        // recorded, just with no heading text set.
        page.EnsureInitialised();
        if (auto* heading = page.GetDlgItemAs<QLabel>(CQVXDocumentFirstPage::IDC_HEADING))
            heading->setText(ui::ToQString(CQVXDocumentFirstPage::HeadingText(family)));
        tour.MadeWindow(topic, platform::text::ToUtf8(page.GetTitle()), &page);
    }
    void Dialog(const std::string& topic, ui::Dialog& dialog) { tour.ModalDialog(topic, dialog); }
    template <class D>
    void Dialog(const std::string& topic) {
        // For dialogs that need no sheet: built without a parent, shown to the tour by the
        // two-argument overload, and destroyed on return.
        D dialog(nullptr);
        Dialog(topic, dialog);
    }
};

}  // namespace

void ProgramTour(captions::WindowTour& tour) {
    Dump dump{tour};
    CQVFILELINKApp app;
    if (tour.WithCatalogues()) {
        CQVXRegAccess reg;
        // ReadLocalMachine may give null; the app then stays without catalogues and the tour
        // carries on.
        if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) app.LoadCatalogues(machine->GetProductDir());
    }
    // A reference, not a copy: the family numbers written through it below must land in the app
    // object itself.
    CQVXOutInfomation& info = app.m_OutInfo;

    // Database generation: the program database's pages and dialogs,
    // then the copy library's.
    for (int kind : {0, 1}) {
        CQVXDbPropSheet sheet;
        if (tour.WithCatalogues()) sheet.LoadCatalogues();
        // Set before a page is initialised, and matched by the topic numbers: kind 0 runs from
        // HP_WRK_0201 to 0204, kind 1 from 0301 to 0306.
        sheet.m_nDbKind = kind;
        const bool copy = kind == 1;
        dump.Page(copy ? "HP_WRK_0301" : "HP_WRK_0201", *sheet.m_pInfoPage);
        dump.Page(copy ? "HP_WRK_0302" : "HP_WRK_0202", *sheet.m_pListPage);
        // The copy library's name page is 0305 rather than 0303, as the entry page and its
        // sections dialog take 0303 and 0304.
        dump.Page(copy ? "HP_WRK_0305" : "HP_WRK_0203", *sheet.m_pNamePage);
        {
            // The closing page's texts come with its activation.
            CQVXDbPropSheet shown;
            if (tour.WithCatalogues()) shown.LoadCatalogues();
            shown.m_nDbKind = kind;
            tour.ActivatedPage(copy ? "HP_WRK_0306" : "HP_WRK_0204", shown, shown.m_pFinalPage.get());
        }
        if (copy) {
            dump.Page("HP_WRK_0303", *sheet.m_pEntryPage);
            // Built on the sheet, so the sheet must carry its kind by now and must outlive the
            // dialog.
            CQVXDbdefentryDlg sections(&sheet);
            dump.Dialog("HP_WRK_0304", sections);
        }
    }
    {
        // The unattended run's options are the same windows.
        CQVXDbPropSheet sheet;
        if (tour.WithCatalogues()) sheet.LoadCatalogues();
        sheet.m_nDbKind = 1;
        // Together with kind 1 this selects the unattended variant; the entry page and sections
        // dialog are the classes used for 0303 and 0304, now recorded under HP_TOP topics.
        sheet.m_bAutomatic = 1;
        dump.Page("HP_TOP_5040", *sheet.m_pEntryPage);
        CQVXDbdefentryDlg sections(&sheet);
        dump.Dialog("HP_TOP_5041", sections);
        CQVXDbEncodeDlg encoding(&sheet);
        dump.Dialog("HP_WRK_0715", encoding);
    }

    // The output wizards' pages by their help numbers.
    info.m_nDocFamily = 1;
    {
        CQVXDocumentSheet s(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
        // The order is the help numbering: pages[i] belongs to HelpTopic(i + 1), so a page
        // inserted here shifts the topics after it.
        ui::PropertyPage* pages[] = {&s.m_FirstPage,  &s.m_FormPage,   &s.m_MainSelPage, &s.m_ObjectPage,
                                     &s.m_SelectPage, &s.m_OptionPage, &s.m_OutputPage,  &s.m_LastPage};
        dump.FirstPage(CQVXDocumentSheet::HelpTopic(1), s.m_FirstPage, 1);
        // Index 0 was recorded by FirstPage and index 7 is left to the activated sheet below,
        // hence 1 to 6.
        for (int i = 1; i < 7; ++i) dump.Page(CQVXDocumentSheet::HelpTopic(i + 1), *pages[i]);
    }
    {
        // The last page is filled as it is shown.
        CQVXDocumentSheet s(IDS_FLK_DESIGN_CAPTION, nullptr, 0);
        tour.ActivatedPage(CQVXDocumentSheet::HelpTopic(8), s, &s.m_LastPage);
    }
    dump.Dialog<CQVXMainProgramSelectDlg>("HP_WRK_0511");
    // The family changes before the next sheet is built; it stays 2 for the dialogs up to
    // HP_WRK_0614 as well.
    info.m_nDocFamily = 2;
    {
        CQVXListSheet s(IDS_FLK_LIST_CAPTION, nullptr, 0);
        // Seven pages here, with no main program selection, so the loop ends at index 5 and the
        // last page is topic 7.
        ui::PropertyPage* pages[] = {&s.m_FirstPage,  &s.m_FormPage,   &s.m_ObjectPage, &s.m_SelectPage,
                                     &s.m_OptionPage, &s.m_OutputPage, &s.m_LastPage};
        dump.FirstPage(CQVXListSheet::HelpTopic(1), s.m_FirstPage, 2);
        for (int i = 1; i < 6; ++i) dump.Page(CQVXListSheet::HelpTopic(i + 1), *pages[i]);
    }
    {
        CQVXListSheet s(IDS_FLK_LIST_CAPTION, nullptr, 0);
        tour.ActivatedPage(CQVXListSheet::HelpTopic(7), s, &s.m_LastPage);
    }
    dump.Dialog<CQVXProgramDlg>("HP_WRK_0607");
    dump.Dialog<CQVXModuleDlg>("HP_WRK_0608");
    dump.Dialog<CQVXFileDlg>("HP_WRK_0609");
    dump.Dialog<CQVXCopyDlg>("HP_WRK_0610");
    dump.Dialog<CQVXClassDlg>("HP_WRK_0611");
    dump.Dialog<CQVXFormDlg>("HP_WRK_0614");
    // Family 3 holds from here to the end, so the examine dialogs and the three HP_TOP dialogs are
    // built under it.
    info.m_nDocFamily = 3;
    {
        CQVXExamineSheet s(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
        ui::PropertyPage* pages[] = {&s.m_FirstPage,  &s.m_SelectPage, &s.m_Terms1Page, &s.m_Terms2Page,
                                     &s.m_OptionPage, &s.m_OutputPage, &s.m_LastPage};
        dump.FirstPage(CQVXExamineSheet::HelpTopic(1), s.m_FirstPage, 3);
        for (int i = 1; i < 6; ++i) dump.Page(CQVXExamineSheet::HelpTopic(i + 1), *pages[i]);
    }
    {
        CQVXExamineSheet s(IDS_FLK_EXAMINE_CAPTION, nullptr, 0);
        tour.ActivatedPage(CQVXExamineSheet::HelpTopic(7), s, &s.m_LastPage);
    }
    dump.Dialog<CQVXExadataitemDlg>("HP_WRK_0705");
    dump.Dialog<CQVXExacopyDlg>("HP_WRK_0706");
    dump.Dialog<CQVXExafileDlg>("HP_WRK_0707");
    dump.Dialog<CQVXExaoptionDlg>("HP_WRK_0711");
    dump.Dialog<CQVXExacsvDlg>("HP_WRK_0713");

    // The main program's runs.
    dump.Dialog<CQVXConfirmMainProgramDlg>("HP_TOP_5010");
    dump.Dialog<CQVXInputComResFolderDlg>("HP_TOP_5020");
    dump.Dialog<CQVXSelComResFolderDlg>("HP_TOP_5021");
}
