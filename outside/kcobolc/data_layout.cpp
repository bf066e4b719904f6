// Storage layout of COBOL data items.
#include "outside/kcobolc/data_layout.h"

#include <algorithm>
#include <cctype>

#include "platform/text/sjis.h"

namespace outside::kcobolc {

// Reads the symbols one at a time, each with its repeat count, and picks the category from the
// kinds seen. S9(5)V99 gives 7 digits, scale 2, a sign and display size 7, since S and V take no
// position of their own.
PictureInfo DataLayout::AnalysePicture(const std::string& picture) {
    PictureInfo p;
    std::string s = platform::text::ToUpperAscii(picture);
    bool edited = false, hasA = false, hasX = false, has9 = false, hasN = false, afterV = false;
    bool hasNumericEdit = false, hasOne = false, hasOther = false;
    uint32_t count = 0;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        uint32_t rep = 1;
        size_t sym = 1;
        // CR and DB are one symbol of two characters; taking both here keeps the B of DB from
        // being read as an insertion.
        if ((c == 'C' && i + 1 < s.size() && s[i + 1] == 'R') ||
            (c == 'D' && i + 1 < s.size() && s[i + 1] == 'B'))
            sym = 2;
        size_t j = i + sym;
        if (j < s.size() && s[j] == '(') {
            size_t k = s.find(')', j);
            // A bad repeat count ends the scan, but the size and category are still set from the
            // symbols before it.
            if (k == std::string::npos) {
                p.valid = false;
                break;
            }
            std::string num = s.substr(j + 1, k - j - 1);
            // At most nine digits, so that the number always fits 32 bits and stoul cannot throw.
            if (num.empty() || num.size() > 9 || !std::all_of(num.begin(), num.end(), ::isdigit)) {
                p.valid = false;
                break;
            }
            rep = static_cast<uint32_t>(std::stoul(num));
            j = k + 1;
        }
        // A picture of nothing but 1s is a bit item; any other symbol beside them makes it an
        // edited one.
        if (c != '1') hasOther = true;
        switch (c) {
            case '1':
                // A bit position; among other symbols it is an editing one.
                hasOne = true;
                count += rep;
                break;
            case '9':
                has9 = true;
                p.digits += rep;
                if (afterV) p.scale += rep;
                count += rep;
                break;
            case 'X':
                hasX = true;
                count += rep;
                break;
            case 'A':
                hasA = true;
                count += rep;
                break;
            case 'N':
            case 'G':
                hasN = true;
                count += rep;
                break;
            case 'S': p.isSigned = true; break;
            case 'V': afterV = true; break;
            case 'P':
                // Scaling positions count as digits but take no storage.
                p.digits += rep;
                break;
            case 'B':
            // Simple insertions can stand in numeric, alphanumeric or national pictures, so they
            // set only the general flag and the other symbols decide the category.
            case '0':
            case '/':
                edited = true;
                count += rep;
                break;
            case 'Z':
            case '*':
            case '+':
            case '-':
            case ',':
            case '.':
            case '$':
            case 'E':
                hasNumericEdit = true;
                // Z and * stand for digits, while the signs, the currency sign and the punctuation
                // only take room. ZZ9.99 has 5 digits, scale 2 and display size 6.
                if (c == 'Z' || c == '*') p.digits += rep;
                if (c == '.') afterV = true;
                count += rep;
                break;
            case 'C':
            case 'D':
                hasNumericEdit = true;
                // Each repetition takes two characters.
                count += 2 * rep;
                break;
            default:
                // A byte outside ASCII returns at once, before the display size and category are
                // set.
                if (static_cast<unsigned char>(c) >= 0x80) {
                    p.valid = false;
                    return p;
                }
                count += rep;
                edited = true;
                break;
        }
        i = j;
    }
    p.displaySize = count;
    p.national = hasN;
    if (hasOne && hasOther) edited = true;
    // The order of the tests matters: bits come first, then N, which outranks X and A, and Numeric
    // is what remains. An empty picture also ends as Numeric with size 0, so ElementaryType checks
    // for it separately.
    DataType type;
    if (hasOne && !hasOther)
        type = DataType::Bit;
    else if (hasN)
        type = (edited || hasNumericEdit) ? DataType::NationalEdited : DataType::National;
    else if (hasNumericEdit && !hasX && !hasA)
        type = DataType::NumericEdited;
    else if ((hasX || hasA) && (edited || hasNumericEdit || (has9 && (hasX || hasA))))
        type = DataType::AlnumEdited;
    else if (hasX || (hasA && has9))
        type = DataType::Alphanumeric;
    else if (hasA)
        type = DataType::Alphabetic;
    else if (edited)
        type = DataType::NumericEdited;
    else
        type = DataType::Numeric;
    p.category = static_cast<uint8_t>(type);
    return p;
}

