// Tests of the runtime's pictures of the form kinds beyond plain screens and
// print forms: forms of the form-design product, Unicode (UTF-32)
// definitions, overlays, image fields, rules inside line-drawing and table
// media and rectangle records, each composed from its tables and checked
// against them; damaged copies never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "docdata/tests/support_formcompose.h"
#include "emf_picture.h"
#include "kcprint.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using formcompose::Attribute;
using formcompose::Block;
using kcprinttest::Box;
using kcprinttest::Picture;
using platform::text::sjis;

// Pen styles of the picture.
constexpr int kSolid = 0, kDash = 1, kDot = 2, kDashDot = 3;

formcompose::Item FormItem(const char* name, uint16_t line, uint16_t column, uint16_t length, Block block,
                           uint16_t width = 0) {
    formcompose::Item it;
    it.name = name;
    it.line = line;
    it.column = column;
    it.length = length;
    it.width = width;
    it.block = std::move(block);
    return it;
}

formcompose::Item Literal(const char* name, uint16_t line, uint16_t column, const char* text, Block block,
                          uint16_t width = 0) {
    formcompose::Item it = FormItem(name, line, column, 0, std::move(block), width);
    it.literal = text;
    return it;
}

formcompose::Record Field(const char* name, uint8_t type, uint16_t length) {
    formcompose::Record r;
    r.name = name;
    r.type = type;
    r.length = length;
    return r;
}

formcompose::Media Area(const char* name, uint16_t line, uint16_t column, uint16_t rows, uint16_t width,
                        uint8_t format, uint8_t flags, uint16_t textLength) {
    formcompose::Media m;
    m.name = name;
    m.line = line;
    m.column = column;
    m.rows = rows;
    m.width = width;
    m.format = format;
    m.flags = flags;
    m.textLength = textLength;
    return m;
}

// A print form of 30 lines of 80 columns, 6 lines and 10 columns an inch
// (lines of 40, columns of 24 device units), without control areas.
formcompose::Screen PrintForm(uint8_t kind) {
    formcompose::Screen s;
    s.form = true;
    s.kind = kind;
    s.key = "PRTFRM";
    s.lines = 30;
    s.columns = 80;
    s.headerBytes = {{28, 0x80}, {63, 0}};
    return s;
}

