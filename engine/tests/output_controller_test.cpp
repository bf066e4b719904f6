// The output controller: writer preparation and its failures, writing one
// document, the print control file, the document-info report and the Word
// default settings that follow the template's time.
#include <chrono>
#include <filesystem>

#include "docdata/base/CQVXUtyDocCover.h"
#include "docdata/lists/CQVXListDocCopy.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "engine/output/CQVXOutputCtrl.h"
#include "engine/output/QVXExcelWriter.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/common/CQVXDocuments.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/com/com.h"
#include "platform/com/dispatch_object.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "support_engine.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputWordProc.h"
#include "writers/QVXDefSettings.h"
#include "writers/testing/CQVXOutputRecordProc.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;
namespace reg = platform::registry;

// The controller with its request and store attached as DoIt attaches them.
class Controller : public CQVXOutputCtrl {
public:
    // Tests that call Output or PrepareHtml directly skip DoIt, so the two pointers have to be set
    // here. The controller does not own what they point to: the view and the store belong to the
    // fixture and must outlive it.
    void Attach(CQVXRefOption* view, CQVXObjectFileCtrl* store) {
        m_pRefOption = view;
        m_pObjectFileCtrl = store;
    }
    // Installs an empty print control object without reading a file. Output adds the main program
    // of a written document to it, so it has to be in place before that call when a test counts
    // programs.
    void UsePrintControl() { m_pPrtCtrl = std::make_unique<CQVXDocuments>(); }
    // The number set here becomes the fifth field of the error record, so a test that records an
    // error by hand calls this first.
    void SetDocument(uint32_t number) { SetCurrentDocumentNum(number); }
    using CQVXOutputCtrl::PrepareHtml;
    // Flattens the error information into one comparable value: phase, process letter, code,
    // detail, document. One EXPECT_EQ then checks all five and prints them together when they
    // differ.
    Record Error() {
        CQVXErrorInf& e = *GetErrorInf();
        return {e.GetErrorPhase(), static_cast<char>(e.GetErrorProcess()), e.GetErrorCode(),
                e.GetErrorDetailCode(), e.GetErrorDocument()};
    }
};

// The operations a recording writer received, with " -> 0" for a failed one.
std::vector<std::string> Calls(const CQVXOutputRecordProc& w) {
    // Lines indented by two spaces are passed over, so only the operations themselves stay in the
    // result, in the order they were received.
    std::vector<std::string> out;
    for (const std::string& line : w.GetLines()) {
        if (line.rfind("  ", 0) == 0) continue;
        // The arguments are cut off at the first parenthesis. A line without one is kept whole,
        // because find then returns npos and substr takes everything.
        std::string name = line.substr(0, line.find('('));
        // The suffix is five characters long, and the size check keeps the subtraction from
        // wrapping below zero on short lines. A line such as "Save(...) -> 0" comes out as "Save
        // -> 0".
        if (line.size() > 5 && line.substr(line.size() - 5) == " -> 0") name += " -> 0";
        out.push_back(name);
    }
    return out;
}

// Returns false when the product key cannot be opened or the value cannot be deleted. The key is
// closed on both outcomes of the deletion.
bool DeleteMachineValue(const char* name) {
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, QVX_PRODUCT_KEY, 0, reg::KEY_ALL_ACCESS, &key) !=
        reg::ERROR_SUCCESS)
        return false;
    bool ok = reg::RegDeleteValue(key, name) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(key);
    return ok;
}

// The offset counts from the present moment: -60 makes a file a minute old, 120 puts it two
// minutes into the future. A failed assertion ends only this helper, not the test that called it.
void Touch(const std::string& path, std::chrono::seconds offset) {
    ASSERT_TRUE(platform::fs::SetModifiedTime(path, std::chrono::system_clock::now() + offset));
}

