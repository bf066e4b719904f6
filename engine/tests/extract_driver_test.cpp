// The extraction driver: the order and conditions of the categories over a
// real analysis database, its error records, list rows and stored objects.
#include <filesystem>

#include "docdata/crossref/CQVXCrossDocFileToProg.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocDataRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/registry/registry.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

// An analysis database of one small program, made through the binding.
std::string MakeDatabase(const std::string& dir) {
    const std::string source = dir + "/MAIN01.cob";
    qvtest::WriteFile(source,
                      "       IDENTIFICATION DIVISION.\n"
                      "       PROGRAM-ID. MAIN01.\n"
                      "       PROCEDURE DIVISION.\n"
                      "           STOP RUN.\n");
    // The analyser runs in this process, and of the options just the source is set. Its data goes
    // to the path that SaiPathFor derives from the source, and the library builds the database
    // from that file.
    outside::kcobolc::CompileOptions options;
    options.source = source;
    outside::kcobolc::SaiData data;
    outside::kcobolc::Diagnostics diags;
    outside::kcobolc::Analyser::Run(options, data, diags);
    std::string error;
    const std::string sai = outside::kcobolc::CompileOptions::SaiPathFor(source);
    EXPECT_TRUE(outside::kcobolc::SaiFileIO::Write(sai, data, error)) << error;
    const std::string db = dir + "/SYSTEM.dbm";
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    // The list has no count, so a null pointer closes it.
    const char* list[] = {sai.c_str(), nullptr};
    EXPECT_NE(api.KTACreateDB(0, db.c_str(), list), 0);
    return db;
}

// The driver with every category operation recorded, and the failures and
// list rows the test chooses.
class Driver : public CQVXExtractCtrl {
public:
    // The operations in the order the driver called them, with the type code appended where one is
    // passed, as in "screens4".
    std::vector<std::string> calls;
    // The recorded name at which Call fails, code included: "files4" would let "files1" pass.
    std::string failAt;
    // Base names that ExtractProgramDocuments adds to the driver's program list, one row for each.
    std::vector<std::string> programRows;

    // Stands in for a category operation: 1 is success, 0 failure. The name is recorded before the
    // comparison, so a failing operation is still the last entry of calls. The error is set before
    // returning 0, as a test reads it from the driver afterwards.
    int Call(const std::string& name) {
        calls.push_back(name);
        if (name != failAt) return 1;
        SetError('h', 0x70000, 0x70015, 0);
        return 0;
    }
    int ExtractCover() override { return Call("cover"); }
    // The rows go into the list the driver itself holds, which must exist by the time this
    // operation is called. Whether that list is then stored is left to the driver.
    int ExtractProgramDocuments() override {
        for (const std::string& p : programRows) {
            m_pListDocProg->AddData();
            m_pListDocProg->SetBaseName(p);
        }
        return Call("programs");
    }
    int CollectScreenDefinitions(int code, CQVXStringArray&) override {
        return Call("screens" + std::to_string(code));
    }
    int CollectFormDefinitions(int code, CQVXStringArray&) override {
        return Call("forms" + std::to_string(code));
    }
    int ExtractFileDocuments(int code) override { return Call("files" + std::to_string(code)); }
    int ExtractClassDocuments() override { return Call("classes"); }
    int ExtractCalledCommonModules(int code) override { return Call("called" + std::to_string(code)); }
    int ExtractAllCommonModules() override { return Call("allcommon"); }
    int ExtractCommonAreaDocuments() override { return Call("areas"); }
    int ExtractProgramCrossReferences() override { return Call("cross102"); }
    int ExtractClassCrossReferences() override { return Call("cross106"); }
    int ExtractCopyCrossReferences() override { return Call("cross109"); }
    int ExtractWithoutDatabase(CQVXRefOption*, CQVXObjectFileCtrl*) override { return Call("nodatabase"); }
    // The answer goes out through the reference and is set before Call, so the driver has it
    // whatever the result.
    int ExtractHvnDocuments(int& wanted) override {
        wanted = hvnWantsDatabase;
        return Call("hvn");
    }
    // With 1 the categories that need the database follow the GUI documents; with 0 the run leaves
    // them out.
    int hvnWantsDatabase = 1;

