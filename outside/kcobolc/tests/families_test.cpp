// The constructs of real code bases, one fixture each, through kcobolc and
// its --dump: comment-entries, continued literals, COPY REPLACING and
// REPLACE, the report writer, the communication section, separate programs
// in one source, SIGN on a group, EXEC blocks and a stray indicator. A
// fixed-format fixture is read with its lines trimmed, padded to column 72
// and with sequence numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "outside/kcobolc/tests/fixed_shapes.h"
#include "outside/kcobolc/tests/run_helper.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;

namespace {

// A record of one dump section that holds every fragment.
struct Expect {
    // The tag without its brackets, as Sections files it: ITEM stands for the records under a
    // "[ITEM]" line.
    const char* section;
    // Plain substrings, in any order, that must all sit in one line. A number that has to end
    // where it is written needs the blank after it: "at=0:21 " does not match at=0:210, while
    // "length=4" would also match length=48.
    std::vector<std::string> fragments;
};

// One fixture with the records its dump must show and the texts it must not. The same expectations
// serve each shape the fixture is run in, so they may name lines, since reshaping keeps the line
// count, but not sequence numbers or trailing blanks.
struct FamilyCase {
    const char* source;  // in tests/corpus or tests/fixtures
    // Lines appended to the option file, each with its own line end. FixedFormat also looks here:
    // an SRF= entry keeps the fixture out of the padded and numbered shapes.
    const char* options;
    // Copy members placed beside the source in the same shape, where the lookup finds them without
    // a library folder.
    std::vector<const char*> copies;
    std::vector<Expect> expect;
    // Searched over the whole dump and not by section, so "severity=" rules out diagnostics of any
    // weight, while "severity=E" still lets the warnings of EXECBLK and BADIND through.
    std::vector<std::string> absent;  // texts the whole dump must not hold
};

// The closing quote makes the match end with the name. REPLMAIN depends on it: WS-OLD must be
// absent while WS-OLD2 is expected, and without the quote the first would be found inside the
// second.
std::string Quoted(const std::string& name) {
    return "name=\"" + name + "\"";
}

// The quotes and the brace pin both ends of the value, so the expected "OK" is not satisfied by a
// longer text that merely starts with it.
std::string ValueText(const std::string& text) {
    return "text=\"" + text + "\"}";
}

// In USES records target= is an index, into the files when file=1 and into the items when file=0.
// Adding or moving an item in a fixture therefore shifts the targets expected here, and adding a
// line shifts the at= places.
const FamilyCase kCases[] = {
    {"CMTENTRY.cob",
     "",
     {},
     {{"ITEM", {Quoted("CE-ITEM"), "length=4", ValueText("OK")}},
      {"LABL", {Quoted("MAIN-PARA")}},
      {"UNIT", {Quoted("CMTENTRY")}}},
     {"BRIEN", "UNBALANCED", "severity="}},
    {"CONTLIT.cob",
     "",
     {},
     {{"ITEM", {Quoted("CL-ALPHA"), ValueText(std::string(35, 'A') + "BCDEFG")}},
      {"ITEM", {Quoted("CL-SHORT"), ValueText("SHORT LINE" + std::string(26, ' ') + "END")}},
      {"ITEM", {Quoted("CL-APOS"), ValueText("IT'S SPLIT ACROSS" + std::string(14, ' ') + "LINES")}}},
     {"severity="}},
    {"CONTSPLT.cob",
     "",
     {},
     {{"ITEM", {Quoted("CS-QUOTE"), ValueText("SAY " + std::string(30, 'X') + "\"HELLO\" TWICE")}},
      {"ITEM", {Quoted("CS-HEX"), "flags=33792", ValueText("41424344")}},
      {"ITEM", {Quoted("CS-NAT"), "flags=16384", ValueText("日本語の文字")}},
      {"ITEM", {Quoted("CS-NX"), "flags=17408", ValueText("30423044")}}},
     {"severity="}},
    {"CONTVAR.cob",
     "SRF=VAR\n",
     {},
     {{"ITEM", {Quoted("CV-LONG"), ValueText(std::string(80, 'V') + "WXYZ")}},
      {"ITEM", {Quoted("CV-SECOND"), ValueText(std::string(40, 'S'))}},
      {"ITEM", {Quoted("CV-HEX"), ValueText([] {
                    // Thirty times "41" and then "4243" make 64 hex digits. The value of a hex
                    // literal is expected as its digits and not as the characters they encode, as
                    // with CS-HEX above.
                    std::string s;
                    for (int i = 0; i < 30; ++i) s += "41";
                    return s + "4243";
                }())}}},
     {"severity="}},
    {"REPLMAIN.cob",
     "",
     {"REPLCPY.cpy"},
     {{"COPY", {Quoted("REPLCPY"), "found=1", "replacing=\"== 01 :TAG:-REC . == BY =="}},
      {"ITEM", {Quoted("CUST-REC"), "level=1", "length=27"}},
      {"ITEM", {Quoted("CUST-KEY"), "at=1:1", "level=5", "offset=0", "length=6", "pic=\"9(6)\""}},
      {"ITEM", {Quoted("CUST-NAME"), "offset=6", "length=20", "pic=\"X(20)\""}},
      {"ITEM", {Quoted("CUST-FLAG"), "offset=26", "length=1"}},
      {"ITEM", {Quoted("WS-NEW"), ValueText("2")}},
      {"ITEM", {Quoted("WS-OLD2")}},
      {"ITEM", {Quoted("WK-A")}},
      {"USES", {"at=0:21 ", "file=0 target=2 kind=1"}}},  // SHOW, replaced by DISPLAY
     {Quoted("DROP-ME"), Quoted("WS-OLD"), Quoted("TMP-A"), "severity="}},
    {"SIGNGRP.cob",
     "",
     {},
     {{"ITEM", {Quoted("SG-REC"), "length=21"}},
      {"ITEM", {Quoted("SG-A"), "offset=0", "length=6"}},
      {"ITEM", {Quoted("SG-B"), "offset=6", "length=3"}},
      {"ITEM", {Quoted("SG-C"), "offset=9", "length=4"}},
      {"ITEM", {Quoted("SG-D"), "offset=13", "length=4"}},
      {"ITEM", {Quoted("SG-E"), "offset=17", "length=2"}},
      {"ITEM", {Quoted("SG-F"), "offset=19", "length=2"}},
      {"ITEM", {Quoted("SG-OTHER"), "length=3"}}},
     {"severity="}},
    {"SEPPROGS.cob",
     "",
     {},
     {{"UNIT", {Quoted("SEP-FIRST"), "level=1", "parent=-1", "end=1"}},
      {"UNIT", {Quoted("SEP-SECOND"), "level=1", "parent=-1", "end=1"}},
      {"UNIT", {Quoted("SEP-THIRD"), "level=1", "parent=-1", "end=0"}},
      {"ITEM", {Quoted("SS-ITEM"), "unit=1", "section=5"}},
      {"CALL", {Quoted("SEP-SECOND"), "unit=0"}},
      {"LABL", {Quoted("ST-MAIN"), "unit=2"}}},
     {"severity="}},
    {"SEPNOEND.cob",
     "",
     {},
     {{"UNIT", {Quoted("NOEND-A"), "level=1", "parent=-1", "end=0"}},
      {"UNIT", {Quoted("NOEND-B"), "level=1", "parent=-1", "end=0"}},
      {"UNIT", {Quoted("NOEND-C"), "level=1", "parent=-1", "end=1"}},
      {"UNIT", {Quoted("NOEND-C1"), "level=2", "parent=2", "end=1"}},
      {"ITEM", {Quoted("NA-ITEM"), "unit=0", "length=1"}},
      {"ITEM", {Quoted("NA-ITEM"), "unit=1", "length=2"}},
      {"USES", {"unit=1", "target=1 kind=2"}}},
     {"severity="}},
    {"RPTWRT.cob",
     "",
     {},
     {{"FILE", {Quoted("PRINT-FILE"), "fd=0:10", "kind=3", "open=16384"}},
      {"FILE", {Quoted("SALES-FILE"), "kind=1"}},
      {"ITEM", {Quoted("SALES-LINE"), "section=6", "level=1"}},
      {"ITEM", {Quoted("RT-SUM"), "section=6", "level=10", "pic=\"ZZZ,ZZ9.99\""}},
      {"ITEM", {"section=6", "pic=\"X(20)\"", ValueText("SALES BY REGION")}},
      {"USES", {"at=0:43 ", "file=0 target=8 kind=1"}},    // GENERATE SALES-LINE
      {"USES", {"at=0:43 ", "file=1 target=0 kind=15"}}},  // writes PRINT-FILE
     {"severity="}},
    {"COMMSECT.cob",
     "",
     {},
     {{"ITEM", {Quoted("TERM-IN"), "level=1", "dtype=23", "length=87"}},
      {"ITEM", {Quoted("TI-QUEUE"), "parent=2", "offset=0", "length=12"}},
      {"ITEM", {Quoted("TI-DATE"), "offset=48", "length=6"}},
      {"ITEM", {Quoted("TI-TIME"), "offset=54", "length=8"}},
      {"ITEM", {Quoted("TI-LEN"), "offset=74", "length=4"}},
      {"ITEM", {Quoted("TI-END"), "offset=78", "length=1"}},
      {"ITEM", {Quoted("TI-STATUS"), "offset=79", "length=2"}},
      {"ITEM", {Quoted("TI-COUNT"), "offset=81", "length=6"}},
      {"ITEM", {Quoted("TI-AREA"), "redefines=2", "length=87"}},
      {"ITEM", {Quoted("TERM-OUT"), "length=36"}},
      {"ITEM", {"occmin=2 occmax=2", "indexed=[TO-IX]"}},
      {"ITEM", {Quoted("TO-ERR"), "offset=10", "length=1"}},
      {"ITEM", {Quoted("TO-DEST"), "offset=11", "length=12"}},
      {"ITEM", {Quoted("TP-SUB1"), "offset=12"}},
      {"ITEM", {Quoted("TP-DATE"), "offset=48"}},
      {"USES", {"at=0:29 ", "file=0 target=2 kind=2"}},    // ACCEPT ... MESSAGE COUNT
      {"USES", {"at=0:30 ", "file=0 target=2 kind=2"}},    // RECEIVE
      {"USES", {"at=0:30 ", "file=0 target=0 kind=2"}},    // INTO WS-MSG
      {"USES", {"at=0:34 ", "file=0 target=15 kind=1"}}},  // SEND
     {"severity="}},
    {"EXECBLK.cob",
     "",
     {},
     {{"ITEM", {Quoted("HV-NAME"), "length=30"}},
      {"ITEM", {Quoted("WS-SEG"), "length=50"}},
      {"USES", {"at=0:17 ", "file=0 target=1 kind=2"}},  // INTO :HV-NAME
      {"USES", {"at=0:17 ", "file=0 target=2 kind=2"}},  // its indicator
      {"USES", {"at=0:19 ", "file=0 target=0 kind=1"}},  // WHERE ... :HV-ID
      {"USES", {"at=0:24 ", "file=0 target=3 kind=1"}},  // COMMAREA(WS-COMM)
      {"USES", {"at=0:25 ", "file=0 target=4 kind=2"}},  // RESP(WS-RESP)
      {"USES", {"at=0:26 ", "file=0 target=5 kind=2"}},  // INTO(WS-SEG)
      {"USES", {"at=0:28 ", "file=0 target=1 kind=1"}},
      // EXEC SQL INCLUDE SQLCA: the precompiler's member, noted.
      {"DIAG", {"at=0:5 severity=W", "SQLCA"}}},
     {"severity=E"}},
    {"BADIND.cob",
     "",
     {},
     {{"ITEM", {Quoted("BI-ODD"), "at=0:5", "length=2"}},
      {"ITEM", {Quoted("BI-NEXT")}},
      {"DIAG", {"at=0:5 severity=W message=\"column 7 holds 'X', which is not an indicator"}}},
     {"severity=E"}},
};

// The corpus is looked at first and the fixtures folder is the fallback. A name found in neither
// comes back as a path under fixtures, so the failure shows up later, when the file is copied or
// read.
fs::path FixturePath(const std::string& name) {
    fs::path root = fs::path(kcobolc_test::SourceRoot()) / "outside/kcobolc/tests";
    return fs::exists(root / "corpus" / name) ? root / "corpus" / name : root / "fixtures" / name;
}

// The dump's lines by section tag.
std::map<std::string, std::vector<std::string>> Sections(const std::string& dump) {
    // Lines before the first header gather under the empty tag, and a tag that comes twice goes on
    // filling the same list.
    std::map<std::string, std::vector<std::string>> out;
    std::istringstream in(dump);
    std::string line, tag;
    while (std::getline(in, line)) {
        // A header is a whole line in brackets with something between them, so "[]" counts as a
        // record. A record that merely holds brackets, such as indexed=[TO-IX], does not start a
        // section unless it also begins and ends with them.
        if (line.size() > 2 && line[0] == '[' && line.back() == ']')
            tag = line.substr(1, line.size() - 2);
        else
            out[tag].push_back(line);
    }
    return out;
}

// A fixture in one shape; one in another reference format only as stored.
struct ShapedCase {
    // Points into kCases, which lives as long as the tests do. ShapedCases must go through that
    // table by reference, as a pointer to a loop copy would dangle.
    const FamilyCase* family;
    kcobolc_test::Shape shape;
};

// GoogleTest picks this up by argument lookup. Without it a failing case would be printed as the
// raw bytes of a pointer and an enum.
void PrintTo(const ShapedCase& c, std::ostream* os) {
    *os << c.family->source << " " << kcobolc_test::ShapeName(c.shape);
}

// Any SRF= entry in the options counts as another format, whatever its value; CONTVAR with SRF=VAR
// is the one case here.
bool FixedFormat(const FamilyCase& c) {
    return std::string(c.options).find("SRF=") == std::string::npos;
}

// Eleven fixed-format fixtures in three shapes and CONTVAR in one give 34 cases.
std::vector<ShapedCase> ShapedCases() {
    std::vector<ShapedCase> out;
    for (const FamilyCase& c : kCases)
        for (kcobolc_test::Shape s :
             {kcobolc_test::Shape::Trimmed, kcobolc_test::Shape::Padded, kcobolc_test::Shape::Numbered})
            if (FixedFormat(c) || s == kcobolc_test::Shape::Trimmed) out.push_back({&c, s});
    return out;
}

// The file in the case's shape (a fixture of another format as it is).
void CopyShaped(const ShapedCase& c, const fs::path& from, const fs::path& to) {
    // Reshape keeps columns 7 to 72 and drops the rest, which would cut the long lines of a
    // variable-format fixture, so such a file is copied byte for byte.
    if (!FixedFormat(*c.family)) {
        fs::copy_file(from, to);
        return;
    }
    qvtest::WriteFile(to.string(), kcobolc_test::Reshape(qvtest::ReadFile(from.string()), c.shape));
}

}  // namespace

