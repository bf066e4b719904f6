// The conversion runtime: every converter decodes its source into one
// internal character at a time (single byte, JIS X 0208 row/cell, EUC
// supplementary-set code or a Unicode scalar) and encodes that into the
// target. Unicode and the supplementary kanji go through glibc's CP932 and
// EUC-JP charts; the maker's kanji code through its own code chart.
#include "kciconv.h"

#include <dlfcn.h>

#include <cstring>
#include <new>
#include <string>

#include "kxc_tables.h"

namespace {

// Converts text between code sets one character at a time: Decode turns source bytes into a Ch,
// Encode turns that Ch into target bytes, and iconv drives the pair in a loop. Characters without
// a common form cross over through Unicode, using glibc converters that each handle owns. The
// handle also keeps the shift state of source and target, which carries over from one iconv call
// to the next until a flush resets it. Options are read during conversion, so iconv_ext belongs
// between iconv_open and the first iconv. The error number lives per thread, not per handle.
thread_local int t_lastError = 0;

// Returns -1 so that a failing entry can record the reason and return in one statement. Success
// never clears the number, so it has meaning only right after a failed call.
int Fail(int err) {
    t_lastError = err;
    return -1;
}

// glibc's own iconv, reached through libc's handle so that our exports of the
// same names never shadow it.
struct Glibc {
    using OpenFn = void* (*)(const char*, const char*);
    using ConvFn = size_t (*)(void*, char**, size_t*, char**, size_t*);
    using CloseFn = int (*)(void*);
    OpenFn open = nullptr;
    ConvFn conv = nullptr;
    CloseFn close = nullptr;

    // RTLD_NOLOAD yields a handle only when libc is already in the process. Looking the symbols up
    // through that handle, rather than by global name, is what keeps a call from coming back into
    // the iconv defined below.
    bool Bind() {
        if (open) return true;
        void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!libc) return false;
        open = reinterpret_cast<OpenFn>(dlsym(libc, "iconv_open"));
        conv = reinterpret_cast<ConvFn>(dlsym(libc, "iconv"));
        close = reinterpret_cast<CloseFn>(dlsym(libc, "iconv_close"));
        dlclose(libc);  // libc stays loaded: NOLOAD only took a reference
        return open && conv && close;
    }
};

// One glibc converter opened on first use.
class GlibcPair {
public:
    GlibcPair(const char* to, const char* from) : m_to(to), m_from(from) {}
    ~GlibcPair() {
        // m_cd stays null until the first Convert, which sets m_glibc before it opens, so m_glibc
        // is valid whenever there is a descriptor to close. The -1 of a failed open is no
        // descriptor and must not be closed.
        if (m_cd && m_cd != reinterpret_cast<void*>(-1)) m_glibc->close(m_cd);
    }
    // A copy would own the same descriptor and close it a second time.
    GlibcPair(const GlibcPair&) = delete;
    GlibcPair& operator=(const GlibcPair&) = delete;

