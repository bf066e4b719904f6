// The form control's screen item and item-group getters: the record table,
// fixed literals and media items, and the members of each item group.
#include <algorithm>
#include <cstring>

#include "docdata/formctrl/CQVXFormCtrl.h"

namespace {

using Bad = CQVXFormImage::Bad;
using Span = CQVXFormImage::Span;

constexpr uint32_t kNameEntry = 8;

// A name made of blanks alone becomes an empty string; "AB    " becomes "AB".
std::string TrimTrailingBlanks(const char* p, size_t n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    return std::string(p, n);
}

// Finds the entry of a field name table with the name and the index word's
// flag as asked; null when there is none.
const uint8_t* FindNameEntry(const Span& table, const char* name, bool flagged) {
    if (!table) return nullptr;
    for (Span e = table;; e = e.From(kNameEntry)) {
        // The end mark is read before the full entry is asked for, because the mark takes two
        // bytes and need not have six more behind it.
        if (e.W(0) == 0xFFFF) return nullptr;
        e.Need(0, kNameEntry);
        bool f = (e.W(6) & 0x8000) != 0;
        // Both tests must hold, so an entry with the right name but the other flag is passed over
        // and the search goes on.
        if (f == flagged && std::memcmp(e.p, name, 6) == 0) return e.p;
    }
}

// Keeps the list sorted and free of duplicates: adding B, A, B leaves A, B. The binary search
// depends on every insertion going through here.
void InsertMember(std::vector<std::string>& members, const std::string& name) {
    if (std::find(members.begin(), members.end(), name) != members.end()) return;
    auto at = std::lower_bound(members.begin(), members.end(), name);
    members.insert(at, name);
}

}  // namespace

// Follows the name entry to its index entry and from there to the field definition. Returns 0 for
// an intensity or colour code it does not know; the record is then only partly filled, and the
// callers drop it.
int CQVXFormCtrl::FillDataField(const CQVXFormImage& img, const uint8_t* nameEntry,
                                tagQVXDISPITEMINFO* record) const {
    Span name = img.Around(nameEntry);
    Span index = FieldIndexEntry(img, name.W(6));
    Span field = FieldDefinition(img, index);
    // Positions are stored from zero and reported from one.
    record->column = uint16_t(index.W(6) + 1);
    record->line = uint16_t(index.W(4) + 1);
    uint8_t classNibble = field.B(2) & 0xF0, type = field.B(2) & 0x0F;
    record->ioClass = classNibble == 0x10 ? 1 : classNibble == 0x20 ? 2 : 0;
    uint16_t length = index.W(10);
    // Class 0x40 fields get no attribute class or length here; the record keeps the values it came
    // with.
    if (classNibble != 0x40) {
        switch (type) {
            case 1: {
                bool sign = (field.W(8) & 0x1000) != 0;
                uint8_t decimals = field.B(11);
                if (decimals == 0) {
                    record->attrClass = sign ? 0xA2 : 0xA1;
                    record->length = length;
                } else {
                    record->attrClass = sign ? 0xA4 : 0xA3;
                    // The length counts only the digits before the decimal point. A signed field
                    // of length 7 with 2 decimals gives class 0xA4, length 5 and fraction 2.
                    record->length = uint16_t(length - decimals);
                    record->fraction = decimals;
                }
                break;
            }
            case 2:
            case 6:
            case 7:
            case 10:
                record->attrClass = 10;
                record->length = length;
                break;
            case 3:
                record->attrClass = 3;
                // Turns bytes into characters: 20 bytes are 10 characters, or 5 when m_bUtf32 is
                // set.
                record->length = uint16_t(length / (m_bUtf32 ? 4 : 2));
                break;
            case 4:
                record->attrClass = 4;
                record->length = length;
                break;
            default: break;
        }
    }
    uint16_t display = field.W(4);
    switch (display & 0x0C00) {
        case 0x0000: record->intensity = 1; break;
        case 0x0800: record->intensity = 2; break;
        case 0x0C00: record->intensity = 0; break;
        // The one remaining combination, 0x0400, is refused.
        default: return 0;
    }
    record->attrBit8 = (display & 0x0100) ? 1 : 0;
    record->attrBit9 = (display & 0x0200) ? 1 : 0;
    uint8_t color = field.B(1);
    // Without the top bit the field has no colour of its own and gets the fixed code 160. With it,
    // the low six bits must be a nonzero code that DecodeFullColor knows.
    if (!(color & 0x80)) {
        record->color = 160;
    } else {
        if ((color & 0x3F) == 0 || !DecodeFullColor(color & 0x3F, &record->color)) return 0;
    }
    if (!DecodeFullColor(field.B(6) & 0x3F, &record->color2)) return 0;
    return 1;
}