// Carries no state of its own; each case builds its files in a fresh temporary folder.
class Families : public ::testing::TestWithParam<ShapedCase> {};

// Runs the program twice, first to compile the fixture and then to dump the .sai it wrote, and
// checks the printed text. This covers the option file, the stored form and the dump along with
// the analysis.
TEST_P(Families, AnalyseWithoutErrorsAndGiveTheirFacts) {
    const FamilyCase& c = *GetParam().family;
    qvtest::TempDir dir;
    CopyShaped(GetParam(), FixturePath(c.source), dir.path() / c.source);
    for (const char* copy : c.copies) CopyShaped(GetParam(), FixturePath(copy), dir.path() / copy);
    // The suffix line comes first in each case, so that COPY REPLCPY finds REPLCPY.cpy.
    qvtest::WriteFile(dir.file("opt.cbi"), std::string("COB_LIB_SUFFIX=cpy\n") + c.options);
    std::string out;
    // Warnings must leave the exit code at 0: EXECBLK and BADIND expect a severity=W record and
    // still have to pass here.
    ASSERT_EQ(kcobolc_test::Run({kcobolc_test::KcobolcPath(), "-i", dir.file("opt.cbi"), dir.file(c.source)},
                                out, dir.file("log.txt")),
              0)
        << out;
    // The result is looked for beside the source under the same stem, so CMTENTRY.cob gives
    // CMTENTRY.sai.
    const std::string sai = (dir.path() / fs::path(c.source).stem()).string() + ".sai";
    ASSERT_EQ(kcobolc_test::Run({kcobolc_test::KcobolcPath(), "--dump", sai}, out, dir.file("dump.txt")), 0)
        << out;
    const std::string dump = out;  // printed in UTF-8
    // Not const, because the lookup by tag below uses operator[]. A section the dump lacks then
    // reads as an empty list and the expectation fails with its message.
    auto sections = Sections(dump);
    for (const Expect& e : c.expect) {
        bool found = false;
        for (const auto& line : sections[e.section]) {
            // Starts true and is cleared by the first missing fragment, so fragments spread over
            // two records do not add up to a match.
            bool all = true;
            for (const auto& f : e.fragments) all &= line.find(f) != std::string::npos;
            found |= all;
        }
        std::string what;
        for (const auto& f : e.fragments) what += " [" + f + "]";
        EXPECT_TRUE(found) << c.source << ": no " << e.section << " record with" << what << "\n" << dump;
    }
    for (const auto& a : c.absent) EXPECT_EQ(dump.find(a), std::string::npos) << c.source << ": " << a;
}

// The test name joins stem and shape, as in CMTENTRYPadded. GoogleTest takes letters, digits and
// underscores there, so a fixture with a hyphen in its name would need mapping.
INSTANTIATE_TEST_SUITE_P(Fixtures, Families, ::testing::ValuesIn(ShapedCases()), [](const auto& info) {
    return fs::path(info.param.family->source).stem().string() + kcobolc_test::ShapeName(info.param.shape);
});