    // Converts the whole input; false when glibc refuses any of it.
    bool Convert(Glibc* glibc, const void* in, size_t inLen, std::string& out) {
        m_glibc = glibc;
        // A failed open leaves -1 in m_cd, which is not null, so the open is not tried again and
        // later calls return false at once.
        if (!m_cd) m_cd = glibc->open(m_to, m_from);
        if (m_cd == reinterpret_cast<void*>(-1)) return false;
        // The call with null arguments puts glibc's converter back into its initial state, so
        // nothing left from an earlier, refused character can affect this one.
        glibc->conv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Sized for the single characters passed in here. A result that does not fit makes conv
        // fail, and the function then returns false.
        char buf[16];
        char* ip = static_cast<char*>(const_cast<void*>(in));
        size_t il = inLen;
        char* op = buf;
        size_t ol = sizeof buf;
        // Leftover input counts as refusal too. The string out is assigned only after this check,
        // so it keeps its old content when the function returns false.
        if (glibc->conv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
        out.assign(buf, op - buf);
        return true;
    }

private:
    const char* m_to;
    const char* m_from;
    Glibc* m_glibc = nullptr;
    void* m_cd = nullptr;
};

// Two public names share Euc, so U90 and S90 behave alike from here on.
enum class Cs { KxcKana, KxcAscii, Euc, Sjis, Ucs2, Ucs2Le, Utf8, Jis8 };

// The comparison is exact and case-sensitive: "UTF8" is found, "utf8" is not. A null name counts
// as unknown, and cs is left unset when false is returned.
bool CsFromName(const char* name, Cs* cs) {
    if (!name) return false;
    struct {
        const char* name;
        Cs cs;
    } const names[] = {
        {KCICONV_KXC_KANA, Cs::KxcKana}, {KCICONV_KXC_ASCII, Cs::KxcAscii}, {KCICONV_EUC, Cs::Euc},
        {KCICONV_S90, Cs::Euc},          {KCICONV_SJIS, Cs::Sjis},          {KCICONV_UCS2, Cs::Ucs2},
        {KCICONV_UCS2LE, Cs::Ucs2Le},    {KCICONV_UTF8, Cs::Utf8},          {KCICONV_JIS8, Cs::Jis8}};
    for (const auto& n : names)
        if (std::strcmp(n.name, name) == 0) {
            *cs = n.cs;
            return true;
        }
    return false;
}

// An internal character.
struct Ch {
    enum Kind : uint8_t {
        None,   // consumed without a character (shift byte, dropped code)
        Ank,    // single byte of the Shift-JIS single-byte set
        Main,   // JIS X 0208 code, rows 0x21-0x7E
        Supp,   // EUC supplementary-set code (both bytes 0xA1-0xFE); rows 0xDD-0xF6 are the user area
        Uni,    // a Unicode scalar without another form
        BadSb,  // a single-byte source character without a form anywhere
        BadDb,  // a double-byte one
    };
    Kind kind = None;
    uint32_t v = 0;
};

// Results of a decoder, which iconv maps to error numbers: Incomplete to EINVAL, Invalid to
// EILSEQ, NoConv to ENOCONV. NoConv ends the call even with substitution on; a character that may
// be substituted is returned as Ok with kind BadSb or BadDb instead.
enum class Dec { Ok, Incomplete, Invalid, NoConv };

}  // namespace

struct kciconv_converter {
    Cs from;
    Cs to;
    // All zero until iconv_ext is called, which means no substitution and no skipping of 0x30C0
    // and 0x30C1.
    uint8_t opt[KCICONV_OPT_SIZE] = {};
    bool srcDouble = false;  // KXC source inside a double-byte run
    bool dstDouble = false;  // KXC / JIS target inside a double-byte run
    // Must stay declared before the four pairs. Members are destroyed in reverse order, and the
    // destructor of a pair still calls close through this object.
    Glibc glibc;
    GlibcPair cp932Dec{"UTF-32LE", "CP932"};
    GlibcPair cp932Enc{"CP932", "UTF-32LE"};
    GlibcPair eucDec{"UTF-32LE", "EUC-JP"};
    GlibcPair eucEnc{"EUC-JP", "UTF-32LE"};

    // memcpy because the options sit in a byte array without alignment for int32_t. The value is
    // read in the byte order of the host.
    int32_t OptInt(int at) const {
        int32_t v;
        std::memcpy(&v, opt + at, 4);
        return v;
    }
    bool SubstOn() const { return OptInt(KCICONV_OPT_SUBST_MODE) == KCICONV_SUBST_ON; }
    bool SkipKxc3() const { return OptInt(KCICONV_OPT_KXC_SKIP) == KCICONV_SKIP_3XC0; }
    uint16_t Variant() const { return (from == Cs::KxcKana || to == Cs::KxcKana) ? 1 : 2; }

    // --- Unicode bridges ---------------------------------------------------
    bool UniToCp932(uint32_t u, std::string& out) {
        // Spelled out byte by byte so that the input is UTF-32LE whatever the byte order of the
        // host.
        uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        return cp932Enc.Convert(&glibc, b, 4, out) && !out.empty();
    }
    bool BytesToUni(GlibcPair& pair, const std::string& bytes, uint32_t* u) {
        std::string out;
        // UTF-32 takes four bytes per scalar, so any other length means that the bytes did not map
        // to exactly one character.
        if (!pair.Convert(&glibc, bytes.data(), bytes.size(), out) || out.size() != 4) return false;
        *u = uint8_t(out[0]) | uint8_t(out[1]) << 8 | uint8_t(out[2]) << 16 | uint32_t(uint8_t(out[3])) << 24;
        return true;
    }

