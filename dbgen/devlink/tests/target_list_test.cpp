// Target list files of every plain kind in every run mode, the line limit,
// read failures and their texts, the list dialog and attached entries.
#include <QPlainTextEdit>
#include <optional>

#include "devlink_fixture.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/testing/qt_environment.h"

namespace devlinktest {
namespace {

// Runs while file-scope variables are set up, before the first test, because tests below open Qt
// dialogs. The variable only gives the call a place to run.
const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvdevlink_tests");

// The tests build entries from list files in the work folder and compare run mode, selected
// sources and message text. The constructor makes one file per extension so that the lists can
// name files that exist. Message dialogs and file dialogs have separate script queues, and both
// are emptied after each test.
class TargetList : public DevLinkTest {
protected:
    TargetList() {
        Folder("dir");
        for (const char* name : {"a.cob", "k.cpy", "x.sai", "p.prj", "g.hlv", "s.smd", "f.fdd"}) Touch(name);
    }
    ~TargetList() override {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearFileDialogScripts();
    }
    // Replaces only the first "@", wherever it stands: "0@/a.cob" becomes "0", the work folder and
    // "/a.cob". A line without "@", such as the kind, comes back unchanged.
    std::string At(const std::string& line) const {
        std::string s = line;
        const size_t at = s.find('@');
        if (at != std::string::npos) s.replace(at, 1, work.str());
        return s;
    }
    Lines AtAll(const Lines& lines) const {
        Lines out;
        for (const std::string& l : lines) out.push_back(At(l));
        return out;
    }
};

// One row of the table below. When ok is 0, the start type, create type, create value and starts
// are not compared, but selection, product type and message still are.
struct ListCase {
    const char* what;
    int mode;
    int productType;
    Lines lines;
    int ok;
    // The number before the slash is the source type: 1 for a program, 2 for .sai, 3 for a folder,
    // 4 for a project, 6 for .hlv and 0 for .cpy and .smd.
    Lines displays;
    int startType, createType, create;
    Lines starts;
    std::string message;  // id of the quiet text, or empty
};

TEST_F(TargetList, EachKindInEachRunMode) {
    // The kinds are mixed on purpose. The rows using this list show that its order is kept and
    // that only the kinds the mode does not take are removed.
    const Lines plain = {"@/k.cpy", "@/x.sai", "@/p.prj", "@/g.hlv", "@/a.cob", "@/dir"};
    auto with = [](const char* first, const Lines& rest) {
        Lines l{first};
        l.insert(l.end(), rest.begin(), rest.end());
        return l;
    };
    // "E123" is read as e and "YES" as yes. An unknown kind and an empty file both succeed with
    // nothing selected. In a project list an empty line is passed over, and the digit 9 gives type
    // 0 just as 1 does: "9@/s.smd" becomes "0/1:@/s.smd". A project list without SAI output fails
    // in mode 0 but is read in mode 2.
    const ListCase cases[] = {
        {"e with a folder",
         3,
         1,
         {"e", "@/dir", "@/a.cob", "@/k.cpy"},
         1,
         {"3/1:@/dir", "1/1:@/a.cob", "0/1:@/k.cpy"},
         4,
         1,
         2,
         {},
         ""},
        {"E and digits is e", 2, 1, {"E123", "@/a.cob"}, 1, {"1/1:@/a.cob"}, 4, 1, 2, {}, ""},
        {"unknown kind", 3, 1, {"7", "@/a.cob"}, 1, {}, 0, 0, 2, {}, ""},
        {"empty file", 0, 1, {}, 1, {}, 0, 0, 1, {}, ""},
        {"2, program database",
         0,
         1,
         with("2", plain),
         1,
         {"2/0:@/x.sai", "4/0:@/p.prj", "6/0:@/g.hlv", "3/0:@/dir"},
         2,
         1,
         1,
         {},
         ""},
        {"2, copy library",
         1,
         1,
         with("2", plain),
         1,
         {"0/1:@/k.cpy", "4/1:@/p.prj", "3/1:@/dir"},
         2,
         1,
         2,
         {},
         ""},
        {"2, lists",
         3,
         1,
         with("2", plain),
         1,
         {"0/1:@/k.cpy", "4/1:@/p.prj", "6/1:@/g.hlv", "1/1:@/a.cob", "3/1:@/dir"},
         2,
         1,
         2,
         {},
         ""},
        {"e, reduced edition, design",
         2,
         4,
         {"e", "@/k.cpy", "@/p.prj", "@/g.hlv", "@/a.cob", "@/s.smd", "@/f.fdd"},
         1,
         {"1/1:@/a.cob", "0/1:@/s.smd"},
         4,
         1,
         2,
         {},
         ""},
        {"e, reduced edition, program database",
         0,
         4,
         {"e", "@/x.sai", "@/p.prj", "@/g.hlv"},
         1,
         {"2/0:@/x.sai"},
         4,
         1,
         1,
         {},
         ""},
        {"1 without SAI output, program database",
         0,
         1,
         {"1", "@/p.prj", "no", "0@/a.cob"},
         0,
         {},
         0,
         0,
         0,
         {"@/p.prj"},
         "MS_DBM_ERR_0201"},
        {"1 without SAI output, design",
         2,
         1,
         {"1", "@/p.prj", "no", "0@/a.cob", "1@/k.cpy", "", "9@/s.smd"},
         1,
         {"1/1:@/a.cob", "0/1:@/k.cpy", "0/1:@/s.smd"},
         1,
         1,
         2,
         {"@/p.prj"},
         ""},
        {"1 with SAI output, program database",
         0,
         1,
         {"1", "@/p.prj", "YES@/sai", "0@/a.cob"},
         1,
         {"1/0:@/a.cob"},
         1,
         2,
         1,
         {"@/p.prj"},
         ""},
        {"4 is a project too", 0, 1, {"4", "@/p.prj", "yes"}, 1, {}, 1, 2, 1, {"@/p.prj"}, ""},
        {"5, lists", 3, 1, {"5", "@/g.hlv", "@/a.cob"}, 1, {"6/0:@/g.hlv"}, 5, 4, 2, {"@/g.hlv"}, ""},
        {"5, copy library", 1, 1, {"5", "@/g.hlv"}, 1, {}, 5, 4, 2, {"@/g.hlv"}, ""},
    };
    for (const ListCase& c : cases) {
        // Seeded before Read, since m_byProductType is compared below with what the entry found
        // there.
        SeedRegistry(c.productType);
        auto ent = Read(c.mode, AtAll(c.lines));
        CQVXDatabase* db = ent->GetSelSources();
        // A list that fails still leaves a database behind. The failure shows in mode -1 and in
        // the message, so the selection can be asked for in every row.
        ASSERT_NE(db, nullptr) << c.what;
        EXPECT_EQ(ent->m_nMode, c.ok ? c.mode : -1) << c.what;
        EXPECT_EQ(Displays(db), c.displays) << c.what;
        EXPECT_EQ(ent->GetSelectSrcCount(), static_cast<int>(c.displays.size())) << c.what;
        EXPECT_EQ(ent->m_strMessage, c.message.empty() ? "" : Quiet(c.message)) << c.what;
        EXPECT_EQ(ent->m_byProductType, c.productType) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(db->GetStartType(), c.startType) << c.what;
        EXPECT_EQ(db->GetCreateType(), c.createType) << c.what;
        EXPECT_EQ(db->GetCreate(), c.create) << c.what;
        EXPECT_EQ(db->Starts(), AtAll(c.starts)) << c.what;
        // Reading leaves the list file as it was.
        EXPECT_TRUE(platform::fs::IsFile(work.file("list.txt")));
    }
}

TEST_F(TargetList, ProjectListGivesSaiFolderAndListKind) {
    // The SAI folder is what follows the three letters of "Yes", blanks included, so this line
    // gives the folder "sai out" below the work folder.
    auto ent = Read(0, AtAll({"1", "@/p.prj", "Yes@/sai out"}));
    EXPECT_EQ(ent->m_pSelectSource->m_chListKind, '1');
    EXPECT_EQ(ent->m_pProjectManager->m_dwSaiOutput, 1u);
    EXPECT_EQ(ent->m_pProjectManager->m_strSaiFolder, work.file("sai out"));
    EXPECT_EQ(ent->m_pProjectManager->m_strProject, work.file("p.prj"));
    // The helpers point to one another with plain pointers, while the entry holds the objects. The
    // addresses are compared because a helper working on a copy would miss what the list set.
    EXPECT_EQ(ent->m_pSelectAccess->m_pSelectSource, ent->m_pSelectSource.get());
    EXPECT_EQ(ent->m_pSelectSource->m_pProjectManager, ent->m_pProjectManager.get());
    EXPECT_EQ(ent->m_pSelectSource->m_pTeamManager, ent->m_pTeamManager.get());

    // The answer alone still turns SAI output on and leaves the folder empty.
    auto plain = Read(0, AtAll({"1", "@/p.prj", "yes"}));
    EXPECT_EQ(plain->m_pProjectManager->m_dwSaiOutput, 1u);
    EXPECT_EQ(plain->m_pProjectManager->m_strSaiFolder, "");
}

TEST_F(TargetList, ProjectOnlyReplacesTheSourcesOfAProjectSelection) {
    auto ent = Read(3, AtAll({"1", "@/p.prj", "no", "0@/a.cob", "1@/k.cpy"}));
    // For a list of kind 1 this drops the program and the copy file and leaves the project as the
    // only selected source.
    std::unique_ptr<CQVXDbSource> only = ent->GetProjectOnly();
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->GetSource(), work.file("p.prj"));
    EXPECT_EQ(only->GetSourceType(), 4);
    EXPECT_EQ(Displays(ent->GetSelSources()), Lines({"4/1:@/p.prj"}));
    // The caller owns the returned source. The selection must hold a separate object, or it would
    // be left with a dangling pointer once the caller's one is freed.
    EXPECT_NE(ent->GetSelSources()->GetAllDisplay()->front().get(), only.get());

