// Tokens of the COBOL text after reference-format handling, the pool that
// holds their text, and diagnostics.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/kcobolc/block_allocator.h"
#include "outside/kcobolc/sai_model.h"

namespace outside::kcobolc {

// Exec: an EXEC block (text: SQL, CICS, ...), HostVar: a host variable of
// it, ExecEnd: its END-EXEC.
enum class TokKind : uint8_t { Word, Literal, Period, LParen, RParen, Operator, Exec, HostVar, ExecEnd };

// Word classes (Token::wordClass bits).
namespace wc {
constexpr uint8_t Verb = 0x01, Keyword = 0x02, DataClause = 0x04, Figurative = 0x08, ReportClause = 0x10,
                  Structure = 0x20,  // words that begin or end a unit or division
    Lexer = 0x40;                    // words the reading of the text acts on (COPY, PIC, EXEC, ...)
}

// True when s equals the literal w.
template <size_t N>
[[gnu::always_inline]] inline bool Eq(std::string_view s, const char (&w)[N]) {
    return s.size() == N - 1 && std::memcmp(s.data(), w, N - 1) == 0;
}

// A literal's prefix ("", "X", "N", "NX", "NC", "Z", "B", "G", "H"), kept small.
struct LitPrefix {
    char c[2] = {0, 0};
    uint8_t n = 0;
    LitPrefix& operator=(std::string_view s) {
        n = static_cast<uint8_t>(s.size() < 2 ? s.size() : 2);
        for (uint8_t i = 0; i < n; ++i) c[i] = s[i];
        return *this;
    }
    operator std::string_view() const { return {c, n}; }
    bool operator==(std::string_view s) const { return std::string_view(*this) == s; }
    bool operator==(const LitPrefix& o) const { return std::string_view(*this) == std::string_view(o); }
};

struct Token {
    TokKind kind = TokKind::Word;
    bool numeric = false;   // a word that is a numeric literal
    char quote = '"';       // literal delimiter; 'p' on a word that a quote follows at once
    uint8_t wordClass = 0;  // wc bits of a word
    uint8_t hostUse = 0;    // HostVar: 1 referenced, 2 modified
    LitPrefix prefix;       // of a literal
    SaiPlace place;
    std::string_view text;   // literal: contents without quotes; others: as written
    std::string_view upper;  // ASCII upper case of text (words and operators)
    // Comparisons with a literal of known length compile to a few instructions.
    template <size_t N>
    [[gnu::always_inline]] bool isWord(const char (&w)[N]) const {
        return kind == TokKind::Word && upper.size() == N - 1 && std::memcmp(upper.data(), w, N - 1) == 0;
    }
    bool isWord(std::string_view w) const { return kind == TokKind::Word && upper == w; }
};

// Owns the bytes that token texts point into, for as long as the tokens
// live: texts are copied one after another into blocks that never move, and
// a file's text gets a block of its own. No text is an allocation of its own.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;
    ~TextPool() {
        for (const Block& b : m_blocks) FreeBlock(b.p, b.size);
    }
    std::string_view keep(std::string_view s) {
        if (s.size() > static_cast<size_t>(m_end - m_next)) [[unlikely]]
            return keepLarge(s);
        char* at = m_next;
        if (!s.empty()) std::memcpy(at, s.data(), s.size());
        m_next += s.size();
        return {at, s.size()};
    }
    // n bytes of a block of their own; grow(p, n) gives a larger block in
    // place of p with the same first bytes.
    char* block(size_t n) {
        m_blocks.push_back({static_cast<char*>(AllocateBlock(n)), n});
        return m_blocks.back().p;
    }
    char* grow(const char* p, size_t n) {
        for (Block& b : m_blocks) {
            if (b.p != p) continue;
            char* q = static_cast<char*>(AllocateBlock(n));
            std::memcpy(q, b.p, b.size < n ? b.size : n);
            FreeBlock(b.p, b.size);
            b = {q, n};
            return q;
        }
        return block(n);
    }

private:
    static constexpr size_t kChunk = 64 * 1024;
    struct Block {
        char* p;
        size_t size;
    };
    std::string_view keepLarge(std::string_view s) {
        if (s.size() >= kChunk / 4) {
            char* at = block(s.size());
            std::memcpy(at, s.data(), s.size());
            return {at, s.size()};
        }
        m_next = block(kChunk);
        m_end = m_next + kChunk;
        return keep(s);
    }
    std::vector<Block> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

using TokenList = std::vector<Token, BlockAllocator<Token>>;

enum class RefFormat : uint8_t { Fixed = 1, Free = 2, Variable = 4 };

struct Diagnostic {
    char severity = 'E';  // 'W' warning, 'E' error, 'S' severe (analysis stopped)
    SaiPlace place;
    std::string message;
};

class Diagnostics {
public:
    void add(char sev, SaiPlace place, std::string msg) {
        if (m_list.size() > kLimit) return;
        if (m_list.size() == kLimit) {
            sev = 'E';
            msg = "too many diagnostics: the analysis stops here";
        }
        m_list.push_back({sev, place, std::move(msg)});
    }
    const std::vector<Diagnostic>& list() const { return m_list; }
    bool hasErrors() const {
        for (const auto& d : m_list)
            if (d.severity != 'W') return true;
        return false;
    }
    bool hasSevere() const {
        for (const auto& d : m_list)
            if (d.severity == 'S') return true;
        return false;
    }
    // Limits runaway input (a binary file read as text).
    bool tooMany() const { return m_list.size() > kLimit; }

private:
    static constexpr size_t kLimit = 1000;
    std::vector<Diagnostic> m_list;
};

}  // namespace outside::kcobolc
