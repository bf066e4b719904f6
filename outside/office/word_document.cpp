// Word document model operations and their .docx form.
#include "outside/office/word_document.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "outside/office/ooxml_package.h"
#include "platform/fs/files.h"
#include "platform/text/utf8.h"

namespace office::word {

// Edits a Word document model and turns it into a .docx package and back. A story is a list of
// blocks, each holding a paragraph or a table, and table cells hold stories of their own, so
// cloning, reading and writing recurse. Runs keep their text as UTF-8 and hand it out as UTF-16.
// Appending and deleting work on the story's last block, which has to be a paragraph. Saving
// streams the body through PartWriter and StreamedPart, then adds headers, footers, images and the
// package's lists; loading goes the other way through PartReader.
void RunProps::Apply(const RunProps& p) {
    if (p.bold) bold = p.bold;
    if (p.italic) italic = p.italic;
    if (p.hidden) hidden = p.hidden;
    if (p.size) size = p.size;
    if (p.name) name = p.name;
}

namespace {

bool HighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool LowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Mirrors the branches of Encode so that its reserve asks for the right amount: a surrogate pair
// counts 4 bytes for two units, a lone surrogate 3 like other units from 0x800 up. A change in one
// must be made in the other.
size_t EncodedSize(std::u16string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (HighSurrogate(c) && i + 1 < s.size() && LowSurrogate(s[i + 1]))
            n += 4, ++i;
        else
            n += 3;
    }
    return n;
}

// Appends to out and leaves what is there, which is what lets AppendText extend a run in place.
void Encode(std::u16string_view s, std::string& out) {
    out.reserve(out.size() + EncodedSize(s));
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // Joins a pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. The length test comes before s[i + 1] is read, so a high surrogate at the very
        // end goes through alone.
        if (HighSurrogate(static_cast<char16_t>(c)) && i + 1 < s.size() && LowSurrogate(s[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        platform::text::AppendUtf8(out, c);
    }
}

// The bytes are always Encode's.
void Decode(const std::string& s, std::u16string& out) {
    // The lead byte alone decides how many bytes are read, with no check of length or of the
    // continuation bytes. That holds only while Encode is the sole source of the string; bytes
    // from elsewhere could make b() read past the end.
    for (size_t i = 0; i < s.size();) {
        const auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k])); };
        const uint32_t b0 = b(0);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            i += 1;
        } else if (b0 < 0xE0) {
            out += static_cast<char16_t>(((b0 & 0x1F) << 6) | (b(1) & 0x3F));
            i += 2;
        } else if (b0 < 0xF0) {
            // Three bytes carry 4 + 6 + 6 bits: E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
            out += static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
            i += 3;
        } else {
            // Four bytes hold a code point above 0xFFFF, which goes back to two units: 0x1F600
            // less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200
            // give DE00.
            const uint32_t c =
                (((b0 & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F)) -
                0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            i += 4;
        }
    }
}

}  // namespace

std::u16string Run::GetText() const {
    std::u16string out;
    Decode(m_text, out);
    return out;
}

// Decodes straight onto the end of out, sparing the temporary string that GetText would build for
// each run when a whole story is collected.
void Run::AppendTextTo(std::u16string& out) const {
    Decode(m_text, out);
}

// Encode only appends, so the new text is built in a fresh string that then replaces the old one
// whole.
void Run::SetText(std::u16string_view s) {
    std::string t;
    Encode(s, t);
    m_text = std::move(t);
}

void Run::AppendText(std::u16string_view s) {
    Encode(s, m_text);
}

// A story starts with one empty paragraph, because Last() is used throughout without asking
// whether there is a block. Code that clears blocks has to put a paragraph back before anything is
// appended.
Story::Story() {
    blocks.push_back({std::make_shared<Paragraph>(), nullptr});
}

namespace {

// Makes the paragraph that follows a break: it inherits the mark's look, the alignment and the
// style, but no runs.
std::shared_ptr<Paragraph> NextParagraph(const Paragraph& from) {
    auto p = std::make_shared<Paragraph>();
    p->mark = from.mark;
    p->align = from.align;
    p->style = from.style;
    return p;
}

// Text takes the look of the paragraph mark. When the last run already looks the same the text
// joins it, so repeated appends do not pile up runs; after a change of the mark the next text
// starts a new run. Empty text adds no run, so two breaks in a row leave a truly empty paragraph.
void AddText(Paragraph& p, std::u16string_view s) {
    if (s.empty()) return;
    if (!p.runs.empty() && p.runs.back().kind == Run::Text) {
        const RunProps& a = p.runs.back().props;
        const RunProps& b = p.mark;
        if (a.bold == b.bold && a.italic == b.italic && a.hidden == b.hidden && a.size == b.size &&
            a.name == b.name) {
            p.runs.back().AppendText(s);
            return;
        }
    }
    Run r;
    r.SetText(s);
    r.props = p.mark;
    p.runs.push_back(std::move(r));
}

}  // namespace

// Cuts the text at its breaks and hands the pieces between them to AddText. In "a\r\nb" the break
// at index 1 flushes "a", the \n is skipped and start becomes 3, so the pair makes one new
// paragraph, into which the tail "b" goes.
void Story::Append(const std::u16string& text) {
    const std::u16string_view all(text);
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        char16_t c = all[i];
        if (c == u'\r' || c == u'\n') {
            AddText(Last(), all.substr(start, i - start));
            // Has to come before start is set, or the \n would be left at the head of the next
            // piece.
            if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
            start = i + 1;
            blocks.push_back({NextParagraph(Last()), nullptr});
        } else if (c == 0x0B) {
            // A vertical tab is a line break within the paragraph. The text before it is flushed
            // first so that the runs stay in reading order.
            AddText(Last(), all.substr(start, i - start));
            start = i + 1;
            Run r;
            r.kind = Run::LineBreak;
            r.props = Last().mark;
            Last().runs.push_back(r);
        }
    }
    // Whatever follows the last break; after a trailing break this is empty and adds nothing.
    AddText(Last(), all.substr(start));
}

// The break is the last run of its paragraph, and what is appended next goes into a new paragraph
// with the same look.
void Story::AppendPageBreak() {
    Run r;
    r.kind = Run::PageBreak;
    r.props = Last().mark;
    Last().runs.push_back(r);
    blocks.push_back({NextParagraph(Last()), nullptr});
}

// The image is an index into the document's images, as AddImage returns it, and the size is in
// points. The index is not checked here; PartWriter::Picture throws on saving when it is out of
// range.
void Story::AppendPicture(int image, double w, double h) {
    Run r;
    r.kind = Run::Picture;
    r.picture = image;
    r.widthPt = w;
    r.heightPt = h;
    r.props = Last().mark;
    Last().runs.push_back(r);
}

// Removes one step from the end: the last UTF-16 unit of a text run, or a whole break or picture.
// A run down to one unit is dropped rather than left empty. Returns false when nothing can go,
// which includes an empty paragraph standing right after a table.
bool Story::DeleteLast() {
    Paragraph& p = Last();
    if (!p.runs.empty()) {
        Run& r = p.runs.back();
        std::u16string text = r.kind == Run::Text ? r.GetText() : std::u16string();
        if (text.size() > 1) {
            text.pop_back();
            r.SetText(text);
        } else {
            p.runs.pop_back();
        }
        return true;
    }
    // An empty last paragraph: the character before it is the mark of the
    // paragraph before, which then takes over as the last one.
    if (blocks.size() >= 2 && blocks[blocks.size() - 2].para) {
        // The paragraph that becomes last keeps its own style, alignment and mark; those of the
        // removed one are lost.
        blocks.pop_back();
        return true;
    }
    return false;
}

void Story::Clear() {
    // Copied before the blocks go, since Last() refers into them. Only the look of the mark
    // survives; style and alignment return to their defaults.
    RunProps mark = Last().mark;
    blocks.clear();
    blocks.push_back({std::make_shared<Paragraph>(), nullptr});
    Last().mark = mark;
}

