// Tests of the runtime's form pictures: the sample application's screen and
// print-form definitions drawn through the definition reader, checked
// against the forms' own descriptions; damaged definitions give the
// placeholder picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "docdata/tests/support_formcompose.h"
#include "emf_picture.h"
#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/qvscreenread.h"
#include "kcprint.h"
#include "outside/kcprint/reader_interface.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "samples/payroll/forms/FormDescription.h"

namespace {

namespace reader = outside::kcprint::reader;
using kcprinttest::Box;
using kcprinttest::Look;
using kcprinttest::Picture;
using payroll_forms::FieldKind;
using payroll_forms::FormDescription;
using payroll_forms::FormItem;

// The runtime's copy of the reader's records must be the reader's own.
TEST(ReaderRecords, MatchTheReadersInterface) {
    static_assert(sizeof(reader::InputBlock) == sizeof(tagINMEDPB));
    static_assert(offsetof(reader::InputBlock, targetCode) == offsetof(tagINMEDPB, targetCode));
    static_assert(offsetof(reader::InputBlock, flags) == offsetof(tagINMEDPB, flags));
    static_assert(offsetof(reader::InputBlock, size) == offsetof(tagINMEDPB, size));
    static_assert(sizeof(reader::MemoryBlock) == sizeof(tagMEMORYPB));
    static_assert(offsetof(reader::MemoryBlock, sections) == offsetof(tagMEMORYPB, sections));
    static_assert(offsetof(reader::MemoryBlock, blocks) == offsetof(tagMEMORYPB, blocks));
    static_assert(sizeof(reader::MessageBlock) == sizeof(tagMSGPB));
    static_assert(sizeof(reader::Section) == sizeof(tagMEDSECT));
    static_assert(sizeof(reader::Block) == sizeof(tagMEDBLOCK));
    static_assert(reader::kSectionEntries == FCR_SECT_ENTRIES && reader::kReadSections == FCR_READ_SECTS);
    static_assert(reader::kBlockEntries == FCR_BLOCK_ENTRIES && reader::kSections == FCR_SECTIONS);
    SUCCEED();
}

// The flag that asks for a Unicode definition, and the reader's answer to
// one read without it, are the reader's own.
TEST(ReaderRecords, TheUnicodeFlagAndItsRefusalAreTheReaders) {
    qvtest::TempDir dir;
    const std::string path = dir.file("UNI.pmu");
    medfixture::WriteFile(path, "level 0\nkind 5\ncode 5\nunicode\n");
    for (const uint8_t flags : {uint8_t(0), reader::kUnicodeExpected}) {
        SCOPED_TRACE(int(flags));
        tagMEDSECT sections[FCR_SECT_ENTRIES] = {};
        tagMEDBLOCK blocks[FCR_BLOCK_ENTRIES] = {};
        tagMEMORYPB memory{};
        memory.sections = sections;
        memory.blocks = blocks;
        memory.buildTables = 1;
        memory.addressMode = 1;
        memory.releaseMode = 2;
        tagMSGPB message{};
        message.quiet = 1;
        std::string name = path;
        tagINMEDPB input{};
        input.name = name.data();
        input.halfSubst = "?";
        input.fullSubst = "\x81\x48";
        input.targetCode = 4;
        input.openMode = 1;
        input.flags = flags;
        const int rc = fcrmain(&input, &memory, &message, 1);
        if (flags == 0) {
            EXPECT_EQ(rc, reader::kErrKind);
        } else {
            EXPECT_GE(rc, 0);
            EXPECT_EQ(input.level, 1);
        }
        fcmfree(&memory, &message, 2);
    }
}

FormDescription Description(const std::string& name) {
    std::ifstream in(std::string(PAYROLL_FORMS_SOURCE) + "/" + name + ".txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return FormDescription::Parse(text.str());
}

// Each field of the record in order, with where its occurrence is drawn.
struct Occurrence {
    const FormItem* field;
    int line;  // from 1
    std::string data;
};

// A record whose fields each hold a byte of their own (after the five-byte
// control area), so that a field drawn from the wrong place shows.
std::string SampleRecord(const FormDescription& form, std::vector<Occurrence>* fields) {
    std::string record;
    int n = 0;
    auto add = [&](const FormItem& f, int line) {
        const char fillByte = static_cast<char>('A' + n++ % 26);
        const std::string data(static_cast<size_t>(f.Bytes()), fillByte);
        record += std::string(5, '\0') + data;
        fields->push_back({&f, line, data});
    };
    for (const FormItem& it : form.Items()) {
        if (it.type == FormItem::Field) add(it, it.line);
        if (it.type != FormItem::Repeat) continue;
        for (int k = 0; k < it.count; ++k)
            for (const FormItem& f : it.fields) add(f, f.line + k * it.step);
    }
    EXPECT_EQ(static_cast<int>(record.size()), form.RecordLength());
    return record;
}

// The texts of a form outside its repeats.
std::vector<const FormItem*> Texts(const FormDescription& form) {
    std::vector<const FormItem*> out;
    for (const FormItem& it : form.Items())
        if (it.type == FormItem::Text) out.push_back(&it);
    return out;
}

class FormPictures : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_meta); }

    void WriteEnv(const std::string& defs, const std::string& suffix, bool print) const {
        const std::string font = platform::text::sjis("ゴシック");
        qvtest::WriteFile(m_env, "MEDDIR \"" + defs + "\"\r\nMEDSUF " + suffix + "\r\nMEDIADIR \"" +
                                     m_dir.str() + "/DEFAULT\"\r\nMETAOUT M\r\nMETAFILE \"" + m_meta +
                                     "\"\r\n" + (print ? "PRTFONT FAC\r\nFONTFACE \"" : "WDFONTNAME \"") +
                                     font + "\"\r\nEDITPAT N\r\n");
    }

    // A screen job as the form control runs it: the whole-form record twice.
    std::string RunScreen(const std::string& defs, const std::string& name, const std::string& record,
                          int* formatResult = nullptr, std::string* rc = nullptr) {
        WriteEnv(defs, "smd", false);
        const uint32_t job = ps_open(m_env.c_str(), KCPRINT_MODE_DISPLAY, nullptr, 0);
        EXPECT_NE(job, 0u);
        const int result = ps_set_formatsize(job, name.c_str(), static_cast<int>(record.size()));
        if (formatResult) *formatResult = result;
        ps_write(job, 0, "@ALLF", record.data(), 0);
        ps_write(job, 0, "@ALLF", record.data(), 0);
        uint16_t code = 0;
        ps_close(job, &code);
        if (rc) *rc = std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
        const std::string path = m_meta + "/" + name + ".emf";
        return std::filesystem::exists(path) ? qvtest::ReadFile(path) : std::string();
    }

    qvtest::TempDir m_dir;
    std::string m_meta = m_dir.file("job");
    std::string m_env = m_dir.file("dsptemp.env");
};

