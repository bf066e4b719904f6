// Tests of the comment scanner, called by name through the library loader as
// the programs call it: fixture sources against golden comment files, and
// single cases of the reference formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comment/scanner/qvcmtscan.h"
#include "platform/module/library.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

// Loads the scanner library at run time, feeds it COBOL text through files in a temporary folder
// and compares the comment file it writes with the exact text expected. Scan carries most cases:
// it writes the source, makes the call and reads the result back, while kHeader and Rec build the
// expected side. GoogleTest makes a new fixture object for each test, so the library handle and
// the folder are not shared between tests. SetUp has to resolve the entry before a test can call
// it.
class Scanner : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.Load(qvtest::BuildLibDir(), "qvcmtscan.dll")) << lib.LastErrorText();
        analyze = lib.GetProc<QVXCommentAnalyzerProc>("CommentAnalyzer");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so analyze is not
        // null wherever a test calls it.
        ASSERT_NE(analyze, nullptr);
    }

    // The comment file of a source text; the result code in rc.
    std::string Scan(const std::string& source, char form, int& rc, char tab = '!', char shift = '1') {
        const std::string src = dir.file("s.cbl"), out = dir.file("s.cbl.cai");
        qvtest::WriteFile(src, source);
        // The default characters '!' and '1' are the bytes 0x21 and 0x31: tab stops every 8
        // columns, shift codes not counted.
        const char format[4] = {form, tab, shift, '@'};
        rc = analyze(src.c_str(), out.c_str(), format);
        // A failed run gives an empty string, which can't match an expected text because that
        // starts with kHeader. A comparison alone therefore catches a nonzero result too.
        return rc == 0 ? qvtest::ReadFile(out) : std::string();
    }
    std::string Scan(const std::string& source, char form = 0x11) {
        int rc = -1;
        std::string cai = Scan(source, form, rc);
        EXPECT_EQ(rc, 0);
        return cai;
    }

    platform::module::Library lib;
    QVXCommentAnalyzerProc analyze = nullptr;
    qvtest::TempDir dir;
};

const std::string kHeader = "000000,00000000,00000008,10100000\r\n";

TEST_F(Scanner, EmptySourceGivesTheHeaderAlone) {
    EXPECT_EQ(Scan(""), kHeader);
}

TEST_F(Scanner, FixturesMatchTheirGoldenFiles) {
    struct Case {
        const char* name;
        char form;
    } cases[] = {{"fixed.cbl", 0x11}, {"free.cbl", 0x12}, {"class.cbl", 0x10}};
    for (const Case& c : cases) {
        const std::string src = std::string(QVCMTSCAN_FIXTURES) + "/" + c.name;
        // Output goes to the temporary folder, so the golden file beside the source, such as
        // fixed.cbl.cai, is not overwritten.
        const std::string out = dir.file(std::string(c.name) + ".cai");
        const char format[4] = {c.form, '!', '1', '@'};
        // Stops at the first fixture that fails, as there would be no finished output to compare.
        ASSERT_EQ(analyze(src.c_str(), out.c_str(), format), 0) << c.name;
        EXPECT_EQ(qvtest::ReadFile(out), qvtest::ReadFile(src + ".cai")) << c.name;
    }
}

// The kind is printed in hexadecimal and the length in decimal bytes: Rec(2, 4, " c") gives
// 000002,00000004,00000002, c and CR LF. An empty text has its zero length padded with blanks
// instead of zeros.
std::string Rec(int line, unsigned kind, const std::string& text = "") {
    return platform::text::Format("%06d,%08x,", line, kind) +
           (text.empty() ? std::string("       0") : platform::text::Format("%08zu", text.size())) + "," +
           text + "\r\n";
}

struct LineCase {
    const char* what;
    char form;
    std::string source;
    std::string records;  // after the header
};

