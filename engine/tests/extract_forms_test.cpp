// The screen, form and GUI-COBOL categories: definitions that fixture
// programs copy, found through the analysis database or listed in the
// database definition file, the documents they give, and the GUI-COBOL
// projects of the definition file.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "CQVXDbpAccess.h"
#include "docdata/hvndocs/CQVXSpcDocHvnFormDef.h"
#include "docdata/lists/CQVXListDocHvnForm.h"
#include "docdata/tests/formctrl_support.h"
#include "docdata/tests/support_formcompose.h"
#include "engine/extract/CQVXExtractFormCtrl.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXRegFunc.h"
#include "guiproj/tests/hvn_sample.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

// Definitions composed below root/defs, fixture programs that copy them
// from the definition library, and the database root/db/SYSTEM.dbm.
struct Fixture {
    // Some tests add files here after the database is built, such as BROKEN.smd; the database does
    // not name those.
    std::string defs;
    std::string database;
};

// Writes the smallest program that still copies definitions. In fixed-format COBOL the seven
// leading spaces start the text in column 8, where division headers belong, and the eleven before
// STOP RUN start it in column 12, where statements belong.
void WriteProgram(const std::string& path, const std::string& id, const std::vector<std::string>& copies) {
    std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + id +
                       ".\n       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n";
    for (const std::string& c : copies) text += "       COPY " + c + " OF XMDLIB.\n";
    text += "       PROCEDURE DIVISION.\n           STOP RUN.\n";
    qvtest::WriteFile(path, text);
}

// The definitions must be written before the compile, because the COPY statements are resolved
// against them, and the .sai files must exist before the database is made from them.
Fixture Build(const std::string& root) {
    Fixture out;
    out.defs = root + "/defs";
    stdfs::create_directories(out.defs);
    stdfs::create_directories(root + "/src");
    formcompose::Screen screen = formcompose::Sample(1, 0x00, false);
    screen.title = "MENU";
    formcompose::Write(out.defs + "/SCRMENU.smd", screen);
    formcompose::Write(out.defs + "/PRTLIST.pmd", formcompose::PrintSample(1, 0x00, false));
    formcompose::Write(out.defs + "/QLTFORM.pmu", formcompose::QuilletsSample(0, 0x00));
    // Two programs copy the screen: it is collected once.
    WriteProgram(root + "/src/PROGA.cob", "PROGA", {"SCRMENU", "PRTLIST"});
    // SCRMENU has two users, PRTLIST and QLTFORM one each: four COPY statements for three
    // definitions.
    WriteProgram(root + "/src/PROGB.cob", "PROGB", {"SCRMENU", "QLTFORM"});
    // FORMLIB leads the compiler to the composed definitions, and the suffix list covers the three
    // extensions written above. A definition with another extension would need its suffix added
    // here.
    qvtest::WriteFile(root + "/opt.cbi", "SAI=Yes\nFORMLIB=\"" + out.defs + "\"\nVKAD_SUFFIX=smd,pmd,pmu\n");
    std::vector<std::string> sais;
    for (const char* name : {"PROGA", "PROGB"}) {
        const std::string s = root + "/src/" + name + ".cob";
        platform::process::RunResult r =
            platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", root + "/opt.cbi", s});
        EXPECT_TRUE(r.started && r.exitCode == 0) << s << "\n" << r.out << r.err;
        sais.push_back(root + "/src/" + name + ".sai");
    }
    stdfs::create_directories(root + "/db");
    out.database = root + "/db/SYSTEM.dbm";
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    std::vector<const char*> list;
    for (const std::string& s : sais) list.push_back(s.c_str());
    // As no count is passed, the null pointer ends the list.
    list.push_back(nullptr);
    EXPECT_NE(api.KTACreateDB(0, out.database.c_str(), list.data()), 0);
    return out;
}

// Requests three design documents for each category and, unless lists is false, one list for each.
// The numbers 410011, 410021 and 410031 are not requested, yet the tests expect objects stored
// under them when QLTFORM is among the definitions.
void RequestFormCategories(Request& request, bool lists = true) {
    for (uint32_t n : {310010u, 310020u, 310030u}) request.AddDocument(3, n, "screen");
    for (uint32_t n : {410010u, 410020u, 410030u}) request.AddDocument(4, n, "form");
    if (lists) {
        request.AddDocument(3, 320010, "screens");
        request.AddDocument(4, 420010, "forms");
    }
}

// The stored objects: number and target name, in the order of storing.
struct Stored {
    uint32_t number;
    std::string target;
    bool operator==(const Stored&) const = default;
};
// Lets the failure messages show an object as 310010:SCRMENU, also inside a printed vector.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << s.number << ":" << s.target;
}

// StoredInOrder asks the store for these numbers only. An object stored under another number would
// go unnoticed, even by a test that expects nothing to be stored, so a new document number has to
// be added here. The order of the entries does not matter.
const uint32_t kCandidates[] = {310010, 310020, 310030, 320010, 410010,  410011, 410020,
                                410021, 410030, 410031, 420010, 1010010, 1020010};