// A form of the form-design product in millimetres, a page form: 11906 by
// 8400 (1/1440 inch), lines of 1/6 inch. Its items:
//   TITLE1  a national literal of 16 points, bold, red, font 2, baseline at 1200
//   PRICE1  a numeric of 10.5 points, zero suppression and commas, font 1,
//           colour 0 of the table, four times in rows of two
//   NAME01  a national field of 12 points, underlined, colour 1 of the table
//   ZIP001, IDNM01  a postal code and an ID item (not on the page)
//   NOTE01  an alphanumeric rectangle item, its lines from the top
//   LIT003  a rectangle literal, its lines on the bottom margin
//   BAR001  a range barcode of its own extent
//   LOGO01  an image of file-name data
formcompose::Screen DesignForm() {
    formcompose::Screen s;
    s.form = true;
    s.kind = 0x80 | 5;
    s.extended = true;
    s.key = "QLTFRM";
    s.lines = 8400;
    s.columns = 11906;
    s.headerBytes = {{28, 0x00}, {36, 0x08}, {258, 1}, {896, 0x10}};
    s.headerWords = {{256, 240}};
    s.fonts = {{1, "明朝"}, {2, "ゴシック"}};
    s.colors = {{10, 20, 30}, {0, 0, 255}};

    Block title = Attribute(36, 0x40, 3);
    title.Byte(6, 8).Byte(14, 0x02).Byte(15, 2).Word(22, 160);
    s.items.push_back(Literal("TITLE1", 1200, 4320, "納品書", title, 2880));
    Block price = Attribute(32, 0x20, 1);
    price.Byte(6, 0x80 | 0).Word(8, 0xC000).Byte(15, 1).Word(22, 105);
    s.items.push_back(FormItem("PRICE1", 2400, 1440, 7, price, 1440));
    Block name = Attribute(36, 0x20, 3);
    name.Byte(6, 0x80 | 1).Byte(14, 0x40).Byte(15, 1).Word(22, 120);
    s.items.push_back(FormItem("NAME01", 3600, 1440, 20, name, 4320));
    formcompose::Item zip = FormItem("ZIP001", 600, 600, 7, Attribute(36, 0x20, 6), 1440);
    zip.extra = Block(6);
    s.items.push_back(zip);
    s.items.push_back(FormItem("IDNM01", 600, 9000, 8, Attribute(36, 0x20, 8), 1440));
    Block note = Attribute(36, 0x20, 2);
    note.Byte(15, 1).Byte(18, 0x08).Word(22, 100);
    formcompose::Item box = FormItem("NOTE01", 4800, 720, 60, note);
    box.rectangle = 0;
    s.items.push_back(box);
    Block stamp = Attribute(36, 0x40, 3);
    stamp.Byte(15, 2).Byte(18, 0x00).Word(22, 105).Word(30, formcompose::RectangleRef(1));
    s.items.push_back(Literal("LIT003", 6000, 7200, "受領印", stamp));
    formcompose::Item bar = FormItem("BAR001", 7200, 720, 13, Attribute(36, 0x20, 14));
    bar.extra = Block(12);
    bar.extra->Byte(1, 2).Word(2, 720).Word(4, 2880);
    s.items.push_back(bar);
    s.media.push_back(Area("LOGO01", 360, 8640, 720, 2160, 128, 0x01, 12));

    // Height, width, top, bottom, left and right margins, line height.
    Block r0(48);
    r0.Byte(2, 0x20).Word(20, 1440).Word(22, 4320).Word(24, 72).Word(26, 72).Word(28, 144).Word(30, 144).Word(
        32, 240);
    Block r1(48);
    r1.Byte(2, 0x20).Word(20, 720).Word(22, 1440).Word(24, 72).Word(26, 72).Word(28, 72).Word(30, 72).Word(
        32, 200);
    s.rectangles = {r0, r1};

    formcompose::Record prices = Field("PRICE1", 1, 7);
    prices.repeat = 4;
    prices.direction = 1;
    prices.w10 = 1440;  // 1/720 inch
    prices.w12 = 360;
    prices.w14 = 2;
    s.records = {prices,
                 Field("NAME01", 2, 20),
                 Field("ZIP001", 0, 7),
                 Field("IDNM01", 0, 8),
                 Field("NOTE01", 0, 60),
                 Field("BAR001", 0, 13),
                 Field("LOGO01", 0, 12)};
    return s;
}

// The sample record of DesignForm, field by field in record order.
struct DesignData {
    std::vector<std::string> prices = {"0012345", "0000007", "1234567", "0000000"};
    std::string name = sjis("山田商店") + std::string(12, ' ');
    std::string note = std::string(40, 'C') + std::string(20, 'D');
    std::string bar = "4901234567894";

    std::string Record() const {
        std::string r;
        for (const std::string& p : prices) r += p;
        r += name + "1000001" + "12345678" + note + bar + std::string("LOGO.BMP\0\0\0\0", 12);
        return r;
    }
};

