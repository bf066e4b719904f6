// The preview: comment files through the comment-file library, text files
// with their 30000-byte cut, and the analysis result tree.
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "apps/grammar/CFlxPrevDlg.h"
#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "comment/scanner/qvcmtscan.h"
#include "platform/module/library.h"

namespace grammartest {
namespace {

// The result is the longest length within the limit that ends on a whole character. 表 takes two
// bytes, so "abc表" cut at 4 gives 3 and at 5 gives 5. A limit beyond the end gives the text's own
// length.
TEST(PreviewCut, NoCutSplitsACharacter) {
    const std::string hyo = sjis("表");
    EXPECT_EQ(CFlxPrevDlg::CutLength("abcdef", 4), 4u);
    EXPECT_EQ(CFlxPrevDlg::CutLength("abc" + hyo, 4), 3u);
    EXPECT_EQ(CFlxPrevDlg::CutLength("abc" + hyo, 5), 5u);
    // A trail byte of the lead-byte range is no lead byte.
    const std::string kan = sjis("漢");  // 0x8A 0xBF
    // The bytes are 0x83 0x41 0x8A 0xBF: three of them would end on the lead byte of 漢, so two
    // remain.
    EXPECT_EQ(CFlxPrevDlg::CutLength(sjis("ア") + kan, 3), 2u);
    EXPECT_EQ(CFlxPrevDlg::CutLength("ab", 10), 2u);
}

// The tree as "text{children}".
std::string ResultDump(QTreeWidgetItem* item) {
    std::string s = platform::text::ToUtf8(FromQString(item->text(0)));
    if (item->childCount()) {
        s += "{";
        // The separator is a bar and not a blank, because result captions such as "機能 = 売上集計"
        // contain blanks themselves.
        for (int i = 0; i < item->childCount(); ++i) s += (i ? " | " : "") + ResultDump(item->child(i));
        s += "}";
    }
    return s;
}

class PreviewTest : public GrammarTest {
protected:
    void SetUp() override {
        path = dir.file("g.crf");
        WriteFixtureGrammar(path);
        ASSERT_TRUE(Start({path}));
        // The preview works on the selected element kind; here that is PROGRAM, which becomes the
        // root of the result.
        Select(Item({0}));
    }
    // Opens the preview and hands it to `drive`.
    void Preview(std::function<void(CFlxPrevDlg&)> drive) {
        bool ran = false;
        // `drive` runs inside the click, while the dialog is open, and the dialog is closed right
        // after it. The reference must therefore not be kept, and anything to check in the dialog
        // has to be checked within `drive`.
        drivers.push_back([&](platform::ui::Dialog& d) {
            auto* dlg = dynamic_cast<CFlxPrevDlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            ran = true;
            drive(*dlg);
            platform::ui::ClickControl(&d, platform::ui::IDOK);
        });
        Click(1059);
        EXPECT_TRUE(ran);
    }
    // Gives "-" while there is no result, and otherwise only the first top-level item with its
    // children.
    std::string Result(CFlxPrevDlg& d) {
        auto* tree = d.GetDlgItemAs<QTreeWidget>(1076);
        return tree->topLevelItemCount() ? ResultDump(tree->topLevelItem(0)) : "-";
    }
    std::string path;
};

TEST_F(PreviewTest, ACommentFileIsReadThroughTheLibrary) {
    const std::string source = dir.file("URIAGE.cbl");
    const std::string cai = dir.file("URIAGE.CAI");
    const std::string cobol = platform::text::FromUtf8(
        "       IDENTIFICATION DIVISION.\r\n"
        "      *機能：売上集計\r\n"
        "      *作成者：山田\r\n"
        "       PROGRAM-ID. URIAGE.\r\n"
        "       PROCEDURE DIVISION.\r\n"
        "           STOP RUN.\r\n");
    qvtest::WriteFile(source, cobol);
    const char format[4] = {0x11, '!', '1', '@'};
    // The comment file is produced from the COBOL source on the spot, so the preview reads real
    // output of the scanner. A failure here ends the test before the dialog opens.
    ASSERT_EQ(CommentAnalyzer(source.c_str(), cai.c_str(), format), 0);
    // The base fixture's program folder holds no library, so the folder is changed before
    // LoadTarget looks for it.
    app.m_strProgramFolder = qvtest::BuildLibDir();
    Preview([&](CFlxPrevDlg& d) {
        d.LoadTarget(cai);
        const std::string text = d.GetTargetText();
        EXPECT_NE(text.find(sjis("機能：売上集計")), std::string::npos) << platform::text::ToUtf8(text);
        d.RunPreview();
        EXPECT_EQ(Result(d), "PROGRAM{機能 = 売上集計 | 作成者 = 山田}");
        // A second run replaces the first result.
        d.SetTargetText(sjis("機能：在庫\r\n"));
        d.RunPreview();
        // 作成者, the FixedName=YES keyword, stays in the result with an empty value, while 履歴,
        // equally absent from the text, is left out.
        EXPECT_EQ(Result(d), "PROGRAM{機能 = 在庫 | 作成者 = }");
    });
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PreviewTest, AMissingLibraryOrEntryIsReported) {
    qvtest::TempDir bare;
    // The program folder is a subfolder, so a neighbouring lib folder would also lie in this
    // temporary folder, where there is none.
    fs::create_directories(bare.path() / "bin");
    app.m_strProgramFolder = bare.file("bin");
    const std::string cai = dir.file("x.cai");
    // The content does not matter, since the library is missing before the file could be
    // interpreted.
    qvtest::WriteFile(cai, "not read");
    Preview([&](CFlxPrevDlg& d) { d.LoadTarget(cai); });
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0059"});
    // A library of that name without the two entries.
    fs::copy_file(qvtest::BuildLibDir() + "/libqvcmtscan.so", bare.file("bin/libqvcmtapi.so"));
    Preview([&](CFlxPrevDlg& d) { d.LoadTarget(cai); });
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0058"});
}

TEST_F(PreviewTest, AnInstalledProgramFindsTheLibraryInItsLibraryFolder) {
    qvtest::TempDir prefix;
    fs::create_directories(prefix.path() / "bin");
    fs::create_directories(prefix.path() / "lib");
    // The library is put only in lib, beside the program's bin folder, so loading succeeds only if
    // the search goes on from the program folder to its neighbour.
    fs::copy_file(qvtest::BuildLibDir() + "/libqvcmtapi.so", prefix.file("lib/libqvcmtapi.so"));
    app.m_strProgramFolder = prefix.file("bin");
    const std::string source = dir.file("A.cbl"), cai = dir.file("A.cai");
    qvtest::WriteFile(source, platform::text::FromUtf8("      *機能：照会\r\n       PROGRAM-ID. A.\r\n"));
    const char format[4] = {0x11, '!', '1', '@'};
    ASSERT_EQ(CommentAnalyzer(source.c_str(), cai.c_str(), format), 0);
    Preview([&](CFlxPrevDlg& d) {
        d.LoadTarget(cai);
        EXPECT_NE(d.GetTargetText().find(sjis("機能：照会")), std::string::npos);
    });
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PreviewTest, TextFilesAreCutAt30000BytesOnACharacterBoundary) {
    const std::string hyo = sjis("表");
    const std::string exact = dir.file("exact.txt"), over = dir.file("over.txt"), lead = dir.file("lead.txt");
    qvtest::WriteFile(exact, std::string(30000, 'a'));
    qvtest::WriteFile(over, std::string(30001, 'a'));
    qvtest::WriteFile(lead, std::string(29999, 'a') + hyo);  // byte 30000 is a lead byte
    Preview([&](CFlxPrevDlg& d) {
        d.LoadTarget(exact);
        EXPECT_TRUE(Shown().empty());
        // Exactly 30000 bytes are loaded whole and without a message; one byte more brings the
        // message and the cut.
        EXPECT_EQ(d.GetTargetText().size(), 30000u);
        d.LoadTarget(over);
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0051"});
        EXPECT_EQ(d.GetTargetText(), std::string(30000, 'a'));
        // The file now has 30002 bytes. A cut at 30000 would keep the lead byte of 表 without its
        // trail byte, so the text ends at 29999.
        qvtest::WriteFile(lead, std::string(29999, 'a') + hyo + "b");
        d.LoadTarget(lead);
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0051"});
        EXPECT_EQ(d.GetTargetText(), std::string(29999, 'a'));
        d.LoadTarget(dir.file("missing.txt"));
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0054 " + dir.file("missing.txt")});
    });
}

// Analysis has a different cut from loading: 30000 bytes still pass whole, but 30001 are cut to
// 29999 and not to 30000.
TEST_F(PreviewTest, TheAnalysedTextIsCutBelow30000Bytes) {
    const std::string hyo = sjis("表");
    Preview([&](CFlxPrevDlg& d) {
        d.SetTargetText(std::string(30000, 'a'));
        d.RunPreview();
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(d.GetAnalysedText().size(), 30000u);
        d.SetTargetText(std::string(30001, 'a'));
        d.RunPreview();
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0051"});
        EXPECT_EQ(d.GetAnalysedText().size(), 29999u);
        // These are 30001 bytes, so the cut applies; at 29999 it would split 表, which leaves
        // 29998.
        d.SetTargetText(std::string(29998, 'a') + hyo + "a");  // byte 29999 is a lead byte
        d.RunPreview();
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0051"});
        EXPECT_EQ(d.GetAnalysedText(), std::string(29998, 'a'));
    });
}

}  // namespace
}  // namespace grammartest