// Each test starts with its own environment, request, store and controller. Tests that need
// several runs build further Controller objects, so that an error or file list left by one run
// cannot be mistaken for the result of the next.
class OutputTest : public ::testing::Test {
protected:
    // The tests go on changing m_request after this point and still pass the same m_view, so the
    // view has to refer to the request's option instead of a copy of it. The store needs its
    // folder before anything is added.
    void SetUp() override {
        m_view.SetOption(&m_request.Option());
        m_store.SetWorkFolder(m_request.WorkFolder());
        m_ctrl.Attach(&m_view, &m_store);
    }
    void TearDown() override { m_store.RemoveAllObjectFiles(); }
    // The main program name serves for both arguments of the list. Calling this twice with one
    // number stores two documents, which the report test relies on to get two files from the
    // single number 220020.
    void StoreList(uint32_t number, const std::string& main) {
        auto doc = ModuleList(main, main);
        doc->SetDocumentNum(number);
        ASSERT_EQ(m_store.AddObjectData(number, doc.get()), 1);
    }
    // Returns 1 on success and 0 on failure; after a failure the reason is read with
    // m_ctrl.Error().
    int Run() { return m_ctrl.DoIt(&m_view, &m_store, nullptr, nullptr); }

    // The order of these members matters. The environment is built first and destroyed last, and
    // the controller goes before the view and the store it points to.
    Environment m_env;
    Request m_request;
    CQVXRefOption m_view;
    CQVXObjectFileCtrl m_store;
    Controller m_ctrl;
};

TEST_F(OutputTest, WriterErrorsMapToTheirDetails) {
    // The detail depends on the writer's error and, for some errors, on the output type. Error 12
    // gives 0x50004 for type 1 and 0x60004 for type 6, but for type 4, which has no detail of its
    // own there, the type itself: 4. The unknown error 99 with type 6 likewise gives 6.
    struct Case {
        int writerError, outputType, detail;
    } cases[] = {
        {1, 4, 0x30006},  {2, 4, 0x30002},  {3, 2, 0x30007},  {4, 2, 0x30003},  {5, 3, 0x30008},
        {6, 3, 0x30009},  {7, 4, 0x3000A},  {8, 2, 0x60002},  {9, 1, 0x50002},  {10, 6, 0x60003},
        {11, 5, 0x50003}, {12, 1, 0x50004}, {12, 6, 0x60004}, {12, 4, 4},       {13, 5, 0x50005},
        {13, 2, 0x60005}, {13, 3, 3},       {14, 4, 0x70040}, {14, 6, 0x60006}, {14, 1, 1},
        {15, 2, 0x60007}, {99, 6, 6},
    };
    // Set once before the loop, since SetOutputProcError takes no document number and the expected
    // records all carry 220020.
    m_ctrl.SetDocument(220020);
    for (const Case& c : cases) {
        m_ctrl.SetOutputProcError(c.writerError, c.outputType);
        EXPECT_EQ(m_ctrl.Error(), (Record{5, 'h', 0x70000, c.detail, 220020}))
            << c.writerError << " for type " << c.outputType;
    }
    // An image conversion error has its own code, 0xA0000, and its argument passes through
    // unchanged as the detail: 101 stays 101.
    m_ctrl.SetConvImageError(101);
    EXPECT_EQ(m_ctrl.Error(), (Record{5, 'h', 0xA0000, 101, 220020}));
}

TEST_F(OutputTest, ExtensionsAndDocumentClassesFollowTheNumbers) {
    const char* ext[] = {"", "xls", "doc", "csv", "htm", "xlsx", "docx", ""};
    // The output type is the index into the table. Types 0 and 7, just outside the valid range of
    // 1 to 6, give an empty extension.
    for (int type = 0; type < 8; ++type) EXPECT_EQ(m_ctrl.GetDocumentExt(type), ext[type]) << type;
    EXPECT_TRUE(dynamic_cast<CQVXUtyDocCover*>(m_ctrl.CreateDataObject(110020).get()));
    EXPECT_TRUE(dynamic_cast<CQVXListDocProg*>(m_ctrl.CreateDataObject(720010).get()));
    EXPECT_TRUE(dynamic_cast<CQVXListDocMod*>(m_ctrl.CreateDataObject(220020).get()));
    EXPECT_TRUE(dynamic_cast<CQVXListDocCopy*>(m_ctrl.CreateDataObject(820010).get()));
    // A number without a class of its own gets the base class. The runtime class is compared here
    // because a dynamic_cast to the base would also succeed for every derived document.
    auto plain = m_ctrl.CreateDataObject(123456);
    EXPECT_EQ(plain->GetRuntimeClass(), &CQVXDocData::GetThisClass());
    EXPECT_EQ(m_ctrl.IsCrossDocument(10630050), 1);
    EXPECT_EQ(m_ctrl.IsCrossDocument(220010), 0);
}