class FormKinds : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_meta);
        std::filesystem::create_directories(m_defs);
    }

    void WriteEnv(const std::string& suffix, bool print, bool overlays) const {
        std::string text = "MEDDIR \"" + m_defs + "\"\r\nMEDSUF " + suffix + "\r\nMEDIADIR \"" + m_dir.str() +
                           "/DEFAULT\"\r\nMETAOUT M\r\nMETAFILE \"" + m_meta + "\"\r\n";
        text += print ? "PRTFONT FAC\r\nFONTFACE \"" : "WDFONTNAME \"";
        text += sjis("ゴシック") + "\"\r\nEDITPAT Y\r\n";
        if (overlays) text += "OVLPDIR \"" + m_defs + "\"\r\nOVLPSUF OVD\r\n";
        qvtest::WriteFile(m_env, text);
    }

    // One job over a composed definition: the calls, then the picture (empty
    // when none was left) and the job's final code.
    std::string Run(const std::string& file, const std::string& record, bool print,
                    const std::function<void(uint32_t)>& writes, bool overlays = false) {
        const std::string name = file.substr(0, file.find('.'));
        WriteEnv(file.substr(file.find('.') + 1), print, overlays);
        const uint32_t job =
            ps_open(m_env.c_str(), print ? KCPRINT_MODE_PRINT : KCPRINT_MODE_DISPLAY, nullptr, 0);
        EXPECT_NE(job, 0u);
        m_format = ps_set_formatsize(job, name.c_str(), static_cast<int>(record.size()));
        writes(job);
        uint16_t code = 0;
        ps_close(job, &code);
        m_rc = std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
        const std::string path = m_meta + "/" + name + ".emf";
        return std::filesystem::exists(path) ? qvtest::ReadFile(path) : std::string();
    }
    std::string Whole(const std::string& file, const std::string& record, bool print, const char* control,
                      bool overlays = false) {
        return Run(
            file, record, print,
            [&](uint32_t job) {
                ps_write(job, 0, control, record.data(), 0);
                ps_write(job, 0, control, record.data(), 0);
            },
            overlays);
    }
    void Compose(const std::string& file, const formcompose::Screen& s) const {
        formcompose::Write(m_defs + "/" + file, s);
    }

    qvtest::TempDir m_dir;
    std::string m_meta = m_dir.file("job");
    std::string m_defs = m_dir.file("defs");
    std::string m_env = m_dir.file("prttemp.env");
    int m_format = -1;
    std::string m_rc;
};

// A page form of the form-design product: every item in its own box at the
// definition's lengths (1/1440 inch, drawn in 1/240 inch), its text as high
// as its size, in the face and colour the definition's tables give.
TEST_F(FormKinds, DesignFormItemsStandInTheirBoxes) {
    Compose("QLTFRM.pmd", DesignForm());
    const DesignData data;
    const Picture picture(Whole("QLTFRM.pmd", data.Record(), true, "PAGE"));
    ASSERT_EQ(m_rc, "00");
    ASSERT_EQ(m_format, 0);
    EXPECT_EQ(picture.right, 11906 / 6 - 1);
    EXPECT_EQ(picture.bottom, 8400 / 6 - 1);

    // The title: its top is its baseline less its height (16 points are
    // 320/1440 inch), plus 2.
    const int titleTop = (1200 - 320 + 2) / 6;
    EXPECT_EQ(picture.At(4320 / 6, titleTop), std::vector<std::string>{sjis("納品書")});
    const auto& title = picture.looks.at({4320 / 6, titleTop});
    EXPECT_EQ(title.height, 320 / 6);
    EXPECT_EQ(title.weight, 700);
    EXPECT_EQ(title.face, sjis("ゴシック"));
    EXPECT_EQ(title.color, 0x0000C8u);  // red

    // The prices in rows of two: across by 2 x 1440/720, down by 2 x 360/720
    // of an inch; 10.5 points high, their area of 1440/1440 inch holds 13
    // half-width characters of 35 units' height.
    struct Price {
        int dx, dy;
        const char* shown;
    };
    const Price prices[] = {{0, 0, "       12,345"},
                            {480, 0, "            7"},
                            {0, 120, "    1,234,567"},
                            {480, 120, "            0"}};
    const int priceTop = (2400 - 210 + 2) / 6;
    for (const Price& p : prices) {
        SCOPED_TRACE(p.shown);
        const int x = 240 + p.dx, y = priceTop + p.dy;
        EXPECT_TRUE(picture.HasBox({x, y, x + 239, y + 34}));
        EXPECT_EQ(picture.At(x, y), std::vector<std::string>{p.shown});
        EXPECT_EQ(picture.looks.at({x, y}).face, sjis("明朝"));
        EXPECT_EQ(picture.looks.at({x, y}).color, 0x1E140Au);  // 10, 20, 30 of the table
    }

    const int nameTop = (3600 - 240 + 2) / 6;
    EXPECT_EQ(picture.At(240, nameTop), std::vector<std::string>{data.name});
    EXPECT_TRUE(picture.looks.at({240, nameTop}).underline);
    EXPECT_EQ(picture.looks.at({240, nameTop}).color, 0xFF0000u);  // 0, 0, 255 of the table
    EXPECT_EQ(picture.looks.at({240, nameTop}).height, 40);

    // The rectangle item: its box of 4320 by 1440, its text from the top
    // margin and the left margin in lines of 240 (12 points), 40 columns of
    // 10-point characters across.
    EXPECT_TRUE(picture.HasBox({120, 800, 120 + 720 - 1, 800 + 240 - 1}));
    EXPECT_EQ(picture.At(144, 812), std::vector<std::string>{std::string(40, 'C')});
    EXPECT_EQ(picture.At(144, 852), std::vector<std::string>{std::string(20, 'D')});
    // The rectangle literal: one line on its bottom margin (lines of 200).
    EXPECT_TRUE(picture.HasBox({1200, 1000, 1439, 1119}));
    EXPECT_EQ(picture.At(1212, 1000 + 120 - 12 - 200 / 6), std::vector<std::string>{sjis("受領印")});
    // The range barcode's box is its extra data's extent.
    EXPECT_TRUE(picture.HasBox({120, 1200, 120 + 480 - 1, 1200 + 120 - 1}));
    EXPECT_EQ(picture.At(120, 1200), std::vector<std::string>{data.bar});
    // The image area, without its record: a media frame with its data.
    EXPECT_EQ(picture.PenOf({1440, 60, 1440 + 360 - 1, 60 + 120 - 1}), kDash);

    // Nothing of the postal code and the ID item.
    for (const auto& [point, text] : picture.texts) {
        EXPECT_NE(text, "1000001");
        EXPECT_NE(text, "12345678");
    }
    EXPECT_EQ(picture.texts.size(), 1u + 4 + 1 + 2 + 1 + 1 + 1);
}

