// The COBOL parser: divisions, data entries and procedure statements.
#include "outside/kcobolc/parser.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "outside/kcobolc/data_layout.h"
#include "platform/text/sjis.h"

namespace outside::kcobolc {

namespace {

// Messages and names join token texts to strings.
std::string operator+(std::string a, std::string_view b) {
    // The left operand comes by value, so a chain such as "a" + x + y grows one temporary string
    // and hands it on instead of copying the text at each step.
    a.append(b);
    return a;
}
// A message that opens with a string literal followed by a token text needs this overload, since a
// char pointer and a string_view have no operator+ of their own. It makes the string that the
// other overload then extends.
std::string operator+(const char* a, std::string_view b) {
    return std::string(a) + b;
}

// The token kind is tested along with the class bit, so a quoted literal whose text happens to be
// ZERO does not count as the figurative constant.
bool IsFigurative(const Token& t) {
    return t.kind == TokKind::Word && (t.wordClass & wc::Figurative);
}
bool IsKeyword(const Token& t) {
    return t.kind == TokKind::Word && (t.wordClass & wc::Keyword);
}
bool IsDataClause(const Token& t) {
    return t.kind == TokKind::Word && (t.wordClass & wc::DataClause);
}
bool IsReportClause(const Token& t) {
    return t.kind == TokKind::Word && (t.wordClass & wc::ReportClause);
}

// Reads the leading digits and stops at the first other character, so "12A" gives 12 and an empty
// text gives 0. No sign is accepted.
int AtoI(std::string_view s) {
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // Digits are dropped once v has reached 100000000, so the largest result is 999999999 and
        // the int cannot overflow. "1234567890" gives 123456789: the tenth digit is passed over.
        if (v < 100000000) v = v * 10 + (c - '0');
    }
    return v;
}

// A level number is one or two digits, so "1" and "01" both count and "001" does not. Values from
// 50 to 65, or 0, are no levels. dataEntry relies on this check when it narrows the number to
// eight bits.
bool IsLevel(const Token& t) {
    if (t.kind != TokKind::Word || !t.numeric || t.text.size() > 2) return false;
    int n = AtoI(t.text);
    return (n >= 1 && n <= 49) || n == 66 || n == 77 || n == 78 || n == 88;
}

// The USAGE an upper-case word names, spelled as written; 0 for any other word.
uint8_t UsageOf(std::string_view w) {
    // Built once, on the first call. The keys are views of string literals, which live as long as
    // the program, so the map holds no dangling text.
    static const std::unordered_map<std::string_view, Usage> words = {
        {"BINARY", Usage::Binary},
        {"COMP", Usage::Comp},
        {"COMPUTATIONAL", Usage::Comp},
        {"COMP-1", Usage::Comp1},
        {"COMPUTATIONAL-1", Usage::Comp1},
        {"COMP-2", Usage::Comp2},
        {"COMPUTATIONAL-2", Usage::Comp2},
        {"COMP-3", Usage::Comp3},
        {"COMPUTATIONAL-3", Usage::Comp3},
        {"COMP-4", Usage::Comp4},
        {"COMPUTATIONAL-4", Usage::Comp4},
        {"COMP-5", Usage::Comp5},
        {"COMPUTATIONAL-5", Usage::Comp5},
        {"COMP-X", Usage::CompX},
        {"COMPUTATIONAL-X", Usage::CompX},
        {"PACKED-DECIMAL", Usage::Packed},
        {"BIT", Usage::Bit},
        {"DISPLAY", Usage::Display},
        {"DISPLAY-1", Usage::Display1},
        {"NATIONAL", Usage::National},
        {"INDEX", Usage::Index},
        {"POINTER", Usage::Pointer},
        {"PROCEDURE-POINTER", Usage::ProcPointer},
        {"FUNCTION-POINTER", Usage::FuncPointer},
        {"BINARY-CHAR", Usage::BinaryChar},
        {"BINARY-SHORT", Usage::BinaryShort},
        {"BINARY-LONG", Usage::BinaryLong},
        {"BINARY-DOUBLE", Usage::BinaryDouble},
        {"FLOAT-SHORT", Usage::FloatShort},
        {"FLOAT-LONG", Usage::FloatLong},
    };
    // dataEntry takes 0 as "not a usage word", so a word added to the map needs a Usage whose
    // number is not 0, or its clause would be reported as unknown.
    const auto it = words.find(w);
    return it == words.end() ? 0 : static_cast<uint8_t>(it->second);
}

// BINARY-CHAR ... FLOAT-LONG may be followed by SIGNED or UNSIGNED.
bool TakesSignedWord(uint8_t usage) {
    // The first test is a range, so it holds only while the numbers from BINARYCHAR to
    // BINARYDOUBLE belong to usages that accept SIGNED. A usage numbered in between would accept
    // the word as well.
    return (usage >= KTA_USAGE_BINARYCHAR && usage <= KTA_USAGE_BINARYDOUBLE) ||
           usage == KTA_USAGE_FLOATSHORT || usage == KTA_USAGE_FLOATLONG;
}

}  // namespace

Parser::Parser(const TokenList& tokens, SaiData& data, Diagnostics& diags, uint8_t defaultLinkage)
    : m_toks(tokens), m_data(data), m_diags(diags), m_defaultLinkage(defaultLinkage) {
    // m_eof is shaped as a period with empty text. Code that must tell a written period from the
    // end of the source therefore tests eof() besides isPeriod().
    m_eof.kind = TokKind::Period;
    m_eof.text = m_eof.upper = "";
    // The end takes the place of the last token, so a message about something absent at the end of
    // the source points at the last text there is.
    if (!tokens.empty()) m_eof.place = tokens.back().place;
}

void Parser::expectPeriod(const char* after) {
    // A written period is consumed. If there is none, the position stays where it is, so the
    // caller goes on with the present token and the omission costs no further text.
    if (isPeriod() && !eof()) {
        ++m_pos;
        return;
    }
    error(std::string("a period is missing after ") + after);
}

void Parser::skipToPeriod() {
    while (!eof() && !isPeriod()) {
        // A unit start or an END marker stops the skip without being consumed. A sentence that
        // lacks its period thus cannot swallow the heading of the next unit.
        if (atUnitStart() || atEndMarker()) return;
        ++m_pos;
    }
    if (!eof()) ++m_pos;
}

bool Parser::atDivision(const char* name) const {
    // The class bit goes first, so words outside the structure class cost no text comparison. It
    // also means that a division name must carry wc::Structure in the keyword classes to be
    // recognised at all.
    return (cur().wordClass & wc::Structure) && is(name) && is("DIVISION", 1);
}

bool Parser::unitStartHere() const {
    if (!(cur().wordClass & wc::Structure)) return false;
    if ((is("IDENTIFICATION") || is("ID")) && is("DIVISION", 1)) return true;
    // These words open a unit only with a period directly behind them, as in "PROGRAM-ID. MAIN.",
    // so a stray mention of the word in running text is not taken for a heading.
    if ((is("PROGRAM-ID") || is("CLASS-ID") || is("METHOD-ID")) && isPeriod(1)) return true;
    // FACTORY and OBJECT also occur inside clauses, as in OBJECT REFERENCE, so they need a period
    // on both sides to be headings. The test for position 0 comes first because there is no
    // earlier token to read there.
    if ((is("FACTORY") || is("OBJECT")) && isPeriod(1) &&
        (m_pos == 0 || at(m_pos - 1).kind == TokKind::Period))
        return true;
    return false;
}

bool Parser::endMarkerHere() const {
    // Two words are enough to see a marker, and END DECLARATIVES or END KEY do not match. The name
    // behind them is not examined here: endMarker compares it with the unit being closed.
    return (cur().wordClass & wc::Structure) && is("END") &&
           (is("PROGRAM", 1) || is("CLASS", 1) || is("METHOD", 1) || is("FACTORY", 1) || is("OBJECT", 1));
}

bool Parser::isVerb(const Token& t) const {
    return t.kind == TokKind::Word && (t.wordClass & wc::Verb);
}

void Parser::parse() {
    if (m_toks.empty()) {
        m_diags.add('S', {0, 0}, "the source holds no COBOL text");
        return;
    }
    // One pass for the END PROGRAM markers and for room for the facts: the
    // lists are filled once, never moved as they grow (unused room is never touched).
    size_t periods = 0, words = 0, calls = 0, performs = 0;
    // The guess is one period in four tokens. A denser source makes the vector grow, which costs
    // time but changes nothing else.
    m_sentenceStarts.reserve(m_count / 4 + 16);
    for (size_t i = 0; i < m_count; ++i) {
        const Token& t = m_first[i];
        if (t.kind == TokKind::Period) {
            ++periods;
            // Each entry is the index of the token after a period, so the list is in ascending
            // order. collectLabels depends on that order for its binary search.
            m_sentenceStarts.push_back(static_cast<uint32_t>(i + 1));
        } else if (t.kind == TokKind::Word || t.kind == TokKind::HostVar) {
            ++words;
            // The words looked for below have to carry one of these two class bits. A word moved
            // out of both classes would no longer be counted or matched here.
            if (!(t.wordClass & (wc::Verb | wc::Structure))) continue;
            calls += t.isWord("CALL") || t.isWord("INVOKE");
            performs += t.isWord("PERFORM") || t.isWord("GO");
            // Keeps the index of the END token under the upper-case program name. nestedFollows
            // compares that index with the current position to see whether the marker still lies
            // ahead. The bound on i + 2 keeps the look-ahead inside the list.
            if (t.isWord("END") && i + 2 < m_toks.size() && m_toks[i + 1].isWord("PROGRAM") &&
                (m_toks[i + 2].kind == TokKind::Word || m_toks[i + 2].kind == TokKind::Literal))
                m_endPrograms.emplace(platform::text::ToUpperAscii(m_toks[i + 2].text), i);
        }
    }
    m_data.items.reserve(periods + 16);
    m_data.labels.reserve(periods + 16);
    m_data.uses.reserve(words + 16);
    m_data.calls.reserve(calls + 4);
    m_data.performs.reserve(performs + 4);
    // Each pass handles one outermost unit with everything it contains, or reports once and skips.
    // Too many diagnostics end the parse early, and what has been collected so far stays in
    // m_data.
    while (!eof() && !m_diags.tooMany()) {
        if (atUnitStart()) {
            unit(-1, 1);
            continue;
        }
        // One message covers the whole stretch of text up to the next unit start. Without the skip
        // that follows, every token of it would bring its own error.
        error("IDENTIFICATION DIVISION or PROGRAM-ID is expected, not " + cur().text);
        // Resynchronise at the next unit.
        while (!eof() && !atUnitStart()) ++m_pos;
    }
    if (m_data.units.empty()) m_diags.add('S', {0, 0}, "the source holds no program, class or method");
}

// A program contains the programs that follow it only when its own END
// PROGRAM comes after them; otherwise they are separate programs.
bool Parser::nestedFollows(int32_t unit) const {
    // For PROGRAM-ID A, then PROGRAM-ID B, END PROGRAM B and END PROGRAM A, the marker of A still
    // lies ahead when B starts, so B is nested in A. Without END PROGRAM A the answer is false,
    // unit() closes A first, and B becomes a separate outermost program.
    const SaiUnit& u = m_data.units[unit];
    // Classes, factories, objects and methods take whatever unit follows before their END marker
    // as contained, because their marker may not be left out.
    if (u.kind != static_cast<uint8_t>(UnitKind::Program)) return true;
    auto range = m_endPrograms.equal_range(platform::text::ToUpperAscii(u.name));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second > m_pos) return true;
    return false;
}

// EXEC ... END-EXEC: its host variables are uses of the items they name.
void Parser::execBlock(int32_t unit) {
    // Expects the host variables to follow the EXEC token directly, one token each, and steps over
    // them up to the closing token. A name that is no data item of this unit or of one it can see
    // is passed over without a message.
    ++m_pos;
    while (!eof() && cur().kind == TokKind::HostVar) {
        const Token& h = cur();
        int32_t item = findItem(unit, h.upper, {});
        // The use kind comes from the token: hostUse 2 marks a variable that the embedded
        // statement sets, and other values count as a reference.
        if (item >= 0)
            m_data.uses.push_back(
                {h.place, unit, false, item, h.hostUse == 2 ? use::Modify : use::Reference});
        ++m_pos;
    }
    // The closing token may be absent. The position then stays on the token that ended the list,
    // and the caller continues from there.
    if (cur().kind == TokKind::ExecEnd) ++m_pos;
}

// A statement that cannot be analysed: skipped to the next period or verb.
void Parser::unparsable(const char* where) {
    error(std::string("the ") + where + " cannot be analysed from " + cur().text + ": it is skipped");
    // This first step is unconditional, so the caller makes progress even when the offending token
    // is one that would stop the loop below. The token that ends the loop is left for the caller.
    ++m_pos;
    while (!eof() && !isPeriod() && !isVerb(cur()) && cur().kind != TokKind::Exec && !atUnitStart() &&
           !atEndMarker())
        ++m_pos;
}

// A unit and the units it contains, depth first; nesting of any depth is
// parsed without recursion.
void Parser::unit(int32_t parent, uint8_t level) {
    // One entry for each unit whose heading and divisions have been read but whose end has not
    // been reached. The innermost unit is at the back.
    struct Open {
        int32_t id;
        uint8_t level;
    };
    std::vector<Open> open;
    // A heading that cannot be read gives -1, and then nothing is pushed and the loop below does
    // not run. unitHead has moved past the bad text by then.
    const int32_t first = unitHead(parent, level);
    if (first >= 0) open.push_back({first, level});
    while (!open.empty()) {
        // Copied out rather than held by reference, because the push_back below may reallocate the
        // vector while o is in use.
        const Open o = open.back();
        // Contained units: nested programs, a class's factory and object, methods.
        if (!eof() && atUnitStart() && nestedFollows(o.id)) {
            // Only nesting in a program deepens the level. A program inside a level 1 program gets
            // 2, while a class at level 1 passes 1 on to its factory and to the methods in it.
            const bool program = m_data.units[o.id].kind == static_cast<uint8_t>(UnitKind::Program);
            const uint8_t childLevel = program ? static_cast<uint8_t>(o.level + 1) : o.level;
            const int32_t child = unitHead(o.id, childLevel);
            if (child >= 0) open.push_back({child, childLevel});
            // The child is now on top of the stack, so the units it contains and its own end are
            // dealt with before the parent is looked at again.
            continue;
        }
        // A unit is resolved when its contained units are finished. Its labels and data items are
        // complete by then, and so are the data items of the enclosing units, whose divisions were
        // read earlier.
        resolveAfterUnit(o.id);
        endMarker(o.id);
        open.pop_back();
    }
}