    // A Unicode scalar as an internal character (CP932 first, then the
    // supplementary kanji of EUC-JP outside the user rows).
    Ch FromUnicode(uint32_t u) {
        Ch c;
        // ASCII values skip glibc and keep their number, so 0x5C stays 0x5C whatever the charts
        // say about it.
        if (u < 0x80) return {Ch::Ank, u};
        std::string s;
        // For example U+FF71 gives the single byte 0xB1 and becomes Ank, while U+4E9C gives 0x88
        // 0x9F and becomes Main 0x3021.
        if (UniToCp932(u, s)) {
            if (s.size() == 1) return {Ch::Ank, uint8_t(s[0])};
            if (s.size() == 2) return FromSjisPair(uint16_t(uint8_t(s[0]) << 8 | uint8_t(s[1])));
        }
        uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        // Rows from 0xDD up are kept out because a Supp code there stands for the user area and
        // would be turned into a Shift-JIS user code by SjisOf. What fails here stays a plain Uni,
        // which the encoders can still try in their own way.
        if (eucEnc.Convert(&glibc, b, 4, s) && s.size() == 3 && uint8_t(s[0]) == 0x8F && uint8_t(s[1]) < 0xDD)
            return {Ch::Supp, uint32_t(uint8_t(s[1]) << 8 | uint8_t(s[2]))};
        return {Ch::Uni, u};
    }
    // SjisToJis runs on past row 0x7E for the user area. The pair 0xF040 gives 0x7F21; adding 0x5E
    // to the row and setting the high bit of the cell makes it Supp 0xDDA1. SjisOf undoes exactly
    // this shift.
    static Ch FromSjisPair(uint16_t code) {
        uint16_t jis = kxc::SjisToJis(code);
        int row = jis >> 8;
        if (row >= 0x21 && row <= 0x7E) return {Ch::Main, jis};
        return {Ch::Supp, uint32_t(((row + 0x5E) << 8) | ((jis & 0xFF) | 0x80))};
    }
    // An internal character as Unicode; false when it has none.
    bool ToUnicode(const Ch& c, uint32_t* u) {
        std::string s;
        switch (c.kind) {
            case Ch::Ank:
                if (c.v < 0x80) {
                    *u = c.v;
                    return true;
                }
                // The upper half of the single-byte set, such as half-width kana, needs the CP932
                // chart: 0xB1 becomes U+FF71.
                s.assign(1, char(c.v));
                return BytesToUni(cp932Dec, s, u);
            case Ch::Main:
            case Ch::Supp: {
                std::string sj;
                // Main codes and the user area go by way of their Shift-JIS pair. The other
                // supplementary codes have none and fall through to the EUC-JP chart, with 0x8F
                // put in front to select that set.
                if (SjisOf(c, &sj)) return BytesToUni(cp932Dec, sj, u);
                if (c.kind != Ch::Supp) return false;
                s = {char(0x8F), char(c.v >> 8), char(c.v & 0xFF)};
                return BytesToUni(eucDec, s, u);
            }
            case Ch::Uni: *u = c.v; return true;
            default: return false;
        }
    }
    // The Shift-JIS pair of a main-set or user-area code.
    static bool SjisOf(const Ch& c, std::string* out) {
        uint16_t jis;
        if (c.kind == Ch::Main) {
            jis = uint16_t(c.v);
        } else if (c.kind == Ch::Supp && (c.v >> 8) >= 0xDD && (c.v >> 8) <= 0xF6) {
            // Takes the user rows 0xDD-0xF6 back to 0x7F-0x98 and drops the high bit of the cell:
            // 0xDDA1 becomes 0x7F21, which JisToSjis turns into 0xF040.
            jis = uint16_t((((c.v >> 8) - 0x5E) << 8) | (c.v & 0x7F));
        } else {
            return false;
        }
        uint16_t s = kxc::JisToSjis(jis);
        *out = {char(s >> 8), char(s & 0xFF)};
        return true;
    }

