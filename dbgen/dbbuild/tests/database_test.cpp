// Headless runs of the generation sheet: building and recording program
// databases, regeneration in place with its backup, replacement, deletion
// and moves, failures that must not be recorded, and the main window.
#include <QLabel>
#include <QWidget>

#include "dbgen/dbbuild/CProgressDlg.h"
#include "dbgen/dbbuild/CQVXDbmApi.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/saicheck/QVXSaiCheck.h"
#include "dbgen/dbbuild/tests/dbbuild_fixture.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_handle.h"

namespace dbbuildtest {
namespace {

// The analysis database's file set beside path.
std::vector<std::string> FileSet(const std::string& db) {
    // The order is fixed, as the tests index into it: 0 the database, 1 the .qfl, 2 the .log, 3
    // the report. For /d/PAY.dbm these are /d/PAY.dbm, /d/PAY.qfl, /d/PAY.log and
    // /d/FileList(PAY).TXT. The module lists such as .mpr and .prg are not part of it.
    const std::string folder = fs::path(db).parent_path().string(), stem = fs::path(db).stem().string();
    return {db, platform::fs::ReplaceExtension(db, ".qfl"), platform::fs::ReplaceExtension(db, ".log"),
            folder + "/FileList(" + stem + ").TXT"};
}

std::string Lines(const std::vector<std::string>& lines) {
    // Every line gets an LF, the last one too, which is how the module lists are written. No lines
    // give empty text.
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

using DatabaseTest = DbBuildTest;

TEST_F(DatabaseTest, QuietRunBuildsTheFileSetAndModuleListsAndRecordsTheDatabase) {
    const std::vector<std::string> sai = MakeProgramSai();
    const std::string list = TargetList(sai);
    auto sheet = QuietSheet(0, list);
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    EXPECT_FALSE(fs::exists(list));  // the target list is read and deleted
    const std::string db = dbs.file("PAY.dbm");
    PrepareBuild(*sheet, db);
    ASSERT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
    for (const std::string& f : FileSet(db)) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_GT(fs::file_size(db), 0u);
    EXPECT_EQ(sheet->ExistDbFile(sheet->m_pExpInterface->m_pDatabase.get()), 1);

    const std::string main = src.file("prog/PAYMAIN.cob"), calc = src.file("prog/PAYCALC.cob");
    // The .mpr list holds the main program alone, while .prg holds both programs.
    EXPECT_EQ(qvtest::ReadFile(platform::fs::ReplaceExtension(db, ".mpr")), Lines({main}));
    const std::string prg = qvtest::ReadFile(platform::fs::ReplaceExtension(db, ".prg"));
    // The order of the programs is left open, so either one is accepted.
    EXPECT_TRUE(prg == Lines({main, calc}) || prg == Lines({calc, main})) << prg;
    // Both programs lie in one folder, which is listed once. The .cps list does the same for the
    // folder of the copy members.
    EXPECT_EQ(qvtest::ReadFile(platform::fs::ReplaceExtension(db, ".pps")), Lines({src.file("prog")}));
    EXPECT_EQ(qvtest::ReadFile(platform::fs::ReplaceExtension(db, ".cps")), Lines({src.file("copy")}));

    ASSERT_EQ(sheet->SaveSmf(), 1) << sheet->m_strLastMessage;
    sheet.reset();
    // The system is read again from its file after the sheet is gone, so the checks see what
    // SaveSmf stored and not what the sheet had in memory.
    auto tree = ReadSystem();
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(tree->GetSelectDbName(), db);
    // Create kind 1 marks a database of programs; the copy-library test expects 2 and the
    // project-only test below 5.
    EXPECT_EQ(entry->GetCreate(), 1);
    EXPECT_EQ(entry->GetAllDbSource()->size(), 2u);
}

TEST_F(DatabaseTest, RegenerationInPlaceThatFailsBringsTheOldDatabaseBack) {
    const std::string db = BuildProgramDb();
    std::vector<std::string> before;
    // These five must come back byte for byte. The report is checked for its presence alone.
    const std::vector<std::string> kept = {
        db, platform::fs::ReplaceExtension(db, ".qfl"), platform::fs::ReplaceExtension(db, ".log"),
        platform::fs::ReplaceExtension(db, ".mpr"), platform::fs::ReplaceExtension(db, ".prg")};
    for (const std::string& f : kept) before.push_back(qvtest::ReadFile(f));
    // The second run can read none of its SAI files.
    qvtest::WriteFile(src.file("prog/PAYCALC.sai"), "KSAI damaged");
    qvtest::WriteFile(src.file("prog/PAYMAIN.sai"), "");

    auto tree = ReadSystem();
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_bQuiet = 1;
    sheet->m_bHideProgress = 1;
    // Regeneration starts from the recorded entry instead of a target list: the sheet gets the
    // system tree and the entry, and the information page builds the interface from them. The
    // expansion and the work folder are then set by hand.
    sheet->SetRemakeMode(tree.get(), entry);
    ASSERT_TRUE(sheet->HasCatalogues());
    sheet->m_pInfoPage->PrepareRemakeInterface();
    CQVXEntInterface* ent = sheet->m_pOwnInterface;
    ASSERT_NE(ent, nullptr);
    ent->m_nMode = 0;
    ASSERT_NE(ent->ExpandAllSources(0), nullptr);
    sheet->m_pExpInterface = sheet->m_pWorkInterface = ent;
    sheet->m_strWorkFolder = work.str() + "/";
    sheet->m_pNamePage->m_strDbPath = db;

    EXPECT_EQ(sheet->CreateDbase(), 0);
    // The message is expected to contain the text of UnreadSaiText, which gives path, colon and
    // reason for a file that could not be read.
    EXPECT_EQ(sheet->m_strLastMessage,
              QuietText("MS_DBM_ERR_0244",
                        QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0244"), {sheet->UnreadSaiText()})));
    EXPECT_NE(sheet->m_strLastMessage.find(src.file("prog/PAYCALC.sai") + ": "), std::string::npos);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(qvtest::ReadFile(kept[i]), before[i]) << kept[i];
    EXPECT_TRUE(fs::exists(FileSet(db)[3]));
    // The old files are kept in the work folder while the new build runs. An empty folder shows
    // that they were moved back and not merely copied.
    EXPECT_TRUE(fs::is_empty(work.path())) << "the backup is gone";
    EXPECT_EQ(sheet->SaveSmf(), 0);  // nothing was built, nothing is recorded

    // Mended, the regeneration goes through and the backup is removed.
    Compile(src.file("prog/PAYCALC.cob"), src.file("copy"));
    Compile(src.file("prog/PAYMAIN.cob"), src.file("copy"));
    // The same sheet is used again, so a failed run must leave no state behind that blocks the
    // next one.
    EXPECT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
    EXPECT_TRUE(fs::is_empty(work.path()));
    for (const std::string& f : FileSet(db)) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(tree->GetDb(db)->GetAllDbSource()->size(), 2u);
}

TEST_F(DatabaseTest, RegenerationOfADatabaseInTheWorkFolderIsRefused) {
    const std::vector<std::string> sai = MakeProgramSai();
    auto first = QuietSheet(0, TargetList(sai));
    ASSERT_EQ(first->InitialDbase(), 1);
    // The database is built in the work folder itself, where a regeneration puts the backup of the
    // old files. Originals and backup would share one place, so the run is refused before anything
    // is touched.
    const std::string db = work.file("PAY.dbm");
    PrepareBuild(*first, db);
    ASSERT_EQ(first->CreateDbase(), 1);
    ASSERT_EQ(first->SaveSmf(), 1);
    first.reset();

    auto tree = ReadSystem();
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_bQuiet = 1;
    sheet->m_bHideProgress = 1;
    sheet->SetRemakeMode(tree.get(), tree->GetDb(db));
    sheet->m_strWorkFolder = work.str() + "/";
    EXPECT_EQ(sheet->CreateDbase(), 0);
    EXPECT_EQ(sheet->m_strLastMessage,
              QuietText("MS_DBM_ERR_0422", QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0422"), {"0"})));
    for (const std::string& f : FileSet(db)) EXPECT_TRUE(fs::exists(f)) << f;
}

TEST_F(DatabaseTest, AFailedBuildIsNeverRecorded) {
    std::vector<std::string> sai = MakeProgramSai();
    // The files are spoiled after they were made, so their paths are valid and the failure comes
    // from reading the contents.
    for (const std::string& f : sai) qvtest::WriteFile(f, "not a SAI file");
    auto sheet = QuietSheet(0, TargetList(sai));
    ASSERT_EQ(sheet->InitialDbase(), 1);
    const std::string db = dbs.file("PAY.dbm");
    PrepareBuild(*sheet, db);
    EXPECT_EQ(sheet->CreateDbase(), 0);
    EXPECT_NE(sheet->m_strLastMessage.find(sjis("種別：")), std::string::npos);
    // SaveSmf refuses when the last build failed. This keeps an entry without a database out of
    // the management file even if a caller ignores the result of CreateDbase.
    EXPECT_EQ(sheet->SaveSmf(), 0);
    sheet.reset();
    auto tree = ReadSystem();
    EXPECT_EQ(tree->GetDb(db), nullptr);
    EXPECT_TRUE(tree->GetAllDb()->empty());
    EXPECT_FALSE(fs::exists(db));
    EXPECT_FALSE(fs::exists(FileSet(db)[2])) << "the acquisition list of the failed build is removed";
}

// Two good SAI files and one damaged one: the good programs are built and
// recorded, the damaged file is named with its reason, the result is partial.
TEST_F(DatabaseTest, ADamagedSaiIsLeftOutAndNamedWithItsReason) {
    std::vector<std::string> sai = MakeProgramSai();
    const std::string good = qvtest::ReadFile(sai[1]);
    ASSERT_GT(good.size(), 40u);
    // Half of a good file begins like a real one and breaks off, which is harder to notice than
    // foreign contents. The length check above makes sure that something worth cutting is there.
    const std::string bad = Write("prog/BROKEN.sai", good.substr(0, good.size() / 2));
    // The damaged file goes between the two good ones, so the build has to carry on after it to
    // reach the second good program.
    sai.insert(sai.begin() + 1, bad);
    // The automatic run goes first: the quiet one then replaces its database
    // of the same sources without a question.
    for (int automatic : {1, 0}) {
        // InitialDbase deletes the target list it reads, so each pass writes a new one.
        auto sheet = QuietSheet(0, TargetList(sai));
        sheet->m_bQuiet = !automatic;
        sheet->m_bAutomatic = automatic;
        ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
        const std::string db = dbs.file(automatic ? "AUTO.dbm" : "PAY.dbm");
        PrepareBuild(*sheet, db);
        // Partial is a result of its own beside 1 for a full build and 0 for a failed one. A
        // caller that tests for 1 alone would take this database for a failure, although SaveSmf
        // records it below.
        ASSERT_EQ(sheet->CreateDbase(), QVX_CREATE_PARTIAL) << sheet->m_strLastMessage;
        ASSERT_EQ(sheet->m_pNamePage->m_UnreadSai.size(), 1u);
        const QVXUnreadSai& unread = sheet->m_pNamePage->m_UnreadSai[0];
        EXPECT_EQ(unread.m_strPath, bad);
        EXPECT_GT(unread.m_strReason.size(), 5u);
        const std::string line = bad + ": " + unread.m_strReason;
        const std::string text = QVXDbFormatMessage(CatalogueText("MS_DBM_0011"), {line});
        // An automatic run keeps the plain message text, while a quiet run keeps it in the form
        // that QuietText builds with the message id.
        EXPECT_EQ(sheet->m_strLastMessage, automatic ? text : QuietText("MS_DBM_0011", text));

        const std::string main = src.file("prog/PAYMAIN.cob"), calc = src.file("prog/PAYCALC.cob");
        const std::string prg = qvtest::ReadFile(platform::fs::ReplaceExtension(db, ".prg"));
        EXPECT_TRUE(prg == Lines({main, calc}) || prg == Lines({calc, main})) << prg;
        const std::string report = qvtest::ReadFile(FileSet(db)[3]);
        // A file that was left out must not appear in the report either, or the report would claim
        // a program that the database does not hold.
        EXPECT_EQ(report.find("BROKEN"), std::string::npos) << report;
        EXPECT_NE(report.find("PAYCALC"), std::string::npos) << report;

        ASSERT_EQ(sheet->SaveSmf(), 1) << sheet->m_strLastMessage;
        sheet.reset();
        auto tree = ReadSystem();
        ASSERT_NE(tree->GetDb(db), nullptr);
    }
}

// The progress window's end state names the files the build left out.
TEST_F(DatabaseTest, TheProgressWindowNamesTheFilesLeftOut) {
    std::vector<std::string> sai = MakeProgramSai();
    const std::string bad = Write("prog/BROKEN.sai", "KSAI damaged");
    sai.push_back(bad);
    auto sheet = QuietSheet(0, TargetList(sai));
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    PrepareBuild(*sheet, dbs.file("PAY.dbm"));
    CProgressDlg dialog(0, std::string());
    dialog.m_pSheet = sheet.get();
    dialog.m_nAutoCloseMs = 0;
    ASSERT_EQ(dialog.Create(nullptr), 1);
    auto* status = platform::ui::FindControlAs<QLabel>(&dialog, CProgressDlg::IDC_STATUS);
    ASSERT_NE(status, nullptr);
    // The end texts are set when the dialog first sees the ended worker.
    const QString running = status->text();
    while (!dialog.WaitForWorker() && status->text() == running) {
    }
    ASSERT_FALSE(sheet->m_pNamePage->HasError()) << sheet->m_pNamePage->GetError();
    const std::string shown = platform::ui::FromQString(status->text());
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // text begins with the partial status, followed by the files on lines of their own.
    EXPECT_EQ(shown.rfind(QVXDbString(IDS_DBB_STATUS_PARTIAL) + "\n", 0), 0u) << shown;
    EXPECT_NE(shown.find(bad + ": " + sheet->m_pNamePage->m_UnreadSai.at(0).m_strReason), std::string::npos)
        << shown;
}

// Nothing readable: the build fails, names every file, and the database
// already at that place stays byte for byte.
TEST_F(DatabaseTest, ABuildOfOnlyDamagedSaiFilesFailsAndKeepsTheOldDatabase) {
    const std::string db = BuildProgramDb();
    // With the four module lists added, eight files are compared, so a build that fails late,
    // after writing some lists, would be noticed too.
    std::vector<std::string> kept = FileSet(db);
    for (const char* ext : {".mpr", ".prg", ".pps", ".cps"})
        kept.push_back(platform::fs::ReplaceExtension(db, ext));
    std::vector<std::string> before;
    for (const std::string& f : kept) before.push_back(qvtest::ReadFile(f));

    // This is a new build aimed at an existing path, not a regeneration, and the old files must be
    // protected all the same. One SAI file has false contents, the other is a good one cut to 30
    // bytes.
    const std::vector<std::string> sai = {src.file("prog/PAYMAIN.sai"), src.file("prog/PAYCALC.sai")};
    qvtest::WriteFile(sai[0], "KSAI damaged");
    qvtest::WriteFile(sai[1], qvtest::ReadFile(sai[1]).substr(0, 30));
    auto sheet = QuietSheet(0, TargetList(sai));
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    PrepareBuild(*sheet, db);
    EXPECT_EQ(sheet->CreateDbase(), QVX_CREATE_FAILED);
    ASSERT_EQ(sheet->m_pNamePage->m_UnreadSai.size(), 2u);
    const std::string text = QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0244"), {sheet->UnreadSaiText()});
    EXPECT_EQ(sheet->m_strLastMessage, QuietText("MS_DBM_ERR_0244", text));
    for (const std::string& f : sai) EXPECT_NE(text.find(f + ": "), std::string::npos) << f;
    // Text is compared and not just presence, because a failed build that left new or empty files
    // under the old names would pass a test for existence.
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(qvtest::ReadFile(kept[i]), before[i]) << kept[i];
    EXPECT_EQ(sheet->SaveSmf(), 0);
}

TEST_F(DatabaseTest, TheMainWindowIsEnabledAgainAfterSuccessAndFailure) {
    QWidget main;
    const platform::ui::WindowHandle handle = platform::ui::GetWindowHandle(&main);
    std::string reg = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\";
    // The main window is found through its handle, stored in the registry as decimal text. The
    // build disables that window while it runs, so each way out of CreateDbase has to enable it
    // again.
    reg += std::string(CQVXRegAccess::kProductKey) + "\\QVHOME]\n\"hTopDlg\"=\"" + std::to_string(handle) +
           "\"\n";
    ASSERT_EQ(platform::registry::ImportRegText(reg), 0);

    for (bool damaged : {false, true}) {
        // Compiled anew in each pass, so the second one starts from good files before it spoils
        // them.
        std::vector<std::string> sai = MakeProgramSai();
        if (damaged)
            for (const std::string& f : sai) qvtest::WriteFile(f, "KSAI");
        auto sheet = QuietSheet(0, TargetList(sai));
        sheet->m_bQuiet = 0;
        // Automatic and not quiet, so the message is recorded without the quiet form. SaveSmf is
        // not called, so the first pass leaves no recorded database for the second to replace.
        sheet->m_bAutomatic = 1;
        ASSERT_EQ(sheet->InitialDbase(), 1);
        const std::string db = dbs.file(damaged ? "BAD.dbm" : "GOOD.dbm");
        PrepareBuild(*sheet, db);
        EXPECT_EQ(sheet->CreateDbase(), damaged ? 0 : 1);
        EXPECT_TRUE(main.isEnabled()) << damaged;
        if (damaged) {
            // Automatic runs record the text that was shown.
            EXPECT_EQ(sheet->m_strLastMessage,
                      QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0244"), {sheet->UnreadSaiText()}));
            EXPECT_NE(sheet->m_strLastMessage.find(sai[0] + ": "), std::string::npos);
        }
    }
}

TEST_F(DatabaseTest, ASecondDatabaseOfTheSameProjectReplacesTheFirstInQuietRuns) {
    MakeProgramSai();
    const std::string project = src.file("prog/PAY.prj");
    // Writes the list again for each run, since InitialDbase deletes it. Its lines are "1", the
    // project's path, "yes" and then the sources, each with a "0" directly before its path.
    auto projectList = [&] {
        const std::string path = temp.file("project.txt");
        qvtest::WriteFile(path, "1\r\n" + project + "\r\nyes\r\n0" + src.file("prog/PAYMAIN.cob") + "\r\n0" +
                                    src.file("prog/PAYCALC.cob") + "\r\n");
        return path;
    };
    auto first = QuietSheet(0, projectList());
    ASSERT_EQ(first->InitialDbase(), 1) << first->m_strLastMessage;
    EXPECT_EQ(first->m_nGenMode, QVX_GEN_NEW);
    const std::string old = dbs.file("OLD.dbm");
    PrepareBuild(*first, old);
    first->m_pOwnInterface->m_pDatabase->SetCreateType(2);
    ASSERT_EQ(first->CreateDbase(), 1);
    ASSERT_EQ(first->SaveSmf(), 1);
    first.reset();

    auto second = QuietSheet(0, projectList());
    ASSERT_EQ(second->InitialDbase(), 1) << second->m_strLastMessage;
    // The target list names the project of a database already recorded, so the mode becomes
    // replacement. The quiet run takes this without a question and leaves the message as a record,
    // before anything is built.
    EXPECT_EQ(second->m_nGenMode, QVX_GEN_REPLACE);
    EXPECT_EQ(second->m_strLastMessage,
              QuietText("MS_DBM_0006", QVXDbFormatMessage(CatalogueText("MS_DBM_0006"), {"0"})));
    const std::string now = dbs.file("NEW.dbm");
    PrepareBuild(*second, now);
    second->m_pOwnInterface->m_pDatabase->SetCreateType(2);
    ASSERT_EQ(second->CreateDbase(), 1);
    // The old database stays until the system no longer names it.
    EXPECT_TRUE(fs::exists(old));
    // The old files go after the new entry is stored. If the build or the saving failed, the
    // system would still name a database that exists.
    ASSERT_EQ(second->SaveSmf(), 1);
    for (const std::string& f : FileSet(old)) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(platform::fs::ReplaceExtension(old, ".mpr")));
    for (const std::string& f : FileSet(now)) EXPECT_TRUE(fs::exists(f)) << f;
    second.reset();
    auto tree = ReadSystem();
    EXPECT_EQ(tree->GetDb(old), nullptr);
    EXPECT_NE(tree->GetDb(now), nullptr);
    EXPECT_EQ(tree->GetAllDb()->size(), 1u);
}

TEST_F(DatabaseTest, DeletionRemovesTheFileSetAndReportsALibraryRefusal) {
    const std::string db = BuildProgramDb();
    // The .cri file is not made by the build, so it is put there by hand to show that deletion
    // takes it along.
    qvtest::WriteFile(platform::fs::ReplaceExtension(db, ".cri"), "cri");
    auto tree = ReadSystem();
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    {
        CQVXDbPropSheet sheet;
        sheet.m_bQuiet = 1;
        // Deletion works on the files and leaves the entry in the tree, which is why the same
        // entry can be used again in the next block.
        EXPECT_EQ(sheet.DelDatabase(tree.get(), entry), 0) << sheet.m_strLastMessage;
    }
    for (const std::string& f : FileSet(db)) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(platform::fs::ReplaceExtension(db, ".cri")));
    {
        // Nothing left to delete: the library's object failure is reported.
        CQVXDbPropSheet sheet;
        sheet.m_bQuiet = 1;
        // With the files gone, the library itself refuses. The result is -1 and its error number 7
        // goes into the message.
        EXPECT_EQ(sheet.DelDatabase(tree.get(), entry), -1);
        EXPECT_EQ(sheet.m_strLastMessage,
                  QuietText("MS_DBM_ERR_0801", QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0801"), {"7"})));
    }
}

TEST_F(DatabaseTest, DeletionWithoutCompanionOrAcquisitionArchiveSucceeds) {
    const std::string db = BuildProgramDb();
    // The .qfl and the .log may be missing without making the deletion fail; the block above shows
    // that a missing database does.
    fs::remove(platform::fs::ReplaceExtension(db, ".qfl"));
    fs::remove(platform::fs::ReplaceExtension(db, ".log"));
    qvtest::WriteFile(dbs.file("CaiList(PAY).txt"), "x");
    auto tree = ReadSystem();
    CQVXDbPropSheet sheet;
    sheet.m_bQuiet = 1;
    EXPECT_EQ(sheet.DelDatabase(tree.get(), tree->GetDb(db)), 0) << sheet.m_strLastMessage;
    for (const std::string& f : {db, FileSet(db)[3], dbs.file("CaiList(PAY).txt")})
        EXPECT_FALSE(fs::exists(f)) << f;
}

TEST_F(DatabaseTest, MoveCarriesTheFileSetAndNeverOverwrites) {
    const std::string db = BuildProgramDb();
    qvtest::TempDir other;
    const std::string target = other.file("PAY.dbm");
    auto tree = ReadSystem();
    CQVXDatabase* entry = tree->GetDb(db);
    {
        CQVXDbPropSheet sheet;
        sheet.m_bQuiet = 1;
        sheet.m_bHideProgress = 1;
        // The move returns 0 on success, as deletion does. It changes the files and leaves the
        // tree alone, so the caller must give the entry its new path and store the system.
        EXPECT_EQ(sheet.MoveDatabase(tree.get(), entry, target), 0) << sheet.m_strLastMessage;
    }
    for (const std::string& f : FileSet(target)) EXPECT_TRUE(fs::exists(f)) << f;
    for (const std::string& f : FileSet(db)) EXPECT_FALSE(fs::exists(f)) << f;
    // The report contains the path of its database, so it has to be written again and cannot just
    // be moved.
    EXPECT_NE(qvtest::ReadFile(FileSet(target)[3]).find(target), std::string::npos)
        << "the report names the database at its new place";
    EXPECT_EQ(tree->GetDb(db), entry) << "the system tree is the caller's to change";

    // Back onto a place that holds a database file already: refused.
    qvtest::WriteFile(db, "someone else's");
    // The tree's entry still names the old place. A copy with the new path describes where the
    // files are now, so the move back starts from the right set.
    CQVXDatabase moved(*entry);
    moved.SetDatabase(target);
    CQVXDbPropSheet sheet;
    sheet.m_bQuiet = 1;
    sheet.m_bHideProgress = 1;
    // The check of the target comes before any file is moved: the foreign file keeps its contents
    // and the whole set is still at its place.
    EXPECT_EQ(sheet.MoveDatabase(tree.get(), &moved, db), -1);
    EXPECT_EQ(sheet.m_strLastMessage,
              QuietText("MS_DBM_ERR_0418", QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0418"), {"0"})));
    EXPECT_EQ(qvtest::ReadFile(db), "someone else's");
    for (const std::string& f : FileSet(target)) EXPECT_TRUE(fs::exists(f)) << f;
}

TEST_F(DatabaseTest, AProjectOnlyDatabaseIsAnEmptyFileWithItsDefinitionList) {
    const std::string hlv = Write("gui/PAYMENU.hlv", "project");
    // Without a program there is no SAI file to analyse, so the library has nothing to build and
    // the database is a file of zero bytes.
    auto sheet = QuietSheet(0, TargetList({hlv}));
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    const std::string db = dbs.file("GUI.dbm");
    PrepareBuild(*sheet, db);
    ASSERT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
    CQVXDatabase* entry = sheet->m_pExpInterface->m_pDatabase.get();
    EXPECT_EQ(entry->GetCreate(), 5);
    EXPECT_EQ(fs::file_size(db), 0u);
    EXPECT_FALSE(fs::exists(platform::fs::ReplaceExtension(db, ".qfl")));
    // The definition list takes the place of the analysis data: a heading line with a version,
    // then the path of the project, each ended by CR LF.
    EXPECT_EQ(qvtest::ReadFile(platform::fs::ReplaceExtension(db, ".dbp")), "QVDBP 1\r\n" + hlv + "\r\n");
    // Probing must accept this set although it has no .qfl, because an empty database goes with a
    // .dbp file instead.
    EXPECT_EQ(sheet->ExistDbFile(entry), 1);
    EXPECT_EQ(qvtest::ReadFile(platform::fs::ReplaceExtension(db, ".mpr")), "");
    EXPECT_EQ(sheet->m_pNamePage->DeleteDatabaseFiles(entry), 1);
    for (const std::string& f : {db, platform::fs::ReplaceExtension(db, ".dbp")})
        EXPECT_FALSE(fs::exists(f)) << f;
}

TEST_F(DatabaseTest, ProbingNeedsEveryFileOfTheSet) {
    const std::string db = BuildProgramDb();
    auto tree = ReadSystem();
    CQVXDatabase* entry = tree->GetDb(db);
    CQVXDbPropSheet sheet;
    EXPECT_EQ(sheet.ExistDbFile(entry), 1);
    for (const std::string& f : {FileSet(db)[3], FileSet(db)[1]}) {
        // Each file is put back before the next is removed, so every refusal is caused by exactly
        // one missing file.
        const std::string bytes = qvtest::ReadFile(f);
        fs::remove(f);
        EXPECT_EQ(sheet.ExistDbFile(entry), 0) << f;
        qvtest::WriteFile(f, bytes);
    }
    // A .dbp file belongs to an empty database. Beside one with contents it contradicts the rest
    // of the set, and probing refuses although no file is missing.
    qvtest::WriteFile(platform::fs::ReplaceExtension(db, ".dbp"), "junk");
    EXPECT_EQ(sheet.ExistDbFile(entry), 0);
}

TEST_F(DatabaseTest, PreparationRefusesSystemsItCannotUse) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* id;
    } cases[] = {
        {"default system", [&] { RegisterSystem("Default", 0, ""); }, "MS_PIK_0105"},
        {"registered without password", [&] { RegisterSystem("PAY", 1, ""); }, "MS_ADM_ERR_0201"},
        {"password differs",
         [&] {
             // Registers the system with one password and then stores another in the management
             // file, so the two no longer agree.
             RegisterSystem("PAY", 1, "stored");
             sys.SetPassWord("other");
             WriteSmf(SmfPath(), sys);
         },
         "MS_COM_0110"},
        {"no management file",
         [&] {
             RegisterSystem("PAY", 0, "");
             fs::remove(SmfPath());
         },
         "MS_PIK_ERR_0202"},
    };
    for (const Case& c : cases) {
        c.setUp();
        // The SAI file named here is not created. The system is checked before the sources, so the
        // expected message is about the system and not about the missing file.
        auto sheet = QuietSheet(0, TargetList({src.file("x.sai")}));
        EXPECT_EQ(sheet->InitialDbase(), 0) << c.name;
        EXPECT_EQ(sheet->m_strLastMessage, QuietText(c.id, QVXDbFormatMessage(CatalogueText(c.id), {"0"})))
            << c.name;
    }
}

TEST_F(DatabaseTest, ALockedManagementFileIsReported) {
    CQVXSmfAccess holder;
    // The file stays open in holder until the end of the test, so the sheet meets a file in use,
    // which has a message different from that of a missing one.
    ASSERT_EQ(holder.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 1), 0);
    auto sheet = QuietSheet(0, TargetList({src.file("x.sai")}));
    EXPECT_EQ(sheet->InitialDbase(), 0);
    EXPECT_EQ(sheet->m_strLastMessage,
              QuietText("MS_COM_0109", QVXDbFormatMessage(CatalogueText("MS_COM_0109"), {"0"})));
}

}  // namespace
}  // namespace dbbuildtest
