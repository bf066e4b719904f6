// The form control's print-form getters: items (with the repeated items of
// partition forms), item groups, and the layout records of the header.
#include <cstring>

#include "docdata/formctrl/CQVXFormCtrl.h"

namespace {

using Bad = CQVXFormImage::Bad;
using Span = CQVXFormImage::Span;

// A name entry is six name bytes and a 16-bit word at offset 6. The word's top bit is the flag
// FindName matches, and its value leads to the definition.
constexpr uint32_t kNameEntry = 8;
// The loop over section 208 reads a level at 1, a skip mark at 4, a flag byte at 5, a repeat count
// at 6 and a six-byte name at 16.
constexpr uint32_t kRecordEntry = 24;

// A table of fixed entries ends at its end mark or, where the reader left
// none, at the end of its section.
bool AtEnd(const Span& e) {
    // The size test comes first, so the mark is read only while two bytes are left.
    return e.n < 2 || e.W(0) == 0xFFFF;
}

// The layout forms whose items may be defined several times.
bool RepeatingLayout(uint8_t form) {
    // Expects the form already masked with 0xE0; with lower bits left in, no value would match.
    return form == 0x20 || form == 0x80 || form == 0xA0;
}

// A name that fills all six bytes has no terminator, so the scan is capped at six. A zero byte
// earlier ends the name there.
std::string NameText(const char* p) {
    return std::string(p, strnlen(p, 6));
}

// An empty name counts as blank too, because the search then also finds nothing.
bool BlankName(const std::string& name) {
    return name.find_first_not_of(' ') == std::string::npos;
}

// Bits 7 and 8 choose the face: 0x1080 masks to 0x080 and gives 5. With both bits set the result
// is 0xFF, which callers take as "leave the font field alone".
uint8_t FontCode(uint16_t word) {
    switch (word & 0x180) {
        case 0x000: return 1;
        case 0x080: return 5;
        case 0x100: return 2;
        default: return 0xFF;
    }
}

// The Japanese side of a block's fonts: sizes, pitch and face from F.
void JapaneseFonts(const Span& a, uint16_t f, tagQVXFORMSITEMINFO* r) {
    // The top four bits of F set the size, the pitch or both. F = 0x1000 sets both to 5, while
    // 0x0002 leaves the size alone and sets pitch 1. Values such as 0x3000 or 0x5000 match no
    // branch, so both fields keep what the record already held.
    uint16_t top = f & 0xF000;
    if (top == 0x4000)
        r->japaneseSize = 2;
    else if (top >= 0x9000)
        r->japaneseSize = 1;
    else if (top == 0x2000)
        r->japaneseSize = 3;
    else if (top == 0x1000)
        r->japaneseSize = r->japanesePitch = 5;
    else if (top == 0x0000)
        r->japanesePitch = (f & 0x0002) ? 1 : 2;
    // Bit 0 of byte 14 turns face 1 into 4 and face 2 into 3; face 5 ignores it.
    bool italic = (a.B(14) & 0x01) != 0;
    switch (f & 0x180) {
        case 0x000: r->japaneseFont = italic ? 4 : 1; break;
        case 0x080: r->japaneseFont = 5; break;
        case 0x100: r->japaneseFont = italic ? 3 : 2; break;
        default: break;
    }
}

// One bit sets size and pitch together, 5 when 0x1000 is set and 4 otherwise.
void WesternFonts(uint16_t word, tagQVXFORMSITEMINFO* r) {
    r->westernSize = r->westernPitch = (word & 0x1000) ? 5 : 4;
    uint8_t font = FontCode(word);
    if (font != 0xFF) r->westernFont = font;
}

}  // namespace

