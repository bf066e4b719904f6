// The program category over an analysis database made from fixture sources:
// the module structure, section structure, interface and module definition
// documents and the program and module lists that the driver stores.
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "comment/scanner/qvcmtscan.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/CQVXInterfaceDef.h"
#include "docdata/progspec/CQVXModuleData.h"
#include "docdata/progspec/CQVXModuleDef.h"
#include "docdata/progspec/CQVXModuleDefFile.h"
#include "docdata/progspec/CQVXSectionData.h"
#include "docdata/progspec/CQVXSectionStr.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "docdata/progspec/CQVXSpcDocModStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "docdata/progspec/CQVXSubEntryParam.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

// The order is that in which the sources enter the database, and the expected documents follow it.
const char* const kSources[] = {"MAIN01", "SUB01", "SUB02"};

// The sources (name, text) written below dir, compiled, and their database.
std::string MakeDatabase(const std::string& dir,
                         const std::vector<std::pair<std::string, std::string>>& sources) {
    // These strings own the paths handed to KTACreateDB later and have to live until that call.
    std::vector<std::string> sais;
    for (const auto& [name, text] : sources) {
        const std::string source = dir + "/" + name + ".cob";
        qvtest::WriteFile(source, text);
        outside::kcobolc::CompileOptions options;
        options.source = source;
        outside::kcobolc::SaiData data;
        outside::kcobolc::Diagnostics diags;
        outside::kcobolc::Analyser::Run(options, data, diags);
        std::string error;
        sais.push_back(outside::kcobolc::CompileOptions::SaiPathFor(source));
        // EXPECT is used because ASSERT needs a function that returns nothing, and this one
        // returns the path.
        EXPECT_TRUE(outside::kcobolc::SaiFileIO::Write(sais.back(), data, error)) << error;
    }
    const std::string db = dir + "/SYSTEM.dbm";
    // This interface serves to build the database and is gone when the function returns; the
    // extractor opens the file again with its own.
    CQVXCobolAPI api;
    EXPECT_EQ(api.Load(1), 1);
    std::vector<const char*> list;
    // The pointers are taken only after all paths are in place. A vector that grows may move its
    // strings, which would leave earlier c_str() pointers dangling.
    for (const std::string& s : sais) list.push_back(s.c_str());
    list.push_back(nullptr);
    EXPECT_NE(api.KTACreateDB(0, db.c_str(), list.data()), 0);
    return db;
}

// Reads the fixture sources from the test data folder and writes copies below dir, so the SAI
// files and the database never land among the fixtures.
std::string MakeDatabase(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> sources;
    for (const char* name : kSources)
        sources.emplace_back(
            name, qvtest::ReadFile(std::string(QV_ENGINE_TEST_DATA) + "/programs/" + name + ".cob"));
    return MakeDatabase(dir, sources);
}

// A program that CALLs the named programs; a subprogram unless main.
std::string Caller(const std::string& name, const std::vector<std::string>& callees, bool main) {
    // The USING clause with its LINKAGE item is what makes a generated program a subprogram: in
    // the walk test D0, without it, is listed with type 1 and the others with type 2. The CALL
    // lines follow in the order of callees, which is also the order of the walk.
    std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + name + ".\n";
    if (!main) text += "       DATA DIVISION.\n       LINKAGE SECTION.\n       01  LK-X PIC X.\n";
    text += main ? "       PROCEDURE DIVISION.\n" : "       PROCEDURE DIVISION USING LK-X.\n";
    for (const std::string& c : callees) text += "           CALL \"" + c + "\"\n";
    return text + "           GOBACK.\n";
}

// Joins the items with commas and puts a plus before the name for each level of depth: a group
// with two members reads "LK-CODE,+LK-KIND,+LK-NUM". An empty list gives an empty text.
std::string Items(const QVXObjectList<CQVXDataItem>& items) {
    std::string out;
    for (const auto& i : items)
        out += (out.empty() ? "" : ",") + std::string(i->GetLevel(), '+') + i->GetDataName();
    return out;
}

