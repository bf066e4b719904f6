// The form control's attribute text of a form-design-product item: its kind,
// edit and sign settings, arrangement, postal and barcode settings, group
// printing and rectangle.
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

// A text that ends with a zero byte inside its area.
std::string ZeroText(const Span& s, uint32_t at) {
    // From throws Bad for an empty span or a start past its end, so the search below has real
    // bytes to work on.
    Span t = s.From(at);
    // The search stops at the end of the span, so a text without its zero byte cannot run on into
    // the next section.
    const void* end = std::memchr(t.p, 0, t.n);
    if (!end) throw Bad{};
    return std::string(reinterpret_cast<const char*>(t.p), static_cast<const uint8_t*>(end) - t.p);
}

}  // namespace

// The item's places in the group-print and edit-text areas, from the item
// text table; false when the table has no entry for the item.
bool CQVXFormCtrl::ItemTexts(const CQVXFormImage& img, const Span& descriptor, Span* groupText,
                             Span* editText) const {
    // Both sections are needed: the table holds the entries, and the section of field 176 is the
    // base from which their item positions are counted. A header field of 0 gives an empty span
    // and the answer false.
    Span table = img.Section(528);
    Span offsets = img.Section(176);
    if (!table || !offsets) return false;
    // An entry names its item by the byte distance of the descriptor from the start of this
    // section. A descriptor 32 bytes into it belongs to the entry whose second word is 32, so the
    // descriptor must point into the same section.
    uint32_t position = uint32_t(descriptor.p - offsets.p);
    // Entries are 16 bytes long, and the list ends at a first word of 0xFFFF or when fewer than
    // two bytes are left.
    for (Span e = table; e.n >= 2 && e.W(0) != 0xFFFF; e = e.From(16)) {
        // A cut-off last entry raises Bad here instead of being taken for the end of the list.
        e.Need(0, 16);
        if (e.W(2) != position) continue;
        if (groupText) {
            // A missing text area gives an empty span although the result is still true, so
            // callers test the span as well as the return value. A text offset beyond the area
            // raises Bad.
            Span area = img.Section(532);
            *groupText = area ? area.From(e.W(4)) : Span{};
        }
        if (editText) {
            Span area = img.Section(536);
            *editText = area ? area.From(e.W(6)) : Span{};
        }
        return true;
    }
    return false;
}

