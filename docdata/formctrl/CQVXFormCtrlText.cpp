// The form control's attribute texts: colour codes and names, character
// arrangement, font names, item names, rectangle margins, negative-number
// display, postal display, and the conversion of lengths into a form's unit.
#include <cmath>
#include <cstring>

#include "docdata/base/QVXDocStrings.h"
#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/formctrl/QVXFormStrings.h"
#include "platform/text/sjis.h"

namespace {

using Bad = CQVXFormImage::Bad;
using Span = CQVXFormImage::Span;
using platform::text::Format;

const std::string& S(int id) {
    return QVXDocString(id);
}

// Reads a little-endian word without a bounds check, so the caller must know that off + 1 still
// lies inside the record.
uint16_t Word(const uint8_t* p, uint32_t off) {
    return uint16_t(p[off] | p[off + 1] << 8);
}

// The colours with a name of their own: the plain codes and their ids.
struct NamedColor {
    uint8_t code;
    // A dark id of 0 says that the colour has no dark form, as with white and black.
    int plain, dark;
};
// The dark form of a colour has its plain code plus 0x20: red is 8 and dark red is 40. Only the
// plain codes are listed, and GetColorName removes the bit before it searches.
constexpr NamedColor kNamed[] = {
    {3, QVX_IDS_COLOR_CYAN, QVX_IDS_COLOR_DARK_CYAN},     {4, QVX_IDS_COLOR_WHITE, 0},
    {7, QVX_IDS_COLOR_YELLOW, QVX_IDS_COLOR_DARK_YELLOW}, {8, QVX_IDS_COLOR_RED, QVX_IDS_COLOR_DARK_RED},
    {11, QVX_IDS_COLOR_PINK, QVX_IDS_COLOR_DARK_PINK},    {15, QVX_IDS_COLOR_BLUE, QVX_IDS_COLOR_DARK_BLUE},
    {16, QVX_IDS_COLOR_GREEN, QVX_IDS_COLOR_DARK_GREEN},  {17, QVX_IDS_COLOR_BLACK, 0},
    {23, QVX_IDS_COLOR_GREY, QVX_IDS_COLOR_DARK_GREY},
};

// A colour value together with the code that GetColorName understands.
struct RgbColor {
    uint8_t r, g, b, code;
};
// GetColorFromNo compares for an exact match, so a colour one step away, such as 254, 0, 0, is not
// red but stays a free colour. The codes here must also be found through kNamed, or GetSignInfo
// drops its whole text.
constexpr RgbColor kRgb[] = {
    {0, 0, 255, 15},   {255, 255, 255, 4},  {0, 0, 0, 17},     {255, 255, 0, 7},
    {0, 0, 128, 47},   {255, 0, 0, 8},      {0, 128, 0, 48},   {255, 0, 255, 11},
    {0, 128, 128, 35}, {192, 192, 192, 23}, {0, 255, 0, 16},   {128, 0, 0, 40},
    {0, 255, 255, 3},  {128, 0, 128, 43},   {128, 128, 0, 39}, {128, 128, 128, 55},
};

}  // namespace

// Splits off the dark bit and looks up the rest: 40 is 0x28, which gives base 8 and dark red. Code
// 36 gives dark white, for which there is no name, so the result is empty, as it is for an unknown
// code.
std::string CQVXFormCtrl::GetColorName(uint8_t code) {
    bool dark = (code & 0x20) != 0;
    uint8_t base = dark ? uint8_t(code & ~0x20) : code;
    for (const NamedColor& c : kNamed) {
        if (c.code != base) continue;
        int id = dark ? c.dark : c.plain;
        return id ? S(id) : std::string();
    }
    return std::string();
}

// Checks a stored colour value and passes it on unchanged. The result is 1 when it is accepted and
// 0 when not, and *code is left alone on 0.
int CQVXFormCtrl::GetColor(uint8_t* code, uint8_t value, int dark, int kind) {
    if (value == 0) {
        // A value of 0 means the default, which depends on the kind. GetSignInfo passes kind 0, so
        // a zero value is refused there.
        switch (kind) {
            case 1: *code = 0; return 1;
            case 2: *code = 1; return 1;
            case 3: *code = 160; return 1;
            default: return 0;
        }
    }
    switch (value) {
        case 3:
        case 4:
        case 7:
        case 8:
        case 11:
        case 15:
        case 16:
        case 17:
        case 23: *code = value; return 1;
        case 35:
        case 39:
        case 40:
        case 43:
        case 47:
        case 48:
        case 55:
            // The dark codes count only for callers that ask for them with dark equal to 1. 36 and
            // 49 are missing above because white and black have no dark form.
            if (dark != 1) return 0;
            *code = value;
            return 1;
        default: return 0;
    }
}

