// The form control's form-design-product getters: items with their
// positions, extents, fonts and colours in the form's unit, and the layout
// records: definition, slips, totals, grid, interface, margins, zoom,
// breaks, partitions, fonts and overlay.
#include <cfloat>
#include <cstring>

#include "docdata/formctrl/CQVXFormCtrl.h"

namespace {

using Bad = CQVXFormImage::Bad;
using Span = CQVXFormImage::Span;

// A name entry is a six-byte name followed by a 16-bit reference at offset 6. Scans of the item
// and partition tables step by this size.
constexpr uint32_t kNameEntry = 8;
// Stride of the data records in section 208, whose six-byte name sits at offset 16.
constexpr uint32_t kRecordEntry = 24;

// A table ends at a 0xFFFF word or when fewer than two bytes remain. The size test has to come
// first, because W(0) reads two bytes.
bool AtEnd(const Span& e) {
    return e.n < 2 || e.W(0) == 0xFFFF;
}

}  // namespace

// The high nibble of header byte 896 selects the unit that the getters hand to ConvertLength.
// GetQuilletsItemed also tests it directly against 0x30.
uint8_t CQVXFormCtrl::Unit() const {
    return Image().HB(896) & 0xF0;
}

// The slip, totals and break getters answer -1 when this value is below 3.
int CQVXFormCtrl::SubKind() const {
    return Image().HB(13) & 0x0F;
}

// 0 for a free partition form, else the header's layout kind.
uint8_t CQVXFormCtrl::LayoutKind() const {
    // Byte 258 counts only when bit 0x08 of byte 36 is set. The slip getter needs kind 3 or 4 from
    // here, the totals and break getters kind 5.
    CQVXFormImage img = Image();
    return (img.HB(36) & 0x08) ? uint8_t(img.HB(258) & 0x0F) : 0;
}

// Turns an entry's total count and its count per line into a vertical and a horizontal count. With
// 12 in total and 4 per line, direction 0 gives 4 down and 3 across, direction 1 gives 3 down and
// 4 across. Returns 0 for a shape it cannot express, which makes GetQuilletsItemInfo give up.
int CQVXFormCtrl::Repetition(const Span& entry, tagQVXQUILLETSITEMINFO* record, bool spacings) const {
    uint16_t count = entry.W(6);
    // An entry without repetition is a success, and the repeat fields keep their initial values.
    if (count == 0) return 1;
    uint16_t perLine = entry.W(14);
    uint8_t direction = entry.B(8);
    if (direction > 1) return 0;
    // Without a count per row or column the repetition has no shape.
    if (perLine == 0) return 0;
    record->repeatDirection = direction;
    if (direction == 0) {
        record->repeatCountVert = int16_t(perLine);
        record->repeatCountHorz = int16_t(count / perLine);
    } else {
        record->repeatCountVert = int16_t(count / perLine);
        record->repeatCountHorz = int16_t(perLine);
    }
    // The stored pitches are doubled before conversion, so a stored 120 is converted as 240. Group
    // records pass false and leave the pitch fields alone.
    if (spacings) {
        uint8_t unit = Unit();
        ConvertLength(unit, 2u * entry.W(12), &record->repeatPitchVert);
        ConvertLength(unit, 2u * entry.W(10), &record->repeatPitchHorz);
    }
    return 1;
}

// Finds the rectangle record tied to an item, or returns an empty span when the item has none.
// Callers must test the span before reading from it.
CQVXFormCtrl::Span CQVXFormCtrl::RectangleRecord(const CQVXFormImage& img, const Span& descriptor,
                                                 const Span& attribute) const {
    // The class and type nibbles decide where the reference lives: in the descriptor for class
    // 0x20 types 2 to 4, in the attribute for class 0x40. Either way the top bit must be set for
    // the reference to count.
    uint8_t cls = attribute.B(2) & 0xF0, type = attribute.B(2) & 0x0F;
    uint16_t ref = 0;
    if (cls == 0x20 && type >= 2 && type <= 4 && (descriptor.W(2) & 0x8000))
        ref = descriptor.W(2);
    else if (cls == 0x40 && (attribute.W(30) & 0x8000))
        ref = attribute.W(30);
    else
        return Span{};
    // The low 15 bits count two-byte units, so reference 0x8010 leads to byte offset 32 of section
    // 548.
    Span rect = img.Section(548).From(2u * (ref & 0x7FFF));
    rect.Need(0, 34);
    return rect;
}

