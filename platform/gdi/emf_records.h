// Record type numbers and fixed values of the enhanced metafile format that
// the metafile device context writes and the EMF player reads.
#pragma once

#include <cstdint>

namespace platform::gdi::emf {

constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_POLYGON = 3;
constexpr uint32_t EMR_POLYLINE = 4;
constexpr uint32_t EMR_EOF = 14;
constexpr uint32_t EMR_SETBKMODE = 18;
constexpr uint32_t EMR_SETTEXTALIGN = 22;
constexpr uint32_t EMR_SETTEXTCOLOR = 24;
constexpr uint32_t EMR_SETBKCOLOR = 25;
constexpr uint32_t EMR_MOVETOEX = 27;
constexpr uint32_t EMR_SELECTOBJECT = 37;
constexpr uint32_t EMR_CREATEPEN = 38;
constexpr uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr uint32_t EMR_DELETEOBJECT = 40;
constexpr uint32_t EMR_RECTANGLE = 43;
constexpr uint32_t EMR_ARC = 45;
constexpr uint32_t EMR_LINETO = 54;
constexpr uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr uint32_t EMR_EXTTEXTOUTW = 84;

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x00010000;
constexpr uint32_t kHeaderSize = 108;  // with both header extensions
constexpr uint32_t kStockObjectFlag = 0x80000000;
constexpr uint32_t kGraphicsModeCompatible = 1;
constexpr uint32_t kLogFontSize = 92;         // LOGFONTW
constexpr uint32_t kLogFontPanoseSize = 320;  // LOGFONTW and the Panose extension

}  // namespace platform::gdi::emf
