// Tests of the form print runtime: environment files, the job's return
// codes, the picture it leaves and the journal of calls.
#include "kcprint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kcprint_journal.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using outside::kcprint::JournalCalls;
using outside::kcprint::ReadJournal;
using platform::text::sjis;

// The low byte is the first character: a code of 0x3032 reads "20". The braces build a string of
// exactly two characters, so a zero byte in the code stays visible in a failed comparison.
std::string Code(uint16_t rc) {
    return std::string{static_cast<char>(rc & 0xFF), static_cast<char>(rc >> 8)};
}

// The copy allows reads at any alignment and takes the host's byte order, which must be
// little-endian as in an EMF. The caller has to make sure that four bytes exist at the offset.
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
int32_t I32(const std::string& b, size_t at) {
    return static_cast<int32_t>(U32(b, at));
}

struct DrawnText {
    int32_t x, y;
    std::string text;  // CP932
};

// The texts of the picture's ExtTextOutW records, in drawing order, each
// at the top of its cell (a text placed on its baseline is the ascent of
// the fixed metrics, 7/8 of its font's height, below it).
std::vector<DrawnText> TextsOf(const std::string& emf) {
    std::vector<DrawnText> out;
    std::map<uint32_t, int32_t> heights;  // font handle -> height
    // Stands until a font record is selected.
    int32_t height = 16;
    uint32_t align = 0;
    // Each EMF record opens with its type and its size in bytes, header included, so the size
    // leads to the next record.
    for (size_t at = 0; at + 8 <= emf.size();) {
        const uint32_t type = U32(emf, at), size = U32(emf, at + 4);
        // A size below 8 could keep the loop on the same record for ever, and one past the end
        // would read outside the string. Either ends the walk with the texts found so far.
        if (size < 8 || at + size > emf.size()) break;
        // EMR_EXTCREATEFONTINDIRECTW: the handle is at 8 and the LOGFONTW, which begins with the
        // height, at 12. A negative height is a character height, so its sign is dropped; zero
        // asks for a default, taken here as 16.
        if (type == 82) {
            const int32_t h = I32(emf, at + 12);
            heights[U32(emf, at + 8)] = h < 0 ? -h : h > 0 ? h : 16;
        } else if (type == 37 && heights.count(U32(emf, at + 8))) {
            // EMR_SELECTOBJECT also selects pens and brushes. Only handles noted as fonts get
            // here, so the others leave the height alone.
            height = heights[U32(emf, at + 8)];
        } else if (type == 22) {
            align = U32(emf, at + 8);
        } else if (type == 84) {
            // EMR_EXTTEXTOUTW holds the reference point at 36 and 40, the number of UTF-16 units
            // at 44 and the text's offset from the start of the record at 48.
            const uint32_t count = U32(emf, at + 44), offset = U32(emf, at + 48);
            std::u16string text(count, u'\0');
            std::memcpy(text.data(), emf.data() + at + offset, count * 2);
            // Both bits of 24 must be set for TA_BASELINE, since TA_BOTTOM is 8 alone. A font 16
            // high gives (112 + 4) / 8 = 14, so a baseline at 14 is reported as top 0.
            const int32_t above = (align & 24) == 24 ? (height * 7 + 4) / 8 : 0;
            out.push_back({I32(emf, at + 36), I32(emf, at + 40) - above, platform::text::FromUtf16(text)});
        }
        at += size;
    }
    return out;
}

// The order of a directory listing is unspecified, so the result is fit for comparison only when
// at most one file is expected.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

