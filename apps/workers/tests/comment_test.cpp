// The comment job: the scanner over a comment resource list into comment
// files, the run log, up-to-date sources, failures by scanner code, the
// stop event and the status word.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "apps/workers/CQVXCommentResourceList.h"
#include "apps/workers/CQVXThread.h"
#include "apps/workers/tests/workers_fixture.h"
#include "foundation/common/QVXCommentFile.h"

namespace {

namespace fs = std::filesystem;
using platform::text::sjis;

// Sets a file's modification time to seconds + nanoseconds.
void SetTime(const std::string& path, time_t seconds, long nanoseconds = 0) {
    // Access and modification time get the same value. A failing ASSERT leaves only this helper,
    // so the calling test records the failure but runs on.
    struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Fixture for one run of the comment job: a test picks the product folder, writes the resource
// list and calls Run, then reads back the list, the log and the comment files. All paths lie in
// the test's own folder.
class CommentJob : public wrktest::WorkerTest {
protected:
    // Registers the folder the job loads its libraries from, so it has to come before Run. The
    // "fake" folder holds a scanner that counts its calls and takes its return code from the
    // source name.
    void UseProduct(const char* folder) { wrktest::SeedRegistry(wrktest::Mods(folder)); }

    // Sources in the source folder, listed with their kinds.
    void MakeList(const std::vector<std::pair<std::string, int>>& sources) {
        // Only the source folder itself is made here; a test that lists names in subfolders
        // creates those first. Files already present keep their content but still get the fixed
        // time, which lets tests place a comment file one nanosecond before or after its source.
        fs::create_directories(m_src);
        CQVXCommentResourceList list;
        for (const auto& [name, kind] : sources) {
            const std::string path = (m_src / name).string();
            if (!fs::exists(path)) qvtest::WriteFile(path, "       IDENTIFICATION DIVISION.\n");
            SetTime(path, 1000000000);
            list.Add(path, kind, nullptr, 4);
        }
        ASSERT_EQ(list.Write(m_list.c_str()), 1);
    }
    std::string Src(const std::string& name) const { return (m_src / name).string(); }
    // Uses the job's own naming function, so it gives the plain path for a source whose name is
    // not shared with one in another folder.
    std::string Cai(const std::string& name) const { return GetCommentFilePath(m_cmt, Src(name)); }
    int Run(int mode, uint32_t* status, int tab = 4) {
        // The mode comes first in Run but after the tab width in the job's call; both are ints, so
        // a mix-up would compile.
        return StartCommentAnalysis(m_dir.file("PAY.dbm"), m_list, m_log, m_cmt, tab, mode, status);
    }
    // The result paths in list order, with an empty string for an entry no run has reached. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    std::vector<std::string> ResultPaths() const {
        CQVXCommentResourceList list;
        EXPECT_EQ(list.Read(m_list.c_str()), 1);
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            std::string r;
            list.Get(i, nullptr, nullptr, &r, nullptr);
            out.push_back(r);
        }
        return out;
    }
    // The log's lines after the header, its empty line and the column line.
    std::vector<std::string> LogEntries() const {
        std::string text = qvtest::ReadFile(m_log);
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            // Steps over the two line-end bytes. For "a\r\nb" the starts are 0 and 3; the last
            // line ends at 4, and 6 then ends the loop.
            at = end + 2;
        }
        EXPECT_GE(lines.size(), 3u);
        if (lines.size() < 3) return {};
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], sjis("ファイル名,抽出結果"));
        return {lines.begin() + 3, lines.end()};
    }
    // Asks the loaded scanner for its call count; RTLD_NOLOAD keeps this from loading it, so -1
    // means that no run has loaded it. The count lives in the library, and unloading between runs
    // starts it again from zero. The handle is closed to give back the reference taken here.
    static int ScannerCalls() {
        void* h = ::dlopen((wrktest::Mods("fake") + "/libqvcmtscan.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!h) return -1;
        auto calls = reinterpret_cast<int (*)()>(::dlsym(h, "QvTestScannerCalls"));
        const int n = calls ? calls() : -1;
        ::dlclose(h);
        return n;
    }

    // These initialisers use m_dir, which belongs to the base class and is therefore ready before
    // them.
    fs::path m_src = m_dir.path() / "src";
    std::string m_cmt = m_dir.file("cmt");
    std::string m_list = m_dir.file("PAY.cri");
    std::string m_log = m_dir.file("log/CaiList.txt");
};

TEST_F(CommentJob, ScansEverySourceIntoItsCommentFileAndLogsIt) {
    UseProduct("real");
    fs::create_directories(m_src);
    for (const char* name : {"PAYMAIN.cob", "PAYSUB.cob", "PAYREC.cpy"})
        fs::copy_file(fs::path(WRK_FIXTURE_DIR) / name, m_src / name);
    MakeList({{"PAYMAIN.cob", 2}, {"PAYSUB.cob", 1}, {"PAYREC.cpy", 2}});
    uint32_t status = 0;
    ASSERT_EQ(Run(0, &status), 0);
    EXPECT_EQ(status, 2u);
    // The list is in source order: PAYMAIN, PAYREC, PAYSUB.
    const std::vector<std::string> expected = {Cai("PAYMAIN.cob"), Cai("PAYREC.cpy"), Cai("PAYSUB.cob")};
    EXPECT_EQ(ResultPaths(), expected);
    for (const auto& cai : expected) {
        EXPECT_TRUE(fs::exists(cai)) << cai;
        EXPECT_GT(fs::file_size(cai), 0u) << cai;
    }
    // Header: title, product, version level, date and time of the run.
    const std::string log = qvtest::ReadFile(m_log);
    const std::string header = log.substr(0, log.find("\r\n"));
    const std::string prefix = sjis("コメント抽出リスト BALDORE QV-MIRVEL V40L40 作成日時：");
    EXPECT_EQ(header.substr(0, prefix.size()), prefix);
    // Month and day are padded with a space and hour and minute with a zero, so May is " 5" but
    // five o'clock "05". The match is made on UTF-8 because the pattern is written in it.
    EXPECT_TRUE(std::regex_match(platform::text::ToUtf8(header.substr(prefix.size())),
                                 std::regex("[0-9]{4}年[ 0-9]{2}月[ 0-9]{2}日 [0-9]{2}:[0-9]{2}")))
        << platform::text::ToUtf8(header);
    const std::string ok = sjis("正常終了");
    EXPECT_EQ(LogEntries(),
              (std::vector<std::string>{Src("PAYMAIN.cob") + "," + ok, Src("PAYREC.cpy") + "," + ok,
                                        Src("PAYSUB.cob") + "," + ok}));

    // A second run finds every comment file newer than its source.
    for (const auto& cai : expected) SetTime(cai, 1000000000, 1);
    ASSERT_EQ(Run(0, &status), 0);
    EXPECT_EQ(status, 2u);
    const std::string upToDate = sjis("最新状態");
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{Src("PAYMAIN.cob") + "," + upToDate,
                                                      Src("PAYREC.cpy") + "," + upToDate,
                                                      Src("PAYSUB.cob") + "," + upToDate}));
}