TEST_F(FormPictures, ScreensShowLiteralsAndFieldsWhereTheDefinitionPutsThem) {
    for (const char* name : {"SALFMT10", "SALFMT30"}) {
        SCOPED_TRACE(name);
        const FormDescription form = Description(name);
        std::vector<Occurrence> fields;
        const std::string record = SampleRecord(form, &fields);
        const Picture picture(RunScreen(PAYROLL_FORMS_DIR, name, record));
        // Half-width columns of 8, lines of 16 device units.
        EXPECT_EQ(picture.right, form.Columns() * 8 - 1);
        EXPECT_EQ(picture.bottom, form.Lines() * 16 - 1);
        for (const FormItem* t : Texts(form))
            EXPECT_EQ(picture.At((t->column - 1) * 8, (t->line - 1) * 16), std::vector<std::string>{t->text})
                << "text on line " << t->line << " column " << t->column;
        for (const Occurrence& o : fields) {
            const int x = (o.field->column - 1) * 8, y = (o.line - 1) * 16;
            EXPECT_TRUE(picture.HasBox({x, y, x + o.field->Width() * 8 - 1, y + 15}))
                << o.field->key << " on line " << o.line;
            EXPECT_EQ(picture.At(x, y), std::vector<std::string>{o.data})
                << o.field->key << " on line " << o.line;
        }
        size_t texts = Texts(form).size() + fields.size();
        EXPECT_EQ(picture.texts.size(), texts);
        EXPECT_TRUE(picture.lines.empty());
    }
}

