// COBOL text in its reference format, from fixtures: words, numeric literals
// and PICTURE strings continued onto the next line, PICTURE strings ending in
// a comma or period before the separator period, tabs, COPY X.. and a
// double-byte character at column 72. The expected lengths, offsets and
// PERFORM lists are those the COBOL means. Each fixture is read with its
// lines trimmed, padded to column 72 and with sequence numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"
#include "outside/kcobolc/tests/fixed_shapes.h"
#include "platform/testing/qvtest.h"

using namespace outside::kcobolc;

namespace {

struct Result {
    SaiData data;
    Diagnostics diags;
    std::string messages;
    const SaiItem* item(const std::string& name) const {
        for (const auto& i : data.items)
            if (i.name == name) return &i;
        return nullptr;
    }
    // The item of that name; a failure and an empty item when there is none.
    const SaiItem& at(const std::string& name) const {
        static const SaiItem kNone;
        const SaiItem* it = item(name);
        if (!it) ADD_FAILURE() << "no item " << name << "\n" << messages;
        return it ? *it : kNone;
    }
    // The targets of the PERFORMs written in the body of a label, in order.
    std::vector<std::string> performsFrom(const std::string& label) const {
        std::vector<std::string> out;
        for (const auto& p : data.performs)
            if (p.from >= 0 && data.labels[static_cast<size_t>(p.from)].name == label)
                out.push_back(p.targetName);
        return out;
    }
};

Result AnalyseIn(const std::string& folder, const std::string& name) {
    CompileOptions o;
    o.source = folder + "/" + name;
    o.search.libFolders = {folder};
    o.search.copySuffixes = {"cpy"};
    Result r;
    Analyser::Run(o, r.data, r.diags);
    r.messages = Analyser::FormatDiagnostics(r.data, r.diags);
    return r;
}

// The fixture as it is stored.
Result AnalyseFixture(const std::string& name) {
    return AnalyseIn(KCOBOLC_FIXTURE_DIR, name);
}

// The fixture and the copy members beside it in that shape.
Result AnalyseFixture(const std::string& name, kcobolc_test::Shape shape) {
    qvtest::TempDir dir;
    for (const auto& e : std::filesystem::directory_iterator(KCOBOLC_FIXTURE_DIR)) {
        const std::string file = e.path().filename().string();
        if (file == name || e.path().extension() == ".cpy")
            qvtest::WriteFile(dir.file(file),
                              kcobolc_test::Reshape(qvtest::ReadFile(e.path().string()), shape));
    }
    return AnalyseIn(dir.str(), name);
}

class FixedFormat : public ::testing::TestWithParam<kcobolc_test::Shape> {
protected:
    static Result Analyse(const std::string& name) { return AnalyseFixture(name, GetParam()); }
};

struct Field {
    const char* name;
    uint32_t offset, length;
};

void ExpectFields(const Result& r, const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        const SaiItem& it = r.at(f.name);
        EXPECT_EQ(it.offset, f.offset) << f.name;
        EXPECT_EQ(it.length, f.length) << f.name << " PIC " << it.picture;
    }
}

std::string ValueOf(const Result& r, const std::string& name) {
    const SaiItem& it = r.at(name);
    return it.values.size() == 1 ? it.values[0].text : "(no single value)";
}

}  // namespace