// Returns 0 only for a colour number outside 1 to 7. Length and attribute class are set just for
// media with flag 0x01; the display members get 0xFF, since no value for them is read from the
// definition.
int CQVXFormCtrl::FillMediaField(const CQVXFormImage& img, const uint8_t* nameEntry,
                                 tagQVXDISPITEMINFO* record) const {
    Span name = img.Around(nameEntry);
    Span media = MediaDefinition(img, name.W(6));
    record->column = uint16_t(media.W(6) + 1);
    record->line = uint16_t(media.W(4) + 1);
    uint8_t flags = media.B(3);
    if (flags & 0x01) {
        record->attrClass = 10;
        record->length = media.W(14);
    }
    record->intensity = 0xFF;
    record->attrBit8 = 0xFF;
    record->attrBit9 = 0xFF;
    record->color = 0xFF;
    if ((flags & 0x01) && media.B(2) == 0x80) {
        uint8_t c = media.B(16);
        if (!(c & 0x80)) {
            record->color2 = 1;
        } else {
            // Indexed by the low four bits, so 0x83 gives 7. The entry for 0 only keeps the
            // numbers aligned, because 0 is refused before the lookup.
            static const uint8_t kCodes[8] = {0, 8, 16, 7, 15, 11, 3, 4};
            uint8_t n = c & 0x0F;
            if (n < 1 || n > 7) return 0;
            record->color2 = kCodes[n];
        }
    }
    return 1;
}

// Adds the record table's items first, then the class 0x40 fields if m_nItemOption is set, then
// the media items. Returns 1 if anything was added, -1 if not and 0 on an error. The array is not
// cleared at the start, nor are items taken back after an error.
int CQVXFormCtrl::GetDispItemInfo(CQVXDispItemInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    int added = 0;
    try {
        Span records = img.Section(208);
        Span dataNames = img.Section(164);
        Span mediaNames = img.Section(168);
        if (records) {
            for (Span e = records;; e = e.From(24)) {
                if (e.W(0) == 0xFFFF) break;
                e.Need(0, 24);
                if (e.B(4) == 0xFF) continue;
                uint8_t kind = e.B(1);
                uint16_t repeat = e.W(6);
                // A level outside 1 to 48 or a count of 1000 or more fails the whole call instead
                // of skipping the entry.
                if (kind < 1 || kind > 48 || repeat >= 1000) return 0;
                tagQVXDISPITEMINFO rec;
                rec.kind = kind;
                rec.repeatCount = repeat;
                const char* name = e.Text(16, 6);
                rec.itemName.assign(name, 6);
                LookupName(img, 2, name, 6, rec.itemComment);
                uint16_t mode = 0;
                const uint8_t* dataEntry = nullptr;
                const uint8_t* mediaEntry = nullptr;
                if (e.B(5) & 0x40) {
                    // Mode tells GetDispSubItem which pointer is set: 2 for a data field, 1 for a
                    // media item, 0 for neither. Data fields win if both tables have the name.
                    if ((dataEntry = FindNameEntry(dataNames, name, true))) {
                        if (!FillDataField(img, dataEntry, &rec)) return 0;
                        mode = 2;
                    } else if ((mediaEntry = FindNameEntry(mediaNames, name, false))) {
                        if (!FillMediaField(img, mediaEntry, &rec)) return 0;
                        mode = 1;
                    }
                }
                GetDispSubItem(img, mode, &rec, e.p, dataEntry, mediaEntry);
                array->Add(rec);
                ++added;
            }
        }
        if (m_nItemOption && dataNames) {
            for (Span e = dataNames;; e = e.From(kNameEntry)) {
                if (e.W(0) == 0xFFFF) break;
                e.Need(0, kNameEntry);
                if (!(e.W(6) & 0x8000)) continue;
                Span field = FieldDefinition(img, FieldIndexEntry(img, e.W(6)));
                if ((field.B(2) & 0xF0) != 0x40) continue;
                tagQVXDISPITEMINFO rec;
                rec.itemName.assign(e.Text(0, 6), 6);
                LookupName(img, 2, e.Text(0, 6), 6, rec.itemComment);
                if (!FillDataField(img, e.p, &rec)) return 0;
                // The record entry is null because this item comes from the name table alone.
                GetDispSubItem(img, 2, &rec, nullptr, e.p, nullptr);
                array->Add(rec);
                ++added;
            }
        }
        if (mediaNames) {
            for (Span e = mediaNames;; e = e.From(kNameEntry)) {
                if (e.W(0) == 0xFFFF) break;
                e.Need(0, kNameEntry);
                if (e.W(6) & 0x8000) continue;
                uint8_t flags = MediaDefinition(img, e.W(6)).B(3);
                // Keeps media with flag 0x02 or with all four low bits clear: 0x03 and 0x10 stay,
                // 0x01 and 0x04 are left out.
                if (!(flags & 0x02) && (flags & 0x0F) != 0) continue;
                tagQVXDISPITEMINFO rec;
                rec.itemName.assign(e.Text(0, 6), 6);
                LookupName(img, 2, e.Text(0, 6), 6, rec.itemComment);
                if (!FillMediaField(img, e.p, &rec)) return 0;
                GetDispSubItem(img, 1, &rec, nullptr, nullptr, e.p);
                array->Add(rec);
                ++added;
            }
        }
    } catch (const Bad&) {
        return 0;
    }
    return added ? 1 : -1;
}

