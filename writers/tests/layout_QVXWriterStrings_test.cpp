// The writer string table as its parts merge it: one text per id, each part
// in its ranges, every text converted to CP932 without loss.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "writers/QVXWriterStrings.h"

namespace {

struct NamedPart {
    // The part's name serves the failure message alone.
    const char* name;
    QVXWriterStringPart part;
};

// The tests over all parts see just what is listed here, so a new part has to be added to be
// checked.
std::vector<NamedPart> Parts() {
    return {{"common", QVXWriterStringsCommon()},
            {"csv", QVXWriterStringsCsv()},
            {"layout", QVXWriterStringsLayout()}};
}

TEST(WriterStrings, EveryIdIsDefinedOnce) {
    std::map<int, std::string> seen;
    for (const NamedPart& p : Parts())
        for (size_t i = 0; i < p.part.count; ++i) {
            const int id = p.part.entries[i].id;
            // emplace leaves an existing entry alone, so on a duplicate the iterator still names
            // the part that defined the id first. Repeats within one part are caught too.
            auto [it, added] = seen.emplace(id, p.name);
            EXPECT_TRUE(added) << id << " in " << p.name << " and " << it->second;
        }
}

TEST(WriterStrings, EveryTextSurvivesTheConversion) {
    for (const NamedPart& p : Parts())
        for (size_t i = 0; i < p.part.count; ++i) {
            const QVXWriterStringEntry& e = p.part.entries[i];
            EXPECT_NE(std::string(e.text), "") << e.id;
            // The lookup goes through the merged table, so this covers both the merge and the
            // round trip. A character CP932 lacks would not come back equal.
            EXPECT_EQ(platform::text::ToUtf8(QVXWriterString(e.id)), e.text) << e.id;
        }
}

TEST(WriterStrings, LayoutPartKeepsToItsRanges) {
    const QVXWriterStringPart part = QVXWriterStringsLayout();
    for (size_t i = 0; i < part.count; ++i) {
        const int id = part.entries[i].id;
        // The three ranges adjoin, so together they accept 27240 to 27692.
        EXPECT_TRUE((id >= 27240 && id <= 27459) || (id >= 27460 && id <= 27679) ||
                    (id >= 27680 && id <= 27692))
            << id;
    }
}

TEST(WriterStrings, FixedTexts) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {{27243, "No."},
                 {27249, "詳細"},
                 {27564, "【パラメータ情報】"},
                 {27680, "外部(主)"},
                 {27681, "外部(副)"}};
    // Compared as CP932, without the way back to UTF-8.
    for (const Case& c : cases) EXPECT_EQ(QVXWriterString(c.id), platform::text::sjis(c.text)) << c.id;
    // Id 0 yields an empty text, not an error.
    EXPECT_EQ(QVXWriterString(0), "");
}

}  // namespace