// A unit's heading and divisions; its id, or -1 when no unit starts here.
int32_t Parser::unitHead(int32_t parent, uint8_t level) {
    // The division header is optional, since a unit may open directly with PROGRAM-ID or another
    // heading. It is stepped over before the place is taken, so the unit is located at its own
    // heading word.
    if ((is("IDENTIFICATION") || is("ID")) && is("DIVISION", 1)) {
        m_pos += 2;
        expectPeriod("IDENTIFICATION DIVISION");
    }
    SaiUnit u;
    u.place = cur().place;
    u.parent = parent;
    u.level = level;
    if (accept("PROGRAM-ID")) {
        u.kind = static_cast<uint8_t>(UnitKind::Program);
        expectPeriod("PROGRAM-ID");
        if (cur().kind == TokKind::Word || cur().kind == TokKind::Literal)
            u.name = at(m_pos++).text;
        else
            error("a program name is missing");
        // AS gives the external name only when a literal follows. In other cases the word AS is
        // dropped and the rest is read as if it had not been there.
        if (accept("AS") && cur().kind == TokKind::Literal) u.externalName = at(m_pos++).text;
        accept("IS");
        // The attributes may come in any order and in combination: COMMON INITIAL sets both flags.
        while (is("COMMON") || is("INITIAL") || is("RECURSIVE")) {
            if (is("COMMON")) u.flags |= kUnitCommon;
            if (is("INITIAL")) u.flags |= kUnitInitial;
            if (is("RECURSIVE")) u.flags |= kUnitRecursive;
            ++m_pos;
        }
        accept("PROGRAM");
        expectPeriod("the program name");
    } else if (accept("CLASS-ID")) {
        u.kind = static_cast<uint8_t>(UnitKind::Class);
        expectPeriod("CLASS-ID");
        if (cur().kind == TokKind::Word)
            u.name = at(m_pos++).text;
        else
            error("a class name is missing");
        if (accept("AS") && cur().kind == TokKind::Literal) u.externalName = at(m_pos++).text;
        while (is("IS") || is("FINAL")) ++m_pos;
        // The names are only gathered here. They become class references further down, once the
        // unit has an id to attach them to.
        if (accept("INHERITS")) {
            accept("FROM");
            while (cur().kind == TokKind::Word && !isPeriod()) u.inherits.emplace_back(at(m_pos++).text);
        }
        while (!eof() && !isPeriod() && !atUnitStart()) ++m_pos;  // USING and other phrases
        expectPeriod("the class name");
    } else if (is("FACTORY") || is("OBJECT")) {
        u.kind = static_cast<uint8_t>(is("FACTORY") ? UnitKind::Factory : UnitKind::Object);
        // These two kinds of unit have no name of their own, so the heading word itself serves as
        // the name in messages. It has to be taken before the position moves on.
        u.name = cur().upper;
        ++m_pos;
        expectPeriod(u.name.c_str());
        if (accept("IMPLEMENTS")) skipToPeriod();
    } else if (accept("METHOD-ID")) {
        u.kind = static_cast<uint8_t>(UnitKind::Method);
        expectPeriod("METHOD-ID");
        if (is("GET") || is("SET")) {
            // 1 stands for GET and 2 for SET. The word behind PROPERTY is then read as the
            // method's name.
            u.property = is("GET") ? 1 : 2;
            ++m_pos;
            accept("PROPERTY");
        }
        if (cur().kind == TokKind::Word || cur().kind == TokKind::Literal)
            u.name = at(m_pos++).text;
        else
            error("a method name is missing");
        if (accept("AS") && cur().kind == TokKind::Literal) u.externalName = at(m_pos++).text;
        // Words other than the two flags are stepped over up to the period, so further phrases of
        // the heading cause no message.
        while (cur().kind == TokKind::Word && !isPeriod()) {
            if (is("OVERRIDE")) u.flags |= kMethodOverride;
            if (is("PROTOTYPE")) u.flags |= kMethodPrototype;
            ++m_pos;
        }
        expectPeriod("the method name");
    } else {
        // Reached when IDENTIFICATION DIVISION is not followed by a heading the code knows. The
        // text is skipped past the next period, so the caller does not meet the same tokens again.
        error("PROGRAM-ID, CLASS-ID, METHOD-ID, FACTORY or OBJECT is expected");
        while (!eof() && !isPeriod()) ++m_pos;
        if (!eof()) ++m_pos;
        return -1;
    }
    u.linkage = m_defaultLinkage;
    // The id is the index in m_data.units. The unit has to be in the list before its divisions are
    // read, because they look it up by this id, as procedureDivision does to store the linkage.
    const int32_t id = static_cast<int32_t>(m_data.units.size());
    m_data.units.push_back(u);
    for (const auto& c : u.inherits) m_data.classRefs.push_back({u.place, id, KTA_CLASSREF_INHERITS, c, {}});
    // A communication area belongs to the unit that declares it. Without the reset, a 01 record of
    // this unit could be laid over the area of the previous unit.
    m_cd = -1;

    // The divisions are tried once each in this fixed order, and each may be absent. Text left
    // behind them is reported by endMarker.
    identificationParagraphs();
    if (atDivision("ENVIRONMENT")) environmentDivision(id);
    if (atDivision("DATA")) dataDivision(id);
    if (atDivision("PROCEDURE")) procedureDivision(id);
    return id;
}

void Parser::identificationParagraphs() {
    // AUTHOR, DATE-WRITTEN, ... hold free text up to the next division.
    while (!eof() && !atDivision("ENVIRONMENT") && !atDivision("DATA") && !atDivision("PROCEDURE") &&
           !atUnitStart() && !atEndMarker())
        ++m_pos;
}

void Parser::endMarker(int32_t id) {
    SaiUnit& u = m_data.units[id];
    // Indexed by the unit's kind number, so the order of the words must follow the numbering of
    // UnitKind. The empty first entry fills number 0.
    static const char* kWords[] = {"", "PROGRAM", "CLASS", "FACTORY", "OBJECT", "METHOD"};
    const char* want = kWords[u.kind];
    // A marker for another kind of unit does not match and stays unread, so the enclosing unit can
    // still use it. This unit is then handled as one without a marker.
    if (atEndMarker() && is(want, 1)) {
        m_pos += 2;
        // END FACTORY and END OBJECT carry no name, so there is nothing to compare for them.
        if (u.kind != static_cast<uint8_t>(UnitKind::Factory) &&
            u.kind != static_cast<uint8_t>(UnitKind::Object)) {
            if (cur().kind == TokKind::Word || cur().kind == TokKind::Literal) {
                const std::string named = platform::text::ToUpperAscii(cur().text);
                if (named != platform::text::ToUpperAscii(u.name)) {
                    // The marker of an enclosing unit: this one's is missing.
                    for (int32_t p = u.parent; p >= 0; p = m_data.units[p].parent) {
                        if (platform::text::ToUpperAscii(m_data.units[p].name) == named) {
                            // Steps back over END and the kind word, so that the marker is there
                            // again for the unit it names. If END PROGRAM A turns up while B
                            // inside A is being closed, B is reported as lacking its marker, and A
                            // consumes the marker when unit() comes back to it.
                            m_pos -= 2;
                            m_diags.add('E', cur().place,
                                        "END " + std::string(want) + " " + u.name + " is missing");
                            return;
                        }
                    }
                    // A name that fits neither this unit nor an enclosing one is reported, but the
                    // marker still closes this unit. Parsing then goes on in step with the source.
                    error("END " + std::string(want) + " names " + cur().text + ", not " + u.name);
                }
                ++m_pos;
            }
        }
        expectPeriod("the END marker");
        m_data.units[id].hasEnd = true;
        return;
    }
    // Only an outermost program may omit its END PROGRAM.
    bool optional = u.kind == static_cast<uint8_t>(UnitKind::Program) && u.parent < 0;
    // When the source has ended there is no current token to point at, so the message takes the
    // place kept in m_eof.
    if (!optional)
        m_diags.add('E', eof() ? m_eof.place : cur().place,
                    "END " + std::string(want) + " " + u.name + " is missing");
    // Leftover text gives one message and is skipped up to a marker or a unit start. Those are
    // left unread for unit() and parse() to handle.
    if (!eof() && !atEndMarker() && !atUnitStart()) {
        error("unexpected text after the end of " + u.name + ": " + cur().text);
        while (!eof() && !atEndMarker() && !atUnitStart()) ++m_pos;
    }
}

// ---------------------------------------------------------------- environment

void Parser::environmentDivision(int32_t unit) {
    m_pos += 2;
    expectPeriod("ENVIRONMENT DIVISION");
    while (!eof() && !atDivision("DATA") && !atDivision("PROCEDURE") && !atUnitStart() && !atEndMarker()) {
        // Section headings are stepped over and not remembered. The paragraphs below are therefore
        // recognised by their own names, in whichever section they stand.
        if (cur().kind == TokKind::Word && is("SECTION", 1)) {
            m_pos += 2;
            expectPeriod("the section name");
        } else if (accept("REPOSITORY")) {
            expectPeriod("REPOSITORY");
            repository(unit);
        } else if (accept("FILE-CONTROL")) {
            expectPeriod("FILE-CONTROL");
            while (is("SELECT")) selectClause(unit);
        } else if (is("SELECT")) {
            selectClause(unit);
        } else {
            // SOURCE-COMPUTER, OBJECT-COMPUTER, SPECIAL-NAMES, I-O-CONTROL: one sentence each
            // (SPECIAL-NAMES may hold several periods only as its end).
            ++m_pos;
            // A period right behind the word belongs to the paragraph name, and the one found
            // after the loop ends its sentence. "SOURCE-COMPUTER. X." is thus consumed as a whole.
            if (isPeriod()) ++m_pos;
            while (!eof() && !isPeriod() && !atUnitStart() && !atDivision("DATA") && !atDivision("PROCEDURE"))
                ++m_pos;
            if (!eof() && isPeriod()) ++m_pos;
        }
    }
}

void Parser::repository(int32_t unit) {
    // The entries form one sentence, so the loop runs to a single period. Words that start neither
    // a CLASS nor an INTERFACE entry are stepped over one at a time.
    while (!eof() && !isPeriod()) {
        if (accept("CLASS") || accept("INTERFACE")) {
            SaiClassRef r;
            r.place = cur().place;
            r.unit = unit;
            r.how = KTA_CLASSREF_REPOSITORY;
            if (cur().kind == TokKind::Word) r.name = at(m_pos++).text;
            if ((accept("AS") || accept("IS")) && cur().kind == TokKind::Literal)
                r.externalName = at(m_pos++).text;
            // An entry without a name gives no reference, since there would be nothing to look a
            // class up by.
            if (!r.name.empty()) m_data.classRefs.push_back(r);
        } else if (atDivision("DATA") || atDivision("PROCEDURE") || atUnitStart()) {
            // The sentence lacks its period and the next division or unit has begun. Returning
            // with that heading unread lets the caller's loop see it.
            return;
        } else {
            ++m_pos;
        }
    }
    expectPeriod("REPOSITORY");
}

