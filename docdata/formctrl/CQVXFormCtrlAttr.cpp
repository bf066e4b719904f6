// The form control's attribute text of a screen item: heading, record-table
// notes, entry behaviour, character size, selection group and attributes,
// input and value checks, initial value, rectangle and media notes; and the
// value formatter, edit patterns and numeric edit notes.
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

// Joins two bytes with the low byte first, so 0x34 0x12 gives 0x1234. It works on a bare pointer
// without a range check, so the caller must already know that off + 1 lies inside the data.
uint16_t Word(const uint8_t* p, uint32_t off) {
    return uint16_t(p[off] | p[off + 1] << 8);
}

// The attention name text of a fixed-size entry ends at its first blank.
std::string CutAtBlank(const std::string& text) {
    // Stepping by whole characters matters because 0x81 can also be the second byte of a Shift-JIS
    // character. In 0x83 0x81 0x40 a byte-by-byte scan would take the last two bytes for a
    // full-width blank and cut the name inside a character.
    for (size_t i = 0; i < text.size(); i = platform::text::NextChar(text, i)) {
        if (text[i] == ' ') return text.substr(0, i);
        // 0x81 0x40 is the full-width blank of Shift-JIS; it ends the name just as a plain space
        // does.
        if (uint8_t(text[i]) == 0x81 && i + 1 < text.size() && uint8_t(text[i + 1]) == 0x40)
            return text.substr(0, i);
    }
    return text;
}

}  // namespace

// The line break is written even when text is empty, so a block built from nothing with AddLine
// starts with a break. GetNumericInfo relies on this: its result can be appended straight behind a
// heading.
void CQVXFormCtrl::AddLine(std::string& text, const std::string& line) {
    text += '\n';
    text += line;
}

// Unlike AddLine, this leaves out the break when text is still empty. The record-table notes need
// that, because they may be the first text of an item.
void CQVXFormCtrl::AddText(std::string& text, const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
}

// The entry at the given position in area 268 starts with a two-byte length, and the text follows
// from byte 2. Exactly that many bytes are taken, so the text needs no end mark.
std::string CQVXFormCtrl::KeywordAt(const CQVXFormImage& img, uint16_t position) const {
    Span k = PoolAt(img, 268, position);
    uint16_t len = k.W(0);
    return S(QVX_IDS_HELP_KEYWORD) + "'" + std::string(k.Text(2, len), len) + "'";
}

// Walks the groups of section 216 and, inside each, its member list until one member leads to
// indexEntry. A group starts with its own length, and 0xFFFF in that place ends the table. No
// table or no match gives false and leaves group unchanged; a malformed length throws Bad.
bool CQVXFormCtrl::FindSelectionGroup(const CQVXFormImage& img, const Span& indexEntry, Span& group) const {
    Span table = img.Section(216);
    if (!table) return false;
    for (Span e = table;;) {
        uint16_t len = e.W(0);
        if (len == 0xFFFF) return false;
        // Eighteen bytes are the 16-byte head plus the two-byte end mark of an empty member list.
        // The test also keeps the walk moving, since a length of zero would visit the same group
        // forever.
        if (len < 18) throw Bad{};
        e.Need(0, len);
        // Members are four bytes each and start at byte 16: the first word is 0xFFFF at the end of
        // the list, the second refers to an index entry.
        for (Span m = e.From(16);; m = m.From(4)) {
            if (m.W(0) == 0xFFFF) break;
            uint16_t ref = m.W(2);
            // In the extended form a reference counts two-byte units from section 176, so 0x10
            // means byte 0x20 there. Otherwise it is used directly as a position in the image.
            Span member = img.Extended() ? img.Section(176).From(2u * ref) : img.At(ref);
            // Membership is decided by address, not by content, so indexEntry must come from the
            // same img; an equal copy elsewhere would not match.
            if (member.p == indexEntry.p) {
                group = e;
                return true;
            }
        }
        e = e.From(len);
    }
}