    // --- Decoders ----------------------------------------------------------
    Dec Decode(const uint8_t* p, size_t n, size_t* used, Ch* c) {
        switch (from) {
            case Cs::KxcKana:
            case Cs::KxcAscii: return DecodeKxc(p, n, used, c);
            case Cs::Euc: return DecodeEuc(p, n, used, c);
            case Cs::Sjis: return DecodeSjis(p, n, used, c);
            case Cs::Ucs2:
            case Cs::Ucs2Le: {
                if (n < 2) return Dec::Incomplete;
                // The byte order comes only from the code-set name. A byte order mark is not
                // looked for and is handled like any other character.
                uint32_t u = from == Cs::Ucs2 ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
                *used = 2;
                // UCS-2 has no surrogate pairs, so half of one is invalid input here, not the
                // start of a longer character.
                if (u >= 0xD800 && u <= 0xDFFF) return Dec::Invalid;
                *c = FromUnicode(u);
                return Dec::Ok;
            }
            case Cs::Utf8: return DecodeUtf8(p, n, used, c);
            case Cs::Jis8: return Dec::Invalid;
        }
        return Dec::Invalid;
    }
    Dec DecodeKxc(const uint8_t* p, size_t n, size_t* used, Ch* c) {
        // Shift bytes are tested before anything else, so 0x29 can end a double-byte run. They
        // produce no character: 0x28 starts a run, 0x29 ends it, and repeating one changes
        // nothing.
        if (p[0] == 0x28 || p[0] == 0x29) {
            srcDouble = p[0] == 0x28;
            *used = 1;
            *c = {};
            return Dec::Ok;
        }
        // Inside a run a zero byte is still read as a single byte, and the run goes on after it.
        if (!srcDouble || p[0] == 0) {
            // 0xFF in the chart marks a byte without a character. It becomes BadSb and carries the
            // source byte, so that iconv can substitute for it.
            uint8_t s = kxc::EbcdicTable(Variant())[p[0]];
            *used = 1;
            *c = s == 0xFF ? Ch{Ch::BadSb, p[0]} : Ch{Ch::Ank, s};
            return Dec::Ok;
        }
        if (n < 2) return Dec::Incomplete;
        uint16_t code = uint16_t(p[0] << 8 | p[1]);
        // Without the skip option these two codes fail outright, even when substitution is on,
        // because NoConv never reaches Substitute. With it they are consumed as None and not
        // counted as replaced.
        if (code == 0x30C0 || code == 0x30C1) {
            if (!SkipKxc3()) return Dec::NoConv;
            *used = 2;
            *c = {};
            return Dec::Ok;
        }
        *used = 2;
        // The double-byte space lies outside the range tested next, so it has to be taken out
        // first.
        if (code == 0x4040) {
            *c = {Ch::Main, 0x2121};
            return Dec::Ok;
        }
        if (p[0] < 0x41 || p[0] == 0xFF || p[1] < 0xA1 || p[1] == 0xFF) return Dec::Invalid;
        uint16_t t;
        // The charts hold the exceptions and go before the row arithmetic. 0x76A7, for instance,
        // comes out as EUC 0xA2CC, where the arithmetic would have given 0xF7A7.
        if (kxc::Lookup(kxc::kKxcToJis, code, &t)) {
            *c = {Ch::Main, t};
        } else if (kxc::Lookup(kxc::kKxcToEucMain, code, &t)) {
            *c = {Ch::Main, uint32_t(t & 0x7F7F)};
        } else if (kxc::Lookup(kxc::kKxcToEucSupp, code, &t)) {
            *c = {Ch::Supp, t};
        } else {
            int r = p[0];
            // These ranges belong to the supplementary set; the remaining rows go to the main set.
            // The test uses the KXC code, so it must come before r is changed.
            bool supp = (code >= 0x41A1 && code <= 0x75FE) || (code >= 0x79A1 && code <= 0xA0FE) ||
                        (code >= 0xF8A1 && code <= 0xF8FE);
            // Well-formed pairs in rows without characters. BadDb, unlike Invalid, lets the
            // caller's substitute take their place.
            if (r == 0xF7 || r == 0xF9) {
                *c = {Ch::BadDb, code};
                return Dec::Ok;
            }
            // Moves the KXC rows onto EUC rows: 0x41-0x75 to 0xA1-0xD5, 0x76-0x78 to 0xF7-0xF9,
            // 0x79-0xA0 to 0xD6-0xFD, and 0xF8 to 0xFE. The rest keep their number. So 0x80A1
            // becomes 0xDDA1, the first user code. EncodeKxc holds the inverse, and the two must
            // be changed together.
            if (r <= 0x75)
                r += 0x60;
            else if (r <= 0x78)
                r += 0x81;
            else if (r <= 0xA0)
                r += 0x5D;
            else if (r == 0xF8)
                r = 0xFE;
            uint32_t euc = uint32_t(r << 8 | p[1]);
            *c = supp ? Ch{Ch::Supp, euc} : Ch{Ch::Main, euc & 0x7F7F};
        }
        return Dec::Ok;
    }
    Dec DecodeEuc(const uint8_t* p, size_t n, size_t* used, Ch* c) {
        uint8_t b = p[0];
        if (b < 0x80) {
            *used = 1;
            *c = {Ch::Ank, b};
            return Dec::Ok;
        }
        // 0x8E introduces one half-width kana. The prefix is dropped, since the second byte
        // already is its Shift-JIS code.
        if (b == 0x8E) {
            if (n < 2) return Dec::Incomplete;
            if (p[1] < 0xA1 || p[1] > 0xDF) return Dec::Invalid;
            *used = 2;
            *c = {Ch::Ank, p[1]};
            return Dec::Ok;
        }
        // The supplementary set keeps its high bits in Ch, while the main set below loses them:
        // 0xB0A1 is stored as 0x3021.
        if (b == 0x8F) {
            if (n < 3) return Dec::Incomplete;
            if (p[1] < 0xA1 || p[1] == 0xFF || p[2] < 0xA1 || p[2] == 0xFF) return Dec::Invalid;
            *used = 3;
            *c = {Ch::Supp, uint32_t(p[1] << 8 | p[2])};
            return Dec::Ok;
        }
        if (b < 0xA1 || b == 0xFF) return Dec::Invalid;
        if (n < 2) return Dec::Incomplete;
        if (p[1] < 0xA1 || p[1] == 0xFF) return Dec::Invalid;
        *used = 2;
        *c = {Ch::Main, uint32_t((b << 8 | p[1]) & 0x7F7F)};
        return Dec::Ok;
    }
    Dec DecodeSjis(const uint8_t* p, size_t n, size_t* used, Ch* c) {
        if (!kxc::IsSjisLead(p[0])) {
            *used = 1;
            *c = {Ch::Ank, p[0]};
            return Dec::Ok;
        }
        if (n < 2) return Dec::Incomplete;
        if (!kxc::IsSjisTrail(p[1])) return Dec::Invalid;
        *used = 2;
        uint16_t code = uint16_t(p[0] << 8 | p[1]);
        // Tried through Unicode first. Only when the chart has no character for the pair is it
        // treated like the other pairs below.
        if (p[0] >= 0xFA) {
            // The IBM extension rows carry real characters in CP932, not user codes.
            uint32_t u;
            std::string s = {char(p[0]), char(p[1])};
            if (BytesToUni(cp932Dec, s, &u)) {
                *c = {Ch::Uni, u};
                return Dec::Ok;
            }
        }
        *c = FromSjisPair(code);
        return Dec::Ok;
    }
    Dec DecodeUtf8(const uint8_t* p, size_t n, size_t* used, Ch* c) {
        uint32_t u;
        size_t len;
        if (p[0] < 0x80) {
            u = p[0];
            len = 1;
        } else if ((p[0] & 0xE0) == 0xC0) {
            u = p[0] & 0x1F;
            len = 2;
        } else if ((p[0] & 0xF0) == 0xE0) {
            u = p[0] & 0x0F;
            len = 3;
        } else if ((p[0] & 0xF8) == 0xF0) {
            u = p[0] & 0x07;
            len = 4;
        } else {
            return Dec::Invalid;
        }
        // The length comes from the lead byte alone, and a short rest is reported as incomplete so
        // that the caller can supply more. For 0xE4 0xBA 0x9C the loop below goes from 0x4 to
        // 0x13A to 0x4E9C.
        if (n < len) return Dec::Incomplete;
        for (size_t i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80) return Dec::Invalid;
            u = (u << 6) | (p[i] & 0x3F);
        }
        // Smallest value allowed for each length, indexed by len. It refuses overlong forms: 0xC0
        // 0x80 decodes to 0, which is below 0x80.
        static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (u < kMin[len] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return Dec::Invalid;
        *used = len;
        *c = FromUnicode(u);
        return Dec::Ok;
    }