// The store's objects in the order they were stored (their file numbers
// rise), each with its target name.
class Recording : public CQVXObjectFileCtrl {
public:
    // Reloads each object from its file, so it has to run before RemoveAllObjectFiles. The objects
    // are gathered number by number and brought into storing order afterwards by sorting on the
    // file name.
    std::vector<Stored> StoredInOrder() {
        std::vector<std::pair<std::string, Stored>> files;
        for (uint32_t n : kCandidates)
            for (int i = 0; i < GetObjectDataCount(n); ++i) {
                std::unique_ptr<CQVXDocData> doc = Make(n);
                // An object that cannot be read back stays in the result with the target "?", so
                // that a comparison fails visibly instead of the object dropping out of the count.
                std::string target = GetObjectData(n, i, doc.get()) ? doc->GetTargetName() : "?";
                files.push_back({GetObjectFilename(n, i), {n, target}});
            }
        // The names are compared as text, which gives the storing order only while the file
        // numbers have the same width; without padding, 10 would sort before 9.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Stored> out;
        for (auto& f : files) out.push_back(f.second);
        return out;
    }

private:
    // The store fills an object that the caller provides, so its type has to fit the number. The
    // two GUI-COBOL numbers are built directly; the others come from the form extractor's own
    // factory, whose result the unique_ptr takes over.
    static std::unique_ptr<CQVXDocData> Make(uint32_t n) {
        if (n == 1010010) return std::make_unique<CQVXSpcDocHvnFormDef>();
        if (n == 1020010) return std::make_unique<CQVXListDocHvnForm>();
        CQVXExtractFormCtrl maker;
        return std::unique_ptr<CQVXDocData>(maker.CreateFormDataObject(n));
    }
};

// A test fills m_request, calls Run, and then reads the results through Numbers or StoredDocs. The
// view, the store and the counters are members so that the stored objects can still be examined
// after Run has returned.
class FormCategories : public ::testing::Test {
protected:
    void SetUp() override {
        // Here the definition reader comes from the build's library folder; FormJobs links the
        // libraries into its product folder instead.
        formctrltest::UseReaderIn(qvtest::BuildLibDir());
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // this setting.
        ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20"));
        m_fixture = Build(m_request.Root() + "/tree");
        // With language 2 in its place the form categories are passed over, as
        // LanguageConditionNotMetReadsNothing shows.
        m_request.SetSupportLang(1);
        m_request.SetStyle(2);
        // These tests call the extractor directly and not through RunEngine, so the folders for
        // its work files and pictures are made here.
        stdfs::create_directories(m_request.WorkFolder());
        stdfs::create_directories(m_request.Root() + "/pictures");
    }
    // The extractor's run over the request; its result.
    int Run(CQVXExtractCtrl& extractor) {
        // The option is read through the view, so a test has to finish its request before calling
        // Run. The error stays in the extractor, which is why the caller creates it and passes it
        // in.
        m_view.SetOption(&m_request.Option());
        EXPECT_TRUE(m_view.CreateMetaFileFolder(m_request.Root() + "/pictures"));
        m_store.SetWorkFolder(m_request.WorkFolder());
        m_store.SetCounter(&m_written, &m_read);
        return extractor.DoIt(&m_view, &m_store, &m_written, &m_read);
    }
    std::vector<uint32_t> Numbers() {
        std::vector<uint32_t> n;
        for (const Stored& s : m_store.StoredInOrder()) n.push_back(s.number);
        return n;
    }
    std::vector<Stored> StoredDocs() { return m_store.StoredInOrder(); }
    // Counts by looking at the folder alone, so that a second thread can call it while the run is
    // writing. The error_code forms keep a folder that changes underneath from throwing; an error
    // ends the walk early and gives a count that is too low, which a polling caller corrects on
    // its next call.
    size_t ObjectFiles() const {
        size_t n = 0;
        std::error_code ec;
        for (auto it = stdfs::recursive_directory_iterator(m_request.WorkFolder(), ec);
             !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".qvo") ++n;
        return n;
    }
    void TearDown() override { m_store.RemoveAllObjectFiles(); }

    Environment m_env{false};
    Request m_request;
    Fixture m_fixture;
    CQVXRefOption m_view;
    Recording m_store;
    int m_written = 0, m_read = 0;
};

// Three documents for each of the three definitions and the two lists, eleven in all. The order
// here is not the storing order, so compare it sorted or by size.
const std::vector<uint32_t> kAllDocuments = {310010, 310020, 310030, 410011, 410021, 410031,
                                             410010, 410020, 410030, 320010, 420010};

