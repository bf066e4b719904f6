// Composes screen definition files: every section is laid out as the reader
// converts it (integers the reader turns into the machine's order are stored
// big-endian, the rest as the image holds them; end marks and fills where
// the reader leaves them), so that the positions the file refers to are
// those of the converted image.
#include "docdata/tests/support_formcompose.h"

#include <algorithm>
#include <cstdio>

#include "formdef/reader/fixture/MedFixture.h"
#include "platform/text/sjis.h"

namespace formcompose {

namespace {

// Turns a Screen into the text of section directives from which a fixture file is written.
// Composer checks the screen, fixes offsets inside the pools once, then regenerates the sections
// until their start positions stop moving; Describe prints the result and Layout reports the
// positions. The sample functions fill Screens for these two. This table gives the order in which
// sections follow the header in the converted image. A section number missing here would get no
// start position, so references to it would be taken from 0.
constexpr int kOrder[] = {1,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                          21, 22, 23, 27, 30, 31, 33, 34, 36, 37, 38, 39, 42, 66, 68};

// Fill after a section: 0 none, 1 two bytes, 2 up to the next 4-byte boundary plus 4.
int FillClass(int entry) {
    // The numbers are section entries, as passed to Put. A new section falls into class 1 and gets
    // two 0xFF bytes unless it is listed here.
    switch (entry) {
        case 1:
        case 6:
        case 31:
        case 33:
        case 34:
        case 36:
        case 37:
        case 38:
        case 39:
        case 42: return 0;
        case 15:
        case 19:
        case 20:
        case 21:
        case 66: return 2;
        default: return 1;
    }
}

uint32_t Fill2(uint32_t position) {
    // Gives 4 to 7 bytes and leaves the end on a 4-byte boundary. Position 1036 gives 8, which
    // becomes 4; position 1038 gives 8 - 2 = 6 and ends at 1044.
    uint32_t n = 8 - position % 4;
    return n == 8 ? 4 : n;
}

// Sizes in this file are counted on the result of this conversion, not on the UTF-8 text: a kanji
// counts as two bytes and a half-width kana as one.
std::string Cp(const std::string& utf8) {
    return platform::text::FromUtf8(utf8);
}

// A value of n bytes: numbers right-aligned with zeros, texts left-aligned with blanks.
std::string Pad(const std::string& v, size_t n, bool numeric) {
    // A value that is too long keeps its first n bytes, for numbers too. With n = 5, the number
    // "100" becomes "00100" and the text "AB" becomes "AB" with three blanks.
    if (v.size() >= n) return v.substr(0, n);
    return numeric ? std::string(n - v.size(), '0') + v : v + std::string(n - v.size(), ' ');
}

// Cuts or fills to exactly n bytes, so that fixed-size entries keep their size whatever the name
// is. "CODE01" in 8 bytes gets two blanks; the fill is a blank unless the caller asks for zeros.
std::string Fixed(const std::string& s, size_t n, char pad = ' ') {
    std::string t = s.substr(0, n);
    t.resize(n, pad);
    return t;
}

// The 2-byte fields of a section-10 attribute block that the reader turns
// into the machine's order, by the block's length; empty for a length it
// does not take.
std::vector<uint32_t> BlockWords(uint32_t length) {
    // Check also uses this table as the list of allowed block lengths, by testing for an empty
    // result. A new length therefore needs its word places here before an item can use it.
    switch (length) {
        case 16: return {4, 8, 14};
        case 18: return {4, 8, 12};
        case 20: return {4, 8, 12, 18};
        case 22: return {4, 8, 14, 16};
        case 24:
        case 32: return {4, 8, 12, 20, 22};
        case 36: return {4, 8, 12, 20, 22, 24, 30, 32, 34};
        default: return {};
    }
}

// Image-form bytes with the words at the given places stored big-endian.
std::string FileForm(const Block& block, const std::vector<uint32_t>& words) {
    std::string out(block.b.begin(), block.b.end());
    // A place whose second byte lies beyond the block is skipped, so one list can serve shorter
    // blocks. A place listed twice would be swapped back to image order.
    for (uint32_t at : words)
        if (at + 1 < out.size()) std::swap(out[at], out[at + 1]);
    return out;
}

// Append-only buffer for one section in file form. Values are cut to their low 8 or 16 bits
// without notice: be16(0x1234) adds 12 34 and le16(0x1234) adds 34 12. The size so far doubles as
// the offset of the next byte within the section.
struct Bytes {
    std::string b;
    void u8(uint32_t v) { b.push_back(char(v)); }
    void be16(uint32_t v) {
        u8(v >> 8);
        u8(v);
    }
    void le16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void zeros(size_t n) { b.append(n, '\0'); }
    void ff(size_t n) { b.append(n, '\xFF'); }
    void text(const std::string& s) { b += s; }
    uint32_t size() const { return uint32_t(b.size()); }
};

// Lays out one Screen. Check and Assign run once, Generate runs once per round, and each Gen
// method builds its section from the screen, the pool offsets of Assign and the section starts of
// the round before. The screen is held by reference and must outlive the composer. Assign appends
// to the keyword list without clearing it, so one composer serves one Build; Layout and Describe
// each make their own.
class Composer {
public:
    explicit Composer(const Screen& s) : m_s(s) {}

    std::map<int, std::string> Build() {
        Check();
        // Pool offsets count from the start of their own section and do not depend on where the
        // sections lie, so one pass before the rounds is enough.
        Assign();
        // Sizes and fills depend on the positions: lay out until stable.
        std::map<int, uint32_t> previous;
        // In the first round S answers 0 for all sections, so absolute references and fills are
        // provisional. Each later round uses the starts found by the one before. A layout still
        // moving after eight rounds raises an error rather than giving a file with stale
        // references.
        for (int round = 0; round < 8; ++round) {
            m_sections.clear();
            Generate();
            std::map<int, uint32_t> starts;
            uint32_t pos = HeaderSize();
            bool padded = false;
            for (int e : kOrder) {
                // The reader's image pads to a 256-byte boundary before entry 64.
                if (e >= 64 && !padded) {
                    // Rounds up to a multiple of 256: 1300 becomes (1300 + 255) / 256 * 256 =
                    // 1536, while 1536 stays. This is done once, ahead of the first entry numbered
                    // 64 or more, even if that section is absent.
                    pos = (pos + 255) / 256 * 256;
                    padded = true;
                }
                auto it = m_sections.find(e);
                if (it == m_sections.end()) continue;
                starts[e] = pos;
                // Advances by the size in the converted image, which for the group definitions can
                // be larger than the bytes generated here. Positions after entry 12 would
                // otherwise be too low.
                pos += ImageSize(e, uint32_t(it->second.size()));
            }
            // Equal starts mean that the sections just generated already used these positions, so
            // their references and fills fit. A screen without sections settles in the first
            // round, because both maps are empty.
            if (starts == previous) {
                m_final = starts;
                return m_sections;
            }
            previous = starts;
            m_start = starts;
        }
        throw ComposeError("layout does not settle");
    }

    // Empty until Build has returned, since the map is filled only when the layout has settled.
    const std::map<int, uint32_t>& Starts() const { return m_final; }
    uint32_t ImageLength(int e) const { return ImageSize(e, uint32_t(m_sections.at(e).size())); }

    uint32_t HeaderSize() const {
        // Kinds 8 to 13 come out as 384 bytes, kinds up to 7 as 256. The 1024-byte header also
        // switches the group definitions to their long heads, through Long.
        if (m_s.kind == 14 || m_s.kind >= 128) return 1024;
        return m_s.kind <= 7 ? 256 : 384;
    }

private:
    bool Long() const { return HeaderSize() == 1024; }
    bool Ext() const { return m_s.extended; }
    // The start of a section in the image as the previous round found it. An absent section and
    // the first round both give 0.
    uint32_t S(int e) const {
        auto it = m_start.find(e);
        return it == m_start.end() ? 0 : it->second;
    }
    uint32_t ImageSize(int e, uint32_t fileSize) const {
        // With the shorter headers GenGroupDefs writes 10 bytes plus members per group, with the
        // long header 30 plus members. The image is counted with the larger size in both cases,
        // hence 20 more bytes for each group.
        return e == 12 && !Long() ? fileSize + 20 * uint32_t(m_s.groups.size()) : fileSize;
    }
    // An item with its own attribute block carries class and type in byte 2 of the block, high and
    // low half: 0x21 is class 0x20 and type 1. The item's cls and type fields are then ignored, so
    // code that handles both kinds of item must ask here.
    static uint8_t Cls(const Item& it) { return it.block ? it.block->b.at(2) & 0xF0 : it.cls; }
    static uint8_t Type(const Item& it) { return it.block ? it.block->b.at(2) & 0x0F : it.type; }

    // Refuses combinations the generators have no form for, by throwing ComposeError before
    // anything is laid out. Items with an attribute block have rules of their own and leave the
    // loop early, so the rules for plain screen fields further down do not apply to them.
    void Check() const {
        if (m_s.code != 4 && m_s.code != 5) throw ComposeError("code types 4 and 5 only");
        if (m_s.code == 5) {
            bool texts = !m_s.title.empty() || !m_s.fonts.empty() || !m_s.itemTexts.empty();
            for (const Item& it : m_s.items) texts = texts || !it.comment.empty();
            for (const Media& m : m_s.media) texts = texts || !m.comment.empty();
            for (const Record& r : m_s.records) texts = texts || !r.comment.empty();
            for (const Group& g : m_s.groups) texts = texts || !g.comment.empty();
            if (texts) throw ComposeError("a UCS-2 definition takes no name texts, fonts or item texts");
        }
        bool small = HeaderSize() == 256;
        for (const Item& it : m_s.items) {
            if (it.block) {
                // Checked first because Cls, Type and GenFields rely on it: they read byte 2 of
                // the block and look up its words by length.
                if (it.block->b.size() < 12 || BlockWords(uint32_t(it.block->b.size())).empty())
                    throw ComposeError("attribute block of a length the reader does not take: " + it.name);
                if (it.checks || it.select) throw ComposeError("checks only for screen fields");
                // These lengths are even, which keeps the literals that follow in the shared pool
                // at even offsets. GenLiterals also chooses the words to swap by this length.
                if (it.extra && it.extra->b.size() != 6 && it.extra->b.size() != 12 &&
                    it.extra->b.size() != 16 && it.extra->b.size() != 24)
                    throw ComposeError("extra data of 6, 12, 16 or 24 bytes only: " + it.name);
                uint8_t t = Type(it);
                if (it.extra && t != 6 && t != 7 && t != 14)
                    throw ComposeError("extra data only for types 6, 7, 14");
                // GenIndex turns the index into a reference without looking at the rectangles
                // again, so a wrong index has to stop here.
                if (it.rectangle && size_t(*it.rectangle) >= m_s.rectangles.size())
                    throw ComposeError("no such rectangle: " + it.name);
                continue;
            }
            // In Layout's table the entries 14 to 19, which hold checks and selections, have their
            // fields at 272 to 336, beyond the end of a 256-byte header.
            if ((it.checks || it.select) && small) throw ComposeError("checks need a 384-byte header");
            // GenChecks has a form for these types only: digits filled with zeros for type 1, text
            // filled with blanks for 2 and 3, and text with a length word for 4.
            if (it.checks && it.checks->initial && (it.type < 1 || it.type > 4))
                throw ComposeError("initial values only for types 1 to 4");
            if (it.checks && (!it.checks->validValues.empty() || it.checks->lower || it.checks->upper) &&
                it.type != 1 && it.type != 2)
                throw ComposeError("value checks only for types 1 and 2");
            if (it.cls == 0x40 && it.type != 2 && it.type != 3 && it.type != 4 && it.type != 5 &&
                it.type != 11 && it.type != 12 && it.type != 13)
                throw ComposeError("fixed literals only for types 2 to 5 and 11 to 13");
            if (Ext() && (it.type == 6 || it.type == 7) && !it.checks)
                throw ComposeError("types 6 and 7 need checks in the extended form");
        }
        if (small && (!m_s.separators.empty() || m_s.help || !m_s.selGroups.empty()))
            throw ComposeError("separators, help and selection groups need a 384-byte header");
    }

