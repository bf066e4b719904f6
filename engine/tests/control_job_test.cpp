// The engine entry and the job controller: results, error records of the
// entry, the job and the thread procedure, cancellation and clean-up.
#include <chrono>
#include <thread>

#include "docdata/lists/CQVXListDocProg.h"
#include "engine/control/QVXEngineStrings.h"
#include "engine/control/qvextract_entry.h"
#include "foundation/common/CQVXInternalException.h"
#include "platform/sync/named_event.h"
#include "support_engine.h"

namespace {

using namespace enginetest;

// One step of the extractor loops below. At 20 ms a step, 1500 steps come to 30 s and 75 steps to
// 1.5 s, so a change here also changes the time limits those tests rely on.
void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST(EngineEntry, WithoutARequestNothingRuns) {
    // Two forms of a missing request are tried, a null argument block and a block whose first
    // entry is null. Both give 1, the result for failure.
    EXPECT_EQ(QVXOutCtrlThread(nullptr), 1u);
    // Values other than 0 make a reset visible: if the entry cleared the counters before it looked
    // at the request, 5 and 6 would become 0.
    int a = 5, b = 6;
    void* args[3] = {nullptr, &a, &b};
    EXPECT_EQ(QVXOutCtrlThread(args), 1u);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
}

TEST(EngineEntry, ARequestWithoutWorkFolderFailsInTheJobAndMakesNoStore) {
    Environment env;
    Request request;
    request.SetWorkFolder("");
    EXPECT_EQ(RunEngine(request.Option()), 1u);
    // Phase 3 rather than the 4 of an extraction failure shows that the run ended before
    // extraction. The leftovers are looked for under the root because the request names no work
    // folder.
    EXPECT_EQ(RecordOf(request.Option()), (Record{3, 'h', 0x80000, 0x80003, 0}));
    EXPECT_TRUE(WorkLeftovers(request.Root()).empty());
}

TEST(EngineEntry, AMissingDatabaseFailsTheExtraction) {
    Environment env;
    Request request;
    request.SetDatabase(request.Root() + "/none.dbm");
    request.AddDocument(2, 220010, "list");
    EXPECT_EQ(RunEngine(request.Option()), 1u);
    // The last field stays 0 although 220010 was requested. The requested number alone does not
    // get into the record.
    EXPECT_EQ(RecordOf(request.Option()), (Record{4, 'h', 0x70000, 0x30001, 0}));
    EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty());
}

// What an exception leaving the extractor's DoIt becomes in the request.
struct ExceptionCase {
    // Becomes the test's name suffix through the lambda at the end of the table, so it must be
    // unique and hold only characters that GoogleTest accepts in a name.
    const char* name;
    // Runs inside the extraction and has to throw. If it returned, the extraction would end with 1
    // and the case would no longer test the mapping.
    std::function<void()> raise;
    int code;
    int detail;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages.
// Without it the structure would be shown as raw bytes.
void PrintTo(const ExceptionCase& c, std::ostream* out) {
    *out << c.name;
}

class ExceptionMapping : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(ExceptionMapping, BecomesTheRecordOfTheTable) {
    Environment env;
    Request request;
    const ExceptionCase& c = GetParam();
    ExtractorScope scope([&](TestExtractor& x) {
        auto doc = ProgramList({"MAIN"});
        x.AddObject(220010, doc.get());
        // The current document differs on purpose from the 220010 just stored. The record must
        // name 220020, which proves that it takes the document being worked on and not the last
        // one filed.
        x.SetCurrentDocument(220020, 4);
        c.raise();
        return 1;
    });
    request.AddDocument(2, 220010, "list");
    int extracted = 0, output = 0;
    EXPECT_EQ(RunEngine(request.Option(), &extracted, &output), 1u);
    EXPECT_EQ(RecordOf(request.Option()), (Record{4, 'h', c.code, c.detail, 220020}));
    // The object stored before the throw stays counted, while the output count of 0 shows that the
    // output phase wrote nothing.
    EXPECT_EQ(extracted, 1);
    EXPECT_EQ(output, 0);
    EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty());
}

using platform::ArchiveException;
using platform::FileException;