// Follows the path from the COPY statements through the database to the stored objects. The
// definition file plays no part here.
TEST_F(FormCategories, DefinitionsCopiedByProgramsGiveEveryDocumentOnce) {
    m_request.SetDatabase(m_fixture.database);
    RequestFormCategories(m_request);
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1) << extractor.GetErrorInf()->GetErrorDetailCode();
    // The screen run takes the screen, the form run both forms.
    std::vector<uint32_t> numbers = Numbers();
    // Both sides are sorted because the order in which the database yields the definitions is not
    // part of the check. Duplicates still show: a screen collected twice would give 14 numbers
    // instead of 11.
    std::vector<uint32_t> sorted = numbers, expected = kAllDocuments;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << ::testing::PrintToString(StoredDocs());
    for (const Stored& s : StoredDocs()) {
        // A list covers several definitions, so its target name is not one of the three.
        if (s.number == 320010 || s.number == 420010) continue;
        EXPECT_TRUE(s.target == "SCRMENU" || s.target == "PRTLIST" || s.target == "QLTFORM") << s;
    }
}

TEST_F(FormCategories, PlatformOneLooksDefinitionsUpInTheFolder) {
    m_request.SetDatabase(m_fixture.database);
    RequestFormCategories(m_request);
    const std::string other = m_request.Root() + "/vkad";
    stdfs::create_directories(other);
    // The database still names all three definitions. Only SCRMENU has a file in this folder, and
    // the other two are left out without failing the run.
    stdfs::copy_file(m_fixture.defs + "/SCRMENU.smd", other + "/SCRMENU.smd");
    m_request->GetCommonInfObject()->SetPlatForm(1);
    m_request->GetCommonInfObject()->SetVkadFolder(other);
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1);
    // Only the definition that the folder holds.
    for (const Stored& s : StoredDocs())
        if (s.number != 320010 && s.number != 420010) {
            EXPECT_EQ(s.target, "SCRMENU") << s;
        }
    const std::vector<uint32_t> numbers = Numbers();
    // The loop above would also pass with nothing stored; this makes sure that the screen was
    // really documented.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 310010u), numbers.end());
}

// Even the two lists that were requested are not stored, and the run still counts as a success.
TEST_F(FormCategories, EmptyDefinitionFolderOnPlatformOneCollectsNothing) {
    m_request.SetDatabase(m_fixture.database);
    RequestFormCategories(m_request);
    m_request->GetCommonInfObject()->SetPlatForm(1);
    m_request->GetCommonInfObject()->SetVkadFolder("");
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1);
    EXPECT_TRUE(StoredDocs().empty()) << ::testing::PrintToString(StoredDocs());
}

TEST_F(FormCategories, SelectedResourcesFilterTheDefinitions) {
    m_request.SetDatabase(m_fixture.database);
    RequestFormCategories(m_request);
    m_request.SetStyle(3);
    m_request->GetExtractInfObject()->SetMainType(2);
    m_request->GetExtractInfObject()->SetFileType(8);
    // The resource differs from the real file name in case only, and still selects it. Definitions
    // are therefore matched without regard to case, unlike the GUI-COBOL projects in
    // SelectedProjectsOnlyByExactName.
    m_request->GetExtractInfObject()->AppendResource(m_fixture.defs + "/scrmenu.SMD");
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1);
    for (const Stored& s : StoredDocs())
        if (s.number != 320010 && s.number != 420010) {
            EXPECT_EQ(s.target, "SCRMENU") << s;
        }
    // Keeps the loop above from passing merely because the filter rejected everything.
    EXPECT_FALSE(StoredDocs().empty());
}

// An empty analysis database and its definition file.
class WithoutDatabase : public FormCategories {
protected:
    // The .dbm is an empty file, so whatever a test documents has to come from the entries. The
    // database is named to the request only after both files are written; if the ASSERT fails,
    // this helper returns early and the request has no database.
    void UseEmptyDatabase(const std::vector<std::string>& entries) {
        const std::string db = m_request.Root() + "/empty/EMPTY.dbm";
        stdfs::create_directories(m_request.Root() + "/empty");
        qvtest::WriteFile(db, "");
        CQVXDbpAccess dbp;
        ASSERT_NE(dbp.WriteDbp(db.c_str(), entries), 0);
        m_request.SetDatabase(db);
    }
};

// The documents of one definition stay together and follow the order of the file: the screen's
// three, then PRTLIST's, then those of QLTFORM, whose numbers end in 1. The lists come after all
// definitions, screens before forms.
TEST_F(WithoutDatabase, DefinitionFileListGivesEachDocumentOnceInListOrder) {
    UseEmptyDatabase(
        {m_fixture.defs + "/SCRMENU.smd", m_fixture.defs + "/PRTLIST.pmd", m_fixture.defs + "/QLTFORM.pmu"});
    RequestFormCategories(m_request);
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1) << extractor.GetErrorInf()->GetErrorDetailCode();
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{310010, 310020, 310030, 410010, 410020, 410030, 410011,
                                                410021, 410031, 320010, 420010}))
        << ::testing::PrintToString(StoredDocs());
}