    // --- Encoders: the bytes of one character, false when it has no form ----
    bool Encode(const Ch& c, std::string& out) {
        out.clear();
        switch (to) {
            case Cs::KxcKana:
            case Cs::KxcAscii: return EncodeKxc(c, out);
            case Cs::Euc: return EncodeEuc(c, out);
            case Cs::Sjis: return EncodeSjis(c, out);
            case Cs::Ucs2:
            case Cs::Ucs2Le: {
                uint32_t u;
                // Characters above 0xFFFF have no form in UCS-2; surrogate pairs are not written.
                // They end in a substitute or in ENOCONV.
                if (!ToUnicode(c, &u) || u > 0xFFFF) return false;
                out =
                    to == Cs::Ucs2 ? std::string{char(u >> 8), char(u)} : std::string{char(u), char(u >> 8)};
                return true;
            }
            case Cs::Utf8: {
                uint32_t u;
                if (!ToUnicode(c, &u)) return false;
                if (u < 0x80) {
                    out = {char(u)};
                } else if (u < 0x800) {
                    out = {char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))};
                } else if (u < 0x10000) {
                    out = {char(0xE0 | u >> 12), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
                } else {
                    out = {char(0xF0 | u >> 18), char(0x80 | ((u >> 12) & 0x3F)),
                           char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
                }
                return true;
            }
            case Cs::Jis8: return EncodeJis(c, out);
        }
        return false;
    }
    bool EncodeSjis(const Ch& c, std::string& out) {
        if (c.kind == Ch::Ank) {
            out = {char(c.v)};
            return true;
        }
        if (SjisOf(c, &out)) return true;
        uint32_t u;
        // The last resort goes through Unicode, for supplementary kanji or scalars that CP932 may
        // hold under a code of its own.
        if ((c.kind == Ch::Supp || c.kind == Ch::Uni) && ToUnicode(c, &u) && UniToCp932(u, out)) return true;
        return false;
    }
    bool EncodeEuc(const Ch& c, std::string& out) {
        switch (c.kind) {
            case Ch::Ank:
                if (c.v < 0x80) {
                    out = {char(c.v)};
                } else if (c.v >= 0xA1 && c.v <= 0xDF) {
                    out = {char(0x8E), char(c.v)};
                } else {
                    return false;
                }
                return true;
            case Ch::Main: out = {char((c.v >> 8) | 0x80), char((c.v & 0xFF) | 0x80)}; return true;
            case Ch::Supp: out = {char(0x8F), char(c.v >> 8), char(c.v & 0xFF)}; return true;
            case Ch::Uni: {
                uint8_t b[4] = {uint8_t(c.v), uint8_t(c.v >> 8), uint8_t(c.v >> 16), uint8_t(c.v >> 24)};
                std::string s;
                if (!eucEnc.Convert(&glibc, b, 4, s)) return false;
                // Accepts a two-byte form or a supplementary code below the user rows, the same
                // limit that FromUnicode applies.
                if (s.size() == 2 || (s.size() == 3 && uint8_t(s[0]) == 0x8F && uint8_t(s[1]) < 0xDD)) {
                    out = s;
                    return true;
                }
                return false;
            }
            default: return false;
        }
    }
    bool EncodeKxc(const Ch& c, std::string& out) {
        uint16_t code, t;
        if (c.kind == Ch::Ank) {
            uint8_t e = kxc::SjisToEbcdicTable(Variant())[c.v & 0xFF];
            // Tested before the shift is written, so a failure leaves an open double-byte run as
            // it was.
            if (e == 0xFF) return false;
            if (dstDouble) out.push_back(0x29);
            dstDouble = false;
            out.push_back(char(e));
            return true;
        }
        if (c.kind == Ch::Main) {
            // The charts come first, as in DecodeKxc, because the arithmetic below holds only for
            // codes they do not list.
            if (kxc::Lookup(kxc::kJisToKxc, uint16_t(c.v), &t)) {
                code = t;
            } else if (kxc::Lookup(kxc::kEucMainToKxc, uint16_t(c.v | 0x8080), &t)) {
                code = t;
            } else {
                uint32_t euc = c.v | 0x8080;
                int r = euc >> 8;
                if (euc == 0xA1A1) {
                    code = 0x4040;
                } else {
                    // Inverse of the main-set move in DecodeKxc: rows 0xF7-0xF9 return to
                    // 0x76-0x78, and the others already equal their KXC row.
                    if (r >= 0xF7 && r <= 0xF9) r -= 0x81;
                    code = uint16_t(r << 8 | (euc & 0xFF));
                }
            }
        } else if (c.kind == Ch::Supp) {
            if (kxc::Lookup(kxc::kEucSuppToKxc, uint16_t(c.v), &t)) {
                code = t;
            } else {
                // Inverse of the supplementary move: rows up to 0xD5 drop by 0x60, rows up to 0xFD
                // by 0x5D, and 0xFE becomes 0xF8. Supp 0xDDA1 gives 0x80A1 this way.
                int r = c.v >> 8;
                if (r <= 0xD5)
                    r -= 0x60;
                else if (r <= 0xFD)
                    r -= 0x5D;
                else
                    r = 0xF8;
                code = uint16_t(r << 8 | (c.v & 0xFF) | 0x80);
            }
        } else if (c.kind == Ch::Uni) {
            // Gives the scalar another chance at a chart code. The recursion is one level deep,
            // because a result that is still Uni is refused first.
            Ch m = FromUnicode(c.v);
            if (m.kind == Ch::Uni) return false;
            return EncodeKxc(m, out);
        } else {
            return false;
        }
        // The shift byte goes out only on entering a run, so consecutive double-byte characters
        // share one 0x28. The end of the input does not close the run; that takes a flush call.
        if (!dstDouble) out.push_back(0x28);
        dstDouble = true;
        out.push_back(char(code >> 8));
        out.push_back(char(code & 0xFF));
        return true;
    }
    bool EncodeJis(const Ch& c, std::string& out) {
        if (c.kind == Ch::Ank) {
            // Leaves the kanji set before a single byte. Half-width kana need no escape of their
            // own, as they are written as 8-bit codes.
            if (dstDouble) out = "\x1B(B";
            dstDouble = false;
            out.push_back(char(c.v));
            return true;
        }
        uint16_t jis;
        if (c.kind == Ch::Main) {
            jis = uint16_t(c.v);
        } else if (c.kind == Ch::Supp && (c.v >> 8) >= 0xDD && (c.v >> 8) <= 0xF6) {
            jis = uint16_t((((c.v >> 8) - 0xDD) << 8) | (c.v & 0x7F));  // user rows 0x00-0x19
        } else {
            return false;
        }
        if (!dstDouble) out = "\x1B$B";
        dstDouble = true;
        out.push_back(char(jis >> 8));
        out.push_back(char(jis & 0xFF));
        return true;
    }