struct Band {
    const char* group;
    int flag;
    uint16_t line;
    int row;  // where the group's first line is drawn, from 0
};

TEST_F(FormPictures, PrintFormGroupsAreDrawnAtTheLinesTheCallerChose) {
    const FormDescription form = Description("SALFMT40");
    std::vector<Occurrence> fields;
    const std::string record = SampleRecord(form, &fields);
    WriteEnv(PAYROLL_FORMS_DIR, "pmd", true);
    // The heading at line 1, two detail lines and the total line, each on
    // the next line; then a detail line 3 lines further down.
    const Band bands[] = {{"GRP001", 0, 1, 0},
                          {"GRP002", 1, 0, 4},
                          {"GRP002", 0, 0, 5},
                          {"GRP003", 1, 0, 6},
                          {"GRP002", 1, 3, 10}};
    const uint32_t job = ps_open(m_env.c_str(), KCPRINT_MODE_PRINT, nullptr, 0);
    ASSERT_EQ(ps_set_formatsize(job, "SALFMT40", static_cast<int>(record.size())), 0);
    for (const Band& b : bands) {
        char group[88] = {};
        std::memcpy(group, b.group, 6);
        ps_write_partition(job, group, b.flag, b.line, record.data());
        EXPECT_EQ(ps_get_return_code(job), KCPRINT_RC_OK);
    }
    ASSERT_EQ(ps_close(job, nullptr), 0);
    const Picture picture(qvtest::ReadFile(m_meta + "/SALFMT40.emf"));

    // 1/240 inch: lines of 40 (6 an inch), columns of 24 (10 an inch).
    EXPECT_EQ(picture.right, form.Columns() * 24 - 1);
    EXPECT_EQ(picture.bottom, form.Lines() * 40 - 1);
    const auto& groups = form.Groups();
    size_t expectedTexts = 0;
    for (const Band& b : bands) {
        SCOPED_TRACE(std::string(b.group) + " at row " + std::to_string(b.row));
        int group = 0;
        while (groups[size_t(group)].name != b.group) ++group;
        int first = 1000;
        for (const FormItem& it : form.Items())
            if (it.group == group) first = std::min(first, it.line);
        for (const FormItem& it : form.Items()) {
            if (it.group != group) continue;
            const int x = (it.column - 1) * 24, y = (b.row + it.line - first) * 40;
            ++expectedTexts;
            if (it.type == FormItem::Text) {
                EXPECT_EQ(picture.At(x, y), std::vector<std::string>{it.text}) << "line " << it.line;
                continue;
            }
            EXPECT_TRUE(picture.HasBox({x, y, x + it.Width() * 24 - 1, y + 39})) << it.key;
            for (const Occurrence& o : fields) {
                if (o.field != &it) continue;
                EXPECT_EQ(picture.At(x, y), std::vector<std::string>{o.data}) << it.key;
            }
        }
    }
    EXPECT_EQ(picture.texts.size(), expectedTexts);
}