// A definition file without entries is an error for the screen and form categories, although a
// GUI-COBOL list request accepts one, as OnlyTheListStoresTheListEvenWithoutForms shows.
TEST_F(WithoutDatabase, EmptyDefinitionFileFailsTheRun) {
    UseEmptyDatabase({});
    RequestFormCategories(m_request);
    CQVXExtractCtrl extractor;
    EXPECT_EQ(Run(extractor), 0);
    const CQVXErrorInf& e = *extractor.GetErrorInf();
    EXPECT_EQ(e.GetErrorProcess(), 'h');
    EXPECT_EQ(e.GetErrorCode(), 0x70000);
    EXPECT_EQ(e.GetErrorDetailCode(), 0x70001);
    EXPECT_TRUE(StoredDocs().empty());
}

// The same empty definition file makes the previous test fail, so success here proves that it was
// not consulted at all.
TEST_F(WithoutDatabase, LanguageConditionNotMetReadsNothing) {
    UseEmptyDatabase({});
    RequestFormCategories(m_request);
    m_request.SetSupportLang(2);
    CQVXExtractCtrl extractor;
    EXPECT_EQ(Run(extractor), 1);
    EXPECT_EQ(extractor.GetErrorInf()->GetErrorCode(), 0);
}

TEST_F(WithoutDatabase, CategoryWithoutDocumentsReadsAndStoresNothing) {
    // The entry is a good screen, so an empty store can only come from the category having no
    // documents requested.
    UseEmptyDatabase({m_fixture.defs + "/SCRMENU.smd"});
    m_request.AddCategory(3);
    CQVXExtractCtrl extractor;
    EXPECT_EQ(Run(extractor), 1);
    EXPECT_TRUE(StoredDocs().empty()) << ::testing::PrintToString(StoredDocs());
}

// One definition that cannot be read fails its own documents only: it is
// named with what the reader found wrong with it, and the definitions after
// it are documented.
TEST_F(WithoutDatabase, AnUnreadableDefinitionIsNamedAndTheOthersAreDocumented) {
    qvtest::WriteFile(m_fixture.defs + "/BROKEN.smd", "not a definition");
    // The broken file stands first: the good one is reached only if the run carries on past the
    // failure.
    UseEmptyDatabase({m_fixture.defs + "/BROKEN.smd", m_fixture.defs + "/SCRMENU.smd"});
    RequestFormCategories(m_request);
    CQVXRefOption view;
    view.SetOption(&m_request.Option());
    ASSERT_TRUE(view.CreateMetaFileFolder(m_request.Root() + "/pictures"));
    // The form extractor is first run on its own, without the driver that reads the definition
    // file, so the test has to put the list of paths into the view itself.
    CQVXStringArray list{m_fixture.defs + "/BROKEN.smd", m_fixture.defs + "/SCRMENU.smd"};
    view.SetResource(list);
    m_store.SetWorkFolder(m_request.WorkFolder());
    CQVXExtractFormCtrl forms;
    // One unreadable definition does not count as a failed run: the result stays 1 and the error
    // code 0. The problem is reported only through GetUnreadDefinitions.
    EXPECT_EQ(forms.DoIt(&view, &m_store, nullptr, nullptr), 1);
    EXPECT_EQ(forms.GetErrorInf()->GetErrorCode(), 0);
    ASSERT_EQ(forms.GetUnreadDefinitions().size(), 1u);
    EXPECT_EQ(forms.GetUnreadDefinitions()[0].first, m_fixture.defs + "/BROKEN.smd");
    // The reason is held in Shift_JIS, so the expected text is converted before the search.
    // Searching instead of comparing leaves room for more text around it.
    EXPECT_NE(forms.GetUnreadDefinitions()[0].second.find(
                  platform::text::sjis("ファイルがヘッダやセクションの示す長さより短くなっています")),
              std::string::npos)
        << forms.GetUnreadDefinitions()[0].second;
    const auto stored = StoredDocs();
    EXPECT_FALSE(stored.empty());
    for (const Stored& doc : stored) EXPECT_NE(doc.target, "BROKEN") << doc;

    // Through the extractor, the request names it for the caller's log.
    CQVXExtractCtrl extractor;
    EXPECT_EQ(Run(extractor), 1);
    ASSERT_EQ(m_request.Option().GetUnreadInputs().size(), 1u);
    EXPECT_EQ(m_request.Option().GetUnreadInputs()[0].first, m_fixture.defs + "/BROKEN.smd");
}