TEST_F(OutputTest, AFailedHeaderGivesTheFileUpAndPutsTheOldOneBack) {
    m_request.AddDocument(2, 220020, "modules");
    auto doc = ModuleList("MAIN01", "MAIN01");
    for (const char* failing : {"EditHeaderFooter", "EditHeader"}) {
        // The two output types take different header operations: type 4 calls EditHeader, type 3
        // calls EditHeaderFooter. The type has to match the operation made to fail, or the failure
        // would not be reached.
        const int type = std::string(failing) == "EditHeader" ? 4 : 3;
        CQVXOutputRecordProc writer;
        writer.FailOn(failing);
        EXPECT_EQ(m_ctrl.Output(220020, doc.get(), &writer, type), 0);
        // Nothing is written or saved after the failed header. The new file is closed first and
        // then the old one restored; RemoveBackup must not appear, as it belongs to a successful
        // write.
        EXPECT_EQ(Calls(writer), (std::vector<std::string>{"Create", std::string(failing) + " -> 0", "Close",
                                                           "RestoreFile"}));
    }
    EXPECT_TRUE(m_ctrl.GetReportFiles().empty());
}

TEST_F(OutputTest, OnlyDocumentsThatWereWrittenAreReportedAndListed) {
    // The report is requested before the controller is built, and IsDocInfoReport already answers
    // 1 without a DoIt.
    m_env.RequestReport("RequestReport");
    Controller ctrl;
    ctrl.Attach(&m_view, &m_store);
    ctrl.UsePrintControl();
    ASSERT_EQ(ctrl.IsDocInfoReport(), 1);
    m_request.AddDocument(2, 220020, "modules");
    auto one = ModuleList("MAIN01", "MAIN01");
    auto two = ModuleList("MAIN02", "MAIN02");

    // A failed Save comes after the table was written, yet the file is still closed and the old
    // one put back.
    CQVXOutputRecordProc failing;
    failing.FailOn("Save");
    EXPECT_EQ(ctrl.Output(220020, one.get(), &failing, 3), 0);
    EXPECT_EQ(Calls(failing), (std::vector<std::string>{"Create", "EditHeaderFooter", "WriteFmtTable",
                                                        "Save -> 0", "Close", "RestoreFile"}));
    // A failing Close counts as a failed document even though Save succeeded, so the old file is
    // restored here as well.
    CQVXOutputRecordProc closing;
    closing.FailOn("Close");
    EXPECT_EQ(ctrl.Output(220020, one.get(), &closing, 3), 0);
    EXPECT_EQ(Calls(closing), (std::vector<std::string>{"Create", "EditHeaderFooter", "WriteFmtTable", "Save",
                                                        "Close -> 0", "RestoreFile"}));
    // Both failed attempts used MAIN01. If either had been recorded, it would show up here and
    // again in the counts after the good run, which expect MAIN02 alone.
    EXPECT_TRUE(ctrl.GetReportFiles().empty());
    EXPECT_EQ(ctrl.GetPrintControl()->GetMainProgCount(), 0);

    CQVXOutputRecordProc good;
    EXPECT_EQ(ctrl.Output(220020, two.get(), &good, 3), 1);
    // Only the good run ends with RemoveBackup in place of RestoreFile.
    EXPECT_EQ(Calls(good), (std::vector<std::string>{"Create", "EditHeaderFooter", "WriteFmtTable", "Save",
                                                     "Close", "RemoveBackup"}));
    ASSERT_EQ(ctrl.GetReportFiles().size(), 1u);
    EXPECT_EQ(ctrl.GetReportFiles()[0], two->GetDocFilename());
    EXPECT_EQ(ctrl.GetReportDocuments(), std::vector<uint32_t>{220020});
    ASSERT_EQ(ctrl.GetPrintControl()->GetMainProgCount(), 1);
    EXPECT_EQ(ctrl.GetPrintControl()->GetMainProgram(0), "MAIN02");
}