// Each stored document as lines of text, by document number.
class Recorder : public CQVXExtractCtrl {
public:
    // Documents stored under the same number are added one after the other, so the order of
    // storing can be checked too.
    std::map<uint32_t, std::vector<std::string>> docs;

    // Takes the place of the extractor's own storing: each document is turned into text at once
    // and no pointer to it is kept. Documents of other classes add no lines but still answer 1, so
    // the run goes on.
    int AddObject(uint32_t number, CQVXDocData* object) override {
        std::vector<std::string>& out = docs[number];
        auto line = [&](const std::string& s) { out.push_back(s); };
        if (auto* d = dynamic_cast<CQVXSpcDocModStr*>(object)) {
            line("tree " + d->GetProgName());
            for (const auto& n : d->ModuleList) {
                // A node prints as indent, symbol and name, followed by "dup" for a repeated name
                // and "main=" for an entry point with the program that holds it, as in "3 SUB01E
                // main=SUB01".
                std::string s = std::string(2 * n->GetLevel(), ' ') + std::to_string(n->GetSymbol()) + " " +
                                n->GetProgName();
                if (n->GetDupMark()) s += " dup";
                if (!n->GetMainEntName().empty()) s += " main=" + n->GetMainEntName();
                line(s);
            }
        } else if (auto* d = dynamic_cast<CQVXSpcDocSecStr*>(object)) {
            for (const auto& e : d->SectionStrList) {
                line("# " + e->GetProgName());
                for (const auto& s : e->SectionList)
                    line(std::string(2 * s->GetLevel(), ' ') + std::to_string(s->GetSymbol()) + " " +
                         s->GetProgSecName() + s->GetParaName() + " t" + std::to_string(s->GetThruType()) +
                         " r" + std::to_string(s->GetRange()));
            }
        } else if (auto* d = dynamic_cast<CQVXSpcDocInterfaceDef*>(object)) {
            for (const auto& e : d->InterfaceList) {
                // Parameters and the returned item go on one line and each further entry point on
                // an indented one below. The delivery test relies on that indent to tell the two
                // apart.
                line(e->GetProgName() + " link " + std::to_string(e->GetLinkType()) + " using " +
                     Items(e->ParamList) + " returning " + Items(e->ReturnList));
                for (const auto& s : e->SubEntryList)
                    line("  entry " + s->GetEntryName() + " using " + Items(s->ParamList));
            }
        } else if (auto* d = dynamic_cast<CQVXSpcDocModDef*>(object)) {
            for (const auto& e : d->ModuleDefList) {
                std::string s = e->GetProgName() + " external";
                for (const std::string& x : e->CommonAreaList) s += " " + x;
                line(s);
                // Files come from two separate lists: this array gives the attributes as "file"
                // lines, and FileDataList below gives the "io" lines.
                for (int i = 0; i < e->FileInfoArray.GetSize(); ++i) {
                    const CQVXModuleDefFile* f = e->FileInfoArray.GetAt(i);
                    line("  file " + f->GetFileName() + " type " + std::to_string(f->GetFileType()) +
                         " org " + std::to_string(f->GetFileOrg()) + " assign " + f->GetAssign());
                }
                for (const auto& f : e->FileDataList) line("  io " + f->GetFileName());
            }
        } else if (auto* d = dynamic_cast<CQVXListDocMod*>(object)) {
            // The line with the main program is written even when the name is empty, so each
            // module list starts visibly: three lists give three "main " lines.
            line("main " + d->GetMainProgram());
            for (const auto& r : d->GetRows())
                line(r.BaseName + " " + std::to_string(r.ProgType) +
                     (r.Caller.empty() ? "" : " from " + r.Caller));
        } else if (auto* d = dynamic_cast<CQVXListDocProg*>(object)) {
            for (const auto& r : d->GetRows()) line(r.BaseName);
        }
        return 1;
    }
};

