// The thirteen cross-reference documents filled from the reference fixture:
// their archive round trip, the version checks of their two levels, and
// their writing through the recording, CSV and HTML writers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "crossref_support.h"
#include "docdata/crossref/CQVXCrossDocClassMethodToCopy.h"
#include "docdata/crossref/CQVXCrossDocClassToClass.h"
#include "docdata/crossref/CQVXCrossDocClassToProg.h"
#include "docdata/crossref/CQVXCrossDocCopyToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocCopyToProg.h"
#include "docdata/crossref/CQVXCrossDocDataToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocDataToProg.h"
#include "docdata/crossref/CQVXCrossDocFileToClass.h"
#include "docdata/crossref/CQVXCrossDocFileToProg.h"
#include "docdata/crossref/CQVXCrossDocProgToCopy.h"
#include "docdata/crossref/CQVXCrossDocSubProgToClassMethod.h"
#include "docdata/crossref/CQVXCrossDocSubProgToProg.h"
#include "docdata/crossref/CQVXCrossDocSubSchemaToProg.h"
#include "platform/testing/qvtest.h"
#include "writers/CQVXOutputCsvProc.h"
#include "writers/CQVXOutputHtmlProc.h"

using namespace doctest;
using namespace crosstest;

namespace {

// Starting from the source directory makes the fixture and golden files reachable whatever the
// working directory of the test run.
std::string TestFile(const std::string& name) {
    return qvtest::SourceDir() + "/docdata/tests/" + name;
}

// The arguments of one fixture line: texts converted to CP932, numbers read
// in decimal or hex.
class Fields {
public:
    explicit Fields(std::vector<std::string> f) : m_fields(std::move(f)) {}
    size_t size() const { return m_fields.size(); }
    // Each returned pointer has to live until the AddData call that receives it has ended, while
    // further calls of S for the same argument list add more texts. Each text therefore sits in
    // its own allocation: when the vector grows, it moves the owning pointers and not the strings.
    // Short strings stored directly in the vector would move, and earlier pointers would dangle.
    const char* S(size_t i) {
        m_texts.push_back(std::make_unique<std::string>(J(At(i).c_str())));
        return m_texts.back()->c_str();
    }
    // Base 0 lets the prefix decide: 0x80 is read as hex and 128 as decimal, but a leading zero
    // alone means octal, so 010 would be 8. Text that is no number throws and fails the test.
    uint32_t N(size_t i) { return static_cast<uint32_t>(std::stoul(At(i), nullptr, 0)); }
    // Keeps the low eight bits without a check, so 0x180 would arrive as 0x80.
    uint8_t B(size_t i) { return static_cast<uint8_t>(N(i)); }
    // Goes through a signed conversion, so the fixture can hold a negative number.
    int32_t I(size_t i) { return static_cast<int32_t>(std::stol(At(i), nullptr, 0)); }

private:
    // Throws for a missing field, where plain indexing of the vector would be undefined behaviour.
    const std::string& At(size_t i) const {
        if (i >= m_fields.size()) throw std::out_of_range("fixture line too short");
        return m_fields[i];
    }
    std::vector<std::string> m_fields;
    std::vector<std::unique_ptr<std::string>> m_texts;
};

// The fixture lines of one document number, without the number.
std::vector<Fields> References(uint32_t number) {
    // The file is read afresh for each document number, and lines of other documents are skipped.
    // Empty lines and lines starting with # carry no data.
    std::istringstream in(qvtest::ReadFile(TestFile("crossref_references.txt")));
    std::vector<Fields> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0;
        // Splits at each bar and keeps empty fields, so "a||b" gives three fields with an empty
        // one in the middle. Dropping them would shift the later arguments.
        for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.push_back(line.substr(start, bar - start));
        // The text after the last bar; a line ending in a bar gives an empty last field.
        fields.push_back(line.substr(start));
        if (std::stoul(fields[0]) != number) continue;
        // Without the number, field 0 is the first argument of AddData, and the indices in the
        // Kinds table rely on that.
        fields.erase(fields.begin());
        out.emplace_back(std::move(fields));
    }
    return out;
}

// The cast of a reference throws std::bad_cast when a table entry pairs a maker with the add
// function of another class, so such a mix-up fails at once.
template <class Doc>
Doc& As(CQVXDocData& d) {
    return dynamic_cast<Doc&>(d);
}

