// flxparse as its users run it: result trees of grammar files over CP932
// texts, warnings that still give a tree, and the errors that give none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const platform::process::RunResult r = platform::process::Run(argv);
    return Outcome{r.exitCode, r.out, r.err};
}

// The build's program; the folder is known once the test main has started.
std::string Program() {
    return qvtest::BuildBinDir() + "/flxparse";
}

const std::string kWhole = "ElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n";

// A root "Doc" whose one part splits into two fields at a comma.
const std::string kFields = "[Doc._DocType]\r\nPreComment=YES\r\n[Doc]\r\nContent=P\r\n" + kWhole +
                            "[Doc.P]\r\nContent=F1,F2\r\n" + kWhole +
                            "Field=PARENT\r\nFieldChild=2\r\nFieldDelimiter=\",\"\r\n"
                            "FieldDelimiterType=REGEXP\r\n"
                            "[Doc.P.F1]\r\nElementType=FIELDITEM\r\n[Doc.P.F2]\r\nElementType=FIELDITEM\r\n";

class Flxparse : public ::testing::Test {
protected:
    Outcome Parse(const std::string& grammarFile, const std::string& grammar, const std::string& text) {
        const std::string g = dir.file(grammarFile);
        qvtest::WriteFile(g, grammar);
        qvtest::WriteFile(textFile, text);
        return RunProgram(Program(), {g, textFile});
    }

    qvtest::TempDir dir;
    const std::string textFile = dir.file("text.txt");
};

TEST_F(Flxparse, PrintsTheTreeInUtf8) {
    using platform::text::sjis;
    // "表" and "ソ" end in 0x5C; the tab and line end are shown escaped.
    const Outcome o = Parse("g.crf", kFields, sjis("表ソ, b\tc") + "\r\n");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out,
              "Doc [offset 0, length 11]\n"
              "  P [offset 0, length 11]\n"
              "    F1 = \"表ソ\"\n"
              "    F2 = \"b\\tc\"\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(Flxparse, RootComesFromTheDocTypeSectionWhateverItsCase) {
    const Outcome o = Parse("g.INI", "[Memo._DOCTYPE]\r\n[Memo]\r\n" + kWhole, "ab\r\ncd");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "Memo = \"ab\\r\\ncd\"\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(Flxparse, LoadWarningStillGivesTheTree) {
    // A root without ElementType loads as STARTEND with code 2000.
    const Outcome o =
        Parse("g.crf", "[R._DocType]\r\n[R]\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n", "x");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, "R = \"x\"\n");
    EXPECT_EQ(o.err.rfind("flxparse: 2000 ", 0), 0u) << o.err;
}

TEST_F(Flxparse, GrammarErrors) {
    struct Case {
        const char* file;
        const char* grammar;  // nullptr: no such file
        std::string err;      // after the path, when the message names it
    };
    const std::string missing = dir.file("none.crf"), text = dir.file("g.txt");
    const Case cases[] = {
        {"none.crf", nullptr, "flxparse: 1001 指定したファイル(" + missing + ")が見つかりません。\n"},
        {"g.txt", "[R._DocType]\r\n[R]\r\n",
         "flxparse: 1000 指定したファイル(" + text + ")は文字列加工情報ファイルではありません。\n"},
        {"nodoc.crf", "[R]\r\nElementType=STARTEND\r\n", "flxparse: 2010 DocTypeの指定に誤りがあります。\n"},
    };
    qvtest::WriteFile(textFile, "abc");
    for (const Case& c : cases) {
        const std::string g = dir.file(c.file);
        if (c.grammar) qvtest::WriteFile(g, c.grammar);
        const Outcome o = RunProgram(Program(), {g, textFile});
        EXPECT_EQ(o.exitCode, 2) << c.file;
        EXPECT_EQ(o.out, "") << c.file;
        EXPECT_EQ(o.err, c.err) << c.file;
    }
}

// Text and grammar alike: a folder, a device that never ends and a FIFO
// without a writer are refused at once with the reason.
TEST_F(Flxparse, UnreadableTextOrGrammarIsAnError) {
    const std::string g = dir.file("g.crf"), t = dir.file("t.txt");
    qvtest::WriteFile(g, kFields);
    qvtest::WriteFile(t, "x");
    const std::string folder = dir.file("folder.txt"), fifo = dir.file("fifo");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{dir.file("none.txt"), "No such file or directory"},
                 {folder, "is a folder, not a file"},
                 {"/dev/zero", "is not a regular file"},
                 {fifo, "is not a regular file"}};
    for (const auto& c : cases) {
        for (bool asGrammar : {false, true}) {
            if (asGrammar && c.path == dir.file("none.txt")) continue;  // the reader's own message
            const Outcome o = RunProgram(Program(), asGrammar ? std::vector<std::string>{c.path, t}
                                                              : std::vector<std::string>{g, c.path});
            EXPECT_EQ(o.exitCode, 2) << c.path;
            EXPECT_EQ(o.out, "") << c.path;
            EXPECT_EQ(o.err, "flxparse: " + c.path + ": cannot read: " + c.why + "\n") << c.path;
        }
    }
}

TEST_F(Flxparse, WrongArgumentCountShowsTheUsage) {
    const std::vector<std::string> cases[] = {{}, {"g.crf"}, {"g.crf", "t.txt", "more"}};
    for (const auto& args : cases) {
        const Outcome o = RunProgram(Program(), args);
        EXPECT_EQ(o.exitCode, 2) << args.size();
        EXPECT_EQ(o.err, "usage: flxparse [--raw] GRAMMAR TEXTFILE\n") << args.size();
    }
}

}  // namespace