// Runs the extractor's driver over the fixture programs with all six documents requested. Tests
// differ in the output style they pass to Run and then read the recorded texts by document number.
class ProgramDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        m_request.SetDatabase(MakeDatabase(m_request.Root() + "/db"));
        // From what the recorder collects, 210010 is the module definition, 210020 the section
        // structure, 210030 the interface, 210040 the module tree, 220010 the program list and
        // 220020 the module list.
        for (uint32_t n : {210010u, 210020u, 210030u, 210040u, 220010u, 220020u})
            m_request.AddDocument(2, n, "doc");
        m_view.SetOption(&m_request.Option());
        m_store.SetWorkFolder(m_request.WorkFolder());
        // The store and DoIt are given the same two counters, so both count into one place.
        m_store.SetCounter(&m_written, &m_read);
    }
    // The style has to be set before DoIt, which reads it through the view from the request. The
    // recorder keeps its texts, so a second run in the same test would add to them.
    int Run(uint8_t style) {
        m_request.SetStyle(style);
        return m_recorder.DoIt(&m_view, &m_store, &m_written, &m_read);
    }
    // A number that was never stored gives an empty list rather than an error, so a missing
    // document shows up as a difference from the expected text.
    const std::vector<std::string>& Doc(uint32_t n) { return m_recorder.docs[n]; }

    Environment m_env;
    Request m_request;
    CQVXRefOption m_view;
    CQVXObjectFileCtrl m_store;
    int m_written = 0, m_read = 0;
    Recorder m_recorder;
};

// Every line of the documents of one number, in storing order.
std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& l : lines) out << l << "\n";
    return out.str();
}

