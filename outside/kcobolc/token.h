// Tokens of the COBOL text after reference-format handling, and diagnostics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outside/kcobolc/sai_model.h"

namespace outside::kcobolc {

enum class TokKind : uint8_t { Word, Literal, Period, LParen, RParen, Operator, PseudoEnd };

struct Token {
    TokKind kind = TokKind::Word;
    bool numeric = false;  // a word that is a numeric literal
    std::string text;      // literal: contents without quotes; others: as written
    std::string upper;     // ASCII upper case of text (words and operators)
    std::string prefix;    // literal prefix: "", "X", "N", "NX", "Z", "B", "G"
    char quote = '"';
    SaiPlace place;
    bool isWord(const char* w) const { return kind == TokKind::Word && upper == w; }
};

enum class RefFormat : uint8_t { Fixed = 1, Variable = 2, Free = 3 };

struct Diagnostic {
    char severity = 'E';  // 'W' warning, 'E' error, 'S' severe (analysis stopped)
    SaiPlace place;
    std::string message;
};

class Diagnostics {
public:
    void add(char sev, SaiPlace place, std::string msg) { m_list.push_back({sev, place, std::move(msg)}); }
    const std::vector<Diagnostic>& list() const { return m_list; }
    bool hasErrors() const {
        for (const auto& d : m_list)
            if (d.severity != 'W') return true;
        return false;
    }
    // Limits runaway input (a binary file read as text).
    bool tooMany() const { return m_list.size() > 1000; }

private:
    std::vector<Diagnostic> m_list;
};

}  // namespace outside::kcobolc