// Writes the group lines first and then the selection attributes. The second part depends on the
// first: a field that was not found in a group gets no attribute lines, even when its own flag is
// set.
void CQVXFormCtrl::AddSelectionLines(const CQVXFormImage& img, std::string& text, const Span& indexEntry,
                                     const Span& field) const {
    // Selection group.
    bool member = false;
    if ((field.B(3) & 0x10) && img.Section(204)) {
        Span group;
        if (FindSelectionGroup(img, indexEntry, group)) {
            member = true;
            Span dir = img.Section(204);
            if (dir.W(18) != 0) {
                // The six stored bytes are put into name first and the result of LookupName is
                // ignored, so they remain the text whenever the lookup leaves name alone.
                std::string name(group.Text(8, 6), 6);
                LookupName(img, 4, group.Text(8, 6), 6, name);
                AddLine(text, S(QVX_IDS_SELGROUP_NAME) + name);
            }
            uint8_t kind = group.B(3);
            // Six consecutive string numbers are needed here: three kinds with bit 0x80 set, then
            // three without it. Kind 1 with the bit clear gives QVX_IDS_SELGROUP_RADIO + 4. A kind
            // above 2 adds no line, which keeps the number inside the block.
            if (kind <= 2) AddLine(text, S(QVX_IDS_SELGROUP_RADIO + ((group.B(2) & 0x80) ? 0 : 3) + kind));
        }
    }
    // Selection attributes.
    Span attributes = img.Section(300);
    // The same bit 0x40 at 52 decides in GetDispLaySelectInfo whether there is any selection
    // control, so both must keep testing it alike.
    if (!(img.HB(52) & 0x40) || !(field.B(3) & 0x10) || !attributes || !member) return;
    // The word at 18 of the field is an offset from the start of section 300, not a position in
    // the image.
    Span sel = attributes.From(field.W(18));
    uint8_t flags = sel.B(2);
    if (flags & 0x80) {
        AddLine(text, S(QVX_IDS_SELECT_END));
        Span ref = PoolAt(img, 304, sel.W(4));
        AddLine(text, S((ref.B(1) & 0x80) ? QVX_IDS_DATA_YES : QVX_IDS_DATA_NO));
        const char* name = ref.Text(2, 4);
        std::string comment;
        // The comment line appears only when the lookup succeeds, while the four-byte name itself
        // is printed below in either case.
        if (LookupName(img, 1, name, 4, comment)) {
            // Only when both bits 0xC0 are set may a comment contain blanks. With any other value
            // the text is cut at its first blank, which drops the padding of a fixed-size entry.
            if ((img.HB(158) & 0xC0) != 0xC0) comment = CutAtBlank(comment);
            AddLine(text, S(QVX_IDS_ATTENTION_NAME) + comment);
        }
        AddLine(text, S(QVX_IDS_ITEM_LITERAL_NAME) + std::string(name, 4));
    } else {
        AddLine(text, S(QVX_IDS_SELECT_ONLY));
    }
    // Flag 0x08 is tested apart from 0x80, so a help keyword can follow either form of the
    // selection lines.
    if (flags & 0x08) AddLine(text, KeywordAt(img, sel.W(6)));
}