// Style 2 treats each source by itself: every one gets its own tree, section structure, interface,
// definition and module list, whether or not something calls it.
TEST_F(ProgramDocuments, EveryModuleInOutputStyle2) {
    ASSERT_EQ(Run(2), 1) << m_recorder.GetErrorInf()->GetErrorCode();
    // A program expanded once per tree; a name met again is a duplicate,
    // and so is the node it repeats (a CALL back to the root included).
    EXPECT_EQ(Joined(Doc(210040)),
              "tree MAIN01\n"
              "0 MAIN01 dup\n"
              "  1 SUB01 dup\n"
              "    1 MAIN01 dup\n"
              "    1 SUB02 dup\n"
              "      1 SUB01 dup\n"
              "      2 INNER\n"
              "        3 SUB01E main=SUB01\n"
              "          1 MAIN01 dup\n"
              "          1 SUB02 dup\n"
              "  5 WS-NAME\n"
              "  4 NOSUCH\n"
              "  1 SUB02 dup\n"
              "tree SUB01\n"
              "0 SUB01 dup\n"
              "  1 MAIN01 dup\n"
              "    1 SUB01 dup\n"
              "    5 WS-NAME\n"
              "    4 NOSUCH\n"
              "    1 SUB02 dup\n"
              "      1 SUB01 dup\n"
              "      2 INNER\n"
              "        3 SUB01E main=SUB01\n"
              "          1 MAIN01 dup\n"
              "          1 SUB02 dup\n"
              "  1 SUB02 dup\n"
              "tree SUB02\n"
              "0 SUB02 dup\n"
              "  1 SUB01 dup\n"
              "    1 MAIN01 dup\n"
              "      1 SUB01 dup\n"
              "      5 WS-NAME\n"
              "      4 NOSUCH\n"
              "      1 SUB02 dup\n"
              "    1 SUB02 dup\n"
              "  2 INNER\n"
              "    3 SUB01E main=SUB01\n"
              "      1 MAIN01 dup\n"
              "      1 SUB02 dup\n");
    // P1 and P2 form a THRU range within WORK-SEC, hence t1 and t2 and the section name in
    // brackets. The two CALLs of SUB01 both stay, as section lists repeat calls where trees do
    // not. A CALL through a data item is shown with asterisks, one to an unknown program with
    // question marks. The nested program INNER has its own structure, whose root has symbol 1
    // instead of 0.
    const std::string inWork = J("【WORK-SEC】");
    EXPECT_EQ(Joined(Doc(210020)),
              "# MAIN01\n"
              "0 MAIN01 t0 r0\n"
              "  2 MAIN-SEC t0 r1\n"
              "    2 INIT-SEC t0 r1\n"
              "    2 P1" +
                  inWork +
                  " t1 r1\n"
                  "    2 P2" +
                  inWork +
                  " t2 r1\n"
                  "      4 SUB02 t0 r0\n"
                  "    4 SUB01 t0 r0\n"
                  "    4 SUB01 t0 r0\n"
                  "    4 ***(WS-NAME) t0 r0\n"
                  "    4 \?\?\?(NOSUCH) t0 r0\n"
                  "  2 INIT-SEC t0 r1\n"
                  "  2 WORK-SEC t0 r1\n"
                  "    4 SUB02 t0 r0\n"
                  "# SUB01\n"
                  "0 SUB01 t0 r0\n"
                  "  2 S1 t0 r1\n"
                  "    4 MAIN01 t0 r0\n"
                  "    4 SUB02 t0 r0\n"
                  "# SUB02\n"
                  "0 SUB02 t0 r0\n"
                  "# INNER\n"
                  "1 INNER t0 r0\n");
    // A program without parameters leaves the place after "using" empty, which is why two blanks
    // stand before "returning". The nested INNER gets a line like the other programs, while SUB01E
    // is listed below the program that contains it.
    EXPECT_EQ(Joined(Doc(210030)),
              "MAIN01 link 1 using  returning \n"
              "SUB01 link 1 using LK-AMOUNT returning LK-RET\n"
              "  entry SUB01E using LK-CODE,+LK-KIND,+LK-NUM\n"
              "SUB02 link 1 using LK-FLAG returning \n"
              "INNER link 1 using  returning \n");
    // Organisation 5 is the derived code here, not the flag word from the database. WS-SHARED is
    // listed as external for MAIN01 alone.
    EXPECT_EQ(Joined(Doc(210010)),
              "MAIN01 external WS-SHARED\n"
              "  file INFILE type 1 org 5 assign IN.DAT\n"
              "  io INFILE\n"
              "SUB01 external\n"
              "SUB02 external\n"
              "INNER external\n");
    // The program list names the sources' outer programs and leaves out the nested one. In the
    // module list below, INNER follows SUB02 as type 3, and the main program stays empty because
    // in this style a list belongs to a source and not to a main program.
    EXPECT_EQ(Joined(Doc(220010)), "MAIN01\nSUB01\nSUB02\n");
    EXPECT_EQ(Joined(Doc(220020)), "main \nMAIN01 1\nmain \nSUB01 2\nmain \nSUB02 2\nINNER 3\n");
}

// Style 1 starts from the main programs and follows their calls. The trees of SUB01 and SUB02 that
// style 2 stores are therefore absent here.
TEST_F(ProgramDocuments, TheDeliveryFormatFollowsTheCallsOfTheMainProgram) {
    ASSERT_EQ(Run(1), 1) << m_recorder.GetErrorInf()->GetErrorCode();
    // Only MAIN01 is a main program; its module list holds what it reaches,
    // each once, and the recursive CALL back to MAIN01 ends the walk.
    EXPECT_EQ(Joined(Doc(220010)), "MAIN01\n");
    // There is one list for the whole program, headed by its name. The types are 1 for the main
    // program, 2 for called ones, 3 for a nested program with the program that contains it after
    // "from", and 4 for the entry point. NOSUCH and WS-NAME are not listed, as neither leads to a
    // known module.
    EXPECT_EQ(Joined(Doc(220020)), "main MAIN01\nMAIN01 1\nSUB01 2\nSUB02 2\nINNER 3 from SUB02\nSUB01E 4\n");
    std::vector<std::string> trees;
    // Node lines begin with a digit or a blank, so the prefix finds just the heading of each tree.
    for (const std::string& l : Doc(210040))
        if (l.rfind("tree ", 0) == 0) trees.push_back(l);
    EXPECT_EQ(trees, (std::vector<std::string>{"tree MAIN01"}));
    // Interface and section documents for MAIN01 and the called SUB01 and
    // SUB02; none for the entry point or the nested program by itself.
    std::vector<std::string> interfaces;
    for (const std::string& l : Doc(210030))
        if (l.rfind("  ", 0) != 0) interfaces.push_back(l.substr(0, l.find(' ')));
    EXPECT_EQ(interfaces, (std::vector<std::string>{"MAIN01", "SUB01", "SUB02", "INNER"}));
}