// Every test gets a fresh folder with the definitions, the job's output folder, the environment
// file and the journal, so neither pictures nor journal entries carry over from one test to the
// next.
class PrintRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_defs);
        std::filesystem::create_directories(m_meta);
        WriteDefinition("FORM.PMD", 3, 10);
        WriteEnv(EnvText());
    }

    // Gives a usable environment, which the refusal test then spoils one entry at a time. A folder
    // passed as meta replaces the job's own in METAFILE, so that a second job can print elsewhere.
    std::string EnvText(const std::string& meta = {}) const {
        return "MEDDIR \"" + m_defs + "\"\r\nMEDSUF PMD\r\nMEDIADIR \"" + m_dir.str() +
               "/DEFAULT\"\r\nMETAOUT M\r\nMETAFILE \"" + (meta.empty() ? m_meta : meta) +
               "\"\r\nPRTFONT FAC\r\nFONTFACE \"" + sjis("ゴシック") + "\"\r\nEDITPAT N\r\n";
    }
    void WriteEnv(const std::string& text) const { qvtest::WriteFile(m_env, text); }

    // A definition header with its extent words (big-endian) at bytes 20 to 23.
    void WriteDefinition(const std::string& name, int lines, int columns) const {
        // The rest of the header stays zero. Three lines by ten columns give the bytes 00 03 00
        // 0A.
        std::string header(256, '\0');
        header[20] = static_cast<char>(lines >> 8);
        header[21] = static_cast<char>(lines);
        header[22] = static_cast<char>(columns >> 8);
        header[23] = static_cast<char>(columns);
        qvtest::WriteFile(m_defs + "/" + name, header);
    }

    // Uses EXPECT because the ASSERT macros need a function that returns void; after a failure
    // here the test goes on with the job it got.
    uint32_t OpenForm(int size) {
        const uint32_t job = ps_open(m_env.c_str(), KCPRINT_MODE_PRINT, nullptr, 0);
        EXPECT_NE(job, 0u);
        EXPECT_EQ(ps_set_formatsize(job, "FORM", size), 0);
        return job;
    }

    std::string Picture() const { return m_meta + "/FORM.emf"; }

    // Must stay the first member: the initializers below take their paths from it, and it is
    // destroyed after them.
    qvtest::TempDir m_dir;
    std::string m_defs = m_dir.file("defs");
    std::string m_meta = m_dir.file("job");
    std::string m_env = m_dir.file("prttemp.env");
    std::string m_journal = m_dir.file("journal.txt");
    qvtest::ScopedEnv m_journalEnv{KCPRINT_JOURNAL_ENV, m_journal};
};

// One way to make ps_open refuse. The edit is a plain function pointer, so its lambdas can capture
// nothing and get the test's folder as an argument.
struct BadEnv {
    const char* label;
    std::string (*edit)(std::string text, const std::string& dir);
    int mode;
};

// Changes the first occurrence only. If the text lacks the wanted part, find gives npos and
// replace throws, so a case cannot silently run on an unspoiled environment.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST_F(PrintRuntime, OpenRefusesAnUnusableEnvironment) {
    // The two mode cases leave the text usable, so the mode alone is the reason to refuse; the
    // others keep mode 2 and spoil one entry.
    const BadEnv cases[] = {
        {"mode 0", [](std::string t, const std::string&) { return t; }, 0},
        {"mode 3", [](std::string t, const std::string&) { return t; }, 3},
        {"METAOUT", [](std::string t, const std::string&) { return Replace(t, "METAOUT M", "METAOUT P"); },
         2},
        {"METAFILE", [](std::string t, const std::string&) { return Replace(t, "METAFILE", "XMETAFILE"); },
         2},
        {"METAFILE",
         [](std::string t, const std::string& d) { return Replace(t, d + "/job\"", d + "/missing\""); }, 2},
        {"MEDDIR", [](std::string t, const std::string&) { return Replace(t, "MEDDIR", "XMEDDIR"); }, 2},
    };
    for (const BadEnv& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the journal would gather the entries of the earlier cases and the count of
        // one below would fail.
        std::filesystem::remove(m_journal);
        WriteEnv(c.edit(EnvText(), m_dir.str()));
        EXPECT_EQ(ps_open(m_env.c_str(), c.mode, nullptr, 0), 0u);
        const auto journal = ReadJournal(m_journal);
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].Get("job"), "0");
        EXPECT_NE(journal[0].Get("reason"), "");
    }
    EXPECT_EQ(ps_open(m_dir.file("none.env").c_str(), 1, nullptr, 0), 0u);
    EXPECT_EQ(ps_open(nullptr, 1, nullptr, 0), 0u);
}

