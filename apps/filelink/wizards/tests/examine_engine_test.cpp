// The investigation wizard end to end: a database built by the program's
// database run from compiled sources, then the -Oe wizard run to Finish,
// whose request the real document generation library and engine turn into
// the investigation document.
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include "apps/filelink/app/tests/real_run_support.h"
#include "apps/filelink/wizards/CQVXExamineSheet.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/ui/property_sheet.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;
namespace ui = platform::ui;

// RATE is set and then moved to AMOUNT, and PAYCALC is called with AMOUNT, so both searched items
// and both programs can turn up in the document. The leading blanks matter: in fixed-format COBOL,
// headers and level 01 items start in column 8 and statements in column 12.
const char* const kMain =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYMAIN.\r\n"
    "       DATA DIVISION.\r\n"
    "       WORKING-STORAGE SECTION.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       01 RATE PIC 9(3).\r\n"
    "       PROCEDURE DIVISION.\r\n"
    "           MOVE 5 TO RATE.\r\n"
    "           MOVE RATE TO AMOUNT.\r\n"
    "           CALL \"PAYCALC\" USING AMOUNT.\r\n"
    "           STOP RUN.\r\n";
// Receives AMOUNT through the linkage section and changes it, so the item is also used in a
// program other than the one that calls it.
const char* const kCalc =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYCALC.\r\n"
    "       DATA DIVISION.\r\n"
    "       LINKAGE SECTION.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       PROCEDURE DIVISION USING AMOUNT.\r\n"
    "           ADD 1 TO AMOUNT.\r\n"
    "           EXIT PROGRAM.\r\n";

// Puts the request fixture on top of a prepared product folder, so that both the database run and
// the wizard run work with real programs. The sources, the working files and the finished document
// each have a temporary folder of their own.
class ExamineEngineTest : public RequestTest {
protected:
    ExamineEngineTest() {
        realrun::PrepareProduct(product.path());
        realrun::UseCobolSources(sys, work.str());
        sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
    }
    static void Set(const char* name, const std::string& value) { realrun::SetRunSetting(name, value); }
    std::string Compile(const char* name, const char* text) { return realrun::Compile(src.file(name), text); }
    // The program with the real document generation.
    int RunReal(const std::vector<std::string>& args) { return realrun::RunProgram(app, args); }

    qvtest::TempDir src;
    qvtest::TempDir work;
    qvtest::TempDir out;
};

TEST_F(ExamineEngineTest, TheWizardRunWritesTheDataItemDocument) {
    sys.SetSelectDb("");
    WriteSmf(SmfPath(), sys);
    const std::string db = dbs.file("E2E.dbm");
    Set("DatabaseName", db);
    // The list names what the two compilations returned, one entry per line after the line with e;
    // the first run below reads it to build the database.
    const std::string list = platform::fs::CreateTempFile(temp.str(), "~ti");
    qvtest::WriteFile(
        list, "e\r\n" + Compile("PAYMAIN.cob", kMain) + "\r\n" + Compile("PAYCALC.cob", kCalc) + "\r\n");
    ASSERT_EQ(RunReal({"-MDp", "-S", list}), 0);
    ASSERT_TRUE(fs::exists(db));
    // SelectDatabase contains fatal assertions of its own. In GoogleTest these leave only the
    // helper, so this wrapper is needed to stop the test as well.
    ASSERT_NO_FATAL_FAILURE(SelectDatabase(db));

    const std::string document = out.file("impact.csv");
    // A fatal assertion inside the script leaves only the lambda. This flag tells the test body
    // whether Finish was really reached.
    bool finished = false;
    ui::ClearDialogScripts();
    ui::PushDialogScript([&](ui::Dialog& d) {
        // Pages are initialised by events that are still queued when the script starts, so these
        // are handled before any page is touched.
        QCoreApplication::processEvents();
        auto& s = static_cast<CQVXExamineSheet&>(d);
        const auto next = [&] { EXPECT_TRUE(s.PressButton(ui::PSBTN_NEXT)); };
        const auto type = [](QWidget& page, int id, const std::string& text) {
            ui::FindControlAs<QLineEdit>(&page, id)->setText(ui::ToQString(text));
        };
        next();
        auto* categories = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_CATEGORIES);
        auto* documents = s.m_SelectPage.GetDlgItemAs<QListWidget>(CQVXDocumentSelectWnd::IDC_DOCUMENTS);
        ASSERT_NE(categories->count(), 0);
        categories->item(0)->setCheckState(Qt::Checked);
        // The document is found by its title, so the test does not depend on the row at which the
        // list shows it.
        for (int i = 0; i < documents->count(); ++i)
            if (ui::FromQString(documents->item(i)->text()) == sjis("データ項目対プログラム"))
                documents->item(i)->setCheckState(Qt::Checked);
        next();
        // Two quoted names separated by a blank make two conditions. On the next page the single
        // pattern PAY* covers both PAYMAIN and PAYCALC.
        type(s.m_Terms1Page, CQVXExamineTerms1Page::IDC_CONDITION, "\"AMOUNT\" \"RATE\"");
        next();
        type(s.m_Terms2Page, CQVXExamineTerms2Page::IDC_CONDITION, "PAY*");
        // Two steps: the first leaves the counterpart conditions, the second accepts the option
        // page with its seeded choices.
        next();
        next();
        type(s.m_OutputPage, CQVXDocumentOutputPage::IDC_PATH, document);
        next();
        ASSERT_EQ(s.GetActivePage()->GetTemplateId(), CQVXDocumentLastPage::IDD);
        finished = s.PressButton(ui::PSBTN_FINISH);
    });
    // Whatever the run shows afterwards is answered OK.
    for (int i = 0; i < 8; ++i) ui::PushDialogScript([](ui::Dialog& d) { d.EndDialog(ui::IDOK); });
    EXPECT_EQ(RunReal({"-Oe"}), 0);
    EXPECT_TRUE(finished);
    ASSERT_TRUE(fs::exists(document));
    const std::string written = qvtest::ReadFile(document);
    // Only the presence of the two items and the two programs is checked, so the columns and their
    // order may change without breaking this test.
    for (const char* part : {"AMOUNT", "RATE", "PAYMAIN", "PAYCALC"})
        EXPECT_NE(written.find(part), std::string::npos) << part << "\n" << written;
}

}  // namespace
}  // namespace filelinktest