namespace {

// Breaks and pictures count as one character each, so the text shows where they stand among the
// runs.
void ParagraphText(const Paragraph& p, std::u16string& out) {
    for (const Run& r : p.runs) {
        switch (r.kind) {
            case Run::Text: r.AppendTextTo(out); break;
            case Run::PageBreak: out += u'\f'; break;
            case Run::LineBreak: out += u'\v'; break;
            case Run::Picture: out += u'\u0001'; break;
        }
    }
}

}  // namespace

// A paragraph ends in \r, a cell in \r\a, and a row in a further \r\a. A row with the cells A and
// B reads "A\r\aB\r\a\r\a".
std::u16string Story::Text() const {
    std::u16string out;
    for (const Block& b : blocks) {
        if (b.para) {
            ParagraphText(*b.para, out);
            out += u'\r';
        } else {
            for (auto& row : b.table->rows) {
                for (auto& cell : row->cells) {
                    std::u16string t = cell->story->Text();
                    // The cell's story already ended its last paragraph with \r; that one is taken
                    // off because the cell mark brings its own.
                    if (!t.empty() && t.back() == u'\r') t.pop_back();
                    out += t + u"\r\a";
                }
                out += u"\r\a";
            }
        }
    }
    return out;
}

namespace {

// Folds only the letters A to Z. Accented, Greek or full-width letters must match exactly even
// when case is ignored.
char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? c + 32 : c;
}

// Returns the first match at or after from, or npos. A needle longer than what is left fails the
// loop condition at once, so hay is not read past its end.
size_t FindIn(const std::u16string& hay, const std::u16string& needle, size_t from, bool matchCase) {
    if (matchCase) return hay.find(needle, from);
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Fold(hay[i + k]) == Fold(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::u16string::npos;
}

// Replaces every occurrence inside one paragraph; a match may cross runs and
// takes the look of the run it starts in. Searching goes on after the
// inserted text, so a replacement holding its own marker cannot loop.
int ReplaceInParagraph(Paragraph& p, const std::u16string& find, const std::u16string& repl, bool matchCase) {
    int count = 0;
    size_t from = 0;
    for (;;) {
        // The joined text and the map are rebuilt after each replacement, because the edit below
        // shifts offsets and may remove runs.
        std::u16string text;
        std::vector<std::u16string> texts(p.runs.size());
        std::vector<std::pair<size_t, size_t>> where;  // run, offset of each character
        for (size_t ri = 0; ri < p.runs.size(); ++ri) {
            const Run& r = p.runs[ri];
            if (r.kind == Run::Text) {
                texts[ri] = r.GetText();
                for (size_t k = 0; k < texts[ri].size(); ++k) where.push_back({ri, k});
                text += texts[ri];
            } else {
                where.push_back({ri, 0});
                // A break or picture takes one placeholder so that where stays in step with text.
                // It also keeps a search text without that character from matching across a
                // picture or break.
                text += u'\uFFFC';
            }
        }
        size_t pos = FindIn(text, find, from, matchCase);
        if (pos == std::u16string::npos) break;
        auto [firstRun, firstOff] = where[pos];
        // Remove the matched characters from the end backwards, then insert.
        std::vector<bool> changed(p.runs.size());
        // Going backwards keeps the smaller offsets valid. With the runs "Hel" and "lo" and the
        // search text "ello", pos is 1; "o" and "l" leave the second run, then "l" and "e" the
        // first, and the replacement goes in at offset 1 after "H". The emptied second run is
        // removed below.
        for (size_t k = pos + find.size(); k-- > pos;) {
            auto [ri, off] = where[k];
            texts[ri].erase(off, 1);
            changed[ri] = true;
        }
        // The offset is still good: the characters erased from this run all stood at or after it.
        texts[firstRun].insert(firstOff, repl);
        changed[firstRun] = true;
        for (size_t ri = 0; ri < p.runs.size(); ++ri)
            if (changed[ri]) p.runs[ri].SetText(texts[ri]);
        p.runs.erase(std::remove_if(p.runs.begin(), p.runs.end(),
                                    [](const Run& r) { return r.kind == Run::Text && r.TextEmpty(); }),
                     p.runs.end());
        // Counted in the text as it will be rebuilt, where the replacement takes up repl.size()
        // units from pos.
        from = pos + repl.size();
        ++count;
    }
    return count;
}

}  // namespace

int Story::ReplaceAll(const std::u16string& find, const std::u16string& repl, bool matchCase) {
    // An empty search text matches everywhere, and with an empty replacement the position would
    // not move on, so the loop in ReplaceInParagraph would not end.
    if (find.empty()) return 0;
    int count = 0;
    ForEachParagraph([&](Paragraph& p) { count += ReplaceInParagraph(p, find, repl, matchCase); });
    return count;
}

// The marks change along with the runs, since AddText takes the look of later text from the mark.
// Fields left unset in props keep their old values.
void Story::ApplyFont(const RunProps& props) {
    ForEachParagraph([&](Paragraph& p) {
        p.mark.Apply(props);
        for (Run& r : p.runs) r.props.Apply(props);
    });
}

// Gives the look of the first text run. A table with cells is answered by its first cell alone,
// even when that cell has no text and yields just its mark. With no text at all the last
// paragraph's mark decides.
RunProps Story::Font() const {
    for (const Block& b : blocks) {
        if (b.para)
            for (const Run& r : b.para->runs)
                if (r.kind == Run::Text) return r.props;
        if (b.table && !b.table->rows.empty() && !b.table->rows[0]->cells.empty())
            return b.table->rows[0]->cells[0]->story->Font();
    }
    return blocks.back().para->mark;
}

// The mark has to be hidden too, and an unset flag counts as visible. An empty paragraph is
// therefore hidden exactly when its mark is.
bool Paragraph::Hidden() const {
    if (!mark.hidden.value_or(false)) return false;
    for (const Run& r : runs)
        if (!r.props.hidden.value_or(false)) return false;
    return true;
}

namespace {

// A table counts as hidden only when every block in every cell is, so one visible paragraph keeps
// the whole table. A table without rows counts as hidden.
bool BlockHidden(const Block& b) {
    if (b.para) return b.para->Hidden();
    for (auto& row : b.table->rows)
        for (auto& cell : row->cells)
            for (const Block& inner : cell->story->blocks)
                if (!BlockHidden(inner)) return false;
    return true;
}

}  // namespace

void Story::DropHidden() {
    RunProps mark = Last().mark;
    // Asked before the erase, when the last block can still be looked at. If that block is visible
    // it survives the erase and the story still ends in it.
    bool lastDropped = BlockHidden(blocks.back());
    std::erase_if(blocks, BlockHidden);
    // A story keeps its end: a fresh paragraph, so that text typed at the
    // end is not hidden.
    if (lastDropped) {
        auto p = std::make_shared<Paragraph>();
        p->mark = mark;
        // Clears only the hidden flag; the rest of the old mark's look carries over to the new
        // paragraph.
        p->mark.hidden.reset();
        blocks.push_back({p, nullptr});
    }
}

size_t Table::MaxColumns() const {
    size_t n = 0;
    for (auto& r : rows) n = std::max(n, r->cells.size());
    return n;
}

Section::Section() {
    // Each slot gets a story of its own, so that editing one header does not show up in another.
    for (auto& s : headers) s = std::make_shared<Story>();
    for (auto& s : footers) s = std::make_shared<Story>();
}

Document::Document() = default;

namespace {

// Declared ahead because stories and tables clone each other: a cell holds a story, which may hold
// further tables.
std::shared_ptr<Story> CloneStory(const Story& story);

std::shared_ptr<Table> CloneTable(const Table& table) {
    // The copy constructor copies the pointers to the rows, not the rows. Each level is therefore
    // replaced by its own copy on the way down; a level left out would stay shared, and editing
    // the clone would change the original.
    auto copy = std::make_shared<Table>(table);
    for (auto& row : copy->rows) {
        row = std::make_shared<Row>(*row);
        for (auto& cell : row->cells) {
            cell = std::make_shared<Cell>(*cell);
            cell->story = CloneStory(*cell->story);
        }
    }
    return copy;
}

std::shared_ptr<Story> CloneStory(const Story& story) {
    auto copy = std::make_shared<Story>(story);
    for (Block& b : copy->blocks) {
        if (b.para) b.para = std::make_shared<Paragraph>(*b.para);
        if (b.table) b.table = CloneTable(*b.table);
    }
    return copy;
}

}  // namespace