    // The substitute of a character without a form, or false without substitution.
    // Whether a substitute is a character of the target code at all.
    bool SubstValid(bool single) const {
        uint8_t a = opt[KCICONV_OPT_FULL_SUBST], b = opt[KCICONV_OPT_FULL_SUBST + 1];
        switch (to) {
            // The JIS target takes no single-byte substitute at all, so a single-byte character
            // without a form fails there even with substitution on.
            case Cs::Jis8: return !single && a >= 0x21 && a <= 0x7E && b >= 0x21 && b <= 0x7E;
            case Cs::Sjis:
                return single ? !kxc::IsSjisLead(opt[KCICONV_OPT_HALF_SUBST])
                              : kxc::IsSjisLead(a) && kxc::IsSjisTrail(b);
            case Cs::Euc:
                return single ? opt[KCICONV_OPT_HALF_SUBST] < 0x80 : a >= 0xA1 && a <= 0xFE && b >= 0xA1;
            case Cs::KxcKana:
            case Cs::KxcAscii:
                return single || (a == 0x40 && b == 0x40) ||
                       (a >= 0x41 && a <= 0xFE && b >= 0xA1 && b <= 0xFE);
            default: return true;
        }
    }

    bool Substitute(const Ch& c, std::string& out) {
        if (!SubstOn()) return false;
        // Chooses between the one-byte and the two-byte substitute by the width of the lost
        // character. For a bare scalar that means Latin-1 or the half-width kana U+FF61-U+FF9F;
        // other scalars get the double-byte one.
        bool single = c.kind == Ch::Ank || c.kind == Ch::BadSb ||
                      (c.kind == Ch::Uni && (c.v < 0x100 || (c.v >= 0xFF61 && c.v <= 0xFF9F)));
        // Checked before any output or change of state, so a refused substitute leaves dstDouble
        // alone.
        if (!SubstValid(single)) return false;
        out.clear();
        bool kxcTarget = to == Cs::KxcKana || to == Cs::KxcAscii;
        if (single) {
            if (kxcTarget && dstDouble) {
                out.push_back(0x29);
                dstDouble = false;
            }
            // Widens the one-byte substitute to a UCS-2 unit: '?' becomes 0x00 0x3F here and 0x3F
            // 0x00 for the little-endian target. The double-byte substitute is written as it
            // stands in the block, so it must already be in the target's byte order.
            if (to == Cs::Ucs2) out.push_back(0);
            out.push_back(char(opt[KCICONV_OPT_HALF_SUBST]));
            if (to == Cs::Ucs2Le) out.push_back(0);
        } else {
            if (kxcTarget && !dstDouble) {
                out.push_back(0x28);
                dstDouble = true;
            }
            out.push_back(char(opt[KCICONV_OPT_FULL_SUBST]));
            out.push_back(char(opt[KCICONV_OPT_FULL_SUBST + 1]));
        }
        return true;
    }