TEST_F(OutputTest, AKindWithoutSettingsWritesNothingAndAnUnknownTypeNothingAtAll) {
    auto doc = ModuleList("MAIN01", "MAIN01");
    CQVXOutputRecordProc writer;
    // The request has no settings for 220020 yet, so there is nothing to write and that counts as
    // success. Once the document is added, the types 0 and 7 fail with 0. The shared writer proves
    // that none of the three calls reached it.
    EXPECT_EQ(m_ctrl.Output(220020, doc.get(), &writer, 3), 1);
    m_request.AddDocument(2, 220020, "modules");
    EXPECT_EQ(m_ctrl.Output(220020, doc.get(), &writer, 0), 0);
    EXPECT_EQ(m_ctrl.Output(220020, doc.get(), &writer, 7), 0);
    EXPECT_TRUE(writer.GetLines().empty());
}

TEST_F(OutputTest, FailuresThatNameNoCodeOfTheirOwnAreRecorded) {
    StoreList(220020, "MAIN01");
    m_request.AddDocument(2, 220020, "modules");
    // The cases run in order on one environment and their damage adds up: the Word template is
    // still gone when the HTML case runs. New cases must not depend on something an earlier one
    // removed.
    struct Case {
        uint8_t listType;
        std::function<void()> prepare;
        Record expected;
    } cases[] = {
        {0, [] {}, {5, 'h', 0x80000, 0x80001, 0}},
        {9, [] {}, {5, 'h', 0x80000, 0x80001, 0}},
        // No Word template in either folder.
        {2,
         [&] { stdfs::remove(platform::fs::NativePath(m_env.TemplatePath("WORD_DEFAULT.DOT"))); },
         {5, 'h', 0x60000, 0x60005, 0}},
        // No product folder for the HTML page frame, and no frame in it.
        {4, [] { DeleteMachineValue("Product_Directory"); }, {5, 'h', 0x70000, 0x70005, 0}},
    };
    for (const Case& c : cases) {
        c.prepare();
        // The second argument is the type for the list documents, the category that AddDocument(2,
        // ...) fills. The damage is done before the controller exists, and a new controller per
        // case starts without an earlier error.
        m_request.SetTypes(4, c.listType, 3);
        Controller ctrl;
        EXPECT_EQ(ctrl.DoIt(&m_view, &m_store, nullptr, nullptr), 0);
        EXPECT_EQ(ctrl.Error(), c.expected) << int(c.listType);
    }
}

TEST_F(OutputTest, ACategoryWithoutDocumentsTakesNoWriter) {
    StoreList(220020, "MAIN01");
    m_request.AddDocument(2, 220020, "modules");
    // Type 0 fails with 0x80001 as soon as a writer is prepared for it, as the preceding test
    // shows. Success here therefore means that the first and third categories, which have no
    // documents, were passed over.
    m_request.SetTypes(0, 4, 0);
    m_request.SetStyle(2);
    EXPECT_EQ(Run(), 1) << m_ctrl.Error();
    EXPECT_FALSE(m_ctrl.Error().phase);
}

TEST_F(OutputTest, ACancelBeforeTheFirstCategoryWritesNothing) {
    StoreList(220020, "MAIN01");
    m_request.AddDocument(2, 220020, "modules");
    // The cancel is set before DoIt and has to survive its start. The run then returns 0 and
    // leaves the storage empty, without even a print control file.
    m_ctrl.SetCancel();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_ctrl.Error(), (Record{5, 'h', 0x90000, 0x70002, 0}));
    EXPECT_TRUE(Tree(m_request.Storage()).empty());
}

// While it lives, the creation of the office application of that class fails.
class RefusedServer {
public:
    // The fault stays registered from construction to destruction, so the object must be alive
    // when DoIt creates the application.
    explicit RefusedServer(const char* className) {
        platform::com::FaultInjection::Set(
            className, "", std::nullopt,
            platform::com::ServerError{static_cast<platform::com::SCODE>(0x80080005), "refused", 0, true});
    }
    // Clear takes no class name, so two of these objects must not overlap; the tests keep each in
    // a block of its own.
    ~RefusedServer() { platform::com::FaultInjection::Clear(); }
};