// The plain copy still shares the body, headers and footers with the original until they are
// replaced below. Empty header or footer slots stay empty.
std::shared_ptr<Document> Document::Clone() const {
    auto copy = std::make_shared<Document>(*this);
    copy->body = CloneStory(*body);
    for (Section& s : copy->sections) {
        for (auto& h : s.headers)
            if (h) h = CloneStory(*h);
        for (auto& f : s.footers)
            if (f) f = CloneStory(*f);
    }
    return copy;
}

// Shares the text width of the first section evenly among the columns: 450 points and 3 columns
// give cells of 150. New cells take over the look of the story's last mark. Returns the table that
// holds the new rows.
std::shared_ptr<Table> Document::AddTable(Story& story, int rows, int cols) {
    float width = static_cast<float>(sections.front().TextWidth() / cols);
    auto makeRow = [&] {
        auto row = std::make_shared<Row>();
        for (int c = 0; c < cols; ++c) {
            auto cell = std::make_shared<Cell>();
            cell->width = width;
            cell->story->Last().mark = story.Last().mark;
            row->cells.push_back(cell);
        }
        return row;
    };
    size_t n = story.blocks.size();
    // A table added in the empty paragraph right after a table joins it.
    if (story.Last().Empty() && n >= 2 && story.blocks[n - 2].table) {
        // The table returned here is the earlier one with the rows added at its end, so row 0 is
        // not the first new row. The new rows may have another number of cells than the old ones.
        auto t = story.blocks[n - 2].table;
        for (int r = 0; r < rows; ++r) t->rows.push_back(makeRow());
        return t;
    }
    auto t = std::make_shared<Table>();
    for (int r = 0; r < rows; ++r) t->rows.push_back(makeRow());
    // Made before the table goes in: once the table is the last block, Last() has no paragraph to
    // give.
    auto after = NextParagraph(story.Last());
    if (story.Last().Empty()) {
        // An empty last paragraph is reused as the one after the table. Otherwise a new one is
        // added below, and both ways the story again ends in a paragraph.
        story.blocks.insert(story.blocks.end() - 1, Block{nullptr, t});
    } else {
        story.blocks.push_back({nullptr, t});
        story.blocks.push_back({after, nullptr});
    }
    return t;
}

// The index returned is what Run::picture holds. Images are added at the end, so earlier indexes
// stay good.
int Document::AddImage(Image img) {
    images.push_back(std::move(img));
    return static_cast<int>(images.size()) - 1;
}

// Lists the tables standing directly in the body, in order; those nested in cells or placed in
// headers and footers are not included.
std::vector<std::shared_ptr<Table>> Document::Tables() const {
    std::vector<std::shared_ptr<Table>> out;
    for (const Block& b : body->blocks)
        if (b.table) out.push_back(b.table);
    return out;
}

namespace {

// The position in this list is the colour index, with 0 for automatic. Both functions below depend
// on the order.
const char* kColorHex[] = {"auto",   "000000", "0000FF", "00FFFF", "00FF00", "FF00FF",
                           "FF0000", "FFFF00", "FFFFFF", "000080", "008080", "008000",
                           "800080", "800000", "808000", "808080", "C0C0C0"};

}  // namespace

std::string ColorIndexHex(int index) {
    if (index < 1 || index > 16) return "auto";
    return kColorHex[index];
}

// Case does not matter. Any colour that is not one of the sixteen gives 0, which ColorIndexHex
// writes as "auto".
int ColorIndexFromHex(const std::string& hex) {
    for (int i = 1; i <= 16; ++i)
        if (strcasecmp(hex.c_str(), kColorHex[i]) == 0) return i;
    return 0;
}

// ---- .docx form -----------------------------------------------------------

namespace {

const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char* kRelHeader = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
const char* kRelFooter = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";

// The attributes written with this take whole numbers, so callers convert the unit first and round
// last: 10.5 points as half points is 21.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", std::lround(v));
    return buf;
}

// The style number is the position in the list, which must stay the same as in LineStyleFromName
// for a border to survive saving and loading. Numbers past the list become a single line.
const char* LineStyleName(int style) {
    static const char* names[] = {"nil",     "single",     "dotted", "dashed", "dashSmallGap",
                                  "dotDash", "dotDotDash", "double", "triple"};
    if (style <= 0) return "nil";
    return style < 9 ? names[style] : "single";
}

int LineStyleFromName(const std::string& n) {
    static const char* names[] = {"nil",     "single",     "dotted", "dashed", "dashSmallGap",
                                  "dotDash", "dotDotDash", "double", "triple"};
    if (n.empty() || n == "none" || n == "nil") return 0;
    for (int i = 1; i < 9; ++i)
        if (n == names[i]) return i;
    // A line kind missing from the list is read as a single line, so that the border stays
    // visible.
    return 1;
}

// Texture is in tenths of a percent, while the file format has names only for certain percentages.
// 125 is cut to 12 and gives "pct12".
std::string TextureName(int texture) {
    if (texture <= 0) return "clear";
    if (texture >= 1000) return "solid";
    int pct = texture / 10;
    static const int known[] = {5,  10, 12, 15, 20, 25, 30, 35, 37, 40, 45, 50,
                                55, 60, 62, 65, 70, 75, 80, 85, 87, 90, 95};
    for (int k : known)
        if (k == pct) return "pct" + std::to_string(pct);
    // Other values go to the nearest multiple of 5, kept between 5 and 95: 330 is 33, then (33 +
    // 2) / 5 * 5 = 35, and 20 is 2, which comes to 0 and is raised to 5.
    return "pct" + std::to_string(std::clamp((pct + 2) / 5 * 5, 5, 95));
}

int TextureFromName(const std::string& n) {
    if (n == "solid") return 1000;
    if (n.rfind("pct", 0) == 0) {
        int pct = std::atoi(n.c_str() + 3);
        // These four names stand for 12.5, 37.5, 62.5 and 87.5 percent, so the half that
        // TextureName cut off is put back: "pct12" gives 125.
        if (pct == 12 || pct == 37 || pct == 62 || pct == 87) return pct * 10 + 5;
        return pct * 10;
    }
    return 0;
}

// A part's XML written into a file as it is made, node by node: only the
// nodes of one paragraph or one table row are held at a time, each written
// as it stands inside the whole part.
class StreamedPart : public pugi::xml_writer {
public:
    explicit StreamedPart(TempFileBeside& file) : m_file(file) {}
    // Called by pugixml with pieces of output as it serialises. They are gathered so that the file
    // gets blocks of at least 64 KB, except for the last one.
    void write(const void* data, size_t size) override {
        m_buffer.append(static_cast<const char*>(data), size);
        if (m_buffer.size() >= kFlushAt) Flush();
    }
    // Goes through the same buffer as the nodes, which keeps hand-written tags and serialised
    // nodes in the order of the calls.
    void Raw(const std::string& text) { write(text.data(), text.size()); }
    // Writes the nodes of the scratch document and empties it.
    void Nodes(pugi::xml_document& scratch) {
        // No indentation is added, and no XML declaration, which would be illegal in the middle of
        // the part.
        scratch.save(*this, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        scratch.reset();
    }
    // Has to be called once everything is written, as the tail below the flush size sits only in
    // the buffer until then. The result is that of closing the file, and Save throws on false.
    bool Finish() {
        Flush();
        return m_file.Close();
    }

private:
    void Flush() {
        m_file.Write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }
    static constexpr size_t kFlushAt = 1 << 16;
    TempFileBeside& m_file;
    std::string m_buffer;
};

// Writes one part and collects its relationships. Relationship ids count within a part, so the
// body and each header or footer need a writer of their own, while nextDocPr and usedImages point
// to values shared by all writers of one Save. Save fills the fields by position, so their order
// matters.
struct PartWriter {
    const Document& doc;
    std::vector<std::pair<std::string, std::string>> rels;  // id, type+target
    std::vector<std::string> relTypes, relTargets;
    // From image index to the relationship id it has in this part, so that an image shown several
    // times is listed once.
    std::map<int, std::string> imageRel;
    int* nextDocPr;
    std::set<int>* usedImages;
    // The style of the tables that name none: the default table style, named
    // so that readers other than Word apply its cell margins too.
    std::string tableStyle = {};