// Scans from byte offset "from" for an entry whose six bytes and top bit both match. On return
// "at" holds the offset of the match, or of the table's end, counted from the start of the table
// and not from "from", so a caller can resume there. An empty table leaves "at" untouched.
const uint8_t* CQVXFormCtrl::FindName(const Span& table, uint32_t from, const char* name, bool flagged,
                                      uint32_t* at) {
    if (!table) return nullptr;
    for (Span e = table.From(from);; e = e.From(kNameEntry)) {
        if (AtEnd(e)) {
            if (at) *at = uint32_t(e.p - table.p);
            return nullptr;
        }
        // AtEnd vouches for two bytes only, and the compare below works on the raw pointer, so the
        // whole entry is checked first.
        e.Need(0, kNameEntry);
        bool f = (e.W(6) & 0x8000) != 0;
        if (f == flagged && std::memcmp(e.p, name, 6) == 0) {
            if (at) *at = uint32_t(e.p - table.p);
            return e.p;
        }
    }
}

// The attribute block of a descriptor, bounded by its own length where the
// block gives one.
CQVXFormCtrl::Span CQVXFormCtrl::ItemAttribute(const CQVXFormImage& img, const Span& descriptor) const {
    Span a = FieldDefinition(img, descriptor);
    uint8_t length = a.B(0);
    // The block's own length can only shrink the span. A length below 12, or one that is not less
    // than the bytes left, keeps the wider bound.
    if (length >= 12 && length < a.n) a.n = length;
    return a;
}

// The low 15 bits of the descriptor's word at 2 locate the data. For 0x8010 that is 0x10: byte 32
// of section 184 in an extended image, which counts in two-byte units, or position 16 otherwise.
CQVXFormCtrl::Span CQVXFormCtrl::ExtraData(const CQVXFormImage& img, const Span& descriptor) const {
    uint32_t v = descriptor.W(2) & 0x7FFFu;
    return img.Extended() ? img.Section(184).From(2 * v) : img.At(v);
}

CQVXFormCtrl::Span CQVXFormCtrl::GroupAttribute(const CQVXFormImage& img, uint16_t indexWord) const {
    uint32_t v = indexWord & 0x7FFFu;
    Span s = img.Extended() ? img.Section(188).From(2 * v) : img.At(v);
    // The caller reads bytes 3 to 7 of the block, so eight bytes are required here once for all
    // those reads.
    s.Need(0, 8);
    return s;
}

