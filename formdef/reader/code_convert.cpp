// Character code conversion of one text at a time between KXC/EBCDIC,
// Shift-JIS, EUC and UCS-2: through the conversion runtime when it is
// installed, with the own code-chart tables as the fall-back.
#include <string>

#include "formdef/reader/fcr_internal.h"
#include "kciconv.h"
#include "kxc_tables.h"
#include "platform/module/library.h"
#include "platform/registry/registry.h"

namespace fcr {

namespace {

// The converter handle as the runtime's entries take it.
kciconv_t Converter(void* cv) {
    return static_cast<kciconv_t>(cv);
}

// A destination that never takes more than its capacity.
struct Out {
    uint8_t* dst;
    uint32_t cap;
    // Bytes written so far. It never passes cap, which is why cap - n in the range form cannot
    // wrap below zero.
    uint32_t n = 0;
    bool Put(uint8_t b) {
        if (n >= cap) return false;
        dst[n++] = b;
        return true;
    }
    bool Put(const uint8_t* p, size_t len) {
        // All or nothing: a text that does not fit leaves the output as it was.
        if (len > cap - n) return false;
        std::memcpy(dst + n, p, len);
        n += uint32_t(len);
        return true;
    }
    // Copies the text without its terminator.
    bool PutText(const char* s) { return Put(reinterpret_cast<const uint8_t*>(s), std::strlen(s)); }
};

constexpr int kOk = 0;
// The own routines return a negative code, or a result made of flags: 1 when a substitute was
// written, 2 when a 0x30C0 or 0x30C1 pair was dropped. kBad covers both malformed input and a full
// destination.
constexpr int kBad = -1;
constexpr int kBadSubst = -2;

// The 0x10 bit selects full EUC, where 0x8E precedes a half-width katakana byte and 0x8F a
// supplementary pair. Without it EUC is packed: no prefixes, and a supplementary pair is marked by
// a second byte below 0x80.
bool Full(uint8_t mode) {
    return (mode & 0x10) != 0;
}
// The low four bits give the layout: 1 for single bytes only, 2 for pairs only, 3 for a mix. Mode
// 0x13 is therefore mixed text with full EUC.
int Nibble(uint8_t mode) {
    return mode & 0x0F;
}

// Substitution texts are checked only when one is needed.
int HalfSubst(Out& o, const char* half, bool sjisOrEucSingle) {
    if (!half || !*half) return kBadSubst;
    // A Shift-JIS lead byte as substitute would swallow the byte written after it, so it is
    // refused for the targets that ask for this check.
    if (sjisOrEucSingle && kxc::IsSjisLead(uint8_t(half[0]))) return kBadSubst;
    return o.PutText(half) ? 1 : kBad;
}

enum class DbCode { Sjis, Euc, Kxc };

// Accepts exactly one double-byte character: strlen must match, so a longer text fails even when
// it starts with a valid pair.
bool ValidDb(const char* s, DbCode code) {
    if (!s) return false;
    auto* p = reinterpret_cast<const uint8_t*>(s);
    size_t n = std::strlen(s);
    switch (code) {
        case DbCode::Sjis: return n == 2 && kxc::IsSjisLead(p[0]) && kxc::IsSjisTrail(p[1]);
        case DbCode::Euc: {
            // Steps over the 0x8F prefix of a three-byte supplementary character, so the same
            // range test serves both forms.
            if (n == 3 && p[0] == 0x8F) p++, n = 2;
            return n == 2 && p[0] >= 0xA1 && p[0] <= 0xFE && p[1] >= 0xA1 && p[1] <= 0xFE;
        }
        case DbCode::Kxc:
            return n == 2 && ((p[0] == 0x40 && p[1] == 0x40) ||
                              (p[0] >= 0x41 && p[0] <= 0xFE && p[1] >= 0xA1 && p[1] <= 0xFE));
    }
    return false;
}

int FullSubst(Out& o, const char* full, DbCode code) {
    // Checked before anything is written, so a bad substitute leaves no bytes of its own in the
    // output.
    if (!ValidDb(full, code)) return kBadSubst;
    return o.PutText(full) ? 1 : kBad;
}

// ---- KXC double-byte codes ------------------------------------------------

int KxcToJisOwn(uint16_t code, uint16_t* jis) {
    // Returns 0 with *jis set, 1 for a well-formed code without a JIS form, or -1 for a malformed
    // one. *jis is untouched in the last two cases. Both spellings of the double-byte space become
    // 0x2121.
    if (code == 0x4040 || code == 0xA1A1) {
        *jis = 0x2121;
        return 0;
    }
    uint8_t a = code >> 8, b = code & 0xFF;
    if (a < 0x41 || a > 0xFE || b < 0xA1 || b > 0xFE) return -1;
    uint16_t t;
    // The table holds the codes that do not follow the plain rule, so it has to be asked before
    // the range test and the masking below.
    if (kxc::Lookup(kxc::kKxcToJis, code, &t)) {
        *jis = t;
        return 0;
    }
    // What passes this test is rows 0x80 to 0x99 and the rows from 0xA1 up. Clearing the high bits
    // turns 0xB0A1 into 0x3021, and 0x80A1 into 0x0021: the user rows come out as rows 0 to 25,
    // which JisToSjisUser moves to their final place.
    if (code < 0x80A1 || (code >= 0x9AA1 && code <= 0xA1A0)) return 1;
    *jis = code & 0x7F7F;
    return 0;
}

// The JIS code of a KXC pair as Shift-JIS (user rows below 26 moved up).
uint16_t JisToSjisUser(uint16_t jis) {
    int row = jis >> 8;
    // Rows 0 to 25 become 0x7F to 0x98: 0x0021 turns into 0x7F21. SjisCodeToKxc undoes the same
    // shift.
    if (row < 26) jis = uint16_t(((row + 127) << 8) | (jis & 0xFF));
    return kxc::JisToSjis(jis);
}

int SjisCodeToKxc(uint16_t code, uint16_t* kxcCode) {
    uint8_t a = code >> 8, b = code & 0xFF;
    if (!kxc::IsSjisLead(a) || !kxc::IsSjisTrail(b)) return -1;
    // The space is taken out first, because the general rule would turn its JIS code 0x2121 into
    // 0xA1A1 instead of 0x4040.
    if (code == 0x8140) {
        *kxcCode = 0x4040;
        return 0;
    }
    uint16_t jis = kxc::SjisToJis(code);
    int row = jis >> 8;
    // Moves the user rows back down, so that setting the high bits at the end gives rows 0x80 to
    // 0x99: 0x7F21 becomes 0x0021 and then 0x80A1.
    if (row >= 0x7F && row <= 0x98) jis = uint16_t(((row - 0x7F) << 8) | (jis & 0xFF));
    uint16_t t;
    if (kxc::Lookup(kxc::kJisToKxc, jis, &t)) {
        *kxcCode = t;
        return 0;
    }
    *kxcCode = jis | 0x8080;
    return 0;
}

// A KXC pair as EUC; *supp tells the supplementary set; 1 = no form.
int KxcCodeToEuc(uint16_t code, uint16_t* euc, bool* supp) {
    uint16_t t;
    *supp = false;
    // Both exception tables come before the row arithmetic; which one matches also decides the
    // set.
    if (kxc::Lookup(kxc::kKxcToEucMain, code, &t)) {
        *euc = t;
        return 0;
    }
    if (kxc::Lookup(kxc::kKxcToEucSupp, code, &t)) {
        *euc = t;
        *supp = true;
        return 0;
    }
    int r = code >> 8;
    // These two rows have only the codes listed in the tables. The EUC main rows 0xF7 to 0xF9 are
    // filled from KXC rows 0x76 to 0x78 below.
    if (r == 0xF7 || r == 0xF9) return 1;
    *supp = (code >= 0x41A1 && code <= 0x75FE) || (code >= 0x79A1 && code <= 0xA0FE) ||
            (code >= 0xF8A1 && code <= 0xF8FE);
    // Only the row moves; the second byte is kept. 0x41 to 0x75 become 0xA1 to 0xD5, 0x76 to 0x78
    // become 0xF7 to 0xF9, 0x79 to 0xA0 become 0xD6 to 0xFD, and 0xF8 becomes 0xFE. Other rows
    // stay. So 0x80A1 gives 0xDDA1 in the supplementary set.
    if (r >= 0x41 && r <= 0x75)
        r += 0x60;
    else if (r >= 0x76 && r <= 0x78)
        r += 0x81;
    else if (r >= 0x79 && r <= 0xA0)
        r += 0x5D;
    else if (r == 0xF8)
        r = 0xFE;
    *euc = uint16_t(r << 8 | (code & 0xFF));
    return 0;
}

// The reverse of KxcCodeToEuc, with no failure value: a code in neither table is moved by row
// arithmetic. Callers must have checked the byte ranges, as ReadEucPair does.
uint16_t EucCodeToKxc(uint16_t euc, bool supp) {
    uint16_t t;
    if (!supp) {
        if (kxc::Lookup(kxc::kEucMainToKxc, euc, &t)) return t;
        if (euc == 0xA1A1) return 0x4040;
        int r = euc >> 8;
        // Main rows 0xF7 to 0xF9 return to KXC rows 0x76 to 0x78.
        if (r >= 0xF7 && r <= 0xF9) r -= 0x81;
        return uint16_t(r << 8 | (euc & 0xFF));
    }
    if (kxc::Lookup(kxc::kEucSuppToKxc, euc, &t)) return t;
    int r = euc >> 8;
    // The supplementary rows move back by the distances KxcCodeToEuc added: 0xDD minus 0x5D is
    // 0x80, so 0xDDA1 becomes 0x80A1.
    if (r >= 0xA1 && r <= 0xD5)
        r -= 0x60;
    else if (r >= 0xD6 && r <= 0xFD)
        r -= 0x5D;
    else if (r == 0xFE)
        r = 0xF8;
    return uint16_t(r << 8 | (euc & 0xFF) | 0x80);
}

// For 0xDDA1 the full form is 8F DD A1 and the packed form DD 21. The bytes are put one by one, so
// a failure can leave the start of the character in the output; callers give up then.
bool PutEucSupp(Out& o, uint16_t code, bool full) {
    if (full) return o.Put(0x8F) && o.Put(uint8_t(code >> 8)) && o.Put(uint8_t((code & 0xFF) | 0x80));
    return o.Put(uint8_t((code >> 8) | 0x80)) && o.Put(uint8_t(code & 0x7F));
}

// Reads an EUC pair at p: a supplementary code (full form with 0x8F, packed
// form with a second byte below 0x80) or a main-set code. Returns the bytes
// used, 0 when invalid.
int ReadEucPair(const uint8_t* p, uint32_t left, bool full, uint16_t* code, bool* supp) {
    // Reads p[0] without testing left, so at least one byte must remain. The code is returned with
    // the high bit of its second byte set in both forms: 8F DD A1 and the packed DD 21 both give
    // 0xDDA1.
    if (full && p[0] == 0x8F) {
        if (left < 3 || p[1] < 0xA1 || p[1] > 0xFE || p[2] < 0xA1 || p[2] > 0xFE) return 0;
        *code = uint16_t(p[1] << 8 | p[2]);
        *supp = true;
        return 3;
    }
    if (left < 2) return 0;
    // Only tried in packed form. In full form a second byte below 0x80 falls through to the
    // main-set test and is refused.
    if (!full && p[0] >= 0xA1 && p[0] <= 0xFE && p[1] >= 0x21 && p[1] <= 0x7E) {
        *code = uint16_t(p[0] << 8 | p[1] | 0x80);
        *supp = true;
        return 2;
    }
    if (p[0] < 0xA1 || p[0] > 0xFE || p[1] < 0xA1 || p[1] > 0xFE) return 0;
    *code = uint16_t(p[0] << 8 | p[1]);
    *supp = false;
    return 2;
}

// ---- Own tables: one routine per direction ----------------------------------

int OwnKxcToSjis(const uint8_t* s, uint32_t n, Out& o, uint16_t variant, uint8_t mode, const char* half,
                 const char* full) {
    const uint8_t* table = kxc::EbcdicTable(variant);
    if (!table) return kBad;
    int m = Nibble(mode), res = 0;
    // Pairs-only text starts, and stays, in double-byte state. Mixed text starts single and is
    // switched by the shift bytes.
    bool dbl = m == 2;
    for (uint32_t i = 0; i < n;) {
        // 0x28 opens a double-byte run and 0x29 closes it. Neither has a counterpart in Shift-JIS,
        // so they are consumed without output. In mode 1 they are ordinary bytes for the table.
        if (m == 3 && (s[i] == 0x28 || s[i] == 0x29)) {
            dbl = s[i] == 0x28;
            ++i;
            continue;
        }
        // A zero byte counts as a single byte even inside a run, so zero padding does not have to
        // come in pairs.
        if (!dbl || s[i] == 0) {
            if (m == 2) {
                if (!o.Put(uint8_t(0))) return kBad;
            } else if (table[s[i]] == 0xFF) {
                // 0xFF in the table marks a byte without a counterpart; the substitute text takes
                // its place.
                int r = HalfSubst(o, half, true);
                if (r < 0) return r;
                res |= 1;
            } else if (!o.Put(table[s[i]])) {
                return kBad;
            }
            ++i;
            continue;
        }
        if (i + 1 >= n) return kBad;
        uint16_t code = uint16_t(s[i] << 8 | s[i + 1]);
        i += 2;
        // These two pairs are dropped and only reported through flag 2. The test must precede the
        // conversion, which would reject them because 0x30 is below the lowest first byte.
        if (code == 0x30C0 || code == 0x30C1) {
            res |= 2;
            continue;
        }
        uint16_t jis;
        int r = KxcToJisOwn(code, &jis);
        if (r < 0) return kBad;
        if (r == 1) {
            r = FullSubst(o, full, DbCode::Sjis);
            if (r < 0) return r;
            res |= 1;
            continue;
        }
        uint16_t sj = JisToSjisUser(jis);
        if (!o.Put(uint8_t(sj >> 8)) || !o.Put(uint8_t(sj))) return kBad;
    }
    return res;
}

int OwnSjisToKxc(const uint8_t* s, uint32_t n, Out& o, uint16_t variant, uint8_t mode, const char* half) {
    const uint8_t* table = kxc::SjisToEbcdicTable(variant);
    if (!table) return kBad;
    int m = Nibble(mode), res = 0;
    // True while a 0x28 has been written and its 0x29 has not. Only mixed text sets it.
    bool run = false;
    for (uint32_t i = 0; i < n;) {
        bool lead = kxc::IsSjisLead(s[i]);
        // In pairs-only text just the zero byte is taken singly; another byte that is no lead byte
        // goes on to the pair conversion and fails there.
        if (m == 1 || (m == 3 && !lead) || (m == 2 && s[i] == 0)) {
            if (m == 1 && lead) return kBad;
            if (m == 2) {
                if (!o.Put(uint8_t(0))) return kBad;
                ++i;
                continue;
            }
            // The run has to be closed before the single byte is written, or a reader would take
            // that byte as half of a pair.
            if (run && !o.Put(0x29)) return kBad;
            run = false;
            if (table[s[i]] == 0xFF) {
                int r = HalfSubst(o, half, false);
                if (r < 0) return r;
                res |= 1;
            } else if (!o.Put(table[s[i]])) {
                return kBad;
            }
            ++i;
            continue;
        }
        if (i + 1 >= n) return kBad;
        uint16_t code;
        if (SjisCodeToKxc(uint16_t(s[i] << 8 | s[i + 1]), &code) < 0) return kBad;
        // Opens a run once for consecutive pairs. The mixed bytes 41 81 40 42 become the table
        // value of 41, then 28 40 40 29, then the table value of 42.
        if (m == 3 && !run) {
            if (!o.Put(0x28)) return kBad;
            run = true;
        }
        if (!o.Put(uint8_t(code >> 8)) || !o.Put(uint8_t(code))) return kBad;
        i += 2;
    }
    // Text that ends in a double-byte run still needs its closing byte, and that byte can be the
    // one that no longer fits.
    if (run && !o.Put(0x29)) return kBad;
    return res;
}

int OwnSjisToEuc(const uint8_t* s, uint32_t n, Out& o, uint8_t mode) {
    int m = Nibble(mode);
    bool full = Full(mode);
    // Mixed text needs the prefixes: in packed form a bare katakana byte from 0xA1 to 0xDF would
    // look like the first byte of a pair.
    if (m == 3 && !full) return kBad;
    for (uint32_t i = 0; i < n;) {
        uint8_t b = s[i];
        bool single = m == 1 || (m == 2 && b == 0) || (m == 3 && (b < 0x80 || (b >= 0xA1 && b <= 0xDF)));
        if (single) {
            if (m == 1 && kxc::IsSjisLead(b)) return kBad;
            // Half-width katakana keep their value in EUC and only gain the 0x8E prefix in full
            // form.
            if (b >= 0xA1 && b <= 0xDF && full && !o.Put(0x8E)) return kBad;
            if (!o.Put(b)) return kBad;
            ++i;
            continue;
        }
        if (i + 1 >= n || !kxc::IsSjisLead(b) || !kxc::IsSjisTrail(s[i + 1])) return kBad;
        uint16_t jis = kxc::SjisToJis(uint16_t(b << 8 | s[i + 1]));
        int row = jis >> 8;
        bool ok;
        // User rows 0x7F to 0x98 go to supplementary rows 0xDD to 0xF6. JIS 0x7F21 becomes 0xDD21,
        // written as 8F DD A1 in full form or DD 21 in packed form.
        if (row >= 0x7F && row <= 0x98)
            ok = PutEucSupp(o, uint16_t(((row + 0x5E) << 8) | (jis & 0x7F)), full);
        else
            ok = o.Put(uint8_t((jis >> 8) | 0x80)) && o.Put(uint8_t(jis | 0x80));
        if (!ok) return kBad;
        i += 2;
    }
    return 0;
}

// Returns 0 even when a substitute was written; that is reported by setting flag 1 in *res, so the
// caller's flags from earlier characters survive.
int EucCodeToSjis(Out& o, uint16_t code, bool supp, const char* full, int* res) {
    uint16_t jis;
    if (supp) {
        int row = code >> 8;
        // Only supplementary rows 0xDD to 0xF6 have a place in Shift-JIS, the user rows. The
        // others take the substitute.
        if (row < 0xDD || row > 0xF6) {
            int r = FullSubst(o, full, DbCode::Sjis);
            if (r < 0) return r;
            *res |= 1;
            return 0;
        }
        // Undoes the shift of OwnSjisToEuc: 0xDDA1 gives row 0x7F and cell 0x21, so 0x7F21.
        jis = uint16_t(((row - 0x5E) << 8) | (code & 0x7F));
    } else {
        jis = code & 0x7F7F;
    }
    uint16_t sj = kxc::JisToSjis(jis);
    return o.Put(uint8_t(sj >> 8)) && o.Put(uint8_t(sj)) ? 0 : kBad;
}

int OwnEucToSjis(const uint8_t* s, uint32_t n, Out& o, uint8_t mode, const char* full) {
    int m = Nibble(mode), res = 0;
    bool fullForm = Full(mode);
    if (m == 3 && !fullForm) return kBad;
    for (uint32_t i = 0; i < n;) {
        uint8_t b = s[i];
        if (m == 1 || (m == 3 && (b < 0x7F || b == 0x8E))) {
            // The prefix is dropped, since Shift-JIS holds half-width katakana as bare bytes. A
            // prefix at the very end of the text is malformed.
            if (b == 0x8E && (fullForm || m == 3)) {
                if (++i >= n) return kBad;
                b = s[i];
            }
            // A lead byte written as a single byte would join with the next one, so it is refused.
            if (kxc::IsSjisLead(b)) return kBad;
            if (!o.Put(b)) return kBad;
            ++i;
            continue;
        }
        if (m == 2 && b == 0) {
            if (!o.Put(uint8_t(0))) return kBad;
            ++i;
            continue;
        }
        uint16_t code;
        bool supp;
        int used = ReadEucPair(s + i, n - i, fullForm, &code, &supp);
        if (!used) return kBad;
        int r = EucCodeToSjis(o, code, supp, full, &res);
        if (r < 0) return r;
        i += uint32_t(used);
    }
    return res;
}

int OwnKxcToEuc(const uint8_t* s, uint32_t n, Out& o, uint16_t variant, uint8_t mode, const char* half,
                const char* full) {
    const uint8_t* table = kxc::EbcdicTable(variant);
    if (!table) return kBad;
    int m = Nibble(mode), res = 0;
    bool fullForm = Full(mode);
    if (m == 3 && !fullForm) return kBad;
    bool dbl = m == 2;
    for (uint32_t i = 0; i < n;) {
        if (m == 3 && (s[i] == 0x28 || s[i] == 0x29)) {
            dbl = s[i] == 0x28;
            ++i;
            continue;
        }
        if (!dbl || s[i] == 0) {
            // Pairs-only text reaches this point only with a zero byte, which is kept as zero and
            // not sent through the table.
            uint8_t v = m == 2 ? 0 : table[s[i]];
            if (m != 2 && v == 0xFF) {
                int r = HalfSubst(o, half, true);
                if (r < 0) return r;
                res |= 1;
            } else {
                // The table yields Shift-JIS single bytes, so a katakana value needs its 0x8E
                // before it in full EUC.
                if (v >= 0xA1 && v <= 0xDF && fullForm && !o.Put(0x8E)) return kBad;
                if (!o.Put(v)) return kBad;
            }
            ++i;
            continue;
        }
        if (i + 1 >= n) return kBad;
        uint16_t code = uint16_t(s[i] << 8 | s[i + 1]);
        i += 2;
        if (code == 0x30C0 || code == 0x30C1) {
            res |= 2;
            continue;
        }
        // The space lies outside the range accepted below, so it has to be handled first.
        if (code == 0x4040) {
            if (!o.Put(0xA1) || !o.Put(0xA1)) return kBad;
            continue;
        }
        if ((code >> 8) < 0x41 || (code >> 8) > 0xFE || (code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE)
            return kBad;
        uint16_t euc;
        bool supp;
        // 1 means there is no EUC form; the substitute must then be a valid EUC character, with or
        // without the 0x8F prefix.
        if (KxcCodeToEuc(code, &euc, &supp) == 1) {
            int r = FullSubst(o, full, DbCode::Euc);
            if (r < 0) return r;
            res |= 1;
            continue;
        }
        bool ok = supp ? PutEucSupp(o, uint16_t(euc & 0xFF7F), fullForm)
                       : (o.Put(uint8_t(euc >> 8)) && o.Put(uint8_t(euc)));
        if (!ok) return kBad;
    }
    return res;
}

int OwnEucToKxc(const uint8_t* s, uint32_t n, Out& o, uint16_t variant, uint8_t mode, const char* half) {
    const uint8_t* table = kxc::SjisToEbcdicTable(variant);
    if (!table) return kBad;
    int m = Nibble(mode), res = 0;
    bool fullForm = Full(mode);
    if (m == 3 && !fullForm) return kBad;
    bool run = false;
    for (uint32_t i = 0; i < n;) {
        uint8_t b = s[i];
        bool single = m == 1 || (m == 3 && (b < 0x80 || b == 0x8E));
        if (single) {
            if (b == 0x8E) {
                if (++i >= n) return kBad;
                b = s[i];
            }
            // Single bytes in these ranges are Shift-JIS lead bytes or unassigned there, and are
            // refused before the table is indexed with them.
            if ((b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) return kBad;
            if (run && !o.Put(0x29)) return kBad;
            run = false;
            if (table[b] == 0xFF) {
                int r = HalfSubst(o, half, false);
                if (r < 0) return r;
                res |= 1;
            } else if (!o.Put(table[b])) {
                return kBad;
            }
            ++i;
            continue;
        }
        if (m == 2 && b == 0) {
            if (!o.Put(uint8_t(0))) return kBad;
            ++i;
            continue;
        }
        uint16_t code;
        bool supp;
        int used = ReadEucPair(s + i, n - i, fullForm, &code, &supp);
        if (!used) return kBad;
        uint16_t k = EucCodeToKxc(code, supp);
        // As in OwnSjisToKxc, shift bytes surround double-byte runs in mixed text only; pairs-only
        // text is written without them.
        if (m == 3 && !run) {
            if (!o.Put(0x28)) return kBad;
            run = true;
        }
        if (!o.Put(uint8_t(k >> 8)) || !o.Put(uint8_t(k))) return kBad;
        i += uint32_t(used);
    }
    if (run && !o.Put(0x29)) return kBad;
    return res;
}

// ---- The runtime ------------------------------------------------------------

struct KindNames {
    // The target comes first, as iconv_open expects it. A null name stands for the KXC name that
    // fits the variant of the call.
    const char* to;
    const char* from;
};
constexpr const char* kKxc = nullptr;  // the KXC name of the variant
// The index is the kind number passed to fccconvert, so the order must not change. Kinds 8 to 10
// and 11 to 13 name the same code pairs; fccconvert swaps the result bytes of the latter three.
const KindNames kKindNames[FCC_KINDS] = {
    {nullptr, nullptr},                // 0
    {KCICONV_SJIS, KCICONV_EUC},       // 1
    {kKxc, KCICONV_EUC},               // 2
    {KCICONV_EUC, KCICONV_SJIS},       // 3
    {KCICONV_EUC, kKxc},               // 4
    {kKxc, KCICONV_SJIS},              // 5
    {KCICONV_SJIS, kKxc},              // 6
    {KCICONV_JIS8, KCICONV_KXC_KANA},  // 7
    {KCICONV_UCS2, KCICONV_EUC},       // 8
    {KCICONV_UCS2, KCICONV_SJIS},      // 9
    {KCICONV_UCS2, kKxc},              // 10
    {KCICONV_UCS2, KCICONV_EUC},       // 11
    {KCICONV_UCS2, KCICONV_SJIS},      // 12
    {KCICONV_UCS2, kKxc},              // 13
    {KCICONV_S90, KCICONV_SJIS},       // 14
    {KCICONV_S90, kKxc},               // 15
    {KCICONV_UTF8, KCICONV_SJIS},      // 16
    {KCICONV_SJIS, KCICONV_UTF8},      // 17
    {KCICONV_UCS2, KCICONV_UTF8},      // 18
    {KCICONV_UCS2LE, KCICONV_UTF8},    // 19
    {KCICONV_UTF8, KCICONV_UCS2},      // 20
    {KCICONV_UTF8, KCICONV_UCS2LE},    // 21
    {KCICONV_SJIS, KCICONV_UCS2},      // 22
    {KCICONV_SJIS, KCICONV_UCS2LE},    // 23
    {KCICONV_EUC, KCICONV_UCS2},       // 24
    {KCICONV_S90, KCICONV_UCS2},       // 25
    {KCICONV_UCS2LE, KCICONV_UCS2},    // 26
    {KCICONV_UCS2, KCICONV_UCS2LE},    // 27
};

bool KxcSource(int kind) {
    return kind == 4 || kind == 6 || kind == 10 || kind == 13 || kind == 15;
}
// Tells for which kinds a cached converter depends on the variant. Kind 7 is left out because its
// KXC name is fixed.
bool KxcKind(int kind) {
    return KxcSource(kind) || kind == 2 || kind == 5;
}
// These kinds convert between Unicode forms. Their converter is closed and opened anew for each
// call, and no options are passed to it.
bool AlwaysReopen(int kind) {
    return (kind >= 18 && kind <= 21) || kind == 26 || kind == 27;
}
const char* KxcName(uint16_t variant) {
    return variant == 1 ? KCICONV_KXC_KANA : KCICONV_KXC_ASCII;
}

void FillOptions(uint8_t* opt, int kind, const char* half, const char* full) {
    // Substitution is switched on by the single-byte text alone; a double-byte text without it is
    // stored but does not switch it on.
    int32_t subst = (half && *half) ? KCICONV_SUBST_ON : 0;
    // Puts the skip setting back to its starting value each time, because fccconvert may change it
    // in the middle of a text and the block is kept for later calls.
    int32_t skip = 3;
    opt[KCICONV_OPT_HALF_SUBST] = half ? uint8_t(half[0]) : 0;
    opt[KCICONV_OPT_HALF_SUBST + 1] = 2;
    std::memcpy(opt + KCICONV_OPT_SUBST_MODE, &subst, 4);
    std::memcpy(opt + KCICONV_OPT_KXC_SKIP, &skip, 4);
    // The second byte is read only when the first is not the terminator, so an empty text is not
    // read past its end.
    uint8_t f0 = full ? uint8_t(full[0]) : 0, f1 = (full && full[0]) ? uint8_t(full[1]) : 0;
    // The output of kinds 11 to 13 is swapped pair by pair at the end, so the substitute is stored
    // swapped to come out in its given order.
    bool swap = kind >= 11 && kind <= 13;
    opt[KCICONV_OPT_FULL_SUBST] = swap ? f1 : f0;
    opt[KCICONV_OPT_FULL_SUBST + 1] = swap ? f0 : f1;
}

// Grows only, and does not keep the old contents. Pointers taken from an earlier fcciconvopen are
// no longer valid after a growth. On failure pointer and size are both zero, so a later call
// starts afresh.
bool GrowBuffer(uint8_t** buf, uint32_t* size, uint32_t want) {
    if (*size >= want && *buf) return true;
    if (*buf) frfree(*buf, 0);
    *buf = nullptr;
    *size = 0;
    uintptr_t h = 0;
    *buf = static_cast<uint8_t*>(fralloc(want, &h));
    if (!*buf) return false;
    *size = want;
    return true;
}

// 4 means the own tables were asked for. A negative result moves on to them for use 0 and 3 only;
// use 1 keeps the runtime's error as the final answer.
int FallBack(int r, uint8_t use) {
    return r == 4 || (r < 0 && (use == 0 || use == 3));
}

// The runtime first; the own tables when it is not to be used or cannot do it.
template <class OwnTables>
int RuntimeThenOwn(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                   uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                   int kind, tagICONVBIND* bind, OwnTables own) {
    int r =
        fccconvert(src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use, kind, bind);
    if (!FallBack(r, use)) return r;
    // Starts again at the beginning of dst, so whatever the runtime had written before it failed
    // is overwritten.
    Out o{dst, dstlen};
    r = own(o);
    *outlen = o.n;
    return r;
}

void ForgetEntries(tagICONVBIND* bind) {
    bind->pIconvOpen = nullptr;
    bind->pIconvExt = nullptr;
    bind->pIconv = nullptr;
    bind->pIconvError = nullptr;
    bind->pIconvClose = nullptr;
}

}  // namespace

int fcciconvload(tagICONVBIND* bind) {
    // Each outcome is remembered in the bind: after a failure later calls return at once, without
    // another look at the registry.
    if (bind->loaded) return 1;
    if (bind->loadFailed) return -1;
    using namespace platform::registry;
    HKEY key = nullptr;
    size_t len = 0;
    bind->folder[0] = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\VARNO\\Varno", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        DWORD type = 0, cb = sizeof bind->folder;
        if (RegQueryValueEx(key, "insdir", nullptr, &type, reinterpret_cast<BYTE*>(bind->folder), &cb) ==
                ERROR_SUCCESS &&
            type == REG_SZ && cb > 0) {
            // Registry text need not carry its terminator, so the last byte is forced to zero
            // before strlen runs over it.
            bind->folder[sizeof bind->folder - 1] = 0;
            len = std::strlen(bind->folder);
        } else {
            bind->folder[0] = 0;
        }
        RegCloseKey(key);
    }
    if (len > 0) {
        // The registered folder ends with its separator: the name is appended as it is.
        std::string path = std::string(bind->folder) + "KCICONV.DLL";
        size_t slash = path.rfind('/');
        auto* lib = new platform::module::Library;
        // Split after the last slash: a registered "/a/b/" gives the folder "/a/b/" and the name
        // "KCICONV.DLL". A path without a slash counts as a failed load.
        bool ok = slash != std::string::npos && lib->Load(path.substr(0, slash + 1), path.substr(slash + 1));
        if (!ok) {
            bind->folder[0] = 0;
        } else {
            // The entries are called through their own types (kciconv.h).
            bind->pIconvOpen = lib->GetProc<decltype(&iconv_open)>("iconv_open");
            bind->pIconvExt = lib->GetProc<decltype(&iconv_ext)>("iconv_ext");
            bind->pIconv = lib->GetProc<decltype(&iconv)>("iconv");
            bind->pIconvError = lib->GetProc<decltype(&iconv_error)>("iconv_error");
            bind->pIconvClose = lib->GetProc<decltype(&iconv_close)>("iconv_close");
            // A library that lacks one of the five entries is treated like a missing one, so later
            // code can call all of them without testing.
            ok =
                bind->pIconvOpen && bind->pIconvExt && bind->pIconv && bind->pIconvError && bind->pIconvClose;
        }
        if (ok) {
            // From here the bind owns the library object, and miconv_relase deletes it.
            bind->module = lib;
            bind->loaded = 1;
            return 1;
        }
        delete lib;
        // Some entries may have been found before another was missing; they must not outlive the
        // library that was just deleted.
        ForgetEntries(bind);
    }
    bind->loadFailed = 1;
    return -1;
}

int fcciconvopen(void** converter, uint8_t** optionBlock, int kind, uint16_t variant, const char* halfSubst,
                 const char* fullSubst, uint8_t** inBuffer, uint32_t inSize, uint8_t** outBuffer,
                 uint32_t outSize, uint8_t, tagICONVBIND* bind) {
    // Returns 0, -3 when no usable converter can be had, or -4 when memory runs out. The block and
    // buffers handed out still belong to the bind.
    if (kind < 1 || kind >= FCC_KINDS) return -3;
    if (fcciconvload(bind) != 1) return -3;
    // One input and one output buffer serve all kinds, so a result left there lasts only until the
    // next conversion with the same bind.
    if (!GrowBuffer(&bind->inBuffer, &bind->inSize, inSize)) return -4;
    if (!GrowBuffer(&bind->outBuffer, &bind->outSize, outSize)) return -4;
    // A reference into the cache: assigning cv below also updates the bind.
    void*& cv = bind->converter[kind];
    // A converter of the other EBCDIC variant reads or writes other bytes.
    if (cv && ((KxcKind(kind) && bind->variant[kind] != variant) || AlwaysReopen(kind))) {
        bind->pIconvClose(Converter(cv));
        cv = nullptr;
    }
    if (cv) {
        // Null arguments return the converter to its initial state, so a shift state left by the
        // previous text does not reach this one.
        bind->pIconv(Converter(cv), nullptr, nullptr, nullptr, nullptr);
        FillOptions(bind->optionBlock[kind], kind, halfSubst, fullSubst);
        // Error 12 is reported as lack of memory, other errors as an unusable converter.
        if (bind->pIconvExt(Converter(cv), bind->optionBlock[kind]) != 0)
            return bind->pIconvError() == 12 ? -4 : -3;
    } else {
        if (!bind->optionBlock[kind]) {
            uintptr_t h = 0;
            bind->optionBlock[kind] = static_cast<uint8_t*>(fralloc(KCICONV_OPT_SIZE, &h));
            if (!bind->optionBlock[kind]) return -4;
        }
        // Bytes of the block that FillOptions does not set are thereby zero.
        std::memset(bind->optionBlock[kind], 0, KCICONV_OPT_SIZE);
        bind->variant[kind] = variant;
        const KindNames& n = kKindNames[kind];
        void* c = bind->pIconvOpen(n.to ? n.to : KxcName(variant), n.from ? n.from : KxcName(variant));
        // iconv_open reports failure as -1 cast to a pointer, so a null test alone would miss it.
        if (c == reinterpret_cast<void*>(-1) || !c) return -3;
        cv = c;
        if (!AlwaysReopen(kind)) {
            FillOptions(bind->optionBlock[kind], kind, halfSubst, fullSubst);
            if (bind->pIconvExt(Converter(cv), bind->optionBlock[kind]) != 0) {
                // The converter is already cached but lacks its options. With the variant cleared,
                // a KXC kind called again with a nonzero variant does not match and is opened
                // anew.
                bind->variant[kind] = 0;
                return bind->pIconvError() == 12 ? -4 : -3;
            }
        }
    }
    *converter = cv;
    *optionBlock = bind->optionBlock[kind];
    *inBuffer = bind->inBuffer;
    *outBuffer = bind->outBuffer;
    return 0;
}

int fccconvert(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
               uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
               int kind, tagICONVBIND* bind) {
    // 4 is the sign for RuntimeThenOwn to go to the own tables; the bind is not touched.
    if (use == 2) return 4;
    if (kind < 1 || kind >= FCC_KINDS) return -3;
    bool full = Full(mode);
    int nib = Nibble(mode);
    // Texts of a definition are far below this; larger requests cannot be buffered.
    if (srclen > 0x1000000 || dstlen > 0x1000000) return -4;
    // Kind 16 writes UTF-8, which can take three bytes for a character. The extra byte leaves room
    // for a zero behind the result. With the limit above, the largest request is 0x3000001, which
    // fits the type.
    uint32_t outAsk = (kind == 16 ? 3 : 2) * dstlen + 1;
    void* cv = nullptr;
    uint8_t *opt = nullptr, *inBuf = nullptr, *outBuf = nullptr;
    // Twice the input covers packed EUC in which each byte gains a prefix; the three spare bytes
    // cover the shift bytes added around KXC text.
    int rc = fcciconvopen(&cv, &opt, kind, variant, halfSubst, fullSubst, &inBuf, 2 * srclen + 3, &outBuf,
                          outAsk, use, bind);
    if (rc) return rc;
    // Input.
    const uint8_t* in = src;
    uint32_t inLen = srclen;
    int result = 0;
    // Packed EUC is rewritten with its prefixes first, and the converter is given that full form.
    if ((kind == 1 || kind == 2 || kind == 8 || kind == 11) && !full) {
        uint32_t n = 0;
        if (fcceucexpand(src, srclen, inBuf, bind->inSize, &n, mode) < 0) return -1;
        in = inBuf;
        inLen = n;
    } else if (KxcSource(kind) && nib == 2 && srclen > 0 && src[0] != 0) {
        // Pairs-only KXC text carries no shift bytes, but the converter needs them to see pairs:
        // 40 40 is passed as 28 40 40 29. Text that begins with a zero byte is passed as it is.
        inBuf[0] = 0x28;
        std::memcpy(inBuf + 1, src, srclen);
        inBuf[srclen + 1] = 0x29;
        in = inBuf;
        inLen = srclen + 2;
    }
    // Output target and capacity.
    bool direct = kind == 1 || kind == 6 || kind == 7 || kind == 26 || kind == 27 ||
                  (full && (kind == 2 || kind == 5 || kind == 8 || kind == 11));
    uint32_t cap;
    // Kinds marked direct write straight into dst. The others go through the work buffer, because
    // their result may need a shift byte removed, prefixes packed or its length checked. Kinds 2
    // and 5 get one byte more for the shift byte that is dropped later.
    if (direct)
        cap = dstlen;
    else if (kind == 2 || kind == 5 || kind == 17 || kind == 22 || kind == 23)
        cap = dstlen + 1;
    else if (kind == 16)
        cap = 3 * dstlen;
    else
        cap = 2 * dstlen;
    if (!direct && cap > bind->outSize) cap = bind->outSize;
    uint8_t* outStart = direct ? dst : outBuf;
    if (!direct) std::memset(outBuf, 0, cap < bind->outSize ? cap + 1 : bind->outSize);
    char* ip = reinterpret_cast<char*>(const_cast<uint8_t*>(in));
    size_t il = inLen;
    char* op = reinterpret_cast<char*>(outStart);
    size_t ol = cap;
    for (;;) {
        // The call moves ip and op and lowers il and ol, so a further round resumes exactly where
        // this one stopped.
        long r = bind->pIconv(Converter(cv), &ip, &il, &op, &ol);
        if (r >= 0) {
            // A positive result counts characters that were not converted reversibly, which is
            // reported as a substitution.
            if (r > 0) result |= 1;
            break;
        }
        int err = bind->pIconvError();
        const auto* at = reinterpret_cast<const uint8_t*>(ip);
        // The converter stopped at one of the two pairs that are to be dropped. The skip option is
        // switched on, flag 2 is set, and the loop goes on from the same position.
        if (err == 50 && KxcSource(kind) && il >= 2 && at[0] == 0x30 && (at[1] == 0xC0 || at[1] == 0xC1)) {
            result |= 2;
            int32_t two = KCICONV_SKIP_3XC0;
            std::memcpy(opt + KCICONV_OPT_KXC_SKIP, &two, 4);
            if (bind->pIconvExt(Converter(cv), opt) != 0) {
                result = -2;
                break;
            }
            if (il > 0) continue;
            break;
        }
        // Error 50 means a character could not be converted and gives -2; other errors give -1.
        result = err == 50 ? -2 : -1;
        break;
    }
    // Reached after an error too: the part converted so far is still delivered and counted in
    // *outlen, together with the negative result.
    uint32_t produced = uint32_t(cap - ol);
    uint32_t n = produced;
    if (!direct) {
        const uint8_t* w = outBuf;
        // The converter opens its double-byte output with a shift byte. It belongs to mixed text,
        // but is dropped for the other layouts.
        if ((kind == 2 || kind == 5) && n > 0 && (w[0] == 0x28 || w[0] == 0x29) && nib != 3) {
            ++w;
            --n;
        }
        // These kinds produce EUC with prefixes; when packed form is asked for, they are removed
        // while copying to dst.
        if ((kind == 3 || kind == 4 || kind == 14 || kind == 15 || kind == 24 || kind == 25) && !full) {
            uint32_t packed = 0;
            if (fcceucpack(w, n, dst, dstlen, &packed, mode) < 0) {
                *outlen = packed;
                return -1;
            }
            n = packed;
        } else {
            // Too long a result is cut at the capacity and reported as -1, with *outlen equal to
            // dstlen.
            if (n > dstlen) {
                std::memcpy(dst, w, dstlen);
                *outlen = dstlen;
                return -1;
            }
            std::memcpy(dst, w, n);
        }
    }
    if (n > dstlen) return -1;
    // Turns big-endian UCS-2 into little-endian in place: 30 42 becomes 42 30. An odd last byte
    // would stay where it is.
    if (kind >= 11 && kind <= 13)
        for (uint32_t i = 0; i + 1 < n; i += 2) std::swap(dst[i], dst[i + 1]);
    *outlen = n;
    return result;
}

int fcceucexpand(const uint8_t* s, uint32_t n, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                 uint8_t mode) {
    // Turns packed EUC into full EUC. *outlen is set only on success, unlike in fcceucpack, which
    // also reports the length reached at a failure.
    Out o{dst, dstlen};
    int m = Nibble(mode);
    for (uint32_t i = 0; i < n;) {
        if (m == 1) {
            if (s[i] >= 0xA1 && s[i] <= 0xDF && !o.Put(0x8E)) return -1;
            if (!o.Put(s[i++])) return -1;
        } else if (m == 2) {
            if (s[i] == 0) {
                if (!o.Put(uint8_t(0)) || !o.Put(uint8_t(0))) return -1;
                // A zero and the byte after it are consumed as one pair and written as two zeros,
                // which keeps pairs-only text aligned. A single zero at the end also yields two.
                i += (i + 1 < n) ? 2 : 1;
                continue;
            }
            if (i + 1 >= n) return -1;
            uint8_t a = s[i], b = s[i + 1];
            // A second byte below 0x80 marks the supplementary set: DD 21 becomes 8F DD A1.
            if (a >= 0xA1 && a <= 0xFE && b >= 0x21 && b <= 0x7E) {
                if (!o.Put(0x8F) || !o.Put(a) || !o.Put(uint8_t(b | 0x80))) return -1;
            } else if (b >= 0xA1 && b <= 0xFE) {
                if (!o.Put(a) || !o.Put(b)) return -1;
            } else {
                return -1;
            }
            i += 2;
        } else {
            if (!o.Put(s[i++])) return -1;
        }
    }
    *outlen = o.n;
    return 0;
}

int fcceucpack(const uint8_t* s, uint32_t n, uint8_t* dst, uint32_t dstlen, uint32_t* outlen, uint8_t mode) {
    Out o{dst, dstlen};
    int m = Nibble(mode);
    int rc = 0;
    // Stops at the first failure; the bytes written up to then are counted in *outlen.
    for (uint32_t i = 0; i < n && rc == 0;) {
        if (m == 1) {
            if (s[i] == 0x8E && i + 1 < n) {
                if (!o.Put(s[i + 1])) rc = -1;
                i += 2;
            } else if (s[i] >= 0xA1 && s[i] <= 0xDF) {
                // In full form a katakana byte must follow a 0x8E, so a bare one is malformed.
                rc = -1;
            } else {
                if (!o.Put(s[i])) rc = -1;
                ++i;
            }
        } else if (m == 2) {
            if (s[i] == 0x8F) {
                // The prefix goes and the high bit of the last byte is cleared instead: 8F DD A1
                // becomes DD 21.
                if (i + 2 >= n || !o.Put(s[i + 1]) || !o.Put(uint8_t(s[i + 2] & 0x7F))) rc = -1;
                i += 3;
            } else if (s[i] == 0) {
                if (!o.Put(uint8_t(0))) rc = -1;
                // The byte after a zero is copied unchecked, so the two stay together as one pair.
                if (i + 1 < n && !o.Put(s[i + 1])) rc = -1;
                i += 2;
            } else {
                if (i + 1 >= n || s[i] < 0xA1 || s[i] > 0xFE || s[i + 1] < 0xA1 || s[i + 1] > 0xFE ||
                    !o.Put(s[i]) || !o.Put(s[i + 1]))
                    rc = -1;
                i += 2;
            }
        } else {
            if (!o.Put(s[i++])) rc = -1;
        }
    }
    *outlen = o.n;
    return rc;
}

int fcckxctoeuc(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind) {
    return RuntimeThenOwn(
        src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use, 4, bind,
        [&](Out& o) { return OwnKxcToEuc(src, srclen, o, variant, mode, halfSubst, fullSubst); });
}

int fcceuctokxc(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind) {
    // The own routine takes no double-byte substitute, because EucCodeToKxc yields a code for each
    // valid pair.
    return RuntimeThenOwn(src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use, 2, bind,
                          [&](Out& o) { return OwnEucToKxc(src, srclen, o, variant, mode, halfSubst); });
}

int fcceuctosjis(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                 uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                 tagICONVBIND* bind) {
    // Single bytes pass from EUC to Shift-JIS by value, so the own routine needs neither the
    // variant nor the single-byte substitute.
    return RuntimeThenOwn(src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use, 1, bind,
                          [&](Out& o) { return OwnEucToSjis(src, srclen, o, mode, fullSubst); });
}

namespace {

int KxcToJisRuntime(const uint8_t* code, uint16_t* jis, tagICONVBIND* bind) {
    // The zero code is answered here as zero, without opening a converter.
    if (code[0] == 0 && code[1] == 0) {
        *jis = 0;
        return 0;
    }
    void* cv = nullptr;
    uint8_t *opt = nullptr, *inBuf = nullptr, *outBuf = nullptr;
    // Uses the converter of kind 7 with fixed variant and substitutes, so the caller's variant
    // plays no part. Both buffers are at least 256 bytes afterwards, as the code below relies on.
    int rc = fcciconvopen(&cv, &opt, 7, 1, "?", "\x81\x48", &inBuf, 256, &outBuf, 256, 0, bind);
    if (rc) return rc;
    // One opening shift byte makes the converter read the next two bytes as a pair; no closing
    // byte is sent.
    inBuf[0] = 0x28;
    inBuf[1] = code[0];
    inBuf[2] = code[1];
    char* ip = reinterpret_cast<char*>(inBuf);
    size_t il = 3;
    char* op = reinterpret_cast<char*>(outBuf);
    size_t ol = 256;
    if (bind->pIconv(Converter(cv), &ip, &il, &op, &ol) < 0) {
        int err = bind->pIconvError();
        // Error 50 becomes 1, the same "no JIS form" answer that KxcToJisOwn gives.
        return err == 50 ? 1 : err == 12 ? -4 : -1;
    }
    size_t n = 256 - ol;
    // JIS output may start with a three-byte escape sequence that selects the character set; the
    // code follows it. With 1B in front, the bytes at 3 and 4 are taken.
    size_t at = (n > 0 && outBuf[0] == 0x1B) ? 3 : 0;
    if (n < at + 2) return -1;
    *jis = uint16_t(outBuf[at] << 8 | outBuf[at + 1]);
    return 0;
}

}  // namespace

}  // namespace fcr

using namespace fcr;

extern "C" {

int ebkxctosjis(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind) {
    return RuntimeThenOwn(
        src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use, 6, bind,
        [&](Out& o) { return OwnKxcToSjis(src, srclen, o, variant, mode, halfSubst, fullSubst); });
}

int sjistoebkxc(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                tagICONVBIND* bind) {
    return RuntimeThenOwn(src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use, 5, bind,
                          [&](Out& o) { return OwnSjisToKxc(src, srclen, o, variant, mode, halfSubst); });
}

int sjistou90(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
              uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
              tagICONVBIND* bind) {
    return RuntimeThenOwn(src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use, 3, bind,
                          [&](Out& o) { return OwnSjisToEuc(src, srclen, o, mode); });
}

int EbkxcToUCS2(const uint8_t* src, uint32_t srclen, uint8_t* dst, uint32_t dstlen, uint32_t* outlen,
                uint16_t variant, uint8_t mode, const char* halfSubst, const char* fullSubst, uint8_t use,
                uint8_t littleEndian, tagICONVBIND* bind) {
    // There is no fall-back here: use 2 returns 4, and a runtime error goes to the caller as it
    // is. Only the value 1 selects little-endian output.
    return fccconvert(src, srclen, dst, dstlen, outlen, variant, mode, halfSubst, fullSubst, use,
                      littleEndian == 1 ? 13 : 10, bind);
}

int kxctojis(const uint8_t* code, uint16_t* jis, uint8_t use, tagICONVBIND* bind) {
    if (!code || !jis) return -1;
    if (use != 2) {
        int r = KxcToJisRuntime(code, jis, bind);
        // Use 1 takes the runtime's answer whatever it is. Otherwise only a negative one leads to
        // the own tables; 1, no JIS form, is already final.
        if (use == 1 || r >= 0) return r;
    }
    return KxcToJisOwn(uint16_t(code[0] << 8 | code[1]), jis);
}

int kxctojis2(const uint8_t* code, uint16_t* jis, const uint8_t* subst, uint8_t use, tagICONVBIND* bind) {
    if (!code || !jis) return -1;
    int r = kxctojis(code, jis, use, bind);
    // Rows outside 0x21 to 0x7E are no JIS rows. This catches the user codes, which KxcToJisOwn
    // returns with rows 0 to 25: 0x80A1 arrives as 0x0021 and is treated as having no form.
    if (r == 0 && (((*jis >> 8) < 0x21) || ((*jis >> 8) > 0x7E))) r = 1;
    if (r != 1) return r;
    // The substitute is checked only when it is needed, so a bad one goes unnoticed while codes
    // convert.
    if (!subst || subst[0] < 0x21 || subst[0] > 0x7E || subst[1] < 0x21 || subst[1] > 0x7E) return -2;
    std::memcpy(jis, subst, 2);
    return 1;
}

int miconv_relase(tagICONVBIND* bind) {
    if (!bind) return 0;
    for (int k = 0; k < FCC_KINDS; ++k) {
        // Converters must be closed while the library is still loaded, because the closing entry
        // lies inside it. That is why the library is deleted last.
        if (bind->converter[k] && bind->pIconvClose) bind->pIconvClose(Converter(bind->converter[k]));
        bind->converter[k] = nullptr;
        if (bind->optionBlock[k]) frfree(bind->optionBlock[k], 0);
        bind->optionBlock[k] = nullptr;
        bind->variant[k] = 0;
    }
    if (bind->inBuffer) frfree(bind->inBuffer, 0);
    if (bind->outBuffer) frfree(bind->outBuffer, 0);
    // With pointers and sizes cleared, a second call finds nothing to free, and the bind can be
    // used again.
    bind->inBuffer = bind->outBuffer = nullptr;
    bind->inSize = bind->outSize = 0;
    if (bind->loaded) {
        // The module is held as an untyped pointer; the cast is needed for its destructor to run.
        delete static_cast<platform::module::Library*>(bind->module);
        bind->module = nullptr;
        ForgetEntries(bind);
        bind->loaded = 0;
    }
    return 0;
}

}  // extern "C"