    std::string AddRel(const std::string& type, const std::string& target) {
        relTypes.push_back(type);
        relTargets.push_back(target);
        // The id is the one-based position in the lists. Rels() counts the same way, so entries
        // must not be removed or reordered.
        return "rId" + std::to_string(relTypes.size());
    }

    void RunPr(pugi::xml_node parent, const RunProps& p) {
        // Without this an empty w:rPr would be written for every run that sets nothing.
        if (!p.bold && !p.italic && !p.hidden && !p.size && !p.name) return;
        pugi::xml_node rpr = parent.append_child("w:rPr");
        if (p.name) {
            auto f = rpr.append_child("w:rFonts");
            std::string n = Xml(*p.name);
            for (const char* a : {"w:ascii", "w:eastAsia", "w:hAnsi", "w:cs"})
                f.append_attribute(a) = n.c_str();
        }
        // A flag that is set to false is written as "0" and not left out, because it has to
        // override a style that turns the property on. The elements follow the order the schema
        // lays down for w:rPr.
        if (p.bold) rpr.append_child("w:b").append_attribute("w:val") = *p.bold ? "1" : "0";
        if (p.italic) rpr.append_child("w:i").append_attribute("w:val") = *p.italic ? "1" : "0";
        if (p.hidden) rpr.append_child("w:vanish").append_attribute("w:val") = *p.hidden ? "1" : "0";
        if (p.size) {
            // Font sizes are stored in half points: 10.5 becomes "21".
            std::string hp = Num(*p.size * 2);
            rpr.append_child("w:sz").append_attribute("w:val") = hp.c_str();
            rpr.append_child("w:szCs").append_attribute("w:val") = hp.c_str();
        }
    }

    void Picture(pugi::xml_node r, const Run& run) {
        // at() throws for an index outside the images, which ends the save before a reference to
        // no image is written.
        const Image& img = doc.images.at(run.picture);
        std::string rid;
        auto it = imageRel.find(run.picture);
        if (it == imageRel.end()) {
            rid = AddRel(kRelImage, "media/image" + std::to_string(run.picture + 1) + "." + img.ext);
            imageRel[run.picture] = rid;
            // Save stores only the images gathered here, so one that no written run shows is left
            // out of the package.
            usedImages->insert(run.picture);
        } else {
            rid = it->second;
        }
        // The counter is shared with the header and footer writers, which keeps drawing ids
        // distinct over the whole document.
        int id = (*nextDocPr)++;
        // Drawing sizes are in EMU, 12700 to a point: 72 points give 914400. The same size is
        // written twice, as the extent of the inline frame and in the transform of the picture.
        std::string cx = Num(run.widthPt * 12700), cy = Num(run.heightPt * 12700);
        std::string name = "Picture " + std::to_string(id);
        auto inl = r.append_child("w:drawing").append_child("wp:inline");
        for (const char* a : {"distT", "distB", "distL", "distR"}) inl.append_attribute(a) = "0";
        auto ext = inl.append_child("wp:extent");
        ext.append_attribute("cx") = cx.c_str();
        ext.append_attribute("cy") = cy.c_str();
        auto pr = inl.append_child("wp:docPr");
        pr.append_attribute("id") = id;
        pr.append_attribute("name") = name.c_str();
        inl.append_child("wp:cNvGraphicFramePr")
            .append_child("a:graphicFrameLocks")
            .append_attribute("noChangeAspect") = "1";
        auto gd = inl.append_child("a:graphic");
        gd.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
        auto data = gd.append_child("a:graphicData");
        data.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
        auto pic = data.append_child("pic:pic");
        pic.append_attribute("xmlns:pic") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
        auto nv = pic.append_child("pic:nvPicPr");
        auto cnv = nv.append_child("pic:cNvPr");
        cnv.append_attribute("id") = id;
        cnv.append_attribute("name") = name.c_str();
        nv.append_child("pic:cNvPicPr");
        auto fill = pic.append_child("pic:blipFill");
        fill.append_child("a:blip").append_attribute("r:embed") = rid.c_str();
        fill.append_child("a:stretch").append_child("a:fillRect");
        auto sp = pic.append_child("pic:spPr");
        auto xf = sp.append_child("a:xfrm");
        auto off = xf.append_child("a:off");
        off.append_attribute("x") = "0";
        off.append_attribute("y") = "0";
        auto e2 = xf.append_child("a:ext");
        e2.append_attribute("cx") = cx.c_str();
        e2.append_attribute("cy") = cy.c_str();
        auto geom = sp.append_child("a:prstGeom");
        geom.append_attribute("prst") = "rect";
        geom.append_child("a:avLst");
    }

    void Para(pugi::xml_node parent, const Paragraph& p) {
        auto xp = parent.append_child("w:p");
        // Properties are written only when there is something to say; a negative alignment means
        // none was set and leaves the choice to the style. w:pPr has to be the first child of w:p,
        // so this comes before the runs.
        if (!p.style.empty() || p.align >= 0 || p.mark.bold || p.mark.size || p.mark.name || p.mark.hidden ||
            p.mark.italic) {
            auto ppr = xp.append_child("w:pPr");
            if (!p.style.empty()) ppr.append_child("w:pStyle").append_attribute("w:val") = p.style.c_str();
            if (p.align >= 0) {
                static const char* jc[] = {"left", "center", "right", "both"};
                // Alignments above 3 are written as justified, which also keeps the index within
                // the list.
                ppr.append_child("w:jc").append_attribute("w:val") = jc[std::min(p.align, 3)];
            }
            RunPr(ppr, p.mark);
        }
        for (const Run& run : p.runs) {
            auto r = xp.append_child("w:r");
            RunPr(r, run.props);
            switch (run.kind) {
                case Run::Text: {
                    // Tabs are elements of their own.
                    std::u16string piece;
                    // Writes the text gathered since the last tab: "a\tb" becomes w:t, w:tab, w:t
                    // in one run. Without xml:space, spaces at the ends of a piece could be
                    // dropped by readers.
                    auto flush = [&] {
                        if (piece.empty()) return;
                        auto t = r.append_child("w:t");
                        t.append_attribute("xml:space") = "preserve";
                        t.text() = Xml(piece).c_str();
                        piece.clear();
                    };
                    const std::u16string text = run.GetText();
                    for (char16_t c : text) {
                        if (c == u'\t') {
                            flush();
                            r.append_child("w:tab");
                        } else {
                            piece += c;
                        }
                    }
                    flush();
                    break;
                }
                case Run::PageBreak: r.append_child("w:br").append_attribute("w:type") = "page"; break;
                case Run::LineBreak: r.append_child("w:br"); break;
                case Run::Picture: Picture(r, run); break;
            }
        }
    }

    static void Border(pugi::xml_node parent, const char* name, const BorderLine& b) {
        auto e = parent.append_child(name);
        e.append_attribute("w:val") = LineStyleName(b.style);
        // No line gets width 0. Otherwise the number goes out as it is held, and
        // PartReader::Border takes it back unchanged.
        e.append_attribute("w:sz") = b.style ? b.width : 0;
        e.append_attribute("w:space") = "0";
        e.append_attribute("w:color") = "auto";
    }

    // The grid of a table: every cell edge of every row, in twips. Edges
    // closer than a few twips are one: widths are sums of floats.
    static std::vector<long> RowEdges(const Row& row) {
        // Rounds the running sum and not each width, so that errors do not add up. Three cells of
        // 33.33 points end at 667, 1333 and 2000 twips; rounding each width would give 3 times
        // 667, or 2001.
        std::vector<long> out;
        double x = 0;
        for (auto& c : row.cells) out.push_back(std::lround((x += c->width) * 20));
        return out;
    }