// An element comment grammar with every element kind: the name keyword
// after "名前:", the rest free.
std::string ElementGrammar() {
    // The left column is the section of an element kind and the right the item to be found in it.
    // Both are used as keys in the rule file, so they have to match the extractor's spelling
    // exactly.
    const char* kinds[11][2] = {{"プログラム注記", "プログラム名"},
                                {"クラス注記", "クラス名"},
                                {"メソッド注記", "メソッド名"},
                                {"プログラム呼出し注記", "説明"},
                                {"セクション注記", "セクション名"},
                                {"二次入口点注記", "二次入口点名"},
                                {"ファイル注記", "ファイル名"},
                                {"レコード注記", "レコード名"},
                                {"サブスキーマ名注記", "サブスキーマ名"},
                                {"データ項目注記", "説明"},
                                {"登録集注記", "登録集名"}};
    std::string g;
    for (auto& k : kinds) {
        const std::string root = k[0], key = k[1];
        // Every kind gets the same three parts: the section, its _DocType, which admits just the
        // comment before the element, and the item with its patterns. Sharing one start keyword
        // lets a test comment any element in the same way.
        g += "[" + root + "]\r\nContent=" + key +
             "\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n[" + root +
             "._DocType]\r\nPreComment=YES\r\nPostComment=NO\r\n[" + root + "." + key +
             "]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nStartPattern1=\"名前:\"\r\n"
             "StartPatternIncluded=NO\r\nEndPatternType=STRING\r\nEndPattern1=\"\\r\\n\"\r\n"
             "EndPatternIncluded=YES\r\n";
    }
    // The conversion is applied once to the finished text, so keys and patterns end up in the same
    // character set.
    return J(g.c_str());
}

// The fixture sources with a program comment above each PROGRAM-ID.
std::vector<std::pair<std::string, std::string>> CommentedSources() {
    std::vector<std::pair<std::string, std::string>> out;
    // These names differ from the ones in the item dictionary of RunNamed, so a result tells which
    // source it came from: the comment and the dictionary give different texts for MAIN01.
    const std::pair<const char*, const char*> names[] = {
        {"MAIN01", "給与計算"}, {"SUB01", "税額計算"}, {"SUB02", "集計"}};
    for (const auto& [name, comment] : names) {
        std::string text = qvtest::ReadFile(std::string(QV_ENGINE_TEST_DATA) + "/programs/" + name + ".cob");
        const std::string id = std::string("       PROGRAM-ID. ") + name + ".";
        // The line goes directly before PROGRAM-ID, as the grammar takes just the comment before
        // the element. If a fixture lacked the line, find would give npos and insert would throw,
        // so a changed fixture is noticed at once.
        text.insert(text.find(id), "      * " + J("名前:") + J(comment) + "\n");
        out.emplace_back(name, text);
    }
    return out;
}

