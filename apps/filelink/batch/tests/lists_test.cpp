// The update-time list and the document file lists of batch runs.
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>

#include "apps/filelink/batch/tests/batch_fixture.h"
#include "platform/fs/native_name.h"

namespace filelinktest {
namespace {

class BatchListsTest : public BatchTest {
protected:
    // An application object past its option checks for the design fixture.
    void Ready(const char* inputKind = "ALL") {
        ASSERT_EQ(Read(WriteOptions(WithOption(Fixture("design.opt"), "出力資産対象区分", inputKind))), 1)
            << platform::text::ToUtf8(TakeLog());
        app->m_OutInfo.m_strSystemId = "PAY";
    }
    static void SetTime(const std::string& path, time_t seconds) {
        struct utimbuf times {
            seconds, seconds
        };
        ASSERT_EQ(::utime(platform::fs::NativePath(path).c_str(), &times), 0) << path;
    }
    std::string Input(const std::string& name, time_t seconds) {
        const std::string path = work.file("sai/" + name);
        qvtest::WriteFile(path, "sai");
        SetTime(path, seconds);
        return path;
    }
    std::string TimeList() const { return work.file("times/SAI_UPDATE_RUN.TIME"); }
};

// Subfolders searched with links among them: a link to a folder above, and
// one to a folder reached another way. Each folder is searched once, and a
// folder met again is recorded in the log instead of being followed round.
TEST_F(BatchListsTest, LinksToFoldersAlreadySearchedAreNotFollowed) {
    Ready();
    ASSERT_TRUE(platform::text::EqualsNoCase(app->BatchOption(4), "ON"));
    const std::string top = Input("TOP.sai", 1700000000);
    fs::create_directories(work.path() / "sai" / "sub");
    const std::string inner = Input("sub/INNER.sai", 1700000000);
    fs::create_directory_symlink(work.path() / "sai", work.path() / "sai" / "sub" / "up");
    fs::create_directory_symlink(work.path() / "sai" / "sub", work.path() / "sai" / "again");
    app->m_InputAssets.clear();
    ASSERT_EQ(app->CollectInputAssets(), 1);
    std::vector<std::string> found = app->m_InputAssets;
    std::sort(found.begin(), found.end());
    // The folder of the second link is searched once, under whichever name
    // came first.
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0], top);
    EXPECT_TRUE(found[1] == inner || found[1] == work.file("sai/again/INNER.sai")) << found[1];
    const std::string log = platform::text::ToUtf8(LogText());
    EXPECT_NE(log.find("既に検索したフォルダは検索しません。"), std::string::npos) << log;
    EXPECT_TRUE(log.find(work.file("sai/sub/up")) != std::string::npos ||
                log.find(work.file("sai/again/up")) != std::string::npos)
        << log;
}

TEST_F(BatchListsTest, NewRunTakesOnlyChangedInputs) {
    Ready("NEW");
    const std::string same = Input("SAME.sai", 1700000000);
    const std::string newer = Input("NEWER.sai", 1700000001);
    const std::string fresh = Input("FRESH.sai", 1700000000);
    qvtest::WriteFile(TimeList(), same + "\t1700000000\r\n" + newer + "\t1700000000\r\n" +
                                      work.file("sai/GONE.sai") + "\t5\r\nEND OF FILE\r\n");
    app->m_InputAssets = {same, newer, fresh};
    ASSERT_EQ(app->ReadUpdateTimeList(), 1);
    EXPECT_EQ(app->m_ChangedInputs, (std::vector<std::string>{newer, fresh}));
    // Kept for the next list: the unchanged input and the vanished one.
    EXPECT_EQ(app->m_UpdateTimes.size(), 2u);

    // The unit documented the changed inputs: the list on disk keeps the old
    // entries and ends with its trailer.
    app->m_UpdateTimes[newer] = "1700000001";
    app->m_UpdateTimes[fresh] = "1700000000";
    ASSERT_EQ(app->SaveUpdateTimeList(), 1);
    const std::string list = qvtest::ReadFile(TimeList());
    EXPECT_EQ(list.substr(list.size() - 13), "END OF FILE\r\n");
    for (const std::string& path : {same, newer, fresh})
        EXPECT_NE(list.find(path + "\t"), std::string::npos) << path;
    EXPECT_TRUE(app->m_UpdateTimes.empty());
    // A second unit appends behind the first.
    const std::string later = Input("LATER.sai", 1700000009);
    app->m_UpdateTimes[later] = "1700000009";
    ASSERT_EQ(app->SaveUpdateTimeList(), 1);
    const std::string again = qvtest::ReadFile(TimeList());
    EXPECT_EQ(again.find("END OF FILE"), again.size() - 13);
    EXPECT_EQ(again.substr(0, list.size() - 13), list.substr(0, list.size() - 13));
    EXPECT_NE(again.find(later + "\t1700000009\r\n"), std::string::npos);

    // The next NEW run finds nothing changed.
    Ready("NEW");
    app->m_InputAssets = {same, newer, fresh, later};
    ASSERT_EQ(app->ReadUpdateTimeList(), 1);
    EXPECT_TRUE(app->m_ChangedInputs.empty());
}

