// End to end: the main program's settings and target lists, a database
// built by the program-database run, then the output runs handing the
// request to the real document generation library and engine.
#include <unistd.h>

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "apps/filelink/app/tests/real_run_support.h"
#include "apps/filelink/wizards/CQVXConfirmMainProgramDlg.h"
#include "apps/filelink/wizards/tests/request_fixture.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;

const char* const kMain = realrun::kPayMain;
const char* const kCalc = realrun::kPayCalc;

class EndToEndTest : public RequestTest {
protected:
    EndToEndTest() {
        realrun::PrepareProduct(product.path());
        // The fixture's document table names its own list template.
        realrun::InstallTemplates(product.path(), QV_TEMPLATE_DIR, {{"PRGLIST.xlt", "EXCEL_DEFAULT.XLT"}});
        realrun::UseCobolSources(sys, work.str());
        sys.GetSysOption()->GetSysOpEnvironment()->SetTemplateFolder("");
        sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
    }
    static void Set(const char* name, const std::string& value) { realrun::SetRunSetting(name, value); }
    std::string Compile(const char* name, const char* text) { return realrun::Compile(src.file(name), text); }
    std::string List(const std::string& body) {
        const std::string path = platform::fs::CreateTempFile(temp.str(), "~ti");
        qvtest::WriteFile(path, "e\r\n" + body);
        return path;
    }
    // The program with the real document generation.
    int RunReal(const std::vector<std::string>& args) { return realrun::RunProgram(app, args); }
    std::string RunLog() const { return qvtest::ReadFile(RunLogPath()); }
    static std::string RunLogPath() {
        return CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()));
    }

    qvtest::TempDir src;
    qvtest::TempDir work;
    qvtest::TempDir out;
};

TEST_F(EndToEndTest, DatabaseRunThenTheThreeOutputRuns) {
    fs::remove(RunLogPath());
    sys.SetSelectDb("");
    WriteSmf(SmfPath(), sys);
    const std::string db = dbs.file("E2E.dbm");
    Set("DatabaseName", db);
    const std::string sources =
        Compile("PAYMAIN.cob", kMain) + "\r\n" + Compile("PAYCALC.cob", kCalc) + "\r\n";
    const std::string dbList = List(sources);
    ASSERT_EQ(RunReal({"-MDp", "-S", dbList}), 0) << LinesOf(RunLog());
    EXPECT_FALSE(fs::exists(dbList));
    EXPECT_TRUE(fs::exists(db));

    // The main program selects the new database and orders the documents.
    ASSERT_NO_FATAL_FAILURE(SelectDatabase(db));
    Set("SelectSubject", "PROGRAM");
    Set("SelectSubjectSub", "PROGRAM");
    Set("OutputFolder", out.str());
    Set("DocumentList", "1:210010|");
    Set("ListDocName", sjis("1\rプログラム概要\n"));
    // The investigation takes the item AMOUNT in every program, its
    // references and its settings, under a header, in one file. Without a
    // counterpart condition, or with neither references nor settings asked
    // for, it would pass no row.
    Set("SourceSearchString", "\"AMOUNT\"");
    Set("DestinationSearchString", "\"*\"");
    Set("OutputReferenceItem", "ON");
    Set("OutputSetItem", "ON");
    Set("OutputHeader", "ON");
    Set("ItemNumberLimit", "OFF");
    Set("DelimiterNumberLimit", "OFF");
    // Each output run reaches the engine; the run log lists exactly the
    // documents written.
    struct Order {
        const char* mode;
        const char* numbers;
        const char* names;
        std::string storage;  // lists and investigations name their file
        std::vector<std::string> written;
    };
    const auto at = [&](const char* utf8) { return out.file(sjis(utf8)); };
    for (const Order& o :
         {Order{"-MOs",
                "1:210010|",
                "1\rプログラム概要\n",
                out.str(),
                {at("プログラム概要(PAY-PAYMAIN).htm"), at("プログラム概要(PAY-PAYCALC).htm")}},
          Order{"-MOl", "1:220010|", "1\rプログラム一覧\n", out.file("list.xls"), {out.file("list.xls")}},
          Order{"-MOe",
                "1:10230010|",
                "1\rデータ項目対プログラム\n",
                out.file("impact.csv"),
                {out.file("impact.csv")}}}) {
        SCOPED_TRACE(o.mode);
        fs::remove(RunLogPath());
        for (const std::string& file : o.written) fs::remove(file);
        Set("OutputFolder", o.storage);
        Set("DocumentList", o.numbers);
        Set("ListDocName", sjis(o.names));
        const std::string list = List(sources);
        const int code = RunReal({o.mode, "-S", list});
        const std::string log = LinesOf(RunLog());
        EXPECT_EQ(code, 0) << log;
        EXPECT_NE(log.find(Text("MS_TOP_INF_0680")), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(list));
        std::string listed = sjis("出力ドキュメントファイル：\n");
        for (const std::string& file : o.written) {
            listed += file + "\n";
            EXPECT_GT(fs::exists(platform::fs::NativePath(file))
                          ? fs::file_size(platform::fs::NativePath(file))
                          : 0,
                      0u)
                << file;
        }
        listed += sjis("計 ") + std::to_string(o.written.size()) + sjis(" ファイル\n");
        EXPECT_NE(log.find(listed), std::string::npos) << log;
    }
    // One row per program that refers to AMOUNT (the CALL's and the
    // procedure division's USING), below the header.
    const std::string impact = qvtest::ReadFile(out.file("impact.csv"));
    for (const char* row : {"\"参照\",\"AMOUNT\",\"\",\"PAYCALC\"", "\"参照\",\"AMOUNT\",\"\",\"PAYMAIN\""})
        EXPECT_NE(impact.find(sjis(row)), std::string::npos) << row << "\n" << impact;
    EXPECT_NE(impact.find(sjis("\"No\",\"利用方法\",\"データ項目名\"")), std::string::npos) << impact;
    fs::remove(RunLogPath());
}

// Programs compiled as a user in the estate's folder compiles them
// ("kcobolc src/PAYMAIN.cob"): their source paths are relative. The
// delivery run's confirmation lists the main program under its relative
// folder, and OK as the dialog stands documents it and the programs it
// calls.
TEST_F(EndToEndTest, DeliveryOfProgramsCompiledFromRelativePaths) {
    fs::remove(RunLogPath());
    fs::create_directories(work.path() / "src");
    std::vector<std::string> sais;
    for (const auto& [name, text] : {std::pair{"PAYMAIN", kMain}, std::pair{"PAYCALC", kCalc}}) {
        const std::string relative = std::string("src/") + name + ".cob";
        qvtest::WriteFile(work.file(relative), text);
        qvtest::WriteFile(work.file("payroll.cbi"), "SAI=Yes\r\n");
        platform::process::SpawnOptions here;
        here.workingFolder = work.str();
        const auto r =
            platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", "payroll.cbi", relative}, here);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        sais.push_back(work.file(std::string("src/") + name + ".sai"));
    }
    // The system works in the folder the programs were compiled in.
    sys.GetSysOption()->GetSysOpEnvironment()->SetCurrentFolder(work.str());
    sys.SetSelectDb("");
    WriteSmf(SmfPath(), sys);
    // The main program's temporary database.
    const std::string db = dbs.file("PAY_QVHOME.dbm");
    Set("DatabaseName", db);
    ASSERT_EQ(RunReal({"-MDp", "-S", List(sais[0] + "\r\n" + sais[1] + "\r\n")}), 0) << LinesOf(RunLog());
    ASSERT_NO_FATAL_FAILURE(SelectDatabase(db));
    fs::remove(RunLogPath());
    Set("SelectSubject", "PROGRAM");
    Set("SelectSubjectSub", "PROGRAM");
    Set("OutputFolder", out.str());
    Set("OutputPackage", "ON");
    Set("OutputCover", "OFF");
    Set("DocumentList", "1:210010|");
    Set("ListDocName", sjis("1\rプログラム概要\n"));
    platform::ui::ClearDialogScripts();
    std::vector<std::string> rows;
    platform::ui::PushDialogScript([&](platform::ui::Dialog& d) {
        auto* list = d.GetDlgItemAs<QTreeWidget>(CQVXConfirmMainProgramDlg::IDC_LIST);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            rows.push_back(platform::ui::FromQString(list->topLevelItem(i)->text(1) + "|" +
                                                     list->topLevelItem(i)->text(0)));
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    const int code = RunReal({"-MOs", "-S", List(sais[0] + "\r\n" + sais[1] + "\r\n")});
    const std::string log = LinesOf(RunLog());
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(rows, (std::vector<std::string>{"src|PAYMAIN.cob", "src|PAYCALC.cob"})) << log;
    EXPECT_NE(log.find(sjis("\n出力対象主プログラム：\nsrc/PAYMAIN.cob\n")), std::string::npos) << log;
    std::vector<std::string> written;
    for (const auto& e : fs::recursive_directory_iterator(out.path()))
        if (e.is_regular_file()) written.push_back(platform::fs::SystemPath(e.path().filename().string()));
    std::sort(written.begin(), written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), sjis("プログラム概要(PAY-PAYMAIN).htm")),
              written.end())
        << platform::text::ToUtf8(log);
    fs::remove(RunLogPath());
}

// A delivery run ordered by the main program with the program and screen
// documents ticked, over programs without screens: the screen documents had
// nothing to show and the run log names them as information with their
// reason, and the run ends normally. A document that had content but whose
// name a link holds still warns, and the run ends with 3.
TEST_F(EndToEndTest, ADeliveryOverProgramsWithoutScreensEndsNormally) {
    fs::remove(RunLogPath());
    sys.SetSelectDb("");
    WriteSmf(SmfPath(), sys);
    const std::string db = dbs.file("PAY_QVHOME.dbm");
    Set("DatabaseName", db);
    const std::string sources =
        Compile("PAYMAIN.cob", kMain) + "\r\n" + Compile("PAYCALC.cob", kCalc) + "\r\n";
    ASSERT_EQ(RunReal({"-MDp", "-S", List(sources)}), 0) << LinesOf(RunLog());
    ASSERT_NO_FATAL_FAILURE(SelectDatabase(db));
    Set("SelectSubject", "PROGRAM");
    Set("SelectSubjectSub", "PROGRAM");
    Set("OutputFolder", out.str());
    Set("OutputPackage", "ON");
    Set("OutputCover", "OFF");
    Set("DocumentList", "1:210010|2:310010,310020|");
    Set("ListDocName", sjis("1\rプログラム概要\n2\r画面レイアウト\t画面項目定義\n"));
    // The main programs confirmed as the dialog stands; every catalogue
    // dialog after it is recorded.
    std::vector<std::string> shown;
    auto deliver = [&] {
        fs::remove(RunLogPath());
        shown.clear();
        platform::ui::ClearDialogScripts();
        platform::ui::PushDialogScript(
            [](platform::ui::Dialog& d) { platform::ui::ClickControl(&d, platform::ui::IDOK); });
        for (int i = 0; i < 8; ++i)
            platform::ui::PushDialogScript([&](platform::ui::Dialog& d) {
                shown.push_back(d.GetTemplateId() == CQVXDLGMessageBox::IDD
                                    ? platform::ui::FromQString(
                                          d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)
                                              ->toPlainText())
                                    : std::string("(other dialog)"));
                d.EndDialog(platform::ui::IDOK);
            });
        const int code = RunReal({"-MOs", "-S", List(sources)});
        platform::ui::ClearDialogScripts();
        return code;
    };
    auto informed = [&](const std::string& log, const char* document) {
        return log.find(
                   sjis("ドキュメント「画面設計書：") + sjis(document) +
                   sjis("」は出力されませんでした。（入力資産に、このドキュメントに出力する対象がありませんで"
                        "した。）\n")) != std::string::npos;
    };

    const int code = deliver();
    std::string log = LinesOf(RunLog());
    EXPECT_EQ(code, 0) << platform::text::ToUtf8(log);
    EXPECT_TRUE(shown.empty()) << platform::text::ToUtf8(shown.front());
    EXPECT_TRUE(informed(log, "画面レイアウト")) << platform::text::ToUtf8(log);
    EXPECT_TRUE(informed(log, "画面項目定義")) << platform::text::ToUtf8(log);
    EXPECT_EQ(log.find(Text("MS_TOP_WAR_0520")), std::string::npos) << platform::text::ToUtf8(log);
    std::string mainDocument;
    for (const auto& e : fs::recursive_directory_iterator(out.path()))
        if (e.is_regular_file() &&
            platform::fs::SystemPath(e.path().filename().string()) == sjis("プログラム概要(PAY-PAYMAIN).htm"))
            mainDocument = e.path().string();
    ASSERT_FALSE(mainDocument.empty()) << platform::text::ToUtf8(log);

    // The main program's document name held by a link.
    fs::remove(mainDocument);
    fs::create_symlink(work.file("elsewhere.htm"), mainDocument);
    EXPECT_EQ(deliver(), 3);
    log = LinesOf(RunLog());
    const std::string held = platform::fs::SystemPath(mainDocument);
    EXPECT_NE(log.find(sjis("ドキュメント「") + held +
                       sjis("」は出力されませんでした。（シンボリックリンクです（出力先にはしません））\n")),
              std::string::npos)
        << platform::text::ToUtf8(log);
    EXPECT_TRUE(informed(log, "画面レイアウト")) << platform::text::ToUtf8(log);
    EXPECT_TRUE(fs::is_symlink(mainDocument));
    EXPECT_FALSE(fs::exists(work.file("elsewhere.htm")));
    fs::remove(RunLogPath());
}

}  // namespace
}  // namespace filelinktest