// The colour byte of an item or the grid: a number into the colour table or
// a colour code. 0 when it cannot be decoded.
int CQVXFormCtrl::ItemColor(uint8_t value, uint8_t* code, uint8_t* red, uint8_t* green, uint8_t* blue) const {
    // The top bit tells the two encodings apart: 0x83 is number 3 in the colour table, while 0x05
    // is passed to GetColor as code 5.
    if (value & 0x80) {
        uint8_t c = 0, r = 0, g = 0, b = 0;
        // The results go into locals first, so that the caller receives either the three
        // components or the code, and nothing at all on failure.
        int rc = GetColorFromNo(&c, &r, &g, &b, value & 0x1F);
        if (rc < 0) return 0;
        if (rc == 1) {
            *red = r;
            *green = g;
            *blue = b;
        } else {
            *code = c;
        }
        return 1;
    }
    return GetColor(code, value & 0x3F, 1, 0);
}

// Follows the name entry to its field descriptor and from there to its attribute, then fills
// position, extent, class, length, colour and fonts in that order. Returns 0 when a colour or font
// name cannot be resolved. It does not catch Bad, so it must be called from inside a try block, as
// GetQuilletsItemInfo does.
int CQVXFormCtrl::GetQuilletsItemed(const CQVXFormImage& img, const uint8_t* nameEntry,
                                    tagQVXQUILLETSITEMINFO* record) const {
    Span name = img.Around(nameEntry);
    Span d = FieldIndexEntry(img, name.W(6));
    Span a = ItemAttribute(img, d);
    uint8_t cls = a.B(2) & 0xF0, type = a.B(2) & 0x0F;
    uint8_t unit = Unit();
    Span rect = RectangleRecord(img, d, a);
    bool rectangle = rect && (rect.B(2) & 0x20);

    // Types 6, 8 and 9 get no position or extent; those fields keep their initial values.
    if (type != 6 && type != 8 && type != 9) {
        uint16_t vert = d.W(4);
        if (type != 14 && !rectangle) {
            // The vertical position of plain text is moved by the character size, the same word
            // that gives the font size in tenths further down. With vert 1000 and size 100, unit
            // 0x30 yields 500 - 100 + 1 = 401 directly, and the other units convert 1000 - 200 + 2
            // = 802, the same distance in half steps.
            uint16_t size = a.W(22);
            if (unit == 0x30) {
                record->posVert = double(uint16_t(vert / 2 - size + 1) & 0x7FFF);
            } else {
                ConvertLength(unit, uint16_t(vert - 2 * size + 2), &record->posVert);
            }
        } else {
            // Type 14 items and rectangles use the stored vertical position unshifted.
            ConvertLength(unit, vert, &record->posVert);
        }
        ConvertLength(unit, d.W(6), &record->posHorz);
        // The extent has three sources: the extra data for type 14, the rectangle record for
        // rectangles, and otherwise a single length from the descriptor.
        if (type == 14) {
            Span x = ExtraData(img, d);
            ConvertLength(unit, x.W(2), &record->extentVert);
            ConvertLength(unit, x.W(4), &record->extentHorz);
        } else if (rectangle) {
            ConvertLength(unit, rect.W(20), &record->extentVert);
            ConvertLength(unit, rect.W(22), &record->extentHorz);
        } else {
            ConvertLength(unit, d.W(8), &record->areaLength);
        }
    }

    uint16_t length = d.W(10);
    // Class 0x40 items skip this block, so their attrClass and length stay as initialised.
    if (cls != 0x40) {
        switch (type) {
            case 1: {
                // The sign flag and the presence of decimals together pick one of four classes,
                // 161 to 164. The decimals are taken out of the length: 7 digits with 2 decimals
                // become length 5 and fraction 2.
                bool sign = (a.W(8) & 0x1000) != 0;
                uint8_t decimals = a.B(11);
                if (decimals == 0) {
                    record->attrClass = sign ? 162 : 161;
                    record->length = int16_t(length);
                } else {
                    record->attrClass = sign ? 164 : 163;
                    record->length = int16_t(length - decimals);
                    record->fraction = decimals;
                }
                break;
            }
            case 2:
            case 6:
            case 9:
            case 14:
                record->attrClass = 14;
                record->length = int16_t(length);
                break;
            case 3:
                record->attrClass = 3;
                // The descriptor holds bytes while the record wants characters: 20 bytes are 10
                // characters, or 5 when the form uses UTF-32.
                record->length = int16_t(length / (m_bUtf32 ? 4 : 2));
                break;
            case 4:
                record->attrClass = 4;
                record->length = int16_t(length);
                break;
            case 8:
                record->attrClass = 8;
                record->length = int16_t(length);
                break;
            default: break;
        }
        // Class 0x10 items are complete here and carry no colour or font.
        if (cls == 0x10) return 1;
    }

    if (type != 14 &&
        !ItemColor(a.B(6), &record->fontColor, &record->colorRed, &record->colorGreen, &record->colorBlue))
        return 0;
    record->horzScale = a.B(16);
    if (type == 2 && (a.B(3) & 0x08)) record->ocrB = 8;

    // Class 0x20 type 3 has no western font, so the western name and pitch are skipped for it. A
    // missing name would otherwise fail the whole item.
    bool national = cls == 0x20 && type == 3;
    if (cls == 0x40 || (cls == 0x20 && (type == 3 || type == 4))) {
        if (!national) {
            record->westernFontName = GetFontNameFromNo(a.B(27));
            if (record->westernFontName.empty()) return 0;
        }
        record->japaneseFontName = GetFontNameFromNo(a.B(15));
        if (record->japaneseFontName.empty()) return 0;
        record->fontStyle = a.B(14) & 0x03;
        // Sizes are stored in tenths: 105 becomes 10.5.
        record->fontSize = a.W(22) / 10.0;
        if (a.B(14) & 0x40) record->underline = 64;
        // The Japanese pitch is halved after scaling: a stored 100 gives 5.0, where the western
        // pitch gives 10.0. A zero leaves the initial pitch.
        if (a.W(20) != 0) record->japanesePitchCpi = a.W(20) / 10.0 * 0.5;
        if (!national && a.W(32) != 0) record->westernPitchCpi = a.W(32) / 10.0;
        if (cls == 0x40) return 1;
    }
    // Types 1 and 2 have a single font. Byte 15 and word 20, which describe the Japanese font
    // above, describe the western one here, and the pitch is not halved.
    if (cls == 0x20 && (type == 1 || type == 2)) {
        record->westernFontName = GetFontNameFromNo(a.B(15));
        if (record->westernFontName.empty()) return 0;
        record->fontStyle = a.B(14) & 0x03;
        record->fontSize = a.W(22) / 10.0;
        if (a.B(14) & 0x40) record->underline = 64;
        if (a.W(20) != 0) record->westernPitchCpi = a.W(20) / 10.0;
    }
    return 1;
}