// Numeric fields show their digits as their edit words do.
TEST_F(FormPictures, NumericFieldsShowTheirEdit) {
    struct Case {
        const char* key;
        const char* digits;
        const char* shown;
    };
    const Case cases[] = {
        {"PAGENO", "0012", "  12"},              // zero suppression
        {"BASPAY", "001234567", "  1,234,567"},  // and commas
        {"SPCPAY", "000000000", "          0"},  // the last digit stays
        {"OVTHRS", "12345", "12,345"},           // as wide as its columns
        {"OVTRAT", "12A456789", "12A456789"},    // not digits: as it is
    };
    const FormDescription form = Description("SALFMT40");
    std::vector<Occurrence> fields;
    std::string record = SampleRecord(form, &fields);
    size_t at = 0;
    std::map<std::string, size_t> offsets;
    for (const Occurrence& o : fields) {
        offsets[o.field->key] = at + 5;
        at += 5 + o.data.size();
    }
    for (const Case& c : cases) record.replace(offsets.at(c.key), std::strlen(c.digits), c.digits);
    WriteEnv(PAYROLL_FORMS_DIR, "pmd", true);
    const uint32_t job = ps_open(m_env.c_str(), KCPRINT_MODE_PRINT, nullptr, 0);
    ASSERT_EQ(ps_set_formatsize(job, "SALFMT40", static_cast<int>(record.size())), 0);
    for (const char* g : {"GRP001", "GRP002"}) {
        char group[88] = {};
        std::memcpy(group, g, 6);
        ps_write_partition(job, group, 1, 0, record.data());
    }
    ASSERT_EQ(ps_close(job, nullptr), 0);
    const Picture picture(qvtest::ReadFile(m_meta + "/SALFMT40.emf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (const Occurrence& o : fields) {
            if (o.field->key != c.key) continue;
            EXPECT_EQ(picture.At((o.field->column - 1) * 24, (o.field->line - 1) * 40),
                      std::vector<std::string>{c.shown});
        }
    }
}

// Composed screens, plain and extended index form: literals, fields, key-mat
// fields and media areas at their places; each field shows its own bytes
// (the three-byte control area of a shared attribute area in front); the
// looks the field definitions give.
TEST_F(FormPictures, ComposedScreensDrawTheirItemTableWithTheLooksItGives) {
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        formcompose::Screen screen = formcompose::Sample(12, 0x00, extended);
        // CODE01 high and red, NAME01 not displayed, MEMO01 reversed, AMNT01
        // underlined.
        screen.items[2].display |= 0x0100;
        screen.items[3].display |= 0x0200;
        // The graph's area holds a line drawing: a ruled box.
        screen.media[1].format = 8;
        const std::string defs = m_dir.file(extended ? "ext" : "plain");
        std::filesystem::create_directories(defs);
        formcompose::Write(defs + "/SCRN01.smd", screen);

        // Flat records: each in turn, as often as it repeats.
        std::string record;
        std::map<std::string, std::string> data;
        char fillByte = 'A';
        for (const formcompose::Record& r : screen.records) {
            const std::string bytes(r.length, fillByte++);
            if (!data.count(r.name)) data[r.name] = bytes;
            for (int k = 0; k < std::max<int>(1, r.repeat); ++k)
                if (r.type != 0x10) record += std::string(3, '\0') + bytes;
        }
        const Picture picture(RunScreen(defs, "SCRN01", record));
        ASSERT_EQ(picture.right, 80 * 8 - 1);
        size_t expectedTexts = 0;
        for (const formcompose::Item& it : screen.items) {
            SCOPED_TRACE(it.name);
            const int x = it.column * 8, y = it.line * 16;
            if (it.cls == 0x40) {
                EXPECT_EQ(picture.At(x, y), std::vector<std::string>{it.literal});
                ++expectedTexts;
                continue;
            }
            const int width = it.width ? it.width : it.length;
            EXPECT_TRUE(picture.HasBox({x, y, x + width * 8 - 1, y + 15}));
            EXPECT_EQ(picture.At(x, y), std::vector<std::string>{data[it.name].substr(0, size_t(width))});
            ++expectedTexts;
        }
        for (const formcompose::Media& m : screen.media) {
            SCOPED_TRACE(m.name);
            const int x = m.column * 8, y = m.line * 16;
            // Solid for a line drawing, dashed for other media.
            EXPECT_EQ(picture.PenOf({x, y, x + m.width * 8 - 1, y + m.rows * 16 - 1}), m.format == 8 ? 0 : 1);
            // An area without a text length has no data to show.
            if (m.textLength == 0) {
                EXPECT_TRUE(picture.At(x, y).empty());
                continue;
            }
            EXPECT_EQ(picture.At(x, y), std::vector<std::string>{data[m.name].substr(0, m.width)});
            ++expectedTexts;
        }
        EXPECT_EQ(picture.texts.size(), expectedTexts);

        // Split into areas with ruled borders: a left area of 3 columns, a
        // top area of 10 lines and a bottom area from line 5; the line
        // drawing ruled on each of its inner line boundaries.
        std::vector<Box> rules = picture.lines;
        std::sort(rules.begin(), rules.end());
        std::vector<Box> expectedRules = {{0, 64, 639, 64}, {0, 160, 639, 160}, {24, 0, 24, 383}};
        const formcompose::Media& graph = screen.media[1];
        for (int k = 1; k < graph.rows; ++k)
            expectedRules.push_back({graph.column * 8, (graph.line + k) * 16,
                                     (graph.column + graph.width) * 8 - 1, (graph.line + k) * 16});
        std::sort(expectedRules.begin(), expectedRules.end());
        EXPECT_EQ(rules, expectedRules);

        const Look code = picture.looks.at({10 * 8, 2 * 16});
        EXPECT_EQ(code.weight, 700);
        EXPECT_EQ(code.color, 0x0000C8u);
        EXPECT_EQ(code.height, 16);
        const Look memo = picture.looks.at({10 * 8, 4 * 16});
        EXPECT_EQ(memo.color, 0xFFFFFFu);
        // The field's area filled (a rectangle one unit larger than the fill).
        EXPECT_TRUE(
            std::count(picture.fills.begin(), picture.fills.end(), Box{80, 64, 80 + 30 * 8 + 1, 64 + 17}));
        const Look name = picture.looks.at({10 * 8, 3 * 16});
        EXPECT_EQ(name.color, 0xA0A0A0u);
        const Look amount = picture.looks.at({10 * 8, 5 * 16});
        EXPECT_TRUE(amount.underline);
        EXPECT_EQ(amount.weight, 400);
        EXPECT_EQ(amount.color, 0u);
    }
}

