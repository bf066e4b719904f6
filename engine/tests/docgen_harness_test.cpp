// Whole jobs handed over through the document generation library, which
// loads the engine by name: documents stored and written in store order,
// progress counters, cancel, the print control file, the two report files
// and nothing left in the work folder.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/common/CQVXDocuments.h"
#include "foundation/common/QVXHomeKey.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "qvdocgen.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

// Sets the size of the stored set: 4 module lists plus the cover and the program list make the 6
// documents expected below.
constexpr int kModules = 4;

// Gives MAIN01 for 1. The zero is fixed text, so the names keep one length only up to 9.
std::string Main(int i) {
    return "MAIN0" + std::to_string(i);
}

// Cover, module lists and the program list, stored in this order.
int StoreDocuments(TestExtractor& x) {
    // Has the form of an extractor body, so tests hand it to ExtractorScope directly. It returns 0
    // at the first object that cannot be stored and otherwise the result of the last store.
    auto cover = Cover();
    if (!x.AddObject(110010, cover.get())) return 0;
    for (int i = 1; i <= kModules; ++i) {
        auto list = ModuleList(Main(i), Main(i));
        if (!x.AddObject(220020, list.get())) return 0;
    }
    std::vector<std::string> programs;
    for (int i = 1; i <= kModules; ++i) programs.push_back(Main(i));
    auto programList = ProgramList(programs);
    return x.AddObject(220010, programList.get());
}

class DocGenTest : public ::testing::Test {
protected:
    // The programs are requested before the modules, while StoreDocuments files the modules first.
    // The expected order therefore cannot come from the order of the request.
    void SetUp() override {
        m_request.AddDocument(1, 110010, "cover");
        m_request.AddDocument(2, 220010, "programs");
        m_request.AddDocument(2, 220020, "modules");
        m_env.RequestReport("RequestReport");
    }
    std::string Path(const std::string& relative) const { return m_request.Storage() + "/" + relative; }
    // For 2 this ends in MAIN02/modules(PAYROLL-MAIN02).htm. Report lines are compared with this
    // spelling as it stands, while file system calls need it passed through NativePath.
    std::string ModulePath(int i) const {
        return Path(J("プログラム関連") + "/" + Main(i) + "/modules(PAYROLL-" + Main(i) + ").htm");
    }

    // Declared before the request, so it is set up first and torn down last.
    Environment m_env;
    Request m_request;
};

TEST_F(DocGenTest, EveryStoredDocumentIsWrittenInStoreOrderAndNothingIsLeftBehind) {
    ExtractorScope scope(StoreDocuments);
    CQVXDocAccess access;
    // StartOutput returns 1 for success, the reverse of the engine entry's 0. The assertion ends
    // the test here because the report files read below depend on a finished run.
    ASSERT_EQ(access.StartOutput(&m_request.Option()), 1) << RecordOf(m_request.Option());
    EXPECT_EQ(access.GetErrorCode(), 0u);
    const int n = kModules + 2;
    EXPECT_EQ(access.GetExtractCount(), n);
    EXPECT_EQ(access.GetOutputCount(), n);

    // Design documents first; of the lists, 220020 (bucket 7) before 220010
    // (bucket 16), the module lists in the order stored.
    std::vector<std::string> expected = {Path("cover(PAYROLL).htm")};
    for (int i = 1; i <= kModules; ++i) expected.push_back(ModulePath(i));
    expected.push_back(Path(J("プログラム関連") + "/programs(PAYROLL).htm"));
    ASSERT_FALSE(access.GetOutputReportFile().empty());
    EXPECT_EQ(Lines(access.GetOutputReportFile()), expected);
    EXPECT_EQ(Lines(access.GetExtractReportFile()), (std::vector<std::string>{"110010", "220020", "220010"}));
    // The library answers in the profile value that carried the request: the word RequestReport is
    // replaced by the path of the report.
    EXPECT_EQ(m_env.ProfileValue("OutputDocInfoReport"), access.GetOutputReportFile());
    EXPECT_EQ(m_env.ProfileValue("ExtractDocInfoReport"), access.GetExtractReportFile());
    for (const std::string& file : expected)
        EXPECT_TRUE(stdfs::is_regular_file(platform::fs::NativePath(file))) << file;

    CQVXDocuments control;
    // The control file is read back through its own class, which tests its content as well as its
    // existence. The four main programs match the four module lists.
    ASSERT_TRUE(control.ReadWriteData(Path("PRTCTRL(PAYROLL).PMF"), false));
    EXPECT_EQ(control.GetMainProgCount(), kModules);
    EXPECT_EQ(control.GetItemCount(1, 0), 1);

    EXPECT_TRUE(WorkLeftovers(m_request.WorkFolder()).empty())
        << ::testing::PrintToString(Tree(m_request.WorkFolder()));
    // The report files outlive the run and are not among the leftovers just checked, so each test
    // that asks for them deletes them itself.
    stdfs::remove(platform::fs::NativePath(access.GetOutputReportFile()));
    stdfs::remove(platform::fs::NativePath(access.GetExtractReportFile()));
}

