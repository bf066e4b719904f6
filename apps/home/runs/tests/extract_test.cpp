// The comment extraction of an output run on a temporary database built
// from the payroll sample by the real compiler and analysis library, and the
// clean-up after the output: comment files, database, companion lists and
// the temporary folder go, the previous database is selected again.
#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/runs/CQVXOutputDocument.h"
#include "apps/testsupport/real_run.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"

namespace hometest {
namespace {

class ExtractTest : public HomeTest {
protected:
    ExtractTest() {
        qvapptest::PrepareProduct(product.path(), "\"CurrentVersion\"=\"V72L10\"\n");
        NewApp();
    }

    // The payroll programs compiled with their copy libraries and built
    // into the run's temporary database, as the database run leaves it.
    std::string BuildPayroll() {
        const fs::path sample = fs::path(qvtest::SourceDir()) / "samples" / "payroll";
        const std::string work = src.str();
        const std::string cbi = work + "/payroll.cbi";
        qvtest::WriteFile(cbi, "SAI=YES\r\nLIB=\"" + (sample / "copy").string() +
                                   "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
        std::vector<std::string> sais;
        for (const auto& e : fs::directory_iterator(sample / "src")) {
            if (e.path().extension() != ".cob") continue;
            const std::string source = work + "/" + e.path().filename().string();
            fs::copy_file(e.path(), source);
            const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", cbi, source});
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            sais.push_back(platform::fs::ReplaceExtension(source, ".sai"));
        }
        // The user's own folder as the main program makes it (0700).
        EXPECT_EQ(platform::fs::UserTempFolder(), OwnTemp());
        const std::string folder = OwnTemp("QVHOME_DBM");
        fs::create_directories(folder);
        const std::string db = folder + "/PAY_QVHOME.dbm";
        CQVXCobolAPI api;
        EXPECT_EQ(api.Load(1), 1);
        std::vector<const char*> list;
        for (const std::string& s : sais) list.push_back(s.c_str());
        list.push_back(nullptr);
        api.KTACreateDB(0, db.c_str(), list.data());
        tagKTAERRORINFO e{};
        api.GetLastAPIError(&e);
        EXPECT_EQ(e.aCode, 0);
        return db;
    }

    // The system with its earlier database and the temporary one selected.
    void Register(const std::string& temporary) {
        CQVXDatabase previous;
        previous.SetDatabase(system.file("PAY.dbm"));
        previous.SetCreate(1);
        sys.AddDb(&previous);
        CQVXDatabase made;
        made.SetDatabase(temporary);
        made.SetCreate(1);
        sys.AddDb(&made);
        sys.SetSelectDb(temporary);
        RegisterSystem("PAY");
    }

    qvtest::TempDir src;
    CQVXOutputDocument doc;
};

TEST_P(ExtractTest, CommentsOfThePayrollDatabaseAndTheCleanUp) {
    const std::string db = BuildPayroll();
    ASSERT_TRUE(fs::exists(db));
    Register(db);
    doc.m_strPreviousDatabase = system.file("PAY.dbm");
    doc.m_strTemporaryDatabase = db;

    app->m_TempFiles = {temp.file("stale.cai")};
    EXPECT_EQ(doc.ExtractComments(), 0);
    EXPECT_EQ(QVXReadTopDlg(), 0u);
    EXPECT_EQ(Shown(), Messages({}));
    EXPECT_TRUE(fs::exists(platform::fs::ReplaceExtension(db, ".cri")));
    EXPECT_TRUE(fs::exists(OwnTemp("QVHOME_DBM/CaiList(PAY_QVHOME).txt")));
    // One comment file per source and copy file, in the user's own
    // temporary folder (their names are fixed).
    ASSERT_GE(app->m_TempFiles.size(), 7u);
    for (const std::string& file : app->m_TempFiles) {
        EXPECT_EQ(platform::fs::DirName(file), OwnTemp()) << file;
        EXPECT_EQ(platform::fs::Extension(file), ".cai") << file;
        EXPECT_TRUE(fs::exists(file)) << file << ": only this extraction's files";
    }
    // The extraction is recorded in the system file; every source gave
    // its comments, which the database keeps as 4 (the job's 2).
    {
        CQVXSysManage stored = ReadSmf(SmfPath());
        CQVXDatabase* entry = stored.GetDb(db);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetCommentExtractFlag(), 4u);
        EXPECT_GT(entry->GetCommentExtractDate(), 0);
        EXPECT_EQ(entry->GetCommentFolder(), OwnTemp() + "/");
    }

