// The project-manager library through its entry tables: loading, project
// conversion into target lists, and team-environment listings.
#include "qvprojapi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

// Each test starts with the product registered and TMPDIR set to its own folder, so the target
// lists that SPProjectFile writes land there. The tests reach the library only through its two
// entry tables.
class ProjApi : public ::testing::Test {
protected:
    void SetUp() override { Install(); }

    // Returns void because ASSERT_EQ leaves the function with a plain return.
    void Install() {
        ASSERT_EQ(platform::registry::ImportRegText("Windows Registry Editor Version 5.00\n\n"
                                                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n"
                                                    "\"Product_Directory\"=\"/opt/cobol/\"\n"),
                  0);
    }
    const QVPRJ_PROJECT_TABLE* Project() {
        const QVPRJ_PROJECT_TABLE* t = QVPRJ_LoadProjectAPI();
        EXPECT_NE(t, nullptr);
        return t;
    }
    const QVPRJ_GARNOCK_TABLE* Garnock() {
        const QVPRJ_GARNOCK_TABLE* t = QVPRJ_LoadGarnockAPI();
        EXPECT_NE(t, nullptr);
        return t;
    }
    // Converts a project file; the list's bytes, or the error code as text.
    std::string Convert(const std::string& prj) {
        // Starts as "x", so an empty buffer after an error proves that the entry cleared it.
        char buffer[QVPRJ_LIST_PATH_SIZE] = "x";
        // SPProjectFile takes a char*, so it is given a writable copy of the path.
        std::string path = prj;
        const int rc = Project()->SPProjectFile(path.data(), buffer);
        if (rc != QVPRJ_OK) {
            EXPECT_EQ(buffer[0], '\0');
            return "error " + std::to_string(rc);
        }
        const std::string list = qvtest::ReadFile(buffer);
        // The list file belongs to the caller after success. Removing it also checks that buffer
        // names a file that exists.
        EXPECT_TRUE(platform::fs::RemoveFile(buffer));
        return list;
    }

    qvtest::TempRegistry registry;
    qvtest::TempDir dir;
    // Declared after dir because its initializer uses dir.str(); members are built in the order of
    // declaration.
    qvtest::ScopedEnv tmp{"TMPDIR", dir.str()};
};

// Both loaders follow the registry at the time of the call. The second import keeps the key but
// empties the folder, and that alone must turn both tables off.
TEST_F(ProjApi, TablesOnlyWhileTheCobolProductNamesItsFolder) {
    EXPECT_NE(QVPRJ_LoadProjectAPI(), nullptr);
    EXPECT_NE(QVPRJ_LoadGarnockAPI(), nullptr);
    const QVPRJ_GARNOCK_TABLE* g = QVPRJ_LoadGarnockAPI();
    for (void* reserved : g->pReserved) EXPECT_EQ(reserved, nullptr);
    QVPRJ_UnLoadAPI(g);
    // Unloading takes null as well, so a caller need not check what the loader gave.
    QVPRJ_UnLoadAPI(nullptr);

    ASSERT_EQ(platform::registry::ImportRegText("Windows Registry Editor Version 5.00\n\n"
                                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n"
                                                "\"Product_Directory\"=\"\"\n"),
              0);
    EXPECT_EQ(QVPRJ_LoadProjectAPI(), nullptr);
    EXPECT_EQ(QVPRJ_LoadGarnockAPI(), nullptr);
}

TEST_F(ProjApi, ProjectBecomesTargetListWithFullPaths) {
    const std::string prj = dir.file("pay.prj");
    // Mixes what the reader must accept: a comment ahead of the signature, a blank line, keys and
    // "YES" in other case, spaces around "=", a double-byte file name, and LF after CR LF lines.
    qvtest::WriteFile(prj, sjis("; 給与\r\nQVPROJECT\r\n\r\nsaioutput = YES\r\nSaiFolder=sai\r\n"
                                "Program=src/給与.cob\r\nSource=/abs/EMPREC.cbl\r\nprogram=src/SUB.cob\n"));
    // Programs get "0" and the other source "1", in file order. The relative paths gain the
    // project's folder, while "/abs/EMPREC.cbl" stays as it is.
    EXPECT_EQ(Convert(prj), "1\r\n" + prj + "\r\nyes" + dir.str() + "/sai\r\n0" + dir.str() + "/src/" +
                                sjis("給与") + ".cob\r\n1/abs/EMPREC.cbl\r\n0" + dir.str() +
                                "/src/SUB.cob\r\n");

    // With no SaiOutput line the option defaults to "no".
    qvtest::WriteFile(prj, "QVPROJECT\nSource=a.cbl\n");
    EXPECT_EQ(Convert(prj), "1\r\n" + prj + "\r\nno\r\n1" + dir.str() + "/a.cbl\r\n");
}

