// The form control's screen layout getters: definition, slip, input, error
// and selection controls, split areas, attention keys, orders, menus, help
// and the media name.
#include <algorithm>
#include <cstring>

#include "docdata/base/QVXDocStrings.h"
#include "docdata/formctrl/CQVXFormCtrl.h"
#include "docdata/formctrl/QVXFormStrings.h"

namespace {

using Bad = CQVXFormImage::Bad;
using Span = CQVXFormImage::Span;

// More entries than this make the table invalid. Seven or eight are still read, but no arrangement
// fits them and the getter then fails.
constexpr uint32_t kMaxSeparators = 8;

// Lists the key codes accepted in the attention table. GetDispLayAttentionInfo gives up on the
// first code outside these ranges.
bool IsAttentionId(uint8_t id) {
    return id <= 0x3F || (id >= 0x4A && id <= 0x4C) || id == 0x4E || id == 0x4F ||
           (id >= 0x5D && id <= 0x5F) || id == 0x69 || id == 0x6A || id == 0x6D ||
           (id >= 0x7A && id <= 0x7E) || (id >= 0xC1 && id <= 0xCF) || (id >= 0xD1 && id <= 0xD4) ||
           id == 0xD8 || (id >= 0xDA && id <= 0xDF) || id == 0xE6 || (id >= 0xEA && id <= 0xEF) || id >= 0xF1;
}

// A narrower set than IsAttentionId: 0x5D, for example, is a valid attention key, but a menu item
// that refers to it makes the menu getter fail.
bool IsMenuAttentionId(uint8_t id) {
    return id <= 0x3F || (id >= 0x4A && id <= 0x4C) || id == 0x6D || (id >= 0x7A && id <= 0x7E) ||
           (id >= 0xC1 && id <= 0xCF) || (id >= 0xDA && id <= 0xDF) || id == 0xE6 ||
           (id >= 0xEA && id <= 0xEF) || id >= 0xF1;
}

// 0xFF is stored as 160. That value is not accepted by IsAttentionId, so it cannot be confused
// with a key of its own.
uint8_t StoredAid(uint8_t id) {
    return id == 0xFF ? 160 : id;
}

// A text of a record, cut at its first zero byte.
std::string CText(const char* p, size_t n) {
    // The field need not contain a zero byte; without one all n bytes are taken.
    const void* z = std::memchr(p, 0, n);
    return std::string(p, z ? size_t(static_cast<const char*>(z) - p) : n);
}

bool IsBlankName(const char* p, size_t n) {
    // Spaces and zero bytes may be mixed, as a name can be padded with either.
    for (size_t i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != 0) return false;
    return true;
}

// Zero means that the letter names no target; the order getter then leaves the target text unset.
uint8_t OrderKind(uint8_t c) {
    switch (c) {
        case 'P': return 1;
        case 'F': return 2;
        case 'C': return 3;
        default: return 0;
    }
}

// Input, error and selection records share their colour rule.
int ControlColor(const CQVXFormImage& img, uint8_t attribute, uint32_t fullField, uint8_t* color) {
    // One switch for the whole screen selects the colour source: either the six-bit code at
    // fullField (68 for input, 69 for error, 70 for selection) or the low four bits of the
    // attribute. Zero is returned when the code cannot be decoded.
    if (img.HB(29) & 0x20) return CQVXFormCtrl::DecodeFullColor(img.HB(fullField) & 0x3F, color);
    return CQVXFormCtrl::DecodeBasicColor(attribute & 0x0F, color);
}

}  // namespace