// Writes the text straight into the record. The result is 0 when the arrangement, the insert
// direction or the rectangle has no valid text, and attrText may then hold the lines made so far.
// Other lookup kinds and field classes return 1 and leave attrText as it was. Bad from a read
// outside the image passes through to the caller.
int CQVXFormCtrl::GetQuilletsSubItem(const CQVXFormImage& img, uint16_t lookupKind,
                                     tagQVXQUILLETSITEMINFO* record, const uint8_t* nameEntry) const {
    std::string& text = record->attrText;
    if (lookupKind == 1) {
        // Word 6 of the name entry leads to the definition for both lookup kinds: a media
        // definition here, a field index entry below.
        Span i = MediaDefinition(img, img.Around(nameEntry).W(6));
        text = S(QVX_IDS_ITEM_MEDIA);
        if (i.B(3) & 0x40) AddLine(text, S(QVX_IDS_CLIPPED));
        if (i.B(3) & 0x10) AddLine(text, S(QVX_IDS_CENTRED_SHOWN));
        return 1;
    }
    if (lookupKind != 2) return 1;

    Span d = FieldIndexEntry(img, img.Around(nameEntry).W(6));
    Span a = ItemAttribute(img, d);
    // One byte carries both choices: 0x2E is class 0x20 with type 14, the barcode item.
    uint8_t cls = a.B(2) & 0xF0, type = a.B(2) & 0x0F;
    if (cls != 0x20 && cls != 0x40) return 1;
    Span rect = RectangleRecord(img, d, a);
    // The span is tested first because reading a byte of an empty span raises Bad, and a field
    // need not have a rectangle record.
    bool rectangle = rect && (rect.B(2) & 0x20);
    // The mask leaves 0x00 to 0x70 in steps of 0x10. GetArrangeChar knows texts up to 0x50, so
    // 0x60 and 0x70 make arrange fail and the method return 0.
    uint8_t arrangement = a.B(18) & 0x70;
    // The arrangement line; an arrangement without a text is invalid.
    auto arrange = [&]() {
        std::string line = GetArrangeChar(arrangement);
        if (line.empty()) return false;
        text += line;
        return true;
    };

    if (cls == 0x20) {
        switch (type) {
            case 1: {
                text = S(QVX_IDS_ITEM_NUMERIC);
                // This bit chooses between an edit text of the item's own and the edit pattern in
                // the attribute. The sign and numeric settings are read in the second case only.
                if (a.B(7) & 0x80) {
                    Span edit;
                    std::string editText;
                    uint8_t flags = 0;
                    if (ItemTexts(img, d, nullptr, &edit) && edit) {
                        // The edit area starts with its flags in byte 1, and the text follows from
                        // byte 4 up to a zero byte.
                        flags = edit.B(1);
                        editText = ZeroText(edit, 4);
                    }
                    // Without an entry or an area the text stays empty, and the line is written
                    // all the same.
                    AddLine(text, Format(S(QVX_IDS_LITERAL_TEXT).c_str(), editText.c_str()));
                    if (flags & 0x80) AddLine(text, S(QVX_IDS_ZERO_SUPPRESSED));
                    if (flags & 0x40) AddLine(text, S(QVX_IDS_ZERO_SUPPRESS));
                } else {
                    AddLine(text,
                            Format(S(QVX_IDS_EDIT_CHARS).c_str(), GetBitPattern(a.W(8), a.B(7) & 7).c_str()));
                    // GetNumericInfo receives a bare pointer and cannot check its reads, so the
                    // bytes are proved here first.
                    a.Need(0, 12);
                    text += GetNumericInfo(a.p);
                    if (a.W(8) & 0x1000) {
                        // GetSignInfo reads up to byte 31, the last of the four sign characters
                        // that start at byte 28, hence 32 bytes.
                        a.Need(0, 32);
                        text += GetSignInfo(a.p);
                    }
                }
                if (!arrange()) return 0;
                break;
            }
            case 2:
            case 4:
                // In a rectangle the item gets another title and no arrangement line; the
                // rectangle lines at the end of the method follow instead.
                text = S(rectangle ? (type == 2 ? QVX_IDS_RECT_ALNUM : QVX_IDS_RECT_MIXED)
                                   : (type == 2 ? QVX_IDS_ITEM_ALNUM : QVX_IDS_ITEM_MIXED));
                text += GetYubin(a.B(7));
                if (!rectangle && !arrange()) return 0;
                break;
            case 3:
                text = S(rectangle ? QVX_IDS_RECT_NATIONAL : QVX_IDS_ITEM_NATIONAL);
                if (!rectangle && !arrange()) return 0;
                break;
            case 6: {
                text = S(QVX_IDS_ITEM_POSTAL);
                // The medium comes from the form header and is the same for every postal item of
                // the form. Values 0 to 4 select consecutive string ids, so those ids must stay in
                // a row; a higher value adds no line.
                uint8_t medium = img.HB(62) & 0x0F;
                if (medium <= 4) AddLine(text, S(QVX_IDS_MEDIUM_CARD + medium));
                Span x = ExtraData(img, d);
                uint8_t direction = x.B(1);
                // The direction falls into ranges of 64: 0 to 63, 64 to 127 and 128 to 191. A
                // value of 130 is the right side, and from 192 on the item is refused.
                if (direction >= 192) return 0;
                AddLine(text, S(direction < 64    ? QVX_IDS_INSERT_VERT
                                : direction < 128 ? QVX_IDS_INSERT_LEFT_SIDE
                                                  : QVX_IDS_INSERT_RIGHT_SIDE));
                AddLine(text, Format(S(QVX_IDS_FRAME_POSITION).c_str(), int(x.W(2))));
                break;
            }
            case 8:
            case 9:
                text = S(type == 8 ? QVX_IDS_ITEM_ID_NUMERIC : QVX_IDS_ITEM_ID_ALNUM);
                AddLine(text, S((img.HB(56) & 0x40) ? QVX_IDS_BACK_SIDE : QVX_IDS_FRONT_SIDE));
                break;
            case 14: {
                text = S(QVX_IDS_ITEM_BARCODE);
                Span x = ExtraData(img, d);
                // The last byte read below is byte 7, so one check covers the whole barcode
                // record.
                x.Need(0, 8);
                uint8_t kind = x.B(1), flags = x.B(6);
                // Kinds 1 to 6 follow the order of the string ids, so kind 3 is the NW7 id plus 2.
                // An unlisted kind gets no name line, but its direction and text lines are still
                // written.
                if (kind >= 1 && kind <= 6)
                    AddLine(text, S(QVX_IDS_QBARCODE_NW7 + (kind - 1)));
                else if (kind == 0xD1)
                    AddLine(text, S(QVX_IDS_QBARCODE_CUSTOMER));
                AddLine(text, S(QVX_IDS_QDIRECTION_0 + (x.B(7) & 3)));
                // The two flags have opposite senses: for kind 0xD1 bit 0x20 set means that the
                // text is printed, while for the others bit 0x02 set means that it is not.
                if ((kind == 0xD1 && (flags & 0x20)) || (kind != 0xD1 && !(flags & 0x02)))
                    AddLine(text, S(QVX_IDS_TEXT_PRINTED));
                if (kind == 2 && (flags & 0x04)) AddLine(text, S(QVX_IDS_FLAG_CHARACTER));
                // A set bit switches the check character off, so the line appears when the bit is
                // clear.
                if (kind >= 4 && kind <= 6 && !(flags & 0x01)) AddLine(text, S(QVX_IDS_CHECK_CHARACTER));
                break;
            }
            default: break;
        }
        // Group printing needs the high bit in both bytes. The line is written even when no group
        // text is found, with an empty text.
        if ((a.B(3) & 0x80) && (a.B(4) & 0x80)) {
            Span group;
            std::string groupText;
            if (ItemTexts(img, d, &group, nullptr) && group) groupText = ZeroText(group, 4);
            AddText(text, Format(S(QVX_IDS_GROUP_PRINT_TEXT).c_str(), groupText.c_str()));
        }
    } else {
        if (type == 11)
            text = S(QVX_IDS_ITEM_DATE);
        else if (type == 12)
            text = S(QVX_IDS_ITEM_TIME);
        else
            text = S(rectangle ? QVX_IDS_RECT_LITERAL : QVX_IDS_ITEM_LITERAL);
        // The literal is stored with its length and needs no zero byte at its end. Text checks
        // that the whole length lies inside the section before the copy is made.
        uint16_t length = d.W(10);
        if (length != 0) {
            std::string literal(ExtraData(img, d).Text(0, length), length);
            AddLine(text, Format(S(QVX_IDS_LITERAL_TEXT).c_str(), literal.c_str()));
        }
        if (!rectangle && !arrange()) return 0;
        // In date and time items the top bit of the edit word asks for zero suppression, while
        // numeric items take it from their edit area.
        if ((type == 11 || type == 12) && (a.W(8) & 0x8000)) AddLine(text, S(QVX_IDS_ZERO_SUPPRESSED));
    }

    // Reached by both field classes, so the rectangle lines come last, after the lines of the item
    // kind.
    if (rectangle) {
        std::string lines = GetRectInfo(Unit(), rect.p);
        if (lines.empty()) return 0;
        text += lines;
        // Two bits give the vertical alignment: 0x00 is bottom and 0x08 is top. The other two
        // values add no line.
        switch (a.B(18) & 0x0C) {
            case 0x00: AddLine(text, S(QVX_IDS_ALIGN_BOTTOM)); break;
            case 0x08: AddLine(text, S(QVX_IDS_ALIGN_TOP)); break;
            default: break;
        }
    }
    return 1;
}