void Parser::selectClause(int32_t unit) {
    // The file is built up in f while the clauses are read in any order, and it joins m_data.files
    // only after the sentence ends. Its id does not exist before that point.
    SaiFile f;
    // Indexed by key, then by item of the key, and holds that item's qualifiers in upper case. The
    // lists run parallel to f.keys and their items, and resolveAfterUnit reads them by the same
    // indexes.
    std::vector<std::vector<std::vector<std::string>>> keyQualifiers;  // of each key's items
    f.place = cur().place;
    f.unit = unit;
    ++m_pos;  // SELECT
    if (accept("OPTIONAL")) f.optional = true;
    f.name = cur().text;
    ++m_pos;
    // These words end the operands of ASSIGN and the list of key names, so a file or data name
    // spelled like one of them cannot be an operand there. The std::less<> comparator lets a
    // string_view be looked up without making a string.
    static const std::set<std::string, std::less<>> clauseWords{
        "ASSIGN",   "ORGANIZATION", "ORGANISATION", "ACCESS",      "RECORD",     "ALTERNATE",
        "RELATIVE", "FILE",         "STATUS",       "SYMBOLIC",    "FORMAT",     "RESERVE",
        "PADDING",  "LOCK",         "SHARING",      "DESTINATION", "SEQUENTIAL", "LINE",
        "INDEXED",  "PRESENTATION", "GROUP",        "PROCESSING",  "COLLATING",  "SELECT"};
    while (!eof() && !isPeriod()) {
        if (accept("ASSIGN")) {
            accept("TO");
            bool first = true;
            while (!eof() && !isPeriod() &&
                   !(cur().kind == TokKind::Word && clauseWords.count(cur().upper))) {
                const Token& t = cur();
                // The first operand alone decides the kind, and later ones only lengthen the text.
                // ASSIGN TO DISK "A.DAT" gives kind 4 and the text "DISK A.DAT". PRINTER is
                // matched as a prefix, so a word like PRINTER-1 counts too.
                if (first) {
                    if (t.kind == TokKind::Literal)
                        f.assignKind = 1;
                    else if (Eq(t.upper, "DISK"))
                        f.assignKind = 4;
                    else if (t.upper.rfind("PRINTER", 0) == 0)
                        f.assignKind = 5;
                    else if (Eq(t.upper, "TAPE") || Eq(t.upper, "MAGNETIC-TAPE") ||
                             Eq(t.upper, "CARD-READER") || Eq(t.upper, "CARD-PUNCH") ||
                             Eq(t.upper, "DISPLAY") || Eq(t.upper, "KEYBOARD"))
                        f.assignKind = 6;
                    else
                        f.assignKind = 3;  // becomes 2 when a data item of that name exists
                }
                if (!f.assignText.empty()) f.assignText += ' ';
                f.assignText += t.kind == TokKind::Literal ? t.text : t.text;
                first = false;
                ++m_pos;
            }
        } else if (accept("ORGANIZATION") || accept("ORGANISATION")) {
            accept("IS");
            // ORGANIZATION IS LINE needs no SEQUENTIAL behind it, but takes the word if it is
            // there. Left unread, it would reach the bare SEQUENTIAL branch below and turn the
            // file into a plain sequential one.
            if (accept("LINE")) {
                accept("SEQUENTIAL");
                f.organization = static_cast<uint8_t>(Organization::LineSequential);
            } else if (accept("SEQUENTIAL")) {
                f.organization = static_cast<uint8_t>(Organization::Sequential);
            } else if (accept("RELATIVE")) {
                f.organization = static_cast<uint8_t>(Organization::Relative);
            } else if (accept("INDEXED")) {
                f.organization = static_cast<uint8_t>(Organization::Indexed);
            } else if (accept("PRESENTATION")) {
                f.organization = static_cast<uint8_t>(Organization::Presentation);
            } else {
                warn("unknown file organization " + cur().text);
                ++m_pos;
            }
        } else if (is("LINE") && is("SEQUENTIAL", 1)) {
            // The organization may also be given without the word ORGANIZATION. LINE counts only
            // together with SEQUENTIAL in that form.
            m_pos += 2;
            f.organization = static_cast<uint8_t>(Organization::LineSequential);
        } else if (accept("SEQUENTIAL")) {
            f.organization = static_cast<uint8_t>(Organization::Sequential);
        } else if (accept("INDEXED")) {
            f.organization = static_cast<uint8_t>(Organization::Indexed);
        } else if (accept("PRESENTATION")) {
            f.organization = static_cast<uint8_t>(Organization::Presentation);
        } else if (accept("ACCESS")) {
            accept("MODE");
            accept("IS");
            if (accept("SEQUENTIAL"))
                f.access = static_cast<uint8_t>(Access::Sequential);
            else if (accept("RANDOM"))
                f.access = static_cast<uint8_t>(Access::Random);
            else if (accept("DYNAMIC"))
                f.access = static_cast<uint8_t>(Access::Dynamic);
        } else if (is("RECORD") || is("ALTERNATE") || (is("RELATIVE"))) {
            // The first word tells the kind of key: ALTERNATE RECORD KEY, RELATIVE KEY or RECORD
            // KEY. ORGANIZATION IS RELATIVE does not arrive here, because its own branch has
            // already consumed that word.
            SaiKey k;
            if (accept("ALTERNATE"))
                k.kind = KTA_KEY_ALTERNATE;
            else if (is("RELATIVE"))
                k.kind = KTA_KEY_RELATIVE;
            else
                k.kind = KTA_KEY_RECORD;
            // RECORD DELIMITER IS name also begins with RECORD but describes no key. It is stepped
            // over with its operand, and no entry is added to f.keys.
            if (k.kind == KTA_KEY_RECORD && is("DELIMITER", 1)) {
                m_pos += 2;
                accept("IS");
                ++m_pos;
                continue;
            }
            ++m_pos;  // RECORD / RELATIVE
            accept("KEY");
            accept("IS");
            std::vector<std::vector<std::string>> quals;
            while (cur().kind == TokKind::Word && !clauseWords.count(cur().upper) && !is("WITH") &&
                   !is("DUPLICATES") && !isPeriod()) {
                std::string name(cur().text);
                ++m_pos;
                // An empty list is added for an item without qualifiers as well. The nth list then
                // belongs to the nth name in k.items, which is how resolveAfterUnit pairs them.
                quals.emplace_back();
                while ((is("OF") || is("IN")) && at(m_pos + 1).kind == TokKind::Word) {
                    // The qualifiers are kept from the inside outwards: "K OF R OF F" gives R,
                    // then F. isQualifiedBy climbs from the item to its record and expects this
                    // order.
                    quals.back().emplace_back(at(m_pos + 1).upper);
                    m_pos += 2;
                }
                k.items.push_back(name);
                // For "K SOURCE IS A B" the name K stays in the list with its parts, giving K, A
                // and B. A name that matches no record item simply keeps -1 as its reference
                // later.
                if (accept("SOURCE")) accept("IS");
                if (is("=")) ++m_pos;
            }
            if (accept("WITH")) {
            }
            if (accept("DUPLICATES")) k.duplicates = true;
            // The key and its qualifiers are pushed together, so that one index serves for both
            // lists.
            f.keys.push_back(k);
            keyQualifiers.push_back(std::move(quals));
        } else if (accept("FILE")) {
            accept("STATUS");
            accept("IS");
            if (cur().kind == TokKind::Word) f.fileStatus = at(m_pos++).text;
            // A second status name is stepped over and not kept. The test against the clause words
            // keeps it from taking the start of the next clause.
            if (cur().kind == TokKind::Word && !clauseWords.count(cur().upper)) ++m_pos;  // second status
        } else if (accept("STATUS")) {
            accept("IS");
            if (cur().kind == TokKind::Word) f.fileStatus = at(m_pos++).text;
        } else if (accept("SYMBOLIC") || is("DESTINATION")) {
            accept("DESTINATION");
            accept("IS");
            // A literal keeps its quotes: the database tells it from a data name.
            const Token& d = cur();
            f.symbolicDestination =
                d.kind == TokKind::Literal ? d.quote + std::string(d.text) + d.quote : std::string(d.text);
            ++m_pos;
        } else if (accept("FORMAT")) {
            accept("IS");
            f.format = cur().text;
            ++m_pos;
        } else if (atUnitStart() || atDivision("DATA") || atDivision("PROCEDURE")) {
            // The next division or unit has begun without a closing period. The loop ends with
            // that heading unread, and the period is reported below.
            break;
        } else {
            ++m_pos;  // RESERVE n AREAS, PADDING, LOCK MODE ...
        }
    }
    expectPeriod("the SELECT clause");
    // A symbolic destination makes a presentation file without an
    // ORGANIZATION clause; a file assigned to the printer stays a print file.
    if (f.organization == static_cast<uint8_t>(Organization::None) && !f.symbolicDestination.empty() &&
        f.assignKind != KTA_ASSIGN_PRINTER)
        f.organization = static_cast<uint8_t>(Organization::Presentation);
    // The id is the index the file is about to get, so nothing may be added to m_data.files
    // between this line and the push_back.
    int32_t id = static_cast<int32_t>(m_data.files.size());
    // A second SELECT of the same name in this unit replaces the first in the look-up, while both
    // files stay in m_data.files.
    m_fileNames[unit][platform::text::ToUpperAscii(f.name)] = id;
    m_data.files.push_back(f);
    // Files without keys get no entry, so a reader of m_keyQualifiers has to allow for the id not
    // being found.
    if (!f.keys.empty()) m_keyQualifiers[id] = std::move(keyQualifiers);
}

// ----------------------------------------------------------------------- data

void Parser::dataDivision(int32_t unit) {
    m_pos += 2;
    expectPeriod("DATA DIVISION");
    Section section = Section::None;
    int32_t file = -1, reportFile = -1;
    // The ids of the items that can still take members, outermost first. dataEntry pops and pushes
    // it, and it is emptied wherever a new description or section breaks the hierarchy.
    std::vector<int32_t> stack;
    while (!eof() && !atDivision("PROCEDURE") && !atUnitStart() && !atEndMarker()) {
        if (cur().kind == TokKind::Word && is("SECTION", 1)) {
            const std::string_view s = cur().upper;
            // COMMUNICATION is treated as working storage. The CD branch below asks for that
            // section, and a record can share a CD's area only when both have the same section. An
            // unknown heading brings a warning and leaves the previous section in force.
            if (Eq(s, "FILE"))
                section = Section::File;
            else if (Eq(s, "WORKING-STORAGE"))
                section = Section::WorkingStorage;
            else if (Eq(s, "LOCAL-STORAGE"))
                section = Section::LocalStorage;
            else if (Eq(s, "LINKAGE"))
                section = Section::Linkage;
            else if (Eq(s, "CONSTANT"))
                section = Section::Constant;
            else if (Eq(s, "REPORT"))
                section = Section::Report;
            else if (Eq(s, "SCREEN"))
                section = Section::Screen;
            else if (Eq(s, "BASED-STORAGE"))
                section = Section::BasedStorage;
            else if (Eq(s, "SUB-SCHEMA") || Eq(s, "SUBSCHEMA"))
                section = Section::SubSchema;
            else if (Eq(s, "COMMUNICATION"))
                section = Section::WorkingStorage;
            else
                warn("unknown data section " + cur().text);
            m_pos += 2;
            expectPeriod("the section name");
            // A new section ends the file description, the communication area and the open groups.
            // Otherwise its first records could be attached to a file or CD of the section before.
            file = -1;
            m_cd = -1;
            stack.clear();
            continue;
        }
        if (is("FD") || is("SD")) {
            uint8_t kind = is("SD") ? 2 : 1;
            ++m_pos;
            std::string name = platform::text::ToUpperAscii(cur().text);
            auto& names = m_fileNames[unit];
            auto it = names.find(name);
            // A file without SELECT is reported once and then created here. Its records still get
            // a file to belong to, and later statements that name it find it.
            if (it == names.end()) {
                error("the file " + cur().text + " has no SELECT clause");
                SaiFile f;
                f.place = cur().place;
                f.unit = unit;
                f.name = cur().text;
                names[name] = static_cast<int32_t>(m_data.files.size());
                m_data.files.push_back(f);
                it = names.find(name);
            }
            file = it->second;
            // Set before fileDescription is called, because a REPORT clause in the description
            // replaces this kind with the one for report files.
            m_data.files[file].kind = kind;
            m_data.files[file].fdPlace = at(m_pos - 1).place;
            ++m_pos;
            fileDescription(unit, file);
            stack.clear();
            continue;
        }
        if (is("RD")) {
            reportFile = reportDescription(unit);
            // What follows an RD is no record of the file described last, so the current file is
            // dropped. reportFile keeps the link to the file the report is written to.
            file = -1;
            stack.clear();
            continue;
        }
        if (is("CD") && section == Section::WorkingStorage) {
            communicationDescription(unit, stack);
            continue;
        }
        if (cur().kind == TokKind::Exec) {
            // Embedded statements may stand between the entries. The period behind them is
            // optional here, so it is not demanded.
            execBlock(unit);
            if (isPeriod()) ++m_pos;
            continue;
        }
        if (is("DB")) {  // subschema statements
            while (!eof() && !isPeriod()) ++m_pos;
            if (isPeriod()) ++m_pos;
            continue;
        }
        if (IsLevel(cur())) {
            // The index the new entry will get. It is used below to find the entry again, to link
            // it to the report's file, and to lay a level 1 record without a REDEFINES of its own
            // over the current CD.
            const size_t first = m_data.items.size();
            dataEntry(unit, section, section == Section::File ? file : -1, stack);
            if (section == Section::Report && reportFile >= 0)
                for (size_t k = first; k < m_data.items.size(); ++k)
                    m_itemReport[static_cast<int32_t>(k)] = reportFile;
            // Records that follow a CD share its area.
            if (m_cd >= 0 && m_data.items.size() > first && m_data.items[first].level == 1 &&
                m_data.items[first].redefines < 0 &&
                m_data.items[first].section == m_data.items[m_cd].section)
                m_data.items[first].redefines = m_cd;
            continue;
        }
        // skipToPeriod moves on by at least one token here, since the loop condition has already
        // ruled out the places where it stops at once. Bad text therefore cannot hold the loop.
        error("a data description entry is expected, not " + cur().text);
        skipToPeriod();
    }
}

// RD report-name ...: the report is written to the file whose FD names it.
int32_t Parser::reportDescription(int32_t unit) {
    const SaiPlace at = cur().place;
    int32_t file = -1;
    ++m_pos;
    if (cur().kind == TokKind::Word) {
        // The names were entered by the REPORT clauses of the file descriptions, so the FD has to
        // come before the RD. An unknown report gives a warning and -1, and its items are then
        // linked to no file.
        auto& reports = m_reports[unit];
        auto it = reports.find(cur().upper);
        if (it == reports.end())
            m_diags.add('W', at, "the report " + cur().text + " is named in no file description");
        else
            file = it->second;
        ++m_pos;
    }
    // CONTROLS, PAGE LIMITS, HEADING, FIRST DETAIL, LAST DETAIL, FOOTING, CODE.
    while (!eof() && !isPeriod() && !atDivision("PROCEDURE") && !atUnitStart()) ++m_pos;
    expectPeriod("the report description");
    return file;
}