TEST_F(PrintRuntime, WholeFormRecordIsLaidOverTheFormsLines) {
    // Ten columns: the double-byte N that would straddle the edge opens the
    // second line; the zero prefix bytes and a stray lead byte are blanks.
    const std::string data = std::string("ABCDEFGHI") + "\x82\x6D" + std::string(3, '\0') + "99" + "\x82";
    // The size counts bytes, not characters: 9 + 2 + 3 + 2 + 1 = 17.
    const uint32_t job = OpenForm(static_cast<int>(data.size()));
    // A second job is open all the while but gets no form, which shows that it does not disturb
    // the first; the value of the word is looked for in the journal.
    int word = 7;
    const uint32_t second = ps_open(m_env.c_str(), KCPRINT_MODE_DISPLAY, &word, 0);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, job);
    ps_write(job, 0, "@ALLF", data.data(), 0);
    EXPECT_EQ(Code(ps_get_return_code(job)), "00");
    // The same record again: the picture must still hold two texts, not four.
    ps_write(job, 0, "@ALLF", data.data(), 0);
    uint16_t rc = 0;
    EXPECT_EQ(ps_close(job, &rc), 0);
    EXPECT_EQ(Code(rc), "00");

    const std::string emf = qvtest::ReadFile(Picture());
    // An EMF header with its first extension takes 108 bytes, so the reads below stay inside the
    // string.
    ASSERT_GE(emf.size(), 108u);
    // Record type 1 is EMR_HEADER, and the word at 40 spells " EMF".
    EXPECT_EQ(U32(emf, 0), 1u);
    EXPECT_EQ(U32(emf, 40), 0x464D4520u);
    // The page: 10 half-width columns of 8 and 3 lines of 16 device units.
    EXPECT_EQ(I32(emf, 8), 0);
    // The bounds include their last unit, hence 10 * 8 - 1 = 79 and 3 * 16 - 1 = 47.
    EXPECT_EQ(I32(emf, 16), 79);
    EXPECT_EQ(I32(emf, 20), 47);
    const auto texts = TextsOf(emf);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "ABCDEFGHI");
    EXPECT_EQ(texts[0].y, 0);
    EXPECT_EQ(texts[1].text, sjis("Ｎ") + "   99");
    EXPECT_EQ(texts[1].y, 16);
    // Nothing but the picture is left in the job's folder.
    EXPECT_EQ(FilesIn(m_meta), std::vector<std::string>{"FORM.emf"});

    const auto journal = ReadJournal(m_journal);
    std::vector<std::string> calls;
    // The entries below are picked by index, so this list of calls is also the key to them: 3 is
    // the first write and 6 the close.
    for (const auto& e : journal) calls.push_back(e.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"ps_open", "ps_set_formatsize", "ps_open", "ps_write",
                                               "ps_get_return_code", "ps_write", "ps_close"}));
    EXPECT_EQ(journal[0].Get("env.FONTFACE"), sjis("ゴシック"));
    EXPECT_EQ(journal[0].Get("env.MEDDIR"), m_defs);
    EXPECT_EQ(journal[0].Get("word"), "null");
    EXPECT_EQ(journal[1].Get("lines"), "3");
    EXPECT_EQ(journal[1].Get("columns"), "10");
    EXPECT_EQ(journal[2].Get("word"), "7");
    EXPECT_EQ(journal[3].Get("data"), data);
    EXPECT_EQ(journal[3].Get("name"), "@ALLF");
    EXPECT_EQ(journal[6].Get("picture"), Picture());
    // A job that never got a form closes with 1, and a null return code pointer is accepted.
    EXPECT_EQ(ps_close(second, nullptr), 1);
}

// The rows count from 0 and belong to the drawn texts, so there are fewer of them than writes when
// a band falls off the page.
struct BandCase {
    std::vector<std::pair<int, int>> writes;  // flag, line
    std::vector<int32_t> rows;                // where each band's label is drawn
};