// Checks and copies the general screen values, returning 1 on success and 0 at the first value
// that is not accepted. The structure is filled along the way, so after 0 it may hold only some of
// the values.
int CQVXFormCtrl::GetDispLayDefineInfo(tagQVXDISPLAYDEFINEINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXDISPLAYDEFINE(info);
    CQVXFormImage img = Image();
    info->lines = img.HW(20);
    if (info->lines == 0) return 0;
    info->columns = img.HW(22);
    if (info->columns == 0) return 0;
    info->defLength = img.HD(16);
    if (info->defLength == 0) return 0;
    uint8_t share = img.HB(28) & 0x0F;
    // Another share value is not an error; it is reported as 0.
    info->attrShare = share == 8 || share == 10 ? share : 0;
    if (m_CodeSystem > 4) return 0;
    info->codeSystem = m_CodeSystem;
    info->char1 = img.HB(30);
    info->char2 = img.HB(31);
    info->option33 = img.HB(33) & 0x80;
    // Only two layout forms are accepted, and 0x40 is the one that GetDispLayDenpyoInfo requires.
    uint8_t form = img.HB(36) & 0xE0;
    if (form != 0x00 && form != 0x40) return 0;
    info->layoutForm = form;
    info->option29a = img.HB(29) & 0x20;
    uint8_t color = img.HB(26);
    // Bit 0x80 says that a colour is given. Without it the colour is 0 and the lower bits are not
    // looked at.
    if (!(color & 0x80))
        info->color = 0;
    else if (!DecodeFullColor(color & 0x3F, &info->color))
        return 0;
    info->lineDrawing = img.HB(29) & 0x80;
    info->option28 = img.HB(28) & 0x10;
    uint8_t rule = img.HB(158) & 0xC0;
    // Of the four possible values only 0x40 is refused. The value 0xC0 is the one for which the
    // attribute text keeps blanks in attention comments.
    if (rule == 0x40) return 0;
    info->nameRule = rule;
    info->extTables = img.HB(33) & 0x01;
    info->option29b = img.HB(29) & 0x10;
    return 1;
}

// Returns -1 when the screen has no slip layout, 0 when its values are unusable and 1 on success.
// The structure is reset before the layout test, so it holds initial values after -1.
int CQVXFormCtrl::GetDispLayDenpyoInfo(tagQVXDISPLAYDENPYOINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXDISPLAYDENPYO(info);
    CQVXFormImage img = Image();
    if ((img.HB(36) & 0xE0) != 0x40) return -1;
    // The count is stored as one less than the number of slips, so 0 means one slip.
    info->slipCount = uint8_t(img.HB(39) + 1);
    uint8_t lines = img.HB(40), step = img.HB(41);
    // Both are tested before the division; 12 lines with a step of 3 then give 4 lines per slip.
    if (lines == 0 || step == 0) return 0;
    info->slipLines = uint8_t(lines / step);
    info->slipStep = step;
    info->slipOption = img.HB(36) & 0x01;
    // The extra value is needed only with this option, and there zero is refused.
    if (info->slipOption == 1) {
        if (img.HB(44) == 0) return 0;
        info->slipExtra = img.HB(44);
    }
    return 1;
}

int CQVXFormCtrl::GetDispLayInputInfo(tagQVXDISPLAYINPUTINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXDISPLAYINPUT(info);
    CQVXFormImage img = Image();
    uint8_t control = img.HB(48), attribute = img.HB(49);
    info->inputOption = control & 0x40;
    info->inputUsed = control & 0x80;
    // An unused input control is a success: the option is already set, while colour and intensity
    // keep their initial values. Otherwise a colour or intensity that cannot be decoded makes the
    // call fail.
    if (!info->inputUsed) return 1;
    if (!ControlColor(img, attribute, 68, &info->inputColor)) return 0;
    info->inputOption2 = attribute & 0x10;
    info->inputOption3 = attribute & 0x20;
    return DecodeIntensity(attribute, &info->inputIntensity);
}

int CQVXFormCtrl::GetDispLayErrorInfo(tagQVXDISPLAYERRORINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXDISPLAYERROR(info);
    CQVXFormImage img = Image();
    uint8_t control = img.HB(50), attribute = img.HB(51);
    uint8_t scope = control & 0xE0;
    // Every scope other than these two counts as no error control and is a success. Both contain
    // bit 0x80, so errorUsed is nonzero whenever the code gets past this test.
    if (scope != 0xC0 && scope != 0xE0) {
        info->errorScope = 0;
        return 1;
    }
    info->errorScope = scope;
    info->errorOption1 = control & 0x10;
    info->errorOption2 = control & 0x08;
    info->errorUsed = control & 0x80;
    if (!ControlColor(img, attribute, 69, &info->errorColor)) return 0;
    info->errorOption3 = attribute & 0x10;
    info->errorOption4 = attribute & 0x20;
    return DecodeIntensity(attribute, &info->errorIntensity);
}