namespace {

// Up to 4 digits take 2 bytes, 5 to 9 take 4, and 10 or more take 8.
uint32_t BinarySize(uint16_t digits) {
    return digits <= 4 ? 2 : digits <= 9 ? 4 : 8;
}

// Natural boundary of an item that SYNCHRONIZED aligns.
uint32_t Alignment(const SaiItem& it) {
    // For the usages sized by digits, it.digits must already be set; the layout below stores it
    // before asking. A result of 1 means that no slack is ever needed.
    switch (static_cast<Usage>(it.usage)) {
        case Usage::Binary:
        case Usage::Comp:
        case Usage::Comp4:
        case Usage::CompX:
        case Usage::Comp5: return BinarySize(it.digits);
        case Usage::Comp1:
        case Usage::FloatShort:
        case Usage::Index:
        case Usage::Pointer:
        case Usage::ProcPointer:
        case Usage::FuncPointer:
        case Usage::ObjectReference: return 4;
        case Usage::Comp2:
        case Usage::FloatLong: return 8;
        case Usage::BinaryShort: return 2;
        case Usage::BinaryLong: return 4;
        case Usage::BinaryDouble: return 8;
        default: return 1;
    }
}

}  // namespace

// The usage decides alone for pointers, indexes, floats, binary, packed and bit items. Only
// national and display-like usages look at the picture.
uint8_t DataLayout::ElementaryType(const SaiItem& it, const PictureInfo& pic) {
    const bool numeric = pic.category == static_cast<uint8_t>(DataType::Numeric);
    DataType type;
    switch (static_cast<Usage>(it.usage)) {
        case Usage::Pointer:
        case Usage::ProcPointer:
        case Usage::FuncPointer: type = DataType::Pointer; break;
        case Usage::ObjectReference: type = DataType::Object; break;
        case Usage::Index: type = DataType::Index; break;
        case Usage::Comp1:
        case Usage::Comp2:
        case Usage::FloatShort:
        case Usage::FloatLong: type = DataType::Float; break;
        case Usage::Binary:
        case Usage::Comp:
        case Usage::Comp4:
        case Usage::Comp5:
        case Usage::CompX:
        case Usage::BinaryChar:
        case Usage::BinaryShort:
        case Usage::BinaryLong:
        case Usage::BinaryDouble: type = DataType::Binary; break;
        case Usage::Packed:
        case Usage::Comp3: type = DataType::Packed; break;
        case Usage::Bit: type = DataType::Bit; break;
        case Usage::National:
            // A numeric picture becomes NumericNational here, while any other picture keeps its
            // own category.
            type = it.picture.empty() ? DataType::National
                   : numeric          ? DataType::NumericNational
                                      : static_cast<DataType>(pic.category);
            break;
        default:
            // Without a picture pic would say Numeric, so Alphanumeric is given instead.
            type = it.picture.empty() ? DataType::Alphanumeric : static_cast<DataType>(pic.category);
            break;
    }
    return static_cast<uint8_t>(type);
}