// A run of style 2 over the commented sources with element comments and the
// item dictionary on or off; what the recorder collected.
template <class R>
void RunNamed(bool comments, bool japanese, R& recorder, const std::function<void(Request&)>& more = {}) {
    // Each call builds its own request, database and store, so the settings of one case cannot
    // reach the next. The recorder belongs to the caller, who reads the results after everything
    // else is gone.
    Request request;
    const std::string dir = request.Root() + "/db";
    request.SetDatabase(MakeDatabase(dir, CommentedSources()));
    const char format[4] = {0x11, 0x21, 0x30, 0x40};
    for (const char* name : kSources) {
        const std::string source = dir + "/" + name + ".cob";
        // The comment files are written beside the sources, where they are looked for when no
        // comment folder is set. It has to follow MakeDatabase, which writes the sources.
        ASSERT_EQ(CommentAnalyzer(source.c_str(), (source + ".cai").c_str(), format), 0);
    }
    for (uint32_t n : {210010u, 210040u, 220010u, 220020u}) request.AddDocument(2, n, "doc");
    if (comments) {
        const std::string grammar = request.Root() + "/element.crf";
        qvtest::WriteFile(grammar, ElementGrammar());
        CQVXOOpCommentInf* c = request->GetCommentInfObject();
        c->SetCommentFlag(1);
        // The second argument chooses the slot of the rule file: 1 is used for the element grammar
        // here, 0 for the keyword grammar in the keyword test.
        c->SetHFCommentRule(grammar, 1);
    }
    if (japanese) {
        const std::string path = request.Root() + "/items.dic";
        // The dictionary knows MAIN01 and SUB01 but not SUB02, which shows what happens to a name
        // that has a comment but no dictionary entry.
        qvtest::WriteFile(
            path, "QVXITEMDIC\t1\r\n1\tMAIN01\t" + J("給与メイン") + "\r\n1\tSUB01\t" + J("税計算") + "\r\n");
        CQVXOOpConvertJPInf* jp = request->GetConvertJPInfObject();
        jp->SetOutputType(2);
        // With all bits set no kind of name is left out of the conversion.
        jp->SetConvTarget(0xffffffff);
        jp->AddDicName(path.c_str());
        jp->AddDicType(2);
    }
    // The hook comes after the standard settings and before the run, so it can add to them or
    // replace them.
    if (more) more(request);
    request.SetStyle(2);
    CQVXRefOption view;
    view.SetOption(&request.Option());
    CQVXObjectFileCtrl store;
    store.SetWorkFolder(request.WorkFolder());
    int written = 0, read = 0;
    store.SetCounter(&written, &read);
    ASSERT_EQ(recorder.DoIt(&view, &store, &written, &read), 1) << comments << japanese;
    // A result of 1 is not proof enough: a missing comment file, for one, records an error while
    // the reading still answers 1. The error process therefore has to be 0 as well.
    EXPECT_EQ(recorder.GetErrorInf()->GetErrorProcess(), 0) << recorder.GetErrorInf()->GetErrorCode();
}

// Overrides AddObject once more and collects just names, each with its comment or Japanese name
// after an equals sign. The texts of the base class stay empty, as its AddObject is not called.
class NameRecorder : public Recorder {
public:
    std::vector<std::string> names;
    int AddObject(uint32_t, CQVXDocData* object) override {
        // Of the trees just that of MAIN01 is used, down to level 1: the root and its direct
        // callees. That keeps the expected lists short and free of the repeats deeper down.
        if (auto* d = dynamic_cast<CQVXSpcDocModStr*>(object); d && d->GetProgName() == "MAIN01")
            for (const auto& n : d->ModuleList)
                if (n->GetLevel() <= 1) names.push_back(n->GetProgName() + "=" + n->GetCommentName());
        if (auto* d = dynamic_cast<CQVXListDocProg*>(object))
            for (const auto& r : d->GetRows()) names.push_back("list " + r.BaseName + "=" + r.Jpn);
        if (auto* d = dynamic_cast<CQVXSpcDocModDef*>(object))
            for (const auto& e : d->ModuleDefList)
                names.push_back("def " + e->GetProgName() + "=" + e->GetProgNameJpn());
        return 1;
    }
};

