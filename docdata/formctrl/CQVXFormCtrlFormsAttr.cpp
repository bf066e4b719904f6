// The form control's attribute text of a print-form item: its kind, the
// repetition, print flags, colour, character expansion, size, pitch and
// font number, postal and barcode settings, fixed width, and image data.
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

// Kind and value are compared with bytes 16 and 17 of the attribute block; id is the text shown
// for that pair.
struct Expansion {
    uint8_t kind, value;
    int id;
};
// Each pair occurs once, so an item gets at most one line from this table, and a pair that is not
// listed adds none.
constexpr Expansion kNationalExpansion[] = {
    {1, 1, QVX_IDS_SIZE_STANDARD},
    {1, 2, QVX_IDS_SIZE_TALL},
    {2, 1, QVX_IDS_SIZE_WIDE},
    {2, 2, QVX_IDS_SIZE_DOUBLE},
    {3, 3, 28546},
    {4, 4, 28547},
    {6, 3, 28548},
    {6, 6, 28549},
    {8, 4, 28550},
    {8, 8, 28551},
    {12, 6, 28552},
    {12, 12, 28553},
    {16, 8, 28555},
    {16, 16, 28554},
};

// The tall, wide and double expansions of kind and value, 0 for another pair.
int ShapeId(uint8_t kind, uint8_t value, int tall, int wide, int dbl) {
    // The pair 1 and 1 also yields 0, so callers that test the result add no line for it.
    if (kind == 1 && value == 2) return tall;
    if (kind == 2 && value == 1) return wide;
    if (kind == 2 && value == 2) return dbl;
    return 0;
}

}  // namespace