    // Compares names as the file stores them, cut or blank-filled to 6 bytes, so "A" and "A" with
    // five blanks are the same name. Where two items share a name the first one is found. Returns
    // -1 when there is none, so callers choose whether that is an error.
    int ItemIndex(const std::string& name) const {
        for (size_t i = 0; i < m_s.items.size(); ++i)
            if (Fixed(m_s.items[i].name, 6) == Fixed(name, 6)) return int(i);
        return -1;
    }
    // Position in the name table of section 7, which GenNames fills with the items first and the
    // plain names after them. With 3 items, the second plain name has index 4. An item hides a
    // plain name of the same spelling, and an unknown name raises an error.
    int NameIndex(const std::string& name) const {
        int i = ItemIndex(name);
        if (i >= 0) return i;
        for (size_t k = 0; k < m_s.plainNames.size(); ++k)
            if (Fixed(m_s.plainNames[k], 6) == Fixed(name, 6)) return int(m_s.items.size() + k);
        throw ComposeError("no such name: " + name);
    }
    uint16_t Length(const Item& it) const {
        // A length of 0 means "as long as the literal", counted in file bytes: "ORDER ENTRY" gives
        // 11. An item with neither length nor literal has length 0.
        if (it.length) return it.length;
        return uint16_t(LiteralBytes(it).size());
    }
    // A literal as the file holds it: UCS-2 big-endian for the double-byte
    // and mixed types of a UCS-2 definition.
    std::string LiteralBytes(const Item& it) const {
        const uint8_t type = Type(it);
        // For code 5 all types but 2 take the two-byte form, so "YY/MM/DD" of type 11 occupies 16
        // bytes there and 8 in code 4. A character outside the basic plane becomes two units and
        // so four bytes.
        if (m_s.code != 5 || type == 2) return Cp(it.literal);
        std::string out;
        for (char16_t c : platform::text::Utf8ToUtf16(it.literal)) {
            out.push_back(char(c >> 8));
            out.push_back(char(c & 0xFF));
        }
        return out;
    }

    // Offsets of pool entries, fixed before the sections are generated.
    void Assign() {
        uint32_t lit = 0, check = 0, init = 0, rec = 0, value = 0, sel = 0, ref = 0;
        // The keyword section begins with the 16-byte head that GenKeywords writes, so its first
        // text lies at 16.
        uint32_t key = 16;
        // UINT32_MAX stands for "has none", because 0 is the valid offset of the first entry in a
        // pool.
        m_literal.assign(m_s.items.size(), UINT32_MAX);
        m_check.assign(m_s.items.size(), UINT32_MAX);
        m_sel.assign(m_s.items.size(), UINT32_MAX);
        m_mediaCheck.assign(m_s.media.size(), UINT32_MAX);
        if (m_s.help) {
            for (int i = 0; i < 3; ++i) {
                static const uint8_t kBits[3] = {0x80, 0x40, 0x20};
                // The texts are stored in the order text1, text2, text0, matching the bits 0x80,
                // 0x40 and 0x20 and the three offsets in the section's head. A text whose bit is
                // off is not stored and its offset stays 0.
                const std::string& t = i == 0 ? m_s.help->text1 : i == 1 ? m_s.help->text2 : m_s.help->text0;
                if (!(m_s.help->flags & kBits[i])) continue;
                m_helpAt[i] = key;
                m_keywords.push_back(Cp(t));
                // A stored text takes a 2-byte length and the text filled to an even size: 7 bytes
                // take 2 + 8 = 10. The length itself counts the 7.
                key += 2 + Even(uint32_t(Cp(t).size()));
            }
        }
        m_extra.assign(m_s.items.size(), UINT32_MAX);
        m_fieldAt.assign(m_s.items.size(), 0);
        uint32_t field = 0;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            const Item& it = m_s.items[i];
            m_fieldAt[i] = field;
            // 22 is the size of the record GenFields writes for an item without an attribute
            // block. With items of 22, 36 and 24 bytes the offsets are 0, 22 and 58.
            field += it.block ? uint32_t(it.block->b.size()) : 22;
            // An item with checks gets no literal, since its index entry has a single reference
            // word and GenIndex uses that for the check record.
            if (Cls(it) == 0x40 && !it.checks && !it.literal.empty()) {
                m_literal[i] = lit;
                lit += Even(Length(it));
            }
            // Extra data lies in the same section as the literals, right after the item's own
            // literal if it has one. GenLiterals must keep that order.
            if (it.extra) {
                m_extra[i] = lit;
                lit += uint32_t(it.extra->b.size());
            }
            if (it.checks) {
                m_check[i] = check;
                // Size of one check record in section 14, whatever it contains.
                check += 16;
                const Checks& c = *it.checks;
                CheckPools p;
                if (c.initial) {
                    p.init = init;
                    std::string v = Cp(*c.initial);
                    // Type 4 stores a length word and just the text, so two half-width kana take 2
                    // + 2 = 4 bytes. The other types fill the whole field, so a value for a field
                    // of length 5 takes 6 bytes however short it is.
                    init += it.type == 4 ? Even(2 + uint32_t(v.size())) : Even(Length(it));
                }
                if (c.minDigits || !c.validValues.empty() || c.lower || c.upper) {
                    p.record = rec;
                    rec += 20;
                    // Reserves one value of section 19 and returns its offset. A type 1 value is
                    // filled to the field's length and an even size, a type 2 value keeps its own
                    // length. For CODE01 in Sample (length 5) a value takes 2 + 6 = 8 bytes: the
                    // two valid values lie at 0 and 8, the upper limit at 16 and the lower one at
                    // 24.
                    auto block = [&](const std::string& v) {
                        uint32_t at = value;
                        value += 2 + (it.type == 1 ? Even(Length(it)) : uint32_t(Cp(v).size()));
                        return at;
                    };
                    if (!c.validValues.empty()) {
                        // Only the first valid value is referred to. The others follow it
                        // directly, and the record holds their count.
                        p.valid = value;
                        for (const std::string& v : c.validValues) block(v);
                    }
                    // Upper before lower, as GenChecks writes them.
                    if (c.upper) p.upper = block(*c.upper);
                    if (c.lower) p.lower = block(*c.lower);
                }
                if (!c.keyword.empty()) {
                    p.keyword = key;
                    m_keywords.push_back(Cp(c.keyword));
                    key += 2 + Even(uint32_t(Cp(c.keyword).size()));
                }
                m_pools[i] = p;
            }
            if (it.select) {
                // Every item with a selection takes a 12-byte record in section 16, but only one
                // that ends the selection takes a 6-byte entry in section 17.
                m_sel[i] = sel;
                sel += 12;
                if (it.select->endSelect) {
                    m_ref[i] = ref;
                    ref += 6;
                }
                if (!it.select->keyword.empty()) {
                    m_selKeyword[i] = key;
                    m_keywords.push_back(Cp(it.select->keyword));
                    key += 2 + Even(uint32_t(Cp(it.select->keyword).size()));
                }
            }
        }
        // Initial values of media come after all those of items, in the check records as well as
        // in the value pool, because GenChecks goes through the items first.
        for (size_t j = 0; j < m_s.media.size(); ++j) {
            const Media& m = m_s.media[j];
            if (!m.initial) continue;
            m_mediaCheck[j] = check;
            check += 16;
            m_mediaInit[j] = init;
            init += Even(m.textLength);
        }
    }
    // Rounds up to an even number: 5 gives 6 and 6 stays 6.
    static uint32_t Even(uint32_t n) { return n + (n & 1); }

    // Extended definitions refer from the start of the section, others from the start of the
    // image. Index entries are 16 bytes and the extended form counts them in 2-byte units: item 3
    // gives 24, or with section 9 at 400 the position 400 + 48 = 448.
    uint16_t IndexRef(size_t i) const { return uint16_t(Ext() ? 8 * i : S(9) + 16 * i); }
    // Name entries are 8 bytes and are counted in bytes in both forms, unlike the index entries
    // above.
    uint16_t NameRef(size_t i) const { return uint16_t(Ext() ? 8 * i : S(7) + 8 * i); }
    // Counts from the start of section 14 in both forms; only the unit differs. The second record,
    // at byte 16, is referred to as 8 in the extended form and as 16 otherwise.
    uint16_t CheckRef(uint32_t off) const { return uint16_t(Ext() ? off / 2 : off); }

    // The order of these calls does not decide where sections lie, since Put files them by number
    // and Build places them by kOrder. Each method leaves out its section when the screen has
    // nothing for it, and can be repeated in every round because it only reads what Assign
    // prepared.
    void Generate() {
        GenAttentions();
        GenGroups();
        GenNames();
        GenIndex();
        GenFields();
        GenLiterals();
        GenGroupDefs();
        GenMedia();
        GenChecks();
        GenSelect();
        GenOrder();
        GenMenus();
        GenSelGroups();
        GenSeparators();
        GenKeywords();
        GenMediaName();
        GenDirectory();
        GenRecords();
        GenOverlay();
        GenColors();
        GenFonts();
        GenBreaks();
        GenItemTexts();
        GenRectangles();
    }

    void GenOverlay() {
        if (!m_s.overlay) return;
        Bytes b;
        // Only the word at offset 2 is turned round; the other bytes go out as the block holds
        // them.
        b.text(FileForm(*m_s.overlay, {2}));
        Put(22, b);
    }

    void GenColors() {
        if (m_s.colors.empty()) return;
        Block t(4);
        // The head's first word is the length of the whole table: three colours give 4 + 3 * 4 =
        // 16. Each entry starts with its own position in the list, followed by red, green and
        // blue.
        t.Word(0, uint16_t(4 + 4 * m_s.colors.size()));
        for (size_t k = 0; k < m_s.colors.size(); ++k) {
            t.Byte(uint32_t(4 + 4 * k), uint8_t(k));
            t.Byte(uint32_t(5 + 4 * k), m_s.colors[k].red);
            t.Byte(uint32_t(6 + 4 * k), m_s.colors[k].green);
            t.Byte(uint32_t(7 + 4 * k), m_s.colors[k].blue);
        }
        Bytes b;
        b.text(FileForm(t, {0, 2}));
        Put(33, b);
    }

    // A head (size, names' area length), 4-byte entries (number, 0, name
    // offset) and the names, each with its zero byte, padded to 4.
    void GenFonts() {
        if (m_s.fonts.empty()) return;
        uint32_t size = uint32_t(4 + 4 * m_s.fonts.size());
        Block t(size);
        std::string names;
        std::vector<uint32_t> words = {0, 2};
        for (size_t k = 0; k < m_s.fonts.size(); ++k) {
            uint32_t at = uint32_t(4 + 4 * k);
            t.Byte(at, m_s.fonts[k].number);
            // Name offsets count from the start of the table, head included. The three fonts of
            // QuilletsSample have a head of 16 bytes and names of 4, 8 and 10 bytes, each with a
            // zero byte, so the names start at 16, 21 and 30.
            t.Word(at + 2, uint16_t(size + names.size()));
            words.push_back(at + 2);
            names += Cp(m_s.fonts[k].name);
            names.push_back('\0');
        }
        while (names.size() % 4) names.push_back('\0');
        t.Word(0, uint16_t(size));
        // Written after the filling above, because the length includes the fill: 25 bytes of names
        // count as 28.
        t.Word(2, uint16_t(names.size()));
        Bytes b;
        b.text(FileForm(t, words));
        b.text(names);
        Put(34, b);
    }

    // A 2-byte head and 12-byte entries: the break item's record-table entry
    // and two group-table entries, as offsets. The reader keeps whole
    // 12-byte records only, so the last entry's unused word is left out.
    void GenBreaks() {
        if (m_s.breaks.empty()) return;
        Block t(2 + 12 * m_s.breaks.size());
        std::vector<uint32_t> words;
        for (size_t k = 0; k < m_s.breaks.size(); ++k) {
            uint32_t at = uint32_t(2 + 12 * k);
            // Offsets are positions times entry size: 24 bytes for a record of section 68 and 8
            // for a group of section 6. The break {0, 1, 3} becomes 0, 8 and 24.
            t.Word(at, uint16_t(24 * m_s.breaks[k].record));
            t.Word(at + 2, uint16_t(8 * m_s.breaks[k].group1));
            t.Word(at + 4, uint16_t(8 * m_s.breaks[k].group2));
            for (uint32_t w = 0; w < 10; w += 2) words.push_back(at + w);
        }
        t.b.resize(t.b.size() - 2);
        Bytes b;
        b.text(FileForm(t, words));
        Put(36, b);
    }

    // The item text table (16-byte entries, no end mark: the reader would
    // drop it) and the group-print and edit texts it points to.
    void GenItemTexts() {
        if (m_s.itemTexts.empty()) return;
        Bytes table, groups, edits;
        // Appends one text to its area and returns the offset where it starts. The size byte
        // covers the 4-byte head, the text, its zero byte and an even fill: "ZZZ,ZZ9" has 7 bytes,
        // so 8 with the zero byte and 12 in all.
        auto place = [](Bytes& area, const std::string& utf8, uint8_t flags) {
            uint32_t at = area.size();
            std::string t = Cp(utf8);
            t.push_back('\0');
            if (t.size() & 1) t.push_back('\0');
            area.u8(uint32_t(4 + t.size()));
            area.u8(flags);
            area.zeros(2);
            area.text(t);
            return at;
        };
        for (const ItemText& x : m_s.itemTexts) {
            int i = ItemIndex(x.item);
            if (i < 0) throw ComposeError("item text of no item: " + x.item);
            Block e(16);
            // Byte offset of the item's 16-byte index entry, so the third item gives 32. With a
            // name used twice this is the first of the two items.
            e.Word(2, uint16_t(16 * i));
            // An item without a group text or an edit text keeps 0 in that word. Flags alone are
            // enough to store an edit entry, with an empty text.
            if (!x.groupText.empty()) e.Word(4, uint16_t(place(groups, x.groupText, 0)));
            if (!x.editText.empty() || x.editFlags)
                e.Word(6, uint16_t(place(edits, x.editText, x.editFlags)));
            table.text(FileForm(e, {2, 4, 6, 8, 10, 12, 14}));
        }
        Put(37, table);
        if (groups.size()) Put(38, groups);
        if (edits.size()) Put(39, edits);
    }

    void GenRectangles() {
        if (m_s.rectangles.empty()) return;
        Bytes b;
        // Taken by copy, since the record is resized and its length byte set here while the screen
        // must stay as the caller gave it.
        for (Block r : m_s.rectangles) {
            if (r.b.size() > 48) throw ComposeError("rectangle record of more than 48 bytes");
            r.b.resize(48, 0);
            r.b[0] = 48;
            std::vector<uint32_t> words;
            // The words from 16 to 46 are stored big-endian; the first 16 bytes go out unchanged.
            for (uint32_t at = 16; at < 48; at += 2) words.push_back(at);
            b.text(FileForm(r, words));
        }
        Put(42, b);
    }

    // Closes a section with its fill and files it under its number, replacing an earlier one of
    // that number. A class 2 fill depends on the section's start: from 1026 with 12 bytes the end
    // is 1038, so 6 bytes are added. The start comes from the previous round, which is one reason
    // why Build repeats. The fill is appended to the caller's buffer, so Put comes last in a
    // generator.
    void Put(int entry, Bytes& b) {
        int cls = FillClass(entry);
        if (cls == 1) b.ff(2);
        if (cls == 2) b.ff(Fill2(S(entry) + b.size()));
        m_sections[entry] = b.b;
    }

    // Six bytes for each key: id, flag and a name of four. The description is not stored here but
    // in the directory of section 66.
    void GenAttentions() {
        if (m_s.attentions.empty()) return;
        Bytes b;
        for (const Attention& a : m_s.attentions) {
            b.u8(a.id);
            b.u8(a.flag);
            b.text(Fixed(a.name, 4));
        }
        Put(1, b);
    }

    void GenGroups() {
        if (m_s.groups.empty()) return;
        Bytes b;
        uint32_t off = 0;
        for (const Group& g : m_s.groups) {
            b.text(Fixed(g.name, 6));
            // Refers to the group's definition in section 12, in 2-byte units for the extended
            // form. A first group of 4 members with a short head takes 10 + 16 = 26 bytes, so the
            // second group is at 13.
            uint16_t ref = uint16_t(Ext() ? off / 2 : S(12) + off);
            // The top bit carries the flag, so the reference itself has to stay below 0x8000.
            b.be16(ref | (g.flagged ? 0x8000 : 0));
            // Must equal the size GenGroupDefs writes for this group: head, 4 bytes for a member
            // and the 2-byte end mark.
            off += Long() ? 30 + 4 * uint32_t(g.members.size()) : 10 + 4 * uint32_t(g.members.size());
        }
        // The end mark is a whole 8-byte entry, FF FF followed by zeros.
        b.ff(2);
        b.zeros(6);
        Put(6, b);
    }

    void GenNames() {
        if (!m_s.items.empty() || !m_s.plainNames.empty()) {
            Bytes b;
            for (size_t i = 0; i < m_s.items.size(); ++i) {
                b.text(Fixed(m_s.items[i].name, 6));
                // The top bit tells a name with an index entry from a plain name, which has 0
                // here.
                b.be16(0x8000 | IndexRef(i));
            }
            for (const std::string& n : m_s.plainNames) {
                b.text(Fixed(n, 6));
                b.be16(0);
            }
            Put(7, b);
        }
        if (!m_s.media.empty()) {
            Bytes b;
            for (size_t j = 0; j < m_s.media.size(); ++j) {
                b.text(Fixed(m_s.media[j].name, 6));
                // Media records are 20 bytes, hence 10 in the 2-byte units of the extended form.
                b.be16(Ext() ? 10 * j : S(13) + 20 * j);
            }
            Put(8, b);
        }
    }

    // One 16-byte entry per item, which ties the name table to the attributes, texts and checks.
    // Entries stand in item order, which is what IndexRef and the item text table count on.
    void GenIndex() {
        if (m_s.items.empty()) return;
        Bytes b;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            const Item& it = m_s.items[i];
            b.be16(Ext() ? m_fieldAt[i] : S(10) + m_fieldAt[i]);
            // One word serves four purposes, and the first that applies wins: check record,
            // rectangle, literal, extra data. The first two set the top bit. An item with both a
            // rectangle and a literal would lose the reference to its literal here.
            uint16_t w1 = 0;
            if (m_check[i] != UINT32_MAX)
                w1 = uint16_t(0x8000 | CheckRef(m_check[i]));
            else if (it.rectangle)
                w1 = uint16_t(0x8000 | (24 * *it.rectangle));
            else if (m_literal[i] != UINT32_MAX)
                w1 = uint16_t(Ext() ? m_literal[i] / 2 : S(11) + m_literal[i]);
            else if (m_extra[i] != UINT32_MAX)
                w1 = uint16_t(Ext() ? m_extra[i] / 2 : S(11) + m_extra[i]);
            b.be16(w1);
            b.be16(it.line);
            b.be16(it.column);
            // A width of 0 means the same as the length. AMNT01 of PrintSample differs, with width
            // 12 and length 9.
            b.be16(it.width ? it.width : Length(it));
            b.be16(Length(it));
            b.be16(0);
            b.be16(0);
        }
        Put(9, b);
    }

    void GenFields() {
        if (m_s.items.empty()) return;
        Bytes b;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            const Item& it = m_s.items[i];
            if (it.block) {
                // A copy, so that byte 0 can be set to the true length without changing the
                // screen.
                Block block = *it.block;
                block.b[0] = uint8_t(block.b.size());
                b.text(FileForm(block, BlockWords(uint32_t(block.b.size()))));
                continue;
            }
            b.u8(22);
            b.u8(it.color);
            b.u8(it.cls | it.type);
            // The bit 0x10 marks a field with a selection record, so the caller need not set it in
            // flags3.
            b.u8(it.flags3 | (it.select ? 0x10 : 0));
            b.be16(it.display);
            b.u8(it.color2);
            b.u8(it.byte7);
            b.be16(it.edit);
            b.u8(it.editChar);
            b.u8(it.decimals);
            b.u8(it.byte12);
            b.u8(0);
            b.be16(it.check);
            // The reader turns the word at 16 into the machine's order.
            b.u8(it.size17);
            b.u8(it.size16);
            // Stored in image order, unlike the big-endian words around it. It is the byte offset
            // of the item's selection record in section 16.
            b.le16(m_sel[i] == UINT32_MAX ? 0 : m_sel[i]);
            b.u8(0);
            b.u8(it.byte21);
        }
        Put(10, b);
    }

    // The literals and the extra data records, in the order of their items.
    void GenLiterals() {
        Bytes b;
        bool any = false;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            if (m_literal[i] != UINT32_MAX) {
                any = true;
                // The literal is cut or filled with blanks to the item's length, so an explicit
                // length larger than the text is kept. An odd length gets one blank more, which
                // Assign allowed for.
                std::string t = Fixed(LiteralBytes(m_s.items[i]), Length(m_s.items[i]));
                b.text(t);
                if (t.size() & 1) b.u8(' ');
            }
            if (m_extra[i] != UINT32_MAX) {
                any = true;
                const Block& x = *m_s.items[i].extra;
                // The words to turn round depend on the length alone: offset 2 for 6 bytes,
                // offsets 2, 4 and 8 for 12 and 16 bytes, and also 16 and 18 for 24 bytes.
                std::vector<uint32_t> words = x.b.size() == 6    ? std::vector<uint32_t>{2}
                                              : x.b.size() == 24 ? std::vector<uint32_t>{2, 4, 8, 16, 18}
                                                                 : std::vector<uint32_t>{2, 4, 8};
                b.text(FileForm(x, words));
            }
        }
        if (any) Put(11, b);
    }

    void GenGroupDefs() {
        if (m_s.groups.empty()) return;
        Bytes b;
        for (const Group& g : m_s.groups) {
            uint32_t m = uint32_t(g.members.size());
            // The attributes of a group are given by offset within this head. The first two bytes
            // are refused because they hold the record's length, and so is an offset past the end:
            // 24 is allowed with the 1024-byte header but not with the shorter ones.
            Block head(Long() ? 28 : 8);
            for (const auto& [at, v] : g.attr) {
                if (at < 2 || at >= head.b.size()) throw ComposeError("group attribute outside its record");
                head.Byte(at, v);
            }
            head.Word(0, uint16_t(Long() ? 30 + 4 * m : 10 + 4 * m));
            std::vector<uint32_t> words = {0};
            if (Long())
                for (uint32_t at = 8; at < 24; at += 2) words.push_back(at);
            b.text(FileForm(head, words));
            // Each member takes two words, name entry and index entry. A plain name has no index
            // entry and gets 0 there. A member listed twice is written twice.
            for (const std::string& name : g.members) {
                int n = NameIndex(name);
                b.be16(NameRef(size_t(n)));
                int i = ItemIndex(name);
                b.be16(i >= 0 ? IndexRef(size_t(i)) : 0);
            }
            b.ff(2);
        }
        Put(12, b);
    }

    void GenMedia() {
        if (m_s.media.empty()) return;
        Bytes b;
        for (size_t j = 0; j < m_s.media.size(); ++j) {
            const Media& m = m_s.media[j];
            b.u8(20);
            b.u8(0);
            b.u8(m.format);
            b.u8(m.flags);
            b.be16(m.line);
            b.be16(m.column);
            b.be16(m.rows);
            b.be16(m.width);
            b.be16(0);
            b.be16(m.textLength);
            b.u8(m.color);
            // The flag is needed because the reference after it can be 0 for a medium that does
            // have an initial value: the first check record lies at offset 0.
            b.u8(m.initial ? 0x80 : 0);
            b.be16(m_mediaCheck[j] == UINT32_MAX ? 0 : CheckRef(m_mediaCheck[j]));
        }
        Put(13, b);
    }

    // Fills the check records (14) and the pools they refer to: initial values (15), value records
    // (18) and values (19). Offsets come from Assign, so order and sizes have to agree with it.
    // Items come first, then media.
    void GenChecks() {
        Bytes defs, inits, recs, values;
        bool anyDef = false, anyInit = false, anyRec = false;
        bool mixedInit = false;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            const Item& it = m_s.items[i];
            if (!it.checks) continue;
            anyDef = true;
            const Checks& c = *it.checks;
            const CheckPools& p = m_pools.at(i);
            bool values_ = p.record != UINT32_MAX;
            // In Sample, CODE01 with an initial value, value checks and a keyword gets 0x80 + 0x10
            // + 0x08 = 0x98. NAME01 with an initial value and a rectangle gets 0xA0, and MEMO01,
            // whose type 4 adds the length word, gets 0xC0.
            uint8_t flags = (c.initial ? 0x80 : 0) | (c.rectangle ? 0x20 : 0) | (values_ ? 0x10 : 0) |
                            (c.keyword.empty() ? 0 : 0x08) | (c.initial && it.type == 4 ? 0x40 : 0);
            defs.u8(16);
            defs.u8(0);
            defs.u8(flags);
            defs.u8(0);
            defs.be16(0);
            defs.be16(c.initial ? p.init : 0);
            defs.be16(0);
            defs.be16(c.keyword.empty() ? 0 : p.keyword);
            defs.u8(c.rectangle ? c.rectangle->first : 0);
            defs.u8(c.rectangle ? c.rectangle->second : 0);
            defs.be16(values_ ? p.record : 0);
            if (c.initial) {
                anyInit = true;
                std::string v = Cp(*c.initial);
                if (it.type == 4) {
                    mixedInit = true;
                    inits.be16(uint32_t(v.size()));
                    inits.text(v);
                    if (v.size() & 1) inits.u8(0);
                } else {
                    // Fills the field: "100" for a number of length 5 is stored as "00100", and 8
                    // bytes of kanji in a field of 20 are followed by 12 blanks. The zero byte for
                    // an odd length is not part of the value.
                    std::string t = Pad(v, Length(it), it.type == 1);
                    inits.text(t);
                    if (t.size() & 1) inits.u8(0);
                }
            }
            if (values_) {
                anyRec = true;
                // States which parts of the 20-byte record are in use, as an offset of 0 is valid
                // for the first value. With minimum digits, valid values and both limits the word
                // is 0xF000.
                uint16_t flagsWord = (c.minDigits ? 0x8000 : 0) | (c.validValues.empty() ? 0 : 0x4000) |
                                     (c.upper ? 0x2000 : 0) | (c.lower ? 0x1000 : 0);
                recs.zeros(2);
                recs.be16(flagsWord);
                recs.be16(c.minDigits.value_or(0));
                recs.u8(uint32_t(c.validValues.size()));
                recs.u8(0);
                recs.be16(c.validValues.empty() ? 0 : p.valid);
                recs.be16(c.upper ? p.upper : 0);
                recs.be16(c.lower ? p.lower : 0);
                recs.zeros(6);
                // The size byte includes itself and the zero byte after it. "00100" in a field of
                // length 5 is evened to 6 bytes and gets size 8, as reserved in Assign.
                auto block = [&](const std::string& utf8) {
                    std::string v = Cp(utf8);
                    if (it.type == 1) {
                        v = Pad(v, Length(it), true);
                        if (v.size() & 1) v.push_back('\0');
                    }
                    values.u8(2 + uint32_t(v.size()));
                    values.u8(0);
                    values.text(v);
                };
                for (const std::string& v : c.validValues) block(v);
                if (c.upper) block(*c.upper);
                if (c.lower) block(*c.lower);
            }
        }
        // A medium uses the same 16-byte record, with only the initial value in it. The name is
        // filled to textLength: the 11 bytes of "noimage.bmp" get one blank in a field of 12.
        for (size_t j = 0; j < m_s.media.size(); ++j) {
            const Media& m = m_s.media[j];
            if (!m.initial) continue;
            anyDef = anyInit = true;
            defs.u8(16);
            defs.u8(0);
            defs.u8(0x80);
            defs.u8(0);
            defs.be16(0);
            defs.be16(m_mediaInit.at(j));
            defs.zeros(8);
            std::string v = Fixed(Cp(*m.initial), m.textLength);
            inits.text(v);
            if (v.size() & 1) inits.u8(0);
        }
        if (anyDef) Put(14, defs);
        if (anyInit) Put(15, inits);
        if (anyRec) {
            // The two sections go together, so a screen that only asks for minimum digits still
            // gets a section 19, made of its fill.
            Put(18, recs);
            Put(19, values);
        }
        // Describe reads this after Build to set the header bit for initial values with a length
        // word.
        m_mixedInit = mixedInit;
    }

    void GenSelect() {
        Bytes sel, refs;
        bool any = false, anyRef = false;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            const Item& it = m_s.items[i];
            if (!it.select) continue;
            any = true;
            const SelectAttr& a = *it.select;
            sel.zeros(2);
            // As with the checks, the bits tell a real offset 0 from an unused one. A record with
            // neither part is still written, because the item's attributes refer to it.
            sel.u8((a.endSelect ? 0x80 : 0) | (a.keyword.empty() ? 0 : 0x08));
            sel.u8(0);
            sel.be16(a.endSelect ? m_ref.at(i) : 0);
            sel.be16(a.keyword.empty() ? 0 : m_selKeyword.at(i));
            sel.zeros(4);
            if (a.endSelect) {
                anyRef = true;
                refs.u8(0);
                refs.u8(a.data ? 0x80 : 0);
                refs.text(Fixed(a.attention, 4));
            }
        }
        if (any) Put(16, sel);
        if (anyRef) Put(17, refs);
    }

    // Writes a 48-byte head followed by up to three lists. The head holds the offsets of the
    // lists, so these are built first in a buffer of their own, while pos tracks where each byte
    // will lie counted from the start of the section.
    void GenOrder() {
        if (!m_s.order) return;
        const Order& o = *m_s.order;
        Bytes b;
        b.zeros(4);
        b.text(Fixed(o.name, 8, '\0'));
        std::string text = Cp(o.text);
        if (text.size() > 18) throw ComposeError("order text of more than 18 bytes");
        // Lists follow the 48-byte head: entries, then the two note lists.
        std::vector<uint32_t> entryAt;
        uint32_t list1 = 0, notes1 = 0, notes2 = 0;
        Bytes lists;
        uint32_t pos = 48;
        // Fills between lists follow the position in the image, not in the section, hence the
        // added start of section 20.
        auto endList = [&]() {
            uint32_t n = Fill2(S(20) + pos);
            lists.ff(n);
            pos += n;
        };
        if (!o.entries.empty()) {
            list1 = pos;
            lists.zeros(8);
            pos += 8;
            for (const Order::Entry& e : o.entries) {
                // Remembers where each entry starts, because the notes refer to entries by offset.
                // The first entry lies at 48 + 8 = 56; with the 7-byte text "JUCHU01" it takes 11
                // bytes, so the second one lies at 67.
                entryAt.push_back(pos);
                std::string t = Cp(e.text);
                lists.be16(uint32_t(t.size()));
                lists.u8(uint8_t(e.kind));
                lists.u8(0);
                lists.text(t);
                pos += 4 + uint32_t(t.size());
            }
            endList();
        }
        // Writes one list of notes and sets its offset, which stays 0 for an empty list. It must
        // run after the entries. A note that names an entry that does not exist makes the at()
        // call throw.
        auto noteList = [&](const std::vector<Order::Note>& notes, uint32_t& offset) {
            if (notes.empty()) return;
            offset = pos;
            lists.be16(0);
            lists.zeros(2);
            lists.be16(0);
            lists.be16(0);
            pos += 8;
            for (const Order::Note& n : notes) {
                std::string t = Cp(n.text);
                lists.be16(uint32_t(t.size()));
                lists.be16(entryAt.at(size_t(n.entry)));
                lists.text(t);
                pos += 4 + uint32_t(t.size());
            }
            endList();
        };
        noteList(o.notes1, notes1);
        noteList(o.notes2, notes2);
        b.be16(list1);
        b.be16(0);
        // 26 is the place in the head where the text's length word stands, with two zero bytes and
        // the text itself at 30 behind it.
        b.be16(text.empty() ? 0 : 26);
        b.be16(0);
        b.be16(notes1);
        b.be16(0);
        b.be16(notes2);
        b.le16(uint32_t(text.size()));
        b.zeros(2);
        b.text(Fixed(text, 18, '\0'));
        b.text(lists.b);
        // The last fill is the section's own.
        while (!b.b.empty() && uint8_t(b.b.back()) == 0xFF) b.b.pop_back();
        // With the last list's fill removed, Put adds the fill again from the same position.
        // Without that step the section would end in two fills.
        Put(20, b);
    }

    void GenMenus() {
        if (m_s.menus.empty()) return;
        Bytes b;
        // One entry of variable length, 13 bytes plus the text with its zero byte: an 8-byte title
        // gives 13 + 9 = 22. The text limit is checked before the zero byte is added. An empty
        // attention name is stored as zeros, not as blanks.
        auto entry = [&](uint8_t flags, uint8_t menuNo, uint8_t itemNo, uint8_t code, const std::string& att,
                         const std::string& utf8, size_t limit) {
            std::string t = Cp(utf8);
            if (t.size() > limit) throw ComposeError("menu text too long: " + utf8);
            t.push_back('\0');
            b.u8(13 + uint32_t(t.size()));
            b.u8(flags);
            b.u8(menuNo);
            b.u8(itemNo);
            b.u8(code);
            b.zeros(3);
            b.text(Fixed(att, 4, att.empty() ? '\0' : ' '));
            b.u8(uint32_t(t.size()));
            b.text(t);
        };
        for (const Menu& m : m_s.menus) {
            // A title carries the menu number and its items have 0 there, so an item belongs to
            // the title before it and the order must be kept. A title without flags may have 8
            // bytes, one with flags 24.
            entry(m.flags, m.no, 0, 0, "", m.title, m.flags ? 24 : 8);
            for (const MenuItem& it : m.items) entry(it.flags, 0, it.no, it.code, it.attention, it.label, 24);
        }
        Put(21, b);
    }

    void GenSelGroups() {
        if (m_s.selGroups.empty()) return;
        Bytes b;
        for (const SelGroup& g : m_s.selGroups) {
            // Length of the whole record: 16 bytes of head, 4 for each member and 2 for the end
            // mark, so two members give 26.
            b.be16(18 + 4 * uint32_t(g.members.size()));
            b.u8(g.control);
            b.u8(g.kind);
            b.zeros(4);
            b.text(Fixed(g.name, 6));
            b.zeros(2);
            for (const std::string& name : g.members) {
                int i = ItemIndex(name);
                // Plain names are refused here, unlike in ordinary groups, since a selection
                // member must have an index entry.
                if (i < 0) throw ComposeError("selection member without a field: " + name);
                b.be16(NameRef(size_t(i)));
                b.be16(IndexRef(size_t(i)));
            }
            b.ff(2);
        }
        Put(23, b);
    }

    void GenSeparators() {
        if (m_s.separators.empty()) return;
        Bytes b;
        for (const Separator& s : m_s.separators) {
            // The low byte of this word is the last byte of the record. As 0xFF it would look like
            // part of the two fill bytes after the last separator.
            if ((s.w10 & 0xFF) == 0xFF) throw ComposeError("separator word 10 ends in 0xFF");
            b.u8(s.kind);
            b.u8(0);
            b.u8(s.mode);
            b.u8(0);
            b.be16(s.w4);
            b.be16(s.w6);
            b.be16(s.w8);
            b.be16(s.w10);
        }
        Put(27, b);
    }

    // Writes the 16-byte head and then the texts in the order in which Assign listed them: help
    // texts first, then the keywords item by item. The section exists if there is either help or a
    // keyword; without help its flags are 0.
    void GenKeywords() {
        if (!m_s.help && m_keywords.empty()) return;
        Bytes b;
        b.u8(0);
        b.u8(m_s.help ? m_s.help->flags : 0);
        b.zeros(2);
        for (int i = 0; i < 3; ++i) b.be16(m_helpAt[i]);
        b.zeros(6);
        for (const std::string& k : m_keywords) {
            b.be16(uint32_t(k.size()));
            b.text(k);
            if (k.size() & 1) b.u8(0);
        }
        Put(30, b);
    }

    void GenMediaName() {
        if (!m_s.mediaName) return;
        std::string t = Cp(*m_s.mediaName);
        // Head, length word, text and at least one zero byte, rounded up to even. "MEDIA.DAT" with
        // 9 bytes gives 4 + 2 + 9 + 1 = 16.
        uint32_t total = Even(4 + 2 + uint32_t(t.size()) + 1);
        Bytes b;
        b.be16(total);
        b.zeros(2);
        b.be16(uint32_t(t.size()));
        b.text(t);
        b.zeros(total - 6 - t.size());
        Put(31, b);
    }

    // Collects the descriptive texts into five chains: the title, attention keys, fields (items,
    // media and records together), groups and selection groups. Only objects with a text get an
    // entry. The 32-byte head gives offset and count for each chain, both 0 for an empty one.
    void GenDirectory() {
        struct Entry {
            std::string key, text;
        };
        std::vector<Entry> slots[5];
        if (!m_s.title.empty()) slots[0].push_back({Fixed(m_s.key, 8), Cp(m_s.title)});
        for (const Attention& a : m_s.attentions)
            if (!a.comment.empty()) slots[1].push_back({Fixed(a.name, 8), Cp(a.comment)});
        for (const Item& it : m_s.items)
            if (!it.comment.empty()) slots[2].push_back({Fixed(it.name, 8), Cp(it.comment)});
        for (const Media& m : m_s.media)
            if (!m.comment.empty()) slots[2].push_back({Fixed(m.name, 8), Cp(m.comment)});
        for (const Record& r : m_s.records)
            if (!r.comment.empty()) slots[2].push_back({Fixed(r.name, 8), Cp(r.comment)});
        for (const Group& g : m_s.groups)
            if (!g.comment.empty()) slots[3].push_back({Fixed(g.name, 8), Cp(g.comment)});
        for (const SelGroup& g : m_s.selGroups)
            if (!g.comment.empty()) slots[4].push_back({Fixed(g.name, 8), Cp(g.comment)});
        bool any = false;
        for (auto& s : slots) any = any || !s.empty();
        if (!any) return;
        // The name rule chooses the entry form: 0xC0 stores a length and the full text, other
        // values store exactly 16 bytes. The long title of Sample has 32 bytes, so it takes 42
        // bytes in the first form and would be cut in the second.
        bool variable = m_s.nameRule == 0xC0;
        Bytes chains;
        uint32_t pos = 32;
        uint16_t head[12] = {};
        for (int i = 0; i < 5; ++i) {
            if (slots[i].empty()) continue;
            head[2 * i] = uint16_t(pos);
            head[2 * i + 1] = uint16_t(slots[i].size());
            for (const Entry& e : slots[i]) {
                chains.text(e.key);
                if (variable) {
                    if (e.text.size() > 184) throw ComposeError("name text too long");
                    chains.u8(1);
                    chains.u8(uint32_t(e.text.size()));
                    chains.text(e.text);
                    pos += 10 + uint32_t(e.text.size());
                } else {
                    chains.text(Fixed(e.text, 16));
                    pos += 24;
                }
            }
            // Each chain has its own fill, aligned by its position in the image. The last one is
            // taken off again below and left to Put.
            uint32_t n = Fill2(S(66) + pos);
            chains.ff(n);
            pos += n;
        }
        Bytes b;
        for (uint16_t w : head) b.be16(w);
        b.zeros(8);
        b.text(chains.b);
        while (!b.b.empty() && uint8_t(b.b.back()) == 0xFF) b.b.pop_back();
        Put(66, b);
    }

    void GenRecords() {
        if (m_s.records.empty()) return;
        Bytes b;
        // Each record takes 24 bytes, the size by which GenBreaks computes its offsets.
        for (const Record& r : m_s.records) {
            b.u8(0);
            b.u8(r.level);
            b.be16(r.length);
            b.u8(r.type);
            b.u8(r.flags);
            b.be16(r.repeat);
            b.u8(r.direction);
            b.u8(r.special);
            b.be16(r.w10);
            b.be16(r.w12);
            b.be16(r.w14);
            b.text(Fixed(r.name, 6));
            b.be16(0);
        }
        Put(68, b);
    }

    // Where one item's check data lies in sections 15, 18, 19 and 30. An offset is set only if the
    // item has that part, and GenChecks takes a set record offset as the sign that value checks
    // exist.
    struct CheckPools {
        uint32_t init = UINT32_MAX, record = UINT32_MAX, valid = UINT32_MAX, upper = UINT32_MAX,
                 lower = UINT32_MAX, keyword = UINT32_MAX;
    };

    const Screen& m_s;
    // m_start holds the previous round's positions and feeds S; m_final is set once they have
    // settled.
    std::map<int, uint32_t> m_start, m_final;
    std::map<int, std::string> m_sections;
    // These lists run parallel to the items, except m_mediaCheck, which runs parallel to the
    // media.
    std::vector<uint32_t> m_literal, m_check, m_sel, m_mediaCheck, m_extra, m_fieldAt;
    std::map<size_t, CheckPools> m_pools;
    // Keyed by item, or by medium for m_mediaInit, and holding only those that have the part. The
    // generators read them with at(), so a disagreement with Assign shows up as an exception.
    std::map<size_t, uint32_t> m_ref, m_selKeyword, m_mediaInit;
    std::vector<std::string> m_keywords;
    uint32_t m_helpAt[3] = {};
    bool m_mixedInit = false;

public:
    bool MixedInit() const { return m_mixedInit; }
};

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        // A blank before each byte lets the result follow the section number directly. The bytes
        // are taken as unsigned, since a negative char would print as more than two digits and be
        // cut by the buffer.
        std::snprintf(buf, sizeof buf, " %02x", c);
        out += buf;
    }
    return out;
}

}  // namespace

// Tells tests where each section will lie in the converted image and how long it is there,
// together with the header field of the entry. Patches keep the size of a section, so they do not
// change the answer.
std::map<int, Place> Layout(const Screen& screen) {
    static const std::map<int, uint32_t> kFields = {
        {1, 140},  {6, 160},  {7, 164},  {8, 168},  {9, 176},  {10, 180}, {11, 184}, {12, 188},
        {13, 192}, {14, 332}, {15, 336}, {16, 300}, {17, 304}, {18, 272}, {19, 276}, {20, 212},
        {21, 148}, {22, 196}, {23, 216}, {27, 308}, {30, 268}, {31, 128}, {33, 512}, {34, 516},
        {36, 524}, {37, 528}, {38, 532}, {39, 536}, {42, 548}, {66, 204}, {68, 208}};
    Composer c(screen);
    c.Build();
    std::map<int, Place> places;
    // Every entry of kOrder needs a field in the table above, or at() throws once a screen has
    // that section.
    for (const auto& [e, start] : c.Starts()) places[e] = Place{kFields.at(e), start, c.ImageLength(e)};
    return places;
}

// Builds a screen definition that uses as many sections as its kind allows. The name rule decides
// between the long and the short title, and the kind decides which optional parts are present.
Screen Sample(uint8_t kind, uint8_t nameRule, bool extended) {
    Screen s;
    s.kind = kind;
    s.nameRule = nameRule;
    s.extended = extended;
    s.key = "SCRN01";
    s.title = nameRule == 0xC0 ? "受注登録画面（長い名前の定義体）" : "受注登録画面";
    s.lines = 24;
    s.columns = 80;
    s.headerBytes = {{26, 0x80 | 15}, {28, 8},    {30, 'A'},  {31, 'B'},  {48, 0xC0},
                     {49, 0x13},      {50, 0xD8}, {51, 0x24}, {52, 0xE0}, {53, 0x87}};
    // The same boundary as in HeaderSize: below 8 the header has 256 bytes and Check would refuse
    // checks and selections.
    bool big = kind >= 8;

    Item code;
    code.name = "CODE01";
    code.comment = "得意先コード";
    code.line = 2;
    code.column = 10;
    code.cls = 0x10;
    code.type = 1;
    code.length = 5;
    code.edit = 0xC000;
    code.editChar = ',';
    code.display = 0x0870;
    code.check = 0x04C1;
    code.byte12 = '0';
    code.color = 0x80 | 8;
    code.color2 = 16;
    code.size16 = 0x30;
    code.byte21 = 2;
    if (big) {
        Checks c;
        c.minDigits = 3;
        c.validValues = {"00100", "00200"};
        c.lower = "00010";
        c.upper = "99990";
        c.initial = "00100";
        c.keyword = "CODEHELP";
        code.checks = c;
    }
    s.items.push_back(code);

    Item name;
    name.name = "NAME01";
    name.comment = "得意先名";
    name.line = 3;
    name.column = 10;
    name.cls = 0x10;
    name.type = 3;
    name.length = 20;
    name.check = 0x1000;
    name.display = 0x0C00;
    if (big) {
        Checks c;
        c.initial = "山田商店";
        c.rectangle = {{2, 20}};
        name.checks = c;
    }
    s.items.push_back(name);

    Item memo;
    memo.name = "MEMO01";
    memo.comment = "備考";
    memo.line = 4;
    memo.column = 10;
    memo.cls = 0x20;
    memo.type = 4;
    memo.length = 30;
    memo.flags3 = 0x01;
    memo.byte12 = 0x10;
    memo.size16 = 2;
    memo.size17 = 2;
    memo.color = 0x80 | 35;
    if (big) {
        Checks c;
        c.initial = "ﾒﾓ";
        memo.checks = c;
    }
    s.items.push_back(memo);

    Item amount;
    amount.name = "AMNT01";
    amount.comment = "金額";
    amount.line = 5;
    amount.column = 10;
    amount.cls = 0x20;
    amount.type = 1;
    amount.length = 9;
    amount.decimals = 2;
    amount.edit = 0x9200 | 0x1000;
    s.items.push_back(amount);

    Item title;
    title.name = "LIT001";
    title.line = 0;
    title.column = 30;
    title.cls = 0x40;
    title.type = 2;
    // No length is given, so the item takes the 11 bytes of the text.
    title.literal = "ORDER ENTRY";
    s.items.push_back(title);

    Item date;
    date.name = "LIT002";
    date.line = 0;
    date.column = 70;
    date.cls = 0x40;
    date.type = 11;
    date.literal = "YY/MM/DD";
    s.items.push_back(date);

    Item key;
    key.name = "KEYM01";
    key.comment = "キー";
    key.line = 22;
    key.column = 0;
    key.cls = 0x30;
    key.type = 2;
    key.length = 4;
    s.items.push_back(key);

    if (big) {
        Item opt1;
        opt1.name = "OPT001";
        opt1.comment = "区分１";
        opt1.line = 6;
        opt1.column = 10;
        opt1.cls = 0x10;
        opt1.type = 2;
        opt1.length = 1;
        opt1.display = 0x0001;
        opt1.select = SelectAttr{true, true, "PF01", "OPTHELP"};
        s.items.push_back(opt1);
        Item opt2 = opt1;
        opt2.name = "OPT002";
        opt2.comment = "区分２";
        opt2.column = 20;
        // Replaces the copy taken from OPT001, so the keyword and attention name are not taken
        // over. The field still counts as having a selection and gets its own record.
        opt2.select = SelectAttr{};
        s.items.push_back(opt2);
        SelGroup g;
        g.name = "SELG01";
        g.comment = "区分選択";
        g.control = 0x80;
        g.kind = 0;
        g.members = {"OPT001", "OPT002"};
        s.selGroups.push_back(g);
    }

    Media pic;
    pic.name = "PIC001";
    pic.comment = "商品画像";
    pic.line = 8;
    pic.column = 40;
    pic.rows = 6;
    pic.width = 20;
    pic.format = 128;
    pic.flags = 0x01 | 0x40;
    pic.textLength = 12;
    pic.color = 0x80 | 2;
    // An initial value needs a check record, so it follows the same limit as the checks of the
    // items.
    if (big) pic.initial = "noimage.bmp";
    s.media.push_back(pic);
    Media graph;
    graph.name = "GRF001";
    graph.line = 15;
    graph.column = 40;
    graph.rows = 4;
    graph.width = 30;
    graph.format = 16;
    graph.flags = 0x02 | 0x10;
    s.media.push_back(graph);

    // Called once the items and media are complete, because it makes one record for each of them.
    // The records come in item order, so number 1 below is NAME01.
    AddRecords(s);
    s.records[1].repeat = 3;
    s.records[1].direction = 1;
    Record cursor;
    cursor.name = "CSRL01";
    cursor.flags = 0;
    cursor.special = 7;
    cursor.length = 2;
    s.records.push_back(cursor);
    Record array;
    array.name = "ARRY01";
    array.type = 0x10;
    array.flags = 0x02;
    array.repeat = 5;
    s.records.push_back(array);

    s.plainNames = {"]HIDE1"};
    // Covers a member listed twice and a member that is only a plain name, which gets no index
    // reference.
    s.groups.push_back({"GRP001", "ヘッダ部", {"NAME01", "CODE01", "CODE01", "]HIDE1"}, false, {}});
    s.groups.push_back({"%GRP02", "", {"MEMO01"}, false, {}});
    s.groups.push_back({"GRP003", "明細部", {"AMNT01", "MEMO01"}, false, {}});

    s.attentions = {{0xF1, 0x80, "PF01", "登録"},
                    {0x7D, 0, "ENTR", "実行"},
                    {0xFF, 0, "CLR ", ""},
                    {0x4E, 0, "PA01", "中断"}};
    Menu m1;
    m1.no = 1;
    m1.title = "ファイル";
    m1.items = {{1, 0, 0x80 | 0x08, "登録する", "PF01"}, {2, 0xFC, 0x81, "", "ENTR"}};
    s.menus.push_back(m1);
    Menu m2;
    m2.no = 2;
    m2.title = "編集";
    m2.items = {{1, 0xFA, 0x80, "", "CLR "}};
    s.menus.push_back(m2);

    Order o;
    o.name = "ORD1";
    o.text = "受注処理";
    o.entries = {{'P', "JUCHU01"}, {'F', "SCRN02"}, {'C', "EXIT"}, {'X', "OTHER"}};
    // The numbers are positions in the entries above, counted from 0: 1 is SCRN02 and 3 is OTHER.
    o.notes1 = {{1, "次画面"}, {3, "その他"}};
    o.notes2 = {{2, "終了"}};
    s.order = o;

    // Kinds add parts step by step: separators from 9, help from 11 and a media name from 12. Kind
    // 8 thus has checks but none of these.
    if (kind >= 9) {
        s.separators = {{0x20, 0x40, 0, 0, 0, 3}, {0x80, 0x80, 0, 0, 10, 0}, {0x40, 0x80, 5, 1, 0, 0}};
        s.headerBytes[29] = 0x40;
    }
    if (kind >= 11) s.help = Help{0xE0, "ヘルプ０", "ヘルプ１", "ヘルプ２"};
    if (kind >= 12) s.mediaName = "MEDIA.DAT";
    if (kind == 5 || kind == 13) {
        s.headerBytes[36] = 0x41;
        s.headerBytes[39] = 2;
        s.headerBytes[40] = 12;
        s.headerBytes[41] = 4;
        s.headerBytes[44] = 3;
    }
    return s;
}

// Appends a record for each item and then for each medium, keeping those already there. Type 1
// stays 1, type 3 becomes 2 and the rest become 0. A missing length is taken from the literal.
void AddRecords(Screen& screen) {
    for (const Item& it : screen.items) {
        Record r;
        r.name = it.name;
        r.length = it.length ? it.length : uint16_t(platform::text::FromUtf8(it.literal).size());
        uint8_t type = it.block ? it.block->b.at(2) & 0x0F : it.type;
        r.type = type == 1 ? 1 : type == 3 ? 2 : 0;
        screen.records.push_back(r);
    }
    for (const Media& m : screen.media) {
        Record r;
        r.name = m.name;
        r.length = m.textLength;
        screen.records.push_back(r);
    }
}

// An empty block whose length byte and class byte are set. The class uses the high half and the
// type the low half of byte 2, so class 0x20 and type 1 give 0x21, which Cls and Type take apart
// again.
Block Attribute(uint32_t length, uint8_t cls, uint8_t type) {
    Block b(length);
    b.Byte(0, uint8_t(length));
    b.Byte(2, uint8_t(cls | type));
    return b;
}

namespace {

// Takes the block by value and moves it in, so callers can go on using a block they pass by name.
// For a literal pass length 0, and it follows from the text set afterwards.
Item FormItem(const char* name, const char* comment, uint16_t line, uint16_t column, uint16_t length,
              Block block) {
    Item it;
    it.name = name;
    it.comment = comment;
    it.line = line;
    it.column = column;
    it.length = length;
    it.block = std::move(block);
    return it;
}

Record FieldRecord(const std::string& name, uint8_t type, uint16_t length, uint8_t level = 1) {
    Record r;
    r.name = name;
    r.type = type;
    r.length = length;
    r.level = level;
    return r;
}

}  // namespace

// Builds a print form whose items carry their own attribute blocks. The layout form adds header
// bytes and chooses the group names; the items stay the same for all forms.
Screen PrintSample(uint8_t kind, uint8_t layoutForm, bool extended) {
    Screen s;
    s.form = true;
    s.kind = kind;
    s.extended = extended;
    s.key = "PRTFRM";
    s.title = "請求書";
    s.lines = 66;
    s.columns = 136;
    // Print form, attributes not shared (5 bytes); A4 landscape from the
    // lower cassette, both sides, upper stacker, 1/8 inch lines; envelopes.
    s.headerBytes = {{28, 0x8A}, {30, 'P'},  {31, 'F'}, {33, 0x80}, {36, layoutForm}, {56, 0x81},
                     {59, 0xC1}, {60, 0x44}, {61, 1},   {62, 1},    {63, 1}};
    if (layoutForm == 0x40) {
        // insert leaves an offset that is already set as it is, so only new offsets take effect
        // here. Changing one of the bytes above needs an assignment.
        s.headerBytes.insert({{37, 4}, {38, 2}, {39, 2}, {40, 12}, {41, 4}, {42, 1}, {43, 7}});
    }
    if (layoutForm == 0xA0) s.headerBytes.insert({{38, 3}, {39, 5}, {40, 50}, {41, 60}});

    // A signed numeric with decimals, an edit pattern, a size, a pitch, a
    // font number and a fixed width; red; a page break.
    Block num = Attribute(24, 0x20, 1);
    num.Byte(3, 0x40).Byte(6, 8).Byte(7, 0).Word(8, 0x1000 | 0xC000).Byte(10, ',').Byte(11, 2);
    num.Word(12, 0x1000 | 0x0080 | 0x0008).Byte(15, 3).Word(20, 12).Word(22, 105);
    Item amount = FormItem("AMNT01", "請求金額", 10, 20, 9, num);
    amount.width = 12;
    s.items.push_back(amount);

    // Alphanumeric: fixed width without a size, tall characters, OCR-B.
    Block alnum = Attribute(20, 0x20, 2);
    alnum.Byte(3, 0x08).Byte(6, 16).Word(12, 0x0008 | 0x0030 | 0x0100).Byte(16, 1).Byte(17, 2);
    Item code = FormItem("CODE01", "得意先コード", 5, 10, 8, alnum);
    code.width = 10;
    s.items.push_back(code);

    // National: 9 points, 3 by 3, raised, vertical, super- and subscript.
    Block kanji = Attribute(24, 0x20, 3);
    kanji.Byte(6, 3)
        .Word(12, 0x4000 | 0x0400 | 0x0200 | 0x0030 | 0x0001)
        .Byte(14, 16)
        .Byte(16, 3)
        .Byte(17, 3);
    s.items.push_back(FormItem("NAME01", "得意先名", 6, 10, 40, kanji));

    // National with its own size and pitch: the fixed width from the pitch.
    Block sized = Attribute(24, 0x20, 3);
    sized.Byte(6, 17)
        .Word(12, 0x1000 | 0x0008 | 0x0002 | 0x0080)
        .Byte(14, 1)
        .Byte(15, 2)
        .Word(20, 15)
        .Word(22, 120);
    Item addr = FormItem("ADDR01", "住所", 7, 10, 60, sized);
    addr.width = 30;
    s.items.push_back(addr);

    // Mixed, extended: western size and pitch, both font numbers, wide
    // western characters, standard Japanese ones, fixed width.
    Block mixed = Attribute(36, 0x20, 4);
    mixed.Byte(6, 20).Word(12, 0x0080 | 0x0008).Byte(15, 4).Word(20, 10).Word(22, 100);
    mixed.Word(24, 0x1000 | 0x0080 | 0x0030).Byte(27, 5).Byte(28, 2).Byte(29, 1).Word(32, 12).Word(34, 90);
    Item memo = FormItem("MEMO01", "備考", 8, 10, 30, mixed);
    memo.width = 24;
    s.items.push_back(memo);

    // Postal code into an envelope, inserted across to the left.
    Block post = Attribute(20, 0x20, 6);
    Item zip = FormItem("ZIP001", "郵便番号", 2, 4, 7, post);
    // Extra data is allowed for types 6, 7 and 14 only. In the 6-byte form just the word at 2 is
    // turned round.
    zip.extra = Block(6);
    zip.extra->Byte(1, 70);
    s.items.push_back(zip);

    // Barcodes: a short J code with the flag character below and module
    // size 16; an industrial code of module 18 without check character or text.
    Block bar = Attribute(20, 0x20, 7);
    Item jan = FormItem("BAR001", "商品コード", 12, 4, 13, bar);
    jan.extra = Block(6);
    jan.extra->Byte(1, 0xB2).Word(2, 0x0000).Byte(4, 0x04).Byte(5, 16);
    s.items.push_back(jan);
    Item ind = FormItem("BAR002", "工業コード", 13, 4, 10, Attribute(20, 0x10, 7));
    ind.extra = Block(6);
    ind.extra->Byte(1, 0xB5).Word(2, 0x6000).Byte(4, 0x03).Byte(5, 0);
    s.items.push_back(ind);

    // Range barcode: a logistics code with add-on data, no bearer bar, 90 degrees.
    Item range = FormItem("RBAR01", "物流コード", 14, 4, 14, Attribute(20, 0x20, 14));
    range.extra = Block(12);
    range.extra->Byte(1, 7).Word(2, 4).Word(4, 30).Byte(6, 0x80 | 0x40).Byte(7, 1).Word(8, 24 * 1);
    s.items.push_back(range);

    s.items.push_back(FormItem("IDNM01", "ID番号", 15, 4, 8, Attribute(20, 0x10, 8)));
    s.items.push_back(FormItem("IDAN01", "ID記号", 15, 20, 8, Attribute(20, 0x20, 9)));
    s.items.push_back(FormItem("TAMP01", "改ざん防止", 16, 4, 12, Attribute(20, 0x20, 10)));

    // Fixed literals: a title, a date, a national text and a serial number.
    Block title = Attribute(20, 0x40, 2);
    title.Byte(6, 17).Word(12, 0x0030).Byte(16, 2).Byte(17, 2);
    Item t = FormItem("LIT001", "", 0, 60, 0, title);
    t.literal = "INVOICE";
    s.items.push_back(t);
    Item date = FormItem("LIT002", "", 0, 120, 0, Attribute(20, 0x40, 11));
    date.literal = "YY/MM/DD";
    s.items.push_back(date);
    Block jlit = Attribute(24, 0x40, 3);
    jlit.Byte(6, 0).Word(12, 0x1000 | 0x0040).Word(20, 10).Word(22, 90).Byte(16, 2).Byte(17, 2);
    Item jt = FormItem("LIT003", "", 3, 4, 0, jlit);
    jt.literal = "ご請求金額";
    s.items.push_back(jt);
    Item serial = FormItem("LIT004", "", 64, 120, 0, Attribute(20, 0x40, 13));
    serial.literal = "000001";
    s.items.push_back(serial);
    Item mlit = FormItem("LIT005", "", 64, 4, 0, Attribute(20, 0x40, 4));
    mlit.literal = "合計A";
    s.items.push_back(mlit);

    // Images: a file name in green, and generated data listed on its own.
    Media logo;
    logo.name = "LOGO01";
    logo.comment = "ロゴ";
    logo.line = 1;
    logo.column = 2;
    logo.rows = 480;
    logo.width = 1440;
    logo.format = 128;
    logo.flags = 0x01 | 0x40 | 0x10;
    logo.textLength = 12;
    logo.color = 0x80 | 2;
    s.media.push_back(logo);
    Media chart;
    chart.name = "GRAF01";
    chart.line = 20;
    chart.column = 4;
    chart.rows = 10;
    chart.width = 40;
    chart.format = 16;
    chart.flags = 0x02;
    s.media.push_back(chart);

    // The record: the fields, a repeated line of an unnamed group with two
    // entries below it, and unnamed fields across.
    s.records.push_back(FieldRecord("CODE01", 0, 8));
    s.records.push_back(FieldRecord("NAME01", 2, 40));
    s.records.push_back(FieldRecord("ADDR01", 2, 60));
    // The level gives the structure: LINES1 has level 1, and the two records with level 2 after it
    // belong to it. Their order therefore matters.
    Record lines = FieldRecord("LINES1", 16, 0);
    lines.flags = 0x02;
    lines.repeat = 3;
    lines.direction = 0;
    s.records.push_back(lines);
    Record amountRec = FieldRecord("AMNT01", 1, 9, 2);
    amountRec.repeat = 3;
    amountRec.direction = 0;
    s.records.push_back(amountRec);
    s.records.push_back(FieldRecord("MEMO01", 0, 30, 2));
    for (const char* n : {"ZIP001", "BAR001", "BAR002", "RBAR01", "IDNM01", "IDAN01", "TAMP01"})
        s.records.push_back(FieldRecord(n, 0, 8));
    s.records.push_back(FieldRecord("LOGO01", 0, 12));
    Record filler = FieldRecord("FILL01", 0, 4);
    filler.flags = 0;
    filler.repeat = 2;
    filler.direction = 1;
    filler.comment = "予備";
    s.records.push_back(filler);

    // Groups: names of the layout's kinds on a summary-table partition form.
    bool summary = layoutForm == 0xA0;
    struct G {
        const char* name;
        const char* comment;
        std::map<uint32_t, uint8_t> attr;
        std::vector<std::string> members;
    };
    // The attribute offsets stay within 2 to 7, so these groups fit the short heads as well as the
    // long ones.
    std::vector<G> groups = {
        {summary ? "PH0001" : "GRP001",
         "ページ見出し",
         {{3, 0x00}, {4, 0x00}, {5, 0x82}, {6, 0}, {7, 9}},
         {"LIT001", "LIT002"}},
        {summary ? "CH0001" : "GRP002",
         "得意先見出し",
         {{3, 0x01}, {4, 0x02}, {5, 0x03}, {7, 1}},
         {"CODE01", "NAME01", "ADDR01"}},
        {summary ? "DE0001" : "GRP003", "明細", {{3, 0x01}, {4, 0x81}, {5, 0x01}}, {"AMNT01", "MEMO01"}},
        {summary ? "CF0001" : "GRP004", "得意先合計", {{3, 0x00}, {4, 0x00}, {5, 0x02}, {6, 40}}, {"LIT003"}},
        {summary ? "PF0001" : "GRP005", "ページ合計", {{3, 0x00}, {6, 62}}, {"LIT004", "LIT005"}},
    };
    for (const G& g : groups) {
        Group grp;
        grp.name = g.name;
        grp.comment = g.comment;
        grp.attr = g.attr;
        grp.members = g.members;
        s.groups.push_back(grp);
    }

    Block overlay(20);
    overlay.Byte(0, 20).Text(4, "OVL1").Text(12, "OVERLAY2");
    s.overlay = overlay;
    return s;
}

// Builds a form of kind 0x85. As this is at least 128, the header has 1024 bytes, which the header
// offsets up to 910 need, and groups have the long heads that allow attributes at 24.
Screen QuilletsSample(uint8_t layoutKind, uint8_t unit) {
    Screen s;
    s.form = true;
    s.kind = 0x80 | 5;
    s.extended = true;
    s.key = "QLTFRM";
    s.title = "納品書";
    s.lines = 16838;    // height, 1/1440 inch
    s.columns = 11906;  // width
    uint8_t b36 = layoutKind ? 0x08 : 0x00;
    if (layoutKind == 5) b36 |= 0x04;
    // The definition's own paper (A4, hopper 2, back side, portrait); ID
    // items on the back; zoom to an arbitrary size, isotropy not
    // guaranteed; free space; binding on the left; a grid of dotted lines
    // in a table colour.
    s.headerBytes = {{28, 0x04},
                     {29, 0x08},
                     {30, 'Q'},
                     {31, 'L'},
                     {36, b36},
                     {54, 0x80},
                     {56, 0x40},
                     {59, 0x80},
                     {60, 0x44},
                     {61, 0},
                     {62, 2},
                     {71, 0x02 | 0x04 | 0x08 | 0x10},
                     {96, 0},
                     {97, 2},
                     {258, layoutKind},
                     {896, unit},
                     {897, 0x80 | 0x40 | 0x20},
                     {898, 0x80 | 1},
                     {899, 2},
                     {904, 1},
                     {905, 2},
                     {906, 3},
                     {907, 4},
                     {909, 6},
                     {910, 5}};
    s.headerWords = {{98, 720},   {108, 14400}, {110, 10080}, {152, 10},  {154, 7},  {256, 10},
                     {388, 1440}, {390, 2880},  {392, 4320},  {394, 720}, {400, 12}, {402, 4}};
    s.headerBytes[404] = 1;

    s.colors = {{255, 0, 0}, {192, 192, 192}, {10, 20, 30}};
    s.fonts = {{1, "明朝"}, {2, "ゴシック"}, {3, "欧文セリフ"}};

    // A signed numeric: its sign and negative colour, an arrangement, a
    // colour from the table, a font with size and pitch.
    Block num = Attribute(32, 0x20, 1);
    num.Byte(6, 0x80 | 0).Word(8, 0x1000 | 0xC000).Byte(10, ',').Byte(11, 0).Byte(14, 0x40 | 2).Byte(15, 1);
    num.Byte(16, 100).Byte(18, 0x10).Word(20, 120).Word(22, 105).Byte(24, 1).Byte(25, 0x80 | 0x40 | 2);
    s.items.push_back(FormItem("PRICE1", "単価", 2880, 1440, 7, num));
    // A numeric with an edit text and both zero suppressions.
    Block edit = Attribute(32, 0x20, 1);
    edit.Byte(6, 23).Byte(7, 0x80).Byte(11, 2).Byte(15, 3).Byte(18, 0x00).Word(22, 90);
    s.items.push_back(FormItem("TOTAL1", "合計", 4320, 1440, 9, edit));
    // Alphanumeric with a postal display, OCR-B and group printing.
    Block alnum = Attribute(36, 0x20, 2);
    alnum.Byte(3, 0x08 | 0x80)
        .Byte(4, 0x80)
        .Byte(6, 0x80 | 1)
        .Byte(7, 0x40)
        .Byte(15, 2)
        .Byte(18, 0x20)
        .Word(22, 100);
    s.items.push_back(FormItem("CODE01", "得意先コード", 1440, 1440, 8, alnum));
    // A rectangle alphanumeric item aligned to the top.
    Block rect = Attribute(36, 0x20, 2);
    rect.Byte(6, 4).Byte(15, 1).Byte(18, 0x08).Word(22, 100);
    Item box = FormItem("NOTE01", "備考欄", 7200, 720, 40, rect);
    // Goes into the index entry's reference word, as 0x8000 for rectangle 0. This works because
    // the item has no literal or extra data that needs the word.
    box.rectangle = 0;
    s.items.push_back(box);
    Block kanji = Attribute(36, 0x20, 3);
    kanji.Byte(6, 35).Byte(14, 1).Byte(15, 2).Byte(18, 0x30).Word(20, 80).Word(22, 105);
    s.items.push_back(FormItem("NAME01", "得意先名", 1440, 4320, 40, kanji));
    Block mixed = Attribute(36, 0x20, 4);
    mixed.Byte(6, 16).Byte(14, 3).Byte(15, 2).Byte(18, 0x40).Word(20, 100).Word(22, 110).Byte(27, 3).Word(
        32, 120);
    s.items.push_back(FormItem("ADDR01", "住所", 2160, 4320, 60, mixed));
    // Every item but a barcode has a colour; 17 is black.
    Block postal = Attribute(36, 0x20, 6);
    postal.Byte(6, 17);
    Item zip = FormItem("ZIP001", "郵便番号", 720, 720, 7, postal);
    zip.extra = Block(6);
    zip.extra->Byte(1, 130).Word(2, 5);
    s.items.push_back(zip);
    Block idn = Attribute(36, 0x20, 8);
    idn.Byte(6, 17);
    s.items.push_back(FormItem("IDNM01", "ID番号", 720, 8000, 8, idn));
    Block ida = Attribute(36, 0x20, 9);
    ida.Byte(6, 17).Byte(16, 80);
    s.items.push_back(FormItem("IDAN01", "ID記号", 720, 9000, 8, ida));
    Item cust = FormItem("BAR001", "カスタマコード", 10080, 720, 20, Attribute(36, 0x20, 14));
    cust.extra = Block(12);
    cust.extra->Byte(1, 0xD1).Word(2, 360).Word(4, 5760).Byte(6, 0x20 | 0x02).Byte(7, 3);
    s.items.push_back(cust);
    Item jan = FormItem("BAR002", "商品コード", 11520, 720, 13, Attribute(36, 0x20, 14));
    jan.extra = Block(12);
    jan.extra->Byte(1, 2).Word(2, 720).Word(4, 2880).Byte(6, 0x04).Byte(7, 0);
    s.items.push_back(jan);
    // A run: the same item twice in the name table.
    Block run = Attribute(32, 0x20, 1);
    run.Byte(3, 0x04).Byte(6, 17).Byte(15, 3).Byte(18, 0x50).Word(22, 90);
    s.items.push_back(FormItem("QTY001", "数量", 5760, 1440, 5, run));
    Item run2 = s.items.back();
    run2.line = 6480;
    s.items.push_back(run2);

    // Literals: a title in both fonts, a date with zero suppression, a
    // rectangle literal.
    Block title = Attribute(36, 0x40, 2);
    title.Byte(6, 15).Byte(14, 2).Byte(15, 2).Byte(18, 0x10).Word(20, 140).Word(22, 160).Byte(27, 3).Word(
        32, 100);
    Item t = FormItem("LIT001", "", 360, 4320, 0, title);
    t.literal = "DELIVERY";
    s.items.push_back(t);
    Block date = Attribute(36, 0x40, 11);
    date.Byte(6, 17).Word(8, 0x8000).Byte(15, 1).Byte(18, 0x00).Byte(27, 3).Word(22, 90);
    Item d = FormItem("LIT002", "", 360, 9000, 0, date);
    d.literal = "YY/MM/DD";
    s.items.push_back(d);
    Block rlit = Attribute(36, 0x40, 3);
    // The index word of a literal holds the reference to its text, so the rectangle is named in
    // the attribute block. Setting the item's rectangle would take the word and leave the text
    // without a reference.
    rlit.Byte(6, 17).Byte(15, 1).Byte(18, 0x00).Byte(27, 3).Word(22, 105).Word(30, RectangleRef(1));
    Item rl = FormItem("LIT003", "", 12960, 720, 0, rlit);
    rl.literal = "受領印";
    s.items.push_back(rl);

    Media logo;
    logo.name = "LOGO01";
    logo.comment = "ロゴ";
    logo.line = 360;
    logo.column = 360;
    logo.rows = 720;
    logo.width = 2160;
    logo.flags = 0x01 | 0x40 | 0x10;
    logo.textLength = 12;
    s.media.push_back(logo);

    Block r0(48);
    r0.Byte(2, 0x20).Word(20, 1440).Word(22, 8640).Word(24, 7).Word(26, 1440).Word(28, 144).Word(30, 0).Word(
        32, 240);
    Block r1(48);
    r1.Byte(2, 0x20).Word(20, 720).Word(22, 1440).Word(24, 72).Word(26, 72).Word(28, 72).Word(30, 72).Word(
        32, 200);
    // The order fixes the numbers used above: r0 is 0 for NOTE01 and r1 is 1 for LIT003.
    s.rectangles = {r0, r1};
    s.itemTexts = {{"TOTAL1", "", "ZZZ,ZZ9", 0xC0}, {"CODE01", "得意先", "", 0}};

    // The record: fields, an unnamed text field, the run, the image; the
    // price repeated across in 2 columns of 3.
    Record price = FieldRecord("PRICE1", 1, 7);
    price.repeat = 6;
    price.direction = 1;
    price.w10 = 1440;
    price.w12 = 360;
    price.w14 = 2;
    s.records.push_back(price);
    for (const char* n : {"TOTAL1", "CODE01", "NOTE01", "NAME01", "ADDR01", "ZIP001", "IDNM01", "IDAN01",
                          "BAR001", "BAR002", "QTY001", "LOGO01"})
        s.records.push_back(FieldRecord(n, 0, 8));
    Record filler = FieldRecord("FILL01", 2, 20);
    filler.flags = 0;
    s.records.push_back(filler);
    Record named = FieldRecord("RSV001", 0, 6);
    named.flags = 0;
    named.comment = "予備項目";
    named.repeat = 4;
    named.direction = 0;
    named.w14 = 2;
    s.records.push_back(named);

    struct G {
        const char* name;
        std::map<uint32_t, uint8_t> attr;
        std::vector<std::string> members;
    };
    std::vector<G> groups;
    if (layoutKind == 5) {
        groups = {{"PH0001", {{3, 0x00}, {4, 0x80}, {8, 0xA0}, {9, 0x05}, {24, 4}}, {"LIT001", "LIT002"}},
                  {"CH0001", {{3, 0x09}, {4, 0x02}, {5, 0x01}, {8, 0x40}, {24, 3}}, {"CODE01", "NAME01"}},
                  {"DE0001", {{3, 0x01}, {4, 0x00}, {5, 0x00}, {10, 0x68}, {11, 0x01}, {24, 5}}, {"PRICE1"}},
                  {"CF0001", {{3, 0x00}, {4, 0x00}, {5, 0x00}, {24, 6}}, {"TOTAL1"}},
                  {"PF0001", {{3, 0x00}, {4, 0x03}, {5, 0x81}, {24, 5}}, {"LIT003"}}};
        // Record 0 is PRICE1; groups 1 and 3 are CH0001 and CF0001 in the list above. Reordering
        // records or groups means adapting these numbers.
        s.breaks = {{0, 1, 3}};
    } else {
        groups = {{"HEAD01", {{3, 0x00}, {4, 0x00}, {5, 0x80}, {8, 0xA0}, {9, 0x05}}, {"LIT001", "CODE01"}},
                  {"BODY01", {{3, 0x01}, {4, 0x00}, {5, 0x02}, {10, 0xD0}, {11, 0x02}}, {"PRICE1", "TOTAL1"}},
                  {"FOOT01", {{3, 0x00}, {4, 0x85}, {5, 0x00}}, {"LIT003"}}};
    }
    for (const G& g : groups) {
        Group grp;
        grp.name = g.name;
        grp.comment = std::string(g.name) == "DE0001" ? "明細" : "";
        grp.attr = g.attr;
        grp.members = g.members;
        s.groups.push_back(grp);
    }

    Block overlay(16);
    overlay.Byte(0, 16).Byte(1, 0x40).Word(2, 18).Text(4, "QLTOVL01.OVD");
    s.overlay = overlay;
    return s;
}

// Gives the whole definition as lines of text: general settings, header words, header bytes,
// sections in hex and any further directives. Errors of the screen come out as ComposeError.
std::string Describe(const Screen& screen) {
    Composer c(screen);
    std::map<int, std::string> sections = c.Build();
    // Applied after the layout and with the length unchanged, so a test can damage or alter bytes
    // without moving anything. Offsets count in the file form of the section, its fill included.
    for (const Screen::Patch& p : screen.patches) {
        auto it = sections.find(p.entry);
        if (it == sections.end() || p.offset + p.bytes.size() > it->second.size())
            throw ComposeError("patch outside its section");
        it->second.replace(p.offset, p.bytes.size(), p.bytes);
    }
    std::string d = "level 0\ncode " + std::to_string(screen.code) + "\n";
    d += "kind " + std::to_string(screen.kind) + "\n";
    if (screen.utf32) d += "unicode\n";
    if (screen.extended) d += "relative\n";
    d += "word 20 " + std::to_string(screen.lines) + "\n";
    d += "word 22 " + std::to_string(screen.columns) + "\n";
    for (const auto& [off, v] : screen.headerWords)
        d += "word " + std::to_string(off) + " " + std::to_string(v) + "\n";
    // Collected in a map so that bits from several sources end up in one line per offset. The name
    // rule goes in first, so an explicit header byte 158 replaces it.
    std::map<uint32_t, uint8_t> bytes;
    bytes[158] = screen.nameRule;
    for (const auto& [off, v] : screen.headerBytes) bytes[off] = v;
    if (!screen.form) bytes[29] |= 0x08;   // initial values stand without a length word
    if (c.MixedInit()) bytes[28] |= 0x40;  // but mixed ones with theirs
    // The bits are added to what the screen gave: PrintSample sets byte 33 to 0x80, which becomes
    // 0x81 in the extended form.
    if (screen.extended) bytes[33] |= 0x01;
    for (const auto& [off, v] : bytes) d += "byte " + std::to_string(off) + " " + std::to_string(v) + "\n";
    for (const auto& [e, b] : sections) d += "section " + std::to_string(e) + Hex(b) + "\n";
    for (const std::string& x : screen.extraDirectives) d += x + "\n";
    return d;
}

void Write(const std::string& path, const Screen& screen) {
    // The text is complete before the writer is called, so a screen that is refused raises its
    // error without touching the file.
    medfixture::WriteFile(path, Describe(screen));
}

}  // namespace formcompose