TEST_F(BatchListsTest, BadUpdateTimeLists) {
    struct Case {
        const char* content;  // null: no list
        const char* id;
    };
    const Case cases[] = {
        {nullptr, "MS_CDX_ERR_0007"},
        {"A\t1\r\nEND OF FILE", "MS_CDX_ERR_0009"},
        {"A\t1\r\nEND OF FILE\n", "MS_CDX_ERR_0009"},
        {"A 1\r\nEND OF FILE\r\n", "MS_CDX_ERR_0009"},
    };
    for (const Case& c : cases) {
        Ready("NEW");
        fs::remove(TimeList());
        if (c.content) qvtest::WriteFile(TimeList(), c.content);
        EXPECT_EQ(app->ReadUpdateTimeList(), 0) << c.id;
        EXPECT_EQ(app->m_nExitCode, 1);
        EXPECT_NE(LogText().find(QVXFormatCatalogueText(catalogue->GetMessage(c.id), {TimeList()})),
                  std::string::npos)
            << c.id;
    }
    // An ALL run never reads it.
    Ready("ALL");
    EXPECT_EQ(app->ReadUpdateTimeList(), 1);
}

TEST_F(BatchListsTest, DocumentFileListsTellNewAndRewrittenDocuments) {
    Ready();
    const fs::path category = work.path() / "docs" / sjis("プログラム関連");
    const fs::path other = work.path() / "docs" / "other";
    fs::create_directories(platform::fs::NativePath(category.string()));
    fs::create_directories(other);
    auto doc = [&](const fs::path& folder, const std::string& name, time_t t) {
        const std::string path = (folder / name).string();
        qvtest::WriteFile(path, "doc");
        SetTime(path, t);
        return path;
    };
    const std::string kept = doc(category, sjis("モジュール構造図(PAY)_PAYMAIN.docx"), 1700000000);
    const std::string rewritten = doc(category, sjis("モジュール定義(PAY)_PAYMAIN.docx"), 1700000000);
    doc(other, sjis("モジュール定義(PAY)_HIDDEN.docx"), 1700000000);  // not a category folder
    doc(category, "notes.txt", 1700000000);                           // not a document
    ASSERT_EQ(app->WriteDocumentFileList(1), 1);
    EXPECT_TRUE(fs::exists(work.file("times/FILE_LIST_OLD.TXT")));

    SetTime(rewritten, 1700000100);
    const std::string created = doc(category, sjis("セクション構造図(PAY)_PAYMAIN.docx"), 1700000100);
    doc(category, sjis("モジュール構造図(PAY)_PAYMAIN.PMF"), 1700000100);
    ASSERT_EQ(app->WriteDocumentFileList(0), 1);
    app->m_UnitInputs = {"A.SAI"};
    app->m_bFileBlockPending = 1;
    app->m_LogLines.clear();
    ASSERT_EQ(app->CompareDocumentFileLists(), 1);

    EXPECT_EQ(app->m_nOutputDocumentCount, 2);
    EXPECT_EQ(app->m_OverwrittenDocuments, (std::vector<std::string>{rewritten + "\r\n"}));
    EXPECT_FALSE(app->m_bFileBlockPending);
    const std::string log = LogText();
    EXPECT_NE(log.find(rewritten + "\r\n"), std::string::npos);
    EXPECT_NE(log.find(created + "\r\n"), std::string::npos);
    EXPECT_EQ(log.find(kept), std::string::npos);
    EXPECT_EQ(log.find(".PMF"), std::string::npos);
    EXPECT_NE(log.find(sjis("入力資産ファイル : ") + "\r\nA.SAI\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(work.file("times/FILE_LIST_OLD.TXT")));
    EXPECT_FALSE(fs::exists(work.file("times/FILE_LIST_NEW.TXT")));

    // The summary of a normal design run names the rewritten documents.
    app->m_nExitCode = 0;
    app->AddBatchLogSummary();
    EXPECT_NE(LogText().find(sjis("出力ドキュメントファイルを上書きしました。") + "\r\n" + sjis("補足：") +
                             "\r\n" + rewritten + "\r\n***\r\n"),
              std::string::npos);

    // A list line without its time fails the comparison and keeps both lists.
    qvtest::WriteFile(work.file("times/FILE_LIST_OLD.TXT"), kept + "\r\nEND OF FILE\r\n");
    qvtest::WriteFile(work.file("times/FILE_LIST_NEW.TXT"), kept + "\t1\r\nEND OF FILE\r\n");
    EXPECT_EQ(app->CompareDocumentFileLists(), 0);
    EXPECT_FALSE(app->m_bReportNormalEnd);
    EXPECT_TRUE(fs::exists(work.file("times/FILE_LIST_OLD.TXT")));
}

}  // namespace
}  // namespace filelinktest