// CD name FOR [INITIAL] INPUT | OUTPUT | I-O: the communication area and
// its fields become data items laid out as the standard fixes them.
void Parser::communicationDescription(int32_t unit, std::vector<int32_t>& stack) {
    // The area starts a hierarchy of its own, and the entries behind it must not be attached to a
    // group that was open before it.
    stack.clear();
    SaiItem cd;
    cd.place = cur().place;
    cd.unit = unit;
    cd.section = static_cast<uint8_t>(Section::WorkingStorage);
    cd.level = 1;
    ++m_pos;
    // Kept as a view of the token's text rather than of cd.name. The name table stores the view
    // without copying it, while cd is moved into m_data.items further down, which may move the
    // characters.
    std::string_view cdUpper;
    if (cur().kind == TokKind::Word) {
        cdUpper = cur().upper;
        cd.name = at(m_pos++).text;
    }
    accept("FOR");
    accept("INITIAL");
    enum { In, Out, InOut } mode = In;
    if (accept("OUTPUT"))
        mode = Out;
    else if (accept("I-O"))
        mode = InOut;
    else if (!accept("INPUT"))
        warn("INPUT, OUTPUT or I-O is missing in the CD entry " + cd.name);
    // One field of the area, with its fixed picture and the name the program gave it. A field
    // whose name stays empty becomes a FILLER, so the layout is complete whatever the program
    // names.
    struct Field {
        const char* pic;
        std::string name;
        SaiPlace place;
        std::string_view upper;
    };
    // The index in these lists is the slot number used below, so their order must not change. The
    // input pictures add up to 87 characters: 4 times 12, then 6, 8, 12, 4, 1, 2 and 6.
    static const char* const kInput[] = {"X(12)", "X(12)", "X(12)", "X(12)", "9(6)", "9(8)",
                                         "X(12)", "9(4)",  "X",     "XX",    "9(6)"};
    static const char* const kOutput[] = {"9(4)", "9(4)", "XX", "X", "X(12)"};
    static const char* const kInOut[] = {"9(6)", "9(8)", "X(12)", "9(4)", "X", "XX"};
    std::vector<Field> fields;
    auto layout = [&](const auto& pics) {
        for (const char* pic : pics)
            fields.push_back(Field{pic, std::string(), SaiPlace{}, std::string_view()});
    };
    if (mode == In)
        layout(kInput);
    else if (mode == Out)
        layout(kOutput);
    else
        layout(kInOut);
    // One destination unless a TABLE clause says otherwise, so the output area has its table in
    // either case.
    uint32_t destinations = 1;
    std::vector<std::string> indexes;
    // A word that can begin or continue a clause is not accepted as a data name. This keeps a
    // clause without a name from taking the next clause's first word.
    auto isClauseWord = [&](const Token& t) {
        static const std::set<std::string, std::less<>> w{
            "SYMBOLIC", "QUEUE",    "SUB-QUEUE-1", "SUB-QUEUE-2", "SUB-QUEUE-3", "MESSAGE",
            "DATE",     "TIME",     "SOURCE",      "TEXT",        "LENGTH",      "END",
            "KEY",      "STATUS",   "COUNT",       "DESTINATION", "TABLE",       "OCCURS",
            "ERROR",    "TERMINAL", "IS",          "INDEXED"};
        return t.kind == TokKind::Word && w.count(t.upper);
    };
    size_t positional = 0;
    while (!eof() && !isPeriod() && !atDivision("PROCEDURE") && !atUnitStart()) {
        // Stays -1 when the words name no field. The data name behind them is then not stored by
        // the step at the end of the loop.
        int slot = -1;
        if (accept("SYMBOLIC")) {
            // A slot has meaning within one layout only: SOURCE is slot 6 of the input area,
            // TERMINAL slot 2 of the I-O area and DESTINATION slot 4 of the output area. Each of
            // the three has the picture X(12).
            if (accept("QUEUE"))
                slot = 0;
            else if (accept("SUB-QUEUE-1"))
                slot = 1;
            else if (accept("SUB-QUEUE-2"))
                slot = 2;
            else if (accept("SUB-QUEUE-3"))
                slot = 3;
            else if (accept("SOURCE"))
                slot = 6;
            else if (accept("TERMINAL"))
                slot = 2;
            else if (accept("DESTINATION"))
                slot = 4;
        } else if (accept("SUB-QUEUE-1")) {
            slot = 1;
        } else if (accept("SUB-QUEUE-2")) {
            slot = 2;
        } else if (accept("SUB-QUEUE-3")) {
            slot = 3;
        } else if (accept("MESSAGE")) {
            // The conditions are tried from left to right, and the first word that accept() finds
            // is consumed. MESSAGE DATE is slot 4 of the input area but slot 0 of the I-O area.
            // COUNT is slot 10, which exists for input only.
            slot = accept("DATE")    ? (mode == In ? 4 : 0)
                   : accept("TIME")  ? (mode == In ? 5 : 1)
                   : accept("COUNT") ? 10
                                     : -1;
        } else if (accept("TEXT")) {
            accept("LENGTH");
            // The same field sits at a different index in each layout: 7, 1 and 3 are the 9(4)
            // entries of input, output and I-O.
            slot = mode == In ? 7 : mode == Out ? 1 : 3;
        } else if (accept("END")) {
            accept("KEY");
            slot = mode == In ? 8 : 4;
        } else if (accept("STATUS")) {
            accept("KEY");
            slot = mode == In ? 9 : mode == Out ? 2 : 5;
        } else if (accept("ERROR")) {
            accept("KEY");
            slot = 3;
        } else if (is("DESTINATION") && (is("COUNT", 1) || is("TABLE", 1))) {
            ++m_pos;
            if (accept("COUNT")) {
                slot = 0;
            } else {
                accept("TABLE");
                accept("OCCURS");
                // A count of 0 is raised to 1, so the table does not get an empty size.
                if (cur().numeric) destinations = std::max(1, AtoI(at(m_pos++).text));
                accept("TIMES");
                if (accept("INDEXED")) {
                    accept("BY");
                    while (cur().kind == TokKind::Word && !isClauseWord(cur()) && !isPeriod())
                        indexes.emplace_back(at(m_pos++).text);
                }
                // The TABLE clause names no field, so it skips the step below that would store a
                // data name in a slot.
                continue;
            }
        } else if (cur().kind == TokKind::Word && !isClauseWord(cur()) && positional < fields.size() &&
                   mode != Out) {
            // The data names without their clauses, in the order of the fields.
            Field& f = fields[positional++];
            // FILLER uses up its position but leaves the field unnamed, so the names after it
            // still fall on the right fields.
            if (!is("FILLER")) {
                f.name = cur().text;
                f.place = cur().place;
                f.upper = cur().upper;
            }
            ++m_pos;
            continue;
        } else {
            ++m_pos;
            continue;
        }
        accept("IS");
        // The range test matters because a slot may lie outside the current layout. Slot 10 in an
        // I-O area of six fields is ignored, and the word behind it is left for the next pass.
        if (slot >= 0 && static_cast<size_t>(slot) < fields.size() && cur().kind == TokKind::Word &&
            !isClauseWord(cur())) {
            fields[slot].name = cur().text;
            fields[slot].place = cur().place;
            fields[slot].upper = cur().upper;
            ++m_pos;
        }
    }
    expectPeriod("the CD entry");
    // The area itself goes in first, because the fields added below need its id as their parent.
    const int32_t cdId = static_cast<int32_t>(m_data.items.size());
    m_data.items.push_back(std::move(cd));
    registerItem(unit, cdUpper, cdId);
    // Turns a field into an elementary item and gives back its id. An unnamed field has no place
    // in the source, so it takes that of the CD entry.
    auto add = [&](const Field& f, int32_t parent, uint8_t level) {
        SaiItem it;
        it.place = f.name.empty() ? m_data.items[cdId].place : f.place;
        it.unit = unit;
        it.parent = parent;
        it.section = m_data.items[cdId].section;
        it.level = level;
        it.name = f.name;
        it.filler = f.name.empty();
        it.picture = f.pic;
        it.clauses1 = clause::Picture;
        const int32_t id = static_cast<int32_t>(m_data.items.size());
        m_data.items.push_back(std::move(it));
        // Called for unnamed fields too: registerItem then enters no name but keeps its per-item
        // lists as long as m_data.items.
        registerItem(unit, f.upper, id);
        return id;
    };
    // In an output area the first three fields stand directly under the CD. The last two repeat
    // for each destination and go into the table instead.
    const size_t plain = mode == Out ? 3 : fields.size();
    for (size_t k = 0; k < plain; ++k) add(fields[k], cdId, 2);
    if (mode == Out) {
        // The destination table: ERROR KEY and SYMBOLIC DESTINATION for each destination.
        SaiItem table;
        table.place = m_data.items[cdId].place;
        table.unit = unit;
        table.parent = cdId;
        table.section = m_data.items[cdId].section;
        table.level = 2;
        table.filler = true;
        table.clauses1 = clause::Occurs | (indexes.empty() ? 0 : clause::Indexed);
        // With OCCURS 5 the area holds 10 characters for the first three fields and 5 times 13 for
        // the table, 75 in all.
        table.occursMin = table.occursMax = destinations;
        table.indexedBy = indexes;
        const int32_t tableId = static_cast<int32_t>(m_data.items.size());
        m_data.items.push_back(std::move(table));
        registerItem(unit, {}, tableId);
        add(fields[3], tableId, 3);
        add(fields[4], tableId, 3);
    }
    // From here on dataDivision lays the level 1 records over this area, until another CD, a new
    // section or a new unit changes m_cd.
    m_cd = cdId;
}

void Parser::fileDescription(int32_t unit, int32_t file) {
    // The pointer stays valid only while m_data.files does not grow. Nothing in this method adds a
    // file, and that has to remain so.
    SaiFile* fp = &m_data.files[file];
    // Gives 0 and stays where it is when no number is there, so an omitted number reads as 0 and
    // does not cost a word.
    auto number = [&]() -> uint32_t {
        if (cur().kind == TokKind::Word && cur().numeric)
            return static_cast<uint32_t>(AtoI(at(m_pos++).text));
        return 0;
    };
    // The next entry or section: a description whose copy member was not
    // found has no period of its own, and ends where the source goes on.
    auto nextEntry = [&]() {
        if (cur().kind != TokKind::Word) return false;
        if (is("SECTION", 1) || is("FD") || is("SD") || is("RD") || is("CD")) return true;
        if (!IsLevel(cur())) return false;
        // A number in the level range is not enough to begin an entry. It must be followed by a
        // word of no reserved class or by FILLER, as in "01 REC-A", so a plain number inside a
        // clause does not end the description.
        const Token& name = at(m_pos + 1);
        return name.kind == TokKind::Word && !name.numeric && (name.wordClass == 0 || name.isWord("FILLER"));
    };
    // Where a clause of the description starts (the end of a list of names).
    auto clauseStart = [&]() {
        return cur().kind != TokKind::Word || isPeriod() || is("BLOCK") || is("RECORD") || is("LABEL") ||
               is("VALUE") || is("DATA") || is("CODE-SET") || is("LINAGE") || is("RECORDING") ||
               is("EXTERNAL") || is("GLOBAL") || is("REPORT") || is("REPORTS") || nextEntry();
    };
    while (!eof() && !isPeriod()) {
        // Leaves the loop before the entry is touched. The check after the loop then decides
        // whether the absent period is worth a message.
        if (nextEntry()) break;
        if (accept("BLOCK")) {
            accept("CONTAINS");
            uint32_t a = number();
            // Of a range the upper bound is kept: BLOCK CONTAINS 5 TO 10 RECORDS gives 10.
            if (accept("TO")) a = number();
            fp->blockLength = a;
            // CHARACTERS is the default unit; RECORDS is resolved once the
            // record length is known.
            fp->blockInRecords = accept("RECORDS");
            if (!fp->blockInRecords) accept("CHARACTERS");
        } else if (accept("LABEL") || accept("DATA")) {
            // LABEL RECORD IS STANDARD, DATA RECORDS ARE R1 R2: names only,
            // whose RECORD IS does not start RECORD IS VARYING.
            if (!accept("RECORD")) accept("RECORDS");
            if (!accept("IS")) accept("ARE");
            while (!eof() && !clauseStart()) ++m_pos;
        } else if (accept("RECORD")) {
            // Remembers whether IS was written, because the CONTAINS form is tried only when it
            // was not. VARYING is accepted with or without it.
            const bool isWord = accept("IS");
            if (accept("VARYING")) {
                accept("IN");
                accept("SIZE");
                fp->recordFormat = static_cast<uint8_t>(RecordFormat::Variable);
                accept("FROM");
                // Bounds that are not written read as 0. The DEPENDING item is stepped over and
                // not recorded as a use.
                fp->recordMin = number();
                if (accept("TO")) fp->recordMax = number();
                accept("CHARACTERS");
                if (accept("DEPENDING")) {
                    accept("ON");
                    ++m_pos;
                }
            } else if (!isWord && (accept("CONTAINS") || cur().numeric)) {
                uint32_t a = number();
                uint32_t b = a;
                if (accept("TO")) b = number();
                fp->recordMin = a;
                fp->recordMax = b;
                // RECORD CONTAINS 80 gives Fixed, and 20 TO 100 gives Variable. The format is set
                // only while it is still None, and RECORDING MODE overwrites it, so an explicit
                // mode wins whichever clause comes first.
                if (fp->recordFormat == static_cast<uint8_t>(RecordFormat::None))
                    fp->recordFormat =
                        static_cast<uint8_t>(a == b ? RecordFormat::Fixed : RecordFormat::Variable);
            } else if (!isPeriod()) {
                // Steps over one word of an unknown form so that the loop advances. A period is
                // not stepped over, because it ends the description.
                ++m_pos;
            }
        } else if (accept("RECORDING")) {
            accept("MODE");
            accept("IS");
            const std::string_view m = cur().upper;
            // A mode that is not in the list is taken as Variable, without a message.
            const RecordFormat f = Eq(m, "F") || Eq(m, "FIXED")      ? RecordFormat::Fixed
                                   : Eq(m, "V") || Eq(m, "VARIABLE") ? RecordFormat::Variable
                                   : Eq(m, "U")                      ? RecordFormat::U
                                   : Eq(m, "S") || Eq(m, "SPANNED")  ? RecordFormat::S
                                                                     : RecordFormat::Variable;
            fp->recordFormat = static_cast<uint8_t>(f);
            ++m_pos;
        } else if (accept("EXTERNAL")) {
            fp->external = true;
        } else if (accept("GLOBAL")) {
            fp->global = true;
        } else if (accept("REPORT") || accept("REPORTS")) {
            // REPORT IS / REPORTS ARE: the file is a report file.
            if (!accept("IS")) accept("ARE");
            // The names are filed under this unit for reportDescription and for GENERATE. emplace
            // keeps an existing entry, so a report named by two files stays with the first.
            fp->kind = static_cast<uint8_t>(FileKind::Report);
            while (!eof() && !clauseStart()) m_reports[unit].emplace(std::string(at(m_pos++).upper), file);
        } else if (atDivision("PROCEDURE") || atUnitStart()) {
            break;
        } else {
            ++m_pos;
        }
    }
    // A missing member has been reported already.
    if (isPeriod() || !missingCopyBetween(fp->fdPlace, cur().place)) expectPeriod("the file description");
}

// True when a copy member that was not found stands between the two places, seen within the source
// text that holds from. If to lies in another text, its line number cannot be compared and the
// upper limit is dropped.
bool Parser::missingCopyBetween(SaiPlace from, SaiPlace to) const {
    for (const SaiCopy& c : m_data.copies)
        if (!c.found && c.place.copy == from.copy && c.place.line >= from.line &&
            (to.copy != from.copy || c.place.line <= to.line))
            return true;
    return false;
}

