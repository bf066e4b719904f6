// Team target lists and their environments, COBOL projects expanded
// through the project-manager library, and the failures of both.
#include "devlink_fixture.h"
#include "platform/fs/find.h"

namespace devlinktest {
namespace {

// Tests how a request made of text lines becomes a list of selected sources, and how that list
// expands into single entry files. The fixture writes an environment file, a project file and the
// sources they name; each test reads a request for one mode, then checks the selection or calls
// ExpandAllSources and checks entries, mode and message. Reading and expanding fail at different
// points: a refused request has m_nMode -1 straight after Read, while a bad project or an unusable
// product shows only on expansion. The requests name DEVTEAM although the section is called
// DEVTEAM-A, and its products are still found.
const char* const kEnvironment =
    "QVTEAM\n"
    "[Team DEVTEAM-A]\n"
    "[Product PAYROLL]\n"
    "Project=ACCOUNTS\n"
    "Folder=team/batch\n"
    "Product=COMMON\n"
    "File=team/MAIN.cob\n"
    "File=team/NOTE.txt\n"
    "[Product COMMON]\n"
    "Folder=team/common\n"
    "[Product SELF]\n"
    "Product=SELF\n"
    "File=team/self.cob\n"
    "[Team OTHER]\n"
    "[Product FOREIGN]\n"
    "File=team/x.cob\n"
    "[Project ACCOUNTS]\n"
    "Path=accounts/accounts.prj\n";

class TeamProject : public DevLinkTest {
protected:
    TeamProject() {
        env = Touch("team.env", kEnvironment);
        // These files must exist before a request is expanded, because the Folder lines of the
        // environment name only folders and the expected entries come from what lies in them.
        for (const char* f :
             {"team/MAIN.cob", "team/NOTE.txt", "team/self.cob", "team/x.cob", "team/batch/B1.cob",
              "team/batch/B2.cpy", "team/common/C1.cpy", "src/ACC.cob", "copy/ACCREC.cpy"})
            Touch(f);
        // Paths in the project are relative to its own folder, so ../src/ACC.cob is src/ACC.cob
        // under the work folder. ACC.cob is listed twice, which the test for repeated sources
        // relies on.
        prj = Touch("accounts/accounts.prj",
                    "QVPROJECT\nSaiOutput=yes\nProgram=../src/ACC.cob\nSource=../copy/ACCREC.cpy\n"
                    "Program=../src/ACC.cob\n");
    }
    Lines Team(const Lines& rest) const {
        Lines l{"3", env, "DEVTEAM"};
        l.insert(l.end(), rest.begin(), rest.end());
        return l;
    }
    // The temporary target lists of the project manager are all gone.
    bool NoTemporaryLists() const { return platform::fs::FindFiles(temp.str(), "*.tmp").empty(); }