TEST_F(Scanner, SingleCases) {
    using platform::text::FromUtf8;
    // Kind 2 is a comment line and 4 an inline comment; a mark and a comment on one line share a
    // record, so 0x10100 and 4 give 0x10104. Empty records demand the header alone. In the fixed
    // form six blanks, the asterisk and 65 letters fill columns 1 to 72, so SEQ12345 in 73 to 80
    // is dropped. Ten blanks leave columns 8 to 10 as a text of three blanks. The last source has
    // no newline, so it also covers a final line ended by the end of the file.
    const LineCase cases[] = {
        {"variable comment runs to the line end", 0x10, "      *" + std::string(75, 'v') + "\n",
         Rec(1, 2, std::string(75, 'v'))},
        {"fixed comment ends at column 72", 0x11, "      *" + std::string(65, 'a') + "SEQ12345\n",
         Rec(1, 2, std::string(65, 'a'))},
        {"leading tab moves the indicator to column 9", 0x11, "\t*x\n", ""},
        {"tab to column 7", 0x11, "\t  *x\n", ""},
        {"empty line", 0x11, "\n", Rec(1, 2)},
        {"blanks beyond column 7", 0x11, "          \n", Rec(1, 2, "   ")},
        {"short line", 0x11, "0001\n", Rec(1, 2)},
        {"blank continuation line", 0x11, "      -    \n", ""},
        {"debug line", 0x11, "      D    *> x\n", ""},
        {"other indicator is blank", 0x11, "      X*> y\n", Rec(1, 2, " y")},
        {"comment marker in a code line", 0x11, "       MOVE A TO B. *> c\n", Rec(1, 4, " c")},
        {"marker inside a word is no comment", 0x11, "       MOVE A*>B\n", ""},
        {"inline marker with nothing after it", 0x11, "       MOVE A TO B *>\n", Rec(1, 4)},
        {"inline comment of a division line", 0x11, "       IDENTIFICATION DIVISION. *> id\n",
         Rec(1, 0x10104, " id")},
        {"division name over two lines", 0x11, "       PROCEDURE\n       DIVISION.\n", Rec(2, 0x10800)},
        {"division word continued", 0x11, "       PROCE\n      -    DURE DIVISION.\n", Rec(1, 0x10800)},
        {"DATA as a data name", 0x11, "           MOVE DATA TO X.\n", ""},
        {"ID DIVISION", 0x11, "       ID DIVISION.\n", Rec(1, 0x10100)},
        {"END without a unit", 0x11, "           END-IF END PERFORM\n", ""},
        {"END PROGRAM on the next line", 0x11, "       END\n       PROGRAM X.\n", Rec(2, 0x40100)},
        {"marker in a literal", 0x11, "           DISPLAY '*> no'.\n", ""},
        {"doubled quotes", 0x11, "           DISPLAY 'a''*>b'. *> yes\n", Rec(1, 4, " yes")},
        {"hex literal", 0x11, "           MOVE X\"2A3E\" TO A. *> h\n", Rec(1, 4, " h")},
        {"literal continued over a line", 0x11,
         "           DISPLAY \"AB *>" + std::string(40, ' ') + "\n      -    \"CD\". *> e\n",
         Rec(2, 4, " e")},
        {"unclosed literal ends with its line", 0x11, "           DISPLAY \"AB\n           *> c\n",
         Rec(2, 2, " c")},
        {"AUTHOR entry keeps comment lines only", 0x11,
         "       AUTHOR. A *> no.\n      * yes\n       PROGRAM-ID. P. *> p\n",
         Rec(2, 2, " yes") + Rec(3, 0x20104, " p")},
        {"directing CBL in the sequence area", 0x11, "CBL *> x\n", ""},
        {"directing *CBL in column 7", 0x11, "      *CBL SOURCE\n", ""},
        {"directing *CONTROL in column 7", 0x11, "      *CONTROL NOSOURCE\n", ""},
        {"a *CONTROLX comment is a comment", 0x11, "      *CONTROLX\n", Rec(1, 2, "CONTROLX")},
        {"EJECT", 0x11, "           EJECT *> x\n", ""},
        {"SKIP 2", 0x11, "           SKIP 2 *> x\n", ""},
        {"SKIP4 is code", 0x11, "           SKIP4 *> x\n", Rec(1, 4, " x")},
        {"@OPTIONS free", 0x12, "@OPTIONS MAIN *> x\n", ""},
        {"SQL comments only in EXEC", 0x11,
         "           MOVE A -- B\n           EXEC SQL -- s\n           -- t\n           END-EXEC -- u\n",
         Rec(2, 4, " s") + Rec(3, 2, " t")},
        {"pseudo-text keeps inline comments", 0x11,
         "           COPY A REPLACING ==X *> c\n           == BY ==PROGRAM-ID==.\n", Rec(1, 4, " c")},
        {"free debug line needs a blank after >>D", 0x12, ">>D\n>>DX *> c\n", Rec(2, 4, " c")},
        {"free blank line", 0x12, "    \n", Rec(1, 2)},
        {"free CR LF", 0x12, "*> a\r\n*> b\r\n", Rec(1, 2, " a") + Rec(2, 2, " b")},
        {"free literal continuation stops at a comment", 0x12, "DISPLAY \"A\" *> x \"B\"-\n\"C\".\n",
         Rec(1, 4, " x \"B\"-")},
        {"double-byte words", 0x11, FromUtf8("           MOVE 項目 TO 値. *> 注"),
         Rec(1, 4, FromUtf8(" 注"))},
    };
    for (const LineCase& c : cases) {
        int rc = -1;
        EXPECT_EQ(Scan(c.source, c.form, rc), kHeader + c.records) << c.what;
        EXPECT_EQ(rc, 0) << c.what;
    }
}

