// Reader of the builder's project file: tokenised lines, then the blocks of
// project, modules, forms and objects, each checked against its class.
#include "hlv_file.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "builder_classes.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace guibuilder {

using namespace platform::com;

namespace {

// Turns project text into an HlvProject in two passes. SplitLines first cuts the text into
// numbered lines of tokens, dropping blank and comment lines; Parser then walks those lines once,
// with one method for each kind of block. An opening line is consumed by the enclosing method, and
// the block's own method reads on through the matching END. An error at any depth is thrown as a
// ParseError and becomes a message in ParseHlvText, which hands over the project only when the
// whole text was accepted.
constexpr int kMaxNesting = 32;

// The quoted mark matters only for the first token of a line, which must be a bare keyword. As an
// argument, a quoted word equals a bare one; quotes are needed for spaces and for an empty text.
struct Token {
    std::string text;
    bool quoted = false;
};

// The token list must not be empty, or Keyword would read past it and Args would wrap round;
// SplitLines keeps no line without tokens. As the keyword has index 0, tokens[n] is argument n,
// counted from 1. The number is that of the line in the text, with blank and comment lines
// counted.
struct Line {
    int number = 0;
    std::vector<Token> tokens;
    const std::string& Keyword() const { return tokens[0].text; }
    size_t Args() const { return tokens.size() - 1; }
};

struct ParseError {
    int line;
    std::string reason;
};

// Being noreturn, it can end a function that returns a value, as in Value, and code after a failed
// check may rely on the check.
[[noreturn]] void Fail(const Line& line, const std::string& reason) {
    throw ParseError{line.number, reason};
}

// Splits one line into words and quoted texts; double-byte characters are
// taken whole so that a second byte of 0x5C is never an escape.
std::vector<Token> Tokenise(const std::string& text, int number) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                size_t len = platform::text::CharLen(text, i);
                if (len == 1 && text[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (len == 1 && text[i] == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    t.text += text[i + 1];
                    i += 2;
                    continue;
                }
                t.text.append(text, i, len);
                i += len;
            }
            if (!closed) throw ParseError{number, "unclosed text"};
        } else {
            // A bare word runs to the next space or tab, so a quote inside it is an ordinary
            // character: a"b" is one token.
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
                size_t len = platform::text::CharLen(text, i);
                t.text.append(text, i, len);
                i += len;
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its line feed.
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Tested before comments are dropped, so a NUL in a comment fails too. The number readers
        // work on C strings and would stop at a NUL, taking the text before it for the whole
        // value.
        if (raw.find('\0') != std::string::npos) throw ParseError{number, "NUL byte"};
        size_t first = raw.find_first_not_of(" \t");
        // A semicolon starts a comment only as the first character after blanks; further on it is
        // part of a token.
        if (first == std::string::npos || raw[first] == ';') continue;
        Line line;
        line.number = number;
        line.tokens = Tokenise(raw, number);
        if (line.tokens.empty()) continue;
        if (line.tokens[0].quoted) throw ParseError{number, "a line starts with a keyword"};
        lines.push_back(std::move(line));
    }
    return lines;
}

// Accepts decimal or 0x digits with an optional minus sign, such as -0x10 for -16. The result may
// lie anywhere from -0xFFFFFFFF to 0xFFFFFFFF, which is wider than 32 bits signed or unsigned, so
// the caller must still check its own range.
bool ParseInteger(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    bool negative = s[0] == '-';
    std::string digits = negative ? s.substr(1) : s;
    int base = 10;
    // A lone 0x is too short for this branch and then fails as decimal because of its x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    }
    // Sixteen digits fit 64 bits in either base.
    if (digits.empty() || digits.size() > 16) return false;
    // strtoull itself would skip blanks and accept a sign, so --5 or a quoted "- 5" must be
    // stopped here.
    for (char c : digits)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c))
                         : std::isdigit(static_cast<unsigned char>(c))))
            return false;
    errno = 0;
    unsigned long long v = std::strtoull(digits.c_str(), nullptr, base);
    if (errno == ERANGE || v > 0xFFFFFFFFull) return false;
    out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
    return true;
}