TEST_F(DocGenTest, ACancelFromAnotherThreadEndsTheRunWithTheCancelRecord) {
    constexpr int kMaxSteps = 1500;  // 30 s of work if nothing stopped it
    // Atomic because the extractor body advances it while the cancelling thread and the test
    // thread read it.
    std::atomic<int> steps{0};
    ExtractorScope scope([&](TestExtractor& x) {
        x.SetCurrentDocument(220020, 4);
        for (; steps < kMaxSteps; ++steps) {
            if (x.CheckCancel()) return 0;
            auto list = ModuleList("M" + std::to_string(steps.load()), "M");
            if (!x.AddObject(220020, list.get())) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 1;
    });
    CQVXDocAccess access;
    // StartOutput blocks this thread until the run ends, so the cancel needs a thread of its own,
    // started beforehand. It waits for three stored objects so that the cancel meets a running
    // extraction. The step limit ends the wait if the count never gets there.
    std::thread caller([&] {
        while (access.GetExtractCount() < 3 && steps < kMaxSteps)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        access.CancelOutput();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(access.StartOutput(&m_request.Option()), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Joined before the checks, since the thread uses access and steps by reference and destroying
    // a joinable std::thread terminates the program.
    caller.join();
    ::testing::Test::RecordProperty("seconds_to_stop", std::to_string(seconds));
    // The same 9 is returned when a document fails to be written. What tells a cancel apart is the
    // request's record, with code 0x90000.
    EXPECT_EQ(access.GetErrorCode(), 9u);
    EXPECT_EQ(RecordOf(m_request.Option()), (Record{4, 'h', 0x90000, 0x70002, 220020}));
    EXPECT_LT(steps.load(), kMaxSteps);
    // The extractor had stored at least three objects, but none reached the output.
    EXPECT_EQ(access.GetOutputCount(), 0);
    EXPECT_TRUE(WorkLeftovers(m_request.WorkFolder()).empty());
    // Nothing written: the output report is empty and there is no document.
    EXPECT_TRUE(Lines(access.GetOutputReportFile()).empty());
    EXPECT_TRUE(Tree(m_request.Storage()).empty());
    stdfs::remove(platform::fs::NativePath(access.GetOutputReportFile()));
    stdfs::remove(platform::fs::NativePath(access.GetExtractReportFile()));
}

TEST_F(DocGenTest, AFailedDocumentEndsTheRunAndOnlyWhatWasWrittenIsReported) {
    ExtractorScope scope(StoreDocuments);
    // The second module list's folder cannot be made: a file holds its name.
    const std::string folder = platform::fs::DirName(ModulePath(2));
    stdfs::create_directories(platform::fs::NativePath(platform::fs::DirName(folder)));
    qvtest::WriteFile(folder, "not a folder");
    CQVXDocAccess access;
    EXPECT_EQ(access.StartOutput(&m_request.Option()), 0);
    EXPECT_EQ(access.GetErrorCode(), 9u);
    const Record r = RecordOf(m_request.Option());
    // Phase 5 places the failure in the output, after all six objects were stored. The detail
    // field is left unchecked.
    EXPECT_EQ(r.phase, 5);
    EXPECT_EQ(r.code, 0x70000);
    EXPECT_EQ(r.document, 220020u) << r;
    // Cover and MAIN01 come before the failure in the writing order. MAIN03, MAIN04 and the
    // program list come after it and are not reported, and the print control file is not made
    // either.
    EXPECT_EQ(Lines(access.GetOutputReportFile()),
              (std::vector<std::string>{Path("cover(PAYROLL).htm"), ModulePath(1)}));
    EXPECT_FALSE(stdfs::exists(platform::fs::NativePath(Path("PRTCTRL(PAYROLL).PMF"))));
    EXPECT_TRUE(WorkLeftovers(m_request.WorkFolder()).empty());
    stdfs::remove(platform::fs::NativePath(access.GetOutputReportFile()));
    stdfs::remove(platform::fs::NativePath(access.GetExtractReportFile()));
}

// A folder, a link or a FIFO at one document's name fails that document
// only: nothing is written through it, the request names it with the cause
// for the caller, and the run writes and reports the others.
TEST_F(DocGenTest, ANameSomethingElseHoldsFailsThatDocumentOnly) {
    ExtractorScope scope(StoreDocuments);
    // Here the folder sits at the document's own file name, not at its parent's as in the test
    // before. That makes the difference between losing one document and ending the run.
    stdfs::create_directories(platform::fs::NativePath(ModulePath(2)));
    CQVXDocAccess access;
    EXPECT_EQ(access.StartOutput(&m_request.Option()), 1);
    EXPECT_EQ(access.GetErrorCode(), 0u);
    // The pair holds the path and the errno value. EISDIR is the cause because a directory holds
    // the name.
    const std::vector<std::pair<std::string, int>> unwritten = {{ModulePath(2), EISDIR}};
    EXPECT_EQ(m_request.Option().GetUnwrittenDocuments(), unwritten);
    const std::vector<std::string> reported = Lines(access.GetOutputReportFile());
    EXPECT_EQ(std::count(reported.begin(), reported.end(), ModulePath(2)), 0);
    // MAIN01 is written before the blocked document and MAIN03 after it, so finding both proves
    // that the run went on.
    EXPECT_NE(std::find(reported.begin(), reported.end(), ModulePath(1)), reported.end());
    EXPECT_NE(std::find(reported.begin(), reported.end(), ModulePath(3)), reported.end());
    EXPECT_TRUE(stdfs::is_directory(platform::fs::NativePath(ModulePath(2))));
    EXPECT_TRUE(stdfs::exists(platform::fs::NativePath(Path("PRTCTRL(PAYROLL).PMF"))));
    EXPECT_TRUE(WorkLeftovers(m_request.WorkFolder()).empty());
    stdfs::remove(platform::fs::NativePath(access.GetOutputReportFile()));
    stdfs::remove(platform::fs::NativePath(access.GetExtractReportFile()));
}

TEST(DocGen, WithoutARequestNothingIsHandedOver) {
    CQVXDocAccess access;
    // Needs neither fixture nor extractor, because the call is refused with an error code of its
    // own instead of the 9 of a failed run.
    EXPECT_EQ(access.StartOutput(nullptr), 0);
    EXPECT_EQ(access.GetErrorCode(), static_cast<uint32_t>(CQVXDocAccess::errNoRequest));
}

TEST_F(DocGenTest, WithoutAReportRequestNoReportIsCollected) {
    // Overrides the request that SetUp made. The run must still succeed and count its six
    // documents, so the counters do not depend on the reports.
    m_env.RequestReport("");
    ExtractorScope scope(StoreDocuments);
    CQVXDocAccess access;
    ASSERT_EQ(access.StartOutput(&m_request.Option()), 1);
    EXPECT_EQ(access.GetOutputReportFile(), "");
    EXPECT_EQ(access.GetExtractReportFile(), "");
    EXPECT_EQ(access.GetExtractCount(), kModules + 2);
}

// The library keeps its own spelling of the programs' profile key (it
// depends on nothing of theirs): a request written under the programs' key
// is the one it answers, and the report comes back there.
TEST_F(DocGenTest, TheLibraryAndTheProgramsShareOneProfileKey) {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    // Opens the key or creates it if absent. The request goes in through the programs' constant
    // directly, so a different spelling in the library would leave it unanswered.
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, nullptr, 0,
                                  reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
              reg::ERROR_SUCCESS);
    const std::string request = "RequestReport";
    // The size counts the terminating null that REG_SZ data includes: 13 characters make 14 bytes.
    ASSERT_EQ(reg::RegSetValueEx(key, "OutputDocInfoReport", 0, reg::REG_SZ,
                                 reinterpret_cast<const reg::BYTE*>(request.c_str()),
                                 static_cast<reg::DWORD>(request.size() + 1)),
              reg::ERROR_SUCCESS);
    reg::RegCloseKey(key);
    ExtractorScope scope(StoreDocuments);
    CQVXDocAccess access;
    ASSERT_EQ(access.StartOutput(&m_request.Option()), 1);
    ASSERT_FALSE(access.GetOutputReportFile().empty());
    // Reading the path back from the profile shows that the answer went to the place where the
    // programs look, not just to the access object.
    EXPECT_EQ(m_env.ProfileValue("OutputDocInfoReport"), access.GetOutputReportFile());
    stdfs::remove(platform::fs::NativePath(access.GetOutputReportFile()));
    stdfs::remove(platform::fs::NativePath(access.GetExtractReportFile()));
}

}  // namespace