TEST_F(CommentJob, FormatRecordFollowsKindAndTabWidth) {
    UseProduct("fake");
    MakeList({{"V.cob", 1}, {"F.cob", 2}, {"R.cob", 4}, {"FR.cob", 6}, {"N.cob", 0}});
    uint32_t status = 0;
    ASSERT_EQ(Run(0, &status, 8), 0);
    // After the bar, the second digit follows the kind and the next two the tab width: kind 2 with
    // width 8 gives "11" and "21", width 4 gives "20". Kind 6 has the bits of both 2 and 4 and is
    // treated as 2.
    EXPECT_EQ(qvtest::ReadFile(Cai("V.cob")), Src("V.cob") + "|10213140");
    EXPECT_EQ(qvtest::ReadFile(Cai("F.cob")), Src("F.cob") + "|11213140");
    EXPECT_EQ(qvtest::ReadFile(Cai("R.cob")), Src("R.cob") + "|12213140");
    EXPECT_EQ(qvtest::ReadFile(Cai("FR.cob")), Src("FR.cob") + "|11213140");
    // Mode 1 is needed here: in mode 0 the files of the first run would count as up to date and
    // keep the width of 8. Kind 0 gives the same "10" as kind 1.
    ASSERT_EQ(Run(1, &status, 4), 0);
    EXPECT_EQ(qvtest::ReadFile(Cai("N.cob")), Src("N.cob") + "|10203140");
}