// Both bounds are inclusive, and arg counts from 1. A missing argument is reported apart from a
// bad one, so callers may use this before the argument count was checked.
int64_t Integer(const Line& line, size_t arg, int64_t lo, int64_t hi) {
    if (arg > line.Args()) Fail(line, line.Keyword() + ": argument missing");
    int64_t v = 0;
    if (!ParseInteger(line.tokens[arg].text, v) || v < lo || v > hi)
        Fail(line, line.Keyword() + ": bad number \"" + line.tokens[arg].text + "\"");
    return v;
}

// The reference points into the line and lives as long as the parser's line list.
const std::string& Text(const Line& line, size_t arg) {
    if (arg > line.Args()) Fail(line, line.Keyword() + ": argument missing");
    return line.tokens[arg].text;
}

void ExpectArgs(const Line& line, size_t count) {
    if (line.Args() != count)
        Fail(line, line.Keyword() + ": " + std::to_string(count) + " arguments expected");
}

// Takes both the signed and the unsigned spelling of an id: -518 and 0xFFFFFDFA have the same 32
// bits and so give the same key. The cast through uint32_t joins the two.
DISPID Dispid(const Line& line, size_t arg) {
    int64_t v = Integer(line, arg, INT32_MIN, UINT32_MAX);
    return static_cast<DISPID>(static_cast<uint32_t>(v));
}

// A currency text of up to four fraction digits, scaled by 10,000.
bool ParseCurrency(const std::string& s, int64_t& out) {
    // For -12.5 the loops leave whole at 12, fraction at 5 and digits at 1. Padding to four digits
    // makes the fraction 5000, and 12 * 10000 + 5000 gives 125000, negated at the end.
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t whole = 0;
    int fraction = 0, digits = 0, intDigits = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++intDigits) {
        // Fourteen digits, leading zeros included, keep the scaled value below 10^18, within
        // int64_t; fifteen nines times 10,000 would overflow.
        if (intDigits >= 14) return false;
        whole = whole * 10 + (s[i] - '0');
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
            if (++digits > 4) return false;
            fraction = fraction * 10 + (s[i] - '0');
        }
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass, while "-" and "." fail.
    // Anything left unread also fails.
    if (i != s.size() || (intDigits == 0 && digits == 0)) return false;
    for (int k = digits; k < 4; ++k) fraction *= 10;
    out = whole * 10000 + fraction;
    if (negative) out = -out;
    return true;
}

// Reads a whole PROP line: argument 1 is the id, already handled by the caller, 2 the type and 3
// the value text. The type words and TRUE or FALSE must be in capitals.
COleVariant Value(const Line& line) {
    ExpectArgs(line, 3);
    const std::string& type = Text(line, 2);
    const std::string& text = Text(line, 3);
    COleVariant v;
    if (type == "BSTR") return COleVariant(text);
    if (type == "BOOL") {
        if (text == "1" || text == "TRUE") return COleVariant(true);
        if (text == "0" || text == "FALSE") return COleVariant(false);
        Fail(line, "PROP: bad BOOL value \"" + text + "\"");
    }
    if (type == "I2") return COleVariant(static_cast<int16_t>(Integer(line, 3, INT16_MIN, INT16_MAX)));
    if (type == "I4") return COleVariant(static_cast<int32_t>(Integer(line, 3, INT32_MIN, INT32_MAX)));
    if (type == "UI4") return COleVariant(static_cast<uint32_t>(Integer(line, 3, 0, UINT32_MAX)));
    if (type == "R8") {
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        // strtod must use up the whole text. Empty text needs its own test, as its end pointer
        // already stands on the terminator.
        if (text.empty() || *end != 0) Fail(line, "PROP: bad R8 value \"" + text + "\"");
        return COleVariant(d);
    }
    if (type == "CY") {
        int64_t scaled = 0;
        if (!ParseCurrency(text, scaled)) Fail(line, "PROP: bad CY value \"" + text + "\"");
        v.vt = VT_CY;
        v.cyVal.int64 = scaled;
        return v;
    }
    Fail(line, "PROP: unknown type \"" + type + "\"");
}

// Works by recursive descent over a list that does not change after construction, so the Line
// references that methods hold stay valid while nested blocks move m_pos on. Each block method
// expects m_pos just after its opening line and leaves it just after its END.
class Parser {
public:
    explicit Parser(std::vector<Line> lines) : m_lines(std::move(lines)) {}

