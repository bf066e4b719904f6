// The list wizard end to end: a real analysis database of two programs, the
// program started with -Ol, the wizard driven to Finish, and the program
// list written by the real document generation library and engine.
#include <QCoreApplication>

#include "apps/filelink/app/tests/real_run_support.h"
#include "apps/filelink/wizards/CQVXProgramDlg.h"
#include "apps/filelink/wizards/tests/list_fixture.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;

const char* const kMain =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYMAIN.\r\n"
    "       PROCEDURE DIVISION.\r\n"
    "           CALL \"PAYCALC\".\r\n"
    "           STOP RUN.\r\n";
const char* const kCalc =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYCALC.\r\n"
    "       PROCEDURE DIVISION.\r\n"
    "           EXIT PROGRAM.\r\n";

class ListEngineTest : public ListWizardTest {
protected:
    ListEngineTest() {
        // The fixture's document table names its own list template.
        realrun::InstallTemplates(product.path(), QV_TEMPLATE_DIR, {{"PRGLIST.xlt", "EXCEL_DEFAULT.XLT"}});
        realrun::PrepareProduct(product.path(), "\"CurrentVersion\"=\"V72L10\"\n", false);
    }
    std::string Compile(const char* name, const char* text) { return realrun::Compile(src.file(name), text); }
    // The program with the real document generation.
    int RunReal(const std::vector<std::string>& args) { return realrun::RunProgram(app, args); }

    qvtest::TempDir src;
    qvtest::TempDir work;
};

TEST_F(ListEngineTest, TheProgramListIsWritten) {
    const std::string main = Compile("PAYMAIN.cob", kMain), calc = Compile("PAYCALC.cob", kCalc);
    {
        CQVXCobolAPI api;
        ASSERT_EQ(api.Load(1), 1);
        const char* list[] = {main.c_str(), calc.c_str(), nullptr};
        api.KTACreateDB(0, dbPath.c_str(), list);
    }
    ASSERT_TRUE(fs::exists(dbPath));
    // A program database of the current version: the conversion boxes are offered.
    sys.GetDb(dbPath)->SetCreate(1);
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    ext->SetCobolFileExt("\"cob\"");
    sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.str());
    sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
    // The newer Excel format, written without an office program.
    if (CQVXOutOpOfficeType* office = sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType())
        office->SetOfficeType(1);
    WriteSmf(SmfPath(), sys);

    const std::string file = out.file("programs.xlsx");
    bool commentShown = false;
    ui::ClearDialogScripts();
    ui::PushDialogScript([&](ui::Dialog& d) {
        QCoreApplication::processEvents();
        auto& s = static_cast<CQVXListSheet&>(d);
        ToOptionPage(s, "プログラム設計書", "プログラム一覧");
        commentShown = !s.m_OptionPage.GetDlgItem(CQVXListOptionPage::IDC_COMMENT)->isHidden();
        // A picture of the page with its conversion boxes when asked for.
        if (const char* folder = std::getenv("QV_WIZARD_SHOTS"))
            s.grab().save(QString::fromStdString(std::string(folder) + "/list_option_conversion.png"));
        Answer([&](ui::Dialog& dialog) {
            ui::ClickControl(&dialog, CQVXProgramDlg::IDC_ALL);
            ui::ClickControl(&dialog, ui::IDOK);
        });
        EXPECT_TRUE(ui::ClickControl(&s.m_OptionPage, CQVXListOptionPage::IDC_OPTIONS));
        ToFinish(s, file);
    });
    RecordMessages();
    EXPECT_EQ(RunReal({"-Ol"}), 0);
    EXPECT_TRUE(commentShown);
    EXPECT_EQ(app->m_OutInfo.m_bMainProgramOnly, 0);
    ASSERT_TRUE(fs::exists(file)) << (m_shown.empty() ? "" : m_shown.front());
    EXPECT_GT(fs::file_size(file), 0u);
    // The workbook is the chosen list's: its title heads the sheet.
    const auto r = platform::process::Run(
        {"python3", "-c",
         "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1])\n"
         "text = b''.join(z.read(n) for n in z.namelist() if n.endswith('.xml')).decode('utf-8')\n"
         "print('\\u30d7\\u30ed\\u30b0\\u30e9\\u30e0\\u4e00\\u89a7' in text)\n",
         file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "True\n");
}

}  // namespace
}  // namespace filelinktest