    // Merges the edges of all rows into one sorted list starting at 0. Rows ending at 2000, 4000
    // and at 2002, 3000, 4000 give 0, 2000, 3000, 4000: 2002 is within 3 twips of 2000 and is
    // dropped.
    static std::vector<long> Grid(const Table& t) {
        std::set<long> edges{0};
        for (auto& row : t.rows)
            for (long e : RowEdges(*row)) edges.insert(e);
        std::vector<long> grid;
        for (long e : edges)
            if (grid.empty() || e - grid.back() > 3) grid.push_back(e);
        return grid;
    }

    // Writes one look for the four outer borders and one for the inner lines; cells override them
    // in RowXml. The children follow the order of the schema.
    void TablePr(pugi::xml_node xt, const Table& t) const {
        auto pr = xt.append_child("w:tblPr");
        const std::string& style = t.style.empty() ? tableStyle : t.style;
        if (!style.empty()) pr.append_child("w:tblStyle").append_attribute("w:val") = style.c_str();
        auto tw = pr.append_child("w:tblW");
        tw.append_attribute("w:w") = "0";
        tw.append_attribute("w:type") = "auto";
        auto bd = pr.append_child("w:tblBorders");
        for (const char* e : {"w:top", "w:left", "w:bottom", "w:right"}) Border(bd, e, t.outside);
        Border(bd, "w:insideH", t.inside);
        Border(bd, "w:insideV", t.inside);
        // A fixed layout makes readers keep the widths given here instead of fitting the columns
        // to their content.
        pr.append_child("w:tblLayout").append_attribute("w:type") = "fixed";
        auto look = pr.append_child("w:tblLook");
        look.append_attribute("w:val") = "0000";
    }

    static void GridXml(pugi::xml_node xt, const std::vector<long>& grid) {
        auto xg = xt.append_child("w:tblGrid");
        // Columns are the gaps between neighbouring edges, one fewer than the edges: 0, 2000,
        // 3000, 4000 give 2000, 1000, 1000.
        for (size_t i = 1; i < grid.size(); ++i)
            xg.append_child("w:gridCol").append_attribute("w:w") =
                std::to_string(grid[i] - grid[i - 1]).c_str();
    }

    void RowXml(pugi::xml_node xt, const Row& row, const std::vector<long>& grid) {
        // Finds the nearest edge rather than an equal one, since Grid may have dropped this very
        // edge in favour of a close neighbour.
        auto index = [&](long x) {
            long best = 0;
            for (size_t i = 0; i < grid.size(); ++i)
                if (std::labs(grid[i] - x) < std::labs(grid[best] - x)) best = static_cast<long>(i);
            return best;
        };
        auto tr = xt.append_child("w:tr");
        long x = 0;
        std::vector<long> ends = RowEdges(row);
        for (size_t ci = 0; ci < row.cells.size(); ++ci) {
            auto& c = row.cells[ci];
            long x2 = ends[ci];
            auto tc = tr.append_child("w:tc");
            auto tcp = tc.append_child("w:tcPr");
            auto w = tcp.append_child("w:tcW");
            w.append_attribute("w:w") = std::to_string(x2 - x).c_str();
            w.append_attribute("w:type") = "dxa";
            // The number of grid columns under the cell. In the grid 0, 2000, 3000, 4000 a cell
            // from 2000 to 4000 goes from edge 1 to edge 3 and spans 2.
            long span = index(x2) - index(x);
            if (span > 1) tcp.append_child("w:gridSpan").append_attribute("w:val") = span;
            // 1 starts a vertical merge and 2 continues it from the cell above; the continuing
            // form carries no value, which is how TableXml in the reader tells them apart.
            if (c->vmerge == 1) tcp.append_child("w:vMerge").append_attribute("w:val") = "restart";
            if (c->vmerge == 2) tcp.append_child("w:vMerge");
            // Only the sides that were set are written, so the others keep the borders given for
            // the table.
            if (c->top.set || c->left.set || c->bottom.set || c->right.set) {
                auto cb = tcp.append_child("w:tcBorders");
                if (c->top.set) Border(cb, "w:top", c->top);
                if (c->left.set) Border(cb, "w:left", c->left);
                if (c->bottom.set) Border(cb, "w:bottom", c->bottom);
                if (c->right.set) Border(cb, "w:right", c->right);
            }
            if (c->shading.set) {
                auto shd = tcp.append_child("w:shd");
                shd.append_attribute("w:val") = TextureName(c->shading.texture).c_str();
                shd.append_attribute("w:color") = ColorIndexHex(c->shading.foreground).c_str();
                shd.append_attribute("w:fill") = ColorIndexHex(c->shading.background).c_str();
            }
            // Writes the cell's content into the same tree, nested tables included, so a streamed
            // row is held in memory with everything inside it.
            StoryXml(tc, *c->story);
            x = x2;
        }
        // The grid columns left over when a row ends before the widest one. In a grid of 4 edges a
        // row ending at edge 1 leaves 4 - 1 - 1 = 2.
        long after = static_cast<long>(grid.size()) - 1 - index(x);
        if (after > 0) {
            // Put in front because w:trPr must come before the cells, though its value is known
            // only after them.
            auto trpr = tr.prepend_child("w:trPr");
            trpr.append_child("w:gridAfter").append_attribute("w:val") = after;
        }
    }

    void TableXml(pugi::xml_node parent, const Table& t) {
        auto xt = parent.append_child("w:tbl");
        TablePr(xt, t);
        const std::vector<long> grid = Grid(t);
        GridXml(xt, grid);
        for (auto& row : t.rows) RowXml(xt, *row, grid);
    }

    void StoryXml(pugi::xml_node parent, const Story& s) {
        for (const Block& b : s.blocks) {
            if (b.para)
                Para(parent, *b.para);
            else
                TableXml(parent, *b.table);
        }
    }

    // The blocks of a story as StoryXml makes them, streamed.
    void StreamStory(StreamedPart& out, const Story& s) {
        // The pieces use prefixes such as w: and r: without declaring them. They are declared on
        // the root element, which Save writes to the stream before calling this.
        pugi::xml_document scratch;
        for (const Block& b : s.blocks) {
            if (b.para) {
                Para(scratch, *b.para);
                out.Nodes(scratch);
                continue;
            }
            const Table& t = *b.table;
            // The table's tags are written by hand because its start has to leave before the rows
            // exist as nodes. Everything between the two tags must go through the same stream.
            out.Raw("<w:tbl>");
            TablePr(scratch, t);
            out.Nodes(scratch);
            const std::vector<long> grid = Grid(t);
            GridXml(scratch, grid);
            out.Nodes(scratch);
            for (auto& row : t.rows) {
                RowXml(scratch, *row, grid);
                out.Nodes(scratch);
            }
            out.Raw("</w:tbl>");
        }
    }