    void Run(HlvProject& project) {
        if (m_lines.empty()) throw ParseError{0, "empty project file"};
        const Line& head = Next();
        // The version is compared as text, so 01 or 0x1 is refused.
        if (head.Keyword() != "HLV" || head.Args() != 1 || head.tokens[1].text != "1")
            Fail(head, "the file must start with HLV 1");
        const Line& p = Next();
        if (p.Keyword() != "PROJECT") Fail(p, "PROJECT expected");
        ExpectArgs(p, 0);
        ParseProject(project);
        // PROJECT is the only top-level block; a second one, or a surplus END, is caught here.
        if (m_pos < m_lines.size()) Fail(m_lines[m_pos], "text after the project");
    }

private:
    // Block loops have no end test of their own: running out of lines inside a block throws here,
    // with the number of the last line kept.
    const Line& Next() {
        if (m_pos >= m_lines.size()) {
            int last = m_lines.empty() ? 0 : m_lines.back().number;
            throw ParseError{last, "END missing at the end of the file"};
        }
        return m_lines[m_pos++];
    }

    // A null set admits any id, which only foreign controls use. A repeated id replaces the
    // earlier value without an error.
    void Prop(const Line& line, Props& props, const std::set<DISPID>* allowed, const char* what) {
        DISPID id = Dispid(line, 1);
        if (allowed && !allowed->count(id)) Fail(line, std::string("PROP: no such property of ") + what);
        props[id] = Value(line);
    }

    void ParseProject(HlvProject& project) {
        static const std::set<DISPID> allowed = {0x6000001, 0x6000003, 0x6000006, 0x6000007, 0x600000C};
        for (;;) {
            const Line& line = Next();
            const std::string& k = line.Keyword();
            // ExpectArgs returns nothing; the return just ends the block, after arguments behind
            // END have been refused.
            if (k == "END") return ExpectArgs(line, 0);
            if (k == "PROP") {
                Prop(line, project.props, &allowed, "a project");
            } else if (k == "MODULE") {
                ExpectArgs(line, 1);
                HlvModule m;
                m.name = Text(line, 1);
                ParseModule(m);
                // Added only after its END, so the modules keep the order of the text.
                project.modules.push_back(std::move(m));
            } else {
                Fail(line, "unknown line in PROJECT: " + k);
            }
        }
    }

    void ParseModule(HlvModule& module) {
        static const std::set<DISPID> allowed = {0x6000001, 0x6000006, 0x6000017, 0x6000018};
        for (;;) {
            const Line& line = Next();
            const std::string& k = line.Keyword();
            if (k == "END") return ExpectArgs(line, 0);
            if (k == "PROP") {
                Prop(line, module.props, &allowed, "a module");
            } else if (k == "FORM") {
                ExpectArgs(line, 3);
                HlvForm f;
                f.name = Text(line, 1);
                // A form must be at least one pixel wide and high, whereas a control may have size
                // zero.
                f.width = static_cast<int32_t>(Integer(line, 2, 1, 32767));
                f.height = static_cast<int32_t>(Integer(line, 3, 1, 32767));
                ParseForm(f);
                module.forms.push_back(std::move(f));
            } else {
                Fail(line, "unknown line in MODULE: " + k);
            }
        }
    }

    void ParseForm(HlvForm& form) {
        // The casts are needed where a literal such as 0x80011017 exceeds a signed 32-bit value,
        // which a braced list would reject as narrowing.
        static const std::set<DISPID> allowed = {DISPID(-518), DISPID(0x80011017), DISPID(-504), DISPID(-520),
                                                 0x7000000,    0x7000001,          0x7000002,    0x7000003,
                                                 0x7000004,    0x7000018,          0x7000019,    DISPID(-501),
                                                 DISPID(-513), 0x5000001,          0x5000002,    0x700001A,
                                                 0x700001B,    0x700001C,          0x700001D,    0x700001E};
        static const std::set<DISPID> font = {0, 2, 3, 4, 5, 6, 8};
        for (;;) {
            const Line& line = Next();
            const std::string& k = line.Keyword();
            if (k == "END") return ExpectArgs(line, 0);
            if (k == "PROP") {
                Prop(line, form.props, &allowed, "a form");
            } else if (k == "FONT") {
                ExpectArgs(line, 0);
                // A second FONT block adds to the first, replacing the values of equal ids.
                PropsBlock(form.font, font, "a font");
            } else if (k == "MENUBARS") {
                // The flag tells a MENUBARS line without names from no such line at all. Several
                // lines add up.
                form.hasMenuBars = true;
                for (size_t i = 1; i <= line.Args(); ++i) form.menuBars.push_back(line.tokens[i].text);
            } else if (!ParseObjectLine(line, form.objects, 1, true)) {
                Fail(line, "unknown line in FORM: " + k);
            }
        }
    }