// Fills a record for a name found in the image table. Position, both extents and length come
// straight from the media definition, with no shift for character size. Like GetQuilletsItemed, it
// leaves Bad to its caller.
int CQVXFormCtrl::GetQuilletsMeded(const CQVXFormImage& img, const uint8_t* nameEntry,
                                   tagQVXQUILLETSITEMINFO* record) const {
    Span name = img.Around(nameEntry);
    Span i = MediaDefinition(img, name.W(6));
    uint8_t unit = Unit();
    ConvertLength(unit, i.W(4), &record->posVert);
    ConvertLength(unit, i.W(6), &record->posHorz);
    ConvertLength(unit, i.W(8), &record->extentVert);
    ConvertLength(unit, i.W(10), &record->extentHorz);
    record->attrClass = 2;
    record->length = int16_t(i.W(14));
    return 1;
}

// Walks the data records in order and joins each one with its item or image entry by name. Returns
// 1 when records were added, -1 when the form has none, and 0 on failure. Records added before a
// failure are not removed from the array, so the array is complete only when the result is 1.
int CQVXFormCtrl::GetQuilletsItemInfo(CQVXQltsItemInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    int added = 0;
    try {
        Span records = img.Section(208);
        Span items = img.Section(164);
        Span images = img.Section(168);
        // The end test must precede Need, because the terminator can be shorter than a full
        // record.
        for (Span e = records; records && !AtEnd(e); e = e.From(kRecordEntry)) {
            e.Need(0, kRecordEntry);
            if (e.B(4) == 0xFF) continue;
            const char* name = e.Text(16, 6);
            uint8_t level = e.B(1);
            // Without bit 0x40 the record has no item or image to look up. It gets a level, name,
            // class, length and repeat counts, but no position or font.
            if (!(e.B(5) & 0x40)) {
                tagQVXQUILLETSITEMINFO rec;
                if (level < 1 || level > 48) return 0;
                rec.level = level;
                // A name missing from the lookup is acceptable here and becomes FILLER, the COBOL
                // word for an unnamed item.
                if (!LookupName(img, 2, name, 6, rec.itemName)) rec.itemName = "FILLER";
                uint16_t length = e.W(2);
                switch (e.B(4)) {
                    case 0:
                    case 32:
                        rec.attrClass = 178;
                        rec.length = int16_t(length);
                        break;
                    case 1:
                        rec.attrClass = 177;
                        rec.length = int16_t(length);
                        break;
                    case 2:
                        rec.attrClass = 179;
                        // Type 2 lengths are bytes of two-byte characters, so 20 becomes 10.
                        rec.length = int16_t(length / 2);
                        break;
                    default: break;
                }
                if (!Repetition(e, &rec, false)) return 0;
                array->Add(rec);
                ++added;
                continue;
            }
            uint32_t cursor = 0;
            bool runMarker = false;
            // One data record can own several item entries of the same name. Each pass handles one
            // entry with a fresh record, and the loop repeats only while a run is open.
            for (;;) {
                tagQVXQUILLETSITEMINFO rec;
                uint16_t kind = 0;
                uint32_t at = 0;
                const uint8_t* found = FindName(items, cursor, name, true, &at);
                if (found) {
                    kind = 2;
                    // Level and name are set on the first record of a run only; later ones carry
                    // just their own layout. Bit 0x04 in attribute byte 3 opens the run, and in
                    // that case the repetition is not read.
                    if (!runMarker) {
                        if (level < 1 || level > 48) return 0;
                        rec.level = level;
                        LookupName(img, 2, name, 6, rec.itemName);
                        Span a = ItemAttribute(img, FieldIndexEntry(img, img.Around(found).W(6)));
                        if (a.B(3) & 0x04)
                            runMarker = true;
                        else if (!Repetition(e, &rec, true))
                            return 0;
                    }
                    if (!GetQuilletsItemed(img, found, &rec)) return 0;
                } else if ((found = FindName(images, 0, name, false, nullptr))) {
                    kind = 1;
                    if (level < 1 || level > 48) return 0;
                    rec.level = level;
                    LookupName(img, 2, name, 6, rec.itemName);
                    if (!Repetition(e, &rec, true)) return 0;
                    if (!GetQuilletsMeded(img, found, &rec)) return 0;
                }
                // When neither table matched, kind is still 0. The sub-item step is then skipped
                // and the record is added with its initial values.
                if (kind != 0 && !GetQuilletsSubItem(img, kind, &rec, found)) return 0;
                array->Add(rec);
                ++added;
                // The cursor moves past the entry just used; otherwise the next search would find
                // the same one again. The run also stops when that entry was the last in the
                // table.
                if (kind == 2 && runMarker && !AtEnd(items.From(at + kNameEntry))) {
                    cursor = at + kNameEntry;
                    continue;
                }
                break;
            }
        }
        // With the item option on, a second pass over the name table adds the class 0x40 items.
        // These records get a name but no level or repetition.
        if (m_nItemOption && items) {
            for (Span e = items; !AtEnd(e); e = e.From(kNameEntry)) {
                e.Need(0, kNameEntry);
                if (!(e.W(6) & 0x8000)) continue;
                Span a = ItemAttribute(img, FieldIndexEntry(img, e.W(6)));
                if ((a.B(2) & 0xF0) != 0x40) continue;
                tagQVXQUILLETSITEMINFO rec;
                LookupName(img, 2, e.Text(0, 6), 6, rec.itemName);
                if (!GetQuilletsItemed(img, e.p, &rec)) return 0;
                if (!GetQuilletsSubItem(img, 2, &rec, e.p)) return 0;
                array->Add(rec);
                ++added;
            }
        }
    } catch (const Bad&) {
        return 0;
    }
    // An empty result is reported apart from a failure, which returns 0.
    return added ? 1 : -1;
}