TEST_F(OutputTest, AnOfficeApplicationThatDoesNotStartIsRecorded) {
    StoreList(220020, "MAIN01");
    m_request.AddDocument(2, 220020, "modules");
    {
        RefusedServer refused("Word.Application");
        m_request.SetTypes(4, 6, 3);
        Controller ctrl;
        EXPECT_EQ(ctrl.DoIt(&m_view, &m_store, nullptr, nullptr), 0);
        // Word and Excel failures differ in code and detail alike: 0x60000 with 0x60002 for type
        // 6, 0x50000 with 0x50002 for type 5.
        EXPECT_EQ(ctrl.Error(), (Record{5, 'h', 0x60000, 0x60002, 0}));
    }
    {
        RefusedServer refused("Excel.Application");
        m_request.SetTypes(4, 5, 3);
        Controller ctrl;
        EXPECT_EQ(ctrl.DoIt(&m_view, &m_store, nullptr, nullptr), 0);
        EXPECT_EQ(ctrl.Error(), (Record{5, 'h', 0x50000, 0x50002, 0}));
    }
}

TEST_F(OutputTest, TheExcelLookFollowsTheTemplatesTimeAndAMissingTemplateFailsIt) {
    const std::string tmpl = m_env.TemplatePath("EXCEL_DEFAULT.XLT");
    ASSERT_TRUE(platform::fs::IsFile(tmpl));
    // The template must be older than the look stored by the first run, otherwise the second run
    // would read the template again instead of using the kept look.
    Touch(tmpl, std::chrono::seconds(-60));
    StoreList(220020, "MAIN01");
    m_request.AddDocument(2, 220020, "modules", tmpl);
    m_request.SetTypes(4, 5, 3);
    // Flat names in an ASCII folder: the office servers take a path's bytes
    // as UTF-8, the rest of the suite as CP932.
    m_request.SetStyle(2);
    // This is a copy, so the changed storage has no effect until SetCommonInf writes it back. The
    // storage names a file here, and the main program goes in before its extension: book.xlsx
    // becomes book(MAIN01).xlsx.
    CQVXOOpOutCommonInf common = m_request->GetOutputInf().GetCommonInf();
    common.SetStorage(m_request.Storage() + "/book.xlsx");
    m_request->GetOutputInfObject()->SetCommonInf(common);
    EXPECT_EQ(Run(), 1) << m_ctrl.Error();
    const std::string book = "book(MAIN01).xlsx";
    const std::vector<std::string> files = Tree(m_request.Storage());
    EXPECT_NE(std::find(files.begin(), files.end(), book), files.end()) << ::testing::PrintToString(files);
    int64_t stored = 0;
    // Passing null for the settings asks for the stored time alone.
    m_ctrl.GetRegExcelDefaultSettings(&stored, nullptr);
    EXPECT_GT(stored, 0) << "the look read from the template is kept with its time";

    // The template older than the kept look: the kept look is used as it is.
    ASSERT_TRUE(SetRegIntData(REGKEY_EXCEL_INIT, "InsideLineWidth", 77));
    // The value 77 is a marker: reading the template again would store its own width over it, so
    // finding 77 afterwards shows that the kept look was used.
    Controller again;
    EXPECT_EQ(again.DoIt(&m_view, &m_store, nullptr, nullptr), 1) << again.Error();
    EXPECT_EQ(GetRegIntData(REGKEY_EXCEL_INIT, "InsideLineWidth", 0), 77);

    // The kept look does not replace the file: without the template the run fails although the
    // settings are still in the registry.
    stdfs::remove(platform::fs::NativePath(tmpl));
    Controller third;
    EXPECT_EQ(third.DoIt(&m_view, &m_store, nullptr, nullptr), 0);
    EXPECT_EQ(third.Error(), (Record{5, 'h', 0x50000, 0x50005, 0}));
}

