// Extension matching, catalogue formatting, the classification of entry
// files, their SAI paths and the duplicate rule of the entry list.
#include <memory>

#include "dbgen/devlink/CQVXGarnockAPI.h"
#include "dbgen/devlink/CQVXProjectAPI.h"
#include "devlink_fixture.h"

namespace devlinktest {
namespace {

// Checks the text helpers on literal values first, then entry classification, the search for SAI
// files and the entry list through a quiet interface, and last the library bindings. The first
// three tests need no fixture. The others get a fresh interface and a temporary work folder each,
// so files and messages do not carry over between tests. Refusals are checked by comparing the
// whole text left in m_strMessage with the one Quiet builds.
TEST(MatchExtension, QuotedItemsAndPlainLists) {
    struct Case {
        const char* list;
        const char* ext;
        int match;
    };
    // A list without quotes is one item: "cob,cbl" becomes a single quoted text, so "cob" is not
    // found in it but "cob,cbl" is. The closing quotes stop "cob" from matching inside "cobol". An
    // empty extension is refused before the search, since it would otherwise match the empty item
    // in the list of the twelfth row.
    const Case cases[] = {
        {"\"cbl\",\"cob\"", "cob", 1},
        {"\"cbl\",\"cob\"", "COB", 1},
        {"COB", "cob", 1},
        {"\"cobol\"", "cob", 0},
        {"\"cob\"", "cobol", 0},
        {"cob", "co", 0},
        {"\"cbl\", \"cob\"", "cob", 1},
        {"\"cbl\",\"cob\"", "cbl\",\"cob", 1},  // the list is one text
        {"", "", 0},
        {"", "cob", 0},
        {"\"cob\"", "", 0},
        {"\"\",\"cob\"", "", 0},
        {"cob,cbl", "cob", 0},
        {"cob,cbl", "cob,cbl", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchExtension(c.list, c.ext), c.match) << c.list << " / " << c.ext;
    // Case folding leaves trail bytes alone: "ソ" holds 0x5C, "ア" and "a" differ.
    EXPECT_EQ(MatchExtension("\"" + sjis("ソース") + "\"", sjis("ソース")), 1);
    // 0x41 and 0x61 are trail bytes here. Folding byte by byte would turn the first into the
    // second and make two different characters match.
    EXPECT_EQ(MatchExtension("\"\x83\x41\"", "\x83\x61"), 0);
}

TEST(ExtensionText, AfterTheLastDotOfTheName) {
    EXPECT_EQ(QVXGetExtensionText("/a/b.c/NAME.Cob"), "Cob");
    // The last dot belongs to the folder b.c, before the start of the file name, so it does not
    // count.
    EXPECT_EQ(QVXGetExtensionText("/a/b.c/README"), "");
    EXPECT_EQ(QVXGetExtensionText("x.tar.gz"), "gz");
    EXPECT_EQ(QVXGetExtensionText("x."), "");
}

TEST(FormatMessageText, ParametersAreNeverFormats) {
    EXPECT_EQ(QVXFormatMessageText("a %s b %s c", "1", "2", 2), "a 1 b 2 c");
    // The parameter's own "%s%d%n" is copied out and not scanned again. With a count of 1 the
    // second "%s" becomes empty, which leaves the trailing space.
    EXPECT_EQ(QVXFormatMessageText("a %s b %s", "%s%d%n", "", 1), "a %s%d%n b ");
    EXPECT_EQ(QVXFormatMessageText("100%% %s %d", "x", "", 1), "100% x %d");
    EXPECT_EQ(QVXFormatMessageText("no parameter", "x", "y", 2), "no parameter");
    EXPECT_EQ(QVXFormatMessageText("%s %s %s", "1", "2", 2), "1 2 ");
    // A "%" at the very end has no byte after it to examine and is copied as it is.
    EXPECT_EQ(QVXFormatMessageText("%", "1", "", 1), "%");
}

class EntryFiles : public DevLinkTest {
protected:
    void SetUp() override {
        // Quiet is 1, so messages are composed into m_strMessage and no dialog waits for an
        // answer.
        ent = std::make_unique<CQVXEntInterface>(nullptr, 1);
        ent->SetSysManageExt(&sys);
    }
    std::unique_ptr<CQVXEntInterface> ent;
};

TEST_F(EntryFiles, ClassifiedByExtensionAgainstTheSystemsLists) {
    struct Case {
        const char* name;
        int expandMode;
        int ok;
        int type, kind;
        const char* message;  // quiet text's id, "" when none
    };
    // The lists of the fixture do not name HLV, PRJ or SAI, yet these are recognised. Copy
    // libraries and definitions expect type 1 like programs, and only the kind tells them apart.
    // An unknown extension raises a different message in expand mode 3 than in mode 1.
    const Case cases[] = {
        {"A.COB", 3, 1, 1, 1, ""},
        {"A.cbl", 3, 1, 1, 1, ""},
        {"C.CLS", 3, 1, 1, 2, ""},
        {"M.mtd", 3, 1, 1, 2, ""},
        {"K.cpy", 3, 1, 1, 4, ""},
        {"F.fdd", 3, 1, 1, 8, ""},
        {"S.smd", 3, 1, 1, 16, ""},
        {"P.pmd", 3, 1, 1, 16, ""},
        {"G.HLV", 3, 1, 6, 64, ""},
        {"J.Prj", 3, 1, 4, 256, ""},
        {"X.SAI", 1, 1, 2, 256, ""},
        {"A.COBOL", 1, 0, 0, 0, "MS_DBM_ERR_0242"},
        {"README", 1, 0, 0, 0, "MS_DBM_ERR_0242"},
        {"A.COBOL", 3, 0, 0, 0, "MS_DBM_ERR_0243"},
    };
    for (const Case& c : cases) {
        // Without this a text left by one row would be compared with the expectation of the next.
        ent->m_strMessage.clear();
        CQVXEntEntryFiles e;
        const std::string path = work.file(c.name);
        EXPECT_EQ(e.AddEntryFiles(ent.get(), nullptr, path.c_str(), "", c.expandMode), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(e.m_bySourceType, c.type) << c.name;
            EXPECT_EQ(e.m_nKind, c.kind) << c.name;
            EXPECT_EQ(e.m_strPath, path);
        }
        // A.COBOL expects its extension as the parameter, giving "[COBOL|]". README has no
        // extension, so the expected text keeps both "%s" marks.
        const std::string ext = QVXGetExtensionText(c.name);
        const std::string expected = !*c.message   ? ""
                                     : ext.empty() ? Quiet(c.message)
                                                   : Quiet(c.message, ext, "");
        EXPECT_EQ(ent->m_strMessage, expected) << c.name;
    }
}

TEST_F(EntryFiles, AnExtensionInTwoListsGivesBothKinds) {
    sys.GetSysOption()->GetSysOpSourceExt()->SetCobolCopyExt("\"cpy\",\"cob\"");
    // The interface holds the extension lists as strings of its own, so the changed list is handed
    // over again.
    ent->SetSysManageExt(&sys);
    CQVXEntEntryFiles e;
    ASSERT_EQ(e.AddEntryFiles(ent.get(), nullptr, work.file("A.cob").c_str(), "", 3), 1);
    // 5 is the program bit 1 plus the copy bit 4, as "cob" now stands in both lists.
    EXPECT_EQ(e.m_nKind, 5);
    EXPECT_EQ(e.m_bySourceType, 1);
}

TEST_F(EntryFiles, SaiFileIsItsOwnSaiPathAndNeedsNoFolder) {
    CQVXEntEntryFiles e;
    const std::string path = work.file("missing/X.SAI");
    // Neither the folder of the file nor the SAI folder exists, and expand mode 0 still accepts
    // the entry.
    ASSERT_EQ(e.AddEntryFiles(ent.get(), nullptr, path.c_str(), "/no/such/folder", 0), 1);
    EXPECT_EQ(e.m_strSaiPath, path);
    EXPECT_EQ(e.m_bySourceType, 2);
}

TEST_F(EntryFiles, ProgramDatabaseNeedsTheSaiFile) {
    const std::string source = Touch("src/PAY.cob");
    // Beside the source, found whatever the case of its extension.
    {
        const std::string sai = Touch("src/PAY.SAI");
        CQVXEntEntryFiles e;
        ASSERT_EQ(e.AddEntryFiles(ent.get(), nullptr, source.c_str(), "", 0), 1);
        EXPECT_EQ(e.m_strSaiPath, sai);
        EXPECT_EQ(e.m_strFileName, "PAY.cob");
        EXPECT_EQ(e.m_strFolder, work.file("src"));
        // If this file stayed, it would be found beside the source and the refusal below would not
        // happen.
        platform::fs::RemoveFile(sai);
    }
    // In the project's SAI folder, with or without its separator.
    const std::string sai = Touch("sai/PAY.sai");
    for (const std::string& folder : {work.file("sai"), work.file("sai") + "/"}) {
        CQVXEntEntryFiles e;
        ASSERT_EQ(e.AddEntryFiles(ent.get(), nullptr, source.c_str(), folder, 0), 1) << folder;
        EXPECT_EQ(e.m_strSaiPath, sai);
    }
    // Neither there nor beside it; a folder of the SAI file's name does not count.
    Folder("other/PAY.sai");
    CQVXEntEntryFiles e;
    EXPECT_EQ(e.AddEntryFiles(ent.get(), nullptr, source.c_str(), work.file("other"), 0), 0);
    // The message names the source and the path expected in the given SAI folder, not the one
    // beside the source.
    EXPECT_EQ(ent->m_strMessage, Quiet("MS_DBM_ERR_0212", source, work.file("other/PAY.sai")));
    // Other expand modes do not look for it.
    CQVXEntEntryFiles f;
    EXPECT_EQ(f.AddEntryFiles(ent.get(), nullptr, source.c_str(), work.file("other"), 3), 1);
    EXPECT_EQ(f.m_strSaiPath, "");
}

TEST_F(EntryFiles, ToCopySourceCarriesTheExpansionSettings) {
    CQVXEntEntryFiles e;
    e.m_bySourceType = 1;
    e.m_strPath = "/s/A.cpy";
    e.m_strSaiPath = "/s/A.sai";
    e.m_bySection = 3;
    e.m_byQuotation = 2;
    e.m_strRecord = "REC";
    e.m_strReplace = "==A== BY ==B==";
    // 1 takes the source path as the text and 0 the SAI path; the other settings must come out the
    // same both ways.
    for (int usePath : {1, 0}) {
        std::unique_ptr<CQVXDbSource> s = e.ToCopySource(usePath);
        EXPECT_EQ(s->GetAdd(), 1);
        EXPECT_EQ(s->GetSourceType(), 1);
        EXPECT_EQ(s->GetSource(), usePath ? "/s/A.cpy" : "/s/A.sai");
        EXPECT_EQ(s->GetSection(), 3);
        EXPECT_EQ(s->GetQuotation(), 2);
        EXPECT_EQ(s->GetRecord(), "REC");
        EXPECT_EQ(s->GetReplace(), "==A== BY ==B==");
    }
}

TEST_F(EntryFiles, DuplicatesByPathOrSaiPathAreRefused) {
    auto make = [](const std::string& path, const std::string& sai) {
        auto e = std::make_unique<CQVXEntEntryFiles>();
        e->m_strPath = path;
        e->m_strSaiPath = sai;
        return e;
    };
    struct Case {
        std::string path, sai;
        int taken;
    };
    // Row 2 folds to the path of row 1 and row 3 to its SAI path, so both are refused. Rows 1, 4,
    // 5 and 6 remain, which gives the size of 4 below.
    const Case cases[] = {
        {"/s/A.cob", "/s/A.sai", 1}, {"/S/a.COB", "/t/B.sai", 0},  // same path in another case
        {"/t/A.cob", "/S/a.SAI", 0},                               // same SAI path
        {"/u/B.cob", "", 1},         {"/u/C.cob", "", 1},          // empty SAI paths are not compared
        {"/u/D.cob", "/s/D.sai", 1},
    };
    for (const Case& c : cases) {
        auto e = make(c.path, c.sai);
        EXPECT_EQ(ent->EntryFiles_AddTail(e), c.taken) << c.path;
        // A taken entry has moved into the list and leaves the pointer null; a refused one still
        // belongs to the caller.
        EXPECT_EQ(e == nullptr, c.taken == 1) << c.path;
    }
    EXPECT_EQ(ent->m_EntryFiles.size(), 4u);
    // An entry the caller appended itself counts as well.
    ent->m_EntryFiles.push_back(make("/v/E.cob", "/v/E.sai"));
    auto e = make("/V/e.cob", "");
    EXPECT_EQ(ent->EntryFiles_AddTail(e), 0);
    ent->m_EntryFiles.clear();
    e = make("/V/e.cob", "");
    EXPECT_EQ(ent->EntryFiles_AddTail(e), 1);
}

TEST_F(EntryFiles, BindingsWithoutTableCallNothing) {
    CQVXProjectAPI project;
    char list[QVPRJ_LIST_PATH_SIZE] = "unchanged";
    char prj[] = "x.prj";
    // 0 is also what a successful conversion returns, so the untouched buffer is the proof that
    // nothing was called.
    EXPECT_EQ(project.SPProjectFile(prj, list), 0);
    EXPECT_STREQ(list, "unchanged");
    CQVXGarnockAPI team;
    PATH_LST_TBL* paths = nullptr;
    long count = 5;
    EXPECT_EQ(team.PM_LST_Cngpath(nullptr, "e", "n", &paths, &count, 0), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(team.PM_LST_User(nullptr, nullptr), 0);
    // Loaded, the calls reach the library.
    ASSERT_EQ(team.Load(), 1);
    // A nonzero error code can only come from the library, since the forwarder itself returns 0
    // when it makes no call.
    EXPECT_EQ(team.PM_LST_Cngpath(nullptr, "e", "n", &paths, &count, 0), QVPRJ_ERR_CONVERT);
    EXPECT_EQ(team.PM_LST_Ckprod(nullptr, "e", "n", "x", 0), QVPRJ_ERR_NOTSERVED);
    team.UnLoad();
    // The call that just returned an error code gives 0 again, so UnLoad has dropped the table.
    EXPECT_EQ(team.PM_LST_Ckprod(nullptr, "e", "n", "x", 0), 0);
}

}  // namespace
}  // namespace devlinktest