// Ties together what the tests need for one document class. The functions make and add must name
// the same class, and number must match the first field of its fixture lines.
struct Kind {
    uint32_t number;
    const char* name;
    std::function<std::unique_ptr<CQVXDocData>()> make;
    // Feeds one fixture line; the document's answer.
    std::function<int(CQVXDocData&, Fields&)> add;
    // The exact number of fields after the document number. Fields itself notices just a line that
    // is too short; comparing with this count catches one that is too long as well.
    size_t argumentCount;
};

// Makes GoogleTest show the name of the document when a case fails, instead of the bytes of the
// struct.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

template <class Doc>
std::function<std::unique_ptr<CQVXDocData>()> Maker() {
    return [] { return std::make_unique<Doc>(); };
}

// Built on the first call, so it does not depend on the order in which static objects are set up.
// A new document needs an entry here, at least three fixture lines and a golden CSV file under its
// name.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {10230010, "DataToProg", Maker<CQVXCrossDocDataToProg>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocDataToProg>(d).AddData(f.B(0), f.S(1), f.S(2), f.S(3), f.S(4), f.N(5),
                                                          f.S(6), f.S(7), f.N(8), f.S(9), f.N(10), f.S(11),
                                                          f.S(12), f.N(13));
         },
         14},
        {10630010, "DataToClassMethod", Maker<CQVXCrossDocDataToClassMethod>(),
         [](CQVXDocData& d, Fields& f) {
             // Takes three arguments more than the program form, 17 against 14: method type,
             // property and method name follow the class name, which shifts the indices of the
             // places by three.
             return As<CQVXCrossDocDataToClassMethod>(d).AddData(
                 f.B(0), f.S(1), f.S(2), f.S(3), f.B(4), f.B(5), f.S(6), f.S(7), f.N(8), f.S(9), f.S(10),
                 f.N(11), f.S(12), f.N(13), f.S(14), f.S(15), f.N(16));
         },
         17},
        {10230020, "CopyToProg", Maker<CQVXCrossDocCopyToProg>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocCopyToProg>(d).AddData(f.S(0), f.S(1), f.B(2), f.S(3), f.S(4), f.N(5),
                                                          f.S(6), f.S(7), f.N(8));
         },
         9},
        {10630020, "CopyToClassMethod", Maker<CQVXCrossDocCopyToClassMethod>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocCopyToClassMethod>(d).AddData(
                 f.S(0), f.S(1), f.B(2), f.S(3), f.B(4), f.S(5), f.S(6), f.N(7), f.S(8), f.S(9), f.N(10));
         },
         11},
        {10230030, "FileToProg", Maker<CQVXCrossDocFileToProg>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocFileToProg>(d).AddData(f.S(0), f.I(1), f.N(2), f.S(3), f.S(4), f.N(5),
                                                          f.S(6), f.S(7), f.N(8), f.S(9), f.N(10), f.S(11),
                                                          f.S(12), f.N(13));
         },
         14},
        {10630030, "FileToClass", Maker<CQVXCrossDocFileToClass>(),
         [](CQVXDocData& d, Fields& f) {
             // Method type and method name follow the class, but there is no property here, so 14
             // arguments become 16 and not 17.
             return As<CQVXCrossDocFileToClass>(d).AddData(f.S(0), f.I(1), f.N(2), f.S(3), f.B(4), f.S(5),
                                                           f.S(6), f.N(7), f.S(8), f.S(9), f.N(10), f.S(11),
                                                           f.N(12), f.S(13), f.S(14), f.N(15));
         },
         16},
        {10230040, "SubProgToProg", Maker<CQVXCrossDocSubProgToProg>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocSubProgToProg>(d).AddData(f.S(0), f.S(1), f.B(2), f.S(3), f.S(4), f.N(5),
                                                             f.S(6), f.S(7), f.N(8));
         },
         9},
        {10630040, "SubProgToClassMethod", Maker<CQVXCrossDocSubProgToClassMethod>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocSubProgToClassMethod>(d).AddData(
                 f.S(0), f.S(1), f.B(2), f.S(3), f.B(4), f.S(5), f.S(6), f.N(7), f.S(8), f.S(9), f.N(10));
         },
         11},
        {10230050, "SubSchemaToProg", Maker<CQVXCrossDocSubSchemaToProg>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocSubSchemaToProg>(d).AddData(f.S(0), f.S(1), f.B(2), f.S(3), f.S(4), f.N(5),
                                                               f.S(6), f.S(7), f.N(8));
         },
         9},
        {10230060, "ClassToProg", Maker<CQVXCrossDocClassToProg>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocClassToProg>(d).AddData(f.S(0), f.S(1), f.S(2), f.S(3), f.N(4), f.S(5),
                                                           f.S(6), f.N(7));
         },
         8},
        {10630050, "ClassToClass", Maker<CQVXCrossDocClassToClass>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocClassToClass>(d).AddData(f.S(0), f.S(1), f.S(2), f.I(3), f.S(4), f.N(5),
                                                            f.S(6), f.S(7), f.N(8));
         },
         9},
        {10930010, "ProgToCopy", Maker<CQVXCrossDocProgToCopy>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocProgToCopy>(d).AddData(f.S(0), f.S(1), f.S(2), f.S(3));
         },
         4},
        {10930020, "ClassMethodToCopy", Maker<CQVXCrossDocClassMethodToCopy>(),
         [](CQVXDocData& d, Fields& f) {
             return As<CQVXCrossDocClassMethodToCopy>(d).AddData(f.I(0), f.S(1), f.S(2), f.S(3), f.S(4));
         },
         5},
    };
    return kinds;
}