TEST_F(PrintRuntime, PartitionsArePlacedByFlagAndLine) {
    const BandCase cases[] = {
        {{{0, 3}}, {2}},                   // a line position counts from 1
        {{{0, 3}, {0, 0}}, {2, 3}},        // line 0: the next line
        {{{0, 3}, {1, 2}}, {2, 5}},        // flag 1 skips lines first
        {{{1, 0}, {1, 0}}, {0, 1}},        //
        {{{0, 2}, {0, 40}, {0, 0}}, {1}},  // off the page: not drawn
    };
    // Replaces the small definition from SetUp, on which row 5 would not exist.
    WriteDefinition("FORM.PMD", 20, 40);
    const std::string comment = sjis("明細行");
    for (const BandCase& c : cases) {
        const uint32_t job = OpenForm(4);
        for (size_t i = 0; i < c.writes.size(); ++i) {
            char group[88] = {};
            const std::string name = "G" + std::to_string(i);
            std::memcpy(group, name.data(), name.size());
            std::memcpy(group + 7, comment.data(), comment.size());
            ps_write_partition(job, group, c.writes[i].first, static_cast<uint16_t>(c.writes[i].second),
                               "XXXX");
            // A band that is off the page also reports "00"; only its text is missing from the
            // picture.
            EXPECT_EQ(Code(ps_get_return_code(job)), "00");
        }
        ASSERT_EQ(ps_close(job, nullptr), 0);
        const auto texts = TextsOf(qvtest::ReadFile(Picture()));
        ASSERT_EQ(texts.size(), c.rows.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].y, c.rows[i] * 16);
            // The label is the two-character group name, one separating character and the comment
            // from byte 7 of the group, so the comment starts at 3.
            EXPECT_EQ(texts[i].text.substr(3), comment);
        }
    }
    const auto parts = JournalCalls(ReadJournal(m_journal), "ps_write_partition");
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].Get("group"), "G0");
    EXPECT_EQ(parts[0].Get("flag"), "0");
    EXPECT_EQ(parts[0].Get("line"), "3");
}

// A group whose line mode is line feeds gets its line as a count of feeds
// after the previous band, even with flag 0.
TEST_F(PrintRuntime, AGroupPlacedByLineFeedsFollowsThePreviousBand) {
    struct Write {
        uint8_t mode;
        uint16_t line;
    };
    const Write writes[] = {{2, 3}, {KCPRINT_LINE_MODE_FEED, 1}, {KCPRINT_LINE_MODE_FEED, 2}, {0xFF, 8}};
    const int32_t rows[] = {2, 3, 5, 7};
    WriteDefinition("FORM.PMD", 20, 40);
    const uint32_t job = OpenForm(4);
    for (const Write& w : writes) {
        char group[88] = {};
        std::memcpy(group, "G", 1);
        group[KCPRINT_GROUP_LINE_MODE_OFFSET] = static_cast<char>(w.mode);
        ps_write_partition(job, group, 0, w.line, "XXXX");
        EXPECT_EQ(Code(ps_get_return_code(job)), "00");
    }
    ASSERT_EQ(ps_close(job, nullptr), 0);
    const auto texts = TextsOf(qvtest::ReadFile(Picture()));
    ASSERT_EQ(texts.size(), std::size(rows));
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].y, rows[i] * 16) << i;
}