// Builds attrText from top to bottom: mode 2 describes a data field through dataName, mode 1 a
// media item through mediaName. recordEntry may be null. The text is not cleared at the start, so
// a class and type without a heading keep what was there. Bad is not caught here; the caller must
// handle it and may find the text partly built.
void CQVXFormCtrl::GetDispSubItem(const CQVXFormImage& img, uint16_t mode, tagQVXDISPITEMINFO* record,
                                  const uint8_t* recordEntry, const uint8_t* dataName,
                                  const uint8_t* mediaName) const {
    std::string& text = record->attrText;
    Span index, field;
    uint8_t cls = 0, type = 0;
    if (mode == 2) {
        // The name entry leads to the index entry, and that one to the field definition. Byte 2 of
        // the definition holds the class in its high half and the type in its low half: 0x12 is
        // class 0x10 with type 2, an alphanumeric item.
        index = FieldIndexEntry(img, img.Around(dataName).W(6));
        field = FieldDefinition(img, index);
        cls = field.B(2) & 0xF0;
        type = field.B(2) & 0x0F;
    }

    // 1. Heading.
    if (mode == 2) {
        if (cls == 0x10 || cls == 0x20) {
            if (type == 1) {
                text = S(QVX_IDS_ITEM_NUMERIC);
                AddLine(text, Format(S(QVX_IDS_EDIT_CHARS).c_str(),
                                     GetBitPattern(field.W(8), field.B(7) & 7).c_str()));
                // GetNumericInfo reads through a bare pointer, so the first 12 bytes have to be
                // checked before the call.
                field.Need(0, 12);
                // Plain appending is enough, as each line of the numeric notes already begins with
                // a line break.
                text += GetNumericInfo(field.p);
            } else if (type == 2) {
                text = S(QVX_IDS_ITEM_ALNUM);
            } else if (type == 3) {
                text = S(QVX_IDS_ITEM_NATIONAL);
            } else if (type == 4) {
                text = S(QVX_IDS_ITEM_MIXED);
            }
            if (cls == 0x20 && type >= 2 && type <= 4 && (field.B(3) & 0x01))
                AddLine(text, S(QVX_IDS_MESSAGE_DISPLAY));
        } else if (cls == 0x30) {
            if (type == 2) text = S(QVX_IDS_ITEM_KEYMAT_ALNUM);
            if (type == 3) text = S(QVX_IDS_ITEM_KEYMAT_NATIONAL);
        } else if (cls == 0x40) {
            text = S(QVX_IDS_ITEM_LITERAL);
            uint16_t length = index.W(10);
            uint16_t w1 = index.W(2);
            // With bit 0x8000 set, this word refers to a check definition (see step 8) and not to
            // literal text, so it must not be used as a text position.
            if (length != 0 && !(w1 & 0x8000)) {
                Span literal = img.Extended() ? img.Section(184).From(2u * w1) : img.At(w1);
                std::string value(literal.Text(0, length), length);
                AddLine(text, Format(S(QVX_IDS_LITERAL_TEXT).c_str(), value.c_str()));
            }
            if (type == 11) AddLine(text, S(QVX_IDS_ITEM_DATE));
            if (type == 12) AddLine(text, S(QVX_IDS_ITEM_TIME));
        }
    } else if (mode == 1) {
        text = S(QVX_IDS_ITEM_MEDIA);
    }

    // 2. Record-table entry.
    if (recordEntry) {
        Span r = img.Around(recordEntry);
        r.Need(0, 24);
        uint16_t repeat = r.W(6);
        // These notes use AddText because no heading may have been written yet. A repeat count of
        // zero suppresses the group and both direction notes.
        if ((r.B(5) & 0x02) && r.B(4) == 0x10 && repeat != 0) AddText(text, S(QVX_IDS_ARRAY_GROUP));
        if (repeat != 0) {
            if (r.B(8) == 0) AddText(text, S(QVX_IDS_REPEAT_DOWN));
            if (r.B(8) == 1) AddText(text, S(QVX_IDS_REPEAT_ACROSS));
        }
        uint8_t special = r.B(9);
        // This assigns instead of adding: a special item loses its heading and the repeat notes
        // above. Values 1 to 9 map to consecutive strings, so 3 gives QVX_IDS_SPECIAL_FIRST + 2.
        if (!(r.B(5) & 0x40) && special >= 1 && special <= 9) text = S(QVX_IDS_SPECIAL_FIRST + special - 1);
    }

    if (mode == 2) {
        // 3. Entry behaviour.
        uint16_t display = field.W(4);
        // Bit 0x40 governs the two others; without it, 0x20 and 0x10 are ignored.
        if (display & 0x40) {
            if (display & 0x20) AddLine(text, S(QVX_IDS_EXIT_REQUEST));
            if (display & 0x10) AddLine(text, S(QVX_IDS_AUTO_INPUT));
        }
        if (cls == 0x10 && (type == 2 || type == 4)) {
            static const int kAlnum[3] = {QVX_IDS_SHIFT_STANDARD, QVX_IDS_SHIFT_KANA, QVX_IDS_SHIFT_ALNUM};
            static const int kMixed[3] = {QVX_IDS_SHIFT_STANDARD, QVX_IDS_SHIFT_FULL, QVX_IDS_SHIFT_HALF};
            uint16_t shift = display & 0x03;
            // Two bits can hold 3, but the tables have three entries, so the test guards the index
            // and 3 adds no line.
            if (shift < 3) AddLine(text, S(type == 2 ? kAlnum[shift] : kMixed[shift]));
        }

        // 4. Character size.
        if (cls == 0x40 && type == 4) {
            AddLine(text, S(QVX_IDS_SIZE_STANDARD));
        } else if (type == 3 && (cls == 0x20 || cls == 0x40)) {
            if (field.B(12) & 0x40) AddLine(text, S(QVX_IDS_HALF_WIDTH));
            // Byte 16 is the factor across and byte 17 the factor down: 1 and 2 give the tall
            // size, 2 and 1 the wide one. Other pairs than these four add nothing.
            uint8_t v = field.B(16), w = field.B(17);
            if (v == 1 && w == 1) AddLine(text, S(QVX_IDS_SIZE_STANDARD));
            if (v == 1 && w == 2) AddLine(text, S(QVX_IDS_SIZE_TALL));
            if (v == 2 && w == 1) AddLine(text, S(QVX_IDS_SIZE_WIDE));
            if (v == 2 && w == 2) AddLine(text, S(QVX_IDS_SIZE_DOUBLE));
        } else if ((type == 1 || type == 2) && (cls == 0x20 || cls == 0x40)) {
            // Bits 0x30 say whether bytes 16 and 17 count at all. When both are clear the size is
            // standard whatever those bytes hold.
            if ((field.B(12) & 0x30) == 0) {
                AddLine(text, S(QVX_IDS_SIZE_STANDARD));
            } else {
                uint8_t v = field.B(16), w = field.B(17);
                if (v == 1 && w == 2) AddLine(text, S(QVX_IDS_SIZE_2X1));
                if (v == 2 && w == 1) AddLine(text, S(QVX_IDS_SIZE_1X2));
                if (v == 2 && w == 2) AddLine(text, S(QVX_IDS_SIZE_2X2));
            }
        } else if ((cls == 0x10 || cls == 0x30) && type >= 1 && type <= 3) {
            // For these classes the word at 16 holds flags, while classes 0x20 and 0x40 keep two
            // size factors in the same bytes. The class test must therefore come before the field
            // is read.
            uint16_t size = field.W(16);
            uint8_t sizeByte = field.B(21);
            // Bit 0x20 alone means wide. With bit 0x10 also set, byte 21 must be 2 to give the
            // double size. Bit 0x10 alone gives standard for 0 and tall for 2, and with neither
            // bit no size line is written.
            if (size & 0x20) {
                if (!(size & 0x10))
                    AddLine(text, S(type == 3 ? QVX_IDS_SIZE_WIDE : QVX_IDS_SIZE_1X2));
                else if (sizeByte == 2)
                    AddLine(text, S(type == 3 ? QVX_IDS_SIZE_DOUBLE : QVX_IDS_SIZE_2X2));
            } else if (size & 0x10) {
                if (sizeByte == 0) AddLine(text, S(QVX_IDS_SIZE_STANDARD));
                if (sizeByte == 2) AddLine(text, S(type == 3 ? QVX_IDS_SIZE_TALL : QVX_IDS_SIZE_2X1));
            }
        }

        // 5 and 6. Selection group and selection attributes.
        AddSelectionLines(img, text, index, field);

        // 7. Input checks.
        if (cls == 0x10 || cls == 0x30) {
            uint16_t check = field.W(14);
            if (type == 3) {
                static const int kIds[3] = {QVX_IDS_CHECK_NONE, QVX_IDS_CHECK_JAPANESE, QVX_IDS_CHECK_ALPHA};
                // Bits 12 and 13 choose the check for national items; the value 3 has no text and
                // is skipped.
                uint16_t v = (check >> 12) & 3;
                if (v < 3) AddLine(text, S(kIds[v]));
            }
            if (type == 1) {
                static const int kIds[3] = {QVX_IDS_CHECK_NONE, QVX_IDS_CHECK_RC2, QVX_IDS_CHECK_RC1};
                // Bits 8 and 9 choose the check digit note, and the table order is not the order
                // of the names: 0x0200 gives 2 and so QVX_IDS_CHECK_RC1, 0x0100 gives
                // QVX_IDS_CHECK_RC2.
                uint16_t v = (check >> 8) & 3;
                if (v < 3) AddLine(text, S(kIds[v]));
                if (check & 0x0001) AddLine(text, S(QVX_IDS_RIGHT_JUSTIFY));
                if (check & 0x0002) AddLine(text, S(QVX_IDS_EDIT_ON_INPUT));
            }
            if (check & 0x0400) {
                // For classes 0x10 and 0x30 byte 12 is the fill character, whereas step 4 reads it
                // as flags for classes 0x20 and 0x40. Zero cannot be shown as a character and gets
                // its own text.
                uint8_t fill = field.B(12);
                if (fill != 0)
                    AddLine(text, S(QVX_IDS_FILL_CHAR) + Format("'%c'", fill));
                else
                    AddLine(text, S(QVX_IDS_FILL_NULL));
            }
            if (check & 0x0080) AddLine(text, S(QVX_IDS_REQUIRED));
            if (check & 0x0040) AddLine(text, S(QVX_IDS_FULL_DIGITS));
        }

        // 8. Value checks.
        uint16_t w1 = index.W(2);
        // Bit 0x8000 marks a reference to a check definition. Without it, value checks, help
        // keyword, initial value and rectangle are all left out.
        if (w1 & 0x8000) {
            Span def = CheckDefinition(img, w1);
            uint8_t defFlags = def.B(2);
            if (defFlags & 0x10) {
                Span rec = PoolAt(img, 272, def.W(14));
                uint16_t flags = rec.W(2);
                rec.Need(0, 14);
                // A pool value: its head counts two bytes; a numeric value
                // has the field's length (the pool pads it to even length).
                auto value = [&](uint16_t position, uint16_t quoted, uint16_t* next) {
                    Span v = PoolAt(img, 276, position);
                    uint8_t size = v.B(0);
                    // The head is included in the size, so a smaller value would wrap around in
                    // the subtraction below and give a huge length.
                    if (size < 2) throw Bad{};
                    uint16_t len = uint16_t(size - 2);
                    // A five-digit value may be stored with size 8, which leaves 6 bytes here; the
                    // field's length of 5 drops the pad byte. Otherwise the pad would count as the
                    // last digit and shift both the sign and the decimal point.
                    if (type == 1 && index.W(10) < len) len = index.W(10);
                    v.Need(2, len);
                    std::string out;
                    EditDispSubItemDetail(out, v.p + 2, field.p, len, 2, quoted);
                    // The next position uses the full stored size, head and pad included, not the
                    // shortened len: from position 20 a size of 8 leads to 28.
                    if (next) *next = uint16_t(position + size);
                    return out;
                };
                if (flags & 0x8000) AddLine(text, S(QVX_IDS_MIN_DIGITS) + Format("%u", unsigned(rec.W(4))));
                if (flags & 0x4000) {
                    std::string line = S(QVX_IDS_VALID_VALUES);
                    uint16_t at = rec.W(8);
                    // Valid values lie one behind the other; each call moves at to the next one,
                    // and byte 6 of the record gives their number.
                    for (uint8_t k = 0; k < rec.B(6); ++k) {
                        if (k) line += ' ';
                        line += value(at, 1, &at);
                    }
                    AddLine(text, line);
                }
                if (flags & 0x1000) AddLine(text, S(QVX_IDS_LOWER_LIMIT) + value(rec.W(12), 0, nullptr));
                if (flags & 0x2000) AddLine(text, S(QVX_IDS_UPPER_LIMIT) + value(rec.W(10), 0, nullptr));
            }
            // Position zero stands for no keyword. The test does not depend on bit 0x10, so a
            // field may have a keyword without value checks.
            if ((defFlags & 0x08) && def.W(10) != 0) AddLine(text, KeywordAt(img, def.W(10)));

            // 9. Initial value and rectangle.
            if (cls == 0x10 || cls == 0x20) {
                if (defFlags & 0x80) {
                    Span v = PoolAt(img, 336, def.W(6));
                    std::string out;
                    // Mixed text carries its own length in byte 0 and starts at byte 2; here the
                    // length does not include the head, unlike in the value checks. The other
                    // types have no head and take their length from the index entry.
                    if (type == 4) {
                        uint8_t len = v.B(0);
                        v.Need(2, len);
                        EditDispSubItemDetail(out, v.p + 2, field.p, len, 2, 1);
                    } else {
                        uint16_t len = index.W(10);
                        v.Need(0, len);
                        EditDispSubItemDetail(out, v.p, field.p, len, 2, 1);
                    }
                    AddLine(text, S(QVX_IDS_INITIAL_VALUE) + out);
                }
                if (defFlags & 0x20) {
                    int width = def.B(13);
                    // For national items the stored width is halved before printing, so 20 appears
                    // as 10.
                    if (type == 3) width /= 2;
                    AddLine(text, Format(S(QVX_IDS_RECTANGLE).c_str(), width, int(def.B(12))));
                }
            }
        }
    }

    // 10. Media item.
    if (mode == 1) {
        Span media = MediaDefinition(img, img.Around(mediaName).W(6));
        // The word at 10 is passed before the one at 8, in the order the string's format expects
        // its arguments.
        AddLine(text, Format(S(QVX_IDS_MEDIA_AREA).c_str(), unsigned(media.W(10)), unsigned(media.W(8))));
        // The whole byte must equal a single bit. A value with several bits set, or none, adds no
        // format line.
        switch (media.B(2)) {
            case 128: AddLine(text, S(QVX_IDS_FORMAT_IMAGE)); break;
            case 64: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 1)); break;
            case 32: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 2)); break;
            case 16: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 3)); break;
            case 8: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 4)); break;
            case 4: AddLine(text, S(QVX_IDS_FORMAT_IMAGE + 5)); break;
            default: break;
        }
        uint8_t flags = media.B(3);
        // Bit 0x02 takes precedence over 0x01, and the last text applies when neither is set.
        if (flags & 0x02)
            AddLine(text, S(QVX_IDS_KIND_GENERATED));
        else if (flags & 0x01)
            AddLine(text, S(QVX_IDS_KIND_FILENAME));
        else
            AddLine(text, S(QVX_IDS_KIND_REAL));
        if (flags & 0x40) AddLine(text, S(QVX_IDS_CLIPPING));
        if (flags & 0x10) AddLine(text, S(QVX_IDS_CENTRED));
        // Only items with bit 0x01 can show an initial value, and bit 0x80 of byte 17 must say
        // that word 18 refers to a definition.
        if ((flags & 0x01) && (media.B(17) & 0x80)) {
            Span def = CheckDefinition(img, media.W(18));
            if (def.B(2) & 0x80) {
                uint16_t len = media.W(14);
                Span v = PoolAt(img, 336, def.W(6));
                v.Need(0, len);
                std::string out;
                // Mode 1 makes the formatter treat the value as text, so the null field pointer is
                // not read.
                EditDispSubItemDetail(out, v.p, nullptr, len, 1, 1);
                AddLine(text, S(QVX_IDS_INITIAL_VALUE) + out);
            }
        }
    }
}

