// Japanese-name conversion and comment sources of the extractor, over the
// build's item-dictionary library, name dictionary and comment files.
#include <filesystem>

#include "comment/flexcomment/CQVXCommentRule.h"
#include "comment/scanner/qvcmtscan.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXCommentFile.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "request/CQVXOOpConvertJPRule.h"
#include "support_engine.h"

namespace {

using namespace enginetest;

// Gives the tests direct access to single steps of the extractor: conversion setup and release,
// the comment settings and the error record. The view is kept as a pointer and has to outlive the
// probe.
class Probe : public CQVXExtractCtrl {
public:
    explicit Probe(CQVXRefOption* view) { m_pRefOption = view; }
    // Conversion has to be switched on before PrepareConversion runs. The result is 1 on success,
    // also when no dictionary is set, and 0 when a dictionary cannot be used.
    int Prepare() {
        m_bConvertJP = true;
        return PrepareConversion();
    }
    int Release() { return ReleaseConversion(); }
    // Sets the members that LoadCommentRules and ReadCaiComments work from. An empty folder means
    // that comment files are looked for beside their sources.
    void SetComments(const std::string& elementGrammar, const std::string& folder) {
        m_strElementRuleFile = elementGrammar;
        m_strCommentFolder = folder;
    }
    // Collects phase, process, code, detail code and document in one value, so a test can compare
    // the whole error at once. A default Record equals the state in which no error was recorded.
    Record Error() {
        CQVXErrorInf& e = *GetErrorInf();
        return {e.GetErrorPhase(), static_cast<char>(e.GetErrorProcess()), e.GetErrorCode(),
                e.GetErrorDetailCode(), e.GetErrorDocument()};
    }
};

// Each character takes two bytes after J, so the result is 2 * n bytes long: Wide(80) has 160.
std::string Wide(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += J("給");
    return out;
}

class ConversionTest : public ::testing::Test {
protected:
    // The target mask is 0x11, so just the kinds 0x1 and 0x10 are converted. The dictionary is
    // left to each test, which has to add it before Prepare.
    void SetUp() override {
        m_view.SetOption(&m_request.Option());
        CQVXOOpConvertJPInf* jp = m_request->GetConvertJPInfObject();
        jp->SetOutputType(2);
        jp->SetConvTarget(0x1 | 0x10);
        jp->SetSearchType(1);
    }
    // A dictionary's path and type go into two separate lists, so the calls have to stay paired
    // for the entries to match.
    void UseDictionary(int type, const std::string& path) {
        CQVXOOpConvertJPInf* jp = m_request->GetConvertJPInfObject();
        jp->AddDicName(path.c_str());
        jp->AddDicType(type);
    }
    // Each entry holds item type, name and Japanese name, parted by tabs. LONG has 170 single
    // bytes, while ODD has one single byte and 80 double-byte characters, 161 bytes, which puts
    // the 160-byte limit in the middle of a character.
    std::string ItemDictionary() {
        const std::string path = m_request.Root() + "/items.dic";
        qvtest::WriteFile(path, "QVXITEMDIC\t1\r\nTITLE\tT\r\n1\tPAYMAIN\t" + J("給与計算") +
                                    "\r\n5\tEMP-NO\t" + J("社員番号") + "\r\n1\tLONG\t" +
                                    std::string(170, 'A') + "\r\n1\tODD\tA" + Wide(80) + "\r\n");
        return path;
    }