// For internal exceptions 1, 6 and 8 the detail is 0x70020 + number - 1, so 6 gives 0x70025.
// Numbers 0 and 9 get detail 0x10001 but keep the code 0x70000. The standard exceptions share rows
// with framework ones: bad_alloc maps like MemoryException and runtime_error like
// InvalidArgException.
INSTANTIATE_TEST_SUITE_P(
    Table, ExceptionMapping,
    ::testing::Values(
        ExceptionCase{"Memory", [] { throw platform::MemoryException(); }, 0x20001, 0x20001},
        ExceptionCase{"BadAlloc", [] { throw std::bad_alloc(); }, 0x20001, 0x20001},
        ExceptionCase{"FileNotFound", [] { throw FileException(FileException::fileNotFound); }, 0x30000,
                      0x30002},
        ExceptionCase{"DiskFull", [] { throw FileException(FileException::diskFull); }, 0x30000, 0x30005},
        ExceptionCase{"FileGeneric", [] { throw FileException(FileException::genericException); }, 0x30000,
                      0x30001},
        ExceptionCase{"ArchiveEnd", [] { throw ArchiveException(ArchiveException::endOfFile); }, 0x40000,
                      0x40003},
        ExceptionCase{"ArchiveReadOnly", [] { throw ArchiveException(ArchiveException::readOnly); }, 0x40000,
                      0x40002},
        ExceptionCase{"ArchiveGeneric", [] { throw ArchiveException(ArchiveException::genericException); },
                      0x40000, 0x40001},
        ExceptionCase{"Internal1", [] { ThrowQVXInternalException(1); }, 0x70000, 0x70020},
        ExceptionCase{"Internal6", [] { ThrowQVXInternalException(6); }, 0x70000, 0x70025},
        ExceptionCase{"Internal8", [] { ThrowQVXInternalException(8); }, 0x70000, 0x70027},
        ExceptionCase{"Internal9", [] { ThrowQVXInternalException(9); }, 0x70000, 0x10001},
        ExceptionCase{"Internal0", [] { ThrowQVXInternalException(0); }, 0x70000, 0x10001},
        ExceptionCase{"InvalidArgument", [] { throw platform::InvalidArgException(); }, 0x10000, 0x10001},
        ExceptionCase{"NotAFrameworkException", [] { throw std::runtime_error("x"); }, 0x10000, 0x10001}),
    [](const ::testing::TestParamInfo<ExceptionCase>& info) { return info.param.name; });

TEST(EngineJob, AnExceptionInTheOutputNamesTheOutputPhaseAndItsDocument) {
    Environment env;
    Request request;
    // A plain document filed as the program list does not read back as one.
    ExtractorScope scope([](TestExtractor& x) {
        // Storing the base class succeeds, so the extraction ends well. The mismatch shows only
        // when the output reads the object back as a program list.
        CQVXDocData plain;
        plain.SetDocumentNum(220010);
        return x.AddObject(220010, &plain);
    });
    request.AddDocument(2, 220010, "list");
    int extracted = 0, output = 0;
    EXPECT_EQ(RunEngine(request.Option(), &extracted, &output), 1u);
    // Phase 5 is the output. Detail 0x70025 is the one the table above gives for internal
    // exception 6, and the document is the one being read back.
    EXPECT_EQ(RecordOf(request.Option()), (Record{5, 'h', 0x70000, 0x70025, 220010}));
    EXPECT_EQ(extracted, 1);
    EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty());
}

TEST(EngineJob, AnExtractionFailureSkipsTheOutputAndRemovesTheFilesWritten) {
    Environment env;
    Request request;
    ExtractorScope scope([](TestExtractor& x) {
        auto doc = ProgramList({"MAIN"});
        x.AddObject(220010, doc.get());
        x.AddObject(220010, doc.get());
        x.SetCurrentDocument(220010, 4);
        // The error is set with 0 as its last argument, yet the record expected below names
        // 220010, the current document set one line earlier.
        x.SetError('h', 0x70000, 0x70015, 0);
        return 0;
    });
    request.AddDocument(2, 220010, "list");
    int extracted = 0, output = 0;
    EXPECT_EQ(RunEngine(request.Option(), &extracted, &output), 1u);
    EXPECT_EQ(RecordOf(request.Option()), (Record{4, 'h', 0x70000, 0x70015, 220010}));
    // Both objects were stored before the failure, so the empty work folder checked below means
    // that files were removed, not that none were made.
    EXPECT_EQ(extracted, 2);
    EXPECT_EQ(output, 0);
    EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty());
    EXPECT_TRUE(Tree(request.Storage()).empty());
}

TEST(EngineJob, AFailureWithoutAReasonStillLeavesARecord) {
    Environment env;
    Request request;
    // Returns failure without calling SetError. The job then supplies a record of its own, with
    // phase 2 and detail 0x70010, so the caller never sees a failure with an empty record.
    ExtractorScope scope([](TestExtractor&) { return 0; });
    EXPECT_EQ(RunEngine(request.Option()), 1u);
    EXPECT_EQ(RecordOf(request.Option()), (Record{2, 'h', 0x70000, 0x70010, 0}));
}

// The caller's side of the cancel event, held open like the caller's own.
class CancelEvent {
public:
    // The event is found by name, so it must use the engine's own string. Under another name
    // Signal would set an event that the engine does not watch.
    CancelEvent() { m_event.Create(QVXEngineString(IDS_QVX_EVENT_CANCEL), false); }
    void Signal() { m_event.Set(); }
    bool IsSet() const { return m_event.IsSet(); }

private:
    platform::sync::NamedEvent m_event;
};