    void PropsBlock(Props& props, const std::set<DISPID>& allowed, const char* what) {
        for (;;) {
            const Line& line = Next();
            if (line.Keyword() == "END") return ExpectArgs(line, 0);
            if (line.Keyword() != "PROP") Fail(line, std::string("only PROP lines in ") + what);
            Prop(line, props, &allowed, what);
        }
    }

    // Reads four arguments from first on: left, top, width, height. The limits, with the limit on
    // nesting, keep the sums made when drawing small: 32 levels of offsets of at most 32,768 come
    // to about a million.
    HlvRect Rect(const Line& line, size_t first) {
        HlvRect r;
        r.left = static_cast<int32_t>(Integer(line, first, -32768, 32767));
        r.top = static_cast<int32_t>(Integer(line, first + 1, -32768, 32767));
        r.width = static_cast<int32_t>(Integer(line, first + 2, 0, 32767));
        r.height = static_cast<int32_t>(Integer(line, first + 3, 0, 32767));
        return r;
    }

    // An object line of a form or a control; false for another keyword.
    bool ParseObjectLine(const Line& line, std::vector<HlvObject>& objects, int depth, bool onForm) {
        const std::string& k = line.Keyword();
        // Returns before anything is read, so the caller can report the line as unknown in its own
        // block.
        if (k != "CONTROL" && k != "FOREIGN" && k != "OBJECT" && k != "MENU" && k != "CUSTOM") return false;
        // Bounds the recursion here and in the later walks over the tree. Objects of a form have
        // depth 1, so the thirty-second level passes and the next fails.
        if (depth > kMaxNesting) Fail(line, "objects nested too deep");
        // Only ParseForm passes onForm as true; inside a control these keywords are errors.
        if ((k == "MENU" || k == "CUSTOM") && !onForm) Fail(line, k + " belongs to a form");
        HlvObject o;
        if (k == "CONTROL") {
            ExpectArgs(line, 6);
            const BuilderClass* cls = FindClass(Text(line, 1));
            if (!cls || !(cls->flags & kControl)) Fail(line, "CONTROL: unknown class " + Text(line, 1));
            o.kind = HlvObject::Kind::Control;
            // Name and class id come from the class table, so later code need not rely on the
            // spelling in the text.
            o.className = cls->name;
            o.clsid = cls->clsid;
            o.name = Text(line, 2);
            o.rect = Rect(line, 3);
            ParseControl(o, *cls, depth);
        } else if (k == "FOREIGN") {
            ExpectArgs(line, 7);
            o.kind = HlvObject::Kind::Foreign;
            if (!GuidFromString(Text(line, 1), o.clsid)) Fail(line, "FOREIGN: bad class id");
            // A class the builder knows must be written as CONTROL or OBJECT, where its own rules
            // are checked.
            if (FindClass(o.clsid)) Fail(line, "FOREIGN: a builder class");
            o.progId = Text(line, 2);
            if (o.progId.empty()) Fail(line, "FOREIGN: empty ProgID");
            // The ProgID serves as type name until a TYPENAME line in the block replaces it.
            o.typeName = o.progId;
            o.name = Text(line, 3);
            o.rect = Rect(line, 4);
            ParseForeign(o, depth);
        } else if (k == "OBJECT") {
            // OBJECT is a single line with no block and no END, unlike the other four keywords.
            ExpectArgs(line, 2);
            o.kind = HlvObject::Kind::Other;
            const BuilderClass* cls = FindClass(Text(line, 1));
            // A known name without the excluded flag falls through to the class id test and fails
            // there unless it reads as one.
            if (cls && (cls->flags & kExcluded)) {
                o.className = cls->name;
                o.clsid = cls->clsid;
            } else if (!GuidFromString(Text(line, 1), o.clsid)) {
                Fail(line, "OBJECT: class ExcludedA, ExcludedB or a class id expected");
            }
            o.name = Text(line, 2);
        } else if (k == "MENU") {
            ExpectArgs(line, 1);
            o.kind = HlvObject::Kind::Menu;
            o.clsid = CLSID_HvnMenu;
            o.name = Text(line, 1);
            ParseMenuItems(o.items, 1);
        } else {
            ExpectArgs(line, 2);
            const BuilderClass* cls = FindClass(Text(line, 1));
            if (!cls || !(cls->flags & kCustom))
                Fail(line, "CUSTOM: class Custom4, Custom5 or Custom6 expected");
            o.kind = HlvObject::Kind::Custom;
            o.className = cls->name;
            o.clsid = cls->clsid;
            o.name = Text(line, 2);
            ParseCustom(o, *cls);
        }
        objects.push_back(std::move(o));
        return true;
    }