TEST_F(CommentJob, SourcesOfOneNameInTwoFoldersKeepCommentFilesOfTheirOwn) {
    UseProduct("fake");
    fs::create_directories(m_src / "a");
    fs::create_directories(m_src / "b");
    MakeList({{"a/PROG1.cob", 2}, {"b/PROG1.cob", 2}});
    // An old result path outside the comment folder is replaced.
    CQVXCommentResourceList list;
    ASSERT_EQ(list.Read(m_list.c_str()), 1);
    const std::string elsewhere = m_dir.file("old/PROG1.cob.cai");
    // Only the result path is replaced; the source and kind passed as null stay as listed, as the
    // file contents checked below show.
    list.Set(0, nullptr, nullptr, &elsewhere, nullptr);
    ASSERT_EQ(list.Write(m_list.c_str()), 1);

    uint32_t status = 0;
    ASSERT_EQ(Run(0, &status), 0);
    const auto paths = ResultPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_NE(paths[0], paths[1]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fs::path(paths[i]).parent_path(), fs::path(m_cmt));
        // rfind with position 0 is a prefix test, leaving the rest of the name free to differ
        // between the two files.
        EXPECT_EQ(fs::path(paths[i]).filename().string().rfind("PROG1.cob", 0), 0u);
    }
    EXPECT_EQ(qvtest::ReadFile(paths[0]), Src("a/PROG1.cob") + "|11203140");
    EXPECT_EQ(qvtest::ReadFile(paths[1]), Src("b/PROG1.cob") + "|11203140");
}

TEST_F(CommentJob, OnlyAStrictlyNewerCommentFileIsUpToDate) {
    UseProduct("fake");
    MakeList({{"SAME.cob", 2}, {"NEWER.cob", 2}, {"OLDER.cob", 2}});
    fs::create_directories(m_cmt);
    for (const char* name : {"SAME.cob", "NEWER.cob", "OLDER.cob"}) qvtest::WriteFile(Cai(name), "old");
    SetTime(Cai("SAME.cob"), 1000000000);
    SetTime(Cai("NEWER.cob"), 1000000000, 1);
    SetTime(Cai("OLDER.cob"), 999999999);
    uint32_t status = 0;
    // Taken before the run, since the run itself loads the scanner.
    const int before = ScannerCalls();
    ASSERT_EQ(Run(0, &status), 0);
    EXPECT_EQ(status, 2u);
    // SAME and OLDER are scanned. Equal times are not enough to skip a source, while one
    // nanosecond more is.
    EXPECT_EQ(ScannerCalls(), 2);
    EXPECT_EQ(before, -1);  // the scanner was not loaded before the run
    EXPECT_EQ(qvtest::ReadFile(Cai("NEWER.cob")), "old");
    EXPECT_NE(qvtest::ReadFile(Cai("SAME.cob")), "old");
    EXPECT_NE(qvtest::ReadFile(Cai("OLDER.cob")), "old");

    // Mode 1 deletes every comment file first and analyses everything.
    CQVXDllControl::Unload();
    ASSERT_EQ(Run(1, &status), 0);
    // Three calls, counted from zero because of the unload; without it the two of the first run
    // would be added.
    EXPECT_EQ(ScannerCalls(), 3);
    EXPECT_NE(qvtest::ReadFile(Cai("NEWER.cob")), "old");
}