TEST_F(OutputTest, PictureSizesAndThePreTagComeFromTheProductFolder) {
    // The sections cover three cases: both sizes given, Y left out under Scroll, and no section at
    // all for slot 1. Missing values read as 0. The files must exist before PrepareHtml, which
    // reads them.
    qvtest::WriteFile(m_env.ProductDir() + "/JPEGSIZE.INI",
                      "[ModDef]\r\nX=640\r\nY=480\r\n[Scroll]\r\nX=100\r\n[FileLayout]\r\nX=7\r\nY=8\r\n");
    qvtest::WriteFile(m_env.ProductDir() + "/COMMENT.INI", "[FlexComment]\r\nPreTag=2\r\n");
    std::unique_ptr<CQVXOutputProc> writer;
    ASSERT_EQ(m_ctrl.PrepareHtml(writer, 2, 1, 0, 0, 1, 1, -1, -1), 1);
    auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer.get());
    ASSERT_TRUE(html);
    EXPECT_EQ(html->m_PictureSize[0].x, 640);  // kind 16
    EXPECT_EQ(html->m_PictureSize[0].y, 480);
    EXPECT_EQ(html->m_PictureSize[4].x, 100);  // kind 33
    EXPECT_EQ(html->m_PictureSize[4].y, 0);
    EXPECT_EQ(html->m_PictureSize[7].x, 7);  // kind 112
    EXPECT_EQ(html->m_PictureSize[7].y, 8);
    EXPECT_EQ(html->m_PictureSize[1].x, 0);
    // PreTag=2 leaves the setting at 0, while PreTag=1 below turns it on.
    EXPECT_EQ(html->m_nPreComment, 0);

    qvtest::WriteFile(m_env.ProductDir() + "/COMMENT.INI", "[FlexComment]\r\nPreTag=1\r\n");
    ASSERT_EQ(m_ctrl.PrepareHtml(writer, 2, 1, 0, 0, 1, 1, -1, -1), 1);
    // The second PrepareHtml puts a new writer into the pointer, so the cast is made again instead
    // of using html, which belongs to the first.
    EXPECT_EQ(dynamic_cast<CQVXOutputHtmlProc*>(writer.get())->m_nPreComment, 1);
}

TEST_F(OutputTest, ThePrintControlFileKeepsEarlierRunsAndADamagedOneStopsTheOutput) {
    m_request.AddDocument(2, 220020, "modules");
    StoreList(220020, "MAIN01");
    EXPECT_EQ(Run(), 1) << m_ctrl.Error();
    const std::string control = m_ctrl.GetPrintControlFileName();
    EXPECT_EQ(stdfs::path(control).filename(), "PRTCTRL(PAYROLL).PMF");

    // A separate store makes the second run see MAIN02 alone. MAIN01 can then reach the control
    // file only by being kept from the first run. TearDown clears just m_store, so this one is
    // emptied by hand.
    CQVXObjectFileCtrl second;
    second.SetWorkFolder(m_request.WorkFolder());
    auto doc = ModuleList("MAIN02", "MAIN02");
    ASSERT_EQ(second.AddObjectData(220020, doc.get()), 1);
    Controller again;
    EXPECT_EQ(again.DoIt(&m_view, &second, nullptr, nullptr), 1) << again.Error();
    second.RemoveAllObjectFiles();
    CQVXDocuments documents;
    // With false the call reads the file into documents. The names keep the order of the runs, the
    // earlier one first.
    ASSERT_TRUE(documents.ReadWriteData(control, false));
    ASSERT_EQ(documents.GetMainProgCount(), 2);
    EXPECT_EQ(documents.GetMainProgram(0), "MAIN01");
    EXPECT_EQ(documents.GetMainProgram(1), "MAIN02");

    // Damaged: the phase ends before any document is written.
    qvtest::WriteFile(control, "damaged");
    // The documents of the first two runs are removed so that the listing below shows what the
    // third run writes: the damaged control file is all that remains.
    stdfs::remove_all(platform::fs::NativePath(stdfs::path(m_request.Storage()) / J("プログラム関連")));
    Controller third;
    EXPECT_EQ(third.DoIt(&m_view, &m_store, nullptr, nullptr), 0);
    EXPECT_EQ(third.Error(), (Record{5, 'h', 0x70000, 0x70003, 0}));
    EXPECT_EQ(Tree(m_request.Storage()), std::vector<std::string>{"PRTCTRL(PAYROLL).PMF"});

    // Another output style neither reads nor writes it.
    m_request.SetStyle(2);
    // Success with the damaged file still in place shows it was not read, and its unchanged
    // content shows it was not written.
    Controller fourth;
    EXPECT_EQ(fourth.DoIt(&m_view, &m_store, nullptr, nullptr), 1) << fourth.Error();
    EXPECT_EQ(qvtest::ReadFile(control), "damaged");
}