// Fills the record step by step and returns 0 at the first header value it does not accept. The
// record may then be partly filled, so it should be used only when the result is 1.
int CQVXFormCtrl::GetQuilletsLayDefineInfo(tagQVXQUILLETSLAYDEFINEINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXQUILLETSLAYDEFINE(info);
    CQVXFormImage img = Image();
    uint8_t unit = Unit();
    uint16_t height = img.HW(20), width = img.HW(22);
    if (height == 0 || width == 0) return 0;
    if (!ConvertLength(unit, height, &info->formHeight) || !ConvertLength(unit, width, &info->formWidth))
        return 0;
    info->defLength = int32_t(img.HD(16));
    if (info->defLength == 0) return 0;
    // The mask leaves 0, 4, 8 or 12, of which 0 and 8 are accepted. With 8, paper size, feed,
    // duplex and orientation stay at their initial values.
    uint8_t source = img.HB(56) & 0x0C;
    if (source != 0 && source != 8) return 0;
    if (source == 0) {
        uint8_t b60 = img.HB(60);
        // Bit 0x10 switches between two sets of size codes, so the same low nibble means different
        // things: 0x04 gives 164 and 0x14 gives 180.
        if (b60 & 0x10) {
            switch (b60 & 0x0F) {
                case 4: info->paperSize = 180; break;
                case 5: info->paperSize = 181; break;
                default: return 0;
            }
        } else {
            switch (b60 & 0x0F) {
                case 3: info->paperSize = 163; break;
                case 4: info->paperSize = 164; break;
                case 5: info->paperSize = 165; break;
                case 6: info->paperSize = 166; break;
                case 7: info->paperSize = 2; break;
                case 8: info->paperSize = 3; break;
                case 15: info->paperSize = 4; break;
                default: return 0;
            }
        }
        uint8_t feed = b60 & 0xE0;
        // Of the eight values the three top bits can form, 128 and 160 are refused.
        if (feed != 0 && feed != 32 && feed != 64 && feed != 96 && feed != 192 && feed != 224) return 0;
        info->paperFeed = feed;
        info->duplex = img.HB(59) & 0xC0;
    }
    info->paperSource = source;
    if (source == 0) {
        uint8_t orientation = img.HB(61);
        if (orientation > 1) return 0;
        info->orientation = orientation;
    }
    // The header is read directly instead of through LayoutKind, which returns 0 both for a clear
    // bit and for a set bit with kind 0. Here the second case has to fail.
    if (img.HB(36) & 0x08) {
        uint8_t kind = img.HB(258) & 0x0F;
        if (kind != 1 && kind != 3 && kind != 4 && kind != 5) return 0;
        info->layoutKind = kind;
    } else {
        info->layoutKind = 0;
    }
    info->char1 = img.HB(30);
    info->char2 = img.HB(31);
    ConvertLength(unit, img.HW(256), &info->extraLength);
    info->option54 = img.HB(54) & 0x80;
    info->option29 = img.HB(29) & 0x08;
    return 1;
}