    using CQVXExtractCtrl::IsCobol;
    using CQVXExtractCtrl::IsCobolWithDefinitions;
    using CQVXExtractCtrl::IsObjectOriented;
    using CQVXExtractCtrl::IsObjectOrientedWithDefinitions;
    using CQVXExtractCtrl::m_byFileType;
    using CQVXExtractCtrl::m_byMainType;
    using CQVXExtractCtrl::m_byOutputStyle;
    using CQVXExtractCtrl::m_bySupportLang;
    using CQVXExtractCtrl::m_pCobolAPI;
    using CQVXExtractCtrl::m_pListDocMod;
    using CQVXExtractCtrl::m_pObjectFileCtrl;
    using CQVXExtractCtrl::m_pRefOption;
};

class DriverTest : public ::testing::Test {
protected:
    // The view and the store get pointers to the fixture's option and counters, so categories and
    // documents a test adds to the request after this point still reach the run, and stored
    // objects show in m_written. Style 2 with language 3 turns on both COBOL and the object
    // oriented side.
    void SetUp() override {
        m_request.SetDatabase(MakeDatabase(m_request.Root() + "/db"));
        m_request.SetStyle(2);
        m_request.SetSupportLang(3);
        m_view.SetOption(&m_request.Option());
        m_store.SetWorkFolder(m_request.WorkFolder());
        m_store.SetCounter(&m_written, &m_read);
    }
    void TearDown() override { m_store.RemoveAllObjectFiles(); }
    int Run() { return m_driver.DoIt(&m_view, &m_store, &m_written, &m_read); }
    // Gathers the driver's error into a Record, in the order phase, process letter, code, detail,
    // document, so that a test compares all five at once. A phase of 0 means that no error was
    // recorded.
    Record Error() {
        CQVXErrorInf& e = *m_driver.GetErrorInf();
        return {e.GetErrorPhase(), static_cast<char>(e.GetErrorProcess()), e.GetErrorCode(),
                e.GetErrorDetailCode(), e.GetErrorDocument()};
    }

    // Members are destroyed in reverse order, so the driver goes before the store, the view and
    // the request it works on, and the environment outlasts them all.
    Environment m_env;
    Request m_request;
    CQVXRefOption m_view;
    CQVXObjectFileCtrl m_store;
    Driver m_driver;
    int m_written = 0;
    int m_read = 0;
};

TEST_F(DriverTest, CategoriesRunInTheirFixedOrderOverAnOpenDatabase) {
    // The groups are added from highest to lowest, so the ascending order expected below can't
    // come from the order of the request. Screens, forms, files and called modules come twice in a
    // row, with code 1 and then 4, before the next category starts.
    for (uint32_t group : {109u, 106u, 102u, 9u, 8u, 7u, 6u, 5u, 4u, 3u, 2u, 1u})
        m_request.AddCategory(group);
    EXPECT_EQ(Run(), 1) << Error();
    EXPECT_EQ(m_driver.calls,
              (std::vector<std::string>{"cover", "programs", "screens1", "screens4", "forms1", "forms4",
                                        "files1", "files4", "classes", "called1", "called4", "areas",
                                        "cross102", "cross106", "cross109"}));
    EXPECT_FALSE(Error().phase);
    EXPECT_EQ(m_written, 0) << "empty lists are never stored";
    EXPECT_FALSE(m_driver.m_pCobolAPI) << "the library is released at the end";
}

TEST_F(DriverTest, AllCommonModulesAreOneCallForTheProgramSources) {
    m_request.AddCategory(7);
    // Without this flag category 7 makes the two calls "called1" and "called4", as in the test
    // above; with it a single "allcommon" takes the place of both.
    m_request->GetExtractInfObject()->SetModCommonOutputAll(1);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_driver.calls, std::vector<std::string>{"allcommon"});
}

TEST_F(DriverTest, AFailedCategoryEndsTheRunWithItsFirstError) {
    for (uint32_t group : {1u, 2u, 5u, 102u}) m_request.AddCategory(group);
    // Categories 5 and 102 are requested too, but come after the programs in the fixed order, so
    // neither may appear in calls.
    m_driver.failAt = "programs";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_driver.calls, (std::vector<std::string>{"cover", "programs"}));
    // The numbers are those Call passes to SetError. The document is 0 because none was in work
    // when the category failed.
    EXPECT_EQ(Error(), (Record{4, 'h', 0x70000, 0x70015, 0}));
}