// One source set is run with comments and dictionary both off, with comments alone and with both.
// The order of the expected values is that of storing: tree and definitions first, the program
// list after all programs.
TEST(NamedDocuments, CommentNamesAndJapaneseNamesOnAndOff) {
    Environment env;
    struct Case {
        bool comments, japanese;
        std::vector<std::string> expected;
    } cases[] = {
        {false,
         false,
         {"MAIN01=", "SUB01=", "WS-NAME=", "NOSUCH=", "SUB02=", "def MAIN01=", "def SUB01=", "def SUB02=",
          "def INNER=", "list MAIN01=", "list SUB01=", "list SUB02="}},
        {true,
         false,
         {"MAIN01=" + J("給与計算"), "SUB01=" + J("税額計算"), "WS-NAME=", "NOSUCH=", "SUB02=" + J("集計"),
          "def MAIN01=" + J("給与計算"), "def SUB01=" + J("税額計算"), "def SUB02=" + J("集計"), "def INNER=",
          "list MAIN01=" + J("給与計算"), "list SUB01=" + J("税額計算"), "list SUB02=" + J("集計")}},
        // The dictionary's names win over the comments; in the tree the root
        // shows it as its comment name, the callees as their Japanese name.
        {true,
         true,
         {"MAIN01=" + J("給与メイン"), "SUB01=" + J("税計算"),
          "WS-NAME=", "NOSUCH=", "SUB02=", "def MAIN01=" + J("給与メイン"), "def SUB01=" + J("税計算"),
          "def SUB02=", "def INNER=", "list MAIN01=" + J("給与メイン"), "list SUB01=" + J("税計算"),
          "list SUB02="}},
    };
    for (const Case& c : cases) {
        // A new recorder per case, as the names are collected in one list that is never cleared.
        NameRecorder recorder;
        RunNamed(c.comments, c.japanese, recorder);
        EXPECT_EQ(recorder.names, c.expected) << c.comments << c.japanese;
    }
}

// Collects the keyword values that trees and module definitions carry, one line for each keyword
// with document number and program.
class KeywordRecorder : public Recorder {
public:
    std::vector<std::string> values;
    int AddObject(uint32_t number, CQVXDocData* object) override {
        // Stays null for documents of other classes, which then add nothing.
        const CQVXOOpKeywordArray* keywords = nullptr;
        std::string name;
        if (auto* d = dynamic_cast<CQVXSpcDocModStr*>(object))
            keywords = &d->Keywords, name = d->GetProgName();
        if (auto* d = dynamic_cast<CQVXSpcDocModDef*>(object))
            keywords = &d->Keywords, name = d->GetSourceName();
        if (keywords)
            for (int i = 0; i < keywords->GetSize(); ++i)
                values.push_back(std::to_string(number) + " " + stdfs::path(name).stem().string() + " " +
                                 keywords->GetAt(i).GetKeywordID() + "=" +
                                 keywords->GetAt(i).GetKeywordValue());
        return 1;
    }
};