// A composed print form of 8 lines an inch: each line 30/240 inch high,
// columns of 24; its literals from the extra data.
TEST_F(FormPictures, ComposedPrintFormKeepsItsLinePitch) {
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        const formcompose::Screen form = formcompose::PrintSample(1, 0x00, extended);
        const std::string defs = m_dir.file(extended ? "pext" : "pplain");
        std::filesystem::create_directories(defs);
        formcompose::Write(defs + "/PRTFRM.pmd", form);
        WriteEnv(defs, "pmd", true);
        const uint32_t job = ps_open(m_env.c_str(), KCPRINT_MODE_PRINT, nullptr, 0);
        ASSERT_EQ(ps_set_formatsize(job, "PRTFRM", 600), 0);
        const std::string record(600, '7');
        ps_write(job, 0, "@ALLF", record.data(), 0);
        ASSERT_EQ(ps_close(job, nullptr), 0);
        const Picture picture(qvtest::ReadFile(m_meta + "/PRTFRM.emf"));
        EXPECT_EQ(picture.bottom, form.lines * 30 - 1);
        EXPECT_EQ(picture.right, form.columns * 24 - 1);
        int literals = 0;
        for (const formcompose::Item& it : form.items) {
            SCOPED_TRACE(it.name);
            const int x = it.column * 24, y = it.line * 30;
            if ((it.block->b.at(2) & 0xF0) == 0x40) {
                EXPECT_EQ(picture.At(x, y), std::vector<std::string>{platform::text::FromUtf8(it.literal)});
                EXPECT_EQ(picture.looks.at({x, y}).height, 30);
                ++literals;
                continue;
            }
            const int width = it.width ? it.width : it.length;
            const int right = x + std::min(width, form.columns - it.column) * 24 - 1;
            EXPECT_TRUE(picture.HasBox({x, y, right, y + 29}));
        }
        EXPECT_EQ(literals, 5);
        // The amount's colour code 8: red.
        EXPECT_EQ(picture.looks.at({20 * 24, 10 * 30}).color, 0x0000C8u);
        EXPECT_EQ(picture.looks.at({60 * 24, 0}).color, 0u);
    }
}