    std::string Rels() const {
        std::ostringstream o;
        o << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (size_t i = 0; i < relTypes.size(); ++i)
            o << "<Relationship Id=\"rId" << i + 1 << "\" Type=\"" << relTypes[i] << "\" Target=\""
              << relTargets[i] << "\"/>";
        o << "</Relationships>";
        return o.str();
    }
};

// Declares all the prefixes the writer uses, whether or not this part needs them, because the
// content is made without looking at the root.
pugi::xml_node Root(pugi::xml_document& x, const char* name) {
    auto root = AppendRoot(x, name);
    root.append_attribute("xmlns:w") = kW;
    root.append_attribute("xmlns:r") = kR;
    root.append_attribute("xmlns:wp") =
        "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    root.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    root.append_attribute("xmlns:pic") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    return root;
}

// Paragraphs default to the left: justified, a Japanese text in a narrow
// table cell breaks into short lines whose characters are spread apart.
const char* kDefaultStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Century\" w:eastAsia=\"ＭＳ 明朝\" "
    "w:hAnsi=\"Century\" "
    "w:cs=\"Times New Roman\"/><w:kern w:val=\"2\"/><w:sz w:val=\"21\"/><w:szCs w:val=\"24\"/><w:lang "
    "w:val=\"en-US\" "
    "w:eastAsia=\"ja-JP\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:jc "
    "w:val=\"left\"/></w:pPr>"
    "</w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/><w:qFormat/>"
    "<w:pPr><w:widowControl w:val=\"0\"/></w:pPr></w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"a1\"><w:name w:val=\"Normal Table\"/><w:tblPr>"
    "<w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" "
    "w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
    "</w:tblPr></w:style></w:styles>";

// Returns the id of the table style marked as default, or an empty string when there is none or
// the XML does not parse; TablePr then names no style. For kDefaultStyles it gives "a1".
std::string DefaultTableStyle(const std::string& stylesXml) {
    pugi::xml_document x;
    if (!x.load_string(stylesXml.c_str())) return {};
    auto local = [](const char* name) {
        const std::string n = name;
        // Cuts off the prefix. Without a colon find gives npos, and npos + 1 wraps to 0, so the
        // whole name is kept.
        return n.substr(n.find(':') + 1);
    };
    for (pugi::xml_node style : x.document_element().children()) {
        if (local(style.name()) != "style") continue;
        std::string type, isDefault, id;
        for (pugi::xml_attribute a : style.attributes()) {
            const std::string n = local(a.name());
            if (n == "type") type = a.value();
            if (n == "default") isDefault = a.value();
            if (n == "styleId") id = a.value();
        }
        if (type == "table" && (isDefault == "1" || isDefault == "true")) return id;
    }
    return {};
}

}  // namespace