// The numbers tell two failures apart: 2 for a file that cannot be opened, 3 for one whose content
// is wrong.
TEST_F(ProjApi, ProjectFilesThatAreRefused) {
    const std::string prj = dir.file("bad.prj");
    // The file has not been written yet, so this is the missing-file case.
    EXPECT_EQ(Convert(prj), "error 2");
    // A folder exists but is not a file, and ReadTextFile answers both cases alike.
    EXPECT_EQ(Convert(dir.str()), "error 2");
    const char* const bad[] = {
        "",                              // no signature
        "Program=a.cob\n",               // signature missing
        "QVPROJECTS\n",                  // another signature
        "QVPROJECT\nSaiOutput=maybe\n",  // yes or no only
        "QVPROJECT\nCopy=a.cbl\n",       // unknown key
        "QVPROJECT\n[Project X]\n",      // no sections
        "QVPROJECT\nProgram\n",          // no "="
        "QVPROJECT\nProgram=\n",         // no path
    };
    for (const char* text : bad) {
        qvtest::WriteFile(prj, text);
        EXPECT_EQ(Convert(prj), "error 3") << text;
    }
    // The length is spelled out because the text holds a NUL, at which a plain C string would end:
    // 10 bytes of signature line, 8 of "Program=" and 8 of the rest make 26. For that reason it
    // cannot stand in the list above.
    qvtest::WriteFile(prj, std::string("QVPROJECT\nProgram=a\0b.cob\n", 26));
    EXPECT_EQ(Convert(prj), "error 3");
}

TEST_F(ProjApi, ListThatCannotBeWrittenIsAnError) {
    const std::string prj = dir.file("p.prj");
    // The signature alone is a valid project with no sources, so the errors below can come only
    // from writing the list.
    qvtest::WriteFile(prj, "QVPROJECT\n");
    {
        qvtest::ScopedEnv missing("TMPDIR", dir.file("missing"));
        EXPECT_EQ(Convert(prj), "error 4");
    }
    // A temporary folder whose list path would not fit the caller's buffer.
    const std::string deep = dir.file(std::string(120, 'a')) + "/" + std::string(120, 'b');
    // The two names and the slash between them add 120 + 1 + 120 = 241 bytes to the test folder's
    // path, before the name of the list file itself.
    ASSERT_TRUE(platform::fs::MakeFolders(deep));
    qvtest::ScopedEnv longer("TMPDIR", deep);
    EXPECT_EQ(Convert(prj), "error 4");
    // The list whose path was too long must not stay behind.
    EXPECT_TRUE(platform::fs::FindFiles(deep, "*.tmp").empty());
}

// PAYROLL names its project and product in other case than their sections and ahead of them, which
// the reader allows. "[Team OTHER]" ends PAYROLL and becomes the team of COMMON. The project takes
// no team.
const char* const kEnvironment =
    "QVTEAM\r\n"
    "[Team DEVTEAM-A]\r\n"
    "[Product PAYROLL]\r\n"
    "Project=$ACCOUNTS\r\n"
    "Folder=src/batch\r\n"
    "Product=common\r\n"
    "File=src/PAYMAIN.cob\r\n"
    "[Team OTHER]\r\n"
    "[Product COMMON]\r\n"
    "[Project accounts]\r\n"
    "Path=accounts/accounts.prj\r\n"
    "Path=/abs/second.prj\r\n";