// The first nonblank character of a continuation line follows the last
// character of the line before without a space, in a PICTURE string and a
// numeric literal as in a word.
TEST_P(FixedFormat, ContinuedPictureStringsAndNumericLiterals) {
    Result r = Analyse("CONTPIC.cob");
    EXPECT_TRUE(r.diags.list().empty()) << r.messages;
    ExpectFields(r, {{"CP-REC", 0, 79},
                     {"CP-ALPHA", 0, 10},        // X(1 | 0)
                     {"CP-PACKED", 10, 4},       // S9(4)V | 99 COMP-3
                     {"CP-EDITED", 14, 9},       // ZZ,ZZ | 9.99
                     {"CP-KEYWORD", 23, 4},      // PICT | URE X(4)
                     {"CP-COMMA", 27, 9},        // 9,999, | 999
                     {"CP-TABLE", 36, 1},        // OCCURS 1 | 2
                     {"CP-DIGITS", 48, 8},       // VALUE 1234 | 5678
                     {"CP-POINT-END", 56, 4},    // VALUE 12. | 34
                     {"CP-POINT-START", 60, 4},  // VALUE 12 | .34
                     {"CP-THREE", 64, 15}});     // X( | 1 | 5)
    EXPECT_EQ(r.at("CP-EDITED").picture, "ZZ,ZZ9.99");
    EXPECT_EQ(r.at("CP-COMMA").picture, "9,999,999");
    EXPECT_EQ(r.at("CP-TABLE").occursMax, 12u);
    EXPECT_EQ(ValueOf(r, "CP-DIGITS"), "12345678");
    EXPECT_EQ(ValueOf(r, "CP-POINT-END"), "12.34");
    EXPECT_EQ(ValueOf(r, "CP-POINT-START"), "12.34");
}

// A comma or period directly before the separator period belongs to the
// PICTURE string; a comma or period followed by a space is a separator.
TEST_P(FixedFormat, PictureStringsEndingInACommaOrPeriod) {
    Result r = Analyse("PICSEP.cob");
    EXPECT_TRUE(r.diags.list().empty()) << r.messages;
    ExpectFields(r, {{"PS-REC", 0, 21},
                     {"PS-AMOUNT", 0, 6},
                     {"PS-COUNT", 6, 4},
                     {"PS-RATE", 10, 5},
                     {"PS-CODE", 15, 3},
                     {"PS-FLAG", 18, 2},
                     {"PS-LAST", 20, 1}});
    EXPECT_EQ(r.at("PS-AMOUNT").picture, "9,999,");
    EXPECT_EQ(r.at("PS-COUNT").picture, "ZZ9.");
    EXPECT_EQ(r.at("PS-FLAG").picture, "X(2)");  // PIC, then IS on the next line
    EXPECT_EQ(ValueOf(r, "PS-CODE"), "ABC");
}

// COPY, the text name, REPLACING, BY and a pseudo-text delimiter broken over
// lines: the member's PERFORMs reach the replaced paragraphs.
TEST_P(FixedFormat, CopyReplacingWithContinuedWords) {
    Result r = Analyse("CONTREPL.cob");
    EXPECT_TRUE(r.diags.list().empty()) << r.messages;
    ASSERT_EQ(r.data.copies.size(), 1u);
    EXPECT_EQ(r.data.copies[0].textName, "CRPERF");
    EXPECT_TRUE(r.data.copies[0].found);
    EXPECT_EQ(r.data.copies[0].replacing, "== OLD-ONE == BY == NEW-ONE == == OLD-TWO == BY == NEW-TWO ==");
    EXPECT_EQ(r.performsFrom("MAIN-PARA"), (std::vector<std::string>{"NEW-ONE", "NEW-TWO", "NEW-THREE"}));
    for (const auto& p : r.data.performs) {
        ASSERT_GE(p.target, 0) << p.targetName;
        const SaiLabel& target = r.data.labels[static_cast<size_t>(p.target)];
        EXPECT_EQ(target.name, p.targetName);
        ASSERT_GE(target.section, 0);
        EXPECT_EQ(r.data.labels[static_cast<size_t>(target.section)].name, "WORK-PARTS");
    }
}