int CQVXFormCtrl::GetDispItemGroupInfo(CQVXItemGroupInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    return ListItemGroups(img, array, GetDefClass() == 3, true);
}

// Returns -1 without a group table, 0 when a read fails and 1 otherwise, even if every group was
// passed over. Groups added before a failed read stay in the array.
int CQVXFormCtrl::ListItemGroups(const CQVXFormImage& img, CQVXItemGroupInfoArray* array,
                                 bool namesFromDirectory, bool skipHidden) const {
    try {
        Span table = img.Section(160);
        if (!table) return -1;
        Span groupDefs = img.Section(188);
        Span dataNames = img.Section(164);
        // The reader keeps no end mark behind the table's last entry: the
        // table ends at its mark or at the end of its section.
        for (Span e = table; e.n >= 2; e = e.From(kNameEntry)) {
            if (e.W(0) == 0xFFFF) break;
            e.Need(0, kNameEntry);
            uint16_t index = e.W(6);
            if ((index & 0x8000) || (skipHidden && e.B(0) == '%')) continue;
            tagQVXITEMGROUPINFO rec;
            rec.groupName.assign(e.Text(0, 6), 6);
            LookupName(img, 3, e.Text(0, 6), 6, rec.groupComment);
            uint32_t v = index & 0x7FFFu;
            // In the extended layout the index counts words from the start of section 188, so 10
            // means byte 20. Otherwise it is handed to img.At as it stands.
            Span def = img.Extended() ? groupDefs.From(2 * v) : img.At(v);
            // Members follow the first 28 bytes of the definition, four bytes each, up to a 0xFFFF
            // mark.
            for (Span m = def.From(28);; m = m.From(4)) {
                uint16_t ref = m.W(0);
                if (ref == 0xFFFF) break;
                m.Need(0, 4);
                Span member = img.Extended() ? dataNames.From(ref) : img.At(ref);
                const char* name = member.Text(0, 6);
                if (name[0] == ']') continue;
                std::string text;
                if (namesFromDirectory)
                    LookupName(img, 2, name, 6, text);
                else
                    text = TrimTrailingBlanks(name, 6);
                // Duplicates are judged by the final text, so two fields with the same directory
                // text appear once.
                InsertMember(rec.members, text);
            }
            // A group without members is added too, with an empty list.
            array->Add(rec);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}