TEST_F(ProjApi, ProductListingStartsWithItsTeam) {
    const std::string env = dir.file("team.env");
    qvtest::WriteFile(env, kEnvironment);
    const QVPRJ_GARNOCK_TABLE* g = Garnock();
    // Values that no listing can give, so the checks show that the entry set both outputs.
    PRJ_LST_TBL* entries = reinterpret_cast<PRJ_LST_TBL*>(1);
    long count = -1;
    // The lookup drops the "$" and ignores case, so "$payroll" finds PAYROLL. The entry does not
    // use the two arguments of 3.
    ASSERT_EQ(g->PM_LST_Prod(nullptr, env.c_str(), "$payroll", 3, &entries, &count, 3, 0), QVPRJ_OK);
    // One header for the team and four items.
    ASSERT_EQ(count, 5);
    struct Expected {
        int kind;
        const char* name;
        std::string path;
        char folder, member;
    };
    // An empty path here stands for a null pointer in the record. Names keep the spelling of the
    // product's own lines without the "$", so "ACCOUNTS" and "common" appear, not "accounts" and
    // "COMMON".
    const Expected expected[] = {
        {QVPRJ_ENTRY_HEADER, "DEVTEAM-A", "", ' ', ' '},
        {QVPRJ_ENTRY_MEMBER, "ACCOUNTS", "", ' ', 'M'},
        {QVPRJ_ENTRY_ITEM, "batch", dir.str() + "/src/batch", 'D', ' '},
        {QVPRJ_ENTRY_MEMBER, "common", "", ' ', 'P'},
        {QVPRJ_ENTRY_ITEM, "PAYMAIN.cob", dir.str() + "/src/PAYMAIN.cob", ' ', ' '},
    };
    for (long i = 0; i < count; ++i) {
        const PRJ_LST_TBL& e = entries[i];
        EXPECT_EQ(e.byKind, expected[i].kind) << i;
        EXPECT_STREQ(e.pszName, expected[i].name) << i;
        if (expected[i].path.empty())
            EXPECT_EQ(e.pszPath, nullptr) << i;
        else
            EXPECT_EQ(std::string(e.pszPath), expected[i].path) << i;
        EXPECT_EQ(e.chFolder, expected[i].folder) << i;
        EXPECT_EQ(e.chMember, expected[i].member) << i;
    }
    EXPECT_EQ(g->PM_LST_ProdFree(&entries), QVPRJ_OK);
    EXPECT_EQ(entries, nullptr);
    // Freeing a cleared pointer again is allowed and still reports success.
    EXPECT_EQ(g->PM_LST_ProdFree(&entries), QVPRJ_OK);

    // An empty product lists its header only; projects and unknown names
    // have no listing.
    ASSERT_EQ(g->PM_LST_Prod(nullptr, env.c_str(), "COMMON", 3, &entries, &count, 3, 0), QVPRJ_OK);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(entries[0].pszName, "OTHER");
    g->PM_LST_ProdFree(&entries);
    // ACCOUNTS is a project, which PM_LST_Prod does not look for. The empty name matches nothing,
    // since the reader refuses sections without a name.
    for (const char* name : {"ACCOUNTS", "NONE", ""}) {
        EXPECT_EQ(g->PM_LST_Prod(nullptr, env.c_str(), name, 3, &entries, &count, 3, 0), QVPRJ_ERR_CONVERT);
        EXPECT_EQ(entries, nullptr);
        // The count was 1 from the listing before, so 0 shows that a failed call resets it.
        EXPECT_EQ(count, 0);
    }
}

TEST_F(ProjApi, NamesConvertToProjectPaths) {
    const std::string env = dir.file("team.env");
    qvtest::WriteFile(env, kEnvironment);
    const QVPRJ_GARNOCK_TABLE* g = Garnock();
    PATH_LST_TBL* paths = nullptr;
    long count = 0;
    // The section is written "accounts"; the "$" and the case of the argument make no difference.
    // Both Path lines come back in file order, the relative one resolved against the folder of
    // team.env.
    ASSERT_EQ(g->PM_LST_Cngpath(nullptr, env.c_str(), "$Accounts", &paths, &count, 0), QVPRJ_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(paths[0].pszPath), dir.str() + "/accounts/accounts.prj");
    EXPECT_STREQ(paths[1].pszPath, "/abs/second.prj");
    EXPECT_EQ(g->PM_LST_CngpathFree(&paths), QVPRJ_OK);
    EXPECT_EQ(paths, nullptr);

    // A known product is told apart from an unknown name, which gives QVPRJ_ERR_CONVERT.
    EXPECT_EQ(g->PM_LST_Cngpath(nullptr, env.c_str(), "$PAYROLL", &paths, &count, 0), QVPRJ_NOT_PATHNAME);
    EXPECT_EQ(g->PM_LST_Cngpath(nullptr, env.c_str(), "NONE", &paths, &count, 0), QVPRJ_ERR_CONVERT);
    EXPECT_EQ(g->PM_LST_Cngpath(nullptr, dir.file("missing.env").c_str(), "ACCOUNTS", &paths, &count, 0),
              QVPRJ_ERR_CONVERT);
    // A null environment path ends like a missing file.
    EXPECT_EQ(g->PM_LST_Cngpath(nullptr, nullptr, "ACCOUNTS", &paths, &count, 0), QVPRJ_ERR_CONVERT);
    EXPECT_EQ(paths, nullptr);
    EXPECT_EQ(count, 0);
}