    // The view points into the request, so it is declared after it and destroyed first.
    Environment m_env;
    Request m_request;
    CQVXRefOption m_view;
};

// The rule for kind 0x10 parts the last two characters from a name, so EMP-NO07 is looked up as
// EMP-NO and the "07" is put back behind the Japanese name. ODD shows the cut: 1 byte and 79
// characters make 159 bytes, as byte 160 would be just the first half of the next character.
TEST_F(ConversionTest, ItemDictionaryByKindAndRule) {
    UseDictionary(2, ItemDictionary());
    CQVXOOpConvertJPRule rule;
    rule.SetTargetKind(0x10);
    rule.SetSeparateFlag(2);
    rule.SetSepLen(2);
    m_request->GetConvertJPInfObject()->AddRule(&rule);
    Probe probe(&m_view);
    ASSERT_EQ(probe.Prepare(), 1) << probe.Error();
    struct Case {
        uint32_t kind;
        const char* name;
        std::string expected;
    } cases[] = {
        {0x1, "PAYMAIN", J("給与計算")},
        {0x2, "PAYMAIN", ""},             // not in the target mask
        {0x10, "EMP-NO", J("社員番号")},  // kind 0x10 is item type 5
        {0x10, "EMP-NO07", J("社員番号07")},
        {0x1, "EMP-NO07", ""},  // kind 1 has no rule: whole names only
        {0x1, "UNKNOWN", ""},
        {0x1, "LONG", std::string(160, 'A')},
        {0x1, "ODD", "A" + Wide(79)},  // never half of the 80th character
    };
    for (const Case& c : cases) {
        // The old content proves that the output is overwritten even when no name is found. A name
        // without a match is no failure: the call still gives 1.
        std::string out = "stale";
        EXPECT_EQ(probe.ConvertJapaneseName(c.kind, c.name, out), 1) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
    std::string out = "stale";
    const std::string japanese = J("給与");
    // A name that is already Japanese is not converted and gives an empty result.
    EXPECT_EQ(probe.ConvertJapaneseName(0x1, japanese.c_str(), out), 1);
    EXPECT_EQ(out, "");
    // A null name is accepted like an unknown one and still answers 1.
    EXPECT_EQ(probe.ConvertJapaneseName(0x1, nullptr, out), 1);
    EXPECT_EQ(probe.Release(), 1);
    // Neither the missing names nor the null name may leave an error behind.
    EXPECT_EQ(probe.Error(), Record{});
}

// The limit also holds for the other dictionary type. Here 160 bytes are exactly 80 whole
// characters, so the cut loses the last character and splits none.
TEST_F(ConversionTest, NameDictionaryNamesAreCutTo160Bytes) {
    // 81 double-byte characters: 162 bytes.
    std::string japanese;
    for (int i = 0; i < 81; ++i) japanese += J("給");
    CQVXOriginalDic dic;
    ASSERT_EQ(dic.AddElement("P", "PI", "PAYMAIN", japanese), CQVXOriginalDic::DIC_ADDED);
    const std::string path = m_request.Root() + "/names.dic";
    // The dictionary is built in memory and has to be on disk before Prepare, which opens it by
    // its path.
    ASSERT_EQ(dic.StoreDic(path), 1);
    UseDictionary(1, path);
    Probe probe(&m_view);
    ASSERT_EQ(probe.Prepare(), 1) << probe.Error();
    std::string out;
    EXPECT_EQ(probe.ConvertJapaneseName(0x1, "PAYMAIN", out), 1);
    EXPECT_EQ(out, japanese.substr(0, 160));
    EXPECT_EQ(probe.Release(), 1);
}

// An empty path gives the same error for both dictionary types; a missing file gives detail code
// 0x70050 for type 1 but 0x70054 for type 2. In each case preparation answers 0.
TEST_F(ConversionTest, PreparationFailures) {
    struct Case {
        int type;
        std::string file;
        Record error;
    } cases[] = {
        {2, "", {4, 'k', 0xb0000, 0x70050, 0}},
        {1, "", {4, 'k', 0xb0000, 0x70050, 0}},
        {1, "missing.dic", {4, 'k', 0xb0000, 0x70050, 0}},
        {2, "missing.dic", {4, 'k', 0xb0000, 0x70054, 0}},
    };
    for (const Case& c : cases) {
        // Every case gets a request of its own, because dictionaries are added to a list and those
        // of earlier cases would still be in it.
        Request request;
        CQVXRefOption view;
        view.SetOption(&request.Option());
        CQVXOOpConvertJPInf* jp = request->GetConvertJPInfObject();
        jp->SetOutputType(2);
        // An empty name is passed on as it is; joined to the root folder it would name the folder
        // and test something else.
        jp->AddDicName(c.file.empty() ? "" : (request.Root() + "/" + c.file).c_str());
        jp->AddDicType(c.type);
        Probe probe(&view);
        EXPECT_EQ(probe.Prepare(), 0) << c.type << c.file;
        EXPECT_EQ(probe.Error(), c.error) << c.type << c.file;
        // Release is also called after a failed preparation, so it has to cope with a
        // half-prepared state.
        probe.Release();
    }
    // No dictionary type: nothing is prepared and names stay empty.
    UseDictionary(0, "any.dic");
    Probe probe(&m_view);
    ASSERT_EQ(probe.Prepare(), 1);
    std::string out = "stale";
    EXPECT_EQ(probe.ConvertJapaneseName(0x1, "PAYMAIN", out), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(probe.Release(), 1);
    EXPECT_EQ(probe.Error(), Record{});
}

// The kind is matched as a whole value and not bit by bit: 0x40 gives 8 and 0x80 gives 9, but 0xc0
// is a kind of its own with 7. An unlisted combination such as 0x3 gives 0, the same as no kind.
TEST(ConversionKinds, ItemTypes) {
    const std::pair<uint32_t, int> cases[] = {{0x1, 1},  {0x20, 6},     {0xc0, 7},    {0x40, 8},
                                              {0x80, 9}, {0x100, 10},   {0x4000, 16}, {0x400000, 24},
                                              {0x3, 0},  {0x800000, 0}, {0, 0}};
    for (auto [kind, type] : cases) EXPECT_EQ(CQVXExtractCtrl::GetItemType(kind), type) << std::hex << kind;
}

// A program comment grammar that takes the comment above the program.
std::string Grammar() {
    // These three lines are shared by the outer sections of a grammar; the escaped line ends are
    // part of the rule file's text.
    const char* whole = "ElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n";
    return J((std::string("[プログラム注記]\r\nContent=プログラム名\r\n") + whole +
              "[プログラム注記._DocType]\r\nPreComment=YES\r\nPostComment=NO\r\n"
              "[プログラム注記.プログラム名]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\n"
              "StartPattern1=\"名前:\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\n"
              "EndPattern1=\"\\r\\n\"\r\nEndPatternIncluded=YES\r\n")
                 .c_str());
}

// A program source with a comment above its PROGRAM-ID.
std::string Source(const char* comment) {
    return std::string(
               "       IDENTIFICATION DIVISION.\n"
               "      * ") +
           comment +
           "\n"
           "       PROGRAM-ID. MAIN01.\n"
           "       PROCEDURE DIVISION.\n"
           "           STOP RUN.\n";
}

// Rules are cached: a second call with the same two arguments returns the same object, while
// another second argument gives a different one. The kinds 0 and 12 are refused with a null
// pointer.
TEST(CommentSources, RulesAreLoadedOncePerKindAndGrammar) {
    Request request;
    CQVXRefOption view;
    view.SetOption(&request.Option());
    Probe probe(&view);
    probe.SetComments(request.Root() + "/missing.crf", "");
    EXPECT_EQ(probe.LoadCommentRules(12, 1), nullptr);
    EXPECT_EQ(probe.LoadCommentRules(0, 1), nullptr);
    CQVXCommentRule* first = probe.LoadCommentRules(1, 1);
    ASSERT_NE(first, nullptr);
    // The missing grammar is recorded once; the rule is handed out anyway.
    EXPECT_EQ(probe.Error().process, 'j');
    EXPECT_EQ(probe.Error().code, 300);
    EXPECT_EQ(probe.LoadCommentRules(1, 1), first);
    EXPECT_NE(probe.LoadCommentRules(1, 2), first);
}

// Both sources are called MAIN01.cob and differ in their folder. With a common comment folder the
// comment file's path has to reflect where the source lies, or the second analysis would overwrite
// the first.
TEST(CommentSources, CommentFilesOfSameNamedSourcesStayApart) {
    Request request;
    CQVXRefOption view;
    view.SetOption(&request.Option());
    const std::string comments = request.Root() + "/comments";
    std::filesystem::create_directories(comments);
    std::filesystem::create_directories(request.Root() + "/a");
    std::filesystem::create_directories(request.Root() + "/b");
    const std::string a = request.Root() + "/a/MAIN01.cob", b = request.Root() + "/b/MAIN01.cob";
    qvtest::WriteFile(a, Source("FIRST"));
    qvtest::WriteFile(b, Source("SECOND"));
    const char format[4] = {0x11, 0x21, 0x30, 0x40};
    const std::string grammar = request.Root() + "/rule.crf";
    qvtest::WriteFile(grammar, Grammar());
    // The first pass uses one folder for all comment files, the second an empty name, which puts
    // each file beside its source.
    for (const std::string& folder : {comments, std::string()}) {
        for (const std::string& s : {a, b})
            ASSERT_EQ(CommentAnalyzer(s.c_str(), GetCommentFilePath(folder, s).c_str(), format), 0);
        // A new probe for each pass starts without rules or errors from the pass before.
        Probe probe(&view);
        probe.SetComments(grammar, folder);
        CQVXCommentRule* rule = probe.LoadCommentRules(1, 1);
        ASSERT_TRUE(rule && rule->HasPreComment()) << probe.Error();
        tagKTAPROGRAMINFO program{};
        program.nLine = 3;
        for (const auto& [path, expected] : {std::pair{a, "FIRST"}, std::pair{b, "SECOND"}}) {
            tagKTAMODULENAMEINFO module{};
            // The structures are filled by hand and no database is open: the module's path alone
            // leads to the comment file.
            module.pszName = const_cast<char*>(path.c_str());
            tagKTASEARCHINFO search{};
            search.pModule = &module;
            std::string text;
            // Kind 20 asks for the line comment: none on the PROGRAM-ID line.
            EXPECT_EQ(probe.ReadCaiComments(nullptr, &search, &program, 2, 20, nullptr, nullptr, text), 1);
            EXPECT_EQ(text, "");
            // The rule's HasPreComment makes the comment above the line the one to read. The text
            // comes back although it lacks the grammar's name keyword, so this step does not yet
            // cut a name out of it.
            EXPECT_EQ(probe.ReadCaiComments(nullptr, &search, &program, 2, 1, nullptr, rule, text), 1);
            EXPECT_NE(text.find(expected), std::string::npos) << folder << ": " << text;
            // Finding the right text is not enough: the other source's comment must not be mixed
            // in.
            EXPECT_EQ(text.find(expected[0] == 'F' ? "SECOND" : "FIRST"), std::string::npos) << text;
            EXPECT_EQ(probe.Error(), Record{}) << folder;
        }
        if (folder.empty()) {
            EXPECT_TRUE(std::filesystem::exists(a + ".cai"));
        }
    }
    // A missing comment file records 'i' and still answers 1.
    Probe probe(&view);
    probe.SetComments("", comments);
    tagKTAPROGRAMINFO program{};
    tagKTAMODULENAMEINFO module{};
    // The folder c is never created and no comment file was made for this path, so the lookup has
    // to fail.
    std::string missing = request.Root() + "/c/MAIN01.cob";
    module.pszName = missing.data();
    tagKTASEARCHINFO search{};
    search.pModule = &module;
    std::string text = "stale";
    EXPECT_EQ(probe.ReadCaiComments(nullptr, &search, &program, 2, 20, nullptr, nullptr, text), 1);
    // The output is cleared even on failure, so a caller does not carry on with the text of the
    // item before.
    EXPECT_EQ(text, "");
    EXPECT_EQ(probe.Error().process, 'i');
}

}  // namespace