// A numeric literal continued one character a line, its sign at the end of
// the first line and its decimal point alone on a line, is one literal: in
// a VALUE clause and in a MOVE, which is analysed.
TEST_P(FixedFormat, NumericLiteralContinuedOneCharacterALine) {
    Result r = Analyse("CONTNUM.cob");
    EXPECT_TRUE(r.diags.list().empty()) << r.messages;
    EXPECT_EQ(ValueOf(r, "CONT-V"), "-12.5");
    EXPECT_EQ(ValueOf(r, "CONT-P"), "12.5");
    const SaiItem* b = r.item("CONT-B");
    ASSERT_NE(b, nullptr);
    const int32_t target = static_cast<int32_t>(b - r.data.items.data());
    std::vector<uint32_t> modified;
    for (const auto& u : r.data.uses)
        if (!u.isFile && u.target == target && u.kind == use::Modify) modified.push_back(u.place.line);
    EXPECT_EQ(modified, (std::vector<uint32_t>{22})) << r.messages;
}

// COPY with its text name at the right edge of area B and REPLACING
// operands that are identifiers with qualifiers and a subscript, continued
// in the middle of words: the member's statements reach the items the
// replaced text names.
TEST_P(FixedFormat, CopyReplacingByQualifiedSubscriptedIdentifiers) {
    Result r = Analyse("CPYQUAL.cob");
    EXPECT_TRUE(r.diags.list().empty()) << r.messages;
    ASSERT_EQ(r.data.copies.size(), 2u);
    EXPECT_EQ(r.data.copies[0].textName, "KPY");
    EXPECT_TRUE(r.data.copies[0].found);
    EXPECT_EQ(r.data.copies[0].replacing,
              "== WRK-D-901 SUBTRACT 1 FROM WRK-D-001 IN GRP-2 ( 1 ) == BY "
              "WRK-D-001 IN WRK-XN-00050-O005F-001 IN GRP-3 ( 1 )");
    // The item each use names: the WRK-D-001 of GRP-2 or of GRP-3.
    auto owner = [&](int32_t item) {
        while (item >= 0 && r.data.items[static_cast<size_t>(item)].parent >= 0)
            item = r.data.items[static_cast<size_t>(item)].parent;
        return item < 0 ? std::string() : r.data.items[static_cast<size_t>(item)].name;
    };
    std::vector<std::string> modified;
    for (const auto& u : r.data.uses) {
        if (u.isFile || u.kind != use::Modify) continue;
        const SaiItem& it = r.data.items[static_cast<size_t>(u.target)];
        modified.push_back(it.name + " of " + owner(u.target) + " in copy " + std::to_string(u.place.copy));
    }
    // First COPY: ADD 1 TO WRK-D-001 IN ... IN GRP-3 (1). Second: ADD 1 TO
    // WRK-D-001 OF GRP-2 (2) SUBTRACT 1 FROM WRK-D-001 IN GRP-3 (2).
    EXPECT_EQ(modified,
              (std::vector<std::string>{"WRK-D-001 of GRP-3 in copy 1", "WRK-D-001 of GRP-2 in copy 2",
                                        "WRK-D-001 of GRP-3 in copy 2"}))
        << r.messages;
}

// Tabs stop every 8 columns before the columns are taken; a file with tabs
// gets one warning, and so does a line whose text passes column 72.
// The tabs set the columns, so the fixture is read as it is stored.
TEST(SourceText, TabsExpandToStopsOfEightColumns) {
    Result r = AnalyseFixture("TABS.cob");
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    ExpectFields(r, {{"TB-REC", 0, 14}, {"TB-A", 0, 3}, {"TB-B", 3, 4}, {"TB-C", 7, 2}, {"TB-D", 9, 5}});
    ASSERT_EQ(r.diags.list().size(), 3u) << r.messages;
    const auto& d = r.diags.list();
    EXPECT_EQ(d[0].place, (SaiPlace{0, 5}));
    EXPECT_NE(d[0].message.find("tab"), std::string::npos);
    EXPECT_EQ(d[1].place, (SaiPlace{0, 9}));
    EXPECT_NE(d[1].message.find("column 72"), std::string::npos);
    EXPECT_EQ(d[2].place, (SaiPlace{1, 1}));  // the member has tabs of its own
    EXPECT_NE(d[2].message.find("tab"), std::string::npos);
    for (const auto& x : d) EXPECT_EQ(x.severity, 'W');
}