TEST_F(DriverTest, TheProgramListIsStoredOnlyWithRowsAndWhenRequested) {
    m_driver.programRows = {"MAIN01", "SUB01"};
    // Requesting a document is enough to make its category run: AddCategory isn't called here, yet
    // the rows of the program operation reach the list.
    m_request.AddDocument(2, 220010, "list");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_written, 1);
    CQVXListDocProg back;
    // The list is read back from the store rather than from the driver, which shows that its rows
    // and its document number were both written.
    ASSERT_EQ(m_store.GetObjectData(220010, 0, &back), 1);
    EXPECT_EQ(back.GetRows().size(), 2u);
    EXPECT_EQ(back.GetDocumentNum(), 220010u);
}

TEST_F(DriverTest, TheProgramListOfACategoryThatDoesNotAskForItIsDropped) {
    m_driver.programRows = {"MAIN01"};
    m_request.AddDocument(2, 220020, "modules");
    EXPECT_EQ(Run(), 1);
    // Nothing is stored for two separate reasons: the program list has a row but 220010 isn't
    // requested, and the module list is requested but has no row.
    EXPECT_EQ(m_written, 0);
}

TEST_F(DriverTest, ADatabaseThatDoesNotOpenRecordsTheLibrarysErrorAndRunsNoCategory) {
    // The file has content that isn't a database. A file of no bytes takes another path, on which
    // the run succeeds with the work that needs no database.
    qvtest::WriteFile(m_request.Root() + "/db/BAD.dbm", "not a database at all");
    m_request.SetDatabase(m_request.Root() + "/db/BAD.dbm");
    m_request.AddCategory(1);
    m_request.AddCategory(2);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(m_driver.calls.empty());
    const Record r = Error();
    EXPECT_EQ(r.phase, 4);
    // Either letter is accepted, and after it any code or detail other than 0, so the test doesn't
    // depend on the exact numbers the library reports.
    EXPECT_TRUE(r.process == 'g' || r.process == 'e') << r;
    EXPECT_TRUE(r.code != 0 || r.detail != 0) << r;
}

TEST_F(DriverTest, ALibraryThatCannotBeLoadedIsRecorded) {
    // An empty folder becomes the product directory, so no library is found there. The registry is
    // changed only now because SetUp had to load the library to make the database.
    qvtest::TempDir empty;
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL", 0, nullptr, 0,
                                  reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
              reg::ERROR_SUCCESS);
    const std::string folder = empty.str();
    // The size of a REG_SZ value includes the closing null, hence the one added to the length.
    reg::RegSetValueEx(key, "Product_Directory", 0, reg::REG_SZ,
                       reinterpret_cast<const reg::BYTE*>(folder.c_str()),
                       static_cast<reg::DWORD>(folder.size() + 1));
    reg::RegCloseKey(key);
    m_request.AddCategory(1);
    EXPECT_EQ(Run(), 0);
    // Detail 0x70014 marks the failed load; the failures raised by Call carry 0x70015 under the
    // same letter and code.
    EXPECT_EQ(Error(), (Record{4, 'h', 0x70000, 0x70014, 0}));
    EXPECT_TRUE(m_driver.calls.empty());
}

TEST_F(DriverTest, AnEmptyDatabaseFileRunsOnlyTheWorkWithoutDatabase) {
    qvtest::WriteFile(m_request.Root() + "/db/EMPTY.dbm", "");
    m_request.SetDatabase(m_request.Root() + "/db/EMPTY.dbm");
    m_request.AddCategory(1);
    m_request.AddCategory(2);
    EXPECT_EQ(Run(), 1);
    // Neither the cover nor the programs run, though both are requested: the one call for work
    // without a database replaces them, and the run still counts as a success.
    EXPECT_EQ(m_driver.calls, std::vector<std::string>{"nodatabase"});
}

TEST_F(DriverTest, GuiDocumentsDecideWhetherTheDatabaseIsOpened) {
    m_request.AddCategory(10);
    m_request.AddCategory(1);
    m_request.AddCategory(2);
    // The GUI operation comes first and answers that no database is wanted. Category 2 is then
    // left out without an error, while the cover, which needs no database, is still made.
    m_driver.hvnWantsDatabase = 0;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_driver.calls, (std::vector<std::string>{"hvn", "cover"}));

    // A second driver has the default answer of 1, so the same request now goes on to the
    // programs.
    Driver again;
    m_driver.calls.clear();
    // Both counters may be null; the run succeeds without them.
    EXPECT_EQ(again.DoIt(&m_view, &m_store, nullptr, nullptr), 1);
    EXPECT_EQ(again.calls, (std::vector<std::string>{"hvn", "cover", "programs"}));
}