// Adds the literals of a VALUE clause to item.values and tells whether there was one. It stops in
// front of the first token that is no literal, so the caller can go on with the next clause.
bool Parser::valueClause(SaiItem& item) {
    bool any = false;
    // Carried over from one literal to the next: 2 marks the upper end of a range begun by the
    // literal before. "1 THRU 5 9" gives three entries with the relations 0, 2 and 0.
    uint8_t relation = 0;
    while (!eof() && !isPeriod()) {
        SaiLiteral l;
        l.relation = relation;
        relation = 0;
        if (accept("ALL")) l.flags |= lit::All;
        const Token& t = cur();
        if (t.kind == TokKind::Literal) {
            l.text = t.text;
            // The prefix picks the character class, and Hex is added to it rather than put in its
            // place. Hexadecimal literals therefore also pass the test below that allows joining
            // with &.
            if (t.prefix == "X")
                l.flags |= lit::Alnum | lit::Hex;
            else if (t.prefix == "N" || t.prefix == "NC" || t.prefix == "G")
                l.flags |= lit::National;
            else if (t.prefix == "NX")
                l.flags |= lit::National | lit::Hex;
            else if (t.prefix == "B")
                l.flags |= lit::Boolean;
            else
                l.flags |= lit::Alnum;
            ++m_pos;
        } else if (t.kind == TokKind::Word && IsFigurative(t)) {
            l.flags |= lit::Figurative;
            const std::string_view u = t.upper;
            // Matching by prefix covers the singular and plural forms, such as SPACE and SPACES or
            // ZERO, ZEROS and ZEROES. A figurative constant that fits none of the prefixes counts
            // as the null one.
            l.flags |= u.rfind("SPACE", 0) == 0   ? lit::FigSpace
                       : u.rfind("ZERO", 0) == 0  ? lit::FigZero
                       : u.rfind("QUOTE", 0) == 0 ? lit::FigQuote
                       : u.rfind("HIGH", 0) == 0  ? lit::FigHigh
                       : u.rfind("LOW", 0) == 0   ? lit::FigLow
                                                  : lit::FigNull;
            l.text = t.text;
            ++m_pos;
        } else if (t.kind == TokKind::Word && t.numeric) {
            l.text = t.text;
            ++m_pos;
        } else if (t.kind == TokKind::Operator && (t.text == "-" || t.text == "+") && at(m_pos + 1).numeric) {
            // The sign arrives as a token of its own. It is joined to the number only when one
            // follows directly, so "-" and "5" are stored as "-5".
            l.text = std::string(t.text) + at(m_pos + 1).text;
            m_pos += 2;
        } else {
            // The token is left unread and the literal begun here is discarded. This is the normal
            // end of the list when another clause follows.
            if (l.flags & lit::All) warn("ALL is not followed by a literal");
            break;
        }
        // Literals joined with & make one literal.
        while (l.flags & (lit::Alnum | lit::National) && cur().kind == TokKind::Operator &&
               cur().text == "&" && at(m_pos + 1).kind == TokKind::Literal) {
            // The joined text keeps the flags of the first part, whatever prefix the later parts
            // have.
            l.text += at(m_pos + 1).text;
            m_pos += 2;
        }
        item.values.push_back(std::move(l));
        any = true;
        // FALSE or WHEN ends the list and is left for dataEntry, which reads the WHEN SET TO FALSE
        // phrase itself.
        if (accept("THRU") || accept("THROUGH"))
            relation = 2;
        else if (is("FALSE") || is("WHEN"))
            break;
    }
    return any;
}

// Reads one entry: level and name, its place in the hierarchy, then the clauses. The names in
// REDEFINES, RENAMES and DEPENDING ON are looked up at the end, before the entry itself is
// registered, so an entry cannot be found as its own target.
void Parser::dataEntry(int32_t unit, Section section, int32_t file, std::vector<int32_t>& stack) {
    SaiItem it;
    std::string_view nameUpper;
    it.place = cur().place;
    it.unit = unit;
    it.section = static_cast<uint8_t>(section);
    it.level = static_cast<uint8_t>(AtoI(cur().text));
    ++m_pos;
    if (accept("FILLER")) {
        it.filler = true;
    } else if (cur().kind == TokKind::Word && !IsDataClause(cur()) &&
               !(section == Section::Report && IsReportClause(cur()))) {
        // The view is taken from the token, not from it.name. It goes into the name table, which
        // keeps no copy, while the item is moved into m_data.items.
        nameUpper = cur().upper;
        it.name = at(m_pos++).text;
    } else {
        it.filler = true;  // an unnamed entry is FILLER
    }
    // The index the entry will have once it is pushed at the end. It holds because nothing else in
    // this method adds to m_data.items.
    const int32_t id = static_cast<int32_t>(m_data.items.size());
    // Hierarchy.
    if (it.level == 1 || it.level == 77 || it.level == 66 || it.level == 78) {
        // A 01, 77 or 78 entry ends the current record. A 66 entry leaves the open groups as they
        // are and takes no parent itself.
        if (it.level != 66) stack.clear();
        it.parent = -1;
    } else if (it.level == 88) {
        // The top of the stack is the last item that is not of level 66, 78 or 88, so several 88
        // entries in a row all belong to the same item. With an empty stack, the unit's latest
        // item is taken.
        if (!stack.empty())
            it.parent = stack.back();
        else if (!m_data.items.empty() && m_data.items.back().unit == unit)
            it.parent = static_cast<int32_t>(m_data.items.size() - 1);
    } else {
        while (!stack.empty() && m_data.items[stack.back()].level >= it.level) stack.pop_back();
        // Items of the same or a deeper level have just been popped. After 01 A, 05 B, 10 C, a new
        // 05 D drops C and B and finds A on top. An empty stack means that no lower level number
        // is open.
        if (stack.empty()) {
            m_diags.add('W', it.place,
                        "level " + std::to_string(it.level) + " has no group item: taken as a record");
            it.parent = -1;
        } else {
            it.parent = stack.back();
        }
    }
    // A record takes the file of the current FD, and the members below it copy the file from their
    // parent. An item at any depth thus leads straight to its file, which WRITE and the key
    // look-up use.
    if (it.level == 1 || it.level == 77)
        it.file = file;
    else if (it.parent >= 0)
        it.file = m_data.items[it.parent].file;
    const bool screenLike = section == Section::Screen || section == Section::Report;
    if (it.parent >= 0) {
        const SaiItem& p = m_data.items[it.parent];
        // Done before the clauses are read, so the entry's own clauses add to these attributes and
        // override the inherited usage. Members need the GLOBAL bit themselves, because findItem
        // tests it on the item found and not on its record.
        it.attributes |= p.attributes & (attr::Global | attr::External);
        // A group's USAGE applies to its members.
        if (p.usage != static_cast<uint8_t>(Usage::Display) && p.level != 88 && it.level != 88)
            it.usage = p.usage;
    }
    // Joins a name and its qualifiers with " OF ", whichever of OF and IN was written.
    // resolveLocal below splits the text at that separator.
    auto qualifiedName = [&]() {
        std::string n(cur().text);
        ++m_pos;
        while ((is("OF") || is("IN")) && at(m_pos + 1).kind == TokKind::Word) {
            n += " OF " + at(m_pos + 1).text;
            m_pos += 2;
        }
        return n;
    };
    // The names are held as text until the clauses have been read, and are looked up after that.
    std::string redefName, renamesA, renamesB;
    SaiPlace dependingPlace;  // where the DEPENDING ON object is named
    while (!eof() && !isPeriod()) {
        // The next unit or division has begun, so the entry lacks its period. The heading is left
        // unread and the error is given after the loop.
        if (atUnitStart() || atDivision("PROCEDURE")) break;
        // A clause without its operand can step over the period, as PICTURE does when it takes the
        // next token whatever it is. A level number right behind a period is then the start of the
        // next entry.
        if (IsLevel(cur()) && at(m_pos - 1).kind == TokKind::Period) break;
        if (screenLike) {
            // Screen and report entries: only level, name and PICTURE are kept.
            if ((accept("PIC") || accept("PICTURE"))) {
                accept("IS");
                it.picture = at(m_pos++).text;
                it.clauses1 |= clause::Picture;
            } else if (accept("VALUE")) {
                accept("IS");
                valueClause(it);
            } else {
                ++m_pos;
            }
            continue;
        }
        const std::string_view w = cur().upper;
        if (accept("REDEFINES")) {
            redefName = cur().text;
            ++m_pos;
            it.clauses1 |= clause::Redefines;
        } else if (accept("IS")) {
        } else if (accept("EXTERNAL")) {
            it.clauses1 |= clause::External;
            it.attributes |= attr::External;
            if (accept("AS") && cur().kind == TokKind::Literal) ++m_pos;
        } else if (accept("GLOBAL")) {
            it.clauses1 |= clause::Global;
            it.attributes |= attr::Global;
        } else if (accept("PIC") || accept("PICTURE")) {
            accept("IS");
            it.picture = cur().text;
            ++m_pos;
            it.clauses1 |= clause::Picture;
        } else if (accept("USAGE")) {
            // Only the presence of the clause is noted here. The usage word itself is read by the
            // next pass of the loop, so USAGE COMP and a bare COMP take the same path.
            accept("IS");
            it.clauses1 |= clause::Usage;
        } else if (const uint8_t u = UsageOf(w)) {
            ++m_pos;
            it.usage = u;
            it.clauses1 |= clause::Usage;
            // The word is stepped over without being stored, so that it does not end up as an
            // unknown clause.
            if (TakesSignedWord(u) && (is("SIGNED") || is("UNSIGNED"))) ++m_pos;
        } else if (Eq(w, "OBJECT")) {
            ++m_pos;
            accept("REFERENCE");
            it.usage = static_cast<uint8_t>(Usage::ObjectReference);
            it.clauses1 |= clause::Usage;
            std::string cls;
            while (cur().kind == TokKind::Word && !isPeriod() && !IsDataClause(cur())) {
                if (!cls.empty()) cls += ' ';
                cls += cur().text;
                // FACTORY, ONLY and UNIVERSAL qualify the reference and name no class, so they add
                // nothing to classRefs. They do remain in the text stored as objectClass.
                if (!IsKeyword(cur()) && !Eq(cur().upper, "FACTORY") && !Eq(cur().upper, "ONLY") &&
                    !Eq(cur().upper, "UNIVERSAL"))
                    m_data.classRefs.push_back(
                        {cur().place, unit, KTA_CLASSREF_OBJECT, std::string(cur().text), {}});
                ++m_pos;
            }
            it.objectClass = cls;
        } else if (accept("SIGN")) {
            accept("IS");
            it.clauses1 |= clause::Sign;
            // TRAILING sets no flag: a Sign bit without SignLeading stands for it.
            if (accept("LEADING"))
                it.clauses1 |= clause::SignLeading;
            else
                accept("TRAILING");
            if (accept("SEPARATE")) {
                it.clauses2 |= clause::SignSeparate;
                accept("CHARACTER");
            }
        } else if (Eq(w, "LEADING") || Eq(w, "TRAILING")) {
            it.clauses1 |= clause::Sign;
            if (Eq(w, "LEADING")) it.clauses1 |= clause::SignLeading;
            ++m_pos;
            if (accept("SEPARATE")) {
                it.clauses2 |= clause::SignSeparate;
                accept("CHARACTER");
            }
        } else if (accept("OCCURS")) {
            it.clauses1 |= clause::Occurs;
            // A constant's name may stand where a number is expected. It is stepped over and
            // counts as 0, since its value is not worked out here.
            auto num = [&]() -> uint32_t {
                if (cur().numeric) return static_cast<uint32_t>(AtoI(at(m_pos++).text));
                if (cur().kind == TokKind::Word && !IsKeyword(cur())) ++m_pos;  // a constant name
                return 0;
            };
            // OCCURS 5 sets both bounds to 5. With OCCURS 1 TO 10 the upper bound is then
            // replaced, giving 1 and 10.
            it.occursMin = it.occursMax = num();
            if (accept("TO")) it.occursMax = num();
            accept("TIMES");
            // DEPENDING, the keys and INDEXED may come in any order and may repeat, so they are
            // tried again until none of them matches.
            while (!eof() && !isPeriod()) {
                if (accept("DEPENDING")) {
                    accept("ON");
                    // Remembered because the use is recorded only after the clauses have been
                    // read, when the position has long moved on.
                    dependingPlace = cur().place;
                    it.dependingOn = qualifiedName();
                    it.clauses1 |= clause::Depending;
                } else if (is("ASCENDING") || is("DESCENDING")) {
                    bool asc = is("ASCENDING");
                    ++m_pos;
                    accept("KEY");
                    accept("IS");
                    it.clauses1 |= clause::TableKey;
                    while (cur().kind == TokKind::Word && !IsDataClause(cur()) && !is("INDEXED") &&
                           !is("ASCENDING") && !is("DESCENDING") && !is("DEPENDING")) {
                        (asc ? it.ascendingKeys : it.descendingKeys).emplace_back(cur().text);
                        ++m_pos;
                    }
                } else if (accept("INDEXED")) {
                    accept("BY");
                    it.clauses1 |= clause::Indexed;
                    while (cur().kind == TokKind::Word && !IsDataClause(cur()) && !is("ASCENDING") &&
                           !is("DESCENDING") && !is("DEPENDING")) {
                        // Index names are kept as text in the item. No data item is made of them
                        // here.
                        it.indexedBy.emplace_back(cur().text);
                        ++m_pos;
                    }
                } else {
                    break;
                }
            }
        } else if (accept("SYNC") || accept("SYNCHRONIZED")) {
            it.clauses1 |= clause::SyncClause;
            if (!accept("LEFT")) accept("RIGHT");
        } else if (accept("JUST") || accept("JUSTIFIED")) {
            it.clauses1 |= clause::Justified;
            accept("RIGHT");
        } else if (accept("BLANK")) {
            accept("WHEN");
            if (is("ZERO") || is("ZEROS") || is("ZEROES")) ++m_pos;
            it.clauses1 |= clause::BlankWhenZero;
        } else if (accept("VALUE") || accept("VALUES")) {
            if (!accept("IS")) accept("ARE");
            if (valueClause(it))
                it.clauses1 |= clause::Value;
            else
                error("VALUE is not followed by a literal");
            if (accept("WHEN")) {
                accept("SET");
                accept("TO");
            }
            if (accept("FALSE")) {
                accept("IS");
                // The value given for FALSE is read into an item that is thrown away. Otherwise it
                // would appear among the values that make the condition true.
                SaiItem dummy;
                valueClause(dummy);
            }
        } else if (accept("RENAMES")) {
            it.clauses1 |= clause::Renames;
            renamesA = qualifiedName();
            if (accept("THRU") || accept("THROUGH")) renamesB = qualifiedName();
        } else if (accept("BASED")) {
            accept("ON");
            it.clauses1 |= clause::BasedOn;
            it.basedOn = qualifiedName();
        } else if (accept("TYPEDEF")) {
            it.clauses2 |= clause::Typedef;
            it.attributes |= attr::Typedef;
            accept("STRICT");
        } else if (accept("TYPE")) {
            accept("TO");
            it.clauses2 |= clause::Type;
            it.attributes |= attr::Type;
            it.typeName = qualifiedName();
        } else if (accept("CHARACTER")) {
            accept("TYPE");
            accept("IS");
            it.clauses1 |= clause::CharacterType;
            std::string text;
            // The description runs up to the next data clause word. CHARACTER is one itself, so it
            // has to be let through here to stay part of the text.
            while (!eof() && !isPeriod() &&
                   !(cur().kind == TokKind::Word && IsDataClause(cur()) && !Eq(cur().upper, "CHARACTER"))) {
                if (!text.empty()) text += ' ';
                text += cur().text;
                ++m_pos;
            }
            it.characterType = text;
        } else if (accept("PRINTING")) {
            accept("POSITION");
            accept("IS");
            it.clauses1 |= clause::PrintingPosition;
            if (cur().numeric) it.printLine = AtoI(at(m_pos++).text);
            // The column may follow the line with or without BY, and it may be left out.
            if (accept("BY") || cur().numeric) {
                if (cur().numeric) it.printColumn = AtoI(at(m_pos++).text);
            }
        } else if (accept("ANY")) {
            accept("LENGTH");
            it.clauses2 |= clause::AnyLength;
        } else if (accept("CONSTANT")) {
            accept("AS");
            if (!valueClause(it) && cur().kind == TokKind::Word) ++m_pos;
            it.clauses1 |= clause::Value;
            // An 01 constant is turned into level 78, so the end of this method does not push it
            // on the stack and later entries cannot become its members.
            if (it.level == 1) it.level = 78;
        } else if (accept("PROPERTY")) {
            it.clauses2 |= clause::Property;
            it.attributes |= attr::Property;
            while (is("WITH") || is("NO") || is("GET") || is("SET") || is("IS") || is("FINAL")) ++m_pos;
        } else if (accept("GROUP-USAGE")) {
            accept("IS");
            if (accept("NATIONAL")) it.usage = static_cast<uint8_t>(Usage::National);
        } else {
            warn("unknown clause " + cur().text + " in the description of " +
                 (it.name.empty() ? "FILLER" : it.name));
            // One word is given up at a time, so a known clause after the unknown one is still
            // read.
            ++m_pos;
        }
    }
    if (isPeriod() && !eof())
        ++m_pos;
    else
        error("a period is missing at the end of the data description entry");

    auto resolveLocal = [&](const std::string& qualified, bool afterId) -> int32_t {
        // "A OF B": the last definition of A whose ancestors include B.
        std::vector<std::string> parts;
        // The text is cut at each " OF ": "A OF B OF C" gives the name A with the qualifiers B and
        // C. It is put in upper case first, because the name tables hold upper-case names.
        size_t s = 0;
        std::string q = platform::text::ToUpperAscii(qualified);
        while (true) {
            size_t k = q.find(" OF ", s);
            parts.push_back(q.substr(s, k == std::string::npos ? std::string::npos : k - s));
            if (k == std::string::npos) break;
            s = k + 4;
        }
        std::vector<std::string> quals(parts.begin() + 1, parts.end());
        (void)afterId;
        return findItem(unit, parts[0], quals);
    };
    if (!redefName.empty()) {
        // The look-up covers the entries registered so far, so the item to redefine has to be
        // defined above this one.
        it.redefines = resolveLocal(redefName, false);
        if (it.redefines < 0)
            m_diags.add('E', it.place, "the item " + redefName + " to redefine is not found");
    }
    if (!renamesA.empty()) {
        it.renames = resolveLocal(renamesA, false);
        if (!renamesB.empty()) it.renamesThru = resolveLocal(renamesB, false);
        if (it.renames < 0 || (!renamesB.empty() && it.renamesThru < 0))
            m_diags.add('E', it.place, "the item to rename is not found");
    }
    if (!it.dependingOn.empty()) {
        int32_t d = resolveLocal(it.dependingOn, true);
        // The use is placed where the object is named, not at the start of the entry. A name that
        // is not found gives neither a use nor a message, and the text stays in dependingOn.
        if (d >= 0) m_data.uses.push_back({dependingPlace, unit, false, d, use::Depending});
    }
    // A RENAMES entry has no parent to take the file from, so it takes it from the item it
    // renames.
    if (it.level == 66 && it.renames >= 0) it.file = m_data.items[it.renames].file;
    // Levels 66, 78 and 88 can have no members, so they do not go on the stack. An elementary item
    // does, because an 88 entry may follow it.
    if (it.level != 88 && it.level != 66 && it.level != 78) stack.push_back(id);
    // After the move, it must not be read again. The name is registered from nameUpper, and the
    // item has to be in the list by the time look-ups can return its id.
    m_data.items.push_back(std::move(it));
    registerItem(unit, nameUpper, id);
}