// The data type must be set in the item before this call, because bit items are recognised by it.
// Their result is in bits, all others in bytes.
uint32_t DataLayout::ElementarySize(const SaiItem& it, const PictureInfo& pic, bool separateSign) {
    // A bit item is as many bits long as its PICTURE has positions.
    if (it.dataType == static_cast<uint8_t>(DataType::Bit)) return pic.displaySize;
    switch (static_cast<Usage>(it.usage)) {
        case Usage::Binary:
        case Usage::Comp:
        case Usage::Comp4:
        case Usage::CompX:
        case Usage::Comp5: return BinarySize(pic.digits);
        case Usage::Packed:
        // Two digits to a byte plus a half byte for the sign: 4 and 5 digits both take 3 bytes.
        case Usage::Comp3: return pic.digits / 2 + 1;
        case Usage::Comp1:
        case Usage::FloatShort: return 4;
        case Usage::Comp2:
        case Usage::FloatLong: return 8;
        case Usage::Index:
        case Usage::Pointer:
        case Usage::ProcPointer:
        case Usage::FuncPointer:
        case Usage::ObjectReference: return 4;
        case Usage::BinaryChar: return 1;
        case Usage::BinaryShort: return 2;
        case Usage::BinaryLong: return 4;
        case Usage::BinaryDouble: return 8;
        case Usage::National:
        case Usage::Display1: return pic.displaySize * 2;
        default: break;
    }
    // An N picture takes two bytes a position even without a national usage. A sign takes room
    // only when separate: S9(4) is 4 bytes long, or 5 with SEPARATE.
    uint32_t n = pic.national ? pic.displaySize * 2 : pic.displaySize;
    if (separateSign && pic.isSigned) ++n;
    return n;
}

