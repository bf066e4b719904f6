// The database generation runs ordered by the main program: the real
// compiler and analysis library build the database that the registry's
// DatabaseName names from the target list's sources.
#include <unistd.h>

#include "apps/filelink/app/tests/filelink_fixture.h"
#include "apps/filelink/app/tests/real_run_support.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/ui/property_sheet.h"

namespace filelinktest {
namespace {

namespace reg = platform::registry;

const char* const kMain = realrun::kPayMain;
const char* const kCalc = realrun::kPayCalc;

class DbRunTest : public FileLinkTest {
protected:
    DbRunTest() {
        realrun::PrepareProduct(product.path());
        realrun::UseCobolSources(sys, work.str());
        WriteSmf(SmfPath(), sys);
    }

    static void SetDatabaseName(const std::string& name) { realrun::SetRunSetting("DatabaseName", name); }

    std::string Compile(const char* name, const char* text) { return realrun::Compile(src.file(name), text); }

    // The main program's target list of the two programs.
    std::string ProgramList() {
        const std::string path = platform::fs::CreateTempFile(temp.str(), "~ti");
        qvtest::WriteFile(
            path, "e\r\n" + Compile("PAYMAIN.cob", kMain) + "\r\n" + Compile("PAYCALC.cob", kCalc) + "\r\n");
        return path;
    }

    std::unique_ptr<CQVXSysManage> ReadSystem() {
        CQVXSmfAccess access;
        EXPECT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        return tree ? std::make_unique<CQVXSysManage>(*tree) : nullptr;
    }

    std::string RunLog() const {
        return qvtest::ReadFile(CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid())));
    }
    void RemoveRunLog() { fs::remove(CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()))); }

    qvtest::TempDir src;
    qvtest::TempDir work;
};

TEST_F(DbRunTest, ProgramDatabaseIsBuiltAndRecorded) {
    RemoveRunLog();
    // An entry of the same name in another case is replaced.
    const std::string db = dbs.file("MAIN.dbm");
    CQVXDatabase old;
    old.SetDatabase(dbs.file("main.DBM"));
    sys.AddDb(&old);
    WriteSmf(SmfPath(), sys);
    SetDatabaseName(db);
    const std::string list = ProgramList();
    EXPECT_EQ(Run({"-MDp", "-S", list}), 0);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(fs::exists(db));
    EXPECT_FALSE(fs::exists(list));
    auto tree = ReadSystem();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->GetDb(db), nullptr);
    EXPECT_EQ(tree->GetDb(db)->GetCreate(), 1);
    EXPECT_EQ(tree->GetDb(db)->GetAllDbSource()->size(), 2u);
    int named = 0;
    for (const auto& d : *tree->GetAllDb())
        named += platform::text::EqualsNoCase(d->GetDatabase(), db) ? 1 : 0;
    EXPECT_EQ(named, 1);
    EXPECT_FALSE(fs::exists(CQVXFMGFromTop::RunLogPath("PAY", static_cast<int>(::getpid()))));
}

// A damaged SAI file beside two good ones: the database of the good ones is
// built and recorded, the run log names the damaged file, the state is 3.
TEST_F(DbRunTest, ADamagedSaiGivesAPartialBuildWithStateThree) {
    RemoveRunLog();
    const std::string db = dbs.file("PART.dbm");
    SetDatabaseName(db);
    const std::string list = ProgramList();
    const std::string bad = src.file("BROKEN.sai");
    qvtest::WriteFile(bad, "KSAI damaged");
    qvtest::WriteFile(list, qvtest::ReadFile(list) + bad + "\r\n");
    EXPECT_EQ(Run({"-MDp", "-S", list}), 3);
    EXPECT_TRUE(fs::exists(db));
    auto tree = ReadSystem();
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->GetDb(db), nullptr);
    const std::string log = LinesOf(RunLog());
    EXPECT_NE(log.find(bad + ": "), std::string::npos) << log;
    const std::string head = Text("MS_DBM_0011").substr(0, 20);
    EXPECT_NE(log.find(head), std::string::npos) << log;
    RemoveRunLog();
}

TEST_F(DbRunTest, FailuresEndWithStateNineAndTheirLogLines) {
    // No database name.
    RemoveRunLog();
    std::string list = ProgramList();
    EXPECT_EQ(Run({"-MDp", "-S", list}), 9);
    EXPECT_EQ(ShownMessages(), Messages({"MS_TOP_ERR_0320"}));
    EXPECT_EQ(LinesOf(RunLog()), Text("MS_TOP_ERR_0320") + "\n");
    EXPECT_FALSE(fs::exists(list));

    // A database file that cannot be created: logged as text, not shown.
    RemoveRunLog();
    dialogs.Clear();
    SetDatabaseName(dbs.file("missing/folder/X.dbm"));
    list = ProgramList();
    EXPECT_EQ(Run({"-MDp", "-S", list}), 9);
    EXPECT_TRUE(ShownMessages().empty());
    const std::string log = LinesOf(RunLog());
    EXPECT_EQ(log.substr(0, 6), Text("MS_DBM_ERR_0403").substr(0, 6)) << log;
    EXPECT_FALSE(fs::exists(list));

    // A target list without sources.
    RemoveRunLog();
    dialogs.Clear();
    SetDatabaseName(dbs.file("EMPTY.dbm"));
    list = platform::fs::CreateTempFile(temp.str(), "~ti");
    qvtest::WriteFile(list, "e\r\n");
    EXPECT_EQ(Run({"-MDp", "-S", list}), 9);
    EXPECT_FALSE(fs::exists(list));
    EXPECT_FALSE(RunLog().empty());
    RemoveRunLog();
}

TEST_F(DbRunTest, CancelledCopyLibraryRunEndsWithStateOne) {
    RemoveRunLog();
    SetDatabaseName(dbs.file("COPY.dbm"));
    qvtest::WriteFile(src.file("EMPREC.cpy"), "       01 EMP-REC PIC X(10).\r\n");
    const std::string list = platform::fs::CreateTempFile(temp.str(), "~ti");
    qvtest::WriteFile(list, "e\r\n" + src.file("EMPREC.cpy") + "\r\n");
    dialogs.Answer(platform::ui::IDCANCEL);
    const int code = Run({"-MDc", "-S", list});
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(code, 1) << LinesOf(RunLog());
    EXPECT_EQ(LinesOf(RunLog()), Text("MS_TOP_INF_0710") + "\n");
    // The source-entry page was the one page shown, then the message.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_NE(dialogs.shown()[0].templateId, CQVXDLGMessageBox::IDD);
    EXPECT_EQ(dialogs.shown()[1].message, Text("MS_TOP_INF_0710"));
    RemoveRunLog();
}

}  // namespace
}  // namespace filelinktest
