// Test fixture of the print manager: a private registry naming a product
// folder with a test catalogue (each message's text is its id), delivered
// document sets written through the document record, and helpers that drive
// the wizard through its control ids and record every message it shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "apps/printmgr/CQVXWizardSheet.h"
#include "apps/printmgr/QVPrintMgrResource.h"
#include "foundation/common/CQVXDocuments.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/print_dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "writers/CQVXOutputExcelProc.h"
#include "writers/CQVXOutputWordProc.h"

namespace printmgrtest {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::FindControlAs;
using platform::ui::FromQString;
using platform::ui::ToQString;

// Every message id the print manager shows.
inline const char* const kMessageIds[] = {
    "MS_COM_0107", "MS_HCP_0001", "MS_HCP_0002", "MS_HCP_0003", "MS_HCP_0004", "MS_HCP_0005",
    "MS_HCP_0006", "MS_HCP_0007", "MS_HCP_0008", "MS_HCP_0010", "MS_HCP_0011",
};

using Messages = std::vector<std::string>;

// The path is taken from the folder of the built programs, not from the working directory, so the
// tests can be started from anywhere. The ".." is removed from the text only, without looking at
// the disk.
inline std::string WordTemplate() {
    return (fs::path(qvtest::BuildBinDir()) / "../product-templates/WORD_DEFAULT.DOT").lexically_normal();
}
inline std::string ExcelTemplate() {
    return (fs::path(qvtest::BuildBinDir()) / "../product-templates/EXCEL_DEFAULT.XLT").lexically_normal();
}

// Looks for soffice in the folders of PATH, so that tests that print for real can skip themselves
// where it is not installed. Only existence is checked, not whether the file can be run. An unset
// PATH counts as an empty one.
inline bool HasSoffice() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    // The last folder has no colon after it, so its end is the end of the text and the next start
    // lies one past that, which ends the loop. With "/a:" the fields are "/a" and an empty one, at
    // start 3 and size 3, which is skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && fs::exists(dir + "/soffice")) return true;
        start = end + 1;
    }
    return false;
}

// Gives each test its own product folder, registry, application and working folder. The hooks and
// dialog scripts are shared by the whole process, so the constructor sets them and the destructor
// takes them away again. Tests act on the wizard through OpenSheet and the page helpers, or on the
// whole start-up through RunApp.
class PrintMgrTest : public ::testing::Test {
protected:
    // The order matters: the catalogues are written and the registry names their folder before
    // LoadCatalogues reads them.
    PrintMgrTest() {
        WriteCatalogues(product.str());
        SeedMachine(product.str() + "/");
        // Nothing is ever written to this folder, so catalogues that load cannot have come from
        // it.
        app.m_strProgramFolder = nowhere.str();
        EXPECT_TRUE(app.LoadCatalogues());
        ClearScripts();
        // Keeps the target instead of opening it, and reports success. The hook holds a pointer to
        // this fixture, so the destructor must remove it.
        platform::ui::SetShellOpenHook([this](const std::string& target, const std::string&) {
            opened.push_back(target);
            return true;
        });
        // No print service here: the default printer is the test's.
        platform::ui::SetDefaultPrinterHook([this] { return defaultPrinter; });
        platform::com::OleInitialize();
    }
    // The writers are members and are destroyed only after this body, when OLE is already shut
    // down. A test that made documents therefore calls DoneMaking before it ends.
    ~PrintMgrTest() override {
        platform::com::OleUninitialize();
        ClearScripts();
        platform::ui::SetShellOpenHook({});
        platform::ui::SetDefaultPrinterHook({});
    }

    // The queues outlive a test, so an answer left over from one test would be given to a dialog
    // of the next.
    static void ClearScripts() {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFolderBrowseScripts();
        platform::ui::ClearPrintDialogScripts();
    }

    // The folder goes into the registry text unchanged, so it must hold no quote or backslash,
    // which that format would want escaped. Forward slashes are fine.
    static void SeedMachine(const std::string& productDir) {
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        text += "]\n\"Product_Directory\"=\"" + productDir +
                "\"\n\"VersionLevel\"=\"V40L40\"\n\"ProductType\"=hex:01\n\"Linux\"=hex:01\n";
        std::string error;
        // An assertion that ends the function needs a void return type and cannot stand in a
        // constructor, which is one reason for a helper here. It leaves only this function; the
        // constructor goes on.
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }

    // A catalogue whose texts are the ids (every id must be in the real
    // catalogue), the real help catalogue and the help pages.
    static void WriteCatalogues(const std::string& folder) {
        const std::string real = qvtest::SourceDir() + "/product/";
        CQVXMessageInformationMap messages(real, real + "MSGFILE.CSV");
        std::string csv =
            sjis("メッセージID,種別,メッセージ,補足,スタイル,ヘルプ種別,ヘルプアドレス") + "\r\n";
        for (const char* id : kMessageIds) {
            // An id that is not found is reported, but its row is still written with an empty type
            // and style 0, so that one missing id does not hide the others.
            const CQVXMessageInformation* e = messages.Lookup(id);
            EXPECT_NE(e, nullptr) << id << " is missing from the catalogue";
            // Seven fields as in the heading: id, type, text, an empty supplement, style, help
            // kind 0 and an empty help address. Type and style come from the real entry; only the
            // text is replaced by the id.
            csv += std::string(id) + "," + (e ? e->GetMessageType() : "") + "," + id + ",," +
                   std::to_string(e ? e->GetMessageStyle() : 0) + ",0,\r\n";
        }
        qvtest::WriteFile(folder + "/MSGFILE.CSV", csv);
        fs::copy_file(real + "HELPFILE.CSV", folder + "/HELPFILE.CSV", fs::copy_options::overwrite_existing);
        // The help pages come from the build folder, while both CSV files come from the source
        // folder.
        fs::copy(qvtest::BuildBinDir() + "/../product/help", folder + "/help",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The print control file of a system in the folder.
    static std::string WriteControl(const std::string& folder, const std::string& id, CQVXDocuments& set) {
        const std::string path = folder + "/PRTCTRL(" + id + ").PMF";
        // The true asks ReadWriteData to write. EXPECT is used because a function that returns a
        // value cannot hold an ASSERT.
        EXPECT_TRUE(set.ReadWriteData(path, true)) << path;
        return path;
    }

    // The table look and font the output engine gives its writers.
    static QVXDefSettings Look() {
        QVXDefSettings s;
        s.TitleTextureColorIndex = 8;
        s.TitleTexturePattern = 200;
        s.OutsideLineStyle = 1;
        s.OutsideLineWidth = 8;
        s.OutsideLineVisible = 1;
        s.InsideLineStyle = 1;
        s.InsideLineWidth = 4;
        s.InsideLineVisible = 1;
        s.OutputFontSize = 9;
        s.OutputFontName = sjis("ＭＳ ゴシック");
        s.ImageFontSize = 9;
        s.ImageFontName = sjis("ＭＳ ゴシック");
        return s;
    }

    // Real documents, as the output engine delivers them.
    void MakeDocx(const std::string& path, const std::string& text) {
        // Word is started with the first document and kept for the following ones, since a start
        // for each document would be slow. DoneMaking ends it.
        if (!m_word) {
            m_word = std::make_unique<CQVXOutputWordProc>();
            ASSERT_EQ(m_word->ExecWord(), 1);
            m_word->SetDefaultSettings(Look());
        }
        // The writer calls return 1 on success. The file has to be saved and closed before the
        // next Create uses the same writer.
        ASSERT_EQ(m_word->Create(path, WordTemplate()), 1) << path;
        ASSERT_EQ(m_word->WriteString(text, 1), 1);
        ASSERT_EQ(m_word->Save(), 1);
        ASSERT_EQ(m_word->Close(), 1);
    }
    void MakeXlsx(const std::string& path) {
        // Excel is started once in the same way. The workbook gets no content beyond its template,
        // which is enough to have something to print.
        if (!m_excel) {
            m_excel = std::make_unique<CQVXOutputExcelProc>();
            ASSERT_EQ(m_excel->ExecExcel(), 1);
            m_excel->SetDefaultSettings(Look());
        }
        ASSERT_EQ(m_excel->Create(path, ExcelTemplate()), 1) << path;
        ASSERT_EQ(m_excel->Save(), 1);
        ASSERT_EQ(m_excel->Close(), 1);
    }
    void DoneMaking() {
        // Either writer may be missing, as a test may make only one kind of document. After the
        // reset a further MakeDocx or MakeXlsx starts a new one.
        if (m_word) m_word->QuitWord();
        if (m_excel) m_excel->QuitExcel();
        m_word.reset();
        m_excel.reset();
    }

    // Runs an action; every message dialog it shows is recorded (its text)
    // and answered OK.
    Messages Act(const std::function<void()>& action) {
        // Each script holds a share of the list, so the list lives as long as any script that
        // could still write to it.
        auto shown = std::make_shared<Messages>();
        // Only the scripts for message dialogs are cleared. Answers queued for the folder browser
        // or the print dialog stay in place through an Act.
        platform::ui::ClearDialogScripts();
        for (int i = 0; i < 10; ++i)
            platform::ui::PushDialogScript([shown](platform::ui::Dialog& d) { Record(d, *shown); });
        action();
        // Ten answers are queued, more than the tests need, and the unused ones must go before
        // they reach a later dialog.
        platform::ui::ClearDialogScripts();
        return *shown;
    }
    static void Record(platform::ui::Dialog& dialog, Messages& shown) {
        auto* text = FindControlAs<QPlainTextEdit>(&dialog, CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
        // A dialog without the message field is recorded under a text that matches no id, so an
        // unexpected dialog makes the comparison fail instead of passing unseen.
        shown.push_back(text ? FromQString(text->toPlainText()) : "(not a message)");
        platform::ui::ClickControl(&dialog, CQVXDLGMessageBox::IDC_BUTTON_MIDDLE);
    }

    // The whole start-up: the wizard is driven by `driver`, every message is
    // recorded and answered OK.
    using SheetDriver = std::function<void(CQVXWizardSheet&)>;
    // Runs InitInstance and ExitInstance as the program would. The result pointer is always
    // written and must not be null; sheetRan may be null and tells whether the wizard came up at
    // all.
    Messages RunApp(SheetDriver driver, bool* result, bool* sheetRan = nullptr) {
        auto shown = std::make_shared<Messages>();
        auto ran = std::make_shared<bool>(false);
        platform::ui::ClearDialogScripts();
        for (int i = 0; i < 10; ++i)
            platform::ui::PushDialogScript([shown, ran, driver](platform::ui::Dialog& dialog) {
                // The same scripts serve the wizard and the messages, so the type of the dialog
                // decides. The wizard gets no click here: the driver must press its buttons
                // itself.
                if (auto* sheet = dynamic_cast<CQVXWizardSheet*>(&dialog)) {
                    *ran = true;
                    if (driver) driver(*sheet);
                    return;
                }
                Record(dialog, *shown);
            });
        *result = app.InitInstance();
        // Called even when InitInstance returned false.
        app.ExitInstance();
        platform::ui::ClearDialogScripts();
        if (sheetRan) *sheetRan = *ran;
        return *shown;
    }

    // The sheet is created without a modal loop, so the test keeps control between steps. Pending
    // events are handled first, so that the pages are ready when the test touches them.
    std::unique_ptr<CQVXWizardSheet> OpenSheet() {
        auto sheet = std::make_unique<CQVXWizardSheet>(&app);
        sheet->Create();
        QApplication::setActiveWindow(sheet.get());
        QApplication::processEvents();
        return sheet;
    }

    static void SetText(QWidget* page, int id, const std::string& text) {
        auto* edit = FindControlAs<QLineEdit>(page, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(ToQString(text));
    }
    // Tries a single-line field first and then a multi-line one, which the summary uses. A missing
    // control gives "(no edit)", which a test can tell from an empty field.
    static std::string Text(QWidget* page, int id) {
        if (auto* edit = FindControlAs<QLineEdit>(page, id)) return FromQString(edit->text());
        if (auto* multi = FindControlAs<QPlainTextEdit>(page, id)) return FromQString(multi->toPlainText());
        return "(no edit)";
    }
    static bool Next(CQVXWizardSheet& sheet) { return sheet.PressButton(platform::ui::PSBTN_NEXT); }
    static bool Back(CQVXWizardSheet& sheet) { return sheet.PressButton(platform::ui::PSBTN_BACK); }

    // From the first page to the system page of the folder.
    static void ToSystems(CQVXWizardSheet& sheet, const std::string& folder) {
        // The pages count from zero: the opening page, the folder at 1, the systems at 2 and the
        // printer at 3. A failed check leaves this helper but does not stop the test that called
        // it.
        ASSERT_TRUE(Next(sheet));
        SetText(&sheet.m_FolderPage, IDC_EDIT_FOLDER, folder);
        ASSERT_TRUE(Next(sheet));
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
    }
    // Selects the list entry of the system; false when there is none.
    static bool Pick(CQVXWizardSheet& sheet, const std::string& system) {
        const auto entries = sheet.m_SelectPage.GetEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].system == system) {
                // The position in GetEntries is also the position in the list. With equal names
                // the first entry is taken, and an empty name is a valid search.
                sheet.m_SelectPage.SelectEntry(static_cast<int>(i));
                return true;
            }
        return false;
    }

    // The registry is declared before the application, so it is built earlier and destroyed later,
    // and the application never sees the machine's real one.
    qvtest::TempDir product;
    qvtest::TempDir nowhere;
    qvtest::TempDir work;
    qvtest::TempRegistry registry;
    CQVPRINTMGRApp app;
    // The targets handed to the shell, in order, such as help pages.
    std::vector<std::string> opened;
    // Read by the hook at each call, so a test can change the default printer halfway. It starts
    // out empty, which means no default printer.
    platform::ui::PrinterChoice defaultPrinter;

private:
    std::unique_ptr<CQVXOutputWordProc> m_word;
    std::unique_ptr<CQVXOutputExcelProc> m_excel;
};

}  // namespace printmgrtest