// A free partition form of the form-design product: each partition write
// draws the group's items where the definition puts them, with the band at
// the partition's start.
TEST_F(FormKinds, DesignPartitionsStandAtTheirOwnStart) {
    formcompose::Screen s = DesignForm();
    s.headerBytes[36] = 0x00;
    s.headerBytes[258] = 0;
    // Starts at 0, 2400 and 6000/1440 inch (attribute word 4).
    s.groups = {{"HEAD01", "", {"TITLE1"}, false, {{3, 0x00}}},
                {"BODY01", "", {"PRICE1", "NAME01"}, false, {{3, 0x01}, {8, 0x60}, {9, 0x09}}},
                {"FOOT01", "", {"LIT003"}, false, {{3, 0x00}, {8, 0x70}, {9, 0x17}}}};
    Compose("QLTPRT.pmd", s);
    const DesignData data;
    const std::string record = data.Record();
    const Picture picture(Run("QLTPRT.pmd", record, true, [&](uint32_t job) {
        for (const char* g : {"HEAD01", "FOOT01"}) {
            char group[88] = {};
            std::memcpy(group, g, 6);
            ps_write_partition(job, group, 1, 0, record.data());
            EXPECT_EQ(ps_get_return_code(job), KCPRINT_RC_OK);
        }
    }));
    ASSERT_EQ(m_rc, "00");
    EXPECT_EQ(picture.At(720, (1200 - 320 + 2) / 6), std::vector<std::string>{sjis("納品書")});
    EXPECT_EQ(picture.At(1212, 1075), std::vector<std::string>{sjis("受領印")});
    EXPECT_EQ(picture.texts.size(), 2u);
    EXPECT_EQ(picture.lines, (std::vector<Box>{{0, 6000 / 6, 11906 / 6 - 1, 6000 / 6}}));
}