// Damaged copies of a real definition: cut short or with bytes overwritten.
TEST_F(FormPictures, ADamagedDefinitionGivesThePlaceholderNeverACrash) {
    const std::string defs = m_dir.file("defs");
    std::filesystem::create_directories(defs);
    const std::string good = qvtest::ReadFile(std::string(PAYROLL_FORMS_DIR) + "/SALFMT10.smd");
    ASSERT_GT(good.size(), 1024u);
    const std::string record = "DATA";

    // Cut within the first section: the header's extent is still there.
    qvtest::WriteFile(defs + "/CUT.smd", good.substr(0, 300));
    int result = -1;
    std::string rc;
    const Picture cut(RunScreen(defs, "CUT", record, &result, &rc));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rc, "00");
    EXPECT_EQ(cut.bottom, 24 * 16 - 1);
    EXPECT_EQ(cut.At(0, 0), std::vector<std::string>{"DATA"});

    // Too short for an extent: the definition cannot be had.
    qvtest::WriteFile(defs + "/STUB.smd", good.substr(0, 20));
    EXPECT_TRUE(RunScreen(defs, "STUB", record, &result, &rc).empty());
    EXPECT_EQ(result, 22);

    // Repeats within repeats of fields without bytes: a record that never
    // grows, walked within bounds.
    formcompose::Screen nested = formcompose::Sample(1, 0x00, false);
    nested.headerBytes[28] = 0;  // no control areas
    nested.records.clear();
    for (uint8_t level = 1; level <= 3; ++level) {
        formcompose::Record r;
        r.name = "REP00" + std::to_string(level);
        r.level = level;
        r.type = level < 3 ? 0x10 : 0x00;
        r.flags = level < 3 ? 0x02 : 0x00;
        r.repeat = 60000;
        nested.records.push_back(r);
    }
    formcompose::Write(defs + "/NEST.smd", nested);
    const Picture nest(RunScreen(defs, "NEST", record, &result, &rc));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rc, "00");
    EXPECT_EQ(nest.At(0, 0), std::vector<std::string>{"DATA"});

    // A field repeated far beyond the form: its first occurrence alone.
    formcompose::Screen far = formcompose::Sample(1, 0x00, false);
    formcompose::AddRecords(far);
    far.records.resize(1);  // CODE01, at line 2 column 10
    far.records[0].repeat = 60000;
    far.records[0].w10 = 60000;
    formcompose::Write(defs + "/FAR.smd", far);
    std::string farRecord;
    for (int k = 0; k < 60000; ++k) farRecord += std::string(3, '\0') + "12345";
    const Picture farPicture(RunScreen(defs, "FAR", farRecord, &result, &rc));
    EXPECT_EQ(rc, "00");
    // Five columns: too narrow for the commas of its edit.
    EXPECT_EQ(farPicture.At(10 * 8, 2 * 16), std::vector<std::string>{"12345"});
    EXPECT_EQ(farPicture.At(10 * 8, 3 * 16), std::vector<std::string>{});

    // Bytes overwritten all over the file: a picture every time.
    for (size_t at = 16; at < good.size(); at += 61) {
        for (char value : {'\xFF', '\x00', '\x7F'}) {
            std::string bad = good;
            bad[at] = value;
            bad[std::min(at + 1, bad.size() - 1)] = value;
            qvtest::WriteFile(defs + "/BAD.smd", bad);
            const std::string emf = RunScreen(defs, "BAD", record, &result, &rc);
            ASSERT_EQ(result, 0) << "byte " << at;
            EXPECT_EQ(rc, "00") << "byte " << at;
            EXPECT_FALSE(emf.empty()) << "byte " << at;
        }
    }
}

}  // namespace