int CQVXFormCtrl::GetDispLaySelectInfo(tagQVXDISPLAYSELECTINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXDISPLAYSELECT(info);
    CQVXFormImage img = Image();
    uint8_t control = img.HB(52), attribute = img.HB(53);
    // Here -1 means that there is no selection control at all, whereas a control that exists but
    // is not in use returns 1 further down.
    if (!(control & 0x40)) return -1;
    info->selectOption1 = control & 0x20;
    info->selectOption2 = control & 0x10;
    info->selectUsed = control & 0x80;
    if (!info->selectUsed) return 1;
    info->selectOption3 = attribute & 0x20;
    if (!ControlColor(img, attribute, 70, &info->selectColor)) return 0;
    info->selectOption4 = attribute & 0x10;
    return DecodeIntensity(attribute, &info->selectIntensity);
}

int CQVXFormCtrl::GetDispLaySeparateInfo(tagQVXDISPLAYSEPARATEINFO* info) const {
    // The row's place is its result: row index + 1 is the arrangement number, so rows must not be
    // moved or inserted. Short rows are filled with zeros, which lets all five bytes be compared
    // at once.
    static const uint8_t kRows[18][5] = {
        {0x80},
        {0x40},
        {0x20},
        {0x80, 0x40},
        {0x80, 0x20},
        {0x40, 0x20},
        {0x20, 0x80},
        {0x20, 0x40},
        {0x80, 0x40, 0x20},
        {0x80, 0x20, 0x40},
        {0x20, 0x80, 0x40},
        {0xA0, 0x80, 0x20},
        {0x60, 0x40, 0x20},
        {0x20, 0x80, 0x40},
        {0x80, 0x60, 0x40, 0x20},
        {0xA0, 0x80, 0x40, 0x20},
        {0x20, 0x80, 0x60, 0x40},
        {0xA0, 0x80, 0x20, 0x40},
    };
    if (!m_pHeader || !info) return 0;
    InitialQVXDISPLAYSEPARATE(info);
    CQVXFormImage img = Image();
    // Screens without split areas are a normal case: arrangement 0 and success, without touching
    // the table.
    if (img.HW(360) == 0 || img.HB(13) < 9) {
        info->arrangement = 0;
        return 1;
    }
    try {
        Span table = img.Section(308);
        if (!table) return 0;
        uint8_t kinds[kMaxSeparators] = {};
        uint32_t count = 0;
        uint16_t word40 = 0;
        for (Span e = table;; e = e.From(12)) {
            if (e.W(0) == 0xFFFF) break;
            e.Need(0, 12);
            // The test stands before the store below, so kinds cannot be overrun.
            if (count == kMaxSeparators) return 0;
            uint8_t kind = e.B(0);
            kinds[count++] = kind;
            // Kinds 0x80, 0x40 and 0x20 each take their size from a different word, and zero there
            // is an error. Other kinds, such as 0xA0 and 0x60, only take part in the order that is
            // matched later.
            if (kind == 0x80) {
                if (e.W(8) == 0) return 0;
                info->area80Size = e.W(8);
                info->area80Flag = e.B(2) == 0x80;
            } else if (kind == 0x40) {
                if (e.W(4) == 0) return 0;
                info->area40Size = e.W(4);
                info->area40Flag = e.B(2) == 0x80;
                // Kept for later, because it separates the two arrangements that have the same
                // order of kinds.
                word40 = e.W(6);
            } else if (kind == 0x20) {
                if (e.W(10) == 0) return 0;
                info->area20Size = e.W(10);
                info->area20Flag = e.B(2) == 0x40;
            }
        }
        int arrangement = 0;
        // Six entries give 19 whatever their order is; up to five are matched against the rows.
        if (count == 6) {
            arrangement = 19;
        } else if (count <= 5) {
            uint8_t seq[5] = {};
            std::memcpy(seq, kinds, count);
            // An empty table counts as a single 0x80 area and so becomes arrangement 1.
            if (count == 0) seq[0] = 0x80;
            for (int r = 0; r < 18 && !arrangement; ++r)
                if (std::memcmp(kRows[r], seq, 5) == 0) arrangement = r + 1;
            // Rows 11 and 14 are identical, so the search stops at 11 in both cases. The word from
            // the 0x40 entry makes the choice: 1 gives 11, any other value 14.
            if (arrangement == 11 || arrangement == 14) arrangement = word40 == 1 ? 11 : 14;
        }
        if (!arrangement) return 0;
        info->arrangement = uint16_t(arrangement);
        info->splitOption = img.HB(29) & 0x40;
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

// Adds one record for each six-byte key entry. It returns -1 without a table and 0 on a bad entry;
// keys read before that entry have already been added to the array by then.
int CQVXFormCtrl::GetDispLayAttentionInfo(CQVXDisplayAttentionInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    try {
        Span table = img.Section(140);
        if (!table) return -1;
        uint32_t keys = img.HB(136);
        for (uint32_t k = 0; k < keys; ++k) {
            Span e = table.From(6 * k);
            e.Need(0, 6);
            uint8_t id = e.B(0);
            if (!IsAttentionId(id)) return 0;
            tagQVXDISPLAYATTENTIONINFO rec;
            rec.aid = StoredAid(id);
            const char* name = e.Text(2, 4);
            if (IsBlankName(name, 4)) return 0;
            // The result is not tested: a key without a comment is still listed.
            LookupName(img, 1, name, 4, rec.attentionComment);
            // Four codes have a fixed flag whatever the entry says; for the rest bit 0x80 of byte
            // 1 decides.
            if (id == 0x6D || id == 0x7E)
                rec.attentionFlag = 0;
            else if (id == 0x7D || id == 0xE6)
                rec.attentionFlag = 1;
            else
                rec.attentionFlag = (e.B(1) & 0x80) ? 1 : 0;
            rec.attentionName.assign(name, 4);
            array->Add(rec);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

int CQVXFormCtrl::GetDispLayOrderInfo(tagQVXDISPLAYORDERINFO* info,
                                      CQVXDisplayOrderItemInfoArray* array) const {
    if (!m_pHeader || !info || !array) return 0;
    InitialQVXDISPLAYORDER(info);
    CQVXFormImage img = Image();
    try {
        Span block = img.Section(212);
        if (!block) return -1;
        block.Need(0, 26);
        if (block.B(4) != 0) info->orderName = CText(block.Text(4, 8), 8);
        // Zero means no text. This offset counts from the start of the block, while the lists
        // below count from its byte 8.
        if (uint16_t at = block.W(16)) {
            Span t = block.From(at);
            uint16_t len = t.W(0);
            info->orderText.assign(t.Text(4, len), len);
        }
        // The first element of a note list that points at the entry.
        auto note = [&](uint16_t listOffset, uint32_t entryOffset) {
            std::string text;
            if (!listOffset) return text;
            // Searches a list of notes for the one whose second word equals the entry's offset
            // from the start of the block. No list or no match gives an empty text, which is not
            // an error.
            for (Span e = block.From(8u + listOffset);;) {
                uint16_t len = e.W(0);
                if (len == 0xFFFF) break;
                if (e.W(2) == entryOffset) return std::string(e.Text(4, len), len);
                e = e.From(4u + len);
            }
            return text;
        };
        uint16_t first = block.W(12);
        // An order without entries is complete at this point and counts as success.
        if (!first) return 1;
        uint16_t list1 = block.W(20), list2 = block.W(24);
        bool head = true;
        // Each entry is a four-byte head followed by its text. With first at 40 the walk starts at
        // byte 48, and a text of 6 bytes puts the next entry at 58.
        for (Span e = block.From(8u + first);;) {
            uint16_t len = e.W(0);
            if (len == 0xFFFF) break;
            uint8_t kind = OrderKind(e.B(2));
            std::string text(e.Text(4, len), len);
            // The first entry describes the order itself and goes into info, without notes. The
            // following ones become array items.
            if (head) {
                info->orderKind = kind;
                if (kind) info->orderTarget = text;
                head = false;
            } else {
                tagQVXDISPLAYORDERITEMINFO rec;
                rec.kind = kind;
                if (kind >= 1 && kind <= 3) rec.target = text;
                // Measured from the block's start, not from the list, because the notes refer to
                // entries in that way.
                uint32_t offset = uint32_t(e.p - block.p);
                rec.note1 = note(list1, offset);
                rec.note2 = note(list2, offset);
                array->Add(rec);
            }
            e = e.From(4u + len);
        }
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

// Reads a flat list in which each menu head is followed by its items. The open menu is kept aside
// and added only when the next head or the end arrives, so after a failure the array may hold
// earlier menus but not the current one.
int CQVXFormCtrl::GetDispLayMenuInfo(CQVXDisplayMenuInfoArray* array) const {
    if (!m_pHeader || !array) return 0;
    CQVXFormImage img = Image();
    try {
        Span table = img.Section(148);
        if (!table) return -1;
        Span attentions = img.Section(140);
        uint32_t keys = img.HB(136);
        tagQVXDISPLAYMENUINFO menu;
        bool open = false;
        for (Span e = table;;) {
            if (e.W(0) == 0xFFFF) break;
            uint8_t size = e.B(0);
            uint8_t flags = e.B(1);
            // Every byte an entry is read at must lie inside the entry.
            if (size < 13 || size < 13u + e.B(12)) return 0;
            e.Need(0, size);
            // A clear bit 0x80 marks a menu head, so the previous menu is complete and must be
            // added before menu is reset.
            if (!(flags & 0x80)) {
                if (open) array->Add(menu);
                InitialQVXDISPLAYMENU(&menu);
                open = true;
                uint8_t number = e.B(2);
                if (number < 1 || number > 8) return 0;
                menu.menuNo = number;
                // The reader keeps a text's zero byte in its length.
                menu.menuTitle = CText(e.Text(13, e.B(12)), e.B(12));
                if (menu.menuTitle.empty()) return 0;
            } else {
                // An item has to belong to a menu, so a list that starts with an item is refused.
                if (!open) return 0;
                tagQVXDISPLAYMENUITEMINFO item;
                uint8_t number = e.B(3);
                if (number < 1 || number > 20) return 0;
                item.itemNo = number;
                uint8_t code = e.B(4);
                // Codes 0xFA to 0xFF stand for six ready-made labels with consecutive string
                // numbers: 0xFC gives QVX_IDS_MENU_PASTE + 2. The entry's own text is then not
                // used and may be empty.
                if (code >= 0xFA) {
                    item.label = QVXDocString(QVX_IDS_MENU_PASTE + (code - 0xFA));
                } else {
                    item.label = CText(e.Text(13, e.B(12)), e.B(12));
                    if (item.label.empty()) return 0;
                }
                item.menuFlag3 = (flags & 0x08) ? 1 : 0;
                const char* name = e.Text(8, 4);
                item.attentionName.assign(name, 4);
                LookupName(img, 1, name, 4, item.attentionComment);
                bool found = false;
                // The key code comes from the attention table, by comparing the four-byte name;
                // the first match counts. An item whose name is not there, or a missing table,
                // makes the whole call fail.
                for (uint32_t k = 0; attentions && k < keys && !found; ++k) {
                    Span a = attentions.From(6 * k);
                    if (std::memcmp(a.Text(2, 4), name, 4) != 0) continue;
                    if (!IsMenuAttentionId(a.B(0))) return 0;
                    item.aid = StoredAid(a.B(0));
                    found = true;
                }
                if (!found) return 0;
                item.menuFlag0 = flags & 0x01;
                menu.menuItems.Add(item);
            }
            e = e.From(size);
        }
        if (open) array->Add(menu);
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

// Returns -1 when the screen has no help data, 0 on damaged data and 1 otherwise. The flags decide
// which texts are read, so success can also mean that no text was set.
int CQVXFormCtrl::GetDispLayHelpInfo(tagQVXDISPLAYHELPINFO* info) const {
    if (!m_pHeader || !info) return 0;
    InitialQVXDISPLAYHELP(info);
    CQVXFormImage img = Image();
    try {
        Span help = img.Section(268);
        if (!help || img.HB(13) < 11) return -1;
        uint8_t flags = help.B(1);
        auto text = [&](uint32_t field) {
            // The word read from the head is an offset from the start of the help section; a
            // two-byte length stands there before the text.
            Span t = help.From(help.W(field));
            uint16_t len = t.W(0);
            return std::string(t.Text(2, len), len);
        };
        if (flags & 0x80) info->helpText1 = text(4);
        if (flags & 0x40) info->helpText2 = text(6);
        if (flags & 0x20) info->helpText0 = text(8);
        return 1;
    } catch (const Bad&) {
        return 0;
    }
}

// A screen without a media name is a success with an empty name. Zero is returned only when no
// screen is loaded or the record cannot be read.
int CQVXFormCtrl::GetDispLayMediaName(std::string& name) const {
    name.clear();
    if (!m_pHeader) return 0;
    CQVXFormImage img = Image();
    if (img.HB(13) < 12) return 1;
    try {
        Span rec = img.Section(128);
        if (!rec) return 1;
        uint16_t len = rec.W(4);
        name.assign(rec.Text(6, len), len);
        return 1;
    } catch (const Bad&) {
        // Clears the name again so that a failed call hands back an empty text.
        name.clear();
        return 0;
    }
}