// The request of every writing here: copy names and file names without
// folders in places and subjects; data items grouped by name with both
// passes; files each in its own row, all files, the target resource 2.
void SetRequest(TestRequest& request) {
    // One request serves the whole table, since data and file settings are stored by document
    // number and each of the four documents concerned finds its own.
    CrossOptions options;
    options.lineNum = 2;
    options.copyName = 1;
    options.fileName = 2;
    options.subjectCopyName = 1;
    options.subjectFileName = 2;
    SetCross(request, options);
    SetDataSetting(request, 10230010, 1, 0x03);
    SetDataSetting(request, 10630010, 1, 0x03);
    SetFileSetting(request, 10230030, 2, 1);
    SetFileSetting(request, 10630030, 2, 1);
    SetTargetResource(request, 2);
}

class CrossFixture : public ::testing::TestWithParam<Kind> {
protected:
    // Collects the document through AddData before each test. A fatal failure here keeps the test
    // body from running, so no test goes on with a half-filled document.
    void SetUp() override {
        const Kind& kind = GetParam();
        m_doc = kind.make();
        // The number is written with the base part of the archive, whose bytes the round trip
        // compares.
        m_doc->SetDocumentNum(kind.number);
        std::vector<Fields> refs = References(kind.number);
        // Without this check a document missing from the fixture would be tested empty, and a test
        // comparing two outputs could pass with nothing in them.
        ASSERT_GE(refs.size(), 3u) << "fixture lines for " << kind.number;
        for (Fields& f : refs) {
            ASSERT_EQ(f.size(), kind.argumentCount) << kind.name;
            ASSERT_EQ(kind.add(*m_doc, f), 1);
        }
        SetRequest(m_request);
    }

    std::unique_ptr<CQVXDocData> m_doc;
    TestRequest m_request;
};

}  // namespace

// Comparing the bytes of two archives covers the stored fields and their order without naming them
// one by one. The written tables are compared as well, to show that the reloaded document also
// behaves like the collected one.
TEST_P(CrossFixture, StoredReloadedAndStoredAgainByteForByte) {
    const Kind& kind = GetParam();
    const std::string bytes = Store(*m_doc);
    // The base part, the cross-reference base version and the document's own.
    const std::string head = BasePart(kind.number) + Dword(1) + Dword(1);
    // There must be data behind the header, since an archive of the header alone would satisfy the
    // next comparison.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(Hex(bytes.substr(0, head.size())), Hex(head));

    std::unique_ptr<CQVXDocData> fresh = kind.make();
    Load(*fresh, bytes);
    EXPECT_EQ(Hex(Store(*fresh)), Hex(bytes));
    // The number was never set on the fresh document by this test, so it has to come from the
    // archive.
    EXPECT_EQ(fresh->GetDocumentNum(), kind.number);
    // The reloaded document writes what the collected one writes.
    std::string written = Output(*m_doc, m_request);
    EXPECT_EQ(Output(*fresh, m_request), written);
    // Two empty tables would be equal too; asking for row 0 makes sure that something was written.
    EXPECT_NE(written.find("  [0]"), std::string::npos) << written;
}