// A definition whose header reads but whose content is damaged (bytes
// changed in a copy of a good screen) fails its own documents only: in no
// trial does it end the run, the good screen after it is documented every
// time, and the damaged one is either documented or named as unread.
TEST_F(WithoutDatabase, ADefinitionDamagedInsideNeverEndsTheRun) {
    const std::string good = m_fixture.defs + "/SCRMENU.smd";
    const std::string damaged = m_fixture.defs + "/DAMAGED.smd";
    // Read once before the trials, so that every trial damages the intact bytes and not the result
    // of the trial before.
    const std::string bytes = qvtest::ReadFile(good);
    UseEmptyDatabase({damaged, good});
    // Without the lists, each readable screen gives exactly its three design documents, which
    // keeps the count below simple.
    RequestFormCategories(m_request, false);
    CQVXRefOption view;
    view.SetOption(&m_request.Option());
    ASSERT_TRUE(view.CreateMetaFileFolder(m_request.Root() + "/pictures"));
    view.SetResource(CQVXStringArray{damaged, good});
    int namedAsDamaged = 0;
    // The seeds are fixed and the generator's sequence is set by the C++ standard, so a failing
    // trial can be repeated from the seed that the trace prints.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string changed = bytes;
        // Overwrites between 1 and 16 bytes; a remainder of 15 gives 16. A position may be drawn
        // twice and a new byte may equal the old one, so a trial can change fewer bytes than it
        // draws. Since C++17 the right side is evaluated first, so the value is drawn before the
        // position.
        for (unsigned n = 1 + random() % 16; n > 0; --n) changed[random() % changed.size()] = char(random());
        qvtest::WriteFile(damaged, changed);
        // A new store for each trial, so that the objects of earlier trials are not counted again.
        Recording store;
        store.SetWorkFolder(m_request.WorkFolder());
        CQVXExtractFormCtrl forms;
        EXPECT_EQ(forms.DoIt(&view, &store, nullptr, nullptr), 1);
        EXPECT_EQ(forms.GetErrorInf()->GetErrorCode(), 0);
        const std::vector<Stored> stored = store.StoredInOrder();
        // The files are removed before the checks, which work on the copied names, so that a
        // failed expectation leaves nothing behind for the next trial.
        store.RemoveAllObjectFiles();
        // Three is one object for each requested screen number. Documents made from the damaged
        // copy must not appear under the good screen's name, or the count would be higher.
        EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                                [](const Stored& d) { return d.target == "SCRMENU"; }),
                  3)
            << ::testing::PrintToString(stored);
        // No entry is required here, because some changes leave the definition readable. If there
        // is one, it has to name the damaged file and give a reason.
        for (const auto& [path, reason] : forms.GetUnreadDefinitions()) {
            EXPECT_EQ(path, damaged);
            EXPECT_FALSE(reason.empty());
            // Only this reason counts towards the final check. Damage that the reader rejects for
            // another reason is accepted but does not show that the content was reached.
            if (reason == platform::text::sjis("定義体の内容が壊れているため、ドキュメントを作成できません"))
                ++namedAsDamaged;
        }
    }
    // The trials reach a definition whose header is good and content bad.
    EXPECT_GT(namedAsDamaged, 0);
}

// The driver's cancel, set while a long list of screens is read, ends the
// screen run with the cancel record.
TEST_F(WithoutDatabase, CancelOfTheDriverReachesTheScreenRun) {
    // The list has to be long enough for the other thread to notice the first files and cancel
    // while there is still work left.
    std::vector<std::string> many;
    for (int i = 0; i < 400; ++i) {
        const std::string path = m_fixture.defs + "/S" + std::to_string(i) + ".smd";
        stdfs::copy_file(m_fixture.defs + "/SCRMENU.smd", path);
        many.push_back(path);
    }
    UseEmptyDatabase(many);
    RequestFormCategories(m_request);
    CQVXExtractCtrl extractor;
    // Set by the main thread and read by the canceller, hence atomic.
    std::atomic<bool> done{false};
    std::thread canceller([&] {
        // The store's files tell how far the run is, without sharing its memory.
        while (!done.load() && ObjectFiles() < 3) std::this_thread::yield();
        // Called from the second thread while DoIt runs on the main one. If the run has already
        // ended, the call still reaches a live extractor, because the join comes before the end of
        // the test body.
        extractor.SetCancel();
    });
    // The result is only stored here and checked after the join. An ASSERT at this point could
    // leave the function with the thread still joinable, and its destructor would then end the
    // whole program.
    int result = Run(extractor);
    // Has to come before the join: if the run ended with fewer than three object files, the
    // canceller would otherwise wait forever.
    done.store(true);
    canceller.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(extractor.GetErrorInf()->GetErrorCode(), 0x90000);
    EXPECT_EQ(extractor.GetErrorInf()->GetErrorDetailCode(), 0x70002);
    // A complete run would store three documents for each of the 400 screens, 1200 in all, and the
    // lists besides; fewer means that it really stopped on the way.
    EXPECT_LT(StoredDocs().size(), many.size() * 3);
}

// GUI-COBOL projects named in the definition file.
class HvnProjects : public WithoutDatabase {
protected:
    // Not part of SetUp, so each test that needs projects calls it first;
    // CategoryWithoutDocumentsLeavesTheDatabaseRunAlone does without. Both projects are copies of
    // one sample in separate folders, so they differ in their paths but hold the same forms.
    void SetUpProjects() {
        stdfs::create_directories(m_request.Root() + "/builder");
        hvntest::InstallBuilder(m_request.Root() + "/builder");
        m_first = hvntest::WriteSample(m_request.Root() + "/p1");
        m_second = hvntest::WriteSample(m_request.Root() + "/p2");
    }
    std::string m_first, m_second;
};