// Appends one stored value to out in readable form. Outside mode 2, or without a field, the value
// counts as type 2 text. Null and blank values are named without quotes, and only quoted equal to
// 1 sets quotes around the rest.
void CQVXFormCtrl::EditDispSubItemDetail(std::string& out, const uint8_t* value, const uint8_t* field,
                                         uint16_t length, uint16_t mode, uint16_t quoted) {
    uint8_t type = (mode == 2 && field) ? (field[2] & 0x0F) : 2;
    bool allZero = true, allBlank = true;
    for (uint16_t i = 0; i < length; ++i) {
        if (value[i] != 0) allZero = false;
        if (value[i] == 0x20) continue;
        // A full-width blank takes two bytes and is skipped as a pair, so text that mixes both
        // kinds of blanks still counts as blank.
        if (value[i] == 0x81 && i + 1 < length && value[i + 1] == 0x40) {
            ++i;
            continue;
        }
        allBlank = false;
    }
    // This must come before the blank test: an empty value passes the loop with both marks still
    // true and has to be reported as NULL.
    if (length == 0 || allZero) {
        out += "NULL";
        return;
    }
    if (allBlank) {
        out += S(QVX_IDS_BLANK);
        return;
    }
    const char* q = quoted == 1 ? "'" : "";
    if (type == 2 || type == 3 || type == 4) {
        uint16_t n = length;
        // Removes at most one closing zero byte. The length is at least 1 here, because an empty
        // value has already returned.
        if (value[n - 1] == 0) --n;
        out += q;
        out.append(reinterpret_cast<const char*>(value), n);
        out += q;
        return;
    }
    if (type != 1) return;
    uint8_t decimals = field[11];
    bool sign = (Word(field, 8) & 0x1000) != 0;
    auto digit = [&](uint16_t i) {
        // A signed number keeps its sign in the high half of the last byte, so that byte is turned
        // back into a digit. Bytes 0x31 0x32 0x53 with one decimal read as 1, 2, 3 with sign 5 and
        // give -12.3.
        if (sign && i == length - 1) return char('0' + (value[i] & 0x0F));
        return char(value[i]);
    };
    out += q;
    if (sign && (value[length - 1] >> 4) == 5) out += '-';
    // With as many decimals as digits no integer part is left: 05 with two decimals is written as
    // .05.
    uint16_t integers = decimals < length ? uint16_t(length - decimals) : 0;
    bool written = false, nonZero = false;
    for (uint16_t i = 0; i < length; ++i)
        if (digit(i) != '0') nonZero = true;
    for (uint16_t i = 0; i < integers; ++i) {
        char c = digit(i);
        if (!written && c == '0') continue;
        out += c;
        written = true;
    }
    // A value whose digits are all zero loses its fraction, so 000 with one decimal becomes 0,
    // while 300 becomes 30.0.
    if (decimals > 0 && nonZero) {
        out += '.';
        for (uint16_t i = integers; i < length; ++i) out += digit(i);
    } else if (!written) {
        out += '0';
    }
    out += q;
}