TEST_F(OutputTest, TheReportIsWrittenOnRequestInAnyLetterCaseAndOnlyThen) {
    m_request.AddDocument(2, 220020, "modules");
    StoreList(220020, "MAIN01");
    StoreList(220020, "MAIN02");
    m_env.RequestReport("something else");
    {
        Controller ctrl;
        EXPECT_EQ(ctrl.DoIt(&m_view, &m_store, nullptr, nullptr), 1);
    }
    // A value that is not the request is left as it was, and the second entry stays empty.
    EXPECT_EQ(m_env.ProfileValue("OutputDocInfoReport"), "something else");
    EXPECT_EQ(m_env.ProfileValue("ExtractDocInfoReport"), "");

    m_env.RequestReport("requestreport");
    std::vector<std::string> written;
    {
        Controller ctrl;
        EXPECT_EQ(ctrl.DoIt(&m_view, &m_store, nullptr, nullptr), 1);
        // The list is copied because the controller is destroyed at the end of this block, before
        // the report is compared with it.
        written = {ctrl.GetReportFiles().begin(), ctrl.GetReportFiles().end()};
    }
    // The request text has been replaced by the path of the report, and the second entry holds the
    // path of the number list.
    const std::string files = m_env.ProfileValue("OutputDocInfoReport");
    const std::string numbers = m_env.ProfileValue("ExtractDocInfoReport");
    ASSERT_TRUE(platform::fs::IsFile(files)) << files;
    ASSERT_TRUE(platform::fs::IsFile(numbers)) << numbers;
    EXPECT_EQ(stdfs::path(files).filename().string().substr(0, 3), "~of");
    EXPECT_EQ(stdfs::path(numbers).filename().string().substr(0, 3), "~ef");
    EXPECT_EQ(Lines(files), written);
    EXPECT_EQ(written.size(), 2u);
    // Two files were written from documents of one number, and the number is listed once.
    EXPECT_EQ(Lines(numbers), std::vector<std::string>{"220020"});
    EXPECT_NE(qvtest::ReadFile(numbers).find("\r\n"), std::string::npos);
    // The reports outlive the controller that wrote them, so the test deletes them itself.
    stdfs::remove(platform::fs::NativePath(files));
    stdfs::remove(platform::fs::NativePath(numbers));
}

TEST_F(OutputTest, MissingRegistryValuesReadAsTheDefaultLooks) {
    QVXDefSettings word, excel;
    // Both times start at 5, so the 0 expected below proves that the getters write a time even
    // when none is stored.
    int64_t wordTime = 5, excelTime = 5;
    EXPECT_EQ(m_ctrl.GetRegWordDefaultSettings(&wordTime, &word), 1);
    EXPECT_EQ(m_ctrl.GetRegExcelDefaultSettings(&excelTime, &excel), 1);
    EXPECT_EQ(wordTime, 0);
    EXPECT_EQ(excelTime, 0);
    // Fields not assigned here are compared at the values a new QVXDefSettings has.
    QVXDefSettings w;
    w.TitleTexturePattern = 200, w.TitleTexturePatternColorIndex = 0, w.TitleTextureColorIndex = 8;
    w.OutsideLineStyle = 1, w.OutsideLineWidth = 8, w.OutsideLineVisible = 1;
    w.InsideLineStyle = 1, w.InsideLineWidth = 4, w.InsideLineVisible = 1;
    w.OutputFontSize = 9, w.ImageFontSize = 9;
    w.OutputFontName = w.ImageFontName = J("ＭＳ ゴシック");
    EXPECT_EQ(word, w);
    QVXDefSettings e;
    e.TitleTextureColor = e.TitleTexturePatternColor = e.LineTextureColor = e.LineTexturePatternColor =
        16777215;
    e.TitleTextureColorIndex = e.TitleTexturePatternColorIndex = -4105;
    e.LineTextureColorIndex = e.LineTexturePatternColorIndex = -4105;
    e.TitleTexturePattern = e.LineTexturePattern = 17;
    e.OutsideLineWidth = e.InsideLineWidth = 2;
    e.OutputFontSize = 9;
    e.OutputFontName = J("ＭＳ ゴシック");
    EXPECT_EQ(excel, e);

    // Stored and read back; a size of 10.5 keeps its whole points.
    e.OutputFontSize = 10.5f;
    e.TitleTextureColorIndex = 15;
    ASSERT_EQ(m_ctrl.SetRegExcelDefaultSettings(&e), 1);
    QVXDefSettings back;
    // Storing the look also stores a time, which is why excelTime changes from 0 to a positive
    // value. The size comes back as 10.0.
    m_ctrl.GetRegExcelDefaultSettings(&excelTime, &back);
    EXPECT_EQ(back.OutputFontSize, 10.0f);
    EXPECT_EQ(back.TitleTextureColorIndex, 15);
    EXPECT_GT(excelTime, 0);
}