// Returns 0 with *code set for a colour of the fixed table, and 1 with the components set for a
// free colour. -1 means that there is no header or colour table, and -2 that the number lies past
// the table or a read left the image. The three components are written for 1 only.
int CQVXFormCtrl::GetColorFromNo(uint8_t* code, uint8_t* red, uint8_t* green, uint8_t* blue,
                                 uint8_t number) const {
    if (!m_pHeader) return -1;
    CQVXFormImage img = Image();
    uint8_t r, g, b;
    try {
        Span table = img.Section(512);
        if (!table) return -1;
        // The head's length word counts the table; the entries follow the head.
        uint32_t length = table.W(0);
        // A length word larger than the section is cut to the section, so the test below works
        // with bytes that exist.
        if (length > table.n) length = table.n;
        // Entries of 4 bytes follow a 4-byte head, and the components are in bytes 1 to 3 of each.
        // Number 3 starts at byte 16 and needs a table of at least 20 bytes.
        uint32_t at = 4 + 4 * uint32_t(number);
        if (at + 4 > length) return -2;
        r = table.B(at + 1), g = table.B(at + 2), b = table.B(at + 3);
    } catch (const Bad&) {
        // A damaged table counts as an unreadable colour; the caller sees the return code, not the
        // exception.
        return -2;
    }
    for (const RgbColor& c : kRgb) {
        if (c.r == r && c.g == g && c.b == b) {
            *code = c.code;
            return 0;
        }
    }
    *code = r;
    *red = r;
    *green = g;
    *blue = b;
    return 1;
}

// The upper four bits select the text, so 0x20 is the NONE id plus 2. A value with lower bits set
// or above 0x50 gives an empty string, which callers take as invalid. The text brings its own line
// break in front.
std::string CQVXFormCtrl::GetArrangeChar(uint8_t arrangement) {
    if ((arrangement & 0x0F) != 0 || arrangement > 0x50) return std::string();
    return "\n" + S(QVX_IDS_ARRANGE_NONE + (arrangement >> 4));
}

// A name that cannot be read is no name.
std::string CQVXFormCtrl::GetFontNameFromNo(uint8_t number) const {
    if (!m_pHeader) return std::string();
    CQVXFormImage img = Image();
    try {
        Span table = img.Section(516);
        if (!table) return std::string();
        // The size word is used as it stands; if it reaches past the section, reading the next
        // entry raises Bad and the result is no name.
        uint32_t size = table.W(0);
        // Entries of 4 bytes start after the 4-byte head, with the font number in byte 0 and the
        // name's offset in the word at 2. The first entry with the number decides.
        for (uint32_t at = 4; at < size; at += 4) {
            if (table.B(at) != number) continue;
            // The offset counts from the start of the table, so the names lie in the same section
            // as the entries.
            Span name = table.From(table.W(at + 2));
            const void* end = std::memchr(name.p, 0, name.n);
            if (!end) return std::string();
            return std::string(reinterpret_cast<const char*>(name.p),
                               static_cast<const uint8_t*>(end) - name.p);
        }
    } catch (const Bad&) {
    }
    return std::string();
}

std::string CQVXFormCtrl::GetProgramItemName(const char* name) const {
    std::string text;
    if (!m_pHeader || !name) return text;
    try {
        LookupName(Image(), 2, name, 6, text);
    } catch (const Bad&) {
        // The lookup writes into text directly, so it is emptied to keep a half-made name from
        // being returned.
        text.clear();
    }
    return text;
}

// Works on lengths stored in half steps of 1/720 inch. An unknown unit returns false and leaves
// *value untouched, so the result must be checked unless the unit is known to be one of the three.
bool CQVXFormCtrl::ConvertLength(uint8_t unit, uint32_t length, double* value) {
    switch (unit) {
        case 0x00: {
            // Rounds to hundredths of an inch: 1440 gives 1.00. A length of 1 would round to 0 and
            // is shown as 0.01, so that a real length does not look like none.
            double v = std::floor((length * 0.5 / 720 + 0.005) * 100) / 100;
            *value = v == 0 && length != 0 ? 0.01 : v;
            return true;
        }
        case 0x10: {
            // The same in millimetres, rounded to tenths: 1440 gives 25.4, and a length of 1 gives
            // 0.1.
            double v = std::floor((length * 0.5 * 25.4 / 720 + 0.05) * 10) / 10;
            *value = v == 0 && length != 0 ? 0.1 : v;
            return true;
        }
        // The division is done on integers, so an odd length loses its half: 5 gives 2.
        case 0x30: *value = double(length / 2); return true;
        default: return false;
    }
}

