// Parser and checks of a payroll form description.
#include "samples/payroll/forms/FormDescription.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/text/sjis.h"

namespace payroll_forms {

namespace {

using platform::text::FromUtf8;
using platform::text::ToUtf8;

// Attention identifiers a screen may define.
bool AcceptedAid(int v) {
    // Both ends of each pair are inclusive, so a single value is written twice, as in {0x6D,
    // 0x6D}. 0x3F passes, while 0x40 falls between the first two pairs and is refused.
    static const int kRanges[][2] = {{0x00, 0x3F}, {0x4A, 0x4C}, {0x4E, 0x4F}, {0x5D, 0x5F}, {0x69, 0x6A},
                                     {0x6D, 0x6D}, {0x7A, 0x7E}, {0xC1, 0xCF}, {0xD1, 0xD4}, {0xD8, 0xD8},
                                     {0xDA, 0xDF}, {0xE6, 0xE6}, {0xEA, 0xEF}, {0xF1, 0xFF}};
    for (const auto& r : kRanges)
        if (v >= r[0] && v <= r[1]) return true;
    return false;
}

// Only double-byte characters, at most max bytes.
bool FullWidth(const std::string& cp932, size_t max) {
    // The limit counts bytes, not characters: callers pass 16 for 8 characters. An empty text is
    // refused here, so callers need no test of their own.
    if (cp932.empty() || cp932.size() > max) return false;
    // Stepping by two is sound only because the loop returns at the first character that is not
    // two bytes long; until then i stands on the start of a character.
    for (size_t i = 0; i < cp932.size(); i += 2)
        if (platform::text::CharLen(cp932, i) != 2) return false;
    return true;
}

// Basic-form colour codes of the attribute bytes.
int Colour(const std::string& name) {
    static const std::pair<const char*, int> kColours[] = {
        {"standard", 0}, {"cyan", 3}, {"white", 4}, {"yellow", 7}, {"red", 8}, {"pink", 11}, {"blue", 15}};
    for (const auto& [n, v] : kColours)
        if (name == n) return v;
    // 0 is a real colour (standard), so an unknown name has to be negative. The codes all lie
    // below 0x80, which leaves that bit free for the intensity Parse adds.
    return -1;
}

// One line cut into words; a double-quoted text is one word, kept with its
// quotes so that it can be told from a plain word.
std::vector<std::string> Words(const std::string& line, int number) {
    std::vector<std::string> words;
    size_t i = 0;
    // Every branch either moves i forward or leaves the loop. The last branch takes at least one
    // character because c has already been found not to be one of the stop characters.
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // The search runs straight to the next double quote, so blanks and # inside a text are
            // kept. There is no escape: a text cannot contain a double quote.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw DescriptionError("line " + std::to_string(number) + ": unterminated text");
            words.push_back(line.substr(i, end - i + 1));
            i = end + 1;
        } else {
            // A quote or # ends a plain word even without a blank before it: ab"cd" gives the two
            // words ab and "cd", and ab#cd gives only ab.
            size_t end = line.find_first_of(" \t\r\"#", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// Hands out the words of one line from left to right. Each reading method checks the next word and
// moves past it, or throws with the line number, so calls must follow the order in which the
// directive writes its operands.
class Reader {
public:
    Reader(const std::vector<std::string>& w, int number) : m_w(w), m_number(number) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw DescriptionError("line " + std::to_string(m_number) + ": " + what);
    }
    bool More() const { return m_at < m_w.size(); }
    std::string Word(const char* what) {
        // A quoted text where a plain word is expected counts as missing; this keeps a text from
        // being taken for a name or an option.
        if (!More() || IsText(m_w[m_at])) Fail(std::string("missing ") + what);
        return m_w[m_at++];
    }
    // A quoted text, converted to CP932; characters without a CP932 form are refused.
    std::string Text(const char* what) {
        if (!More() || !IsText(m_w[m_at])) Fail(std::string("missing ") + what + " in double quotes");
        std::string utf8 = m_w[m_at++];
        // Words keeps a quoted text only with both its quotes, so there are always two characters
        // to strip; "" leaves an empty string, refused next.
        utf8 = utf8.substr(1, utf8.size() - 2);
        if (utf8.empty()) Fail(std::string("empty ") + what);
        std::string cp932 = FromUtf8(utf8);
        // The text is converted back and compared: a character that was lost or replaced on the
        // way makes the two strings differ.
        if (ToUtf8(cp932) != utf8) Fail(std::string(what) + " has characters outside CP932");
        return cp932;
    }
    int Number(const char* what, int low, int high) {
        std::string w = Word(what);
        size_t used = 0;
        long v = 0;
        try {
            // Base 0 lets the prefix choose the base: 0x1F is 31 and 010 is octal 8. In 08 only
            // the 0 is read, so used is 1 of 2 characters and the number is refused.
            v = std::stol(w, &used, 0);
        } catch (const std::logic_error&) {
            used = 0;
        }
        if (used != w.size() || v < low || v > high)
            Fail(std::string("bad ") + what + " " + w + " (" + std::to_string(low) + " to " +
                 std::to_string(high) + ")");
        return int(v);
    }
    // An ASCII name of 1 to max letters, digits and hyphens, upper case.
    std::string Name(const char* what, size_t max) {
        std::string w = Word(what);
        bool ok = !w.empty() && w.size() <= max;
        // Lower case is refused, not converted. Only the greatest length is checked here; callers
        // that need an exact length test it themselves.
        for (char c : w) ok = ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-');
        if (!ok) Fail(std::string("bad ") + what + " " + w);
        return w;
    }
    // A Japanese name as the copy library spells it: up to 8 full-width characters.
    std::string JapaneseName(const char* what) {
        std::string w = Word(what);
        std::string cp932 = FromUtf8(w);
        if (ToUtf8(cp932) != w || !FullWidth(cp932, 16)) Fail(std::string("bad ") + what + " " + w);
        return cp932;
    }
    // A text of the name table: up to 8 full-width characters.
    std::string NameText(const char* what) {
        std::string t = Text(what);
        if (!FullWidth(t, 16)) Fail(std::string("the ") + what + " is not up to 8 full-width characters");
        return t;
    }
    void End() const {
        if (More()) Fail("unexpected " + m_w[m_at]);
    }

private:
    static bool IsText(const std::string& w) { return !w.empty() && w[0] == '"'; }

    // A reference, not a copy: the word list must outlive the reader. In Parse both belong to the
    // same pass of the line loop.
    const std::vector<std::string>& m_w;
    int m_number;
    // Word 0 is the directive, which Parse looks at itself, so reading starts with the first
    // operand.
    size_t m_at = 1;
};

}  // namespace

int FormItem::Width() const {
    // The text is held in CP932, so its byte count serves as its column count: a double-byte
    // character takes two columns.
    if (type == Text) return int(text.size());
    if (type == Field) {
        if (kind == FieldKind::National) return 2 * length;
        // Adds one column for each comma: length 7 gives 7 + 6 / 3 = 9, as in 1,234,567, and
        // length 3 gives 3 + 2 / 3 = 3. Parse keeps the length at 1 or more.
        if (kind == FieldKind::Numeric && edit == Edit::Comma) return length + (length - 1) / 3;
        return length;
    }
    return 0;
}

int FormItem::RecordBytes() const {
    // Each field carries 5 bytes of control area before its data is counted. Commas added by
    // editing widen the form only, since Bytes ignores them.
    if (type == Field) return 5 + Bytes();
    if (type == Repeat) {
        // One row is summed and multiplied: a national field of 10 (5 + 20) and a numeric one of 7
        // (5 + 7) make 37 bytes, so 10 rows take 370. Texts fall through to 0, as they are no part
        // of the record.
        int row = 0;
        for (const FormItem& f : fields) row += f.RecordBytes();
        return count * row;
    }
    return 0;
}

int FormDescription::RecordLength() const {
    int n = 0;
    for (const FormItem& i : m_items) n += i.RecordBytes();
    return n;
}

// Reads one directive per line and fills the description as it goes. What can be judged from the
// line and those before it fails at once with the line number; required directives and the layout
// are judged after the last line.
FormDescription FormDescription::Parse(const std::string& utf8) {
    FormDescription d;
    std::istringstream lines(utf8);
    std::string line;
    int number = 0;
    bool haveForm = false, haveSize = false;
    // -1 until the first "group"; "group" and "in" change it, and items are refused while it is
    // negative.
    int current = -1;            // group that items go into
    // Points into m_items, so that vector must not grow while a repeat is open, or the pointer
    // would dangle. This holds because texts and further repeats are refused inside a repeat and
    // its fields go into its own list.
    FormItem* repeat = nullptr;  // open repeat
    int repeatLine = 0;
    while (std::getline(lines, line)) {
        // Counted before empty lines are skipped, so messages give the line as an editor shows it.
        ++number;
        std::vector<std::string> w = Words(line, number);
        if (w.empty()) continue;
        Reader r(w, number);
        const std::string& what = w[0];
        // Later directives depend on whether the form is a screen or a print form, so the class
        // must be known before any of them.
        if (!haveForm && what != "form") r.Fail("the description starts with \"form\"");
        if (what == "form") {
            if (haveForm) r.Fail("a second \"form\"");
            d.m_name = r.Name("form name", 8);
            std::string cls = r.Word("form class");
            if (cls != "screen" && cls != "print") r.Fail("the form class is screen or print");
            d.m_print = cls == "print";
            haveForm = true;
        } else if (what == "title") {
            d.m_title = r.NameText("title");
        } else if (what == "size") {
            d.m_lines = r.Number("number of lines", 1, 255);
            d.m_columns = r.Number("number of columns", 1, 255);
            haveSize = true;
        } else if (what == "look") {
            if (d.m_print) r.Fail("a print form has no input or error look");
            std::string mark = r.Word("mark");
            if (mark != "input" && mark != "error") r.Fail("the look is that of input or error");
            int colour = Colour(r.Word("colour"));
            if (colour < 0) r.Fail("unknown colour");
            bool high = false;
            if (r.More()) {
                if (r.Word("intensity") != "high") r.Fail("the intensity is high or left out");
                high = true;
            }
            // Colour in the low bits, intensity in the top one: cyan with high gives 3 | 0x80 =
            // 0x83.
            uint8_t look = uint8_t(colour | (high ? 0x80 : 0));
            if (mark == "input") {
                d.m_inputLook = look;
                // The flag is needed besides the look, because standard without high is 0, the
                // same as a look never given.
                d.m_inputUsed = true;
            } else {
                d.m_errorLook = look;
                d.m_errorUsed = true;
            }
        } else if (what == "paper") {
            if (!d.m_print) r.Fail("a screen has no paper");
            std::string size = r.Word("paper size");
            static const std::pair<const char*, int> kPapers[] = {
                {"A3", 0x03}, {"A4", 0x04}, {"A5", 0x05}, {"B4", 0x14}, {"B5", 0x15}};
            int code = -1;
            for (const auto& [n, v] : kPapers)
                if (size == n) code = v;
            if (code < 0) r.Fail("unknown paper size " + size);
            std::string orient = r.Word("orientation");
            if (orient != "portrait" && orient != "landscape")
                r.Fail("the orientation is portrait or landscape");
            // None of the paper codes is 0, so m_paper still being 0 at the end tells that no
            // "paper" was given.
            d.m_paper = uint8_t(code);
            d.m_orientation = orient == "landscape" ? 1 : 0;
        } else if (what == "key") {
            if (d.m_print) r.Fail("a print form has no attention keys");
            FormKey k;
            k.name = r.Name("key name", 4);
            if (k.name.size() != 4) r.Fail("a key name has four characters");
            k.aid = uint8_t(r.Number("key identifier", 0, 255));
            if (!AcceptedAid(k.aid)) r.Fail("the key identifier is not one a screen may define");
            k.text = r.NameText("key text");
            // Neither the name nor the identifier may recur; a new name with an identifier already
            // taken is refused too.
            for (const FormKey& o : d.m_keys)
                if (o.name == k.name || o.aid == k.aid) r.Fail("key " + k.name + " is defined twice");
            d.m_keys.push_back(k);
        } else if (what == "group") {
            if (repeat) r.Fail("a group inside a repeat");
            FormGroup g;
            g.name = r.Name("group name", 6);
            if (g.name.size() != 6) r.Fail("a group name has six characters");
            g.text = r.NameText("group text");
            if (d.m_print) {
                std::string how = r.Word("group placement");
                if (how != "position" && how != "feed")
                    r.Fail("a print group has a line position or line feeds");
                g.feed = how == "feed";
                // Zero line feeds are allowed, but a line position starts at 1.
                g.lines = r.Number(g.feed ? "number of line feeds" : "line position", g.feed ? 0 : 1, 127);
            }
            for (const FormGroup& o : d.m_groups)
                if (o.name == g.name) r.Fail("group " + g.name + " is defined twice");
            d.m_groups.push_back(g);
            current = int(d.m_groups.size()) - 1;
        } else if (what == "in") {
            if (repeat) r.Fail("\"in\" inside a repeat");
            std::string name = r.Name("group name", 6);
            // Reset first, so that an unknown name is noticed and does not leave the previous
            // group in force.
            current = -1;
            for (size_t i = 0; i < d.m_groups.size(); ++i)
                if (d.m_groups[i].name == name) current = int(i);
            if (current < 0) r.Fail("no group " + name);
        } else if (what == "text" || what == "field") {
            if (current < 0) r.Fail("an item before its group");
            FormItem it;
            it.group = current;
            if (what == "text") {
                if (repeat) r.Fail("a text inside a repeat");
                it.type = FormItem::Text;
                it.line = r.Number("line", 1, 255);
                it.column = r.Number("column", 1, 255);
                it.text = r.Text("text");
                // Texts are numbered in order of appearance: with two texts already stored, the
                // next gets LIT003. Inserting a text therefore renumbers those after it. A field
                // may be given such a key as well; Check then refuses the clash.
                std::string key = platform::text::Format(
                    "LIT%03d",
                    1 + int(std::count_if(d.m_items.begin(), d.m_items.end(),
                                          [](const FormItem& i) { return i.type == FormItem::Text; })));
                it.key = key;
            } else {
                it.type = FormItem::Field;
                it.name = r.JapaneseName("field name");
                it.key = r.Name("field key", 6);
                std::string kind = r.Word("field kind");
                if (kind == "numeric")
                    it.kind = FieldKind::Numeric;
                else if (kind == "alnum")
                    it.kind = FieldKind::Alnum;
                else if (kind == "national")
                    it.kind = FieldKind::National;
                else
                    r.Fail("the field kind is numeric, alnum or national");
                it.length = r.Number("field length", 1, it.kind == FieldKind::Numeric ? 18 : 255);
                std::string use = r.Word("field use");
                if (use != "input" && use != "output") r.Fail("the field use is input or output");
                it.input = use == "input";
                if (it.input && d.m_print) r.Fail("a print form has no input fields");
                // Inside a repeat this is the line of the first row; Check works out the others
                // from the step.
                it.line = r.Number("line", 1, 255);
                it.column = r.Number("column", 1, 255);
            }
            // Options may come in any order. Each is accepted only for the form class and item
            // kind it fits, which is why kind, use and class are settled before this loop.
            while (r.More()) {
                std::string opt = r.Word("option");
                if (opt == "high" && !d.m_print)
                    it.high = true;
                else if (opt == "message" && it.type == FormItem::Field && !it.input &&
                         it.kind != FieldKind::Numeric && !d.m_print)
                    it.message = true;
                else if (opt == "right" && it.type == FormItem::Field && it.input &&
                         it.kind == FieldKind::Numeric)
                    it.right = true;
                else if (opt == "edit" && it.type == FormItem::Field && it.kind == FieldKind::Numeric &&
                         d.m_print) {
                    std::string e = r.Word("edit");
                    if (e == "zero")
                        it.edit = Edit::ZeroSuppress;
                    else if (e == "comma")
                        it.edit = Edit::Comma;
                    else
                        r.Fail("the edit is zero or comma");
                } else {
                    r.Fail("option " + opt + " does not apply here");
                }
            }
            if (repeat)
                repeat->fields.push_back(it);
            else
                d.m_items.push_back(it);
        } else if (what == "repeat") {
            if (d.m_print) r.Fail("repeated rows are for screens");
            if (repeat) r.Fail("a repeat inside a repeat");
            if (current < 0) r.Fail("an item before its group");
            FormItem it;
            it.type = FormItem::Repeat;
            it.group = current;
            it.name = r.JapaneseName("row name");
            it.key = r.Name("row key", 6);
            it.count = r.Number("number of rows", 2, 999);
            if (r.Word("direction") != "down") r.Fail("rows repeat down");
            it.step = r.Number("line step", 1, 255);
            r.End();
            d.m_items.push_back(it);
            // Taken after the push, since the push itself may move the items.
            repeat = &d.m_items.back();
            repeatLine = number;
        } else if (what == "end") {
            if (!repeat) r.Fail("\"end\" without a repeat");
            if (repeat->fields.empty()) r.Fail("a repeat without fields");
            r.End();
            repeat = nullptr;
        } else {
            r.Fail("unknown directive " + what);
        }
        // Refuses leftover words for every directive that reaches this point, so a surplus operand
        // is reported, not ignored.
        r.End();
    }
    if (!haveForm) throw DescriptionError("the description has no \"form\"");
    // Names the line that opened the repeat, as the end of the input would not help to find it.
    if (repeat) throw DescriptionError("line " + std::to_string(repeatLine) + ": the repeat has no \"end\"");
    if (!haveSize) throw DescriptionError("the description has no \"size\"");
    if (d.m_title.empty()) throw DescriptionError("the description has no \"title\"");
    if (d.m_groups.empty()) throw DescriptionError("the description has no group");
    if (d.m_print && d.m_paper == 0) throw DescriptionError("the print form has no \"paper\"");
    // The layout is checked last because "size" may stand after the items it limits.
    d.Check();
    return d;
}

// Keys are unique and every item lies on the form without overlapping another.
void FormDescription::Check() const {
    // One set serves texts, fields, repeats and the fields inside repeats, so a row field cannot
    // share a key with an item outside its repeat.
    std::set<std::string> keys;
    struct Span {
        int line, first, last;
        std::string what;
    };
    std::vector<Span> spans;
    auto place = [&](const FormItem& it, int line, const std::string& what) {
        // Last column included: column 10 with width 5 ends at 14. Parse has already kept line and
        // column at 1 or more, so only the upper limits are tested.
        int last = it.column + it.Width() - 1;
        if (line > m_lines || last > m_columns)
            throw DescriptionError(what + " lies outside the form (line " + std::to_string(line) +
                                   ", columns " + std::to_string(it.column) + " to " + std::to_string(last) +
                                   ")");
        for (const Span& s : spans)
            if (s.line == line && it.column <= s.last && s.first <= last)
                throw DescriptionError(what + " overlaps " + s.what + " on line " + std::to_string(line));
        spans.push_back({line, it.column, last, what});
    };
    auto key = [&](const FormItem& it) {
        if (!keys.insert(it.key).second) throw DescriptionError("key " + it.key + " is used twice");
    };
    auto label = [](const FormItem& it) {
        return it.type == FormItem::Text ? "text \"" + ToUtf8(it.text) + "\"" : "field " + ToUtf8(it.name);
    };
    for (const FormItem& it : m_items) {
        key(it);
        if (it.type != FormItem::Repeat) {
            place(it, it.line, label(it));
            continue;
        }
        for (const FormItem& f : it.fields) {
            key(f);
            for (int row = 0; row < it.count; ++row)
                place(f, f.line + row * it.step, label(f) + " of row " + std::to_string(row + 1));
        }
    }
}

}  // namespace payroll_forms