// Keywords come from a grammar of their own in slot 0, so the values appear although element
// comments are off. The value of AUTHOR is what follows the start pattern in the comment above
// PROGRAM-ID.
TEST(NamedDocuments, KeywordValuesFromTheKeywordComment) {
    Environment env;
    KeywordRecorder recorder;
    RunNamed(false, false, recorder, [](Request& request) {
        const std::string grammar = request.Root() + "/keyword.crf";
        qvtest::WriteFile(grammar,
                          J("[プログラム注記]\r\nContent=作成者\r\nElementType=STARTEND\r\n"
                            "StartPatternType=STRING\r\nEndPatternType=STRING\r\n"
                            "[プログラム注記._DocType]\r\nPreComment=YES\r\nPostComment=NO\r\n"
                            "[プログラム注記.作成者]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\n"
                            "StartPattern1=\"名前:\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\n"
                            "EndPattern1=\"\\r\\n\"\r\nEndPatternIncluded=YES\r\n"));
        CQVXOOpCommentInf* c = request->GetCommentInfObject();
        c->SetCommentFlag(1);
        c->SetHFCommentRule(grammar, 0);
        CQVXOOpKeywordArray keywords;
        CQVXOOpKeyword author("AUTHOR", J("作成者").c_str(), "", "");
        // The origin decides which documents a keyword belongs to; 5 makes it appear in the
        // program documents. FILEKEY names the same comment item and differs in its origin, so its
        // absence is due to the origin alone.
        author.SetKeywordFrom(5);
        keywords.Add(author, true);
        CQVXOOpKeyword other("FILEKEY", J("作成者").c_str(), "", "");
        other.SetKeywordFrom(11);  // another origin: not in program documents
        keywords.Add(other, true);
        // The array is handed over when both keywords are in it.
        c->SetCommentKeyword(keywords);
    });
    // Every program's own keyword comment, in its tree and its definition.
    EXPECT_EQ(recorder.values,
              (std::vector<std::string>{
                  "210040 MAIN01 AUTHOR=" + J("給与計算"), "210010 MAIN01 AUTHOR=" + J("給与計算"),
                  "210040 SUB01 AUTHOR=" + J("税額計算"), "210010 SUB01 AUTHOR=" + J("税額計算"),
                  "210040 SUB02 AUTHOR=" + J("集計"), "210010 SUB02 AUTHOR=" + J("集計")}));
}

TEST(ProgramWalk, SharedCalleesAreWalkedOnceAndCyclesEnd) {
    // D0 calls L0 and R0, both call D1, ... : 2^24 paths to the last level,
    // which calls back to the first.
    const int depth = 24;
    std::vector<std::pair<std::string, std::string>> sources;
    for (int k = 0; k < depth; ++k) {
        const std::string d = "D" + std::to_string(k), next = "D" + std::to_string(k + 1);
        // Just D0 is a main program, so the walk has a single start and the list a single heading.
        sources.emplace_back(d, Caller(d, {"L" + std::to_string(k), "R" + std::to_string(k)}, k == 0));
        sources.emplace_back("L" + std::to_string(k), Caller("L" + std::to_string(k), {next}, false));
        sources.emplace_back("R" + std::to_string(k), Caller("R" + std::to_string(k), {next}, false));
    }
    sources.emplace_back("D" + std::to_string(depth),
                         Caller("D" + std::to_string(depth), {"D0", "L3"}, false));
    Environment env;
    Request request;
    request.SetDatabase(MakeDatabase(request.Root() + "/db", sources));
    // The module list alone is requested, in style 1, the style that follows the calls from a main
    // program.
    request.AddDocument(2, 220020, "modules");
    request.SetStyle(1);
    CQVXRefOption view;
    view.SetOption(&request.Option());
    CQVXObjectFileCtrl store;
    store.SetWorkFolder(request.WorkFolder());
    int written = 0, read = 0;
    store.SetCounter(&written, &read);
    Recorder recorder;
    ASSERT_EQ(recorder.DoIt(&view, &store, &written, &read), 1);
    // For depth 24 there are 74 rows: the heading and one row for each of the 73 programs.
    const std::vector<std::string>& rows = recorder.docs[220020];
    // The main program and every program it reaches, each once.
    ASSERT_EQ(rows.size(), 2u + 3u * depth);
    EXPECT_EQ(rows[0], "main D0");
    EXPECT_EQ(rows[1], "D0 1");
    EXPECT_EQ(rows[2], "L0 2");
    EXPECT_EQ(rows[3], "D1 2");
    // The walk goes down by L0, D1, L1 and so on to D24. The R programs are then met on the way
    // back, from R23 up to R0, each finding its callee already listed.
    EXPECT_EQ(rows.back(), "R0 2");  // depth first: the first level's second callee comes last
}

}  // namespace
