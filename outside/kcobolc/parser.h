// Recursive-descent parser of the COBOL divisions: turns the expanded token
// stream into the facts of a .sai (units, files, data items, procedures, uses).
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "outside/kcobolc/name_table.h"
#include "outside/kcobolc/token.h"

namespace outside::kcobolc {

class Parser {
public:
    // defaultLinkage: the calling convention (Linkage) of programs, entries
    // and CALLs that name none.
    Parser(const TokenList& tokens, SaiData& data, Diagnostics& diags, uint8_t defaultLinkage = 1);
    void parse();

private:
    // Token access.
    const Token& cur() const { return at(m_pos); }
    const Token& at(size_t i) const { return i < m_count ? m_first[i] : m_eof; }
    bool eof() const { return m_pos >= m_count; }
    template <size_t N>
    [[gnu::always_inline]] bool is(const char (&w)[N], size_t ahead = 0) const {
        return at(m_pos + ahead).isWord(w);
    }
    bool is(std::string_view w, size_t ahead = 0) const { return at(m_pos + ahead).isWord(w); }
    bool isPeriod(size_t ahead = 0) const { return at(m_pos + ahead).kind == TokKind::Period; }
    template <size_t N>
    [[gnu::always_inline]] bool accept(const char (&w)[N]) {
        if (!cur().isWord(w)) return false;
        ++m_pos;
        return true;
    }
    void expectPeriod(const char* after);
    void skipToPeriod();
    void warn(const std::string& msg) { m_diags.add('W', cur().place, msg); }
    void error(const std::string& msg) { m_diags.add('E', cur().place, msg); }

    // Structure.
    // Asked at nearly every token: most are told from their word class at once.
    bool atUnitStart() const { return (cur().wordClass & wc::Structure) && unitStartHere(); }
    bool atEndMarker() const { return (cur().wordClass & wc::Structure) && endMarkerHere(); }
    bool unitStartHere() const;
    bool endMarkerHere() const;
    bool atDivision(const char* name) const;
    bool nestedFollows(int32_t unit) const;
    void execBlock(int32_t unit);
    void unparsable(const char* where);
    void unit(int32_t parent, uint8_t level);
    int32_t unitHead(int32_t parent, uint8_t level);
    void identificationParagraphs();
    void environmentDivision(int32_t unit);
    void repository(int32_t unit);
    void selectClause(int32_t unit);
    void dataDivision(int32_t unit);
    void fileDescription(int32_t unit, int32_t file);
    // Whether a COPY statement whose member was not found lies between the places.
    bool missingCopyBetween(SaiPlace from, SaiPlace to) const;
    int32_t reportDescription(int32_t unit);
    void communicationDescription(int32_t unit, std::vector<int32_t>& stack);
    void dataEntry(int32_t unit, Section section, int32_t file, std::vector<int32_t>& stack);
    bool valueClause(SaiItem& item);
    void procedureDivision(int32_t unit);
    void statements(int32_t unit);
    void endMarker(int32_t unit);

    // Procedure details.
    void collectLabels(NameTable<bool>& names) const;
    // returningUse: the use kind of the RETURNING item, 0 when the phrase
    // is not allowed.
    std::vector<SaiParam> parameters(int32_t unit, uint8_t returningUse);
    uint8_t linkagePhrase();
    int32_t identifier(int32_t unit, uint8_t useKind, bool record = true);
    int32_t findFile(int32_t unit, std::string_view upper) const;
    int32_t findItem(int32_t unit, std::string_view upper, const std::vector<std::string>& quals) const;
    // The item's groups (or its file) hold the qualifiers, innermost first.
    bool isQualifiedBy(int32_t item, const std::vector<std::string>& quals) const;
    void resolveAfterUnit(int32_t unit);
    bool isVerb(const Token& t) const;

    const TokenList& m_toks;
    // The tokens, looked at several times for each: the list never changes
    // while it is parsed, and its size is not worked out each time.
    const Token* const m_first = m_toks.data();
    const size_t m_count = m_toks.size();
    SaiData& m_data;
    Diagnostics& m_diags;
    size_t m_pos = 0;
    Token m_eof;
    uint8_t m_defaultLinkage;
    int32_t m_label = -1;                    // label whose body is being read
    NameTable<bool> m_labelNames;            // upper case, the tokens' texts
    std::vector<uint32_t> m_sentenceStarts;  // the token after each period
    // The upper-case name of each label, and of each PERFORM's target and
    // THRU with their section qualifiers (views of token texts).
    std::vector<std::string_view> m_labelUpper;
    struct PerformNames {
        std::string_view target, targetOf, thru, thruOf;
    };
    std::vector<PerformNames> m_performNames;
    // The IN/OF qualifiers (upper case) of each key item, by file and key.
    std::map<int32_t, std::vector<std::vector<std::vector<std::string>>>> m_keyQualifiers;
    std::deque<std::string> m_upperTexts;  // upper case of texts that have none of their own
    std::string_view upperOf(const Token& t);
    // Positions of "END PROGRAM name" markers by upper-case name.
    std::multimap<std::string, size_t, std::less<>> m_endPrograms;
    // Report names of each unit (upper case) and the file whose FD names them.
    std::map<int32_t, std::map<std::string, int32_t, std::less<>>> m_reports;
    int32_t m_cd = -1;                        // the CD whose record descriptions follow
    std::map<int32_t, int32_t> m_itemReport;  // report group item -> the report's file
    // Data names and file names of each unit, upper case, for resolution.
    // Data names of each unit (upper case, views of token texts): the first
    // and last item of a name, and for each item the next one of its name.
    std::vector<NameTable<std::pair<int32_t, int32_t>>> m_itemNames;
    std::vector<int32_t> m_nextSameName;
    std::vector<std::string_view> m_itemUpper;  // the upper-case name of each item
    void registerItem(int32_t unit, std::string_view upper, int32_t id);
    std::map<int32_t, std::map<std::string, int32_t, std::less<>>> m_fileNames;
};

}  // namespace outside::kcobolc