// ------------------------------------------------------------------ procedure

void Parser::collectLabels(NameTable<bool>& names) const {
    // Only the tokens that begin a sentence are looked at: the one here and
    // those after each period.
    auto next = std::upper_bound(m_sentenceStarts.begin(), m_sentenceStarts.end(), m_pos);
    // next points at the first sentence start beyond m_pos, so the current token is looked at
    // once. The index then jumps from one sentence start to the next and to m_count when none is
    // left, which ends the loop.
    for (size_t i = m_pos; i < m_count; i = next == m_sentenceStarts.end() ? m_count : *next++) {
        const Token& t = m_first[i];
        if (t.kind != TokKind::Word) continue;
        // The names of the next unit do not belong to this one, so the scan ends at its heading.
        // An END marker ends it in the same way.
        if ((Eq(t.upper, "IDENTIFICATION") || Eq(t.upper, "ID")) && at(i + 1).isWord("DIVISION")) break;
        if ((Eq(t.upper, "PROGRAM-ID") || Eq(t.upper, "CLASS-ID") || Eq(t.upper, "METHOD-ID")) &&
            at(i + 1).kind == TokKind::Period)
            break;
        if (Eq(t.upper, "END") &&
            (at(i + 1).isWord("PROGRAM") || at(i + 1).isWord("CLASS") || at(i + 1).isWord("METHOD") ||
             at(i + 1).isWord("FACTORY") || at(i + 1).isWord("OBJECT")))
            break;
        // The same conditions decide in statements() what becomes a label, so the two have to be
        // changed together. A verb with a period behind it, such as "EXIT.", is a statement and
        // not a name.
        if ((at(i + 1).kind == TokKind::Period || at(i + 1).isWord("SECTION")) && !isVerb(t))
            names.try_emplace(t.upper, true);
    }
}

int32_t Parser::findFile(int32_t unit, std::string_view upper) const {
    // Searches the unit and then those around it, so an inner file hides an outer one of the same
    // name. From inside a program, an outer file is visible only when it is GLOBAL, while the
    // other kinds of unit see the outer files without that condition.
    for (int32_t u = unit; u >= 0; u = m_data.units[u].parent) {
        auto m = m_fileNames.find(u);
        if (m != m_fileNames.end()) {
            auto it = m->second.find(upper);
            if (it != m->second.end() && (u == unit || m_data.files[it->second].global ||
                                          m_data.units[unit].kind != static_cast<uint8_t>(UnitKind::Program)))
                return it->second;
        }
    }
    return -1;
}

void Parser::registerItem(int32_t unit, std::string_view upper, int32_t id) {
    // Both lists are indexed by item id and must cover every id that is looked up in them. That is
    // why the method is called for unnamed items too, which return just below without entering a
    // name.
    if (m_itemUpper.size() <= static_cast<size_t>(id)) {
        m_itemUpper.resize(id + 1);
        m_nextSameName.resize(id + 1, -1);
    }
    m_itemUpper[id] = upper;
    if (upper.empty() || unit < 0) return;
    if (m_itemNames.size() <= static_cast<size_t>(unit)) m_itemNames.resize(unit + 1);
    // The value is a pair of the first and the last id of the name. A new name begins with both
    // set to this item.
    auto [names, fresh] = m_itemNames[unit].try_emplace(upper, {id, id});
    if (!fresh) {
        // Same-named items form a chain in the order of definition. With the ids 3, 8 and 12 the
        // pair is (3, 12), the links are 3 to 8 and 8 to 12, and 12 keeps -1 as the end.
        m_nextSameName[names->second] = id;
        names->second = id;
    }
}

int32_t Parser::findItem(int32_t unit, std::string_view upper, const std::vector<std::string>& quals) const {
    for (int32_t u = unit; u >= 0; u = m_data.units[u].parent) {
        // m_itemNames grows only when a unit registers a named item, so a unit without any may lie
        // beyond its end. The units around it still have to be searched.
        if (static_cast<size_t>(u) >= m_itemNames.size()) continue;
        const auto* m = m_itemNames[u].find(upper);
        if (!m) continue;
        // Follows the chain made by registerItem, so the first item in the order of definition
        // that fits is returned. If none in this unit fits, the search goes on in the enclosing
        // one.
        for (int32_t cand = m->first; cand >= 0; cand = m_nextSameName[cand]) {
            // Outer programs lend only their GLOBAL items; classes lend all to their methods.
            if (u != unit && m_data.units[unit].kind == static_cast<uint8_t>(UnitKind::Program) &&
                !(m_data.items[cand].attributes & attr::Global))
                continue;
            // Most references are unqualified: the item itself is not read.
            if (quals.empty() || isQualifiedBy(cand, quals)) return cand;
        }
    }
    return -1;
}

bool Parser::isQualifiedBy(int32_t item, const std::vector<std::string>& quals) const {
    // Climbs from the item to its record and ticks off the qualifiers in order. Levels may be left
    // out: for C in B in A, both "C OF A" and "C OF B OF A" hold, while "C OF A OF B" does not. An
    // empty list always holds.
    size_t q = 0;
    for (int32_t p = m_data.items[item].parent; p >= 0 && q < quals.size(); p = m_data.items[p].parent)
        if (m_itemUpper[p] == quals[q]) ++q;
    // A file name can only be the outermost qualifier, so it is compared when exactly one is still
    // open after the record has been reached.
    if (q < quals.size() && m_data.items[item].file >= 0 && q + 1 == quals.size() &&
        platform::text::ToUpperAscii(m_data.files[m_data.items[item].file].name) == quals[q])
        ++q;
    return q == quals.size();
}

// Reads an identifier at the current token (name, qualifiers, subscripts,
// reference modification) and records its use; -1 when it names no item.
int32_t Parser::identifier(int32_t unit, uint8_t useKind, bool record) {
    if (cur().kind != TokKind::Word) return -1;
    // ADDRESS OF and LENGTH OF, however often repeated, refer to what follows.
    while (cur().isWord("ADDRESS") || cur().isWord("LENGTH")) {
        // The item's address or length is used and not its contents, so the use counts as a
        // reference even where the statement would otherwise modify the operand.
        m_pos += is("OF", 1) ? 2 : 1;
        useKind = use::Reference;
        if (cur().kind != TokKind::Word) return -1;
    }
    SaiPlace place = cur().place;
    const std::string_view name = cur().upper;
    ++m_pos;
    std::vector<std::string> quals;
    while ((is("OF") || is("IN")) && at(m_pos + 1).kind == TokKind::Word) {
        quals.emplace_back(at(m_pos + 1).upper);
        m_pos += 2;
    }
    int32_t item = findItem(unit, name, quals);
    // Recorded before the subscripts are read, so the item's own entry comes ahead of those of its
    // subscripts. The WRITE branch of statements() relies on this order.
    if (item >= 0 && record) m_data.uses.push_back({place, unit, false, item, useKind});
    // Subscripts and reference modification: their identifiers are references.
    while (cur().kind == TokKind::LParen) {
        // Each pass of the outer loop takes one parenthesised group, so A(I)(1:3) takes two. The
        // inner loop begins on the opening parenthesis, which brings depth to 1, and ends at the
        // matching one. A period or the end of the source cuts off an unclosed group.
        int depth = 0;
        do {
            if (cur().kind == TokKind::LParen)
                ++depth;
            else if (cur().kind == TokKind::RParen)
                --depth;
            else if (cur().kind == TokKind::Word && !cur().numeric && !IsKeyword(cur())) {
                int32_t sub = findItem(unit, cur().upper, {});
                if (sub >= 0 && record)
                    m_data.uses.push_back({cur().place, unit, false, sub, use::Reference});
            }
            ++m_pos;
        } while (!eof() && depth > 0 && !isPeriod());
    }
    return item;
}