    void ParseControl(HlvObject& o, const BuilderClass& cls, int depth) {
        // Built for each control from its class flags; a class with neither flag accepts no PROP
        // line.
        std::set<DISPID> allowed;
        if (cls.flags & kTabNumber) allowed.insert(static_cast<DISPID>(0x80011013));
        if (cls.flags & kCaption) allowed.insert(-518);
        static const std::set<DISPID> value = {2, 0x20005, 0x20001, 0x20002, 0x20003, 0x10001, 0x10002};
        bool hasCurrent = false;
        for (;;) {
            const Line& line = Next();
            const std::string& k = line.Keyword();
            if (k == "END") {
                ExpectArgs(line, 0);
                break;
            }
            if (k == "PROP") {
                Prop(line, o.props, &allowed, "this control class");
            } else if (k == "VALUE") {
                ExpectArgs(line, 0);
                if (!(cls.flags & kValue)) Fail(line, "VALUE: the class has no value object");
                o.hasValue = true;
                // Repeated VALUE blocks fill the same map, the later value winning.
                PropsBlock(o.value, value, "a value object");
            } else if (k == "ITEM") {
                ExpectArgs(line, 1);
                if (!(cls.flags & kItems)) Fail(line, "ITEM: the class has no items");
                HlvItem item;
                item.caption = Text(line, 1);
                for (;;) {
                    const Line& in = Next();
                    if (in.Keyword() == "END") {
                        ExpectArgs(in, 0);
                        break;
                    }
                    // A Toolbar item therefore has to be closed by END right after its ITEM line.
                    if (in.Keyword() != "VALUE" || cls.name == "Toolbar")
                        Fail(in, "only VALUE in a control item");
                    ExpectArgs(in, 0);
                    PropsBlock(item.value, value, "a value object");
                }
                o.items.push_back(std::move(item));
            } else if (k == "PAGE") {
                ExpectArgs(line, 1);
                if (!(cls.flags & kPages)) Fail(line, "PAGE: the class has no pages");
                // The order of PAGE lines gives the page numbers that CURRENT refers to, from 1.
                o.pages.push_back(Text(line, 1));
            } else if (k == "COLUMN") {
                ExpectArgs(line, 1);
                if (cls.name != "Table") Fail(line, "COLUMN: only tables have column 0");
                o.header = Text(line, 1);
            } else if (k == "CURRENT") {
                ExpectArgs(line, 1);
                if (!(cls.flags & kPages)) Fail(line, "CURRENT: the class has no pages");
                o.currentPage = static_cast<int32_t>(Integer(line, 1, 1, 32767));
                hasCurrent = true;
            } else if (k == "MISC") {
                ExpectArgs(line, 1);
                o.misc = static_cast<uint32_t>(Integer(line, 1, 0, UINT32_MAX));
            } else if (!ParseObjectLine(line, o.children, depth + 1, false)) {
                Fail(line, "unknown line in CONTROL: " + k);
            }
        }
        // Checked only after END because PAGE lines may follow CURRENT. With two pages, CURRENT 3
        // fails; the number reported is that of the END line, the last one read. Without CURRENT
        // the model's default stays.
        if (hasCurrent && o.currentPage > static_cast<int32_t>(o.pages.size()))
            throw ParseError{m_lines[m_pos - 1].number, "CURRENT: no such page"};
    }