TEST_F(Scanner, TabWidthAndShiftColumns) {
    int rc = -1;
    // With stops every 4 columns the tab fills columns 1 to 4 and two blanks follow, so the
    // asterisk is in column 7. With stops every 8 it would be in column 11 and give no record.
    EXPECT_EQ(Scan("\t  *x\n", 0x11, rc, ' '), kHeader + Rec(1, 2, "x"));
    using platform::text::FromUtf8;
    // Shift codes take a column each: the indicator moves one column left
    // for each change of character width.
    const std::string line = FromUtf8("ＡＢ*テスト\n");
    // Counted, the columns are 1 for the shift, 4 for two double-byte letters and 1 for the shift
    // back, which puts the asterisk in column 7. Uncounted, it falls in column 5.
    EXPECT_EQ(Scan(line, 0x11, rc, '!', '0'), kHeader + Rec(1, 2, FromUtf8("テスト")));
    EXPECT_EQ(Scan(line, 0x11, rc, '!', '1'), kHeader);
    // Unknown format bytes take the defaults: variable format, tab stops of 8.
    EXPECT_EQ(Scan("\t*x" + std::string(80, 'y') + "\n", 0x7F, rc, 'z', 'z'), kHeader);
    // The text runs to column 87 and comes back whole, which shows the variable form; the fixed
    // form would cut it after column 72.
    EXPECT_EQ(Scan("      *" + std::string(80, 'y') + "\n", 0x7F, rc, 'z', 'z'),
              kHeader + Rec(1, 2, std::string(80, 'y')));
}

TEST_F(Scanner, FailuresAndCleanUp) {
    qvtest::TempDir tmp;
    // Source and output stay in dir, so anything left in this folder comes from the scanner's
    // temporary files.
    qvtest::ScopedEnv env("TMPDIR", tmp.str());
    const char format[4] = {0x11, '!', '1', '@'};
    const std::string src = dir.file("a.cbl"), out = dir.file("a.cai");
    qvtest::WriteFile(src, "      * c\n");
    EXPECT_EQ(analyze(nullptr, out.c_str(), format), 1);
    EXPECT_EQ(analyze(src.c_str(), nullptr, format), 1);
    EXPECT_EQ(analyze(src.c_str(), out.c_str(), nullptr), 1);

    // An older file is put in place first, so the check below proves that a failed run removes it
    // and doesn't just skip writing.
    qvtest::WriteFile(out, "old");
    EXPECT_EQ(analyze(dir.file("missing.cbl").c_str(), out.c_str(), format), 3);
    EXPECT_FALSE(std::filesystem::exists(out));  // a failed run leaves no comment file
    EXPECT_EQ(analyze(src.c_str(), dir.file("no/such/folder/a.cai").c_str(), format), 5);
    EXPECT_EQ(analyze(src.c_str(), out.c_str(), format), 0);
    EXPECT_EQ(qvtest::ReadFile(out), kHeader + Rec(1, 2, " c"));
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));  // temporary files are gone

    // The output of the successful run still exists here, so this failure too must remove a file
    // that was there before.
    qvtest::ScopedEnv noTemp("TMPDIR", dir.file("no-such-temp"));
    EXPECT_EQ(analyze(src.c_str(), out.c_str(), format), 2);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