// Works in a fixed order: the child lists and inherited signs, then every record from its top item
// down, then RENAMES, which needs final offsets, and last the files, which need the record
// lengths.
void DataLayout::Compute(SaiData& data) {
    std::vector<std::vector<int32_t>> children(data.items.size());
    for (size_t i = 0; i < data.items.size(); ++i) {
        // An item whose parent index is past the list gets into no child list, and it is not taken
        // as a record below either, so it is never laid out.
        int32_t p = data.items[i].parent;
        if (p >= 0 && static_cast<size_t>(p) < data.items.size())
            children[p].push_back(static_cast<int32_t>(i));
    }
    std::vector<uint32_t> maxAlign(data.items.size(), 1);
    // A SIGN clause of a group holds for the signed items below it that have none of their own.
    std::vector<uint8_t> separate(data.items.size(), 0);
    // One forward pass is enough because a sign is inherited only from a parent earlier in the
    // list, whose value is already settled. An item's own SIGN clause without SEPARATE overrides
    // that of its group.
    for (size_t i = 0; i < data.items.size(); ++i) {
        const SaiItem& it = data.items[i];
        if (it.clauses1 & clause::Sign)
            separate[i] = (it.clauses2 & clause::SignSeparate) ? 1 : 0;
        else if (it.parent >= 0 && static_cast<size_t>(it.parent) < i)
            separate[i] = separate[it.parent];
    }
    // Positions are counted in bits: bit items that follow one another are
    // packed bit after bit; every other item, and every group, starts on a
    // byte and takes whole bytes.
    auto isBit = [](const SaiItem& it) { return it.dataType == static_cast<uint8_t>(DataType::Bit); };
    // The inverse of place: bit position 19 is stored as byte 2, bit 3, and read back as 19.
    auto startOf = [](const SaiItem& it) { return uint64_t{it.offset} * 8 + it.offsetBit; };
    // Rounds up to a whole byte, still counted in bits: 9 gives 16, and 16 stays 16.
    auto byteUp = [](uint64_t bits) { return (bits + 7) / 8 * 8; };
    auto place = [](SaiItem& it, uint64_t bits) {
        it.offset = static_cast<uint32_t>(bits / 8);
        it.offsetBit = static_cast<uint8_t>(bits % 8);
    };
    // Condition names (88), constants (78) and RENAMES (66) take no storage of their own.
    auto laid = [&](int32_t c) {
        const uint8_t l = data.items[c].level;
        return l != 88 && l != 78 && l != 66;
    };
    // Returns the bits that all occurrences take; base is the position from
    // the record start, alignBase the byte that SYNC boundaries count from
    // (a table element's start).
    auto lay = [&](auto& self, int32_t idx, uint64_t base, uint64_t alignBase) -> uint64_t {
        // The lambda gets itself as self, since it cannot name itself while being defined.
        SaiItem& it = data.items[idx];
        if (!laid(idx)) return 0;
        const std::vector<int32_t>& kids = children[idx];
        uint64_t one = 0;  // bits of one occurrence
        // Tests for children that take storage, so an item with only condition names below it is
        // still elementary.
        if (std::none_of(kids.begin(), kids.end(), laid)) {
            PictureInfo pic = AnalysePicture(it.picture);
            it.digits = pic.digits;
            it.scale = pic.scale;
            it.isSigned = pic.isSigned;
            // The type comes before the size and the bit test, which both read it.
            it.dataType = ElementaryType(it, pic);
            it.length = ElementarySize(it, pic, separate[idx] != 0);
            if (isBit(it)) {
                // No rounding here, so a bit item starts right where the one before it ended.
                one = it.length;
            } else {
                base = byteUp(base);
                one = uint64_t{it.length} * 8;
                if (it.clauses1 & clause::SyncClause) {
                    const uint32_t a = Alignment(it);
                    maxAlign[idx] = a;
                    // With the item at byte 3 and a boundary of 4, one slack byte moves it to byte
                    // 4. The slack is not in the returned size; the caller finds it from the
                    // item's new start.
                    const uint64_t from = (base - alignBase) / 8;
                    // Slack bytes go before the item.
                    if (a > 1 && from % a) base += (a - from % a) * 8;
                }
            }
            place(it, base);
        } else {
            it.dataType = static_cast<uint8_t>(it.usage == static_cast<uint8_t>(Usage::National)
                                                   ? DataType::NationalGroup
                                                   : DataType::Group);
            base = byteUp(base);
            place(it, base);
            // pos is where the next item goes, end the furthest byte reached. A redefinition moves
            // only end: 6 bytes over an item of 4 make the group 6 long while pos stays at 4.
            uint64_t pos = base;
            uint64_t end = base;
            for (int32_t c : kids) {
                if (!laid(c)) continue;
                SaiItem& k = data.items[c];
                uint64_t at = pos;
                // A redefinition starts where its target was placed, so the target has to be laid
                // out first.
                if (k.redefines >= 0 && static_cast<size_t>(k.redefines) < data.items.size())
                    at = startOf(data.items[k.redefines]);
                // Inside a table the boundaries count from the start of the element, elsewhere
                // from the point handed down.
                const uint64_t sz = self(self, c, at, it.occursMax ? base : alignBase);
                // The start is read back from the item, as rounding or slack may have put it after
                // at.
                const uint64_t kEnd = startOf(data.items[c]) + sz;
                if (k.redefines < 0) pos = kEnd;
                end = std::max(end, kEnd);
                // The widest boundary passes up through the groups, so an outer table also sees
                // that of a deeply nested item.
                maxAlign[idx] = std::max(maxAlign[idx], maxAlign[c]);
            }
            uint64_t bytes = byteUp(end - base) / 8;
            // A table of synchronised items keeps every element aligned.
            if (it.occursMax > 1 && maxAlign[idx] > 1 && bytes % maxAlign[idx])
                bytes += maxAlign[idx] - bytes % maxAlign[idx];
            // The length includes the padding: an element of 6 bytes with a boundary of 4 is now
            // 8, which puts the second one at byte 8.
            it.length = static_cast<uint32_t>(bytes);
            one = bytes * 8;
        }
        // The length is that of one occurrence; the space taken is all of them.
        return one * (it.occursMax ? it.occursMax : 1);
    };
    // Every item without a parent is a record of its own and starts at 0, so offsets are relative
    // to the record.
    for (size_t i = 0; i < data.items.size(); ++i) {
        SaiItem& it = data.items[i];
        if (it.parent >= 0) continue;
        if (it.level == 66 || it.level == 78 || it.level == 88) continue;
        lay(lay, static_cast<int32_t>(i), 0, 0);
    }
    // The bits an item takes up to its end (one occurrence).
    auto bitsOf = [&](const SaiItem& it) {
        return isBit(it) ? uint64_t{it.length} : uint64_t{it.length} * 8;
    };
    // RENAMES spans from the first named item to the end of the THRU item.
    for (auto& it : data.items) {
        // A RENAMES whose first item is not resolved is left as it is.
        if (it.level != 66 || it.renames < 0) continue;
        const SaiItem& a = data.items[it.renames];
        // Without THRU both ends are the same item, and the span is just its length.
        const SaiItem& b = it.renamesThru >= 0 ? data.items[it.renamesThru] : a;
        it.offset = a.offset;
        it.offsetBit = a.offsetBit;
        // From byte 2 with length 3 through an item at byte 8 with length 4, the ends are 5 and
        // 12, so the span is 10 bytes. Taking the larger end keeps it from being shorter than the
        // first item.
        const uint64_t span = std::max(startOf(a) + bitsOf(a), startOf(b) + bitsOf(b)) - startOf(a);
        it.dataType = a.dataType;
        // isBit reads the type copied just above: a bit item keeps its span in bits, others get
        // whole bytes.
        it.length = static_cast<uint32_t>(isBit(it) ? span : byteUp(span) / 8);
        it.usage = a.usage;
        // A range over several items has no single picture.
        it.picture = it.renamesThru >= 0 ? "" : a.picture;
    }
    // Record lengths of the files, in bytes.
    std::vector<uint32_t> mn(data.files.size(), UINT32_MAX), mx(data.files.size(), 0);
    for (const auto& it : data.items) {
        // Only level 01 items count as records, and only with a valid file index.
        if (it.file < 0 || static_cast<size_t>(it.file) >= data.files.size() || it.parent >= 0 ||
            it.level != 1)
            continue;
        if (it.section == static_cast<uint8_t>(Section::Report) ||
            it.section == static_cast<uint8_t>(Section::Screen))
            continue;
        // A record that is a bit item is rounded up: 9 bits count as 2 bytes.
        const uint32_t bytes = static_cast<uint32_t>(byteUp(bitsOf(it)) / 8);
        mn[it.file] = std::min(mn[it.file], bytes);
        mx[it.file] = std::max(mx[it.file], bytes);
    }
    for (size_t f = 0; f < data.files.size(); ++f) {
        SaiFile& file = data.files[f];
        // Zero means that no record with a length was found, and the file keeps its values.
        // Lengths already set are never replaced.
        if (mx[f]) {
            if (!file.recordMax) file.recordMax = mx[f];
            if (!file.recordMin) file.recordMin = mn[f];
        }
        // BLOCK CONTAINS n RECORDS: n of the largest record.
        if (file.blockInRecords) {
            // Multiplied in 64 bits and then capped, so a huge block cannot wrap: 10 records of 80
            // give 800. recordMax must be filled in by now.
            const uint64_t bytes = uint64_t{file.blockLength} * file.recordMax;
            file.blockLength = static_cast<uint32_t>(std::min<uint64_t>(bytes, INT32_MAX));
            // Clearing the flag marks the length as bytes, so a second pass would not multiply it
            // again.
            file.blockInRecords = false;
        }
        // Comes after the record and block lengths have been settled.
        DefaultRecordFormat(file);
    }
}

}  // namespace outside::kcobolc