// Builds the attribute text in a fixed order of steps. Lookup kind 2 means an item definition, 1 a
// media definition and 0 neither, and the matching entry pointer must then be given. A 0 returned
// midway leaves the lines written so far in the record. Reads may raise Bad, which is left to the
// caller.
int CQVXFormCtrl::GetFormsSubItem(const CQVXFormImage& img, uint16_t lookupKind, tagQVXFORMSITEMINFO* record,
                                  const uint8_t* entry, const uint8_t* itemEntry,
                                  const uint8_t* imageEntry) const {
    if (!m_pHeader || !record || lookupKind > 2) return 0;
    if (lookupKind == 2 && !itemEntry) return 0;
    if (lookupKind == 1 && !imageEntry) return 0;
    std::string& text = record->attrText;
    const bool dots = (img.HB(56) & 0x20) != 0;
    const uint8_t form = img.HB(36) & 0xE0;
    // These stay empty unless the lookup kind is 2, so the steps that read them sit inside that
    // branch.
    Span d, a, x;
    uint8_t cls = 0, type = 0;
    uint16_t f = 0, w = 0;
    bool extended = false;
    if (lookupKind == 2) {
        d = FieldIndexEntry(img, img.Around(itemEntry).W(6));
        a = ItemAttribute(img, d);
        cls = a.B(2) & 0xF0;
        type = a.B(2) & 0x0F;
        f = a.W(12);
        extended = a.B(0) == 36;
        // The second font word exists only in a 36-byte block; for shorter ones w stays 0 and its
        // bit tests fail.
        if (extended) w = a.W(24);
    }

    // 1. Kind of item.
    if (lookupKind == 1) {
        text = S(QVX_IDS_ITEM_MEDIA);
    } else if (lookupKind == 2) {
        // Class 0x10 allows only barcode and ID types; any other type makes the call fail.
        if (cls == 0x10) {
            switch (type) {
                case 7: text = S(QVX_IDS_ITEM_BARCODE); break;
                case 8: text = S(QVX_IDS_ITEM_ID_NUMERIC); break;
                case 9: text = S(QVX_IDS_ITEM_ID_ALNUM); break;
                default: return 0;
            }
        } else if (cls == 0x20) {
            switch (type) {
                case 1: {
                    text = S(QVX_IDS_ITEM_NUMERIC);
                    AddLine(text,
                            Format(S(QVX_IDS_EDIT_CHARS).c_str(), GetBitPattern(a.W(8), a.B(7) & 7).c_str()));
                    // GetNumericInfo gets a bare pointer without a length, so the twelve bytes are
                    // checked here.
                    a.Need(0, 12);
                    text += GetNumericInfo(a.p);
                    break;
                }
                case 2: text = S(QVX_IDS_ITEM_ALNUM); break;
                case 3: text = S(QVX_IDS_ITEM_NATIONAL); break;
                case 4: text = S(QVX_IDS_ITEM_MIXED); break;
                case 6: text = S(QVX_IDS_ITEM_POSTAL); break;
                case 7: text = S(QVX_IDS_ITEM_BARCODE); break;
                case 8: text = S(QVX_IDS_ITEM_ID_NUMERIC); break;
                case 9: text = S(QVX_IDS_ITEM_ID_ALNUM); break;
                case 10: text = S(QVX_IDS_ITEM_TAMPERPROOF); break;
                case 14: text = S(QVX_IDS_ITEM_RANGE_BARCODE); break;
                default: return 0;
            }
        } else if (cls == 0x40) {
            // A literal accepts any type. Types 11 to 13 only add a further line after the literal
            // text.
            text = S(QVX_IDS_ITEM_LITERAL);
            uint16_t length = d.W(10);
            if (length != 0) {
                // The stored length bounds the text, which is not assumed to end with a zero byte.
                std::string literal(ExtraData(img, d).Text(0, length), length);
                AddLine(text, Format(S(QVX_IDS_LITERAL_TEXT).c_str(), literal.c_str()));
            }
            if (type == 11) AddLine(text, S(QVX_IDS_ITEM_DATE));
            if (type == 12) AddLine(text, S(QVX_IDS_ITEM_TIME));
            if (type == 13) AddLine(text, S(QVX_IDS_ITEM_SERIAL));
        } else {
            return 0;
        }
    }

    // 2. Repetition.
    if (entry) {
        Span e = img.Around(entry);
        // The direction matters only when the repeat count is not zero, so an unknown direction
        // byte fails the call only for repeated items.
        if (e.W(6) != 0) {
            switch (e.B(8)) {
                case 0: AddText(text, S(QVX_IDS_REPEAT_DOWN)); break;
                case 1: AddText(text, S(QVX_IDS_REPEAT_ACROSS)); break;
                default: return 0;
            }
        }
    }

    if (lookupKind == 2) {
        // 3. Print flags.
        if (type >= 1 && type <= 4) {
            // The two flags of byte 3 count only in certain layouts: 0x40 in forms 0x00 and 0x40,
            // and 0x80 in form 0xA0.
            if ((form == 0x00 || form == 0x40) && (a.B(3) & 0x40)) AddLine(text, S(QVX_IDS_PAGE_BREAK));
            if (form == 0xA0 && (a.B(3) & 0x80)) AddLine(text, S(QVX_IDS_GROUP_PRINT));
        }
        if (type == 2 && (a.B(3) & 0x08)) AddLine(text, S(QVX_IDS_OCRB_FONT));

        // 4. Colour.
        if (cls == 0x40 || (cls == 0x20 && type >= 1 && type <= 4)) {
            int id;
            // Only the low five bits are the colour, so 0x2B is read as 11, pink. Codes 17 and 20
            // both show as black, and an unlisted code fails the call.
            switch (a.B(6) & 0x1F) {
                case 0: id = QVX_IDS_ITEMCOLOR_STANDARD; break;
                case 3: id = QVX_IDS_ITEMCOLOR_CYAN; break;
                case 7: id = QVX_IDS_ITEMCOLOR_YELLOW; break;
                case 8: id = QVX_IDS_ITEMCOLOR_RED; break;
                case 11: id = QVX_IDS_ITEMCOLOR_PINK; break;
                case 15: id = QVX_IDS_ITEMCOLOR_BLUE; break;
                case 16: id = QVX_IDS_ITEMCOLOR_GREEN; break;
                case 17:
                case 20: id = QVX_IDS_ITEMCOLOR_BLACK; break;
                default: return 0;
            }
            AddLine(text, S(id));
        }
        bool printable = cls == 0x20 || cls == 0x40;

        // 5. National expansion.
        if (printable && type == 3) {
            // These three bits are independent, so one item can get several of the lines.
            if (f & 0x0400) AddLine(text, S(QVX_IDS_SUPERSCRIPT));
            if (f & 0x0200) AddLine(text, S(QVX_IDS_SUBSCRIPT));
            if (f & 0x0040) AddLine(text, S(QVX_IDS_HALF_SIZE));
            for (const Expansion& x : kNationalExpansion)
                if (x.kind == a.B(16) && x.value == a.B(17)) AddLine(text, S(x.id));
        }

        // 6. Single-byte expansion.
        if ((cls == 0x20 && (type == 1 || type == 2)) || (cls == 0x40 && type == 2)) {
            // With both 0x30 bits clear the size is standard and bytes 16 and 17 are not
            // consulted. Otherwise a pair ShapeId does not know adds no line.
            if (!(f & 0x0030)) {
                AddLine(text, S(QVX_IDS_SIZE_STANDARD));
            } else if (int id = ShapeId(a.B(16), a.B(17), QVX_IDS_SIZE_TALL, QVX_IDS_SIZE_WIDE,
                                        QVX_IDS_SIZE_DOUBLE)) {
                AddLine(text, S(id));
            }
        }

        // 7. Mixed expansion.
        if (printable && type == 4) {
            if (!extended) {
                AddLine(text, S(QVX_IDS_WSIZE_STANDARD));
                AddLine(text, S(QVX_IDS_JSIZE_STANDARD));
            } else {
                // The western side uses w with bytes 28 and 29, the Japanese side f with bytes 16
                // and 17. Swapping the pairs would mix up the two lines.
                if (!(w & 0x0030))
                    AddLine(text, S(QVX_IDS_WSIZE_STANDARD));
                else if (int id = ShapeId(a.B(28), a.B(29), QVX_IDS_WSIZE_TALL, QVX_IDS_WSIZE_WIDE,
                                          QVX_IDS_WSIZE_DOUBLE))
                    AddLine(text, S(id));
                if (!(f & 0x0030))
                    AddLine(text, S(QVX_IDS_JSIZE_STANDARD));
                else if (int id = ShapeId(a.B(16), a.B(17), QVX_IDS_JSIZE_TALL, QVX_IDS_JSIZE_WIDE,
                                          QVX_IDS_JSIZE_DOUBLE))
                    AddLine(text, S(id));
            }
        }

        // 8. Size, pitch and font number.
        if ((cls == 0x20 && type >= 1 && type <= 3) || (cls == 0x40 && (type == 2 || type == 3))) {
            // Size and pitch are given only when bit 0x1000 is set. The size is stored in tenths,
            // so 105 is shown from 10.5, while the pitch is shown as stored.
            if (f & 0x1000) {
                AddLine(text, Format(S(QVX_IDS_CHAR_SIZE).c_str(), a.W(22) / 10.0));
                AddLine(text, Format(S(QVX_IDS_CHAR_PITCH).c_str(), int(a.W(20))));
            }
            if (f & 0x0080) AddLine(text, Format(S(QVX_IDS_FONT_NUMBER).c_str(), int(a.B(15))));
        }
        // Same rules as above for two sides: western values come from 27, 32 and 34, Japanese ones
        // from 15, 20 and 22.
        if (printable && type == 4 && extended) {
            if (w & 0x1000) {
                AddLine(text, Format(S(QVX_IDS_WCHAR_SIZE).c_str(), a.W(34) / 10.0));
                AddLine(text, Format(S(QVX_IDS_WCHAR_PITCH).c_str(), int(a.W(32))));
            }
            if (f & 0x1000) {
                AddLine(text, Format(S(QVX_IDS_JCHAR_SIZE).c_str(), a.W(22) / 10.0));
                AddLine(text, Format(S(QVX_IDS_JCHAR_PITCH).c_str(), int(a.W(20))));
            }
            if (w & 0x0080) AddLine(text, Format(S(QVX_IDS_WFONT_NUMBER).c_str(), int(a.B(27))));
            if (f & 0x0080) AddLine(text, Format(S(QVX_IDS_JFONT_NUMBER).c_str(), int(a.B(15))));
        }

        // 9. Postal code.
        if (type == 6) {
            x = ExtraData(img, d);
            uint8_t medium = img.HB(62) & 0x0F;
            // The medium is added to the first string id, so the five postal ids must stay
            // consecutive and in this order.
            if (medium <= 4) AddLine(text, S(QVX_IDS_POSTAL_CARD + medium));
            uint8_t direction = x.B(1);
            // The direction byte is split into quarters: 100 falls in the second and reads as
            // left. From 192 up no line is added.
            if (direction < 64)
                AddLine(text, S(QVX_IDS_INSERT_DOWN));
            else if (direction < 128)
                AddLine(text, S(QVX_IDS_INSERT_LEFT));
            else if (direction < 192)
                AddLine(text, S(QVX_IDS_INSERT_RIGHT));
        }

        // 10. Barcode.
        if (type == 7) {
            x = ExtraData(img, d);
            uint8_t kind = x.B(1), flags = x.B(4), module = x.B(5);
            uint16_t m = x.W(2);
            // Kinds 0xB1 to 0xB6 map onto six consecutive string ids, so 0xB3 takes the third.
            if (kind >= 0xB1 && kind <= 0xB6) AddLine(text, S(QVX_IDS_BARCODE_NW7 + (kind - 0xB1)));
            if (kind == 0xB2 || kind == 0xB3)
                AddLine(text, S((flags & 0x04) ? QVX_IDS_FLAGCHAR_BELOW : QVX_IDS_FLAGCHAR_STANDARD));
            else if (kind >= 0xB4 && kind <= 0xB6)
                AddLine(text, S((flags & 0x01) ? QVX_IDS_CHECKCHAR_NO : QVX_IDS_CHECKCHAR_YES));
            int id = 0;
            // With a zero module byte, the top four bits of m choose the width: 0x4000 gives 4,
            // the 12 entry. With a nonzero one, m must be below 0x1000 and only 16 and 32 have a
            // text.
            if (module == 0) {
                switch (m >> 12) {
                    case 0x3: id = QVX_IDS_MODULE_9; break;
                    case 0x4: id = QVX_IDS_MODULE_12; break;
                    case 0x6: id = QVX_IDS_MODULE_18; break;
                    case 0x8: id = QVX_IDS_MODULE_24; break;
                    case 0x9: id = QVX_IDS_MODULE_27; break;
                    case 0xA: id = QVX_IDS_MODULE_30; break;
                    case 0xC: id = QVX_IDS_MODULE_36; break;
                    default: break;
                }
            } else if (m < 0x1000) {
                id = module == 16 ? QVX_IDS_MODULE_16 : module == 32 ? QVX_IDS_MODULE_32 : 0;
            }
            if (id) AddLine(text, S(id));
            AddLine(text, S((flags & 0x02) ? QVX_IDS_TEXTPRINT_NO : QVX_IDS_TEXTPRINT_YES));
        }

        // 11. Range barcode.
        if (type == 14) {
            x = ExtraData(img, d);
            // Ten bytes cover the furthest field used below, the add-on offset at 8.
            x.Need(0, 10);
            // The flags sit at byte 6 here, not at 4 as in the plain barcode, and the kinds are
            // numbered from 1.
            uint8_t kind = x.B(1), flags = x.B(6);
            if (kind >= 1 && kind <= 6)
                AddLine(text, S(QVX_IDS_BARCODE_NW7 + (kind - 1)));
            else if (kind == 7)
                AddLine(text, S(QVX_IDS_BARCODE_LOGISTICS));
            else if (kind == 8)
                AddLine(text, S(QVX_IDS_BARCODE_EXT_LOGISTICS));
            else if (kind == 0xD1)
                AddLine(text, S(QVX_IDS_BARCODE_CUSTOMER));
            // Dot layouts store finer units and divide by 6. Otherwise the area is in cells of 24
            // by 40: 10 columns and 3 lines give 240 by 120.
            int width = dots ? x.W(4) / 6 : x.W(4) * 24;
            int height = dots ? x.W(2) / 6 : x.W(2) * 40;
            AddLine(text, Format(S(QVX_IDS_BARCODE_AREA).c_str(), width, height));
            if (kind == 2) {
                AddLine(text, S((flags & 0x04) ? QVX_IDS_FLAGCHAR_BELOW : QVX_IDS_FLAGCHAR_STANDARD));
            } else if (kind >= 4 && kind <= 6) {
                AddLine(text, S((flags & 0x01) ? QVX_IDS_CHECKCHAR_NO : QVX_IDS_CHECKCHAR_YES));
            } else if (kind == 7 || kind == 8) {
                if (flags & 0x80) {
                    // The add-on is named by its byte offset in section 208, whose records hold
                    // their name at 16.
                    Span addon = img.Section(208).From(x.W(8));
                    std::string name(addon.Text(16, 6), 6);
                    AddLine(text, Format(S(QVX_IDS_ADDON_DATA).c_str(), name.c_str()));
                } else {
                    AddLine(text, S(QVX_IDS_ADDON_NONE));
                }
                AddLine(text, S((flags & 0x40) ? QVX_IDS_BEARER_NO : QVX_IDS_BEARER_YES));
            }
            AddLine(text, S((flags & 0x02) ? QVX_IDS_TEXTPRINT_NO : QVX_IDS_TEXTPRINT_YES));
            AddLine(text, S(QVX_IDS_DIRECTION_0 + (x.B(7) & 3)));
        }

        // 12. Fixed width, in dots.
        if (cls == 0x20 && type >= 1 && type <= 4 && (f & 0x0008)) {
            uint32_t width = d.W(8);
            uint32_t pitch = 0;
            bool bySize = false;
            if (type == 3) {
                // National items need the top four bits to be exactly 1, whereas the numeric and
                // alphanumeric branch tests one bit: 0x3000 counts there but not here.
                bySize = f >= 0x1000 && f <= 0x1FFF;
                if (bySize) pitch = a.W(20);
            } else if (type == 4) {
                // Mixed items take the pitch from the western side, which only an extended block
                // has.
                bySize = extended && (w & 0x1000);
                if (bySize) pitch = a.W(32);
            } else {
                bySize = (f & 0x1000) != 0;
                if (bySize) pitch = a.W(20);
            }
            uint32_t value;
            if (dots)
                value = width / 6;
            else if (bySize) {
                // A pitch of 0 leaves no width to show: the definition is invalid.
                if (pitch == 0) return 0;
                // Multiplying first keeps precision in whole-number arithmetic, and a 16-bit width
                // times 1440 still fits 32 bits. Width 10 with pitch 120 gives 14400, then 120,
                // then 20.
                value = width * 1440 / pitch / 6;
            } else {
                value = width * 24;
            }
            AddLine(text, Format(S(QVX_IDS_FIXED_WIDTH).c_str(), int(value)));
        }
    }

    // 13. Image.
    if (lookupKind == 1) {
        Span i = MediaDefinition(img, img.Around(imageEntry).W(6));
        unsigned width = i.W(10), height = i.W(8);
        // Dot layouts reduce the area to cells, so 1440 by 480 becomes 10 by 2; other layouts
        // already store it that way.
        if (dots) {
            width /= 144;
            height /= 240;
        }
        AddLine(text, Format(S(QVX_IDS_MEDIA_AREA).c_str(), width, height));
        // The format must be exactly one of these bits. The ids run opposite to the bits, from 128
        // for the first to 4 for the sixth.
        switch (i.B(2)) {
            case 4: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 5)); break;
            case 8: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 4)); break;
            case 16: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 3)); break;
            case 32: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 2)); break;
            case 64: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 1)); break;
            case 128: AddLine(text, S(QVX_IDS_FORMAT_IMAGE)); break;
            default: break;
        }
        uint8_t flags = i.B(3);
        bool fileName = !(flags & 0x02) && (flags & 0x01);
        // Bit 0x02 takes precedence, so flags 0x03 read as generated and not as a file name.
        if (flags & 0x02)
            AddLine(text, S(QVX_IDS_KIND_GENERATED));
        else if (flags & 0x01)
            AddLine(text, S(QVX_IDS_KIND_FILENAME));
        else
            AddLine(text, S(QVX_IDS_KIND_REAL));
        if (flags & 0x40) AddLine(text, S(QVX_IDS_CLIPPING));
        if (flags & 0x10) AddLine(text, S(QVX_IDS_CENTRED));
        uint8_t color = i.B(16);
        // A colour is shown only for file-name images, and only if its top bit is set and its low
        // half is at most 6: 0x83 takes the fourth colour, 0x87 adds nothing.
        if (fileName && (color & 0x80) && (color & 0x0F) <= 6)
            AddLine(text, S(QVX_IDS_IMAGE_BLACK + (color & 0x0F)));
    }
    return 1;
}