// Reads a USING list and a RETURNING phrase. Modes 1, 2 and 3 stand for BY REFERENCE, CONTENT and
// VALUE, and 4 for RETURNING. A returningUse of 0 means that RETURNING is not looked for, as with
// ENTRY.
std::vector<SaiParam> Parser::parameters(int32_t unit, uint8_t returningUse) {
    std::vector<SaiParam> params;
    // The mode stays in force until another one is written: "BY CONTENT A B BY REFERENCE C" gives
    // 2, 2 and 1. A list without such a word is by reference.
    uint8_t mode = 1;
    if (accept("USING")) {
        while (!eof() && !isPeriod()) {
            if (accept("BY")) continue;
            if (accept("REFERENCE")) {
                mode = 1;
                continue;
            }
            if (accept("CONTENT")) {
                mode = 2;
                continue;
            }
            if (accept("VALUE")) {
                mode = 3;
                continue;
            }
            // These words belong to the phrases after the list, and a verb begins the next
            // statement. They are left unread for the caller.
            if (is("RETURNING") || is("ON") || is("EXCEPTION") || is("NOT") || is("OVERFLOW") ||
                is("RAISING") || is("WITH") || is("END-CALL") || is("END-INVOKE") || isVerb(cur()))
                break;
            SaiParam p;
            p.mode = mode;
            if (cur().kind == TokKind::Literal || cur().numeric) {
                p.literal = true;
                p.text = cur().text;
                ++m_pos;
            } else if (cur().kind == TokKind::Word) {
                if (accept("OMITTED")) {
                    p.text = "OMITTED";
                } else {
                    // Has to be read before identifier() moves past the word, so that the text can
                    // show ADDRESS OF or LENGTH OF in front of the name.
                    bool addr = is("ADDRESS") || is("LENGTH");
                    std::string prefix = addr ? std::string(cur().text) + " OF " : "";
                    p.item = identifier(unit, use::Parameter);
                    // A known item is shown with the name from its declaration. Otherwise the text
                    // is that of the last token identifier() consumed.
                    p.text = prefix +
                             (p.item >= 0 ? std::string_view(m_data.items[p.item].name) : at(m_pos - 1).text);
                }
            } else {
                ++m_pos;
                continue;
            }
            params.push_back(p);
        }
    }
    if (returningUse && accept("RETURNING")) {
        SaiParam p;
        p.mode = 4;
        p.text = cur().text;
        p.item = identifier(unit, returningUse);
        params.push_back(p);
    }
    return params;
}

uint8_t Parser::linkagePhrase() {
    // Both "C LINKAGE" and "WITH C LINKAGE" are accepted. The word LINKAGE is checked ahead of
    // time, so a WITH that opens another phrase is left untouched. In the second form k is 1 and
    // three tokens are consumed, in the first two.
    const size_t k = is("WITH") ? 1 : 0;
    const Token& word = at(m_pos + k);
    if (word.kind != TokKind::Word || !is("LINKAGE", k + 1)) return m_defaultLinkage;
    m_pos += k + 2;
    // LinkageOf gives 0 for a name it does not know. The phrase has been consumed by then, so the
    // warning is given once and the rest of the statement reads normally.
    const uint8_t linkage = LinkageOf(word.upper);
    if (linkage) return linkage;
    m_diags.add('W', word.place, "unknown calling convention " + word.text + ": the default one is taken");
    return m_defaultLinkage;
}

void Parser::procedureDivision(int32_t unit) {
    m_pos += 2;
    SaiProcHeader h;
    h.place = at(m_pos - 2).place;
    h.unit = unit;
    m_data.units[unit].linkage = linkagePhrase();
    // The header names its RETURNING item as it names its USING items; the
    // item is set by the statements that move into it.
    h.params = parameters(unit, use::Parameter);
    while (!eof() && !isPeriod()) ++m_pos;  // RAISING and the like
    expectPeriod("PROCEDURE DIVISION");
    m_data.procHeaders.push_back(h);
    // The names of the whole division are gathered before the first statement is read. Without
    // that, PERFORM of a paragraph further down could not be told from PERFORM with a count or an
    // inline one.
    m_labelNames.clear();
    collectLabels(m_labelNames);
    // Statements before the first paragraph or section name belong to no label, which -1 stands
    // for.
    m_label = -1;
    statements(unit);
}

void Parser::statements(int32_t unit) {
    // Four values steer the loop: a name can be a label only at the start of a sentence, section
    // is the section that new paragraphs belong to, and verb and useKind decide how the next
    // operand is recorded.
    bool sentenceStart = true;
    bool declaratives = false;
    int32_t section = -1;
    uint8_t useKind = use::Reference;
    std::string_view verb;
    while (!eof() && !atUnitStart() && !atEndMarker() && !m_diags.tooMany()) {
        const Token& t = cur();
        if (t.kind == TokKind::Period) {
            ++m_pos;
            // A period ends the statement, so the verb and the kind of use are forgotten.
            // Otherwise a receiving keyword of one sentence would colour the operands of the next.
            sentenceStart = true;
            useKind = use::Reference;
            verb = {};
            continue;
        }
        if (sentenceStart && t.kind == TokKind::Word) {
            if (Eq(t.upper, "DECLARATIVES") && isPeriod(1)) {
                declaratives = true;
                m_pos += 2;
                continue;
            }
            if (Eq(t.upper, "END") && is("DECLARATIVES", 1)) {
                declaratives = false;
                m_pos += 2;
                if (isPeriod()) ++m_pos;
                continue;
            }
            bool isSection = is("SECTION", 1);
            if ((isPeriod(1) || isSection) && !isVerb(t)) {
                SaiLabel l;
                l.place = t.place;
                l.unit = unit;
                l.kind = static_cast<uint8_t>(isSection ? LabelKind::Section : LabelKind::Paragraph);
                // A section belongs to no other section, and a paragraph ahead of the first
                // section also gets -1. findLabel uses this value to prefer the paragraphs of the
                // section a PERFORM stands in.
                l.section = isSection ? -1 : section;
                l.declaratives = declaratives;
                l.name = t.text;
                m_label = static_cast<int32_t>(m_data.labels.size());
                if (isSection) section = m_label;
                m_data.labels.push_back(std::move(l));
                // Runs parallel to m_data.labels, so both lists have to be extended together.
                // resolveAfterUnit reads it by the label's id.
                m_labelUpper.push_back(t.upper);
                m_pos += isSection ? 2 : 1;
                if (isSection && cur().numeric) ++m_pos;  // segment number
                if (isPeriod())
                    ++m_pos;
                else
                    error("a period is missing after the procedure name");
                // USE statement of a declarative section.
                if (isSection && is("USE")) {
                    while (!eof() && !isPeriod()) {
                        int32_t f = cur().kind == TokKind::Word ? findFile(unit, cur().upper) : -1;
                        (void)f;
                        ++m_pos;
                    }
                }
                continue;
            }
            if (Eq(t.upper, "NOTE")) {  // a comment sentence of old programs
                while (!eof() && !isPeriod() && !atUnitStart()) ++m_pos;
                continue;
            }
            if (!isVerb(t)) {
                // Data manipulation statements of a subschema are taken as they stand.
                static const std::set<std::string, std::less<>> dml{
                    "FIND",   "GET",  "STORE", "MODIFY",    "ERASE", "CONNECT", "DISCONNECT",
                    "FINISH", "KEEP", "FETCH", "RECONNECT", "BIND",  "ORDER"};
                // These words are looked for only where a sentence begins and the word is neither
                // a label nor a verb. The statement is skipped up to the next verb, period or
                // embedded block, and no use is recorded.
                if (dml.count(t.upper)) {
                    ++m_pos;
                    while (!eof() && !isPeriod() && !isVerb(cur()) && cur().kind != TokKind::Exec &&
                           !atUnitStart())
                        ++m_pos;
                } else {
                    unparsable("statement");
                }
                continue;
            }
        }
        if (t.kind == TokKind::Exec) {
            execBlock(unit);
            // A word behind the embedded block does not begin a sentence unless a period comes
            // first, so it is not taken for a label.
            sentenceStart = false;
            verb = "EXEC";
            useKind = use::Reference;
            continue;
        }
        if (sentenceStart && t.kind != TokKind::Word) {
            unparsable("statement");
            continue;
        }
        sentenceStart = false;
        if (t.kind != TokKind::Word) {
            // In COMPUTE A B = C + D the names before the equals sign are modified and those
            // behind it are read, so the kind changes at this operator.
            if (Eq(verb, "COMPUTE") && t.kind == TokKind::Operator && t.text == "=") useKind = use::Reference;
            ++m_pos;
            continue;
        }
        const std::string_view w = t.upper;
        if (t.numeric) {
            ++m_pos;
            continue;
        }
        // Verbs and keywords; any other word is an operand.
        if (t.wordClass & (wc::Verb | wc::Keyword)) {
            if (isVerb(t)) {
                verb = w;
                // The kind for the operands that follow the verb directly. With these verbs they
                // are set, while others name a sending item first. MOVE A TO B starts with a
                // reference, and the word TO changes the kind further down.
                useKind = (Eq(w, "INITIALIZE") || Eq(w, "ACCEPT") || Eq(w, "COMPUTE") || Eq(w, "SET") ||
                           Eq(w, "RECEIVE"))
                              ? use::Modify
                              : use::Reference;
            }
            if (Eq(w, "GENERATE")) {
                // GENERATE report or detail group: a write of the report's file.
                ++m_pos;
                int32_t file = -1;
                if (cur().kind == TokKind::Word) {
                    auto rs = m_reports.find(unit);
                    // When the unit has no reports, rs must not be dereferenced, so r gets a
                    // default-made iterator. The next test checks rs first and then leaves r
                    // alone.
                    auto r =
                        rs == m_reports.end() ? decltype(rs->second.end()){} : rs->second.find(cur().upper);
                    if (rs != m_reports.end() && r != rs->second.end()) {
                        file = r->second;
                        ++m_pos;
                    } else {
                        // The name is not a report, so it may be a detail group. m_itemReport was
                        // filled by dataDivision and leads from the item to the file of its
                        // report. An unknown name gives -1, which is no key of that map.
                        int32_t item = identifier(unit, use::Reference);
                        auto f = m_itemReport.find(item);
                        if (f != m_itemReport.end()) file = f->second;
                    }
                }
                if (file >= 0) m_data.uses.push_back({t.place, unit, true, file, use::Write});
                continue;
            }
            if (Eq(w, "PERFORM") || (Eq(w, "GO") && (is("TO", 1) || at(m_pos + 1).kind == TokKind::Word))) {
                bool isGo = Eq(w, "GO");
                ++m_pos;
                if (isGo) accept("TO");
                // PERFORM takes one target and GO TO as many as follow: "GO TO A B C DEPENDING ON
                // X" gives three records. A word that is no label ends the loop at once, which
                // leaves an inline PERFORM to the main loop. A name before TIMES is a count, even
                // if a label is spelled the same.
                while (cur().kind == TokKind::Word && m_labelNames.contains(cur().upper) &&
                       !(is("TIMES", 1) && !isGo)) {
                    SaiPerform p;
                    p.place = cur().place;
                    p.unit = unit;
                    p.from = m_label;
                    p.kind = isGo ? 2 : 1;
                    // Holds the upper-case names for the look-up. The target may be defined
                    // further down, so it is resolved in resolveAfterUnit and not here.
                    PerformNames names;
                    p.targetName = cur().text;
                    names.target = cur().upper;
                    ++m_pos;
                    if (accept("OF") || accept("IN")) {
                        names.targetOf = upperOf(cur());
                        p.targetName += " OF " + at(m_pos++).text;
                    }
                    if (!isGo && (accept("THRU") || accept("THROUGH"))) {
                        p.thruName = cur().text;
                        names.thru = upperOf(cur());
                        ++m_pos;
                        if (accept("OF") || accept("IN")) {
                            names.thruOf = upperOf(cur());
                            p.thruName += " OF " + at(m_pos++).text;
                        }
                    }
                    // The two lists are extended together, because resolveAfterUnit pairs them by
                    // index.
                    m_data.performs.push_back(std::move(p));
                    m_performNames.push_back(names);
                    if (!isGo) break;
                }
                if (isGo && accept("DEPENDING")) {
                    accept("ON");
                    identifier(unit, use::Reference);
                }
                // The loop sets the item behind VARYING. The FROM, BY and UNTIL parts are left to
                // the main loop, where those words turn the following operands into references.
                if (Eq(w, "PERFORM") && accept("VARYING")) identifier(unit, use::Modify);
                continue;
            }
            if (Eq(w, "CALL")) {
                ++m_pos;
                SaiCall c;
                c.place = t.place;
                c.unit = unit;
                c.label = m_label;
                if (cur().kind == TokKind::Literal) {
                    c.kind = KTA_CALL_LITERAL;
                    c.name = cur().text;
                    ++m_pos;
                } else if (cur().kind == TokKind::Word) {
                    c.kind = KTA_CALL_IDENTIFIER;
                    c.name = cur().text;
                    // A program name held in a data item is a read of that item. The call also
                    // moves the position past qualifiers and subscripts.
                    identifier(unit, use::Reference);
                }
                c.linkage = linkagePhrase();
                // The item behind RETURNING is set by the called program, hence Modify. Phrases
                // such as ON EXCEPTION are not consumed here and go through the main loop.
                c.params = parameters(unit, use::Modify);
                m_data.calls.push_back(c);
                continue;
            }
            if (Eq(w, "INVOKE")) {
                ++m_pos;
                SaiInvoke v;
                v.place = t.place;
                v.unit = unit;
                v.label = m_label;
                v.object = cur().text;
                if (cur().kind == TokKind::Word && !is("SELF") && !is("SUPER")) {
                    int32_t item = identifier(unit, use::Reference);
                    // An object that is no data item is taken as the name of a class and recorded
                    // as a reference to it.
                    if (item < 0)
                        m_data.classRefs.push_back({v.place, unit, KTA_CLASSREF_INVOKE, v.object, {}});
                } else {
                    ++m_pos;
                }
                v.methodLiteral = cur().kind == TokKind::Literal;
                v.method = cur().text;
                if (cur().kind == TokKind::Literal)
                    ++m_pos;
                else
                    identifier(unit, use::Reference);
                v.params = parameters(unit, use::Modify);
                m_data.invokes.push_back(v);
                continue;
            }
            if (Eq(w, "ENTRY")) {
                ++m_pos;
                SaiEntry e;
                e.place = t.place;
                e.unit = unit;
                if (cur().kind == TokKind::Literal || cur().kind == TokKind::Word) e.name = at(m_pos++).text;
                e.linkage = linkagePhrase();
                // The 0 keeps parameters() from looking for a RETURNING phrase.
                e.params = parameters(unit, 0);
                m_data.entries.push_back(e);
                continue;
            }
            // Records a use of the file named by the current token and moves past it. If the token
            // names no file, nothing is recorded or consumed, and the caller can try the word as
            // something else.
            auto fileUse = [&](uint8_t kind) {
                int32_t f = cur().kind == TokKind::Word ? findFile(unit, cur().upper) : -1;
                if (f < 0) return false;
                m_data.uses.push_back({cur().place, unit, true, f, kind});
                ++m_pos;
                return true;
            };
            if (Eq(w, "OPEN")) {
                ++m_pos;
                uint8_t kind = use::OpenInput;
                // A mode word holds for the files behind it until the next one: OPEN INPUT A B
                // OUTPUT C opens A and B for input. INPUT and OUTPUT are exempt from the verb
                // test, so they do not end the list even when their class marks them as verbs.
                while (!eof() && !isPeriod() && !(isVerb(cur()) && !is("INPUT") && !is("OUTPUT"))) {
                    if (accept("INPUT"))
                        kind = use::OpenInput;
                    else if (accept("OUTPUT"))
                        kind = use::OpenOutput;
                    else if (accept("I-O"))
                        kind = use::OpenIO;
                    else if (accept("EXTEND"))
                        kind = use::OpenExtend;
                    else if (int32_t f = cur().kind == TokKind::Word ? findFile(unit, cur().upper) : -1;
                             f >= 0) {
                        fileUse(kind);
                        // The modes of all OPEN statements for the file are gathered as bits, so a
                        // file opened for input in one place and for output in another has both.
                        m_data.files[f].openModes |= kind == use::OpenInput    ? kOpenInput
                                                     : kind == use::OpenOutput ? kOpenOutput
                                                     : kind == use::OpenIO     ? kOpenIO
                                                                               : kOpenExtend;
                    } else
                        ++m_pos;
                }
                continue;
            }
            if (Eq(w, "READ") || Eq(w, "DELETE") || Eq(w, "START") || Eq(w, "RETURN")) {
                ++m_pos;
                fileUse(Eq(w, "READ")     ? use::Read
                        : Eq(w, "DELETE") ? use::Delete
                        : Eq(w, "START")  ? use::Start
                                          : use::Return);
                // The remaining phrases go through the main loop with this verb still in force.
                // There INTO marks its item as modified after READ or RETURN.
                useKind = use::Reference;
                continue;
            }
            if (Eq(w, "CLOSE")) {
                ++m_pos;
                while (cur().kind == TokKind::Word && !isVerb(cur())) {
                    // Words that name no file, such as WITH LOCK, are stepped over, so the files
                    // behind them are still found.
                    if (!fileUse(use::Close)) ++m_pos;
                }
                continue;
            }
            if (Eq(w, "WRITE") || Eq(w, "REWRITE") || Eq(w, "RELEASE")) {
                ++m_pos;
                uint8_t kind = Eq(w, "WRITE") ? use::Write : Eq(w, "REWRITE") ? use::Rewrite : use::Release;
                if (!fileUse(kind)) {
                    // The record is written out: a reference, unless FROM
                    // moves another item into it first.
                    const size_t recordUse = m_data.uses.size();
                    int32_t rec = identifier(unit, use::Reference);
                    // identifier() records the named item ahead of its subscripts, so the entry at
                    // recordUse is the record itself. The size is checked because an unknown name
                    // may have added no entry.
                    if (is("FROM") && recordUse < m_data.uses.size())
                        m_data.uses[recordUse].kind = use::Modify;
                    // These statements name a record, and its item leads to the file that is
                    // written. The file's use is placed at the verb.
                    if (rec >= 0 && m_data.items[rec].file >= 0)
                        m_data.uses.push_back({t.place, unit, true, m_data.items[rec].file, kind});
                }
                useKind = use::Reference;
                continue;
            }
            if (Eq(w, "SORT") || Eq(w, "MERGE")) {
                ++m_pos;
                // A SORT of a table names no file. Its operand is then left unread and goes
                // through the main loop as a reference.
                fileUse(Eq(w, "SORT") ? use::Sort : use::Merge);
                continue;
            }
            if (Eq(w, "USING") && (Eq(verb, "SORT") || Eq(verb, "MERGE"))) {
                ++m_pos;
                // Takes file names until a word is none. That word is handled by the main loop.
                while (fileUse(use::SortUsing)) {
                }
                continue;
            }
            if (Eq(w, "GIVING") && (Eq(verb, "SORT") || Eq(verb, "MERGE"))) {
                ++m_pos;
                while (fileUse(use::SortGiving)) {
                }
                continue;
            }
            // Operands of the other statements: receiving after these keywords.
            if (Eq(w, "TO") && (Eq(verb, "MOVE") || Eq(verb, "ADD") || Eq(verb, "SET"))) {
                // After MOVE or ADD, the operands behind TO receive. SET is the other way round:
                // the names before TO are set and what follows is read. The kind stays in force,
                // so each of B and C in MOVE A TO B C is modified.
                useKind = Eq(verb, "SET") ? use::Reference : use::Modify;
                ++m_pos;
                continue;
            }
            // This case and the one for MULTIPLY must come before the general branch for FROM and
            // BY below, which would make the receiving operand a reference.
            if (Eq(w, "FROM") && Eq(verb, "SUBTRACT")) {
                useKind = use::Modify;
                ++m_pos;
                continue;
            }
            if (Eq(w, "BY") && Eq(verb, "MULTIPLY")) {
                useKind = use::Modify;
                ++m_pos;
                continue;
            }
            if ((Eq(w, "UP") || Eq(w, "DOWN")) && Eq(verb, "SET")) {
                useKind = use::Reference;
                ++m_pos;
                continue;
            }
            if ((Eq(w, "INTO") && Eq(verb, "DIVIDE")) || Eq(w, "GIVING") || Eq(w, "REMAINDER")) {
                useKind = use::Modify;
                ++m_pos;
                continue;
            }
            if (Eq(w, "INTO") && (Eq(verb, "STRING") || Eq(verb, "UNSTRING") || Eq(verb, "READ") ||
                                  Eq(verb, "RETURN") || Eq(verb, "RECEIVE"))) {
                useKind = use::Modify;
                ++m_pos;
                continue;
            }
            if ((Eq(w, "POINTER") || Eq(w, "TALLYING") || Eq(w, "COUNT") || Eq(w, "DELIMITER")) &&
                (Eq(verb, "STRING") || Eq(verb, "UNSTRING"))) {
                useKind = use::Modify;
                ++m_pos;
                continue;
            }
            if (Eq(w, "DELIMITED") || Eq(w, "UNTIL") || Eq(w, "BY") || Eq(w, "FROM") || Eq(w, "WHEN") ||
                Eq(w, "USING") || Eq(w, "REPLACING")) {
                // In INITIALIZE X REPLACING NUMERIC DATA BY Y the word REPLACING leaves the kind
                // as it is, and BY then makes Y a reference.
                if (!(Eq(w, "REPLACING") && Eq(verb, "INITIALIZE"))) useKind = use::Reference;
                ++m_pos;
                continue;
            }
            if (Eq(verb, "INSPECT") && (Eq(w, "REPLACING") || Eq(w, "CONVERTING"))) {
                ++m_pos;
                continue;
            }
            ++m_pos;
            continue;
        }

        if (Eq(verb, "INSPECT") && (is("REPLACING", 1) || is("CONVERTING", 1) || is("TALLYING", 1))) {
            // The word behind the item decides: INSPECT only reads it for TALLYING but changes it
            // for REPLACING and CONVERTING.
            identifier(unit, is("TALLYING", 1) ? use::Reference : use::Modify);
            continue;
        }
        if (Eq(verb, "INSPECT") && is("FOR", 1)) {
            // The name in front of FOR is the counter, as C in INSPECT X TALLYING C FOR ALL "A",
            // and it is added to.
            identifier(unit, use::Modify);
            continue;
        }
        if (Eq(verb, "FUNCTION") || (m_pos > 0 && at(m_pos - 1).isWord("FUNCTION"))) {
            // The name is not looked up, since a data item may be spelled the same. The arguments
            // in parentheses are read by later passes as ordinary operands.
            ++m_pos;  // intrinsic function name
            continue;
        }
        size_t before = m_pos;
        uint8_t k = useKind;
        if (Eq(verb, "IF") || Eq(verb, "EVALUATE") || Eq(verb, "WHEN") || Eq(verb, "SEARCH") ||
            Eq(verb, "DISPLAY"))
            k = use::Reference;
        identifier(unit, k);
        // Guards the loop: should identifier() consume nothing, one token is still passed.
        if (m_pos == before) ++m_pos;
        // Only the first operand of ACCEPT and of each COMPUTE target list is receiving.
        if (Eq(verb, "ACCEPT")) useKind = use::Reference;
    }
}