TEST_F(CommentJob, ScannerCodesDecideResultStatusAndLog) {
    UseProduct("fake");
    struct Case {
        const char* name;
        std::vector<std::string> sources;
        int result;
        uint32_t status;
        int calls;
    };
    // The number after @ is the code the scanner answers. Codes 3 to 10 fail one source and the
    // pass goes on; 2, 1 and -1 end it with result 1 and status 1, even after a success. Otherwise
    // the result follows the last source and the status the whole pass: a failure followed by a
    // success gives 0 with 4, and two failures give 6 with 1.
    const Case cases[] = {
        {"a file stage fails, the run goes on", {"A@3.cob", "B.cob", "C@10.cob"}, 6, 4, 3},
        {"every entry fails in a file stage", {"A@4.cob", "B@9.cob"}, 6, 1, 2},
        {"last entry succeeds after a failure", {"A@5.cob", "B.cob"}, 0, 4, 2},
        {"out of memory stops the pass", {"A.cob", "B@2.cob", "C.cob"}, 1, 1, 2},
        {"code 1 stops the pass", {"A@1.cob", "B.cob"}, 1, 1, 1},
        {"code -1 stops the pass", {"A@-1.cob", "B.cob"}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh call count and no comment files, or B.cob of an earlier case
        // would be up to date and not scanned.
        CQVXDllControl::Unload();
        fs::remove_all(m_src);
        fs::remove_all(m_cmt);
        std::vector<std::pair<std::string, int>> sources;
        for (const auto& s : c.sources) sources.push_back({s, 2});
        MakeList(sources);
        uint32_t status = 0;
        EXPECT_EQ(Run(0, &status), c.result);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(ScannerCalls(), c.calls);
        // Entries after a stop keep their old (empty) result paths.
        const auto paths = ResultPaths();
        // The source that failed has its path set too, so the limit is the number of calls, not of
        // successes. Indexing c.sources this way relies on the names being given in sorted order.
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(paths[i], static_cast<int>(i) < c.calls ? Cai(c.sources[i]) : "") << i;
        EXPECT_EQ(LogEntries().size(), static_cast<size_t>(c.calls));
    }
    // The texts of the log lines.
    EXPECT_EQ(LogEntries(), (std::vector<std::string>{Src("A@-1.cob") + "," +
                                                      sjis("コメント抽出中にエラーが発生しました。")}));
}

TEST_F(CommentJob, LogTextsOfTheScannerCodes) {
    UseProduct("fake");
    // The out-of-memory source stands last because its code ends the pass, and a source after it
    // would get no log line.
    MakeList({{"A@3.cob", 2}, {"B@6.cob", 2}, {"C@8.cob", 2}, {"D@2.cob", 2}});
    uint32_t status = 0;
    EXPECT_EQ(Run(0, &status), 1);
    EXPECT_EQ(LogEntries(),
              (std::vector<std::string>{
                  Src("A@3.cob") + "," +
                      sjis("対象ファイルが見つかりません。または使用中のためオープンに失敗しました。"),
                  Src("B@6.cob") + "," + sjis("コメント解析情報ファイルの書き込み中にエラーが発生しました。"),
                  Src("C@8.cob") + "," + sjis("作業ファイルのオープンに失敗しました。"),
                  Src("D@2.cob") + "," + sjis("メモリ不足が発生しました。"),
              }));
}

TEST_F(CommentJob, AStopDuringTheRunEndsItAfterThatSource) {
    UseProduct("fake");
    MakeList({{"A.cob", 2}, {"B!stop.cob", 2}, {"C.cob", 2}});
    uint32_t status = 0;
    // The scanner raises the stop while it handles B!stop.cob. That source is still finished,
    // which makes two calls, and the stop is seen before C.cob.
    EXPECT_EQ(Run(0, &status), 2);
    EXPECT_EQ(status, 8u);
    EXPECT_EQ(ScannerCalls(), 2);
    EXPECT_FALSE(fs::exists(Cai("C.cob")));
    // The list is still written with the paths set before the stop.
    EXPECT_EQ(ResultPaths(), (std::vector<std::string>{Cai("A.cob"), Cai("B!stop.cob"), ""}));
    // The next run is not stopped by the old signal.
    CQVXDllControl::Unload();
    // A and B!stop now have comment files newer than their sources, so only C is scanned and the
    // stop is not raised a second time.
    EXPECT_EQ(Run(0, &status), 0);
    EXPECT_EQ(status, 2u);
}

TEST_F(CommentJob, NothingToDoOrNoTableMeansNoPass) {
    // No list file: an empty list, nothing loaded, nothing written.
    UseProduct("fake");
    uint32_t status = 0;
    // This has to be the first run of the test: the check below that no library is loaded would
    // not hold after a run that had work to do.
    EXPECT_EQ(Run(0, &status), 0);
    EXPECT_EQ(status, 1u);
    EXPECT_FALSE(fs::exists(m_list));
    EXPECT_EQ(CQVXDllControl::GetDicModule(), nullptr);

    // A list file that cannot be read.
    qvtest::WriteFile(m_list, std::string("\x02\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(Run(0, &status), 1);
    EXPECT_EQ(status, 1u);

    // A product folder whose libraries cannot be loaded (a missing one would
    // come from the suite's own folder): the list is left as it was.
    qvtest::TempDir broken;
    for (const char* name : {"libqvcmtdlg.so", "libqvcmtscan.so", "libqvdictlib.so"})
        qvtest::WriteFile(broken.file(name), "not a library");
    wrktest::SeedRegistry(broken.str());
    MakeList({{"A.cob", 2}});
    const std::string before = qvtest::ReadFile(m_list);
    // Cleared so that the 1 expected below can only come from this run and not from the one
    // before.
    status = 0;
    EXPECT_EQ(Run(0, &status), 1);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(qvtest::ReadFile(m_list), before);
}

}  // namespace