// Returns -1 when the form is not a slip form, which is a normal answer, and 0 when the header
// values cannot be used.
int CQVXFormCtrl::GetQuilletsLayDenpyoInfo(tagQVXQUILLETSLAYDENPYOINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXQUILLETSLAYDENPYO(info);
    CQVXFormImage img = Image();
    uint8_t kind = LayoutKind();
    if (SubKind() < 3 || (kind != 3 && kind != 4)) return -1;
    uint8_t unit = Unit();
    if (!ConvertLength(unit, img.HW(388), &info->slipLength1) ||
        !ConvertLength(unit, img.HW(392), &info->slipPitch) ||
        !ConvertLength(unit, img.HW(394), &info->slipLength2))
        return 0;
    uint16_t count = img.HW(402);
    // When byte 404 is set, word 402 is a divisor and not the count itself: 60 in word 400 with 20
    // in word 402 gives 3 slips. Zero is refused before the division.
    if (img.HB(404) != 0) {
        if (count == 0) return 0;
        count = uint16_t(img.HW(400) / count);
    }
    // The pitch has already been converted, so the span comes out in the form's unit as well.
    info->slipSpan = info->slipPitch * count;
    return 1;
}

// Applies to kind 5 forms with bit 0x04 of byte 36 set; others get -1. Words 388, 392 and 394 are
// the ones the slip getter reads too, so their meaning depends on the layout kind.
int CQVXFormCtrl::GetQuilletsLaySyukeiInfo(tagQVXQUILLETSLAYSYUKEIINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXQUILLETSLAYSYUKEI(info);
    CQVXFormImage img = Image();
    if (SubKind() < 3 || LayoutKind() != 5 || !(img.HB(36) & 0x04)) return -1;
    uint8_t unit = Unit();
    if (!ConvertLength(unit, img.HW(388), &info->totalsLength1) ||
        !ConvertLength(unit, img.HW(390), &info->totalsLength2) ||
        !ConvertLength(unit, img.HW(392), &info->totalsLength3) ||
        !ConvertLength(unit, img.HW(394), &info->totalsLength4))
        return 0;
    return 1;
}