    // Naming p.prj in a list of kind e does not make it a project selection: the result is null
    // and both sources stay.
    auto other = Read(3, AtAll({"e", "@/p.prj", "@/a.cob"}));
    EXPECT_EQ(other->GetProjectOnly(), nullptr);
    EXPECT_EQ(Displays(other->GetSelSources()), Lines({"4/1:@/p.prj", "1/1:@/a.cob"}));
}

TEST_F(TargetList, LinesOfAtMost256CharactersCountingTheLineFeed) {
    const std::string dir = work.str() + "/";
    // A path of n bytes in the work folder, with a program extension.
    auto path = [&](size_t n) { return dir + std::string(n - dir.size() - 4, 'p') + ".cob"; };
    struct Case {
        std::string bytes;
        int ok;
        int sources;
    };
    // 255 characters and the line feed make 256 and pass, while 256 and the line feed make 257 and
    // fail. A last line without a line feed may hold 256. The carriage return is not counted,
    // since 255 characters with "\r\n" pass too.
    const Case cases[] = {
        {"e\n" + path(255) + "\n", 1, 1},
        {"e\n" + path(256) + "\n", 0, 0},
        {"e\n" + path(256), 1, 1},
        {"e\n" + path(257), 0, 0},
        {"e\r\n" + path(255) + "\r\n", 1, 1},
        {"e\r\n" + path(256) + "\r\n", 0, 0},
        {"e" + std::string(254, ' ') + "\n", 1, 0},
        {"e" + std::string(256, ' ') + "\n", 0, 0},
    };
    for (const Case& c : cases) {
        const std::string list = work.file("long.txt");
        qvtest::WriteFile(list, c.bytes);
        // The 0 after the path means no file dialog, and the final 1 means quiet, which puts the
        // error text in m_strMessage.
        CQVXEntInterface ent(3, list.c_str(), 0, &sys, 1);
        EXPECT_EQ(ent.m_nMode, c.ok ? 3 : -1) << c.bytes.size();
        EXPECT_EQ(ent.m_strMessage, c.ok ? "" : Quiet("MS_COM_0105")) << c.bytes.size();
        EXPECT_EQ(ent.GetSelectSrcCount(), c.sources) << c.bytes.size();
    }
}

TEST_F(TargetList, ListsThatCannotBeRead) {
    struct Case {
        std::string path;
        const char* id;
    };
    // A folder and an empty name count as lists that cannot be opened, just like a missing file.
    // The last case needs Linux: reading that file from offset 0 fails because nothing is mapped
    // at that address, which brings out the separate message for a failed read.
    const Case cases[] = {
        {work.file("missing.txt"), "MS_DBM_ERR_0221"},
        {work.file("dir"), "MS_DBM_ERR_0221"},
        {"", "MS_DBM_ERR_0221"},
        // Opens, but every read fails.
        {"/proc/self/mem", "MS_DBM_ERR_0222"},
    };
    for (const Case& c : cases) {
        CQVXEntInterface ent(2, c.path.c_str(), 0, &sys, 1);
        EXPECT_EQ(ent.m_nMode, -1) << c.path;
        EXPECT_EQ(ent.m_strMessage, Quiet(c.id)) << c.path;
    }
}

TEST_F(TargetList, QuietTextHasItsFourPartsWithoutTheCatalogueEntry) {
    // Leaves out the id that a missing list raises, so the text below consists of the labels alone
    // with nothing filled in.
    WriteCatalogue({"MS_DBM_ERR_0230"});
    CQVXEntInterface ent(2, work.file("missing.txt").c_str(), 0, &sys, 1);
    EXPECT_EQ(ent.m_strMessage, sjis("種別：") + "\r\n" + sjis("内容：") + "\r\n\r\n" + sjis("補足："));
    // The last argument says how many of the two texts are used: with 1 the "b" is ignored, and
    // with 0 both are.
    EXPECT_EQ(ent.SetMessage("MS_DBM_ERR_0230", "a", "b", 2), Quiet("MS_DBM_ERR_0230", "a", "b"));
    EXPECT_EQ(ent.SetMessage("MS_DBM_ERR_0230", "", "b", 1), Quiet("MS_DBM_ERR_0230"));
    EXPECT_EQ(ent.SetMessage("MS_DBM_ERR_0230", "a", "b", 0), Quiet("MS_DBM_ERR_0230"));
}

TEST_F(TargetList, ShownWhenNotQuiet) {
    std::string shown;
    // Queued before the entry is built, because the constructor reads the list and shows the
    // dialog itself.
    platform::ui::PushDialogScript([&](platform::ui::Dialog& d) {
        shown =
            d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText().toStdString();
        platform::ui::ClickControl(&d, CQVXDLGMessageBox::IDC_BUTTON_MIDDLE);
    });
    CQVXEntInterface ent(2, work.file("missing.txt").c_str(), 0, &sys, 0);
    // This message is given no texts, so the placeholders of the catalogue entry appear as they
    // are.
    EXPECT_EQ(shown, "MS_DBM_ERR_0221[%s|%s]");
    // Proves that the dialog really opened and used up the script.
    EXPECT_EQ(platform::ui::PendingDialogScripts(), 0u);
    EXPECT_EQ(ent.m_nMode, -1);
    // Outside quiet mode the text goes to the dialog only and is not kept in the entry.
    EXPECT_EQ(ent.m_strMessage, "");
}

// The generation runs cannot go on without a list: the caption says that
// Cancel stops them, and a cancelled choice leaves no database entry.
TEST_F(TargetList, CancellingTheGenerationListStopsTheGeneration) {
    platform::ui::FileDialogRequest seen;
    platform::ui::PushFileDialogScript([&](const platform::ui::FileDialogRequest& r) {
        seen = r;
        // An empty optional plays the part of Cancel. A choice comes back as a list of paths.
        return std::optional<std::vector<std::string>>();
    });
    CQVXEntInterface ent(0, "", 1, &sys, 1);
    EXPECT_NE(seen.title.find(sjis("キャンセル：生成をやめます")), std::string::npos);
    EXPECT_EQ(ent.m_pDatabase, nullptr);
}

TEST_F(TargetList, ListChosenInTheFileDialog) {
    const std::string list = List(AtAll({"e", "@/a.cob"}), "chosen.txt");
    platform::ui::FileDialogRequest seen;
    platform::ui::PushFileDialogScript([&](const platform::ui::FileDialogRequest& r) {
        seen = r;
        return std::optional<std::vector<std::string>>({list});
    });
    // "start.txt" is only the name offered in the dialog. The list that is read is the one the
    // script returns.
    CQVXEntInterface ent(3, "start.txt", 1, &sys, 1);
    EXPECT_EQ(seen.fileName, "start.txt");
    // The dialog says what it is for and what Cancel means.
    // Its kinds of file as the dialog lists them, in Japanese.
    EXPECT_EQ(platform::ui::ConvertFilter(seen.filter),
              (std::vector<std::string>{sjis("対象リストファイル(*.txt)"), sjis("すべてのファイル(*.*)")}));
    EXPECT_NE(seen.title.find(sjis("対象リストファイル")), std::string::npos);
    EXPECT_NE(seen.title.find(sjis("キャンセル：データベース全体が対象")), std::string::npos);
    // The mask looks at these bits alone, so further flags may be set without failing the test.
    EXPECT_EQ(seen.flags & 0x1804u, 0x1804u);  // file and path must exist, hide read-only
    EXPECT_EQ(Displays(ent.GetSelSources()), Lines({"1/1:@/a.cob"}));

    platform::ui::PushFileDialogScript([](const platform::ui::FileDialogRequest&) { return std::nullopt; });
    // The path names a readable list, yet after Cancel it is not read and no message catalogue is
    // loaded. The mode stays 4, so Cancel is not treated as an error.
    CQVXEntInterface cancelled(4, list.c_str(), 1, &sys, 1);
    EXPECT_EQ(cancelled.GetSelSources(), nullptr);
    EXPECT_EQ(cancelled.GetSelectSrcCount(), 0);
    EXPECT_EQ(cancelled.m_pMessageMap, nullptr);
    EXPECT_EQ(cancelled.m_nMode, 4);
}

TEST_F(TargetList, AttachedEntries) {
    // Created with new and not deleted here, because an entry that attaches a database takes it
    // over.
    auto* db = new CQVXDatabase;
    db->SetStartType(2);
    CQVXEntInterface plain(db, 1);
    EXPECT_EQ(plain.m_bAttached, 1);
    EXPECT_EQ(plain.GetSelSources(), db);

    CQVXDatabase team;
    team.SetStartType(3);
    team.SetStart("/env/team.env");
    {
        // A team database needs two starts, the environment and the header, and this one has only
        // the first. A refused database stays with the caller, which is why it can be a local
        // object.
        CQVXEntInterface refused(&team, 1);
        EXPECT_EQ(refused.m_bAttached, 0);
        EXPECT_EQ(refused.m_nMode, -1);
        EXPECT_EQ(refused.GetSelSources(), nullptr);
        EXPECT_EQ(refused.m_strMessage, Quiet("MS_DBM_ERR_0240"));
    }
    auto* teamDb = new CQVXDatabase(team);
    // Adds a second start behind the one copied from team. The first becomes the environment and
    // the second the header.
    teamDb->SetStart("HEADER");
    CQVXEntInterface attached(teamDb, 1);
    EXPECT_EQ(attached.m_bAttached, 1);
    EXPECT_EQ(attached.m_pTeamManager->m_strEnvironment, "/env/team.env");
    EXPECT_EQ(attached.m_pTeamManager->m_strHeader, "HEADER");
    EXPECT_EQ(attached.m_strMessage, "");
}

TEST_F(TargetList, CatalogueOfTheLibrarysOwnFolderWithoutOneInTheProductFolder) {
    const std::string own = qvtest::BuildLibDir() + "/msgfile.csv";
    // Skips when a catalogue is already there, since the test would overwrite it and then delete
    // it.
    if (platform::fs::Exists(own)) GTEST_SKIP() << own << " is there already";
    ASSERT_TRUE(platform::fs::CopyFile(product.file("MSGFILE.CSV"), own, true));
    // Removes the copy even when an ASSERT below leaves the test early. Left in place, it would
    // make the next run skip.
    struct Remove {
        std::string path;
        ~Remove() { platform::fs::RemoveFile(path); }
    } remove{own};
    // With the product's own catalogue gone, the search has to go on to the library's folder.
    ASSERT_TRUE(platform::fs::RemoveFile(product.file("MSGFILE.CSV")));
    CQVXEntInterface ent(2, work.file("missing.txt").c_str(), 0, &sys, 1);
    ASSERT_NE(ent.m_pMessageMap, nullptr);
    // Only the file comes from the library's folder. The folder kept in the map is still the
    // product folder.
    EXPECT_EQ(ent.m_pMessageMap->GetFilePath(), own);
    EXPECT_EQ(ent.m_pMessageMap->GetFolder(), product.str() + "/");
    EXPECT_EQ(ent.m_strMessage, Quiet("MS_DBM_ERR_0221"));
}

TEST(Catalogue, EveryMessageOfTheLibraryIsInTheProductCatalogue) {
    CQVXMessageInformationMap map("", qvtest::SourceDir() + "/product/MSGFILE.CSV");
    // EXPECT and not ASSERT, so one run names every id that the catalogue lacks.
    for (const std::string& id : MessageIds()) EXPECT_NE(map.Lookup(id), nullptr) << id;
}

}  // namespace
}  // namespace devlinktest