TEST(EngineCancel, ACancelDuringExtractionStopsItWithTheExtractorsRecord) {
    Environment env;
    Request request;
    CancelEvent cancel;
    constexpr int kMaxSteps = 1500;  // 30 s, far beyond the two steps a cancel takes
    // Declared outside the body so that the count can be checked after the run. It equals
    // kMaxSteps only if the loop ran out without being stopped.
    int steps = 0;
    ExtractorScope scope([&](TestExtractor& x) {
        x.SetCurrentDocument(220020, 4);
        for (steps = 0; steps < kMaxSteps; ++steps) {
            // The body sets no error itself, and a bare return of 0 would give the phase 2 record
            // seen above. The cancel record expected below therefore comes from CheckCancel.
            if (x.CheckCancel()) return 0;
            auto doc = ModuleList("MAIN" + std::to_string(steps), "MAIN");
            if (!x.AddObject(220020, doc.get())) return 0;
            // Steps 0, 1 and 2 have each stored an object by now. The cancel arrives from another
            // thread, so further objects may follow before CheckCancel sees it, and the count is
            // checked as at least 3.
            if (steps == 2) cancel.Signal();
            Pause();
        }
        return 1;
    });
    request.AddDocument(2, 220020, "modules");
    int extracted = 0, output = 0;
    // A steady clock is not affected by changes of the system time. The duration is only recorded
    // as a property; no limit is asserted on it.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunEngine(request.Option(), &extracted, &output), 1u);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::testing::Test::RecordProperty("seconds_to_stop", std::to_string(seconds));
    EXPECT_EQ(RecordOf(request.Option()), (Record{4, 'h', 0x90000, 0x70002, 220020}));
    EXPECT_LT(steps, kMaxSteps) << "the cancel never reached the extractor";
    EXPECT_GE(extracted, 3);
    EXPECT_EQ(output, 0);
    EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty());
}

TEST(EngineCancel, ACancelThatComesAsTheExtractionEndsSkipsTheOutput) {
    Environment env;
    Request request;
    CancelEvent cancel;
    ExtractorScope scope([&](TestExtractor& x) {
        auto doc = ProgramList({"MAIN"});
        x.AddObject(220010, doc.get());
        cancel.Signal();
        // The extraction ends well once the job has passed the cancel on.
        while (!x.CheckCancel()) Pause();
        // Success is returned although the cancel has been seen. The job has to notice the cancel
        // itself, so the record carries phase 3 and document 0 instead of the extractor's phase 4.
        return 1;
    });
    request.AddDocument(2, 220010, "list");
    int extracted = 0, output = 0;
    EXPECT_EQ(RunEngine(request.Option(), &extracted, &output), 1u);
    EXPECT_EQ(RecordOf(request.Option()), (Record{3, 'h', 0x90000, 0x70002, 0}));
    EXPECT_EQ(extracted, 1);
    EXPECT_EQ(output, 0);
    EXPECT_TRUE(Tree(request.Storage()).empty());
    EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty());
}

TEST(EngineCancel, ACancelLeftFromAnEarlierJobDoesNotStopTheNext) {
    Environment env;
    Request request;
    CancelEvent cancel;
    // Set before the engine starts, as an earlier job's late cancel would leave it. The new job
    // has to clear it before its extractor first checks.
    cancel.Signal();
    int checks = 0;
    ExtractorScope scope([&](TestExtractor& x) {
        auto doc = ProgramList({"MAIN"});
        // Longer than the entry's first wait step: a stale cancel would be seen.
        for (checks = 0; checks < 75; ++checks) {
            if (x.CheckCancel()) return 0;
            Pause();
        }
        return x.AddObject(220010, doc.get());
    });
    request.AddDocument(2, 220010, "list");
    int extracted = 0, output = 0;
    EXPECT_EQ(RunEngine(request.Option(), &extracted, &output), 0u) << RecordOf(request.Option());
    // 75 is reached only if no check reported a cancel during about 1.5 s of waiting.
    EXPECT_EQ(checks, 75);
    EXPECT_EQ(output, 1);
    EXPECT_FALSE(cancel.IsSet());
}

TEST(EngineJob, TheEndPauseIsASetting) {
    Environment env;  // shortens it to 0
    // The setter returns the previous value, here the 0 from Environment. The negative value
    // further down is stored as 0, which also leaves the setting as the other tests expect it.
    EXPECT_EQ(CQVXOutMainCtrl::SetEndPause(250), 0);
    EXPECT_EQ(CQVXOutMainCtrl::GetEndPause(), 250);
    EXPECT_EQ(CQVXOutMainCtrl::SetEndPause(-4), 250);
    EXPECT_EQ(CQVXOutMainCtrl::GetEndPause(), 0);
}

}  // namespace