// Finds the edit pattern by an exact match on the edit word. An unknown word gives an empty
// string, not an error.
std::string CQVXFormCtrl::GetBitPattern(uint16_t editWord, uint8_t timeType) {
    struct Row {
        uint16_t word;
        const char* pattern;
    };
    // Words that differ only in bit 0x0800 share a pattern, such as 0x1020 and 0x1820;
    // GetNumericInfo reports that bit as a separate line. Each doubled backslash is one byte 0x5C,
    // which Japanese character sets show as a yen sign.
    static const Row kRows[] = {
        {0x0000, "9999999"},        {0x0002, "99.99.9999"},    {0x0004, "9999.99.99"},
        {0x0400, "99.99.99"},       {0x1008, "9999999DB"},     {0x1020, "9999999-"},
        {0x1820, "9999999-"},       {0x1040, "9999999CR"},     {0x1200, "-9999999"},
        {0x1A00, "-9999999"},       {0x4000, "999,999"},       {0x5008, "999,999DB"},
        {0x5020, "999,999-"},       {0x5820, "999,999-"},      {0x5040, "999,999CR"},
        {0x5200, "-999,999"},       {0x5A00, "-999,999"},      {0x8000, "ZZZZZZ9"},
        {0x8002, "Z9.Z9.ZZZ9"},     {0x8004, "ZZZ9.Z9.Z9"},    {0x8010, "ZZZZZZZ"},
        {0x8400, "Z9.Z9.Z9"},       {0x9000, "------9"},       {0x9800, "------9"},
        {0x9008, "ZZZZZZ9DB"},      {0x9020, "ZZZZZZ9-"},      {0x9820, "ZZZZZZ9-"},
        {0x9030, "ZZZZZZZ-"},       {0x9830, "ZZZZZZZ-"},      {0x9040, "ZZZZZZ9CR"},
        {0x9200, "-ZZZZZZ9"},       {0x9A00, "-ZZZZZZ9"},      {0x9210, "-ZZZZZZZ"},
        {0x9A10, "-ZZZZZZZ"},       {0xC000, "ZZZ,ZZ9"},       {0xC080, "***,**9"},
        {0xD000, "---,--9"},        {0xD800, "---,--9"},       {0xD008, "ZZZ,ZZ9DB"},
        {0xD020, "ZZZ,ZZ9-"},       {0xD820, "ZZZ,ZZ9-"},      {0xD040, "ZZZ,ZZ9CR"},
        {0xD088, "***,**9DB"},      {0xD0A0, "***,**9-"},      {0xD8A0, "***,**9-"},
        {0xD0C0, "***,**9CR"},      {0xD200, "-ZZZ,ZZ9"},      {0xDA00, "-ZZZ,ZZ9"},
        {0xD280, "-***,**9"},       {0xDA80, "-***,**9"},      {0xE000, "\\\\\\,\\\\9"},
        {0xF008, "\\\\\\,\\\\9DB"}, {0xF020, "\\\\\\,\\\\9-"}, {0xF820, "\\\\\\,\\\\9-"},
        {0xF040, "\\\\\\,\\\\9CR"}, {0xF200, "-\\\\\\,\\\\9"}, {0xFA00, "-\\\\\\,\\\\9"},
    };
    // The index is the number of digits behind the colon, except that 0 gives the same pattern as
    // 3. Index 2 gives 999999:99.
    static const char* const kTime9[8] = {"99999:999", "9999999:9", "999999:99", "99999:999",
                                          "9999:9999", "999:99999", "99:999999", "9:9999999"};
    static const char* const kTimeZ[8] = {"ZZZZZ:ZZ9", "ZZZZZZZ:9", "ZZZZZZ:Z9", "ZZZZZ:ZZ9",
                                          "ZZZZ:ZZZ9", "ZZZ:ZZZZ9", "ZZ:ZZZZZ9", "Z:ZZZZZZ9"};
    // Bit 0x0100 has its own note in GetNumericInfo and appears in no row, so it must be removed
    // before the search: 0x8100 is looked up as 0x8000.
    uint16_t w = editWord & uint16_t(~0x0100);
    if (w == 0x0001 || w == 0x8001) {
        if (timeType > 7) return {};
        return (w == 0x0001 ? kTime9 : kTimeZ)[timeType];
    }
    for (const Row& r : kRows)
        if (r.word == w) return r.pattern;
    return {};
}

// Collects the notes that the edit pattern cannot show. A null field gives an empty text;
// otherwise bytes 7 to 10 must be readable, since nothing is checked here.
std::string CQVXFormCtrl::GetNumericInfo(const uint8_t* field) {
    std::string text;
    if (!field) return text;
    uint16_t edit = Word(field, 8);
    uint8_t byte7 = field[7], editChar = field[10];
    if (edit & 0x0100) AddLine(text, S(QVX_IDS_ZERO_SUPPRESS));
    if (edit & 0x0800) AddLine(text, S(QVX_IDS_PLUS_SIGN));
    if ((edit & 0x0001) && !(byte7 & 0x08)) AddLine(text, S(QVX_IDS_SEPARATOR_REPEAT));
    if (editChar != 0) {
        std::string candidate;
        if (edit & 0x2000) candidate = Format(S(QVX_IDS_CURRENCY_CHAR).c_str(), editChar);
        // The separator test comes second and overwrites the currency text when both apply, so the
        // one edit character is described once.
        if (edit & 0x0407) candidate = Format(S(QVX_IDS_SEPARATOR_CHAR).c_str(), editChar);
        if (!candidate.empty()) AddLine(text, candidate);
    }
    return text;
}