    // Closing shift of the target, then a fresh state.
    std::string Close() {
        std::string s;
        if (dstDouble && (to == Cs::KxcKana || to == Cs::KxcAscii)) s = "\x29";
        if (dstDouble && to == Cs::Jis8) s = "\x1B(B";
        return s;
    }
};

extern "C" {

kciconv_t iconv_open(const char* tocode, const char* fromcode) {
    Cs from, to;
    // JIS with escape sequences has an encoder but no decoder, so it is refused as a source here.
    if (!CsFromName(fromcode, &from) || !CsFromName(tocode, &to) || from == Cs::Jis8) {
        Fail(KCICONV_ENOTSUP);
        return KCICONV_INVALID;
    }
    auto* cd = new (std::nothrow) kciconv_converter;
    if (cd) {
        cd->from = from;
        cd->to = to;
    }
    if (!cd) {
        Fail(KCICONV_ENOMEM);
        return KCICONV_INVALID;
    }
    // Binding happens for every converter, even for pairs that may never need glibc. The glibc
    // converters themselves are opened later, on first use.
    if (!cd->glibc.Bind()) {
        delete cd;
        Fail(KCICONV_ENOTSUP);
        return KCICONV_INVALID;
    }
    return cd;
}

int iconv_ext(kciconv_t cd, const void* optionBlock) {
    if (!cd || cd == KCICONV_INVALID) return Fail(KCICONV_EBADF);
    if (!optionBlock) return Fail(KCICONV_EINVAL);
    // Copies the full block, so the caller may free it afterwards. A second call replaces all
    // options and leaves the shift state as it is.
    std::memcpy(cd->opt, optionBlock, KCICONV_OPT_SIZE);
    return 0;
}

long iconv(kciconv_t cd, char** in, size_t* inleft, char** out, size_t* outleft) {
    if (!cd || cd == KCICONV_INVALID) return Fail(KCICONV_EBADF);
    // Flush call. Without an output area the open run is dropped silently and only the state is
    // reset.
    if (!in || !*in || !inleft) {
        std::string tail = cd->Close();
        if (out && *out && outleft) {
            // Returns before the reset, so the flush can be repeated with more room and still
            // writes the closing shift.
            if (tail.size() > *outleft) return Fail(KCICONV_E2BIG);
            std::memcpy(*out, tail.data(), tail.size());
            *out += tail.size();
            *outleft -= tail.size();
        }
        cd->srcDouble = cd->dstDouble = false;
        return 0;
    }
    if (!out || !*out || !outleft) return Fail(KCICONV_EINVAL);
    long irreversible = 0;
    std::string bytes;
    while (*inleft > 0) {
        const auto* p = reinterpret_cast<const uint8_t*>(*in);
        size_t used = 0;
        Ch c;
        // Decode and Encode change the shift states before it is known whether the bytes fit. Each
        // step must take effect as a whole or not at all, so both states are saved for the failure
        // paths below.
        bool srcState = cd->srcDouble, dstState = cd->dstDouble;
        switch (cd->Decode(p, *inleft, &used, &c)) {
            case Dec::Ok: break;
            // Input and output pointers have moved only past finished characters. The caller can
            // keep the remaining bytes, append more and call again.
            case Dec::Incomplete: return Fail(KCICONV_EINVAL);
            case Dec::Invalid: return Fail(KCICONV_EILSEQ);
            case Dec::NoConv: return Fail(KCICONV_ENOCONV);
        }
        bool substituted = false;
        // None stands for a shift byte or a dropped code: nothing is encoded, but the input still
        // advances. The buffer is cleared for it because it may hold the previous character.
        if (c.kind != Ch::None && !cd->Encode(c, bytes)) {
            if (!cd->Substitute(c, bytes)) {
                cd->srcDouble = srcState;
                cd->dstDouble = dstState;
                return Fail(KCICONV_ENOCONV);
            }
            substituted = true;
        } else if (c.kind == Ch::None) {
            bytes.clear();
        }
        // With two bytes left, the first kanji of a KXC run needs three including 0x28. Restoring
        // dstDouble to false makes the next call write that 0x28 again; otherwise the pair would
        // follow without its shift.
        if (bytes.size() > *outleft) {
            cd->srcDouble = srcState;
            cd->dstDouble = dstState;
            return Fail(KCICONV_E2BIG);
        }
        std::memcpy(*out, bytes.data(), bytes.size());
        *out += bytes.size();
        *outleft -= bytes.size();
        *in += used;
        *inleft -= used;
        // Counted only after the substitute has been written. A call that fails later returns -1,
        // and its count is not reported.
        if (substituted) ++irreversible;
    }
    return irreversible;
}

int iconv_error(void) {
    return t_lastError;
}

int iconv_close(kciconv_t cd) {
    if (!cd || cd == KCICONV_INVALID) return Fail(KCICONV_EBADF);
    // Also closes whatever glibc converters were opened, through the destructors of the pairs. An
    // open run is not flushed, so the closing shift has to be fetched beforehand.
    delete cd;
    return 0;
}

}  // extern "C"