// Fills position, class, length and fonts from the item's descriptor and attribute block. Fields
// that no branch sets keep the values the caller's record came with. There is no try here: a Bad
// raised while reading passes to the catch in GetFormsItemInfo.
int CQVXFormCtrl::GetFormsItemed(const CQVXFormImage& img, const uint8_t* nameEntry,
                                 tagQVXFORMSITEMINFO* record) const {
    Span name = img.Around(nameEntry);
    Span d = FieldIndexEntry(img, name.W(6));
    Span a = ItemAttribute(img, d);
    // With bit 0x20 of header byte 56 the position is in finer units and is divided by 6; without
    // it, it is a zero-based cell made one-based. A stored 48 gives 8 in the first case and 49 in
    // the second.
    if (img.HB(56) & 0x20) {
        record->column = uint16_t(d.W(6) / 6);
        record->line = uint16_t(d.W(4) / 6);
    } else {
        record->column = uint16_t(d.W(6) + 1);
        record->line = uint16_t(d.W(4) + 1);
    }
    // The high half of byte 2 is the class and the low half the type; most later choices depend on
    // this pair.
    uint8_t cls = a.B(2) & 0xF0, type = a.B(2) & 0x0F;
    uint16_t length = d.W(10);
    // Class 0x40 items are literals and get no data class or length here; their text is added by
    // GetFormsSubItem.
    if (cls != 0x40) {
        switch (type) {
            case 1: {
                bool sign = (a.W(8) & 0x1000) != 0;
                // Decimals are counted inside the stored length, so the two parts are split:
                // length 9 with 2 decimals gives length 7, fraction 2 and class 163, or 164 with a
                // sign.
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
            case 3:
                record->attrClass = 3;
                // The stored length is in bytes and the record wants characters: 20 bytes are 10
                // characters, or 5 when four bytes are used for each.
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
            // These types leave class and length as they were; the types without a case, such as
            // 2, 6 or 7, become class 10.
            case 0:
            case 5:
            case 11:
            case 12:
            case 13:
            case 14:
            case 15: break;
            default:
                record->attrClass = 10;
                record->length = int16_t(length);
                break;
        }
    }
    // Other classes, such as 0x10, carry no font settings, so the font word at 12 is read only
    // after this test.
    if (cls != 0x20 && cls != 0x40) return 1;
    uint16_t f = a.W(12);
    // A block of 36 bytes has a second font word at 24, for the western side of mixed items.
    bool extended = a.B(0) == 36;
    switch (type) {
        case 1:
        case 2: WesternFonts(f, record); break;
        case 3:
            JapaneseFonts(a, f, record);
            // A decoration is recorded only when bit 0x20 of byte 3 is clear, both 0x30 bits of F
            // are set and both expansion bytes are at least 3. Bits 0x38 of byte 14 then select
            // it: 0x28 is 40 and gives 5, while 8, 24 and 56 leave the field alone.
            if (!(a.B(3) & 0x20) && (f & 0x30) == 0x30 && a.B(16) >= 3 && a.B(17) >= 3) {
                switch (a.B(14) & 0x38) {
                    case 0: record->decoration = 1; break;
                    case 16: record->decoration = 3; break;
                    case 32: record->decoration = 2; break;
                    case 40: record->decoration = 5; break;
                    case 48: record->decoration = 4; break;
                    default: break;
                }
            }
            break;
        // Mixed items have two font sides. Only an extended block describes them separately; a
        // short one gets fixed standard values.
        case 4:
            if (cls == 0x20) {
                if (!extended) {
                    record->westernSize = record->westernPitch = 4;
                    record->japaneseSize = record->japanesePitch = 4;
                    record->westernFont = record->japaneseFont = 1;
                    break;
                }
                // For class 0x20 the Japanese size hangs on the single bit 0x1000 of F, not on the
                // four-bit mapping that JapaneseFonts applies to literals below.
                record->japaneseSize = record->japanesePitch = (f & 0x1000) ? 5 : 4;
                uint8_t font = FontCode(f);
                if (font != 0xFF) record->japaneseFont = font;
                WesternFonts(a.W(24), record);
            } else if (extended) {
                JapaneseFonts(a, f, record);
                WesternFonts(a.W(24), record);
            } else {
                // Unlike class 0x20 above, a short literal block sets Japanese pitch 2 and leaves
                // the Japanese size alone.
                record->westernSize = record->westernPitch = 4;
                record->japanesePitch = 2;
                record->westernFont = record->japaneseFont = 1;
            }
            break;
        default: break;
    }
    // The writing direction is set for national items of both classes, but for mixed items only
    // when they are literals.
    if (type == 3 || (cls == 0x40 && type == 4)) record->writing = (f & 0x0001) ? 1 : 2;
    return 1;
}

// The media counterpart of GetFormsItemed, with the same unit rule for positions but offsets taken
// from the media definition itself.
int CQVXFormCtrl::GetFormsMeded(const CQVXFormImage& img, const uint8_t* nameEntry,
                                tagQVXFORMSITEMINFO* record) const {
    Span name = img.Around(nameEntry);
    Span i = MediaDefinition(img, name.W(6));
    if (img.HB(56) & 0x20) {
        record->column = uint16_t(i.W(6) / 6);
        record->line = uint16_t(i.W(4) / 6);
    } else {
        record->column = uint16_t(i.W(6) + 1);
        record->line = uint16_t(i.W(4) + 1);
    }
    // Class 10 and a length are set only when bit 0x01 is on and the length is not zero; otherwise
    // both fields stay as they came.
    if ((i.B(3) & 0x01) && i.W(14) != 0) {
        record->attrClass = 10;
        record->length = int16_t(i.W(14));
    }
    return 1;
}

int CQVXFormCtrl::GetFormsItemGroupInfo(CQVXItemGroupInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    return ListItemGroups(Image(), array, GetDefClass() == 3, false);
}

// Fills the array in three passes: the records of section 208 with their definitions, then literal
// items if the item option is on, then media entries. Returns 1 if anything was added, -1 if
// nothing was, and 0 on failure. Records added before a failure are not taken back.
int CQVXFormCtrl::GetFormsItemInfo(CQVXFormsItemInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    int added = 0;
    try {
        Span records = img.Section(208);
        Span items = img.Section(164);
        Span images = img.Section(168);
        bool repeating = RepeatingLayout(img.HB(36) & 0xE0);
        for (Span e = records; records && !AtEnd(e); e = e.From(kRecordEntry)) {
            e.Need(0, kRecordEntry);
            if (e.B(4) == 0xFF) continue;
            const char* name = e.Text(16, 6);
            uint8_t level = e.B(1);
            uint16_t repeat = e.W(6);
            // The cursor is a byte offset into the item table and starts over for each record, so
            // each name is searched from the top.
            uint32_t cursor = 0;
            // Outlives the rounds of the inner loop: once a repeatable definition is met, later
            // rounds no longer fill level, name and comment.
            bool repeatMarker = false;
            for (;;) {
                tagQVXFORMSITEMINFO rec;
                uint16_t kind = 0;
                const uint8_t* itemEntry = nullptr;
                const uint8_t* imageEntry = nullptr;
                bool endMarker = false;
                bool again = false;
                // Without bit 0x40 the record needs no definition lookup, and kind 0 tells
                // GetFormsSubItem so.
                if (!(e.B(5) & 0x40)) {
                    if (level < 1 || level > 48 || repeat >= 1000) return 0;
                    rec.level = level;
                    rec.itemName.assign(name, 6);
                    LookupName(img, 2, name, 6, rec.itemComment);
                    rec.repeatCount = int16_t(repeat);
                } else {
                    // Starts as the cursor because FindName does not write the offset when the
                    // table is empty.
                    uint32_t at = cursor;
                    // Item entries carry the top bit and media entries do not, hence true here and
                    // false in the media search below.
                    itemEntry = FindName(items, cursor, name, true, &at);
                    cursor = at;
                    if (itemEntry) {
                        kind = 2;
                        if (!repeatMarker) {
                            if (level < 1 || level > 48) return 0;
                            rec.level = level;
                            rec.itemName.assign(name, 6);
                            LookupName(img, 2, name, 6, rec.itemComment);
                        }
                        if (repeat >= 1000) return 0;
                        rec.repeatCount = int16_t(repeat);
                        Span a = ItemAttribute(img, FieldIndexEntry(img, img.Around(itemEntry).W(6)));
                        if (repeating && (a.B(3) & 0x04)) repeatMarker = true;
                        if (!GetFormsItemed(img, itemEntry, &rec)) return 0;
                        // Only the current definition decides whether to search on, while the
                        // marker above stays set for the rest of the name.
                        again = repeating && (a.B(3) & 0x04);
                    } else {
                        endMarker = true;
                        if ((imageEntry = FindName(images, 0, name, false, nullptr))) {
                            kind = 1;
                            if (level < 1 || level > 48 || repeat >= 1000) return 0;
                            rec.level = level;
                            rec.itemName.assign(name, 6);
                            LookupName(img, 2, name, 6, rec.itemComment);
                            rec.repeatCount = int16_t(repeat);
                            if (!GetFormsMeded(img, imageEntry, &rec)) return 0;
                        }
                    }
                }
                // After repeated definitions, the search that finds none adds a closing record
                // without attribute text. A name defined twice, both times with bit 0x04, and
                // absent from the media table gives three records: the full one, one without name
                // and level, and the closing one.
                if (!(endMarker && repeatMarker) &&
                    !GetFormsSubItem(img, kind, &rec, e.p, itemEntry, imageEntry))
                    return 0;
                array->Add(rec);
                ++added;
                // An item defined several times: the next definition of the
                // same name, up to a search that finds none.
                if (kind == 2 && again) {
                    // The cursor stands on the entry just used; without this step the same entry
                    // would be found again and the loop would not end.
                    cursor += kNameEntry;
                    continue;
                }
                break;
            }
        }
        if (m_nItemOption && items) {
            for (Span e = items; !AtEnd(e); e = e.From(kNameEntry)) {
                e.Need(0, kNameEntry);
                if (!(e.W(6) & 0x8000)) continue;
                Span a = ItemAttribute(img, FieldIndexEntry(img, e.W(6)));
                // Literals only, since they are the subject of this pass; other item classes are
                // reported through the records above.
                if ((a.B(2) & 0xF0) != 0x40) continue;
                tagQVXFORMSITEMINFO rec;
                rec.itemName.assign(e.Text(0, 6), 6);
                LookupName(img, 2, e.Text(0, 6), 6, rec.itemComment);
                if (!GetFormsItemed(img, e.p, &rec)) return 0;
                // No section 208 record belongs to this item, so the null entry makes
                // GetFormsSubItem skip the repetition line.
                if (!GetFormsSubItem(img, 2, &rec, nullptr, e.p, nullptr)) return 0;
                array->Add(rec);
                ++added;
            }
        }
        if (images) {
            for (Span e = images; !AtEnd(e); e = e.From(kNameEntry)) {
                e.Need(0, kNameEntry);
                if (e.W(6) & 0x8000) continue;
                uint8_t flags = MediaDefinition(img, e.W(6)).B(3);
                // Keeps media with bit 0x02 set or with the low four bits all clear: 0x03 and 0x10
                // pass, 0x01 is skipped.
                if (!(flags & 0x02) && (flags & 0x0F) != 0) continue;
                tagQVXFORMSITEMINFO rec;
                rec.itemName.assign(e.Text(0, 6), 6);
                LookupName(img, 2, e.Text(0, 6), 6, rec.itemComment);
                if (!GetFormsMeded(img, e.p, &rec)) return 0;
                if (!GetFormsSubItem(img, 1, &rec, nullptr, nullptr, e.p)) return 0;
                array->Add(rec);
                ++added;
            }
        }
    } catch (const Bad&) {
        return 0;
    }
    return added ? 1 : -1;
}

// The record is reset first and then filled field by field, so after a 0 it may be partly filled.
// Zero lines, columns or definition length are refused.
int CQVXFormCtrl::GetFormsLayDefineInfo(tagQVXFORMSLAYDEFINEINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXFORMSLAYDEFINE(info);
    CQVXFormImage img = Image();
    info->lines = img.HW(20);
    if (info->lines == 0) return 0;
    info->columns = img.HW(22);
    if (info->columns == 0) return 0;
    info->defLength = int32_t(img.HD(16));
    if (info->defLength == 0) return 0;
    uint8_t share = img.HB(28) & 0x0F;
    // Only 8 and 10 are passed on; any other low half is reported as 0.
    info->attrShare = share == 8 || share == 10 ? share : 0;
    if (m_CodeSystem > 4) return 0;
    info->codeSystem = m_CodeSystem;
    info->char1 = img.HB(30);
    info->char2 = img.HB(31);
    // Flag fields keep their bit in place rather than becoming 1: this one is 0 or 128, and the
    // dot-unit field is 0 or 32.
    info->option33 = img.HB(33) & 0x80;
    uint8_t form = img.HB(36) & 0xE0;
    // Refuses 0x60, 0x80, 0xC0 and 0xE0, so this list is not the same as the one in
    // RepeatingLayout.
    if (form != 0x00 && form != 0x20 && form != 0x40 && form != 0xA0) return 0;
    info->layoutForm = form;
    info->dotUnits = img.HB(56) & 0x20;
    info->option28 = img.HB(28) & 0x01;
    uint8_t rule = img.HB(158) & 0xC0;
    if (rule == 0x40) return 0;
    info->nameRule = rule;
    info->extTables = img.HB(33) & 0x01;
    return 1;
}

// Returns -1 when the layout is not form 0x40, which callers can tell apart from the 0 given for
// bad values.
int CQVXFormCtrl::GetFormsLayDenpyoInfo(tagQVXFORMSLAYDENPYOINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXFORMSLAYDENPYO(info);
    CQVXFormImage img = Image();
    if ((img.HB(36) & 0xE0) != 0x40) return -1;
    uint8_t b40 = img.HB(40), b41 = img.HB(41);
    // Byte 41 divides byte 40 below, so a zero must be turned away before that.
    if (b40 == 0 || b41 == 0) return 0;
    // Byte 39 holds the slip count less one. Zero means a single slip, for which the top is
    // reported as 0; a value of 2 means 3 slips.
    info->slipTop = img.HB(39) == 0 ? 0 : uint8_t(img.HB(37) + 1);
    info->slipLeft = img.HB(38);
    info->slipCount = uint8_t(img.HB(39) + 1);
    info->slipLines = uint8_t(b40 / b41);
    info->slipStep = b41;
    // When byte 40 equals the header's line count the gap is 0; otherwise it is stored less one.
    info->slipGap = b40 == img.HW(20) ? 0 : uint8_t(img.HB(42) + 1);
    info->slipExtra = img.HB(43);
    return 1;
}

int CQVXFormCtrl::GetFormsLayItemGrpPartInfo(tagQVXFORMSLAYITEMGRPPARTINFO* info) const {
    if (!m_pHeader || !info) return 0;
    *info = tagQVXFORMSLAYITEMGRPPARTINFO{};
    CQVXFormImage img = Image();
    if ((img.HB(36) & 0xE0) != 0xA0) return -1;
    // Partitions are stored less one, and the first two are crossed: the first comes from byte 39
    // and the second from 38.
    info->partition1 = uint8_t(img.HB(39) + 1);
    info->partition2 = uint8_t(img.HB(38) + 1);
    info->partition3 = uint8_t(img.HB(40) + 1);
    info->partition4 = uint8_t(img.HB(41) + 1);
    return 1;
}

int CQVXFormCtrl::GetFormsLayItemGroupInfo(CQVXFormsLayItemGroupInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    try {
        Span table = img.Section(160);
        // Bit 0x20 of the form byte marks layouts with item groups; without it, or without the
        // table, the answer is -1 and not an error.
        if (!(img.HB(36) & 0x20) || !table) return -1;
        bool named = (img.HB(36) & 0x80) != 0;
        for (Span e = table; !AtEnd(e); e = e.From(kNameEntry)) {
            e.Need(0, kNameEntry);
            uint16_t index = e.W(6);
            if (index & 0x8000) continue;
            tagQVXFORMSLAYITEMGROUPINFO rec;
            rec.groupName = NameText(e.Text(0, 6));
            // One blank name fails the whole call, though groups already added stay in the array.
            if (BlankName(rec.groupName)) return 0;
            LookupName(img, 3, e.Text(0, 6), 6, rec.groupComment);
            Span a = GroupAttribute(img, index);
            rec.lineFlag = a.B(3) & 0x01;
            rec.attr7 = a.B(7);
            if (!named) {
                rec.groupKind = 0;
            } else {
                static const char* const kKinds[5] = {"PH", "CH", "DE", "CF", "PF"};
                // With bit 0x80 set, the first two letters of the name give the kind, so a name
                // starting with DE becomes 3.
                for (int k = 0; k < 5; ++k)
                    if (std::memcmp(e.p, kKinds[k], 2) == 0) rec.groupKind = uint8_t(k + 1);
                // Relies on a new record starting with kind 0xFF, which is what remains when no
                // prefix matched.
                if (rec.groupKind == 0xFF) return 0;
            }
            uint8_t a4 = a.B(4), a5 = a.B(5), a6 = a.B(6);
            switch (rec.groupKind) {
                // Kinds 0 and 4 choose between two line sources by the line flag: byte 4 without
                // its top bit, or byte 6 plus one. The top bit of byte 5 then selects step mode 2,
                // which has no step count; byte 5 = 3 gives mode 1 with 3 lines.
                case 0:
                case 4:
                    if (rec.lineFlag == 1) {
                        rec.lineMode = 1;
                        rec.lineNumber = a4 & 0x7F;
                    } else {
                        rec.lineMode = 2;
                        rec.lineNumber = uint16_t(a6 + 1);
                    }
                    if (a5 & 0x80) {
                        rec.stepMode = 2;
                    } else {
                        rec.stepMode = 1;
                        rec.stepLines = a5 & 0x7F;
                    }
                    break;
                case 2:
                    rec.groupLine = a4 & 0x7F;
                    rec.groupStep = a5 & 0x7F;
                    break;
                case 3: rec.groupLine = a4 & 0x7F; break;
                default: break;
            }
            array->Add(rec);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

int CQVXFormCtrl::GetFormsLayOverlayNames(std::vector<std::string>& names) const {
    if (!m_pHeader) return 0;
    CQVXFormImage img = Image();
    try {
        Span record = img.Section(196);
        if (!record) return -1;
        uint32_t length = record.B(0);
        // Names start at byte 4 in slots of eight, ten at most. The condition leaves at least five
        // bytes for the last one: length 20 gives two full slots, and length 17 gives one full
        // slot and one of five bytes.
        for (uint32_t at = 4, n = 0; at + 4 < length && n < 10; at += 8, ++n) {
            // A name ends at its first zero byte or after eight; it may not
            // run past the record.
            uint32_t room = length - at < 8 ? length - at : 8;
            const char* p = record.Text(at, room);
            size_t len = strnlen(p, room);
            if (len == room && room < 8) return 0;
            // Appends to whatever the caller's vector holds, and a slot starting with a zero byte
            // adds an empty name.
            names.emplace_back(p, len);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

int CQVXFormCtrl::GetFormsLayPaperInfo(tagQVXFORMSLAYPAPERINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXFORMSLAYPAPER(info);
    CQVXFormImage img = Image();
    uint8_t b56 = img.HB(56), b60 = img.HB(60);
    // The group is not reported; it only tells the reduction step below which paper family was
    // chosen.
    int group = 0;
    switch (b56 & 0x0C) {
        case 0x04: info->paperSize = 1, group = 5; break;
        case 0x08: info->paperSize = 0, group = 5; break;
        case 0x0C: return 0;
        default:
            // Bit 0x10 of byte 60 switches to a second set of sizes, so code 4 means 180 with it
            // and 164 without it.
            if (b60 & 0x10) {
                switch (b60 & 0x0F) {
                    case 4: info->paperSize = 180, group = 3; break;
                    case 5: info->paperSize = 181, group = 4; break;
                    case 7: info->paperSize = 2, group = 5; break;
                    default: return 0;
                }
            } else {
                switch (b60 & 0x0F) {
                    case 3: info->paperSize = 163, group = 5; break;
                    case 4: info->paperSize = 164, group = 1; break;
                    case 5: info->paperSize = 165, group = 2; break;
                    case 6: info->paperSize = 166, group = 5; break;
                    case 7: info->paperSize = 2, group = 5; break;
                    default: return 0;
                }
            }
            break;
    }
    switch (img.HB(59) & 0x0C) {
        case 0x00: info->reduction = 1; break;
        // The same two bits mean different reductions by paper group: 0x04 gives 2 for group 1, 3
        // for group 2 and 4 for group 4. A pair without a meaning gives 0.
        case 0x04: info->reduction = group == 1 ? 2 : group == 2 ? 3 : group == 4 ? 4 : 0; break;
        case 0x08: info->reduction = group == 1 ? 5 : group == 2 ? 6 : 0; break;
        default: info->reduction = group == 3 ? 7 : group == 4 ? 8 : 0; break;
    }
    // Bit 0x02 wins over byte 63. A byte 63 above 1 leaves the initial value in place.
    if (b56 & 0x02)
        info->lineSpacing = 2;
    else if (img.HB(63) <= 1)
        info->lineSpacing = img.HB(63);
    return 1;
}

int CQVXFormCtrl::GetFormsLayPrintInfo(tagQVXFORMSLAYPRINTINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXFORMSLAYPRINT(info);
    CQVXFormImage img = Image();
    switch (img.HB(61)) {
        case 0: info->orientation = 0; break;
        case 1: info->orientation = 1; break;
        case 255: info->orientation = 2; break;
        default: return 0;
    }
    // Byte 59 is shared: its top two bits are used here, its low two for the stacker, and 0x0C for
    // the reduction in GetFormsLayPaperInfo.
    info->duplex = img.HB(59) & 0xC0;
    uint8_t feed = img.HB(60) & 0xE0;
    // Of the eight values the mask allows, these three are refused; 0, 32, 64, 96 and 224 pass.
    if (feed == 128 || feed == 160 || feed == 192) return 0;
    info->paperFeed = feed;
    info->stacker = img.HB(59) & 0x03;
    info->option56High = img.HB(56) & 0x80;
    info->option56Low = img.HB(56) & 0x01;
    return 1;
}