TEST_F(OutputTest, TheWordLookFollowsTheTemplatesTime) {
    const std::string tmpl = m_env.TemplatePath("WORD_DEFAULT.DOT");
    ASSERT_TRUE(platform::fs::IsFile(tmpl));
    Touch(tmpl, std::chrono::seconds(-60));
    // Nothing stored: any template is newer.
    EXPECT_EQ(m_ctrl.GetWordDefaltSettingMode(), 1);
    // Mode 1 means that the template has to be read, and the controller then names the template it
    // chose.
    EXPECT_EQ(m_ctrl.GetTemplateFileName(), tmpl);

    // A design document in Word: the look is read from the template, stored
    // with its time, and the next run takes the stored look.
    m_request.SetTypes(6, 4, 3);
    m_request.AddDocument(1, 110010, "cover", tmpl);
    auto cover = Cover();
    ASSERT_EQ(m_store.AddObjectData(110010, cover.get()), 1);
    // This run reads the template and stores the look with the present time. The template is a
    // minute older than that, so the mode changes to 2, the stored look.
    EXPECT_EQ(Run(), 1) << m_ctrl.Error();
    int64_t stored = 0;
    m_ctrl.GetRegWordDefaultSettings(&stored, nullptr);
    EXPECT_GT(stored, 0);
    EXPECT_EQ(m_ctrl.GetWordDefaltSettingMode(), 2);
    const std::vector<std::string> files = Tree(m_request.Storage());
    EXPECT_NE(std::find(files.begin(), files.end(), "cover(PAYROLL).docx"), files.end())
        << ::testing::PrintToString(files);

    // The stored look is changed, then the template saved again: read anew.
    ASSERT_TRUE(SetRegIntData(REGKEY_WORD_INIT, "InsideLineWidth", 77));
    // The stored width was set to 77 as a marker, and this run must leave it alone because the
    // template is still the older of the two.
    Controller again;
    EXPECT_EQ(again.DoIt(&m_view, &m_store, nullptr, nullptr), 1) << again.Error();
    EXPECT_EQ(GetRegIntData(REGKEY_WORD_INIT, "InsideLineWidth", 0), 77)
        << "the cache holds while the template is older";
    // Moving the template ahead of the stored time makes the cache stale: the mode returns to 1,
    // and the next run replaces the marker 77 with the template's width, 4.
    Touch(tmpl, std::chrono::seconds(120));
    EXPECT_EQ(again.GetWordDefaltSettingMode(), 1);
    Controller third;
    EXPECT_EQ(third.DoIt(&m_view, &m_store, nullptr, nullptr), 1) << third.Error();
    EXPECT_EQ(GetRegIntData(REGKEY_WORD_INIT, "InsideLineWidth", 0), 4) << "read from the template again";
    // The stored time is "now", earlier than the template's future time: the
    // template stays newer until it is older than the cache.
    EXPECT_EQ(third.GetWordDefaltSettingMode(), 1);
}

}  // namespace
