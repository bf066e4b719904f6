// Plain GDI value types and constants shared by the metafile device context,
// its callers and the EMF player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdi {

using ColorRef = uint32_t;  // 0x00BBGGRR
constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
constexpr uint8_t GetRValue(ColorRef c) {
    return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t GetGValue(ColorRef c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t GetBValue(ColorRef c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Brush styles.
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 0x0002;
constexpr unsigned ETO_CLIPPED = 0x0004;

// Text alignment.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// DrawText formats.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// Font weights and character sets.
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SHIFTJIS_CHARSET = 128;

struct LogPen {
    uint32_t lopnStyle = PS_SOLID;
    int32_t lopnWidth = 0;
    ColorRef lopnColor = 0;
    friend bool operator==(const LogPen&, const LogPen&) = default;
};

struct LogBrush {
    uint32_t lbStyle = BS_SOLID;
    ColorRef lbColor = 0;
    uint32_t lbHatch = 0;
    friend bool operator==(const LogBrush&, const LogBrush&) = default;
};

// Logical font; the face name is CP932 (at most 31 bytes are kept).
struct LogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;   // tenths of a degree, counter-clockwise
    int32_t lfOrientation = 0;  // tenths of a degree
    int32_t lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = DEFAULT_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

struct TextMetric {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
};

// The reference device every metafile is made for: a 96 dpi screen.
constexpr int32_t kLogPixels = 96;
constexpr int32_t kDeviceWidth = 1920;
constexpr int32_t kDeviceHeight = 1080;
constexpr int32_t kDeviceWidthMicrons = 508000;   // 1920 px at 96 dpi
constexpr int32_t kDeviceHeightMicrons = 285750;  // 1080 px at 96 dpi

// The fixed font metric rule: every face advances a half-width (single-byte)
// character by height / 2 and a full-width (double-byte) one by height.
int32_t FontCellHeight(const LogFont& font);
TextMetric FixedTextMetric(const LogFont& font);
// The text in UTF-16 and the advance of each unit: a character's advance on
// its first unit, 0 on any further one. given, when not null, holds the
// advance of each CP932 character in place of the font's; false when it
// holds another number of entries.
bool CharAdvances(const LogFont& font, const std::string& cp932, std::u16string* utf16,
                  std::vector<int32_t>* dx, const std::vector<int32_t>* given = nullptr);
Size TextExtent(const LogFont& font, const std::string& cp932);

}  // namespace platform::gdi