// A job with a form but no data is a success: the picture exists and holds no text.
TEST_F(PrintRuntime, AJobWithoutWritesLeavesTheEmptyForm) {
    const uint32_t job = OpenForm(4);
    EXPECT_EQ(ps_close(job, nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(Picture()));
    EXPECT_TRUE(TextsOf(qvtest::ReadFile(Picture())).empty());
}

TEST_F(PrintRuntime, AnEarlierPictureNeverPassesForAFailedJob) {
    // A failed write, and a definition that cannot be found.
    for (const char* form : {"FORM", "GONE"}) {
        SCOPED_TRACE(form);
        const std::string stale = m_meta + "/" + form + ".emf";
        // Stands for the output of an earlier run. It must be gone before the close, so that
        // nobody can take it for this job's result.
        qvtest::WriteFile(stale, "stale picture");
        const uint32_t job = ps_open(m_env.c_str(), KCPRINT_MODE_PRINT, nullptr, 0);
        const int result = ps_set_formatsize(job, form, 4);
        // FORM is found and fails at the write without data; GONE is refused with 22 when the form
        // is set, so there is nothing to write to.
        if (result == 0) {
            ps_write(job, 0, "@ALLF", nullptr, 0);
            EXPECT_EQ(Code(ps_get_return_code(job)), "30");
        } else {
            EXPECT_EQ(result, 22);
        }
        EXPECT_FALSE(std::filesystem::exists(stale));
        uint16_t rc = 0;
        EXPECT_EQ(ps_close(job, &rc), 1);
        EXPECT_NE(Code(rc), "00");
        EXPECT_FALSE(std::filesystem::exists(stale));
        EXPECT_TRUE(FilesIn(m_meta).empty());
    }
}

TEST_F(PrintRuntime, ReturnCodesOfRefusedCalls) {
    // No form is set yet, so both kinds of write answer "20".
    const uint32_t job = ps_open(m_env.c_str(), KCPRINT_MODE_DISPLAY, nullptr, 0);
    ps_write(job, 0, "@ALLF", "XXXX", 0);
    EXPECT_EQ(Code(ps_get_return_code(job)), "20");
    char group[88] = {};
    ps_write_partition(job, group, 0, 1, "XXXX");
    EXPECT_EQ(Code(ps_get_return_code(job)), "20");
    // Names that are empty or would lead out of the definitions folder or into another one are
    // refused before any file counts.
    for (const char* name : {"", ".", "..", "../FORM", "sub/FORM"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ps_set_formatsize(job, name, 4), 21);
    }
    EXPECT_EQ(ps_set_formatsize(job, nullptr, 4), 21);
    EXPECT_EQ(ps_set_formatsize(job, "FORM", 0), 21);
    // The refusals above do not spoil the job: a good name and size are still accepted.
    EXPECT_EQ(ps_set_formatsize(job, "FORM", 4), 0);
    ps_write(job, 0, "", "XXXX", 0);
    EXPECT_EQ(Code(ps_get_return_code(job)), "30");
    ps_write_partition(job, nullptr, 0, 1, "XXXX");
    EXPECT_EQ(Code(ps_get_return_code(job)), "31");
    // The return code tells of the latest call only and goes back to "00", while the job itself
    // remembers the failures.
    ps_write(job, 0, "@ALLF", "XXXX", 0);
    EXPECT_EQ(Code(ps_get_return_code(job)), "00");
    // An earlier failure keeps the job from leaving a picture.
    EXPECT_EQ(ps_close(job, nullptr), 1);
    EXPECT_FALSE(std::filesystem::exists(Picture()));

    // A closed or never opened handle.
    for (uint32_t gone : {job, 0u, 99999u}) {
        EXPECT_EQ(Code(ps_get_return_code(gone)), "10");
        EXPECT_EQ(ps_set_formatsize(gone, "FORM", 4), 10);
        uint16_t rc = 0;
        // -1 means that there is no such job, unlike 1 for a job that failed.
        EXPECT_EQ(ps_close(gone, &rc), -1);
        EXPECT_EQ(Code(rc), "10");
    }
}

TEST_F(PrintRuntime, JobsInTheirOwnFoldersDoNotMeet) {
    const std::string other = m_dir.file("job2");
    std::filesystem::create_directories(other);
    const std::string otherEnv = m_dir.file("other.env");
    // Both jobs print the same form, so their pictures have the same file name and only the
    // METAFILE folder keeps them apart.
    qvtest::WriteFile(otherEnv, EnvText(other));
    const uint32_t a = OpenForm(4);
    const uint32_t b = ps_open(otherEnv.c_str(), KCPRINT_MODE_PRINT, nullptr, 0);
    ASSERT_EQ(ps_set_formatsize(b, "FORM", 4), 0);
    ps_write(a, 0, "@ALLF", "AAAA", 0);
    ps_write(b, 0, "@ALLF", "BBBB", 0);
    ASSERT_EQ(ps_close(b, nullptr), 0);
    // The other job has closed and this one has not: its picture appears only at its own close.
    EXPECT_FALSE(std::filesystem::exists(Picture()));
    ASSERT_EQ(ps_close(a, nullptr), 0);
    EXPECT_EQ(TextsOf(qvtest::ReadFile(Picture()))[0].text, "AAAA");
    EXPECT_EQ(TextsOf(qvtest::ReadFile(other + "/FORM.emf"))[0].text, "BBBB");
}

}  // namespace