    const std::vector<std::string> comments = app->m_TempFiles;
    EXPECT_TRUE(doc.DeleteTemporaryFiles());
    for (const std::string& file : comments) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_EQ(app->m_TempFiles, comments) << "the list is not emptied";

    for (const char* ext : {".mpr", ".prg", ".pps", ".cps"})
        qvtest::WriteFile(platform::fs::ReplaceExtension(db, ext), "list");
    EXPECT_TRUE(doc.DeleteTemporaryDatabase());
    EXPECT_FALSE(fs::exists(db));
    for (const char* ext : {".mpr", ".prg", ".pps", ".cps"})
        EXPECT_FALSE(fs::exists(platform::fs::ReplaceExtension(db, ext))) << ext;
    // Only the run's own files were in the folder, so it goes too.
    std::vector<std::string> left;
    if (fs::exists(OwnTemp("QVHOME_DBM")))
        for (const auto& e : fs::directory_iterator(OwnTemp("QVHOME_DBM"))) left.push_back(e.path().string());
    CQVXSysManage stored = ReadSmf(SmfPath());
    EXPECT_EQ(stored.GetSelectDbName(), system.file("PAY.dbm"));
    EXPECT_EQ(stored.GetDb(db), nullptr);
    EXPECT_NE(stored.GetDb(system.file("PAY.dbm")), nullptr);
    EXPECT_FALSE(fs::exists(OwnTemp("QVHOME_DBM"))) << left.size();
}

TEST_P(ExtractTest, ChecksBeforeTheExtraction) {
    // No selected database.
    RegisterSystem("PAY");
    EXPECT_EQ(doc.ExtractComments(), 9);
    EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0350"}));

    // Its file is missing, or was made in a form that has no comments.
    struct Case {
        const char* file;
        uint8_t create;
        const char* message;
    };
    const Case cases[] = {{"gone.dbm", 1, "MS_ADM_ERR_0224"},
                          {"made.dbm", 5, "MS_ADM_ERR_0228"},
                          {"junk.dbm", 1, "MS_ADM_ERR_0225"}};
    for (const Case& c : cases) {
        if (std::string(c.file) != "gone.dbm") qvtest::WriteFile(system.file(c.file), "not a database");
        CQVXSysManage tree;
        tree.SetSystemId("PAY");
        CQVXDatabase entry;
        entry.SetDatabase(system.file(c.file));
        entry.SetCreate(c.create);
        tree.AddDb(&entry);
        tree.SetSelectDb(system.file(c.file));
        WriteSmf(SmfPath(), tree);
        dialogs.Clear();
        EXPECT_EQ(doc.ExtractComments(), 9) << c.file;
        EXPECT_EQ(Shown(), Messages({c.message})) << c.file;
    }
}

TEST_P(ExtractTest, AFailedBuildLeavesThePreviousDatabaseSelected) {
    // The build never made the temporary database the selected one.
    CQVXDatabase previous;
    previous.SetDatabase(system.file("PAY.dbm"));
    sys.AddDb(&previous);
    RegisterSystem("PAY");
    fs::create_directories(OwnTemp("QVHOME_DBM"));
    qvtest::WriteFile(OwnTemp("QVHOME_DBM/other.txt"), "kept");
    doc.m_strTemporaryDatabase = OwnTemp("QVHOME_DBM/PAY_QVHOME.dbm");
    doc.m_strPreviousDatabase = system.file("PAY.dbm");
    EXPECT_TRUE(doc.DeleteTemporaryDatabase());
    EXPECT_TRUE(fs::exists(OwnTemp("QVHOME_DBM/other.txt"))) << "a folder with other files stays";
    EXPECT_EQ(ReadSmf(SmfPath()).GetSelectDbName(), system.file("PAY.dbm"));
}

HOME_TEST_ON_STARTING_SYSTEMS(ExtractTest);

}  // namespace
}  // namespace hometest