// COPY X.. : the second period is an empty sentence, or the end of the entry
// when the member's text has no period of its own; a warning each time.
TEST_P(FixedFormat, PeriodDirectlyAfterACopyStatement) {
    Result r = Analyse("COPYDOTS.cob");
    EXPECT_FALSE(r.diags.hasErrors()) << r.messages;
    ExpectFields(r, {{"CD-REC", 0, 6},
                     {"CD-A", 0, 4},
                     {"CD-B", 4, 2},
                     {"CD-PART", 0, 2},
                     {"CD-P", 0, 1},
                     {"CD-IN", 0, 7},
                     {"CD-O2", 0, 2},
                     {"CD-LAST", 0, 3}});
    EXPECT_EQ(ValueOf(r, "CD-PART"), "AB");
    EXPECT_EQ(r.item("CD-O"), nullptr);
    EXPECT_EQ(r.performsFrom("MAIN-PARA"), (std::vector<std::string>{"CD-ONE", "CD-TWO"}));
    std::vector<SaiPlace> warned;
    for (const auto& x : r.diags.list()) {
        EXPECT_EQ(x.severity, 'W');
        EXPECT_NE(x.message.find("second period"), std::string::npos) << x.message;
        warned.push_back(x.place);
    }
    // CDOUTER is the third copy; its COPY CDINNER.. is on its line 2.
    EXPECT_EQ(warned, (std::vector<SaiPlace>{{0, 5}, {0, 6}, {3, 2}, {0, 11}})) << r.messages;
}

// In fixed format a double-byte character that would be cut at column 72 is
// left out whole; one that ends at column 72 is read. A line of single bytes
// only is cut at column 72 as it stands. A continued literal takes the
// columns up to 72, so the left-out character leaves a blank.
TEST(SourceText, DoubleByteCharacterAtColumn72) {
    const std::string kanji = "\x93\xfa";  // a double-byte character in CP932
    const std::string a = "       01  D-A PIC X(80) VALUE \"";
    const std::string b = "       01  D-B PIC X(80) VALUE \"";
    const std::string c = "       01  D-C PIC X(80) VALUE \"";
    std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. DB72.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n";
    text += a + std::string(70 - a.size(), 'A') + kanji + "SEQ\n      -    \"Z\".\n";
    text += b + std::string(71 - b.size(), 'B') + kanji + "SEQ\n      -    \"Z\".\n";
    text += c + std::string(72 - c.size(), 'C') + "SEQNO\n      -    \"Z\".\n";
    text += "       PROCEDURE DIVISION.\n           STOP RUN.\n";
    CompileOptions o;
    o.source = "DB72.cob";
    Result r;
    Analyser::Run(o, r.data, r.diags, &text);
    r.messages = Analyser::FormatDiagnostics(r.data, r.diags);
    EXPECT_TRUE(r.diags.list().empty()) << r.messages;
    EXPECT_EQ(ValueOf(r, "D-A"), std::string(70 - a.size(), 'A') + kanji + "Z");
    EXPECT_EQ(ValueOf(r, "D-B"), std::string(71 - b.size(), 'B') + " Z");
    EXPECT_EQ(ValueOf(r, "D-C"), std::string(72 - c.size(), 'C') + "Z");
}

INSTANTIATE_TEST_SUITE_P(Shapes, FixedFormat,
                         ::testing::Values(kcobolc_test::Shape::Trimmed, kcobolc_test::Shape::Padded,
                                           kcobolc_test::Shape::Numbered),
                         [](const auto& info) { return std::string(kcobolc_test::ShapeName(info.param)); });