    std::string env, prj;
};

// One request and the state expected after reading it. Displays and starts are checked for refused
// requests too, since these keep what was taken up to the refusal: two products leave only
// 5/1:$PAYROLL. createType is compared only when ok is 1, so refused rows just hold 0.
struct TeamCase {
    const char* what;
    int mode;
    Lines rest;  // lines 4 and later
    int ok;
    Lines displays;
    int createType;
    Lines starts;  // after the environment and the header
    const char* message;
};

TEST_F(TeamProject, TeamListsAndTheirChecks) {
    const std::string dir = Folder("dir");
    const TeamCase cases[] = {
        {"empty line 4 only informs", 3, {""}, 1, {}, 1, {}, "MS_DBM_ERR_0230"},
        {"one product on line 4 only", 3, {"$PAYROLL"}, 0, {}, 0, {}, "MS_DBM_ERR_0231"},
        {"product and folder",
         3,
         {"MAIN", "$PAYROLL", dir},
         0,
         {"5/1:$PAYROLL", "3/1:@/dir"},
         0,
         {"$PAYROLL", "MAIN"},
         "MS_DBM_ERR_0211"},
        {"product and file",
         3,
         {"MAIN", "$PAYROLL", work.file("a.cob")},
         0,
         {"5/1:$PAYROLL", "1/1:@/a.cob"},
         0,
         {"$PAYROLL", "MAIN"},
         "MS_DBM_ERR_0210"},
        {"two products",
         3,
         {"MAIN", "$PAYROLL", "$COMMON"},
         0,
         {"5/1:$PAYROLL"},
         0,
         {"$PAYROLL"},
         "MS_DBM_ERR_0208"},
        {"a product, program database", 0, {"MAIN", "$PAYROLL"}, 1, {"5/0:$PAYROLL"}, 3, {"$PAYROLL"}, ""},
        {"a product, lists", 3, {"MAIN", "$PAYROLL"}, 1, {"5/1:$PAYROLL"}, 1, {"$PAYROLL"}, ""},
        {"a project name and a folder",
         3,
         {"MAIN", "$ACCOUNTS", dir},
         1,
         {"5/1:$ACCOUNTS", "3/1:@/dir"},
         1,
         {"MAIN", "MAIN"},
         ""},
        {"a project name, program database", 0, {"MAIN", "$ACCOUNTS"}, 1, {"5/0:$ACCOUNTS"}, 1, {}, ""},
        {"an unknown name", 3, {"MAIN", "$NONE"}, 0, {"5/1:$NONE"}, 0, {"MAIN"}, "MS_DBM_ERR_0232"},
    };
    // In the expected displays the first number is the kind of selection (5 a $ name or team
    // entry, 4 a project, 3 a folder, 1 a file), and the second is 1 in the mode 3 rows and 0 in
    // the mode 0 rows.
    for (const TeamCase& c : cases) {
        auto ent = Read(c.mode, Team(c.rest));
        CQVXDatabase* db = ent->GetSelSources();
        EXPECT_EQ(ent->m_nMode, c.ok ? c.mode : -1) << c.what;
        EXPECT_EQ(Displays(db), c.displays) << c.what;
        EXPECT_EQ(ent->m_strMessage, *c.message ? Quiet(c.message) : "") << c.what;
        Lines starts{env, "DEVTEAM"};
        starts.insert(starts.end(), c.starts.begin(), c.starts.end());
        EXPECT_EQ(db->Starts(), starts) << c.what;
        EXPECT_EQ(ent->m_pTeamManager->m_strEnvironment, env);
        EXPECT_EQ(ent->m_pTeamManager->m_strHeader, "DEVTEAM");
        if (!c.ok) continue;
        EXPECT_EQ(db->GetStartType(), 3) << c.what;
        EXPECT_EQ(db->GetCreateType(), c.createType) << c.what;
        EXPECT_EQ(db->GetCreate(), c.mode == 0 ? 1 : 2) << c.what;
    }
}

TEST_F(TeamProject, TeamListNeedsTheProjectManager) {
    // The second argument tells whether the project manager is installed. Without it a team list
    // is already refused on reading, unlike a plain project, which fails only when expanded.
    SeedRegistry(1, false);
    auto ent = Read(3, Team({"MAIN", "$PAYROLL"}));
    EXPECT_EQ(ent->m_nMode, -1);
    EXPECT_EQ(ent->m_strMessage, Quiet("MS_DBM_ERR_0305"));
}

TEST_F(TeamProject, TeamOnlyAddsTheEnvironmentOfLine4) {
    auto ent = Read(3, Team({"MAIN", "$ACCOUNTS"}));
    // The result is null in both halves of this test, so it says nothing about success; the effect
    // shows in the selection, where 5/1:MAIN has been added.
    EXPECT_EQ(ent->GetTeamOnly(), nullptr);
    EXPECT_EQ(Displays(ent->GetSelSources()), Lines({"5/1:$ACCOUNTS", "5/1:MAIN"}));
    // Without an environment in the request nothing is added, even though the file lies in the
    // team folder.
    auto plain = Read(3, {"e", work.file("team/MAIN.cob")});
    EXPECT_EQ(plain->GetTeamOnly(), nullptr);
    EXPECT_EQ(Displays(plain->GetSelSources()), Lines({"1/1:@/team/MAIN.cob"}));
}

TEST_F(TeamProject, ProductExpandsIntoItsFoldersFilesProjectsAndSubProducts) {
    auto ent = Read(3, Team({"MAIN", "$PAYROLL"}));
    ASSERT_EQ(ent->m_nMode, 3);
    ASSERT_EQ(ent->GetAllSources(3), ent->GetSelSources());
    // The product's own lines come first, in file order, with COMMON expanded in place between the
    // batch folder and MAIN.cob; the sources of ACCOUNTS follow at the end. NOTE.txt gives no
    // entry. The second number is 256 for the project, 1 for a .cob and 4 for a .cpy.
    const Lines entries = {
        "4 256 @/accounts/accounts.prj", "1 1 @/team/batch/B1.cob", "1 4 @/team/batch/B2.cpy",
        "1 4 @/team/common/C1.cpy",      "1 1 @/team/MAIN.cob",     "1 1 @/src/ACC.cob",
        "1 4 @/copy/ACCREC.cpy",
    };
    EXPECT_EQ(Entries(*ent), entries);
    EXPECT_EQ(
        Acquired(ent->GetSelSources()),
        Lines({"4:@/accounts/accounts.prj", "1:@/team/batch/B1.cob", "1:@/team/batch/B2.cpy",
               "1:@/team/common/C1.cpy", "1:@/team/MAIN.cob", "1:@/src/ACC.cob", "1:@/copy/ACCREC.cpy"}));
    EXPECT_EQ(ent->m_strMessage, "");
    EXPECT_EQ(ent->m_nMode, 3);
    // This has to be an ASSERT, because the next check indexes the first manager.
    ASSERT_EQ(ent->m_ProjectManagers.size(), 1u);
    EXPECT_EQ(ent->m_ProjectManagers[0]->m_strProject, prj);
    EXPECT_EQ(ent->m_pWorkDatabase, nullptr);
    EXPECT_TRUE(NoTemporaryLists());
    // The team's sources and the project lists are gone, and so are the origins.
    for (const auto& e : ent->m_EntryFiles) EXPECT_EQ(e->m_pOrigin, nullptr) << e->m_strPath;
}

TEST_F(TeamProject, ProjectNameOfTheEnvironmentIsOneProject) {
    // A project reached through the environment is itself an entry (4 256) ahead of its sources,
    // while a project selected directly yields only its sources.
    auto ent = Read(3, Team({"MAIN", "$ACCOUNTS"}));
    ASSERT_NE(ent->ExpandAllSources(3), nullptr);
    EXPECT_EQ(Entries(*ent),
              Lines({"4 256 @/accounts/accounts.prj", "1 1 @/src/ACC.cob", "1 4 @/copy/ACCREC.cpy"}));
}

TEST_F(TeamProject, ProductOfAnotherTeamTakesNothing) {
    auto ent = Read(3, Team({"MAIN", "$FOREIGN"}));
    ASSERT_EQ(ent->m_nMode, 3);
    // The expansion goes on with what was found.
    EXPECT_EQ(ent->ExpandAllSources(3), ent->GetSelSources());
    // The selection is returned although the expansion failed, so a non-null result alone does not
    // prove success; m_nMode and the message carry the failure.
    EXPECT_EQ(ent->m_nMode, -1);
    EXPECT_EQ(ent->m_strMessage, Quiet("MS_DBM_ERR_0233"));
    EXPECT_TRUE(ent->m_EntryFiles.empty());
}

TEST_F(TeamProject, ProductHoldingItselfEnds) {
    // SELF names itself as a sub-product. The expansion has to stop at a product it is already in,
    // or this test would not return, and self.cob must still appear once.
    auto ent = Read(3, Team({"MAIN", "$SELF"}));
    ASSERT_NE(ent->ExpandAllSources(3), nullptr);
    EXPECT_EQ(Entries(*ent), Lines({"1 1 @/team/self.cob"}));
}

TEST_F(TeamProject, SelectedProjectListingASourceTwice) {
    auto ent = Read(3, {"e", prj});
    ASSERT_NE(ent->ExpandAllSources(3), nullptr);
    EXPECT_EQ(Entries(*ent), Lines({"1 1 @/src/ACC.cob", "1 4 @/copy/ACCREC.cpy"}));
    EXPECT_TRUE(NoTemporaryLists());
    // The selection itself is left as it was.
    EXPECT_EQ(Displays(ent->GetSelSources()), Lines({"4/1:@/accounts/accounts.prj"}));
}

TEST_F(TeamProject, CopyLibraryDatabaseSkipsTheProgramsOfAProject) {
    auto ent = Read(1, {"e", prj});
    ASSERT_NE(ent->ExpandAllSources(1), nullptr);
    // In mode 1 only the copy file is left of the project's two sources; ACC.cob is dropped
    // without a message.
    EXPECT_EQ(Entries(*ent), Lines({"1 4 @/copy/ACCREC.cpy"}));
}

TEST_F(TeamProject, ProgramDatabaseTakesSaiFilesFromTheProjectsFolder) {
    Touch("accounts/accounts.prj",
          "QVPROJECT\nSaiOutput=yes\nSaiFolder=../sai\nProgram=../src/ACC.cob\nSource=../copy/ACCREC.cpy\n");
    Touch("sai/ACC.sai");
    auto ent = Read(0, {"e", prj});
    ASSERT_NE(ent->ExpandAllSources(0), nullptr);
    // SaiFolder=../sai is resolved from the project's folder, and the entry pairs the program with
    // its .sai file. The copy file gives no entry in mode 0.
    EXPECT_EQ(Entries(*ent), Lines({"1 1 @/src/ACC.cob > @/sai/ACC.sai"}));

    platform::fs::RemoveFile(work.file("sai/ACC.sai"));
    // Read anew, so that nothing found by the first expansion can hide the missing .sai file. The
    // message names both the program and the file expected for it.
    auto missing = Read(0, {"e", prj});
    EXPECT_EQ(missing->ExpandAllSources(0), nullptr);
    EXPECT_EQ(missing->m_strMessage,
              Quiet("MS_DBM_ERR_0212", work.file("src/ACC.cob"), work.file("sai/ACC.sai")));
    EXPECT_TRUE(NoTemporaryLists());

    // A project that writes no SAI files cannot serve a program database.
    Touch("accounts/accounts.prj", "QVPROJECT\nProgram=../src/ACC.cob\n");
    auto none = Read(0, {"e", prj});
    EXPECT_EQ(none->ExpandAllSources(0), nullptr);
    EXPECT_EQ(none->m_strMessage, Quiet("MS_DBM_ERR_0201"));
    EXPECT_TRUE(NoTemporaryLists());
}

TEST_F(TeamProject, ProjectFailures) {
    struct Case {
        const char* what;
        std::string project;
        std::string content;  // written unless empty
        bool installed;
        std::string message;
    };
    const std::string empty = work.file("empty.prj");
    const std::string missing = work.file("missing.prj");
    const std::string bad = work.file("bad.prj");
    // The order of the checks shows in the messages: a missing file gives 0241 with or without the
    // manager, so the file is looked for first, and 0303 needs an existing project. The last case
    // fails because its first line is PROJECT and not QVPROJECT.
    const Case cases[] = {
        {"no sources", empty, "QVPROJECT\nSaiOutput=yes\n", true, Quiet("MS_DBM_ERR_0241", empty, "")},
        {"missing file", missing, "", true, Quiet("MS_DBM_ERR_0241", missing, "")},
        {"missing file, no manager", missing, "", false, Quiet("MS_DBM_ERR_0241", missing, "")},
        {"no manager", prj, "", false, Quiet("MS_DBM_ERR_0303")},
        {"not a project file", bad, "PROJECT\n", true, Quiet("MS_DBM_ERR_0220")},
    };
    for (const Case& c : cases) {
        SeedRegistry(1, c.installed);
        // Empty content leaves the disk alone: missing.prj must stay absent, and accounts.prj
        // keeps what the fixture wrote.
        if (!c.content.empty()) qvtest::WriteFile(c.project, c.content);
        auto ent = Read(3, {"e", c.project});
        // Reading accepts even a missing or malformed project as a selection of kind 4; the
        // failure belongs to the expansion below.
        ASSERT_EQ(Displays(ent->GetSelSources()), Lines({"4/1:" + Short(c.project)})) << c.what;
        EXPECT_EQ(ent->ExpandAllSources(3), nullptr) << c.what;
        EXPECT_EQ(ent->m_strMessage, c.message) << c.what;
        EXPECT_TRUE(ent->m_EntryFiles.empty()) << c.what;
        EXPECT_TRUE(NoTemporaryLists()) << c.what;
    }
}

}  // namespace
}  // namespace devlinktest