// A print definition with the Unicode marker and UCS-2 texts: the reader
// converts its literals, and the form is drawn as any other print form.
TEST_F(FormKinds, UnicodeDefinitionsAreDrawnFromTheirConvertedTexts) {
    formcompose::Screen s = PrintForm(10);
    s.utf32 = true;
    s.code = 5;
    s.items = {Literal("LIT001", 0, 30, "INVOICE", Attribute(20, 0x40, 2)),
               Literal("LIT002", 2, 4, "ご請求金額", Attribute(20, 0x40, 3)),
               Literal("LIT003", 3, 4, "合計A", Attribute(20, 0x40, 4)),
               Literal("LIT004", 0, 70, "YY/MM/DD", Attribute(20, 0x40, 11)),
               FormItem("NAME01", 5, 10, 20, Attribute(20, 0x20, 3), 10),
               FormItem("CODE01", 6, 10, 6, Attribute(20, 0x20, 2))};
    s.records = {Field("NAME01", 2, 20), Field("CODE01", 0, 6)};
    Compose("UNIFRM.pmu", s);
    // National data as the form control fills it: full-width N.
    std::string national;
    for (int k = 0; k < 10; ++k) national += "\x82\x6D";
    const std::string record = national + "AB1234";
    const Picture picture(Whole("UNIFRM.pmu", record, true, "@ALLF"));
    ASSERT_EQ(m_rc, "00");
    EXPECT_EQ(picture.right, 80 * 24 - 1);
    EXPECT_EQ(picture.bottom, 30 * 40 - 1);
    struct Text {
        int line, column;
        const char* utf8;
    };
    for (const Text& t :
         {Text{0, 30, "INVOICE"}, Text{2, 4, "ご請求金額"}, Text{3, 4, "合計A"}, Text{0, 70, "YY/MM/DD"}})
        EXPECT_EQ(picture.At(t.column * 24, t.line * 40), std::vector<std::string>{sjis(t.utf8)}) << t.utf8;
    EXPECT_TRUE(picture.HasBox({240, 200, 240 + 240 - 1, 239}));
    EXPECT_EQ(picture.At(240, 200), std::vector<std::string>{national.substr(0, 10)});
    EXPECT_EQ(picture.At(240, 240), std::vector<std::string>{"AB1234"});
}