// The line end, a tab and a double-byte character at column 72 are found
// wherever a line lies in the file (the lines are scanned many bytes a
// step), with LF or CR LF line ends and a last line without one.
TEST(SourceText, LineEndsTabsAndDoubleByteCharactersWhereverALineLies) {
    const std::string kanji = "\x93\xfa";
    const std::string b = "       01  D-B PIC X(80) VALUE \"";
    for (const char* end : {"\n", "\r\n"})
        for (size_t shift = 0; shift < 70; ++shift) {
            std::string text;
            for (const std::string& l :
                 {std::string("       IDENTIFICATION DIVISION."), std::string("       PROGRAM-ID. LS.")}) {
                text += l + end;
            }
            text += "      *" + std::string(shift, 'C') + end;
            text += std::string("       DATA DIVISION.") + end + "       WORKING-STORAGE SECTION." + end;
            text += b + std::string(71 - b.size(), 'B') + kanji + "SEQ" + end + "      -    \"Z\"." + end;
            text += "       01  T-A PIC X." + std::string(shift % 40, ' ') + "\t" + end;
            text += std::string("       PROCEDURE DIVISION.") + end + "           STOP RUN.";
            CompileOptions o;
            o.source = "LS.cob";
            Result r;
            Analyser::Run(o, r.data, r.diags, &text);
            r.messages = Analyser::FormatDiagnostics(r.data, r.diags);
            ASSERT_EQ(r.diags.list().size(), 1u) << shift << "\n" << r.messages;
            EXPECT_EQ(r.diags.list()[0].message,
                      "a tab is read as blanks up to the next tab stop (every 8 columns)");
            EXPECT_EQ(r.diags.list()[0].place.line, 8u) << shift;
            EXPECT_EQ(ValueOf(r, "D-B"), std::string(71 - b.size(), 'B') + " Z") << shift;
            EXPECT_NE(r.item("T-A"), nullptr) << shift;
            EXPECT_EQ(r.data.sourceLines, 10u) << shift;
        }
}

// Words of every length, at every column, in upper case or with a lower-case
// letter anywhere (read many bytes a step): each data name is one word,
// found again when it is written in upper case, also just before a period.
TEST(SourceText, WordsOfAnyLengthAndCaseAtAnyColumn) {
    for (size_t len = 1; len <= 30; ++len)
        for (size_t shift = 0; shift < 20; shift += 3)
            for (int lowerAt : {-1, 0, static_cast<int>(len / 2), static_cast<int>(len) - 1}) {
                std::string name(len, 'N');
                name[0] = 'W';
                if (len > 2) name[len / 3] = '-';
                if (len > 3) name[len - 2] = '7';
                std::string upper = name;
                if (lowerAt >= 0 && name[static_cast<size_t>(lowerAt)] >= 'A')
                    name[static_cast<size_t>(lowerAt)] =
                        static_cast<char>(name[static_cast<size_t>(lowerAt)] | 0x20);
                const std::string pad(shift, ' ');
                std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. WD.\n";
                text += "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n";
                text += "       01  " + pad + name + " PIC X.\n";
                text += "       PROCEDURE DIVISION.\n";
                text += "           MOVE SPACE TO\n           " + pad + upper + ".\n";
                text += "           MOVE " + upper + "\n               TO " + name + "\n";
                text += "           STOP RUN.\n";
                CompileOptions o;
                o.source = "WD.cob";
                Result r;
                Analyser::Run(o, r.data, r.diags, &text);
                r.messages = Analyser::FormatDiagnostics(r.data, r.diags);
                const std::string at = name + " at column " + std::to_string(12 + shift);
                ASSERT_EQ(r.data.items.size(), 1u) << at << "\n" << r.messages;
                EXPECT_EQ(r.data.items[0].name, name) << at;
                ASSERT_EQ(r.data.uses.size(), 3u) << at << "\n" << r.messages;
                for (const auto& u : r.data.uses) EXPECT_EQ(u.target, 0) << at;
                EXPECT_TRUE(r.diags.list().empty()) << at << "\n" << r.messages;
            }
}