// Works on a bare pointer and reads up to byte 33, so rect must have at least 34 bytes. A unit
// outside the three known ones yields the line height alone.
std::string CQVXFormCtrl::GetRectInfo(uint8_t unit, const uint8_t* rect) {
    std::string text;
    // The lowest bit is dropped and the rest counts tenths: a stored 85 becomes 42 and is shown as
    // 4.2.
    AddLine(text, Format(S(QVX_IDS_LINE_HEIGHT).c_str(), (Word(rect, 32) >> 1) * 0.1));
    static const uint32_t kMargins[4] = {24, 26, 28, 30};  // top, bottom, left, right
    for (int i = 0; i < 4; ++i) {
        uint16_t margin = Word(rect, kMargins[i]);
        double v;
        switch (unit) {
            case 0x00:
            case 0x10:
                // The result needs no test, because both units of this case are known to
                // ConvertLength and v is therefore set.
                ConvertLength(unit, margin, &v);
                // The string ids stand in pairs, inch then millimetre, in the order of kMargins.
                // The left margin in millimetres is the first id plus 5.
                AddLine(text, Format(S(QVX_IDS_TOP_MARGIN_INCH + 2 * i + (unit == 0x10 ? 1 : 0)).c_str(), v));
                break;
            case 0x30: AddLine(text, Format(S(QVX_IDS_TOP_MARGIN_DOT + i).c_str(), double(margin))); break;
            default: break;
        }
    }
    return text;
}

// Needs 32 bytes at field, which the caller has checked. If the colour cannot be resolved the
// whole text is dropped, including a sign line already made.
std::string CQVXFormCtrl::GetSignInfo(const uint8_t* field) const {
    std::string text;
    uint16_t edit = Word(field, 8);
    // With one of these bits set no sign character line is written, but the colour part below
    // still applies.
    if (!(edit & 0x0068)) {
        std::string sign;
        // For this first byte the sign is a minus, and the choice in byte 24 is not read.
        if (field[0] == 24) {
            sign = S(QVX_IDS_SIGN_MINUS);
        } else {
            switch (field[24]) {
                case 0: sign = S(QVX_IDS_SIGN_MINUS); break;
                case 1: sign = S(QVX_IDS_SIGN_TRIANGLE); break;
                case 2: sign = S(QVX_IDS_SIGN_BLACK_TRIANGLE); break;
                case 255: {
                    const char* p = reinterpret_cast<const char*>(field + 28);
                    // A sign of four bytes has no zero byte after it, so the length is limited to
                    // the field.
                    sign.assign(p, strnlen(p, 4));
                    break;
                }
                default: break;
            }
        }
        if (!sign.empty()) AddLine(text, Format(S(QVX_IDS_SIGN_CHAR).c_str(), sign.c_str()));
    }
    uint8_t negative = field[25];
    // Bit 0x80 turns the colour on and bit 0x40 tells where it comes from. 0xC3 takes entry 3 of
    // the form's colour table, while 0xA8 holds the code 40 itself, dark red.
    if (negative & 0x80) {
        AddLine(text, S(QVX_IDS_SIGN_COLORED));
        uint8_t code = 0, red = 0, green = 0, blue = 0;
        std::string name;
        if (negative & 0x40) {
            int rc = GetColorFromNo(&code, &red, &green, &blue, negative & 0x1F);
            // Raised again as Bad so that a damaged colour table is reported like other reads
            // outside the image.
            if (rc == -2) throw Bad{};
            // A free colour has no name, so its components are shown and the name lookup is
            // skipped.
            if (rc == 1) {
                AddLine(text, Format(S(QVX_IDS_SIGN_COLOR_RGB).c_str(), red, green, blue));
                return text;
            }
            if (rc != 0) return std::string();
        } else if (!GetColor(&code, negative & 0x3F, 1, 0)) {
            return std::string();
        }
        name = GetColorName(code);
        if (name.empty()) return std::string();
        AddLine(text, Format(S(QVX_IDS_SIGN_COLOR).c_str(), name.c_str()));
    }
    return text;
}

// The two bits are independent, so the result can have no line, one or both, with the blank line
// first.
std::string CQVXFormCtrl::GetYubin(uint8_t flags) {
    std::string text;
    if (flags & 0x40) AddLine(text, S(QVX_IDS_POSTAL_BLANK));
    if (flags & 0x20) AddLine(text, S(QVX_IDS_POSTAL_HYPHEN));
    return text;
}
