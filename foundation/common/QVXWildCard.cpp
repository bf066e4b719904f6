// Wildcard matcher: one walk over the pattern collecting literal runs, with a
// single retry point for a "?" that follows a literal searched after a star.
#include "foundation/common/QVXWildCard.h"

#include <cstring>
#include <string_view>

#include "platform/text/sjis.h"

namespace {

using platform::text::NextChar;

// Matches by collecting literal runs from the pattern and, at each wildcard or at the pattern's
// end, comparing the run with the text or searching for it after a star. WildCdChk does this in
// passes, each restarting from a remembered position, and WildCdChkEx accepts a text that any
// pattern in its list matches.
bool RunEquals(std::string_view text, size_t t, std::string_view lit, bool ignoreCase) {
    std::string_view run = text.substr(t, lit.size());
    return ignoreCase ? platform::text::CompareNoCase(run, lit) == 0 : run == lit;
}

}  // namespace

extern "C" int WildCdChk(const char* pattern, const char* text, int ignoreCase) {
    // Null counts as empty, and an empty pattern matches only an empty text.
    const std::string_view pat(pattern ? pattern : "");
    const std::string_view txt(text ? text : "");
    const bool noCase = ignoreCase != 0;

    // P and T are the next bytes of pattern and text. L counts the literal bytes just before P
    // that are still unmatched, and S says that a star precedes them.
    size_t P = 0, T = 0, L = 0;
    bool S = false;
    struct Retry {
        size_t t, p, l;
    } R{};

    auto remaining = [&] { return txt.size() - T; };
    auto literal = [&] { return pat.substr(P - L, L); };

    for (;;) {
        // A new pass: the retry point of the previous pass is forgotten.
        bool retry = false;
        bool setInPass = false;
        while (!retry) {
            if (P >= pat.size()) {
                if (L > 0) {
                    if (remaining() < L) return 0;
                    // After a star the final literal must end the text: for "*.cbl" and "a.b.cbl",
                    // T jumps to 3.
                    if (S) T = txt.size() - L;
                    if (remaining() == L) return RunEquals(txt, T, literal(), noCase) ? 1 : 0;
                } else if (S || T >= txt.size()) {
                    return 1;
                }
                if (!setInPass) return 0;
                retry = true;
                break;
            }
            const char c = pat[P];
            if (c != '*' && c != '?') {
                size_t next = NextChar(pat, P);
                L += next - P;
                P = next;
                continue;
            }
            if (L > 0) {
                if (S) {
                    while (remaining() >= L && !RunEquals(txt, T, literal(), noCase)) T = NextChar(txt, T);
                    if (remaining() < L) return 0;
                    if (c == '?') {
                        if (!setInPass) {
                            // The first hit may be the wrong one. For "*a?c" and "abaxc" the "a"
                            // at 0 fails, and the retry finds the one at 2.
                            R = {T, P, L};
                            setInPass = true;
                        }
                        S = false;
                    }
                    T += L;
                    L = 0;
                } else {
                    if (remaining() < L) return 0;
                    if (RunEquals(txt, T, literal(), noCase)) {
                        T += L;
                        L = 0;
                    } else {
                        if (remaining() <= L || !setInPass) return 0;
                        retry = true;
                        break;
                    }
                }
            }
            if (c == '*') {
                S = true;
                ++P;
            } else {
                if (T >= txt.size()) return 0;
                T = NextChar(txt, T);
                ++P;
            }
        }
        // Retry: search the literal again from one character after the point.
        T = NextChar(txt, R.t);
        // Resumes at the "?" with its literal pending again. T starts beyond the old point each
        // time, so the passes come to an end.
        P = R.p;
        L = R.l;
        S = true;
    }
}

int WildCdChkEx(const std::vector<std::string>& patterns, const char* text, int ignoreCase) {
    for (const std::string& p : patterns)
        if (WildCdChk(p.c_str(), text, ignoreCase)) return 1;
    return 0;
}