    void ParseForeign(HlvObject& o, int depth) {
        for (;;) {
            const Line& line = Next();
            const std::string& k = line.Keyword();
            if (k == "END") return ExpectArgs(line, 0);
            if (k == "PROP") {
                DISPID id = Dispid(line, 1);
                // Compared after conversion, so the signed spelling -2147418112 is refused as
                // well.
                if (id == static_cast<DISPID>(0x80010000)) Fail(line, "PROP: the name is given by FOREIGN");
                Prop(line, o.props, nullptr, "");
            } else if (k == "TYPENAME") {
                ExpectArgs(line, 1);
                o.typeName = Text(line, 1);
            } else if (k == "MISC") {
                ExpectArgs(line, 1);
                o.misc = static_cast<uint32_t>(Integer(line, 1, 0, UINT32_MAX));
            } else if (!ParseObjectLine(line, o.children, depth + 1, false)) {
                Fail(line, "unknown line in FOREIGN: " + k);
            }
        }
    }

    // Every ITEM opens a block, even one without subitems, so a menu with a single item needs two
    // END lines: one for the item, one for the menu. Depth counts menu levels alone, from 1, apart
    // from object nesting.
    void ParseMenuItems(std::vector<HlvItem>& items, int depth) {
        for (;;) {
            const Line& line = Next();
            if (line.Keyword() == "END") return ExpectArgs(line, 0);
            if (line.Keyword() != "ITEM") Fail(line, "only ITEM lines in a menu");
            if (depth > kMaxNesting) Fail(line, "menus nested too deep");
            ExpectArgs(line, 2);
            HlvItem item;
            item.name = Text(line, 1);
            item.caption = Text(line, 2);
            ParseMenuItems(item.children, depth + 1);
            items.push_back(std::move(item));
        }
    }

    void ParseCustom(HlvObject& o, const BuilderClass& cls) {
        // One id is common to the custom classes; the second depends on whether the class takes
        // parameters.
        std::set<DISPID> allowed = {0x4000002, (cls.flags & kParams) ? 0x5000002 : 0x5000004};
        for (;;) {
            const Line& line = Next();
            const std::string& k = line.Keyword();
            if (k == "END") return ExpectArgs(line, 0);
            if (k == "PROP") {
                Prop(line, o.props, &allowed, "this custom class");
            } else if (k == "PARAM") {
                ExpectArgs(line, 3);
                if (!(cls.flags & kParams)) Fail(line, "PARAM: the class has no parameters");
                HlvParam p;
                p.name = Text(line, 1);
                p.varType = static_cast<int32_t>(Integer(line, 2, INT32_MIN, INT32_MAX));
                p.paramType = static_cast<int16_t>(Integer(line, 3, INT16_MIN, INT16_MAX));
                // Parameters keep the order of their lines; equal names are not refused.
                o.params.push_back(std::move(p));
            } else {
                Fail(line, "unknown line in CUSTOM: " + k);
            }
        }
    }

    std::vector<Line> m_lines;
    size_t m_pos = 0;
};

}  // namespace

bool ParseHlvText(const std::string& text, HlvProject& project, std::string* error) {
    try {
        // Parsing into a local leaves the caller's project untouched on failure. Only ParseError
        // is caught; other exceptions, such as a lack of memory, pass to the caller.
        HlvProject parsed;
        Parser parser(SplitLines(text));
        parser.Run(parsed);
        project = std::move(parsed);
        return true;
    } catch (const ParseError& e) {
        if (error) *error = "line " + std::to_string(e.line) + ": " + e.reason;
        return false;
    }
}

bool ReadHlvFile(const std::string& path, HlvProject& project, std::string* error) {
    // Binary mode hands the bytes over unchanged; SplitLines strips the carriage returns.
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) {
        if (error) *error = "line 0: cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "line 0: cannot read " + path;
        return false;
    }
    return ParseHlvText(text.str(), project, error);
}

}  // namespace guibuilder