TEST_F(HvnProjects, OneFormDocumentPerFormAndTheList) {
    SetUpProjects();
    UseEmptyDatabase({m_first, m_second});
    m_request.AddDocument(10, 1010010, "form");
    m_request.AddDocument(10, 1020010, "forms");
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1) << extractor.GetErrorInf()->GetErrorDetailCode();
    std::vector<uint32_t> numbers = Numbers();
    ASSERT_FALSE(numbers.empty());
    // The list is stored after the forms of both projects, once for the whole run.
    EXPECT_EQ(numbers.back(), 1020010u);
    const size_t forms = std::count(numbers.begin(), numbers.end(), 1010010u);
    EXPECT_GE(forms, 2u);
    // The number of forms in the sample is not written down here. Two equal projects must give an
    // even total, so a form lost from one of them shows up as an odd count.
    EXPECT_EQ(forms % 2, 0u) << "both projects give the same forms";
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 1020010u), 1);
}

TEST_F(HvnProjects, StoredFormsReloadWithPicturesAndControlsInTabOrder) {
    SetUpProjects();
    UseEmptyDatabase({m_first});
    m_request.AddDocument(10, 1010010, "form");
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1) << extractor.GetErrorInf()->GetErrorDetailCode();
    const int count = m_store.GetObjectDataCount(1010010);
    ASSERT_GT(count, 0);
    bool tabPictures = false;
    for (int i = 0; i < count; ++i) {
        CQVXSpcDocHvnFormDef doc;
        // Each form is read back into a new object, so nothing can be left over from the form
        // before.
        ASSERT_EQ(m_store.GetObjectData(1010010, i, &doc), 1);
        EXPECT_EQ(doc.GetDocumentNum(), 1010010u);
        EXPECT_FALSE(doc.GetFormPicture().empty()) << doc.GetFormName();
        // The stored object holds the path of the picture and not the picture itself, so the file
        // has to be there still after the run.
        EXPECT_TRUE(stdfs::exists(doc.GetFormPicture())) << doc.GetFormPicture();
        const auto& controls = doc.GetControls();
        ASSERT_FALSE(controls.empty());
        // The first entry carries -1 in place of a tab position, so the order check below starts
        // at index 1.
        EXPECT_EQ(controls[0]->GetControlTabNumber(), -1);
        // Tabbed controls rise, the untabbed ones come last.
        int last = 0;
        // Once a control with tab number 0 has been seen, no tabbed one may follow. Numbers such
        // as 1, 2, 2, 0, 0 pass, as equal neighbours are allowed, while 1, 0, 2 fails at the 2.
        bool untabbed = false;
        for (size_t c = 1; c < controls.size(); ++c) {
            const int tab = controls[c]->GetControlTabNumber();
            if (tab == 0) {
                untabbed = true;
                continue;
            }
            EXPECT_FALSE(untabbed) << controls[c]->GetControlName();
            EXPECT_GE(tab, last) << controls[c]->GetControlName();
            last = tab;
            // Untabbed controls have left the loop body by now, so only a tabbed control can
            // supply the page pictures.
            if (!controls[c]->GetControlMFileNameList().empty()) tabPictures = true;
        }
    }
    EXPECT_TRUE(tabPictures) << "the sample has a tab control with pages";
}

TEST_F(HvnProjects, SelectedProjectsOnlyByExactName) {
    SetUpProjects();
    UseEmptyDatabase({m_first, m_second});
    m_request.SetStyle(3);
    std::string other = m_second;
    other.back() = 'V';  // differs in case only
    m_request->GetExtractInfObject()->AppendResource(m_first);
    // The selection holds two paths, but only the first equals an entry of the definition file
    // exactly; the second must not bring in the other project.
    m_request->GetExtractInfObject()->AppendResource(other);
    m_request.AddDocument(10, 1020010, "forms");
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1) << extractor.GetErrorInf()->GetErrorDetailCode();
    CQVXListDocHvnForm list;
    ASSERT_EQ(m_store.GetObjectData(1020010, 0, &list), 1);
    // Without rows the loop below would prove nothing.
    ASSERT_FALSE(list.GetRows().empty());
    for (const auto& row : list.GetRows()) EXPECT_EQ(row.ProjectName, m_first);
}

// No project is listed, yet the run succeeds and the requested list is stored as the only object.
TEST_F(HvnProjects, OnlyTheListStoresTheListEvenWithoutForms) {
    SetUpProjects();
    UseEmptyDatabase({});
    m_request.AddDocument(10, 1020010, "forms");
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1) << extractor.GetErrorInf()->GetErrorDetailCode();
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1020010}));
}

