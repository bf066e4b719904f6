// Folder scans and the expansion of whole selections: sub-folders, the
// collection rules of each run mode, links, the unknown-file question and
// the selected sources handed to document output.
#include <QPlainTextEdit>
#include <filesystem>
#include <map>

#include "devlink_fixture.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/fs/find.h"
#include "platform/fs/path.h"
#include "platform/ui/dialog.h"

namespace devlinktest {
namespace {

// Each test writes a small tree with Touch, reads a target list into an entry with Read, expands
// it and compares the result as short strings in which "@" stands for the work folder. The queue
// of dialog scripts lives outside the test object, so the destructor empties it. Otherwise an
// unused answer could reach a later test.
class Expansion : public DevLinkTest {
protected:
    ~Expansion() override { platform::ui::ClearDialogScripts(); }
    // Answers the next message dialog with the button, keeping its text.
    void Answer(int button, std::vector<std::string>& texts) {
        // One script answers one dialog, so a test calls this once for each question it expects.
        // The vector is held by reference and must outlive the dialog. The text is read before the
        // click, because the click may close the dialog.
        platform::ui::PushDialogScript([button, &texts](platform::ui::Dialog& d) {
            texts.push_back(d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)
                                ->toPlainText()
                                .toStdString());
            platform::ui::ClickControl(&d, button);
        });
    }
};

// Runs six kinds of list in run modes 0 to 4 over the same files. The entries are compared in
// order, so a change in the scan order fails here too.
TEST_F(Expansion, EveryKindOfListInEveryRunMode) {
    for (const char* f : {"src/A.cob", "src/A.sai", "src/K.cpy", "src/S.smd", "src/G.hlv"}) Touch(f);
    // With SaiOutput=yes the program comes with its SAI file in mode 0. That is why it collides
    // there with the src/A.sai found by the folder scan.
    const std::string prj = Touch("p.prj", "QVPROJECT\nSaiOutput=yes\nProgram=src/A.cob\nSource=src/K.cpy\n");
    const std::string env = Touch("team.env",
                                  "QVTEAM\n[Team DEV]\n[Product PAY]\nFolder=src\nProject=PRJ\n"
                                  "[Project PRJ]\nPath=p.prj\n");
    const std::string src = work.file("src");
    // The first line of a list is its kind, repeated here as the map key. In kinds 1 and 4 the
    // project and the SAI answer follow, then the sources with a leading digit: "0" gives a
    // program, "1" a copy file.
    const std::map<char, Lines> lists = {
        {'e', {"e", src, prj}},
        {'2', {"2", src + "/A.cob", src + "/K.cpy", src + "/G.hlv", src + "/A.sai"}},
        {'1', {"1", prj, "yes", "0" + src + "/A.cob", "1" + src + "/K.cpy"}},
        {'4', {"4", prj, "yes", "0" + src + "/A.cob", "1" + src + "/K.cpy"}},
        {'3', {"3", env, "DEV", "MAIN", "$PAY"}},
        {'5', {"5", src + "/G.hlv"}},
    };
    // An expected entry reads "type kind path", followed by " > " and the SAI path when it has
    // one. Kinds are bits: 1 for the program, 4 for the copy file, 16 for the .smd and 64 for the
    // .hlv, while .sai and .prj both have 256.
    const std::string sai = "2 256 @/src/A.sai > @/src/A.sai", hlv = "6 64 @/src/G.hlv",
                      cob = "1 1 @/src/A.cob", cobSai = "1 1 @/src/A.cob > @/src/A.sai",
                      cpy = "1 4 @/src/K.cpy", smd = "1 16 @/src/S.smd", project = "4 256 @/p.prj";
    struct Case {
        char kind;
        int mode;
        Lines entries;
    };
    // Kind 2 keeps the order of its lines, so the .hlv precedes the .sai in mode 0, while the
    // folder scan gives the .sai first. An empty row, as for kind 5 in mode 1, is still a
    // successful expansion.
    std::vector<Case> cases = {
        // A program database takes SAI files; the project's program has the
        // SAI file already taken.
        {'e', 0, {sai, hlv}},
        {'2', 0, {hlv, sai}},
        {'1', 0, {cobSai}},
        {'4', 0, {cobSai}},
        {'3', 0, {sai, hlv, project}},
        {'5', 0, {hlv}},
        // A copy library takes no program source.
        {'e', 1, {hlv, cpy, smd}},
        {'2', 1, {cpy}},
        {'1', 1, {cpy}},
        {'4', 1, {cpy}},
        {'3', 1, {hlv, cpy, smd, project}},
        {'5', 1, {}},
    };
    for (int mode : {2, 3, 4}) {
        cases.push_back({'e', mode, {cob, hlv, cpy, smd}});
        cases.push_back({'2', mode, {cob, cpy, hlv}});
        cases.push_back({'1', mode, {cob, cpy}});
        cases.push_back({'4', mode, {cob, cpy}});
        cases.push_back({'3', mode, {cob, hlv, cpy, smd, project}});
        cases.push_back({'5', mode, {hlv}});
    }
    for (const Case& c : cases) {
        auto ent = Read(c.mode, lists.at(c.kind));
        ASSERT_EQ(ent->m_nMode, c.mode) << c.kind << " " << c.mode << ": " << Short(ent->m_strMessage);
        // Modes 0 and 1 expand by their own rules, and 2, 3 and 4 all by those of mode 3. The
        // entry must keep its own mode all the same, which is checked again after the expansion.
        const int expandMode = c.mode < 2 ? c.mode : 3;
        ASSERT_EQ(ent->GetAllSources(expandMode), ent->GetSelSources()) << c.kind << " " << c.mode;
        EXPECT_EQ(Entries(*ent), c.entries) << c.kind << " " << c.mode;
        Lines acquired;
        for (const std::string& e : c.entries) {
            // Finds the second space. In "2 256 @/src/A.sai > @/src/A.sai" it is at 5 and " > " at
            // 17, so 11 characters are taken and the result is "2:@/src/A.sai". Without " > " the
            // find gives npos, the count becomes huge and substr stops at the end of the string.
            const size_t kindEnd = e.find(' ', e.find(' ') + 1);
            acquired.push_back(e.substr(0, e.find(' ')) + ":" +
                               e.substr(kindEnd + 1, e.find(" > ") - kindEnd - 1));
        }
        EXPECT_EQ(Acquired(ent->GetSelSources()), acquired) << c.kind << " " << c.mode;
        EXPECT_EQ(ent->m_strMessage, "") << c.kind << " " << c.mode;
        EXPECT_EQ(ent->m_nMode, c.mode);
    }
    EXPECT_TRUE(platform::fs::FindFiles(temp.str(), "*.tmp").empty());
}

TEST_F(Expansion, SelectedFolderWithItsSubFoldersScannedOnceEach) {
    for (const char* f : {"src/A.cob", "src/K.cpy", "src/README", "src/sub/B.cob", "src/sub/deep/C.cob",
                          "src/sub2/D.cpy", "src/sub2/E.txt"})
        Touch(f);
    const std::string cwd = platform::fs::CurrentFolder();
    for (int subFolders : {1, 0}) {
        // src/sub is selected by itself and also lies below src, so B.cob would appear twice if
        // the scan did not keep track of its folders.
        auto ent = Read(3, {"e", work.file("src"), work.file("src/sub")});
        ent->GetSelSources()->SetSubFolder(static_cast<uint8_t>(subFolders));
        ASSERT_EQ(ent->ExpandAllSources(3), ent->GetSelSources());
        // Folders found below the selection come first, then the selected ones in their own order.
        // README, which has no extension, and E.txt match no rule.
        const Lines all = {"1 1 @/src/sub/deep/C.cob", "1 4 @/src/sub2/D.cpy", "1 1 @/src/A.cob",
                           "1 4 @/src/K.cpy", "1 1 @/src/sub/B.cob"};
        const Lines top = {"1 1 @/src/A.cob", "1 4 @/src/K.cpy", "1 1 @/src/sub/B.cob"};
        EXPECT_EQ(Entries(*ent), subFolders ? all : top) << subFolders;
        // The selection is not changed by the scan.
        EXPECT_EQ(Displays(ent->GetSelSources()), Lines({"3/1:@/src", "3/1:@/src/sub"}));
        EXPECT_EQ(ent->m_strMessage, "");
        // Files of a selected folder keep it as their origin; those of
        // folders found below it have none left.
        CQVXDatabase* db = ent->GetSelSources();
        // The folder of each file is looked up among the selected sources. src/A.cob leads back to
        // src. For src/sub/deep/C.cob no selected folder matches, and the origin must equal that
        // result.
        for (const auto& e : ent->m_EntryFiles) {
            const std::string folder = e->m_strPath.substr(0, e->m_strPath.rfind('/'));
            CQVXDbSource* selected = db->GetDisplay(folder);
            EXPECT_EQ(e->m_pOrigin, selected) << e->m_strPath;
        }
    }
    // The current folder belongs to the whole process, so a scan has to leave it as it was or
    // later relative paths would go elsewhere.
    EXPECT_EQ(platform::fs::CurrentFolder(), cwd);
}

TEST_F(Expansion, ScanCollectsAFileOncePerRuleItMatches) {
    // Makes .cob a copy extension as well, so A.cob matches both the program rule and the copy
    // rule. The raw list holds the file twice, and the expansion joins both into one entry of kind
    // 1 | 4 = 5.
    sys.GetSysOption()->GetSysOpSourceExt()->SetCobolCopyExt("\"cpy\",\"cob\"");
    Touch("dir/A.cob");
    auto ent = Read(3, {"e", work.file("dir")});
    // GetFileList takes its input from these members, not from arguments, so a direct call has to
    // set them first.
    ent->m_strScanFolder = work.file("dir");
    ent->m_bFolderOnly = 0;
    ent->m_bSubFolder = 0;
    EXPECT_EQ(ent->GetFileList(), 1);
    EXPECT_EQ(ent->m_FileList, Lines({work.file("dir/A.cob"), work.file("dir/A.cob")}));
    // Emptied so that the expansion does not start with the paths of the direct scan.
    ent->m_FileList.clear();
    ASSERT_NE(ent->ExpandAllSources(3), nullptr);
    EXPECT_EQ(Entries(*ent), Lines({"1 5 @/dir/A.cob"}));
}

TEST_F(Expansion, FolderScanThatCannotEnterGivesNothing) {
    auto ent = Read(3, {"e"});
    // A missing folder, a plain file and an empty name all give 0. The entry is used again for
    // each, so a path left over from one try would show in the next.
    for (const std::string& folder : {work.file("missing"), Touch("file.cob"), std::string()}) {
        ent->m_strScanFolder = folder;
        EXPECT_EQ(ent->GetFileList(), 0) << folder;
        EXPECT_TRUE(ent->m_FileList.empty());
    }
}

TEST_F(Expansion, CollectionRulesOfEachRunMode) {
    // The first letter of a name stands for it in the table below. N.txt is in no row, so
    // collecting it in either folder is a failure.
    const char* const names[] = {"A.cob", "A.sai", "C.cls", "K.cpy", "F.fdd",
                                 "S.smd", "P.pmd", "G.hlv", "J.prj", "N.txt"};
    for (const char* n : names) {
        Touch(std::string("top/") + n);
        Touch(std::string("top/sub/") + n);
    }
    struct Case {
        int mode, productType;
        const char* top;  // letters of the names collected in the top folder
        const char* sub;  // and in the sub-folder
    };
    // With product type 1 in mode 1 the .hlv is taken from the top folder but not from the
    // sub-folder. Type 4 in mode 2 is narrower at the top: "ACSP" there, with K, F, G and J added
    // only in the sub-folder.
    const Case cases[] = {
        {0, 1, "AGJ", "AGJ"},  // A: A.sai
        {1, 1, "KFSPGJ", "KFSPJ"}, {3, 1, "ACKFSPGJ", "ACKFSPGJ"}, {2, 4, "ACSP", "ACKFSPGJ"},
        {1, 4, "SP", "KFSPJ"},     {0, 4, "AGJ", "AGJ"},
    };
    for (const Case& c : cases) {
        // Must come before Read, because the entry takes its product type from the registry when
        // it is built.
        SeedRegistry(c.productType);
        auto ent = Read(c.mode, {"e"});
        ent->m_strScanFolder = work.file("top");
        ent->m_bFolderOnly = 0;
        ent->m_bSubFolder = 1;
        ASSERT_EQ(ent->GetFileList(), 1);
        std::string top, sub;
        for (const std::string& path : ent->m_FileList) {
            // With the work folder shortened to "@", the file name starts at 6 in "@/top/K.cpy"
            // and at 10 in "@/top/sub/K.cpy".
            const std::string rel = Short(path);
            const bool inSub = rel.rfind("@/top/sub/", 0) == 0;
            (inSub ? sub : top) += rel.substr(inSub ? 10 : 6, 1);
            // A.cob and A.sai both start with A: tell them apart.
            if (c.mode != 0 && rel.size() > 4 && rel.substr(rel.size() - 4) == ".sai") ADD_FAILURE() << rel;
        }
        // Order does not matter here, so both sides are sorted. Repeats stay in, and a file
        // collected twice would give a doubled letter.
        std::sort(top.begin(), top.end());
        std::sort(sub.begin(), sub.end());
        std::string wantTop = c.top, wantSub = c.sub;
        std::sort(wantTop.begin(), wantTop.end());
        std::sort(wantSub.begin(), wantSub.end());
        EXPECT_EQ(top, wantTop) << c.mode << "/" << c.productType;
        EXPECT_EQ(sub, wantSub) << c.mode << "/" << c.productType;
    }
}

TEST_F(Expansion, ProgramDatabaseFolderGivesSaiAndProjectFiles) {
    for (const char* f : {"dir/A.cob", "dir/A.sai", "dir/G.hlv", "dir/K.cpy"}) Touch(f);
    Touch("dir/P.prj", "QVPROJECT\nSaiOutput=yes\nProgram=A.cob\n");
    auto ent = Read(0, {"e", work.file("dir")});
    ASSERT_NE(ent->ExpandAllSources(0), nullptr);
    // The project's program has the same SAI file as the SAI entry.
    EXPECT_EQ(Entries(*ent),
              Lines({"2 256 @/dir/A.sai > @/dir/A.sai", "6 64 @/dir/G.hlv", "4 256 @/dir/P.prj"}));
}

TEST_F(Expansion, ReducedEditionScansEachFolderAsATopFolder) {
    // In the table of collection rules type 4 does take .cpy files from a sub-folder. The
    // expansion does not use that rule, so K2.cpy drops out together with K.cpy.
    SeedRegistry(4);
    for (const char* f : {"dir/A.cob", "dir/K.cpy", "dir/sub/K2.cpy", "dir/sub/B.cob"}) Touch(f);
    auto ent = Read(3, {"e", work.file("dir")});
    ent->GetSelSources()->SetSubFolder(1);
    ASSERT_NE(ent->ExpandAllSources(3), nullptr);
    // Every folder found is scanned by itself, by the rules of a top folder.
    EXPECT_EQ(Entries(*ent), Lines({"1 1 @/dir/sub/B.cob", "1 1 @/dir/A.cob"}));
}

TEST_F(Expansion, LinkBackToAnOuterFolderEndsTheScan) {
    Touch("dir/A.cob");
    Touch("dir/sub/B.cob");
    // The link dir/sub/up points to dir, so by path alone the tree never ends (dir/sub/up/sub/up
    // and so on). Each file must come out once, under its path without the link.
    std::filesystem::create_directory_symlink(work.file("dir"), work.file("dir/sub/up"));
    auto ent = Read(3, {"e", work.file("dir")});
    ent->GetSelSources()->SetSubFolder(1);
    ASSERT_NE(ent->ExpandAllSources(3), nullptr);
    EXPECT_EQ(Entries(*ent), Lines({"1 1 @/dir/sub/B.cob", "1 1 @/dir/A.cob"}));
}

TEST_F(Expansion, UnknownFilesAskedUntilNo) {
    for (const char* f : {"doc/U1.txt", "doc/U2.txt", "src/A.cob"}) Touch(f);
    const std::string prj =
        Touch("p.prj", "QVPROJECT\nSource=doc/U1.txt\nSource=doc/U2.txt\nProgram=src/A.cob\n");
    using Dlg = CQVXDLGMessageBox;
    {
        std::vector<std::string> texts;
        // One answer is enough for two unknown files. The question is about U1, which is left out.
        // No also clears m_bAskUnknown, and U2 then goes in unasked with type and kind 0.
        Answer(Dlg::IDC_BUTTON_RIGHT, texts);  // No
        auto ent = Read(3, {"e", prj}, 0);
        ASSERT_NE(ent->ExpandAllSources(3), nullptr);
        EXPECT_EQ(texts, Lines({"MS_DBM_ERR_0243[txt|]"}));
        EXPECT_EQ(ent->m_bAskUnknown, 0);
        EXPECT_EQ(Entries(*ent), Lines({"0 0 @/doc/U2.txt", "1 1 @/src/A.cob"}));
    }
    {
        std::vector<std::string> texts;
        // Yes leaves the file out and keeps m_bAskUnknown at 1, so the second file asks again and
        // needs its own answer.
        Answer(Dlg::IDC_BUTTON_MIDDLE, texts);  // Yes
        Answer(Dlg::IDC_BUTTON_MIDDLE, texts);
        auto ent = Read(3, {"e", prj}, 0);
        ASSERT_NE(ent->ExpandAllSources(3), nullptr);
        EXPECT_EQ(texts.size(), 2u);
        EXPECT_EQ(ent->m_bAskUnknown, 1);
        EXPECT_EQ(Entries(*ent), Lines({"1 1 @/src/A.cob"}));
    }
    // Quiet: never asked, each unknown file dropped with the text composed.
    auto ent = Read(3, {"e", prj});
    ASSERT_NE(ent->ExpandAllSources(3), nullptr);
    EXPECT_EQ(ent->m_bAskUnknown, 1);
    EXPECT_EQ(ent->m_strMessage, Quiet("MS_DBM_ERR_0243", "txt", ""));
    EXPECT_EQ(Entries(*ent), Lines({"1 1 @/src/A.cob"}));
    // A database takes no unknown file.
    auto copyLibrary = Read(1, {"e", prj});
    // In mode 1 an unknown file is not a question but a failure, with a null result and a
    // different message.
    EXPECT_EQ(copyLibrary->ExpandAllSources(1), nullptr);
    EXPECT_EQ(copyLibrary->m_strMessage, Quiet("MS_DBM_ERR_0242", "txt", ""));
}

TEST_F(Expansion, ProjectFailureShownWithItsPath) {
    std::vector<std::string> texts;
    Answer(CQVXDLGMessageBox::IDC_BUTTON_MIDDLE, texts);
    // The last argument turns quiet mode off, so the text goes to the dialog. The answer is queued
    // beforehand because the dialog opens inside the calls under test.
    auto ent = Read(3, {"e", work.file("gone.prj")}, 0);
    EXPECT_EQ(ent->ExpandAllSources(3), nullptr);
    EXPECT_EQ(texts, Lines({"MS_DBM_ERR_0241[" + work.file("gone.prj") + "|]"}));
    EXPECT_EQ(ent->m_nMode, -1);
}

TEST_F(Expansion, SelectedSourcesByKindMask) {
    for (const char* f : {"dir/A.cob", "dir/K.cpy", "dir/S.smd", "dir/G.hlv"}) Touch(f);
    // K.cpy is reached through its folder and by its own line, yet must appear only once below.
    auto ent = Read(3, {"e", work.file("dir"), work.file("dir/K.cpy")});
    CQVXDatabase* db = ent->GetSelSources();
    // Stands for an earlier result. It shows whether a call leaves the acquired list alone or
    // replaces it.
    CQVXDbSource old;
    old.SetSource("old");
    db->AddDbSource(&old);

    db->SetCreate(0);
    // Both members start with values other than those expected, which proves that the call resets
    // them (mode to 3, asking to 1) even when it returns null because create is 0.
    ent->m_bAskUnknown = 0;
    ent->m_nMode = 2;
    EXPECT_EQ(ent->GetSelectedSources(1), nullptr);
    EXPECT_EQ(ent->m_nMode, 3);
    EXPECT_EQ(ent->m_bAskUnknown, 1);
    EXPECT_TRUE(ent->m_EntryFiles.empty());
    EXPECT_EQ(Acquired(db), Lines({"0:old"}));

    // With create set, every call replaces the result of the one before: "old" disappears, and
    // A.cob is gone once copy files and forms are asked for.
    db->SetCreate(1);
    EXPECT_EQ(ent->GetSelectedSources(QVX_KIND_PROGRAM), db);
    EXPECT_EQ(Acquired(db), Lines({"1:@/dir/A.cob"}));
    EXPECT_EQ(ent->GetSelectedSources(QVX_KIND_COPY | QVX_KIND_FORM), db);
    EXPECT_EQ(Acquired(db), Lines({"1:@/dir/K.cpy", "1:@/dir/S.smd"}));
    EXPECT_EQ(ent->GetSelectedSources(QVX_KIND_HLV), db);
    EXPECT_EQ(Acquired(db), Lines({"6:@/dir/G.hlv"}));

    // A copy-library database: program sources are not expanded.
    auto copy = Read(2, {"e", work.file("dir/A.cob"), work.file("dir/K.cpy")});
    EXPECT_EQ(copy->GetSelSources()->GetCreate(), 2);
    // The mask lets every kind through, so it is the create value 2 that keeps A.cob out.
    EXPECT_EQ(copy->GetSelectedSources(0xFFFF), copy->GetSelSources());
    EXPECT_EQ(Acquired(copy->GetSelSources()), Lines({"1:@/dir/K.cpy"}));
}

TEST_F(Expansion, NothingToExpandWithoutAnEntry) {
    // An entry may hold no database at all. Each query then has to answer null or 0 instead of
    // reaching through the pointer.
    CQVXEntInterface ent(nullptr, 1);
    EXPECT_EQ(ent.ExpandAllSources(3), nullptr);
    EXPECT_EQ(ent.GetAllSources(3), nullptr);
    EXPECT_EQ(ent.GetSelectedSources(1), nullptr);
    EXPECT_EQ(ent.GetSelectSrcCount(), 0);
}

}  // namespace
}  // namespace devlinktest