// One bad line makes the whole file unusable: the reader returns false and the entry reports
// QVPRJ_ERR_CONVERT without looking the name up.
TEST_F(ProjApi, EnvironmentFilesThatAreRefused) {
    const std::string env = dir.file("bad.env");
    const char* const bad[] = {
        "[Team T]\n",                                    // no signature
        "QVTEAM\n[Product P]\n",                         // product before a team
        "QVTEAM\n[Team T]\n[Product P]\n[Product p]\n",  // a name twice
        "QVTEAM\n[Team T]\n[Product P]\n[Project P]\nPath=x.prj\n",
        "QVTEAM\n[Project X]\n",                    // project without path
        "QVTEAM\n[Team T]\n[Product P]\nPath=x\n",  // key of another section
        "QVTEAM\n[Project X]\nFolder=x\n",          // the same
        "QVTEAM\nFile=x\n",                         // outside every section
        "QVTEAM\n[Team T]\n[Product P]\nFile=\n",   // no path
        "QVTEAM\n[Group G]\n",                      // unknown kind
        "QVTEAM\n[Team]\n",                         // no name
        "QVTEAM\n[Team T\n",                        // not closed
    };
    const QVPRJ_GARNOCK_TABLE* g = Garnock();
    for (const char* text : bad) {
        qvtest::WriteFile(env, text);
        PATH_LST_TBL* paths = nullptr;
        long count = 0;
        EXPECT_EQ(g->PM_LST_Cngpath(nullptr, env.c_str(), "X", &paths, &count, 0), QVPRJ_ERR_CONVERT) << text;
    }
    // A "]" that is the trail byte of the last character does not close the head.
    qvtest::WriteFile(env, "QVTEAM\n[Team T]\n[Product " + std::string("\x83\x5d") + "\n");
    PRJ_LST_TBL* entries = nullptr;
    long count = 0;
    // The last byte 0x5d equals "]" but is the second half of a character, so the head counts as
    // not closed.
    EXPECT_EQ(g->PM_LST_Prod(nullptr, env.c_str(), "\x83", 3, &entries, &count, 3, 0), QVPRJ_ERR_CONVERT);
    // With a real "]" after it the same two bytes are the full name of the product, and the lookup
    // finds it.
    qvtest::WriteFile(env, "QVTEAM\n[Team T]\n[Product " + std::string("\x83\x5d") + "]\n");
    EXPECT_EQ(g->PM_LST_Prod(nullptr, env.c_str(), "\x83\x5d", 3, &entries, &count, 3, 0), QVPRJ_OK);
    g->PM_LST_ProdFree(&entries);
}

// The unserved entries must still clear their outputs, so that a caller who ignores the code holds
// no stray pointer.
TEST_F(ProjApi, EntriesOfOtherClientsFillNothing) {
    const QVPRJ_GARNOCK_TABLE* g = Garnock();
    // An address of 1 could not be freed, so the Free calls below rely on the entries having set
    // the pointers to null.
    FILE_LST_TBL* files = reinterpret_cast<FILE_LST_TBL*>(1);
    long count = 7;
    EXPECT_EQ(g->PM_LST_Pfile(nullptr, "e", "n", "x", &files, &count, 0, 0, 0), QVPRJ_ERR_NOTSERVED);
    EXPECT_EQ(files, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(g->PM_LST_PfileFree(&files), QVPRJ_OK);
    EXPECT_EQ(g->PM_LST_Ckprod(nullptr, "e", "n", "x", 0), QVPRJ_ERR_NOTSERVED);
    TEM_LST_TBL* teams = reinterpret_cast<TEM_LST_TBL*>(1);
    EXPECT_EQ(g->PM_Get_Prod(nullptr, "e", "n", &teams, 0), QVPRJ_ERR_NOTSERVED);
    EXPECT_EQ(teams, nullptr);
    EXPECT_EQ(g->PM_Get_ProdFree(&teams), QVPRJ_OK);
    PMUSERINF* users = reinterpret_cast<PMUSERINF*>(1);
    EXPECT_EQ(g->PM_LST_User(nullptr, &users), QVPRJ_ERR_NOTSERVED);
    EXPECT_EQ(users, nullptr);
    EXPECT_EQ(g->PM_LST_UserFree(&users), QVPRJ_OK);
}

}  // namespace