int CQVXFormCtrl::GetQuilletsLayGridInfo(tagQVXQUILLETSLAYGRIDINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXQUILLETSLAYGRID(info);
    CQVXFormImage img = Image();
    try {
        // Byte 896 is the byte Unit masks, but here unknown values are refused: high nibbles 0, 1
        // and 3 pass, while 0x25 returns 0.
        uint8_t b896 = img.HB(896), b897 = img.HB(897);
        if (b896 < 0x10)
            info->gridUnit = 0;
        else if (b896 < 0x20)
            info->gridUnit = 16;
        else if (b896 >= 0x30 && b896 < 0x40)
            info->gridUnit = 48;
        else
            return 0;
        info->gridOption = b897 & 0x40;
        info->gridValue1 = img.HB(905);
        info->gridValue2 = img.HB(907);
        info->gridValue3 = img.HB(904);
        info->gridValue4 = img.HB(906);
        // Line style and colour are read only when bit 0x80 is set, so a form without it cannot
        // fail on their contents.
        if (b897 & 0x80) {
            uint8_t style = img.HB(899);
            if (style > 3) return 0;
            info->gridLineStyle = style;
            if (!ItemColor(img.HB(898), &info->gridColor, &info->gridRed, &info->gridGreen, &info->gridBlue))
                return 0;
        }
        if (b897 & 0x20) {
            info->gridValue5 = img.HB(910);
            info->gridValue6 = img.HB(909);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

int CQVXFormCtrl::GetQuilletsLayInterfaceInfo(tagQVXQUILLETSLAYINTERFACEINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXQUILLETSLAYINTERFACE(info);
    CQVXFormImage img = Image();
    // Both flags keep their bit position, so the fields hold 0 or 4 and not 0 or 1.
    info->interfaceKind = img.HB(36) & 0x04;
    info->interfaceOption = img.HB(28) & 0x04;
    return 1;
}

// The binding side must be 0 to 2. Side 0 means no binding, and the width then keeps its initial
// value.
int CQVXFormCtrl::GetQuilletsLayMarginInfo(tagQVXQUILLETSLAYMARGININFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXQUILLETSLAYMARGIN(info);
    CQVXFormImage img = Image();
    uint8_t unit = Unit();
    uint8_t side = img.HB(97);
    if (side > 2) return 0;
    info->bindingSide = side;
    if (side != 0) ConvertLength(unit, img.HW(98), &info->bindingWidth);
    if (img.HB(71) & 0x04) {
        info->freeSpace = 4;
        ConvertLength(unit, img.HW(152), &info->freeSpaceLength1);
        ConvertLength(unit, img.HW(154), &info->freeSpaceLength2);
    } else {
        info->freeSpace = 0;
    }
    return 1;
}

// The checks run from the general to the specific: paper source, zoom flag, then percentage or
// target size. Each early return of 1 leaves the later fields at their initial values.
int CQVXFormCtrl::GetQuilletsLayZoomInfo(tagQVXQUILLETSLAYZOOMINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXQUILLETSLAYZOOM(info);
    CQVXFormImage img = Image();
    // These are the bits GetQuilletsLayDefineInfo reports as the paper source. With source 8 the
    // zoom settings are not read.
    if ((img.HB(56) & 0x0C) == 8) return 1;
    uint8_t b71 = img.HB(71);
    if (!(b71 & 0x02)) {
        info->zoomKind = 0;
        return 1;
    }
    info->zoomKind = 2;
    uint8_t percent = img.HB(96);
    // A zero percentage is not an error. It means that bit 0x08 decides whether a target height
    // and width are given instead.
    if (percent == 0) {
        info->zoomSize = (b71 & 0x08) ? 8 : 0;
        if (info->zoomSize == 8) {
            uint8_t unit = Unit();
            ConvertLength(unit, img.HW(108), &info->zoomHeight);
            ConvertLength(unit, img.HW(110), &info->zoomWidth);
            info->zoomGuarantee = b71 & 0x10;
        }
        return 1;
    }
    // An explicit percentage must lie between 50 and 200, both included.
    if (percent < 50 || percent > 200) return 0;
    info->zoomPercent = percent;
    return 1;
}

// Returns -1 for a form without totals or without a break table, and 0 when an entry cannot be
// read. Entries added before a failure stay in the array.
int CQVXFormCtrl::GetQuilletsLayBreakInfo(CQVXQltslayBreakInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    try {
        Span table = img.Section(524);
        if (SubKind() < 3 || LayoutKind() != 5 || !(img.HB(36) & 0x04) || !table) return -1;
        Span records = img.Section(208);
        Span groups = img.Section(160);
        Span dir = img.Section(204);
        // Word 774 is a size in bytes, and the division drops a partial entry: 50 bytes give 4
        // entries.
        uint32_t count = img.HW(774) / 12;
        for (uint32_t k = 0; k < count; ++k) {
            // The entries' first three words; the reader keeps whole 12-byte
            // records only, which may cut the last entry's unused words.
            Span e = table.From(2 + 12 * k);
            e.Need(0, 6);
            if (!dir || dir.W(8) == 0 || dir.W(10) == 0) return 0;
            tagQVXQUILLETSLAYBREAKINFO rec;
            // The first word is a plain byte offset into the data records. It is not doubled,
            // unlike the references in the partition table.
            Span item = records.From(e.W(0));
            item.Need(0, kRecordEntry);
            LookupName(img, 2, item.Text(16, 6), 6, rec.breakItemName);
            // Group names keep all six bytes, padding included, whereas
            // GetQuilletsLayPartitionInfo cuts its names at the first null. Comparing the two
            // needs care.
            rec.breakGroup1.assign(groups.Text(e.W(2), 6), 6);
            rec.breakGroup2.assign(groups.Text(e.W(4), 6), 6);
            array->Add(rec);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

// Lists the partitions with their lengths and the way each starts and is followed. Returns -1 when
// the form has no partition table.
int CQVXFormCtrl::GetQuilletsLayPartitionInfo(CQVXQltslayPartitionInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    try {
        Span table = img.Section(160);
        if (!table) return -1;
        uint8_t b36 = img.HB(36);
        uint8_t kind = LayoutKind();
        // Mode 1 is a form without free partitions, 3 is kind 5 with totals, 2 is kind 5 without
        // them, and 0 is any other kind. Modes 0 and 2 leave the start and next fields at their
        // initial values.
        int mode = !(b36 & 0x08) ? 1 : kind == 5 ? ((b36 & 0x04) ? 3 : 2) : 0;
        uint8_t unit = Unit();
        for (Span e = table; !AtEnd(e); e = e.From(kNameEntry)) {
            e.Need(0, kNameEntry);
            uint16_t index = e.W(6);
            if (index & 0x8000) continue;
            tagQVXQUILLETSLAYPARTITIONINFO rec;
            const char* p = e.Text(0, 6);
            rec.groupName.assign(p, strnlen(p, 6));
            // This catches an empty name as well as an all-blank one, and either fails the whole
            // call.
            if (rec.groupName.find_first_not_of(' ') == std::string::npos) return 0;
            // The index counts two-byte units. The 28 bytes asked for cover the highest field read
            // below, byte 24.
            Span a = img.Section(188).From(2u * (index & 0x7FFF));
            a.Need(0, 28);
            rec.lineFlag = a.B(3) & 0x01;
            ConvertLength(unit, a.W(8), &rec.partLength1);
            ConvertLength(unit, a.W(10), &rec.partLength2);
            uint8_t a4 = a.B(4), a5 = a.B(5), a24 = a.B(24);
            if (mode == 1) {
                // The top bit of the byte selects mode 128; otherwise the low seven bits are a
                // line count. So 0x85 gives mode 128, 0x05 gives mode 0 with 5 lines, and 0 gives
                // mode 16 unless the line flag makes zero lines an explicit value.
                if (a4 & 0x80) {
                    rec.startMode = 128;
                } else if ((a4 & 0x7F) != 0 || rec.lineFlag == 1) {
                    rec.startMode = 0;
                    rec.startLines = a4 & 0x7F;
                } else {
                    rec.startMode = 16;
                }
                if (a5 & 0x80) {
                    rec.nextMode = 128;
                } else {
                    rec.nextMode = 0;
                    rec.nextLines = a5 & 0x7F;
                }
            } else if (mode == 3) {
                // Byte 24 decides whether a zero line count is a real value. For the start it is
                // with 3, 4, or 5 plus the line flag; for the next partition with 3 or 5.
                // Otherwise zero becomes mode 16.
                if (a24 == 3) rec.partOption = a.B(3) & 0x08;
                if (a4 & 0x80) {
                    rec.startMode = 128;
                } else if ((a4 & 0x7F) != 0 || a24 == 3 || a24 == 4 || (a24 == 5 && rec.lineFlag == 1)) {
                    rec.startMode = 0;
                    rec.startLines = a4 & 0x7F;
                } else {
                    rec.startMode = 16;
                }
                if (a5 & 0x80) {
                    rec.nextMode = 128;
                } else if ((a5 & 0x7F) != 0 || a24 == 3 || a24 == 5) {
                    rec.nextMode = 0;
                    rec.nextLines = a5 & 0x7F;
                } else {
                    rec.nextMode = 16;
                }
            }
            array->Add(rec);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

// Joins the font names with commas in table order. An empty string stands for no header, no table
// and a damaged table alike, so callers cannot tell these apart.
std::string CQVXFormCtrl::GetQuilletsLayFontNames() const {
    std::string names;
    if (!m_pHeader) return names;
    CQVXFormImage img = Image();
    try {
        Span table = img.Section(516);
        if (!table) return names;
        // The first word is the size of the index, whose four-byte entries start at offset 4: size
        // 12 means two entries, at 4 and 8. The second word of each entry is the offset of its
        // name from the start of the table.
        uint32_t size = table.W(0);
        for (uint32_t at = 4; at < size; at += 4) {
            Span name = table.From(table.W(at + 2));
            // The search is limited to the bytes left in the section, so a name without a
            // terminator discards the whole list instead of reading past the end.
            const void* end = std::memchr(name.p, 0, name.n);
            if (!end) return std::string();
            if (at > 4) names += ',';
            names.append(reinterpret_cast<const char*>(name.p), static_cast<const uint8_t*>(end) - name.p);
        }
    } catch (const Bad&) {
        return std::string();
    }
    return names;
}

// Appends at most one name and does not clear the vector. Returns -1 when the form has no overlay
// record.
int CQVXFormCtrl::GetQuilletsLayOverlayNames(std::vector<std::string>& names) const {
    if (!m_pHeader) return 0;
    CQVXFormImage img = Image();
    try {
        Span record = img.Section(196);
        if (!record) return -1;
        std::string name;
        // Bit 0x40 marks the variable-length form, whose length word includes 6 bytes besides the
        // name: 14 means 8 characters. The other form is a fixed field of 8 bytes, cut at the
        // first null.
        if (record.B(1) & 0x40) {
            uint16_t length = record.W(2);
            if (length <= 6) return 0;
            name.assign(record.Text(4, length - 6u), length - 6u);
        } else {
            const char* p = record.Text(4, 8);
            name.assign(p, strnlen(p, 8));
        }
        if (name.empty()) return 0;
        names.push_back(name);
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}