TEST(DriverConditions, LanguagesFollowStyleMainTypeAndFileType) {
    // Each row gives the four settings and then the expected answers of the four conditions.
    // Language 1 allows COBOL, 2 the object oriented side, 3 both and 0 neither. In style 3 the
    // main and file types narrow this: rows three and four differ only in file type, where 1
    // leaves the COBOL pair and 2 the object oriented pair. Main type 2 with file type 8 leaves
    // just the two conditions with definitions.
    struct Case {
        uint8_t lang, style, main, file;
        bool cobol, cobolDefs, oo, ooDefs;
    } cases[] = {
        {1, 2, 0, 0, true, true, false, false}, {3, 1, 0, 0, true, true, true, true},
        {3, 3, 1, 1, true, true, false, false}, {3, 3, 1, 2, false, false, true, true},
        {3, 3, 2, 8, false, true, false, true}, {1, 3, 2, 1, false, false, false, false},
        {2, 3, 1, 3, false, false, true, true}, {0, 2, 0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The conditions read nothing but these four members, so they are set directly and no run
        // is needed.
        Driver d;
        d.m_bySupportLang = c.lang, d.m_byOutputStyle = c.style, d.m_byMainType = c.main,
        d.m_byFileType = c.file;
        // The casts make the bytes print as numbers instead of characters.
        SCOPED_TRACE(::testing::Message()
                     << int(c.lang) << " " << int(c.style) << " " << int(c.main) << " " << int(c.file));
        EXPECT_EQ(d.IsCobol(), c.cobol);
        EXPECT_EQ(d.IsCobolWithDefinitions(), c.cobolDefs);
        EXPECT_EQ(d.IsObjectOriented(), c.oo);
        EXPECT_EQ(d.IsObjectOrientedWithDefinitions(), c.ooDefs);
    }
}

TEST(DriverErrors, OnlyTheFirstErrorCountsAndEachLetterTakesItsNumbers) {
    // Letter, code and detail as passed, then the record they must give. 'h' replaces the code 1
    // by 0x70000 and keeps the detail; the unknown 'x' is recorded as 'h'; 'k' keeps both numbers;
    // 'j' brings its own 500 and 501; a letter of 0 becomes 'e'.
    struct Case {
        uint8_t letter;
        int code, detail;
        Record expected;
    } cases[] = {
        {'h', 1, 0x70015, {4, 'h', 0x70000, 0x70015, 510010}},
        {'x', 1, 0x70001, {4, 'h', 0x70000, 0x70001, 510010}},
        {'k', 0xb0000, 0x70051, {4, 'k', 0xb0000, 0x70051, 510010}},
        {'j', 0, 0, {4, 'j', 500, 501, 510010}},
        {'i', 0, 0, {4, 'i', 0, 0, 510010}},
        {0, 0, 0, {4, 'e', 0, 0, 510010}},
    };
    for (const Case& c : cases) {
        Driver d;
        // SetError is given no document, so the 510010 in each expected record comes from here.
        d.SetCurrentDocument(510010, 4);
        d.SetError(c.letter, c.code, c.detail, 0);
        // 'k' keeps the numbers it is given, so if this second error replaced the first, the
        // record would show 1 and 2.
        d.SetError('k', 1, 2, 0);
        CQVXErrorInf& e = *d.GetErrorInf();
        EXPECT_EQ((Record{e.GetErrorPhase(), static_cast<char>(e.GetErrorProcess()), e.GetErrorCode(),
                          e.GetErrorDetailCode(), e.GetErrorDocument()}),
                  c.expected);
    }
}

TEST_F(DriverTest, ListRowsOfUnknownNumbersAreAcceptedAndObjectsOfNoCategoryRefused) {
    // DoIt normally receives the view and the store. A test that calls a single operation sets
    // them by hand first.
    m_driver.m_pRefOption = &m_view;
    m_driver.m_pObjectFileCtrl = &m_store;
    // A number that belongs to no list is no error: the row is passed over and the result is 1.
    EXPECT_EQ(m_driver.AddListRow(123456, nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(Error().phase);
    auto doc = ProgramList({"A"});
    EXPECT_EQ(m_driver.AddObject(440010, doc.get()), 0);
    // The document is 0 and not 440010, since the record takes the document in work and AddObject
    // was called with none set.
    EXPECT_EQ(Error(), (Record{4, 'h', 0x70000, 0x70015, 0}));
}

TEST_F(DriverTest, TheModuleListIsStoredWithTheDriversNamesOnlyWhenRequested) {
    m_driver.m_pRefOption = &m_view;
    m_driver.m_pObjectFileCtrl = &m_store;
    // A new list is made each time because StoreModuleList releases the one it was given, whether
    // it stores it or not.
    auto fill = [&] {
        m_driver.m_pListDocMod = std::make_unique<CQVXListDocMod>();
        m_driver.m_pListDocMod->AddData();
        m_driver.m_pListDocMod->SetBaseName("MAIN01");
    };
    fill();
    EXPECT_EQ(m_driver.StoreModuleList(), 1);
    EXPECT_FALSE(m_driver.m_pListDocMod);
    EXPECT_EQ(m_written, 0);

    m_request.AddDocument(2, 220020, "modules");
    fill();
    EXPECT_EQ(m_driver.StoreModuleList(), 1);
    EXPECT_EQ(m_written, 1);
    CQVXListDocMod back;
    ASSERT_EQ(m_store.GetObjectData(220020, 0, &back), 1);
    // The filling code never sets a number, so 220020 was put in by StoreModuleList.
    EXPECT_EQ(back.GetDocumentNum(), 220020u);
}

// The program design documents of a program, in order, stopping at a failure.
class SpecDriver : public Driver {
public:
    // The document numbers asked for, in order, including the one that fails.
    std::vector<uint32_t> made;
    // The number for which CreateSpecDocuments returns 0; others return 1.
    uint32_t failOn = 0;
    int CreateSpecDocuments(uint32_t, uint32_t number, void*, void*, void*) override {
        made.push_back(number);
        return number != failOn;
    }
};

TEST(DriverFactories, ProgramDesignDocumentsSkipNestedProgramsAndStopAtAFailure) {
    tagKTAPROGRAMINFO nested{}, outer{};
    nested.byLevel = KTA_PROG_NESTED;
    outer.byLevel = KTA_PROG_OUTERMOST;
    SpecDriver d;
    // A nested program counts as done, with result 1, though no document is made for it.
    EXPECT_EQ(d.CreateProgramSpecDocuments(nullptr, &nested, 2), 1);
    EXPECT_TRUE(d.made.empty());
    EXPECT_EQ(d.CreateProgramSpecDocuments(nullptr, &outer, 2), 1);
    EXPECT_EQ(d.made, (std::vector<uint32_t>{210010, 210020, 210030}));
    d.made.clear();
    // The category leads the document numbers: 2 gave 210010 to 210030, 7 gives 710010 and then
    // 710020, where the failure ends the sequence.
    d.failOn = 710020;
    EXPECT_EQ(d.CreateProgramSpecDocuments(nullptr, &outer, 7), 0);
    EXPECT_EQ(d.made, (std::vector<uint32_t>{710010, 710020}));
}

// The document fillers with what the test wants them to do.
class FillingDriver : public Driver {
public:
    // The number of items in the one area the data filler adds; with 0 it adds no area at all.
    int itemsInArea = 0;
    // The result of all three fillers, 0 for a failure that sets no error of its own.
    int fillResult = 1;
    // One entry for each filler call, showing which documents were handed over: "area+layout" for
    // both, "-+layout" for the layout alone, "-+-" for neither.
    std::vector<std::string> filled;
    int ExtractDataAreaDef(CQVXCobolAPI*, CQVXSpcDocDataAreaDef* area, CQVXSpcDocDataRecordLayout* layout,
                           tagKTASRCDATAINFO*, tagKTACOPYINFO*, tagKTAMODULENAMEINFO*) override {
        filled.push_back(std::string(area ? "area" : "-") + (layout ? "+layout" : "+-"));
        // The area pointer is null when that document isn't requested, so it is tested before use.
        // The layout is never filled here.
        if (area && itemsInArea) {
            auto def = std::make_unique<CQVXDataAreaDef>();
            for (int i = 0; i < itemsInArea; ++i) def->ItemList.push_back(std::make_unique<CQVXDataItem>());
            area->AreaList.push_back(std::move(def));
        }
        return fillResult;
    }
    int ExtractFileAreaDef(CQVXCobolAPI*, CQVXSpcDocFileAreaDef* area, CQVXSpcDocFileRecordLayout* layout,
                           tagKTASRCDATAINFO*, tagKTAFILEINFO*, tagKTAMODULENAMEINFO*) override {
        filled.push_back(std::string(area ? "area" : "-") + (layout ? "+layout" : "+-"));
        return fillResult;
    }
    int ExtractModDef(CQVXCobolAPI*, CQVXSpcDocModDef*, tagKTAMODULENAMEINFO*, tagKTAPROGRAMINFO*) override {
        filled.push_back("moddef");
        return fillResult;
    }
};

TEST_F(DriverTest, TheFactoryStoresThePairOfACopyLibraryOnlyWhenItDefinesItems) {
    FillingDriver d;
    d.m_pRefOption = &m_view;
    d.m_pObjectFileCtrl = &m_store;
    m_request.AddDocument(9, 910010, "area");
    m_request.AddDocument(9, 910020, "layout");
    char name[] = "/copy/CUSTREC.cpy";
    tagKTACOPYINFO copy{};
    copy.pszTextName = name;
    // The filler runs and succeeds but defines no items, so neither document is stored although
    // both are requested.
    EXPECT_EQ(d.CreateSpecDocuments(9, 910010, nullptr, &copy, nullptr), 1);
    EXPECT_EQ(m_written, 0);
    d.itemsInArea = 2;
    EXPECT_EQ(d.CreateSpecDocuments(9, 910010, nullptr, &copy, nullptr), 1);
    EXPECT_EQ(d.filled, (std::vector<std::string>{"area+layout", "area+layout"}));
    // One call for 910010 stores both documents of the pair. The layout was left empty by the
    // filler, so it is the items in the area that decide for both.
    ASSERT_EQ(m_written, 2);
    CQVXSpcDocDataRecordLayout layout;
    ASSERT_EQ(m_store.GetObjectData(910020, 0, &layout), 1);
    // The target name is the text name without folder and extension: "/copy/CUSTREC.cpy" gives
    // "CUSTREC".
    EXPECT_EQ(layout.GetTargetName(), "CUSTREC");
    EXPECT_EQ(layout.GetDocumentNum(), 910020u);
}

TEST_F(DriverTest, TheFileFillerRunsEvenWhenNeitherDocumentIsRequested) {
    FillingDriver d;
    d.m_pRefOption = &m_view;
    d.m_pObjectFileCtrl = &m_store;
    char name[] = "CUSTOMER-FILE";
    tagKTAFILEINFO file{};
    file.pszName = name;
    // With neither document requested the filler is still called, with two null pointers, so a
    // file filler must accept null for either.
    EXPECT_EQ(d.CreateSpecDocuments(5, 510010, nullptr, &file, nullptr), 1);
    m_request.AddDocument(5, 510020, "layout");
    // The call names 510010, yet only the layout 510020 is requested; the filler gets that one
    // alone and nothing is stored under 510010.
    EXPECT_EQ(d.CreateSpecDocuments(5, 510010, nullptr, &file, nullptr), 1);
    EXPECT_EQ(d.filled, (std::vector<std::string>{"-+-", "-+layout"}));
    CQVXSpcDocFileRecordLayout layout;
    ASSERT_EQ(m_store.GetObjectData(510020, 0, &layout), 1);
    EXPECT_EQ(layout.GetTargetName(), "CUSTOMER-FILE");
    EXPECT_EQ(m_store.GetObjectDataCount(510010), 0);
}

TEST_F(DriverTest, AFillerThatFailsStoresNothingAndRecordsTheLibrarysError) {
    FillingDriver d;
    d.m_pRefOption = &m_view;
    d.m_pObjectFileCtrl = &m_store;
    d.fillResult = 0;
    m_request.AddDocument(2, 210010, "definition");
    char program[] = "MAIN01", source[] = "/src/MAIN01.cob";
    tagKTAPROGRAMINFO p{};
    p.pszName = program;
    tagKTAMODULENAMEINFO m{};
    m.pszName = source;
    // Another document is put in work beforehand, to show that the factory switches to 210010 for
    // its own errors and then restores 220010, on the failing path too.
    d.SetCurrentDocument(220010, 4);
    EXPECT_EQ(d.CreateSpecDocuments(2, 210010, &m, &p, nullptr), 0);
    EXPECT_EQ(m_written, 0);
    CQVXErrorInf& e = *d.GetErrorInf();
    // The filler returned 0 without calling SetError, so the driver recorded this error itself.
    EXPECT_EQ(e.GetErrorProcess(), 'e');
    EXPECT_EQ(e.GetErrorDocument(), 210010u);
    EXPECT_EQ(d.GetCurrentDocument(), 220010u) << "the document in work comes back";

    // A new driver is needed because the first one keeps its error; request and store are shared.
    FillingDriver ok;
    ok.m_pRefOption = &m_view;
    ok.m_pObjectFileCtrl = &m_store;
    EXPECT_EQ(ok.CreateSpecDocuments(2, 210010, &m, &p, nullptr), 1);
    CQVXSpcDocModDef back;
    ASSERT_EQ(m_store.GetObjectData(210010, 0, &back), 1);
    // The target name comes from the program's information and the file name from the module's,
    // here with its folder and extension kept.
    EXPECT_EQ(back.GetTargetName(), "MAIN01");
    EXPECT_EQ(back.GetCurrFilename(), "/src/MAIN01.cob");
}

// The file cross reference filler seeing what it is given.
class CrossDriver : public Driver {
public:
    // Entries of the form number:condition1/condition2, with the first string of each list or
    // nothing if the list is empty.
    std::vector<std::string> seen;
    int result = 1;
    int ExtractCrossFileToProg(CQVXCobolAPI*, CQVXCrossDocFileToProg* doc, const CQVXStringArray& cond1,
                               const CQVXStringArray& cond2) override {
        // The document already has its number when the filler receives it.
        seen.push_back(std::to_string(doc->GetDocumentNum()) + ":" + (cond1.empty() ? "" : cond1[0]) + "/" +
                       (cond2.empty() ? "" : cond2[0]));
        return result;
    }
};

TEST_F(DriverTest, ACrossReferenceIsMadeOnlyWhenRequestedWithTheConditionLists) {
    CrossDriver d;
    d.m_pRefOption = &m_view;
    d.m_pObjectFileCtrl = &m_store;
    // Unlike the file filler, this one isn't called at all for a document nobody requested, and
    // the result is still 1.
    EXPECT_EQ(d.CreateCrossDocuments(102, 10230030), 1);
    EXPECT_TRUE(d.seen.empty());

    m_request.AddDocument(102, 10230030, "files");
    // This is a copy of the cross reference settings, so the conditions take effect only once it
    // is set back below.
    CQVXOOpOutCrossInf cross = m_request->GetOutputInf().GetCrossInf();
    cross.SetCondition(1, CQVXStringArray{"CUST*"});
    cross.SetCondition(2, CQVXStringArray{"MAIN?"});
    m_request->GetOutputInfObject()->SetCrossInf(cross);
    EXPECT_EQ(d.CreateCrossDocuments(102, 10230030), 1);
    // List 1 arrives as the first condition and list 2 as the second, with their wildcards
    // unexpanded.
    EXPECT_EQ(d.seen, std::vector<std::string>{"10230030:CUST*/MAIN?"});
    CQVXCrossDocFileToProg back;
    ASSERT_EQ(m_store.GetObjectData(10230030, 0, &back), 1);

    d.result = 0;
    EXPECT_EQ(d.CreateCrossDocuments(102, 10230030), 0);
    EXPECT_EQ(d.GetErrorInf()->GetErrorDocument(), 10230030u);
    // The one object is that of the successful call before; the failed call added none and left it
    // in place.
    EXPECT_EQ(m_store.GetObjectDataCount(10230030), 1);
}

TEST_F(DriverTest, TargetResourcesCompareWithoutCase) {
    m_request->GetExtractInfObject()->AppendResource("/src/MAIN01.cob");
    m_driver.m_pRefOption = &m_view;
    // Folder, name and extension differ only in case and match; a different file name doesn't.
    EXPECT_EQ(m_driver.IsTargetResource("/SRC/main01.COB"), 1);
    EXPECT_EQ(m_driver.IsTargetResource("/src/MAIN02.cob"), 0);
}

}  // namespace
