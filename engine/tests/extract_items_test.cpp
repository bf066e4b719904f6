// Section trees with PERFORM ... THRU ranges, data items with their clause
// texts, literal texts and file organisation codes.
#include <pthread.h>

#include <functional>
#include <map>

#include "comment/scanner/qvcmtscan.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/CQVXFileAreaDef.h"
#include "docdata/progspec/CQVXInterfaceDef.h"
#include "docdata/progspec/CQVXSectionData.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileRecordLayout.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "support_engine.h"

namespace {

using namespace enginetest;

// The sections lie in the order TOP, A, S, B, X, so A-SEC THRU B-SEC passes S-SEC although nothing
// performs it by name. X1 THRU X3 is stated twice and A-SEC is performed plainly twice, which
// gives the walk repeats to recognise. Moving a section or paragraph changes what the ranges cover
// and with it the expected list.
const char kPerforms[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. PERF01.\n"
    "       PROCEDURE DIVISION.\n"
    "       TOP-SEC SECTION.\n"
    "       T1.\n"
    "           PERFORM A-SEC THRU B-SEC\n"
    "           PERFORM X1 THRU X3\n"
    "           PERFORM X1 THRU X3\n"
    "           PERFORM A-SEC\n"
    "           PERFORM A-SEC\n"
    "           STOP RUN.\n"
    "       A-SEC SECTION.\n"
    "       A1.\n"
    "           PERFORM X-SEC.\n"
    "       S-SEC SECTION.\n"
    "       S1.\n"
    "           CONTINUE.\n"
    "       B-SEC SECTION.\n"
    "       B1.\n"
    "           CONTINUE.\n"
    "       X-SEC SECTION.\n"
    "       X1.\n"
    "           CONTINUE.\n"
    "       X2.\n"
    "           CALL \"NOSUCH\".\n"
    "       X3.\n"
    "           CONTINUE.\n";

// The byte layout behind the expected offsets: LK-CODE takes 2 bytes at 0, LK-NUM 3 digits and a
// separate sign at 2, LK-ALT shares those 4 bytes, LK-TABLE takes 3 times 2 bytes at 6, and FILLER
// 1 byte at 12, 13 in all. A changed PICTURE moves each item after it.
const char kItems[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. ITEMS01.\n"
    "       DATA DIVISION.\n"
    "       LINKAGE SECTION.\n"
    "       01  LK-REC.\n"
    "           05  LK-CODE      PIC X(2) JUSTIFIED.\n"
    "               88  LK-OK    VALUE \"OK\".\n"
    "           05  LK-NUM       PIC S9(3) SIGN LEADING SEPARATE.\n"
    "           05  LK-ALT REDEFINES LK-NUM PIC X(4).\n"
    "           05  LK-TABLE OCCURS 3.\n"
    "               10  LK-CELL  PIC 9(2) SYNCHRONIZED.\n"
    "           05  FILLER       PIC X.\n"
    "       PROCEDURE DIVISION USING LK-REC.\n"
    "           GOBACK.\n";

// Opens up protected parts of the extractor, so that a test can hand it an option view and a
// database interface directly and call single extraction steps without a full run of the driver.
class Probe : public CQVXExtractCtrl {
public:
    // Both members belong together: the rule file names the grammar and the flag turns element
    // comments on. It has to be called before the extraction that is to show comment names.
    void UseElementComments(const std::string& grammar) {
        m_strElementRuleFile = grammar;
        m_bElementComment = true;
    }
    using CQVXExtractCtrl::m_pCobolAPI;
    using CQVXExtractCtrl::m_pRefOption;
};

// One program compiled into a database of its own, opened by the probe.
class OneProgram : public ::testing::Test {
protected:
    // Takes a source through the whole chain: text file, analyser, SAI file, database, open module
    // and program. COPY members have to be in the request's root folder before the call, as the
    // analyser resolves them here. A failed ASSERT leaves this function only, with the module and
    // program pointers possibly still null.
    void Open(const char* name, const char* text) {
        const std::string source = m_request.Root() + "/" + name + ".cob";
        qvtest::WriteFile(source, text);
        outside::kcobolc::CompileOptions options;
        options.source = source;
        // COPY EMPREC is found as EMPREC.cpy in the request's root, the folder to which the tests
        // write their copy members.
        options.search.libFolders = {m_request.Root()};
        options.search.copySuffixes = {"cpy"};
        outside::kcobolc::SaiData data;
        outside::kcobolc::Diagnostics diags;
        outside::kcobolc::Analyser::Run(options, data, diags);
        std::string error;
        const std::string sai = outside::kcobolc::CompileOptions::SaiPathFor(source);
        ASSERT_TRUE(outside::kcobolc::SaiFileIO::Write(sai, data, error)) << error;
        const std::string db = m_request.Root() + "/ONE.dbm";
        // The view has to know the request's options before the probe works with it; the probe
        // keeps just the pointer to the view.
        m_view.SetOption(&m_request.Option());
        m_probe.m_pRefOption = &m_view;
        m_probe.m_pCobolAPI = std::make_unique<CQVXCobolAPI>();
        CQVXCobolAPI& api = *m_probe.m_pCobolAPI;
        ASSERT_EQ(api.Load(1), 1);
        // The list of SAI files carries no count, so the null pointer at its end marks where it
        // stops.
        const char* list[] = {sai.c_str(), nullptr};
        ASSERT_NE(api.KTACreateDB(0, db.c_str(), list), 0);
        ASSERT_NE(api.KTAOpenDB(db.c_str()), 0);
        // The module comes first because the program is looked up within it. Both pointers are
        // kept for the extraction calls and given back in TearDown.
        ASSERT_NE(api.KTAGetModuleInDB(1, &m_pModule), 0);
        ASSERT_TRUE(m_pModule);
        ASSERT_NE(api.KTAGetProgInModule(m_pModule, &m_pProgram), 0);
        ASSERT_TRUE(m_pProgram);
    }
    // Undoes Open in reverse: the program, then the module it was taken from, then the database.
    // If Open stopped before it made the interface, there is nothing to release and the pointer
    // must not be used.
    void TearDown() override {
        if (!m_probe.m_pCobolAPI) return;
        m_probe.m_pCobolAPI->KTADeleteInterface(2, m_pProgram);
        m_probe.m_pCobolAPI->KTADeleteInterface(1, m_pModule);
        m_probe.m_pCobolAPI->KTACloseDB();
    }
    // The order of these members matters: m_view points into m_request and m_probe points to
    // m_view. Members are destroyed from last to first, so the probe goes before the objects it
    // refers to.
    Environment m_env;
    Request m_request;
    CQVXRefOption m_view;
    Probe m_probe;
    tagKTAMODULENAMEINFO* m_pModule = nullptr;
    tagKTAPROGRAMINFO* m_pProgram = nullptr;
};

// Checks the flattened tree as text, so that order, depth, symbol and range marks are all compared
// at once. One document with one section structure is expected for the single program.
TEST_F(OneProgram, ThruRangesShowTheirLabelsOnceAndRepeatsAsReferences) {
    Open("PERF01", kPerforms);
    CQVXSpcDocSecStr doc;
    ASSERT_EQ(m_probe.ExtractSecStr(m_probe.m_pCobolAPI.get(), &doc, m_pModule, m_pProgram), 1);
    ASSERT_EQ(doc.SectionStrList.size(), 1u);
    // Each line is indented two blanks per level and holds symbol, name, THRU type and range
    // value. "    2 A-SEC t1 r1" therefore is a node of level 2 with symbol 2, the start of a THRU
    // range.
    std::vector<std::string> lines;
    for (const auto& s : doc.SectionStrList[0]->SectionList)
        lines.push_back(std::string(2 * s->GetLevel(), ' ') + std::to_string(s->GetSymbol()) + " " +
                        s->GetProgSecName() + s->GetParaName() + " t" + std::to_string(s->GetThruType()) +
                        " r" + std::to_string(s->GetRange()));
    // Paragraphs are shown with the name of their section in these brackets, which tells X1 of
    // X-SEC from a paragraph of the same name elsewhere.
    const std::string x = J("【X-SEC】"), b = J("【B-SEC】");
    const std::vector<std::string> expected = {
        "0 PERF01 t0 r0",
        "  2 TOP-SEC t0 r1",
        // A THRU B: the sections passed and the paragraphs of the end
        // section; the paragraphs of A and S are left out.
        "    2 A-SEC t1 r1",
        "      2 X-SEC t0 r1",
        "        4 \?\?\?(NOSUCH) t0 r0",
        "    2 S-SEC t0 r1",
        "    2 B1" + b + " t0 r1",
        "    2 B-SEC t2 r1",
        // X1 THRU X3 within one section: its three paragraphs. The same
        // range again is left out, and so is A-SEC performed plainly, as
        // the list names it before.
        "    2 X1" + x + " t1 r1",
        "    2 X2" + x + " t0 r1",
        "      4 \?\?\?(NOSUCH) t0 r0",
        "    2 X3" + x + " t2 r1",
        "  2 A-SEC t0 r1",
        "    3 X-SEC t0 r1",
        "  2 S-SEC t0 r1",
        "  2 B-SEC t0 r1",
        "  2 X-SEC t0 r1",
        "    4 \?\?\?(NOSUCH) t0 r0",
    };
    EXPECT_EQ(lines, expected);
}

// Runs f on a thread with a small stack, so that a walk whose depth grows
// with the program would end the test instead of passing by luck.
void OnSmallStack(const std::function<void()>& f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 KB over 5,000 nested sections leaves about 52 bytes a level, too little for one stack
    // frame per section. A recursive walk would overrun it, whereas one that keeps its own stack
    // on the heap is not affected by the depth.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    // pthread_create takes a plain function pointer, so the lambda captures nothing and receives
    // the address of f as its argument.
    auto call = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // The const_cast is needed just to pass the address as void*; the lambda turns it back into a
    // pointer to const before the call.
    ASSERT_EQ(pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&f)), 0);
    // Waiting here keeps f and everything it captures by reference alive while the thread runs,
    // and makes the result it stored visible to the caller.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Sections that perform each other in a chain of 5,000: each shown once,
// one level below the one that performs it, then again at level 1 with the
// next one as a repeat.
TEST_F(OneProgram, APerformChainOfAnyDepthIsOneLevelPerSection) {
    // The depth enters both the generated source and the expected counts, so it can be changed in
    // this one place. It has to be large against the stack of OnSmallStack for the test to mean
    // anything.
    constexpr int kDepth = 5000;
    std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. CHAIN01.\n"
        "       PROCEDURE DIVISION.\n";
    for (int d = 1; d <= kDepth; ++d) {
        text += "       S" + std::to_string(d) + " SECTION.\n";
        // Each section performs just its successor, S1 the section S2 and so on; S5000 ends the
        // program instead, so the chain has no cycle.
        text += d < kDepth ? "           PERFORM S" + std::to_string(d + 1) + ".\n" : "           GOBACK.\n";
    }
    Open("CHAIN01", text.c_str());
    CQVXSpcDocSecStr doc;
    // Starts at 0, which is not the success value, so a thread that never ran the extraction
    // cannot pass the check below.
    int result = 0;
    OnSmallStack(
        [&] { result = m_probe.ExtractSecStr(m_probe.m_pCobolAPI.get(), &doc, m_pModule, m_pProgram); });
    ASSERT_EQ(result, 1);
    ASSERT_EQ(doc.SectionStrList.size(), 1u);
    // For 5,000 sections the list has 14,998 entries: 1 for the program, 5,000 for the chain, and
    // 2 for each of S2 to S5000 less the repeat that S5000 lacks.
    const auto& list = doc.SectionStrList[0]->SectionList;
    // The program, the chain from S1 down, then S2 to S5000 at level 1 with
    // the section each performs as a repeat (S5000 performs none).
    ASSERT_EQ(list.size(), 1u + kDepth + 2 * (kDepth - 1) - 1);
    // Entry 0 is the program, so section Sd stands at index d and, in the chain, also at level d.
    for (int d = 1; d <= kDepth; ++d) {
        const CQVXSectionData& node = *list[d];
        EXPECT_EQ(node.GetProgSecName(), "S" + std::to_string(d));
        // ASSERT stops at the first wrong level; a shifted list would otherwise report thousands
        // of follow-on failures.
        ASSERT_EQ(node.GetLevel(), d) << node.GetProgSecName();
        EXPECT_EQ(node.GetSymbol(), 2);
    }
    // The chain ends at index 5,000, so the sections at level 1 begin at 5,001, with S2. S1 does
    // not come again, as it already stands at level 1 in the chain.
    size_t at = kDepth + 1;
    for (int d = 2; d <= kDepth; ++d) {
        EXPECT_EQ(list[at]->GetProgSecName(), "S" + std::to_string(d));
        EXPECT_EQ(list[at++]->GetLevel(), 1);
        // S5000 is the last entry, at index 14,997. Without the break the next read would go past
        // the end of the list.
        if (d == kDepth) break;
        EXPECT_EQ(list[at]->GetProgSecName(), "S" + std::to_string(d + 1));
        EXPECT_EQ(list[at]->GetLevel(), 2);
        EXPECT_EQ(list[at++]->GetSymbol(), 3);
    }
}

// Checks depth, level number, offset, length and clause texts together. Pre-order means that a
// group comes before its members, as LK-TABLE does before LK-CELL.
TEST_F(OneProgram, DataItemsInPreOrderWithTheirClauses) {
    Open("ITEMS01", kItems);
    CQVXSpcDocInterfaceDef doc;
    ASSERT_EQ(m_probe.ExtractInterfaceDef(m_probe.m_pCobolAPI.get(), &doc, m_pModule, m_pProgram), 1);
    ASSERT_EQ(doc.InterfaceList.size(), 1u);
    std::vector<std::string> lines;
    for (const auto& i : doc.InterfaceList[0]->ParamList) {
        // The first number is the depth in the tree, the second the COBOL level number: LK-CELL
        // prints as "2 10". Items without a PICTURE leave two blanks before "occurs", which the
        // expected texts repeat.
        std::string line = std::to_string(i->GetLevel()) + " " + std::to_string(i->GetLevelNum()) + " " +
                           i->GetDataName() + " " + i->GetPicture() + " occurs " +
                           std::to_string(i->GetOccurs()) + " at " + std::to_string(i->GetOffset()) +
                           " len " + std::to_string(i->GetLength());
        // Each clause text gets its own brackets, so one clause with blanks in it differs from two
        // clauses.
        for (const std::string& c : i->DetailList) line += " [" + c + "]";
        lines.push_back(line);
    }
    // The length of LK-TABLE is that of one occurrence, 2, while LK-REC counts all three in its
    // 13. LK-ALT starts at 2 like the item it redefines and does not push LK-TABLE beyond 6. The
    // condition name LK-OK has no line of its own.
    const std::vector<std::string> expected = {
        "0 1 LK-REC  occurs 0 at 0 len 13",
        "1 5 LK-CODE X(2) occurs 0 at 0 len 2 [JUSTIFIED]",
        "1 5 LK-NUM S9(3) occurs 0 at 2 len 4 [SIGN SEPARATE]",
        "1 5 LK-ALT X(4) occurs 0 at 2 len 4 [REDEFINES LK-NUM]",
        "1 5 LK-TABLE  occurs 3 at 6 len 2",
        "2 10 LK-CELL 9(2) occurs 0 at 6 len 2 [SYNCHRONIZED]",
        "1 5 FILLER X occurs 0 at 12 len 1",
    };
    EXPECT_EQ(lines, expected);
}

// EMP-REC is declared in the copy member, so its comment name has to come from EMPREC.cpy.cai and
// not from the comment file of the program that copies it. The two sources carry different names
// after the same keyword, which shows which one was read.
TEST_F(OneProgram, AnItemOfACopyLibraryTakesItsCommentFromTheCopysCommentFile) {
    const std::string copy = m_request.Root() + "/EMPREC.cpy";
    // The member has to exist before Open, which compiles the program that copies it.
    qvtest::WriteFile(copy, "      * " + J("名前:社員レコード") +
                                "\n       01  EMP-REC.\n           05  EMP-NO   PIC 9(4).\n");
    // The program's own comment file says something else at that line.
    const std::string program =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. COPY01.\n"
        "       DATA DIVISION.\n"
        "       LINKAGE SECTION.\n"
        "           COPY EMPREC.\n"
        "      * " +
        J("名前:違う") +
        "\n"
        "       PROCEDURE DIVISION USING EMP-REC.\n"
        "           GOBACK.\n";
    std::string text = program;
    Open("COPY01", text.c_str());
    const char format[4] = {0x11, 0x21, 0x30, 0x40};
    const std::string source = m_request.Root() + "/COPY01.cob";
    // Comment files are made after Open because Open writes COPY01.cob. Each is stored beside its
    // source under the full file name with ".cai" added.
    ASSERT_EQ(CommentAnalyzer(source.c_str(), (source + ".cai").c_str(), format), 0);
    ASSERT_EQ(CommentAnalyzer(copy.c_str(), (copy + ".cai").c_str(), format), 0);
    const std::string grammar = m_request.Root() + "/element.crf";
    // The rule takes what follows the keyword up to the line end. StartPatternIncluded=NO keeps
    // the keyword out, so the expected name is the bare record name.
    qvtest::WriteFile(grammar,
                      J("[レコード注記]\r\nContent=レコード名\r\nElementType=STARTEND\r\n"
                        "StartPatternType=STRING\r\nEndPatternType=STRING\r\n"
                        "[レコード注記._DocType]\r\nPreComment=YES\r\nPostComment=NO\r\n"
                        "[レコード注記.レコード名]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\n"
                        "StartPattern1=\"名前:\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\n"
                        "EndPattern1=\"\\r\\n\"\r\nEndPatternIncluded=YES\r\n"));
    m_probe.UseElementComments(grammar);
    CQVXSpcDocInterfaceDef doc;
    ASSERT_EQ(m_probe.ExtractInterfaceDef(m_probe.m_pCobolAPI.get(), &doc, m_pModule, m_pProgram), 1);
    ASSERT_EQ(doc.InterfaceList.size(), 1u);
    ASSERT_FALSE(doc.InterfaceList[0]->ParamList.empty());
    EXPECT_EQ(doc.InterfaceList[0]->ParamList[0]->GetDataName(), "EMP-REC");
    EXPECT_EQ(doc.InterfaceList[0]->ParamList[0]->GetCommentRecName(), J("社員レコード"));
}

// MSTFILE gets its record through two levels of COPY: OUTER holds nothing but a COPY of INNER,
// which declares MST-REC. The test covers file attributes, the copy name and the key marks of the
// items.
TEST_F(OneProgram, FileAreasWithTheirRecordsKeysAndOutermostCopy) {
    qvtest::WriteFile(m_request.Root() + "/OUTER.cpy", "           COPY INNER.\n");
    qvtest::WriteFile(m_request.Root() + "/INNER.cpy",
                      "       01  MST-REC.\n           05  MST-KEY   PIC X(4).\n"
                      "           05  MST-GRADE PIC X(2).\n           05  MST-NAME  PIC X(10).\n");
    Open("FILE01",
         "       IDENTIFICATION DIVISION.\n"
         "       PROGRAM-ID. FILE01.\n"
         "       ENVIRONMENT DIVISION.\n"
         "       INPUT-OUTPUT SECTION.\n"
         "       FILE-CONTROL.\n"
         "           SELECT MSTFILE ASSIGN TO DISK\n"
         "               ORGANIZATION IS INDEXED\n"
         "               ACCESS MODE IS DYNAMIC\n"
         "               RECORD KEY IS MST-KEY\n"
         "               ALTERNATE RECORD KEY IS MST-GRADE WITH DUPLICATES.\n"
         "       DATA DIVISION.\n"
         "       FILE SECTION.\n"
         "       FD  MSTFILE.\n"
         "           COPY OUTER.\n"
         "       PROCEDURE DIVISION.\n"
         "           OPEN I-O MSTFILE\n"
         "           CLOSE MSTFILE\n"
         "           STOP RUN.\n");
    CQVXCobolAPI& api = *m_probe.m_pCobolAPI;
    tagKTASRCDATAINFO* uses = nullptr;
    ASSERT_NE(api.KTAGetFileInfoInSource(m_pModule, 1, 2, &uses), 0);
    // Both pointers are used in the call below, so the test ends here if either is missing.
    ASSERT_TRUE(uses && uses->pFile);
    CQVXSpcDocFileAreaDef area;
    CQVXSpcDocFileRecordLayout layout;
    // One call fills two documents from the same file entry, the area definition and the record
    // layout, and the checks below demand the same content in both.
    EXPECT_EQ(m_probe.ExtractFileAreaDef(&api, &area, &layout, uses, uses->pFile, m_pModule), 1);
    // The source data entry is released before the documents are checked, so they have to hold
    // their values independently of it. The module is left to TearDown.
    api.KTADeleteInterface(KTA_KIND_SRCDATA, uses);
    for (QVXFileDocPart* part :
         {static_cast<QVXFileDocPart*>(&area), static_cast<QVXFileDocPart*>(&layout)}) {
        EXPECT_EQ(part->GetFileName(), "MSTFILE");
        EXPECT_EQ(part->GetAssignName(), "DISK");
        // This is the organisation word as it stands for an INDEXED file, not the small code
        // derived from it: GetFileOrganization turns 0x800000 into 4 for file kind 1.
        EXPECT_EQ(part->GetFileOrg(), 0x800000u);
        EXPECT_EQ(part->GetFileType(), 0);
    }
    for (auto* records : {&area.RecordList, &layout.RecordList}) {
        ASSERT_EQ(records->size(), 1u);
        const CQVXFileAreaDef& record = *(*records)[0];
        EXPECT_EQ(record.GetCopyName(), "OUTER");  // the outermost COPY
        std::vector<std::string> keys;
        // Key type 1 is the RECORD KEY and 4 the alternate key WITH DUPLICATES; 0 marks items that
        // are no key, the group MST-REC included.
        for (const auto& item : record.ItemList)
            keys.push_back(item->GetDataName() + " " + std::to_string(item->GetKeyType()));
        EXPECT_EQ(keys, (std::vector<std::string>{"MST-REC 0", "MST-KEY 1", "MST-GRADE 4", "MST-NAME 0"}));
    }
}

// The flags decide the form. Without flags the text is a number and gains a plus if it has no
// sign. With 0x1000 the text is empty and the low bits choose the word. 0x8000, 0x2000 and 0x4000
// give quoted, B and N literals; 0x400 adds the X and 0x200 the ALL. A quote inside a literal is
// doubled, so a single quote character becomes four.
TEST(DataItemTexts, LiteralsAsSourceText) {
    struct Case {
        const char* text;
        uint16_t flags;
        const char* expected;
    } cases[] = {
        {"5", 0, "+5"},
        {"-5", 0, "-5"},
        {"+1.5", 0, "+1.5"},
        {"", 0x1000 | 64, "SPACE"},
        {"", 0x1000 | 128, "ZERO"},
        {"", 0x1000 | 32, "HIGH-VALUE"},
        {"AB", 0x8000, "\"AB\""},
        {"AB", 0x8000 | 0x200, "ALL \"AB\""},
        {"\"", 0x8000, "\"\"\"\""},
        {"4142", 0x8000 | 0x400, "X\"4142\""},
        {"1", 0x2000, "B\"1\""},
        {"X", 0x4000, "N\"X\""},
        {"0041", 0x4000 | 0x400, "NX\"0041\""},
    };
    for (const Case& c : cases) {
        tagKTALITERALINFO literal{};
        // pszText points to writable characters, so the constant is copied. The copy lives through
        // the loop pass, longer than the literal that points to it.
        std::string text = c.text;
        literal.pszText = text.data();
        literal.wFlags = c.flags;
        EXPECT_EQ(CQVXExtractCtrl::GetLiteralText(&literal), c.expected)
            << c.text << " " << std::hex << c.flags;
    }
}

// File kind 2 gives 11 even with 0x400000, which gives 5 for kind 1. In the second case 0x2000
// wins over 0x400000 and gives 10, so the order in which the flags are tested matters. No flag at
// all gives 0.
TEST(FileTexts, OrganisationCodes) {
    struct Case {
        uint8_t kind;
        uint32_t organisation;
        int expected;
    } cases[] = {
        {2, 0x400000, 11},  {1, 0x2000 | 0x400000, 10}, {1, 0x80000000u, 1}, {1, 0x400000, 5},
        {1, 0x200000, 6},   {1, 0x100000, 7},           {1, 0x20000, 8},     {1, 0x10000, 9},
        {1, 0x10000000, 2}, {1, 0x800000, 4},           {1, 0x4000000, 3},   {1, 0, 0},
    };
    // The mapping works from the file entry alone, so the probe gets neither an option view nor a
    // database.
    Probe probe;
    for (const Case& c : cases) {
        tagKTAFILEINFO file{};
        file.byFileKind = c.kind;
        file.dwOrganization = c.organisation;
        EXPECT_EQ(probe.GetFileOrganization(&file), c.expected) << std::hex << c.organisation;
    }
}

}  // namespace