TEST_F(HvnProjects, ProjectThatCannotBeOpenedEndsTheRunWithoutTheList) {
    SetUpProjects();
    // The good project comes first, so its forms are stored before the run reaches the path that
    // does not exist.
    UseEmptyDatabase({m_first, m_request.Root() + "/missing/NONE.hlv"});
    m_request.AddDocument(10, 1010010, "form");
    m_request.AddDocument(10, 1020010, "forms");
    CQVXExtractCtrl extractor;
    EXPECT_EQ(Run(extractor), 0);
    EXPECT_EQ(extractor.GetErrorInf()->GetErrorDetailCode(), 0x40001);
    // The first project's forms stay stored; the list is not.
    EXPECT_GT(m_store.GetObjectDataCount(1010010), 0);
    EXPECT_EQ(m_store.GetObjectDataCount(1020010), 0);
}

TEST_F(HvnProjects, CategoryWithoutDocumentsLeavesTheDatabaseRunAlone) {
    // No definition file beside the database: nothing of it is read.
    m_request.SetDatabase(m_fixture.database);
    m_request.AddCategory(10);
    RequestFormCategories(m_request);
    CQVXExtractCtrl extractor;
    ASSERT_EQ(Run(extractor), 1) << extractor.GetErrorInf()->GetErrorDetailCode();
    // Categories 3 and 4 give their full eleven documents although category 10 stands in the same
    // request.
    EXPECT_EQ(Numbers().size(), kAllDocuments.size());
}

TEST_F(HvnProjects, UnreadableDefinitionFileEndsTheExtraction) {
    SetUpProjects();
    const std::string db = m_request.Root() + "/bad/BAD.dbm";
    stdfs::create_directories(m_request.Root() + "/bad");
    qvtest::WriteFile(db, "");
    // The definition file is looked up beside the database under the same base name, BAD.dbp for
    // BAD.dbm.
    qvtest::WriteFile(m_request.Root() + "/bad/BAD.dbp", "NOT A DBP\r\n");
    m_request.SetDatabase(db);
    m_request.AddDocument(10, 1010010, "form");
    CQVXExtractCtrl extractor;
    EXPECT_EQ(Run(extractor), 0);
    // The detail code is the same as for a project that cannot be opened, so it does not tell the
    // two cases apart.
    EXPECT_EQ(extractor.GetErrorInf()->GetErrorDetailCode(), 0x40001);
}

}  // namespace