TEST_P(CrossFixture, OtherVersionsOfEitherLevelAreRefused) {
    const Kind& kind = GetParam();
    const std::string bytes = Store(*m_doc);
    // The two version numbers follow the base part as four bytes each, so the cross-reference
    // version starts at its size and the document's own version four bytes later.
    const size_t crossVersion = BasePart(kind.number).size();
    for (size_t at : {crossVersion, crossVersion + 4}) {
        std::string bad = bytes;
        // Both versions are stored as 1; changing the first of the four bytes to 2 turns the
        // number into another version and leaves the rest of the archive intact.
        bad[at] = 2;
        std::unique_ptr<CQVXDocData> fresh = kind.make();
        // Stays -1 if loading raises nothing, so a version accepted by mistake fails the
        // comparison below. The catch is written out because the cause has to be checked, not just
        // the type of the exception.
        int cause = -1;
        try {
            Load(*fresh, bad);
        } catch (const platform::ArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, platform::ArchiveException::badSchema) << "version at byte " << at;
    }
    // A file cut short ends in the end-of-file failure.
    std::unique_ptr<CQVXDocData> fresh = kind.make();
    // One missing byte is enough: the last value read runs past the end of the data.
    EXPECT_THROW(Load(*fresh, bytes.substr(0, bytes.size() - 1)), platform::ArchiveException);
}

// The steps build on each other: the file is created, filled by the document, saved and closed,
// and read back after that. A failed step other than the writing of the table ends the test, as
// the later ones would have nothing to work on.
TEST_P(CrossFixture, CsvWriterWritesTheTable) {
    const Kind& kind = GetParam();
    qvtest::TempDir dir;
    const std::string path = dir.file("cross.csv");
    CQVXOutputCsvProc writer;
    ASSERT_EQ(writer.Create(path, ""), 1);
    EXPECT_EQ(m_doc->OutputIt(&writer, &m_request.View()), 1);
    ASSERT_EQ(writer.Save(), 1);
    ASSERT_EQ(writer.Close(), 1);
    writer.RemoveBackup();
    const std::string written = qvtest::ReadFile(path);
    // The golden file is found by the name in the Kinds table, so renaming an entry means renaming
    // its file.
    const std::string golden =
        qvtest::ReadFile(TestFile(std::string("crossref_golden/") + kind.name + ".csv"));
    // Compared first as UTF-8 to give a readable difference; the comparison of the raw bytes below
    // is the exact one.
    EXPECT_EQ(platform::text::ToUtf8(written), platform::text::ToUtf8(golden));
    EXPECT_EQ(written, golden);
}

// The CSV writer puts the table into its file, while this writer accepts it and answers 1.
// Comparing with a file made without any document shows that the call leaves no trace in the page.
TEST_P(CrossFixture, HtmlWriterTakesTheTableWithoutWritingIt) {
    // Uses EXPECT throughout, because the ASSERT macros return without a value and cannot stand in
    // a function that returns a string.
    auto write = [&](bool withDocument) {
        qvtest::TempDir dir;
        const std::string path = dir.file("cross.htm");
        CQVXOutputHtmlProc writer;
        EXPECT_EQ(writer.Create(path, ""), 1);
        if (withDocument) {
            EXPECT_EQ(m_doc->OutputIt(&writer, &m_request.View()), 1);
        }
        EXPECT_EQ(writer.Save(), 1);
        EXPECT_EQ(writer.Close(), 1);
        writer.RemoveBackup();
        return qvtest::ReadFile(path);
    };
    EXPECT_EQ(write(true), write(false));
}

// The generated names end in the document name, such as DataToProg, instead of an index.
// GoogleTest requires these names to be unique and free of blanks and punctuation, which binds the
// names in the Kinds table.
INSTANTIATE_TEST_SUITE_P(Documents, CrossFixture, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });
