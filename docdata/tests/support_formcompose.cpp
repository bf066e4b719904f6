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

constexpr int kOrder[] = {1,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                          17, 18, 19, 20, 21, 23, 27, 30, 31, 66, 68};

// Fill after a section: 0 none, 1 two bytes, 2 up to the next 4-byte boundary plus 4.
int FillClass(int entry) {
    switch (entry) {
        case 1:
        case 6:
        case 31: return 0;
        case 15:
        case 19:
        case 20:
        case 21:
        case 66: return 2;
        default: return 1;
    }
}

uint32_t Fill2(uint32_t position) {
    uint32_t n = 8 - position % 4;
    return n == 8 ? 4 : n;
}

std::string Cp(const std::string& utf8) {
    return platform::text::FromUtf8(utf8);
}

// A value of n bytes: numbers right-aligned with zeros, texts left-aligned with blanks.
std::string Pad(const std::string& v, size_t n, bool numeric) {
    if (v.size() >= n) return v.substr(0, n);
    return numeric ? std::string(n - v.size(), '0') + v : v + std::string(n - v.size(), ' ');
}

std::string Fixed(const std::string& s, size_t n, char pad = ' ') {
    std::string t = s.substr(0, n);
    t.resize(n, pad);
    return t;
}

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

class Composer {
public:
    explicit Composer(const Screen& s) : m_s(s) {}

    std::map<int, std::string> Build() {
        Check();
        Assign();
        // Sizes and fills depend on the positions: lay out until stable.
        std::map<int, uint32_t> previous;
        for (int round = 0; round < 8; ++round) {
            m_sections.clear();
            Generate();
            std::map<int, uint32_t> starts;
            uint32_t pos = HeaderSize();
            bool padded = false;
            for (int e : kOrder) {
                // The reader's image pads to a 256-byte boundary before entry 64.
                if (e >= 64 && !padded) {
                    pos = (pos + 255) / 256 * 256;
                    padded = true;
                }
                auto it = m_sections.find(e);
                if (it == m_sections.end()) continue;
                starts[e] = pos;
                pos += ImageSize(e, uint32_t(it->second.size()));
            }
            if (starts == previous) {
                m_final = starts;
                return m_sections;
            }
            previous = starts;
            m_start = starts;
        }
        throw ComposeError("layout does not settle");
    }

    const std::map<int, uint32_t>& Starts() const { return m_final; }
    uint32_t ImageLength(int e) const { return ImageSize(e, uint32_t(m_sections.at(e).size())); }

    uint32_t HeaderSize() const {
        if (m_s.kind == 14) return 1024;
        return m_s.kind <= 7 ? 256 : 384;
    }

private:
    bool Long() const { return HeaderSize() == 1024; }
    bool Ext() const { return m_s.extended; }
    uint32_t S(int e) const {
        auto it = m_start.find(e);
        return it == m_start.end() ? 0 : it->second;
    }
    uint32_t ImageSize(int e, uint32_t fileSize) const {
        return e == 12 && !Long() ? fileSize + 20 * uint32_t(m_s.groups.size()) : fileSize;
    }

    void Check() const {
        bool small = HeaderSize() == 256;
        for (const Item& it : m_s.items) {
            if ((it.checks || it.select) && small) throw ComposeError("checks need a 384-byte header");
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

    int ItemIndex(const std::string& name) const {
        for (size_t i = 0; i < m_s.items.size(); ++i)
            if (Fixed(m_s.items[i].name, 6) == Fixed(name, 6)) return int(i);
        return -1;
    }
    int NameIndex(const std::string& name) const {
        int i = ItemIndex(name);
        if (i >= 0) return i;
        for (size_t k = 0; k < m_s.plainNames.size(); ++k)
            if (Fixed(m_s.plainNames[k], 6) == Fixed(name, 6)) return int(m_s.items.size() + k);
        throw ComposeError("no such name: " + name);
    }
    uint16_t Length(const Item& it) const {
        if (it.length) return it.length;
        return uint16_t(Cp(it.literal).size());
    }

    // Offsets of pool entries, fixed before the sections are generated.
    void Assign() {
        uint32_t lit = 0, check = 0, init = 0, rec = 0, value = 0, sel = 0, ref = 0;
        uint32_t key = 16;
        m_literal.assign(m_s.items.size(), UINT32_MAX);
        m_check.assign(m_s.items.size(), UINT32_MAX);
        m_sel.assign(m_s.items.size(), UINT32_MAX);
        m_mediaCheck.assign(m_s.media.size(), UINT32_MAX);
        if (m_s.help) {
            for (int i = 0; i < 3; ++i) {
                static const uint8_t kBits[3] = {0x80, 0x40, 0x20};
                const std::string& t = i == 0 ? m_s.help->text1 : i == 1 ? m_s.help->text2 : m_s.help->text0;
                if (!(m_s.help->flags & kBits[i])) continue;
                m_helpAt[i] = key;
                m_keywords.push_back(Cp(t));
                key += 2 + Even(uint32_t(Cp(t).size()));
            }
        }
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            const Item& it = m_s.items[i];
            if (it.cls == 0x40 && !it.checks && !it.literal.empty()) {
                m_literal[i] = lit;
                lit += Even(Length(it));
            }
            if (it.checks) {
                m_check[i] = check;
                check += 16;
                const Checks& c = *it.checks;
                CheckPools p;
                if (c.initial) {
                    p.init = init;
                    std::string v = Cp(*c.initial);
                    init += it.type == 4 ? Even(2 + uint32_t(v.size())) : Even(Length(it));
                }
                if (c.minDigits || !c.validValues.empty() || c.lower || c.upper) {
                    p.record = rec;
                    rec += 20;
                    auto block = [&](const std::string& v) {
                        uint32_t at = value;
                        value += 2 + (it.type == 1 ? Even(Length(it)) : uint32_t(Cp(v).size()));
                        return at;
                    };
                    if (!c.validValues.empty()) {
                        p.valid = value;
                        for (const std::string& v : c.validValues) block(v);
                    }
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
        for (size_t j = 0; j < m_s.media.size(); ++j) {
            const Media& m = m_s.media[j];
            if (!m.initial) continue;
            m_mediaCheck[j] = check;
            check += 16;
            m_mediaInit[j] = init;
            init += Even(m.textLength);
        }
    }
    static uint32_t Even(uint32_t n) { return n + (n & 1); }

    uint16_t IndexRef(size_t i) const { return uint16_t(Ext() ? 8 * i : S(9) + 16 * i); }
    uint16_t NameRef(size_t i) const { return uint16_t(Ext() ? 8 * i : S(7) + 8 * i); }
    uint16_t CheckRef(uint32_t off) const { return uint16_t(Ext() ? off / 2 : off); }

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
    }

    void Put(int entry, Bytes& b) {
        int cls = FillClass(entry);
        if (cls == 1) b.ff(2);
        if (cls == 2) b.ff(Fill2(S(entry) + b.size()));
        m_sections[entry] = b.b;
    }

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
            uint16_t ref = uint16_t(Ext() ? off / 2 : S(12) + off);
            b.be16(ref | (g.flagged ? 0x8000 : 0));
            off += Long() ? 30 + 4 * uint32_t(g.members.size()) : 10 + 4 * uint32_t(g.members.size());
        }
        b.ff(2);
        b.zeros(6);
        Put(6, b);
    }

    void GenNames() {
        if (!m_s.items.empty() || !m_s.plainNames.empty()) {
            Bytes b;
            for (size_t i = 0; i < m_s.items.size(); ++i) {
                b.text(Fixed(m_s.items[i].name, 6));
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
                b.be16(Ext() ? 10 * j : S(13) + 20 * j);
            }
            Put(8, b);
        }
    }

    void GenIndex() {
        if (m_s.items.empty()) return;
        Bytes b;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            const Item& it = m_s.items[i];
            b.be16(Ext() ? 22 * i : S(10) + 22 * i);
            uint16_t w1 = 0;
            if (m_check[i] != UINT32_MAX)
                w1 = uint16_t(0x8000 | CheckRef(m_check[i]));
            else if (m_literal[i] != UINT32_MAX)
                w1 = uint16_t(Ext() ? m_literal[i] / 2 : S(11) + m_literal[i]);
            b.be16(w1);
            b.be16(it.line);
            b.be16(it.column);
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
            b.u8(22);
            b.u8(it.color);
            b.u8(it.cls | it.type);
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
            b.le16(m_sel[i] == UINT32_MAX ? 0 : m_sel[i]);
            b.u8(0);
            b.u8(it.byte21);
        }
        Put(10, b);
    }

    void GenLiterals() {
        Bytes b;
        bool any = false;
        for (size_t i = 0; i < m_s.items.size(); ++i) {
            if (m_literal[i] == UINT32_MAX) continue;
            any = true;
            std::string t = Fixed(Cp(m_s.items[i].literal), Length(m_s.items[i]));
            b.text(t);
            if (t.size() & 1) b.u8(' ');
        }
        if (any) Put(11, b);
    }

    void GenGroupDefs() {
        if (m_s.groups.empty()) return;
        Bytes b;
        for (const Group& g : m_s.groups) {
            uint32_t m = uint32_t(g.members.size());
            if (Long()) {
                b.be16(30 + 4 * m);
                b.zeros(26);
            } else {
                b.be16(10 + 4 * m);
                b.zeros(6);
            }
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
            b.u8(m.initial ? 0x80 : 0);
            b.be16(m_mediaCheck[j] == UINT32_MAX ? 0 : CheckRef(m_mediaCheck[j]));
        }
        Put(13, b);
    }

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
                    std::string t = Pad(v, Length(it), it.type == 1);
                    inits.text(t);
                    if (t.size() & 1) inits.u8(0);
                }
            }
            if (values_) {
                anyRec = true;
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
            Put(18, recs);
            Put(19, values);
        }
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
        Put(20, b);
    }

    void GenMenus() {
        if (m_s.menus.empty()) return;
        Bytes b;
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
            entry(m.flags, m.no, 0, 0, "", m.title, m.flags ? 24 : 8);
            for (const MenuItem& it : m.items) entry(it.flags, 0, it.no, it.code, it.attention, it.label, 24);
        }
        Put(21, b);
    }

    void GenSelGroups() {
        if (m_s.selGroups.empty()) return;
        Bytes b;
        for (const SelGroup& g : m_s.selGroups) {
            b.be16(18 + 4 * uint32_t(g.members.size()));
            b.u8(g.control);
            b.u8(g.kind);
            b.zeros(4);
            b.text(Fixed(g.name, 6));
            b.zeros(2);
            for (const std::string& name : g.members) {
                int i = ItemIndex(name);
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
        uint32_t total = Even(4 + 2 + uint32_t(t.size()) + 1);
        Bytes b;
        b.be16(total);
        b.zeros(2);
        b.be16(uint32_t(t.size()));
        b.text(t);
        b.zeros(total - 6 - t.size());
        Put(31, b);
    }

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
        for (const Group& g : m_s.groups)
            if (!g.comment.empty()) slots[3].push_back({Fixed(g.name, 8), Cp(g.comment)});
        for (const SelGroup& g : m_s.selGroups)
            if (!g.comment.empty()) slots[4].push_back({Fixed(g.name, 8), Cp(g.comment)});
        bool any = false;
        for (auto& s : slots) any = any || !s.empty();
        if (!any) return;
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
        for (const Record& r : m_s.records) {
            b.u8(0);
            b.u8(r.level);
            b.be16(r.length);
            b.u8(r.type);
            b.u8(r.flags);
            b.be16(r.repeat);
            b.u8(r.direction);
            b.u8(r.special);
            b.be16(0);
            b.be16(0);
            b.be16(0);
            b.text(Fixed(r.name, 6));
            b.be16(0);
        }
        Put(68, b);
    }

    struct CheckPools {
        uint32_t init = UINT32_MAX, record = UINT32_MAX, valid = UINT32_MAX, upper = UINT32_MAX,
                 lower = UINT32_MAX, keyword = UINT32_MAX;
    };

    const Screen& m_s;
    std::map<int, uint32_t> m_start, m_final;
    std::map<int, std::string> m_sections;
    std::vector<uint32_t> m_literal, m_check, m_sel, m_mediaCheck;
    std::map<size_t, CheckPools> m_pools;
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
        std::snprintf(buf, sizeof buf, " %02x", c);
        out += buf;
    }
    return out;
}

}  // namespace

std::map<int, Place> Layout(const Screen& screen) {
    static const std::map<int, uint32_t> kFields = {
        {1, 140},  {6, 160},  {7, 164},  {8, 168},  {9, 176},  {10, 180}, {11, 184}, {12, 188},
        {13, 192}, {14, 332}, {15, 336}, {16, 300}, {17, 304}, {18, 272}, {19, 276}, {20, 212},
        {21, 148}, {23, 216}, {27, 308}, {30, 268}, {31, 128}, {66, 204}, {68, 208}};
    Composer c(screen);
    c.Build();
    std::map<int, Place> places;
    for (const auto& [e, start] : c.Starts()) places[e] = Place{kFields.at(e), start, c.ImageLength(e)};
    return places;
}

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
    s.groups.push_back({"GRP001", "ヘッダ部", {"NAME01", "CODE01", "CODE01", "]HIDE1"}});
    s.groups.push_back({"%GRP02", "", {"MEMO01"}});
    s.groups.push_back({"GRP003", "明細部", {"AMNT01", "MEMO01"}});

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
    o.notes1 = {{1, "次画面"}, {3, "その他"}};
    o.notes2 = {{2, "終了"}};
    s.order = o;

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

void AddRecords(Screen& screen) {
    for (const Item& it : screen.items) {
        Record r;
        r.name = it.name;
        r.length = it.length ? it.length : uint16_t(platform::text::FromUtf8(it.literal).size());
        r.type = it.type == 1 ? 1 : it.type == 3 ? 2 : 0;
        screen.records.push_back(r);
    }
    for (const Media& m : screen.media) {
        Record r;
        r.name = m.name;
        r.length = m.textLength;
        screen.records.push_back(r);
    }
}

std::string Describe(const Screen& screen) {
    Composer c(screen);
    std::map<int, std::string> sections = c.Build();
    for (const Screen::Patch& p : screen.patches) {
        auto it = sections.find(p.entry);
        if (it == sections.end() || p.offset + p.bytes.size() > it->second.size())
            throw ComposeError("patch outside its section");
        it->second.replace(p.offset, p.bytes.size(), p.bytes);
    }
    std::string d = "level 0\ncode 4\n";
    d += "kind " + std::to_string(screen.kind) + "\n";
    if (screen.utf32) d += "unicode\n";
    if (screen.extended) d += "relative\n";
    d += "word 20 " + std::to_string(screen.lines) + "\n";
    d += "word 22 " + std::to_string(screen.columns) + "\n";
    std::map<uint32_t, uint8_t> bytes;
    bytes[158] = screen.nameRule;
    for (const auto& [off, v] : screen.headerBytes) bytes[off] = v;
    bytes[29] |= 0x08;                     // initial values stand without a length word
    if (c.MixedInit()) bytes[28] |= 0x40;  // but mixed ones with theirs
    if (screen.extended) bytes[33] |= 0x01;
    for (const auto& [off, v] : bytes) d += "byte " + std::to_string(off) + " " + std::to_string(v) + "\n";
    for (const auto& [e, b] : sections) d += "section " + std::to_string(e) + Hex(b) + "\n";
    for (const std::string& x : screen.extraDirectives) d += x + "\n";
    return d;
}

void Write(const std::string& path, const Screen& screen) {
    medfixture::WriteFile(path, Describe(screen));
}

}  // namespace formcompose