namespace {

// The unnamed namespace gives each test source a helper of its own, so the function of the same
// name in the end-to-end tests does not clash with this one when both are linked.
bool HasSoffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// Every written file converts to PDF in LibreOffice, each copied to a plain
// name first.
void ExpectOpens(const std::vector<std::string>& files) {
    // The conversion is an extra check: where soffice is not installed it is skipped and the test
    // can still pass.
    if (!HasSoffice() || files.empty()) return;
    qvtest::TempDir profile, in, out;
    std::vector<std::string> argv = {"soffice",    "-env:UserInstallation=file://" + profile.str(),
                                     "--headless", "--convert-to",
                                     "pdf",        "--outdir",
                                     out.str()};
    // The copies get plain numbered names and keep their extension, from which LibreOffice can
    // tell the format. A storage name with Japanese characters therefore never reaches the command
    // line.
    for (size_t i = 0; i < files.size(); ++i) {
        argv.push_back(in.file("f" + std::to_string(i) + stdfs::path(files[i]).extension().string()));
        stdfs::copy_file(platform::fs::NativePath(files[i]), argv.back());
    }
    platform::process::RunResult r = platform::process::Run(argv);
    // A failed ASSERT leaves this helper only; the calling test carries on with its next check.
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.err;
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(stdfs::exists(out.path() / ("f" + std::to_string(i) + ".pdf"))) << files[i];
}

// Tree gives names relative to the storage folder, so the folder is put in front to make paths
// that can be opened.
std::vector<std::string> WrittenWith(const std::string& storage, const std::string& extension) {
    std::vector<std::string> out;
    for (const std::string& f : Tree(storage))
        if (stdfs::path(f).extension() == extension) out.push_back(storage + "/" + f);
    return out;
}

// Whole jobs with the product's templates; the definition reader and the
// form print runtime are found in the product folder.
class FormJobs : public ::testing::Test {
protected:
    void SetUp() override {
        // Only names that end in .so are linked; a name such as libx.so.1 has the extension .1 and
        // is passed over. create_symlink throws if the link exists, so the product folder must not
        // hold these names yet.
        for (const auto& e : stdfs::directory_iterator(qvtest::BuildLibDir()))
            if (e.path().extension() == ".so")
                stdfs::create_symlink(e.path(), stdfs::path(m_env.ProductDir()) / e.path().filename());
        ASSERT_TRUE(SetRegStrData(REGKEY_TOLP, "VersionLevel", "V20"));
        // Built under a folder of its own and not under a request, because each case below makes a
        // new Request while sharing this one database.
        m_fixture = Build(m_root.file("tree"));
    }
    Environment m_env;
    qvtest::TempDir m_root;
    Fixture m_fixture;
};

TEST_F(FormJobs, DesignAndListRunsWriteOfficeAndHtmlDocuments) {
    // Each row runs either the design documents or the lists, and the type that is not used is 0.
    // For example, {0, 5, true, ".xlsx"} requests the two lists only and expects a workbook.
    struct Case {
        uint8_t spc, lst;
        bool lists;
        const char* extension;
    } cases[] = {{6, 0, false, ".docx"}, {4, 0, false, ".htm"}, {0, 5, true, ".xlsx"}};
    for (const Case& c : cases) {
        Request request;
        request.SetDatabase(m_fixture.database);
        // The fixture sets no language for these requests, so each one has to meet the condition
        // of the form categories itself.
        request.SetSupportLang(1);
        request.SetStyle(2);
        request.SetTypes(c.spc, c.lst, 3);
        const std::string word = m_env.TemplatePath("WORD_DEFAULT.DOT");
        const std::string excel = m_env.TemplatePath("EXCEL_DEFAULT.XLT");
        if (c.lists) {
            // Outside the delivery format the lists go to the one file the storage names.
            CQVXOOpOutCommonInf common = request->GetOutputInf().GetCommonInf();
            common.SetStorage(request.Storage() + "/lists.xlsx");
            // GetCommonInf was copied into a local object, so the new storage name counts only
            // after this call.
            request->GetOutputInfObject()->SetCommonInf(common);
            stdfs::create_directories(request.Storage());
            request.AddDocument(3, 320010, "screens", excel);
            request.AddDocument(4, 420010, "forms", excel);
        } else {
            for (uint32_t n : {310010u, 310020u, 310030u}) request.AddDocument(3, n, "screen", word);
            for (uint32_t n : {410010u, 410020u, 410030u}) request.AddDocument(4, n, "form", word);
        }
        const std::string what = std::to_string(c.spc) + "/" + std::to_string(c.lst);
        EXPECT_EQ(RunEngine(request.Option()), 0u) << what << " " << RecordOf(request.Option());
        EXPECT_EQ(RecordOf(request.Option()), Record{}) << what;
        // Searches the folder in both cases, since lists.xlsx was placed inside it.
        const std::vector<std::string> files = WrittenWith(request.Storage(), c.extension);
        EXPECT_FALSE(files.empty()) << what << "\n" << ::testing::PrintToString(Tree(request.Storage()));
        ExpectOpens(files);
        EXPECT_TRUE(WorkLeftovers(request.WorkFolder()).empty()) << what;
    }
}

TEST_F(FormJobs, GuiCobolProjectsWrittenAsWordAndHtml) {
    stdfs::create_directories(m_root.file("builder"));
    hvntest::InstallBuilder(m_root.file("builder"));
    const std::string first = hvntest::WriteSample(m_root.file("p1"));
    const std::string second = hvntest::WriteSample(m_root.file("p2"));
    // Type 6 is checked through its .docx files and type 4 through its .htm files, each with a new
    // request and storage, so files of the first pass cannot satisfy the second.
    for (uint8_t spc : {uint8_t(6), uint8_t(4)}) {
        Request request;
        const std::string db = request.Root() + "/empty/EMPTY.dbm";
        stdfs::create_directories(request.Root() + "/empty");
        qvtest::WriteFile(db, "");
        CQVXDbpAccess dbp;
        // The definition file is written again for each pass, because the empty database lies
        // under the root of that pass's request.
        ASSERT_NE(dbp.WriteDbp(db.c_str(), {first, second}), 0);
        request.SetDatabase(db);
        request.SetStyle(2);
        request.SetTypes(spc, spc == 6 ? 5 : 4, 3);
        // Only the Word pass names a template; the HTML pass leaves the name empty.
        request.AddDocument(10, 1010010, "form", spc == 6 ? m_env.TemplatePath("WORD_DEFAULT.DOT") : "");
        EXPECT_EQ(RunEngine(request.Option()), 0u) << int(spc) << " " << RecordOf(request.Option());
        const std::vector<std::string> files = WrittenWith(request.Storage(), spc == 6 ? ".docx" : ".htm");
        EXPECT_FALSE(files.empty()) << ::testing::PrintToString(Tree(request.Storage()));
        if (spc == 4) {
            // The layout captions are written.
            bool caption = false;
            // One file with the caption is enough. The text is accepted either as UTF-8 or in its
            // unconverted bytes, so the check does not depend on the encoding in which the page is
            // written.
            for (const std::string& f : files)
                if (qvtest::ReadFile(f).find(platform::text::ToUtf8(J("フォーム："))) != std::string::npos ||
                    qvtest::ReadFile(f).find(J("フォーム：")) != std::string::npos)
                    caption = true;
            EXPECT_TRUE(caption);
        }
        ExpectOpens(files);
    }
}

}  // namespace