// The upper case of a token's text (a literal's is made here).
std::string_view Parser::upperOf(const Token& t) {
    if (t.kind != TokKind::Literal) return t.upper;
    // The view that is returned is kept in m_performNames until the unit is resolved. m_upperTexts
    // therefore has to keep its strings in place as it grows, because the characters of a short
    // string move along with the string object.
    return m_upperTexts.emplace_back(platform::text::ToUpperAscii(t.text));
}

void Parser::resolveAfterUnit(int32_t unit) {
    // The labels of this unit by upper-case name: the first and last of a
    // name, and for each label the next one of its name.
    NameTable<std::pair<int32_t, int32_t>> byName;
    // Indexed by label id over all the units read so far, although links are set only for the
    // labels of this one.
    std::vector<int32_t> next(m_data.labels.size(), -1);
    for (size_t i = 0; i < m_data.labels.size(); ++i) {
        if (m_data.labels[i].unit != unit) continue;
        const int32_t id = static_cast<int32_t>(i);
        auto [ends, added] = byName.try_emplace(m_labelUpper[i], {id, id});
        // The same chaining as in registerItem: the new label is linked behind the last of its
        // name and becomes the last itself, which keeps the order of definition.
        if (!added) next[ends->second] = id, ends->second = id;
    }
    // PERFORM and GO TO targets of this unit, looked up by name (and section).
    auto findLabel = [&](std::string_view name, std::string_view sec, int32_t from) -> int32_t {
        const std::pair<int32_t, int32_t>* ends = byName.find(name);
        if (!ends) return -1;
        // The section the statement stands in: the label itself if it is a section, otherwise the
        // section of its paragraph. It is -1 when the statement stands in neither.
        int32_t fromSection =
            from >= 0 ? (m_data.labels[from].kind == 1 ? from : m_data.labels[from].section) : -1;
        for (int32_t i = ends->first; i >= 0; i = next[i]) {
            const SaiLabel& l = m_data.labels[i];
            if (!sec.empty()) {
                // With a section given, only a paragraph inside a section of that name will do.
                if (l.section >= 0 && m_labelUpper[l.section] == sec) return i;
                continue;
            }
            // A paragraph of the current section wins over one of another.
            if (l.kind == 2 && l.section == fromSection && fromSection >= 0) return i;
        }
        // If P stands in sections S1 and S2, PERFORM P from S2 finds the one in S2, and from S3
        // the one in S1, which is defined first. A qualified name that is not found gives -1 and
        // does not fall back to another section.
        return sec.empty() ? ends->first : -1;
    };
    for (size_t k = 0; k < m_data.performs.size(); ++k) {
        SaiPerform& p = m_data.performs[k];
        if (p.unit != unit) continue;
        const PerformNames& n = m_performNames[k];
        p.target = findLabel(n.target, n.targetOf, p.from);
        if (!p.thruName.empty()) p.thru = findLabel(n.thru, n.thruOf, p.from);
    }
    // ASSIGN to a data name.
    bool keys = false;
    for (auto& f : m_data.files) {
        if (f.unit != unit) continue;
        keys |= !f.keys.empty();
        // This has to wait until now because the SELECT clause is read before the data division,
        // when no item of the unit exists yet.
        if (f.assignKind == 3 && findItem(unit, platform::text::ToUpperAscii(f.assignText), {}) >= 0)
            f.assignKind = 2;
    }
    // The index built below covers the items of the unit's files and serves the keys alone, so it
    // is left out when no file has one.
    if (!keys) return;
    // Key types of the record items.
    std::map<std::pair<int32_t, std::string>, std::vector<int32_t>> recordItems;
    for (size_t i = 0; i < m_data.items.size(); ++i) {
        const SaiItem& it = m_data.items[i];
        if (it.file >= 0 && it.unit == unit && !it.name.empty())
            recordItems[{it.file, platform::text::ToUpperAscii(it.name)}].push_back(static_cast<int32_t>(i));
    }
    for (size_t fi = 0; fi < m_data.files.size(); ++fi) {
        SaiFile& f = m_data.files[fi];
        if (f.unit != unit) continue;
        const auto quals = m_keyQualifiers.find(static_cast<int32_t>(fi));
        for (size_t ki = 0; ki < f.keys.size(); ++ki) {
            SaiKey& k = f.keys[ki];
            // Runs parallel to k.items. An item keeps -1 when its name is not found in the file's
            // records or fits more than one item.
            k.itemRefs.assign(k.items.size(), -1);
            for (size_t n = 0; n < k.items.size(); ++n) {
                auto found =
                    recordItems.find({static_cast<int32_t>(fi), platform::text::ToUpperAscii(k.items[n])});
                if (found == recordItems.end()) continue;
                // The items of the name that its IN/OF qualifiers allow; one
                // of them is the key's item.
                std::vector<int32_t> named;
                // The tests on the sizes come first, because ki and n index the lists gathered by
                // selectClause. An item without qualifiers has an empty list there, and
                // isQualifiedBy accepts that for each candidate.
                for (int32_t i : found->second)
                    if (quals == m_keyQualifiers.end() || ki >= quals->second.size() ||
                        n >= quals->second[ki].size() || isQualifiedBy(i, quals->second[ki][n]))
                        named.push_back(i);
                // Only a single match is taken as the key's item. If several records of the file
                // hold the name, there is no single reference, but the loop below still marks all
                // of them.
                if (named.size() == 1) k.itemRefs[n] = named.front();
                if (k.kind == KTA_KEY_RELATIVE) continue;
                for (int32_t i : named) {
                    SaiItem& it = m_data.items[i];
                    // The first key that marks an item wins, so an item used by two keys keeps the
                    // type from the one written first.
                    if (it.keyType) continue;
                    // Kind 3 gives the type 3, or 4 with duplicates. The other kind that arrives
                    // here gives 1, or 2 with duplicates.
                    it.keyType = k.kind == 3 ? (k.duplicates ? 4 : 3) : (k.duplicates ? 2 : 1);
                }
            }
        }
    }
}

}  // namespace outside::kcobolc