// The overlays the form is printed over, when the environment names their
// folder: a dash-dot frame inside the page and their names in its corner;
// a print form's record names up to ten while its length byte reaches them,
// a form of the form-design product one of the length its word 2 gives.
TEST_F(FormKinds, OverlaysLieUnderTheForm) {
    struct Case {
        const char* name;
        std::function<formcompose::Screen()> make;
        bool envOverlays;
        std::vector<std::string> names;
    };
    auto print = [](uint8_t length) {
        return [length] {
            formcompose::Screen s = PrintForm(10);
            s.items = {Literal("LIT001", 0, 30, "INVOICE", Attribute(20, 0x40, 2))};
            Block overlay(20);
            overlay.Byte(0, length).Text(4, "OVL1").Text(12, "OVERLAY2");
            s.overlay = overlay;
            return s;
        };
    };
    auto design = [] {
        formcompose::Screen s = DesignForm();
        Block overlay(16);
        overlay.Byte(0, 16).Byte(1, 0x40).Word(2, 18).Text(4, "QLTOVL01.OVD");
        s.overlay = overlay;
        return s;
    };
    const Case cases[] = {
        {"OVLFRM", print(20), true, {"OVL1", "OVERLAY2"}},
        {"OVLONE", print(12), true, {"OVL1"}},
        {"OVLOFF", print(20), false, {}},
        {"OVLQLT", design, true, {"QLTOVL01.OVD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const formcompose::Screen s = c.make();
        const std::string file = std::string(c.name) + ".pmd";
        Compose(file, s);
        const bool designForm = s.kind & 0x80;
        const std::string record = designForm ? DesignData().Record() : std::string();
        const Picture picture(Whole(file, record.empty() ? std::string(1, ' ') : record, true,
                                    designForm ? "PAGE" : "@ALLF", c.envOverlays));
        ASSERT_EQ(m_rc, "00");
        // The frame 12 units (1/20 inch) inside the page, the names 30
        // units (1/8 inch) high inside the frame.
        const Box frame{12, 12, picture.right - 12, picture.bottom - 12};
        EXPECT_EQ(picture.PenOf(frame), c.names.empty() ? -1 : kDashDot);
        for (size_t k = 0; k < c.names.size(); ++k) {
            const std::pair<int32_t, int32_t> at{24, 24 + 30 * int(k)};
            EXPECT_EQ(picture.At(at.first, at.second), std::vector<std::string>{c.names[k]});
            EXPECT_EQ(picture.looks.at(at).color, 0x808080u);
            EXPECT_EQ(picture.looks.at(at).height, 30);
        }
        if (c.names.empty()) {
            EXPECT_TRUE(picture.At(24, 24).empty());
        }
        EXPECT_EQ(picture.texts.size(), c.names.size() + (designForm ? 11 : 1));
    }
}

// An image field's record places the picture its data names in the field's
// area: the area crossed, with the file's name. Other records change nothing.
TEST_F(FormKinds, AnImageRecordPlacesItsPictureInTheField) {
    struct Case {
        const char* file;
        bool print;
        int x, y, right, bottom;
    };
    formcompose::Screen screen;
    screen.key = "SCRIMG";
    screen.items = {FormItem("CODE01", 1, 2, 4, Block{})};
    screen.items[0].block.reset();
    screen.items[0].cls = 0x10;
    screen.items[0].type = 2;
    screen.media = {Area("PIC001", 8, 40, 6, 20, 128, 0x01, 12), Area("GRF001", 15, 40, 4, 30, 16, 0x02, 0)};
    screen.records = {Field("CODE01", 0, 4), Field("PIC001", 0, 12)};
    Compose("SCRIMG.smd", screen);
    formcompose::Screen form = PrintForm(10);
    form.items = {FormItem("CODE01", 1, 2, 4, Attribute(20, 0x20, 2))};
    form.media = {Area("PIC001", 8, 40, 6, 20, 128, 0x01, 12), Area("GRF001", 15, 40, 4, 30, 16, 0x02, 0)};
    form.records = screen.records;
    Compose("PRTIMG.pmd", form);

    const std::string record = std::string("AB12") + std::string("LOGO.BMP\0\0\0\0", 12);
    for (const Case& c : {Case{"SCRIMG.smd", false, 40 * 8, 8 * 16, 60 * 8 - 1, 14 * 16 - 1},
                          Case{"PRTIMG.pmd", true, 40 * 24, 8 * 40, 60 * 24 - 1, 14 * 40 - 1}}) {
        SCOPED_TRACE(c.file);
        for (const bool placed : {false, true}) {
            const Picture picture(Run(c.file, record, c.print, [&](uint32_t job) {
                ps_write(job, 0, "@ALLF", record.data(), 0);
                ps_write(job, 0, "@ALLF", record.data(), 0);
                if (placed) ps_write(job, 0, "PIC001", record.data(), 0);
                // A media area without file-name data, a name of no field.
                ps_write(job, 0, "GRF001", record.data(), 0);
                ps_write(job, 0, "NONE01", record.data(), 0);
                EXPECT_EQ(ps_get_return_code(job), KCPRINT_RC_OK);
            }));
            ASSERT_EQ(m_rc, "00");
            const Box area{c.x, c.y, c.right, c.bottom};
            if (!placed) {
                EXPECT_EQ(picture.PenOf(area), kDash);
                EXPECT_EQ(picture.At(c.x, c.y), std::vector<std::string>{"LOGO.BMP    "});
                EXPECT_TRUE(picture.lines.empty());
                continue;
            }
            EXPECT_EQ(picture.PenOf(area), kSolid);
            EXPECT_EQ(picture.At(c.x, c.y), std::vector<std::string>{"LOGO.BMP"});
            std::vector<Box> lines = picture.lines;
            std::sort(lines.begin(), lines.end());
            EXPECT_EQ(lines,
                      (std::vector<Box>{{c.x, c.y, c.right, c.bottom}, {c.x, c.bottom, c.right, c.y}}));
            EXPECT_EQ(picture.PenOf({c.x, 15 * (c.print ? 40 : 16), 70 * (c.print ? 24 : 8) - 1,
                                     19 * (c.print ? 40 : 16) - 1}),
                      kDash);
        }
    }
}

// Tables and line drawings of a print form: a rule on each boundary between
// the area's lines, solid in a table, dotted in a drawing, at the form's
// line pitch (8 lines an inch: 30 units).
TEST_F(FormKinds, TableAndLineDrawingAreasAreRuledOnTheirLines) {
    formcompose::Screen s = PrintForm(10);
    s.headerBytes[63] = 1;
    s.media = {Area("TBL001", 10, 4, 5, 40, 4, 0x00, 0), Area("DRW001", 20, 4, 3, 30, 8, 0x00, 0),
               Area("GRF001", 25, 4, 3, 30, 16, 0x00, 0)};
    Compose("RULFRM.pmd", s);
    const Picture picture(Whole("RULFRM.pmd", " ", true, "@ALLF"));
    ASSERT_EQ(m_rc, "00");
    std::vector<std::pair<Box, uint32_t>> drawn, expected;
    for (size_t i = 0; i < picture.lines.size(); ++i)
        drawn.push_back({picture.lines[i], picture.linePens[i]});
    for (const formcompose::Media& m : s.media) {
        const int x = m.column * 24, y = m.line * 30, right = x + m.width * 24 - 1;
        const bool ruled = m.format == 4 || m.format == 8;
        EXPECT_EQ(picture.PenOf({x, y, right, y + m.rows * 30 - 1}), ruled ? kSolid : kDash) << m.name;
        for (int k = 1; ruled && k < m.rows; ++k)
            expected.push_back({{x, y + 30 * k, right, y + 30 * k}, uint32_t(m.format == 8 ? kDot : kSolid)});
    }
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
}

// Rectangle records of a print form with the long header: an item of a
// character type (word 1 of its index entry) or a literal (word 30 of its
// block) naming a record with its rectangle flag is drawn as the record's
// box, its text in lines inside the margins; without the flag it is an item
// of one line.
TEST_F(FormKinds, PrintFormRectanglesHoldTheirTextInLines) {
    formcompose::Screen s = PrintForm(14);
    formcompose::Item memo = FormItem("MEMO01", 5, 10, 50, Attribute(20, 0x20, 2));
    memo.rectangle = 0;
    formcompose::Item plain = FormItem("CODE01", 20, 10, 6, Attribute(20, 0x20, 2));
    plain.rectangle = 2;
    Block total = Attribute(32, 0x40, 2);
    total.Word(30, formcompose::RectangleRef(1));
    s.items = {memo, Literal("LIT001", 12, 2, "TOTAL AMOUNT DUE", total), plain};
    // Height, width, top, bottom, left and right margins, line height; the
    // third record is no rectangle.
    Block r0(48);
    r0.Byte(2, 0x20).Word(20, 720).Word(22, 2880).Word(24, 60).Word(26, 60).Word(28, 144).Word(30, 144).Word(
        32, 240);
    Block r1(48);
    r1.Byte(2, 0x20).Word(20, 480).Word(22, 1440);
    Block r2(48);
    r2.Word(20, 720).Word(22, 2880);
    s.rectangles = {r0, r1, r2};
    s.records = {Field("MEMO01", 0, 50), Field("CODE01", 0, 6)};
    Compose("RCTFRM.pmd", s);
    const std::string memoData = std::string(21, 'M') + std::string(21, 'N') + std::string(8, 'O');
    const Picture picture(Whole("RCTFRM.pmd", memoData + "CD1234", true, "@ALLF"));
    ASSERT_EQ(m_rc, "00");

    // The memo at line 5, column 10: a box of 2880 by 720 (1/1440 inch),
    // lines of 240 from the top margin of 60 and the left one of 144; 21
    // columns fit inside, two lines fit down, the rest is cut.
    const int x = 10 * 24, y = 5 * 40;
    EXPECT_TRUE(picture.HasBox({x, y, x + 480 - 1, y + 120 - 1}));
    EXPECT_EQ(picture.At(x + 24, y + 10), std::vector<std::string>{std::string(21, 'M')});
    EXPECT_EQ(picture.At(x + 24, y + 50), std::vector<std::string>{std::string(21, 'N')});
    EXPECT_EQ(picture.looks.at({x + 24, y + 10}).height, 40);
    // The literal without margins: 12 columns of its line's height.
    EXPECT_TRUE(picture.HasBox({48, 480, 48 + 240 - 1, 480 + 80 - 1}));
    EXPECT_EQ(picture.At(48, 480), std::vector<std::string>{"TOTAL AMOUNT"});
    EXPECT_EQ(picture.At(48, 520), std::vector<std::string>{" DUE"});
    // Without the flag: a field of its line.
    EXPECT_TRUE(picture.HasBox({240, 800, 240 + 6 * 24 - 1, 839}));
    EXPECT_EQ(picture.At(240, 800), std::vector<std::string>{"CD1234"});
    EXPECT_EQ(picture.texts.size(), 5u);
}

// Damaged copies of each new kind: bytes overwritten all over, or the file
// cut short; a picture and the code "00" every time, or code 22 when not
// even the extent can be had.
TEST_F(FormKinds, DamagedDefinitionsOfEveryKindNeverCrash) {
    struct Case {
        const char* file;
        formcompose::Screen screen;
        const char* control;
    };
    formcompose::Screen unicode = PrintForm(10);
    unicode.utf32 = true;
    unicode.code = 5;
    unicode.items = {Literal("LIT002", 2, 4, "ご請求金額", Attribute(20, 0x40, 3)),
                     FormItem("NAME01", 5, 10, 20, Attribute(20, 0x20, 3), 10)};
    unicode.records = {Field("NAME01", 2, 20)};
    formcompose::Screen ruled = PrintForm(14);
    ruled.media = {Area("TBL001", 10, 4, 5, 40, 4, 0x01, 8)};
    formcompose::Item memo = FormItem("MEMO01", 5, 10, 50, Attribute(20, 0x20, 2));
    memo.rectangle = 0;
    ruled.items = {memo};
    Block r0(48);
    r0.Byte(2, 0x20).Word(20, 720).Word(22, 2880).Word(32, 240);
    ruled.rectangles = {r0};
    Block overlay(20);
    overlay.Byte(0, 90).Text(4, "OVL1").Text(12, "OVERLAY2");
    ruled.overlay = overlay;
    ruled.records = {Field("MEMO01", 0, 50), Field("TBL001", 0, 8)};
    const Case cases[] = {{"QLTBAD.pmd", DesignForm(), "PAGE"},
                          {"UNIBAD.pmu", unicode, "@ALLF"},
                          {"RULBAD.pmd", ruled, "@ALLF"}};
    const std::string record = DesignData().Record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Compose(c.file, c.screen);
        const std::string good = qvtest::ReadFile(m_defs + "/" + c.file);
        auto run = [&](const std::string& bytes, const std::string& where) {
            qvtest::WriteFile(m_defs + "/" + c.file, bytes);
            const std::string emf = Run(
                c.file, record, true,
                [&](uint32_t job) {
                    ps_write(job, 0, c.control, record.data(), 0);
                    ps_write(job, 0, "LOGO01", record.data(), 0);
                    ps_write(job, 0, "TBL001", record.data(), 0);
                },
                true);
            if (bytes.size() < 24) {
                EXPECT_EQ(m_format, 22) << where;
                return;
            }
            ASSERT_EQ(m_format, 0) << where;
            EXPECT_EQ(m_rc, "00") << where;
            EXPECT_FALSE(emf.empty()) << where;
        };
        for (size_t at = 16; at < good.size(); at += 37) {
            for (char value : {'\xFF', '\x00', '\x7F', '\x80'}) {
                std::string bad = good;
                bad[at] = value;
                bad[std::min(at + 1, bad.size() - 1)] = value;
                run(bad, "byte " + std::to_string(at));
            }
        }
        for (size_t length : {size_t(10), size_t(300), good.size() / 2, good.size() - 1})
            run(good.substr(0, length), "cut at " + std::to_string(length));
    }
}

}  // namespace