// Parts are made in an order that matters: the body and the headers fill the relationships, the
// used images and the content types, which are written out after them. Throws when the body file
// cannot be finished.
void Document::Save(const std::string& path, bool asTemplate) const {
    OoxmlPackage pkg;
    int nextDocPr = 1;
    std::set<int> used;
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the function.
    const std::string& styles = stylesXml.empty() ? std::string(kDefaultStyles) : stylesXml;
    PartWriter main{*this, {}, {}, {}, {}, &nextDocPr, &used, DefaultTableStyle(styles)};
    main.AddRel("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "styles.xml");
    main.AddRel("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings",
                "settings.xml");

    std::ostringstream overrides;
    // The body goes into a file of its own as it is made: the declaration,
    // the root and the body's start, the body's blocks, its section
    // properties, then the ends of body and root.
    // What killed writes of this document left beside it goes first.
    platform::fs::RemoveLeftoverTempsOf(path);
    TempFileBeside bodyPart(path);
    StreamedPart out(bodyPart);
    pugi::xml_document frame;
    // The empty qvx:blocks element marks where the blocks belong. The serialised frame is cut
    // there, so the start and end tags come from one source. The search text below must match the
    // way ToString writes an empty element.
    Root(frame, "w:document").append_child("w:body").append_child("qvx:blocks");
    const std::string frameXml = ToString(frame);
    const std::string blocksTag = "<qvx:blocks/>";
    const size_t blocksAt = frameXml.find(blocksTag);
    out.Raw(frameXml.substr(0, blocksAt));
    main.StreamStory(out, *body);

    int hfCount = 0;
    for (size_t si = 0; si < sections.size(); ++si) {
        const Section& sec = sections[si];
        // Earlier sections end in their last paragraph; the last in the body.
        if (si + 1 < sections.size()) continue;  // one section is kept per body
        pugi::xml_document sectXml;
        pugi::xml_node sp = sectXml.append_child("w:sectPr");
        static const char* types[] = {"default", "first", "even"};
        for (int kind = 0; kind < 2; ++kind) {
            const auto& stories = kind == 0 ? sec.headers : sec.footers;
            for (int i = 0; i < 3; ++i) {
                const Story& s = *stories[i];
                // A header or footer that is just one empty paragraph is not written and gets no
                // reference. A single block has to be a paragraph here, as a story does not end in
                // a table.
                if (s.blocks.size() == 1 && s.blocks.back().para->Empty()) continue;
                ++hfCount;
                std::string name = (kind == 0 ? "header" : "footer") + std::to_string(hfCount) + ".xml";
                // A header's images are looked up in its own relationship part, hence a writer
                // with empty lists. It shares the drawing counter, the set of used images and the
                // table style with the body.
                PartWriter hw{*this, {}, {}, {}, {}, &nextDocPr, &used, main.tableStyle};
                pugi::xml_document hx;
                auto hroot = Root(hx, kind == 0 ? "w:hdr" : "w:ftr");
                hw.StoryXml(hroot, s);
                pkg.Put("word/" + name, ToString(hx));
                // Asked after the story is written, when it is known whether the part refers to
                // any image.
                if (!hw.relTypes.empty()) pkg.Put("word/_rels/" + name + ".rels", hw.Rels());
                // The header part itself is listed among the body's relationships, since w:sectPr
                // in the body refers to it by this id.
                std::string rid = main.AddRel(kind == 0 ? kRelHeader : kRelFooter, name);
                auto ref = sp.append_child(kind == 0 ? "w:headerReference" : "w:footerReference");
                ref.append_attribute("w:type") = types[i];
                ref.append_attribute("r:id") = rid.c_str();
                overrides << "<Override PartName=\"/word/" << name << "\" ContentType=\"application/"
                          << "vnd.openxmlformats-officedocument.wordprocessingml."
                          << (kind == 0 ? "header" : "footer") << "+xml\"/>";
            }
        }
        auto pg = sp.append_child("w:pgSz");
        // Page sizes and margins are held in points and written in twips, 20 to a point: 595.3
        // gives 11906.
        pg.append_attribute("w:w") = Num(sec.pageWidth * 20).c_str();
        pg.append_attribute("w:h") = Num(sec.pageHeight * 20).c_str();
        if (sec.landscape) pg.append_attribute("w:orient") = "landscape";
        auto mar = sp.append_child("w:pgMar");
        mar.append_attribute("w:top") = Num(sec.marginTop * 20).c_str();
        mar.append_attribute("w:right") = Num(sec.marginRight * 20).c_str();
        mar.append_attribute("w:bottom") = Num(sec.marginBottom * 20).c_str();
        mar.append_attribute("w:left") = Num(sec.marginLeft * 20).c_str();
        mar.append_attribute("w:header") = Num(sec.headerDistance * 20).c_str();
        mar.append_attribute("w:footer") = Num(sec.footerDistance * 20).c_str();
        mar.append_attribute("w:gutter") = "0";
        if (sec.titlePage) sp.append_child("w:titlePg");
        // Streamed after the blocks, because w:sectPr has to be the last child of the body.
        out.Nodes(sectXml);
    }
    out.Raw(frameXml.substr(blocksAt + blocksTag.size()));
    // Finish also writes out the rest of the buffer, so it must come before the file is handed to
    // the package.
    if (!out.Finish()) throw std::runtime_error("cannot write " + path);
    pkg.PutFile("word/document.xml", bodyPart.Path());

    std::set<std::string> exts;
    // The body and all headers have been written by now, so the set is complete. The name has to
    // agree with the target made in PartWriter::Picture: image 0 of type png is media/image1.png
    // in both places.
    for (int i : used) {
        pkg.Put("word/media/image" + std::to_string(i + 1) + "." + images[i].ext, images[i].bytes);
        exts.insert(images[i].ext);
    }
    pkg.Put("word/_rels/document.xml.rels", main.Rels());
    pkg.Put("word/styles.xml", styles);
    pkg.Put(
        "word/settings.xml",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:settings xmlns:w=\"") +
            kW +
            "\"><w:defaultTabStop w:val=\"840\"/><w:compat><w:compatSetting w:name=\"compatibilityMode\" "
            "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat></w:settings>");
    pkg.Put("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    std::ostringstream types;
    types << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // One entry for each file extension, however many images use it; a set is used because
    // repeated defaults are not allowed. Anything but emf and png is declared as JPEG.
    for (const std::string& e : exts)
        types << "<Default Extension=\"" << e << "\" ContentType=\""
              << (e == "emf"   ? "image/x-emf"
                  : e == "png" ? "image/png"
                               : "image/jpeg")
              << "\"/>";
    // The type of the main part is what tells a template from a document; the content is the same
    // in both.
    types << "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
          << "vnd.openxmlformats-officedocument.wordprocessingml." << (asTemplate ? "template" : "document")
          << ".main+xml\"/>"
          << "<Override PartName=\"/word/styles.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
          << "<Override PartName=\"/word/settings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
          << overrides.str() << "</Types>";
    pkg.Put("[Content_Types].xml", types.str());
    pkg.Write(path);
}

// ---- loading --------------------------------------------------------------

namespace {

// Files may bind the namespaces to other prefixes, so the reader compares names without them.
std::string LocalName(const pugi::xml_node& n) {
    std::string s = n.name();
    size_t c = s.find(':');
    return c == std::string::npos ? s : s.substr(c + 1);
}

// Gives the first match among the direct children, or an empty node that tests as false. Asking an
// empty node for children or attributes yields nothing, so lookups can be chained without checks.
pugi::xml_node Child(const pugi::xml_node& n, const char* local) {
    for (auto c : n.children())
        if (LocalName(c) == local) return c;
    return {};
}

// A missing attribute and an empty one both come back as an empty string.
std::string Attr(const pugi::xml_node& n, const char* local) {
    for (auto a : n.attributes()) {
        std::string s = a.name();
        size_t c = s.find(':');
        if ((c == std::string::npos ? s : s.substr(c + 1)) == local) return a.value();
    }
    return {};
}

// An element without a value switches the property on: <w:b/> means bold, while "0" and "false"
// mean explicitly not bold.
bool OnOff(const pugi::xml_node& n) {
    std::string v = Attr(n, "val");
    return v.empty() || v == "1" || v == "true" || v == "on";
}

// Maps relationship ids to targets. A part without relationships is normal, so a missing or
// unreadable file gives an empty map and not an error.
std::map<std::string, std::string> ReadRels(const OoxmlPackage& pkg, const std::string& relsPart) {
    std::map<std::string, std::string> out;
    pugi::xml_document x;
    if (!pkg.Has(relsPart) || !x.load_string(pkg.Part(relsPart).c_str())) return out;
    for (auto r : x.first_child().children()) out[r.attribute("Id").value()] = r.attribute("Target").value();
    return out;
}

// Reads one part. Both maps are keyed by relationship ids, which mean something only within that
// part, so a header needs a reader of its own.
struct PartReader {
    Document& doc;
    const OoxmlPackage& pkg;
    std::map<std::string, std::string> rels;
    std::map<std::string, int> imageIndex;

    // Sets only the properties it finds. The others stay unset, which is different from off and
    // leaves them to the style.
    void RunPr(const pugi::xml_node& rpr, RunProps& p) {
        if (!rpr) return;
        for (auto c : rpr.children()) {
            std::string n = LocalName(c);
            if (n == "b")
                p.bold = OnOff(c);
            else if (n == "i")
                p.italic = OnOff(c);
            else if (n == "vanish")
                p.hidden = OnOff(c);
            else if (n == "sz")
                p.size = static_cast<float>(std::atof(Attr(c, "val").c_str()) / 2.0);
            else if (n == "rFonts") {
                // The model holds one font name, while the file can name several per script. The
                // East Asian one is preferred and the Latin one is used when it is missing.
                std::string f = Attr(c, "eastAsia");
                if (f.empty()) f = Attr(c, "ascii");
                if (!f.empty()) p.name = U16(f);
            }
        }
    }

    // Adds the image to the document on first use and returns its index, so later uses of the same
    // id in this part share it. Returns -1 when the id or the part it names is missing.
    int Image(const std::string& rid) {
        auto it = imageIndex.find(rid);
        if (it != imageIndex.end()) return it->second;
        auto r = rels.find(rid);
        if (r == rels.end()) return -1;
        std::string target = r->second;
        // A target starting with a slash counts from the package root, others from the word
        // folder: "/word/media/a.png" and "media/a.png" both give "word/media/a.png".
        std::string part = target.rfind("/", 0) == 0 ? target.substr(1) : "word/" + target;
        if (!pkg.Has(part)) return -1;
        office::word::Image img;
        img.bytes = pkg.Part(part);
        double w, h;
        // When the bytes do not reveal the kind of picture, the extension of the part's name is
        // used.
        if (!PictureSize(img.bytes, img.ext, w, h)) img.ext = part.substr(part.rfind('.') + 1);
        int idx = doc.AddImage(img);
        imageIndex[rid] = idx;
        return idx;
    }

    void Para(const pugi::xml_node& xp, Paragraph& p) {
        if (auto ppr = Child(xp, "pPr")) {
            if (auto s = Child(ppr, "pStyle")) p.style = Attr(s, "val");
            if (auto jc = Child(ppr, "jc")) {
                std::string v = Attr(jc, "val");
                // The numbers match the list in PartWriter::Para. Any other value is read as left,
                // while a paragraph without w:jc keeps the unset default.
                p.align = v == "center" ? 1 : v == "right" || v == "end" ? 2 : v == "both" ? 3 : 0;
            }
            RunPr(Child(ppr, "rPr"), p.mark);
        }
        for (auto r : xp.children()) {
            std::string rn = LocalName(r);
            // These elements wrap runs. Their content is read as if it were a paragraph and the
            // runs are taken over, so the text stays but the link or the marking of the insertion
            // does not.
            if (rn == "hyperlink" || rn == "smartTag" || rn == "ins") {
                Paragraph inner;
                Para(r, inner);
                for (auto& run : inner.runs) p.runs.push_back(run);
                continue;
            }
            if (rn != "r") continue;
            RunProps props;
            RunPr(Child(r, "rPr"), props);
            // One w:r can hold several pieces of text, tabs, breaks and pictures. Each becomes a
            // run of the model with the same look, in the order of the file.
            for (auto c : r.children()) {
                std::string n = LocalName(c);
                Run run;
                run.props = props;
                if (n == "t") {
                    run.SetText(U16(c.text().get()));
                } else if (n == "tab") {
                    run.SetText(u"\t");
                } else if (n == "br") {
                    run.kind = Attr(c, "type") == "page" ? Run::PageBreak : Run::LineBreak;
                } else if (n == "drawing") {
                    pugi::xml_node inl = c.first_child();
                    auto ext = Child(inl, "extent");
                    // Found by local name at any depth, because the nesting down to the blip is
                    // deep and prefixes may vary.
                    auto blip = inl.select_node(".//*[local-name()='blip']").node();
                    run.kind = Run::Picture;
                    run.picture = Image(Attr(blip, "embed"));
                    run.widthPt = std::atof(Attr(ext, "cx").c_str()) / 12700.0;
                    run.heightPt = std::atof(Attr(ext, "cy").c_str()) / 12700.0;
                    // A drawing with no image to be found, such as a shape, is left out, since a
                    // picture run needs a valid index.
                    if (run.picture < 0) continue;
                } else {
                    continue;
                }
                // Joins neighbouring text of the same look. This undoes the split that saving
                // makes at tabs, so "a", tab, "b" is one run again, and a search has fewer runs to
                // cross.
                if (run.kind == Run::Text && !p.runs.empty() && p.runs.back().kind == Run::Text) {
                    const RunProps& a = p.runs.back().props;
                    if (a.bold == props.bold && a.italic == props.italic && a.hidden == props.hidden &&
                        a.size == props.size && a.name == props.name) {
                        p.runs.back().AppendText(run);
                        continue;
                    }
                }
                p.runs.push_back(run);
            }
        }
    }

    static void Border(const pugi::xml_node& b, BorderLine& line) {
        // A side that is not given leaves the line as it was, with its set flag untouched, so for
        // a cell the table's border goes on applying.
        if (!b) return;
        line.style = LineStyleFromName(Attr(b, "val"));
        line.width = std::atoi(Attr(b, "sz").c_str());
        line.set = true;
    }

    void TableXml(const pugi::xml_node& xt, Table& t) {
        std::vector<double> grid;
        // Column widths in points, used below for cells that give no width themselves.
        for (auto g : Child(xt, "tblGrid").children()) grid.push_back(std::atof(Attr(g, "w").c_str()) / 20.0);
        if (auto pr = Child(xt, "tblPr")) {
            if (auto s = Child(pr, "tblStyle")) t.style = Attr(s, "val");
            if (auto bd = Child(pr, "tblBorders")) {
                // The model has one look for the outer borders and one for the inner ones, so the
                // top line and the inner horizontal line stand for the rest.
                Border(Child(bd, "top"), t.outside);
                Border(Child(bd, "insideH"), t.inside);
            }
        }
        for (auto tr : xt.children()) {
            if (LocalName(tr) != "tr") continue;
            auto row = std::make_shared<Row>();
            size_t gi = 0;
            // The row starts after the skipped columns, so that widths are taken from the right
            // grid entries.
            if (auto trpr = Child(tr, "trPr"))
                if (auto gb = Child(trpr, "gridBefore")) gi = std::atoi(Attr(gb, "val").c_str());
            for (auto tc : tr.children()) {
                if (LocalName(tc) != "tc") continue;
                auto cell = std::make_shared<Cell>();
                cell->story->blocks.clear();
                size_t span = 1;
                double width = 0;
                if (auto tcp = Child(tc, "tcPr")) {
                    // A span below 1, or one that is no number, counts as 1; otherwise gi would
                    // not move on and the next cell would read the same column.
                    if (auto gs = Child(tcp, "gridSpan"))
                        span = std::max(1, std::atoi(Attr(gs, "val").c_str()));
                    if (auto w = Child(tcp, "tcW"); w && Attr(w, "type") == "dxa")
                        width = std::atof(Attr(w, "w").c_str()) / 20.0;
                    // Without a value, or with "continue", the cell belongs to the merge above it.
                    if (auto vm = Child(tcp, "vMerge")) cell->vmerge = Attr(vm, "val") == "restart" ? 1 : 2;
                    if (auto shd = Child(tcp, "shd")) {
                        cell->shading.set = true;
                        cell->shading.texture = TextureFromName(Attr(shd, "val"));
                        cell->shading.foreground = ColorIndexFromHex(Attr(shd, "color"));
                        cell->shading.background = ColorIndexFromHex(Attr(shd, "fill"));
                    }
                    if (auto cb = Child(tcp, "tcBorders")) {
                        Border(Child(cb, "top"), cell->top);
                        Border(Child(cb, "left"), cell->left);
                        Border(Child(cb, "bottom"), cell->bottom);
                        Border(Child(cb, "right"), cell->right);
                    }
                }
                // Adds up the columns under the cell when it has no usable width: with the grid
                // 100, 50, 50, a cell at column 1 spanning 2 is 100 points wide. The second test
                // stops at the end of a grid that is too short.
                if (width <= 0) {
                    for (size_t k = gi; k < gi + span && k < grid.size(); ++k) width += grid[k];
                }
                gi += span;
                cell->width = static_cast<float>(width);
                StoryXml(tc, *cell->story);
                row->cells.push_back(cell);
            }
            t.rows.push_back(row);
        }
    }

    // Fills the story from the children of a body, cell, header or content control, replacing the
    // paragraph a new story starts with. Elements other than paragraphs, tables and content
    // controls are passed over.
    void StoryXml(const pugi::xml_node& parent, Story& s) {
        s.blocks.clear();
        for (auto c : parent.children()) {
            std::string n = LocalName(c);
            if (n == "p") {
                auto p = std::make_shared<Paragraph>();
                Para(c, *p);
                s.blocks.push_back({p, nullptr});
            } else if (n == "tbl") {
                auto t = std::make_shared<Table>();
                TableXml(c, *t);
                s.blocks.push_back({nullptr, t});
            } else if (n == "sdt") {
                // The content of a control is read as a story and its blocks are moved up into
                // this one; the control itself is not kept.
                if (auto content = Child(c, "sdtContent")) {
                    Story inner;
                    StoryXml(content, inner);
                    for (auto& b : inner.blocks) s.blocks.push_back(b);
                }
            }
        }
        // Restores the rule that a story ends in a paragraph, for content that is empty or ends in
        // a table.
        if (s.blocks.empty() || !s.blocks.back().para)
            s.blocks.push_back({std::make_shared<Paragraph>(), nullptr});
    }
};

}  // namespace

// Throws when the main part is missing, does not parse or has no body. Problems in headers, images
// or relationships are passed over, and the document opens without them.
std::shared_ptr<Document> Document::Load(const std::string& path) {
    OoxmlPackage pkg = OoxmlPackage::Read(path);
    auto root = ReadRels(pkg, "_rels/.rels");
    std::string mainPart = "word/document.xml";
    if (!pkg.Has(mainPart)) throw std::runtime_error("not a Word document: " + path);
    pugi::xml_document x;
    if (!x.load_string(pkg.Part(mainPart).c_str())) throw std::runtime_error("damaged document: " + path);
    auto doc = std::make_shared<Document>();
    doc->fullName = path;
    // Kept as text and written back by Save, so the styles that paragraphs and tables name still
    // exist. When the part is missing, Save falls back on its own default styles.
    if (pkg.Has("word/styles.xml")) doc->stylesXml = pkg.Part("word/styles.xml");
    PartReader reader{*doc, pkg, ReadRels(pkg, "word/_rels/document.xml.rels"), {}};
    pugi::xml_node body = Child(x.document_element(), "body");
    if (!body) throw std::runtime_error("damaged document: " + path);
    reader.StoryXml(body, *doc->body);
    // Looks only at the body's own child, which describes the last section. When it is missing,
    // the section keeps its default page set-up.
    pugi::xml_node sp = Child(body, "sectPr");
    Section& sec = doc->sections.front();
    if (sp) {
        if (auto pg = Child(sp, "pgSz")) {
            sec.pageWidth = std::atof(Attr(pg, "w").c_str()) / 20.0;
            sec.pageHeight = std::atof(Attr(pg, "h").c_str()) / 20.0;
            sec.landscape = Attr(pg, "orient") == "landscape";
        }
        if (auto m = Child(sp, "pgMar")) {
            sec.marginTop = std::atof(Attr(m, "top").c_str()) / 20.0;
            sec.marginBottom = std::atof(Attr(m, "bottom").c_str()) / 20.0;
            sec.marginLeft = std::atof(Attr(m, "left").c_str()) / 20.0;
            sec.marginRight = std::atof(Attr(m, "right").c_str()) / 20.0;
            // When the attribute is missing the default distance stays, where converting the empty
            // text would give 0.
            if (!Attr(m, "header").empty()) sec.headerDistance = std::atof(Attr(m, "header").c_str()) / 20.0;
            if (!Attr(m, "footer").empty()) sec.footerDistance = std::atof(Attr(m, "footer").c_str()) / 20.0;
        }
        sec.titlePage = static_cast<bool>(Child(sp, "titlePg"));
        for (auto ref : sp.children()) {
            std::string n = LocalName(ref);
            if (n != "headerReference" && n != "footerReference") continue;
            std::string type = Attr(ref, "type");
            // The positions match the list of types in Save: default, first, even.
            int i = type == "first" ? 1 : type == "even" ? 2 : 0;
            auto target = reader.rels.find(Attr(ref, "id"));
            // A reference that leads nowhere is skipped, and the slot keeps the empty story that
            // Section() put there.
            if (target == reader.rels.end()) continue;
            std::string part = "word/" + target->second;
            pugi::xml_document hx;
            if (!pkg.Has(part) || !hx.load_string(pkg.Part(part).c_str())) continue;
            std::string relsPart = "word/_rels/" + target->second + ".rels";
            // Uses the header part's own relationships: an id in a header may name another image
            // than the same id in the body. Images still go into the one list of the document.
            PartReader hr{*doc, pkg, ReadRels(pkg, relsPart), {}};
            auto story = std::make_shared<Story>();
            hr.StoryXml(hx.document_element(), *story);
            (n == "headerReference" ? sec.headers : sec.footers)[i] = story;
        }
    }
    // Section breaks inside the body are not kept apart: the document keeps
    // the page set-up and headers of its last section.
    return doc;
}

}  // namespace office::word
