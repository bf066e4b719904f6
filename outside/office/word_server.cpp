// Word's automation objects: each answers the members the writers call, by
// DISPID and kind, over the document model.
#include "outside/office/word_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "outside/office/ooxml_package.h"
#include "outside/office/soffice.h"
#include "outside/office/word_document.h"
#include "platform/com/dispatch_object.h"
#include "platform/fs/file_identity.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace office::word {

using namespace platform::com;
namespace fs = std::filesystem;

namespace {

// Obj's constructor passes this one string to SetSource, so the objects built on Obj share a
// single source name whatever their own name is.
const char* kSource = "Word.Application";

// Ends the call by throwing, so a handler can use it as a guard with nothing after it, and a
// function that returns a value, such as LoadFile, may end on it. The code 0x800A1066 applies
// where the caller names none.
[[noreturn]] void Fail(const std::string& description, SCODE sc = static_cast<SCODE>(0x800A1066)) {
    throw ServerError{sc, description, 0, true};
}
// The Item methods and Table's Cell call this before they index, so a 1-based index below 1 or
// past the end never reaches the vector behind them.
[[noreturn]] void NoMember() {
    throw ServerError{static_cast<SCODE>(0x800A1735),
                      "The requested member of the collection does not exist.", 0, true};
}

// Paths are CP932 bytes, as the suite names its files.
std::string Path(const std::u16string& s) {
    // The result is the form that Document::Load and Save take and that fullName holds. Direct
    // file calls here pass it through NativePath first, so the two forms must not be mixed or
    // compared with each other.
    return platform::text::FromUtf16(s);
}

// The state shared through App by the Application, Documents, Selection and Document objects. It
// lives as long as one of them is held, which is why Quit marks it as ended instead of destroying
// it.
struct AppState {
    // In the order of opening, the latest at the back. Automation objects hold their own pointers
    // to a document, so one removed from here lives on until they are released.
    std::vector<std::shared_ptr<Document>> docs;
    // Null when nothing is open, otherwise one of the entries of docs; Activate, Close and Quit
    // change both together to keep that so.
    std::shared_ptr<Document> active;
    // Kept as the caller gave it; PrintOut converts it and strips the port at the moment of
    // printing. Empty until ActivePrinter is set.
    std::u16string printer;
    bool visible = true;
    bool quit = false;
    int untitled = 0;
    // Duplicates are not looked for: opening the same path twice loads it twice and gives two
    // independent documents in the list.
    void Activate(std::shared_ptr<Document> d) {
        docs.push_back(d);
        active = d;
    }
    std::shared_ptr<Document> Active() {
        // Tested before active, because Quit also clears active; in the other order a call after
        // Quit would be told that no document is open.
        if (quit) Fail("The application has ended.", static_cast<SCODE>(0x800706BA));
        if (!active)
            Fail("This command is not available because no document is open.",
                 static_cast<SCODE>(0x800A1098));
        // Returned as a shared pointer, so the caller's document stays alive even if it is closed
        // while still in use.
        return active;
    }
};
using App = std::shared_ptr<AppState>;

// Base of the objects below. A subclass registers its members in its constructor by DISPID, name
// and, for methods, the least and greatest number of arguments. The handlers capture this, so they
// must not be used after the object is gone.
class Obj : public DispatchObject {
public:
    explicit Obj(const char* name) : DispatchObject(std::string("Word.") + name) { SetSource(kSource); }
};

// A range is a whole story or the point at its start or end.
struct Place {
    // Keeps the document alive while a range or an object made from it is held, even after Close
    // has taken it off the list.
    std::shared_ptr<Document> doc;
    // The body, a table cell's text, or a header or footer; edits go straight into it, with no
    // copy in between.
    std::shared_ptr<Story> story;
    // RangeObj changes this in Collapse and InsertBreak. Font, Find and ParagraphFormat objects
    // take a copy of the Place when they are made, so one handed out earlier keeps the old
    // position.
    enum { Whole, Start, End } at = Whole;
};

// Holds no look of its own: reads and writes go to the story at the moment of the call. A property
// that the model leaves unset reads as not bold, not italic, 10.5 points and Century.
class FontObj : public Obj {
public:
    explicit FontObj(Place p) : Obj("Font"), m_p(std::move(p)) {
        // True is answered as the integer -1 and not as a Boolean; an unset value reads as 0.
        Get(0x82, "Bold", [this](DispatchCall& c) { c.ResultInt(Read().bold.value_or(false) ? -1 : 0); });
        // Any non-zero number turns bold on, so 1 and -1 do the same. Zero stores an explicit
        // false, which is not the same as leaving the property unset.
        Put(0x82, "Bold", [this](DispatchCall& c) { Write([&](RunProps& r) { r.bold = c.Int(0) != 0; }); });
        Get(0x83, "Italic", [this](DispatchCall& c) { c.ResultInt(Read().italic.value_or(false) ? -1 : 0); });
        Put(0x83, "Italic",
            [this](DispatchCall& c) { Write([&](RunProps& r) { r.italic = c.Int(0) != 0; }); });
        Get(0x8D, "Size", [this](DispatchCall& c) { c.ResultFloat(Read().size.value_or(10.5f)); });
        Put(0x8D, "Size", [this](DispatchCall& c) {
            float v = static_cast<float>(c.Double(0));
            // Written as a negated range so that NaN fails too; v < 1 || v > 1638 would let it
            // through. The check comes before Write, so a refused size leaves the story untouched.
            if (!(v >= 1 && v <= 1638)) Fail("The value is out of range.", static_cast<SCODE>(0x800A1784));
            Write([&](RunProps& r) { r.size = v; });
        });
        Get(0x8E, "Name", [this](DispatchCall& c) { c.ResultStr(Read().name.value_or(u"Century")); });
        Put(0x8E, "Name", [this](DispatchCall& c) {
            std::u16string n = c.Str(0);
            Write([&](RunProps& r) { r.name = n; });
        });
    }

private:
    // A collapsed range has no text of its own, so it reads the last paragraph's mark, the look
    // that text typed at the end inherits.
    RunProps Read() { return m_p.at == Place::Whole ? m_p.story->Font() : m_p.story->Last().mark; }
    // Starts from an empty RunProps and lets f fill in one field, so the change carries nothing
    // else: setting Size to 12 passes on the size and leaves bold, italic, hidden and name unset.
    // A whole range goes through ApplyFont, a collapsed one changes just the last paragraph's
    // mark.
    template <class F>
    void Write(F f) {
        RunProps p;
        f(p);
        if (m_p.at == Place::Whole)
            m_p.story->ApplyFont(p);
        else
            m_p.story->Last().mark.Apply(p);
    }
    Place m_p;
};

// Offers Alignment for writing; there is no getter for it here.
class ParagraphFormatObj : public Obj {
public:
    explicit ParagraphFormatObj(Place p) : Obj("ParagraphFormat"), m_p(std::move(p)) {
        Put(0x65, "Alignment", [this](DispatchCall& c) {
            int a = c.Int(0);
            // Checked before the first paragraph is touched, so a bad value cannot leave the story
            // half changed.
            if (a < 0 || a > 9) Fail("The value is out of range.", static_cast<SCODE>(0x800A1784));
            // ForEachParagraph goes down into table cells, nested tables included, so a whole
            // range aligns those paragraphs as well. A collapsed range sets the last paragraph
            // alone.
            if (m_p.at == Place::Whole)
                m_p.story->ForEachParagraph([&](Paragraph& para) { para.align = a; });
            else
                m_p.story->Last().align = a;
        });
    }

private:
    Place m_p;
};

// Execute works over the whole story even when the range was collapsed, since it does not look at
// the position. The range is not moved to a match either; the Boolean result is all the caller
// learns.
class FindObj : public Obj {
public:
    explicit FindObj(Place p) : Obj("Find"), m_p(std::move(p)) {
        // FindText, MatchCase, MatchWholeWord, MatchWildcards, MatchSoundsLike,
        // MatchAllWordForms, Forward, Wrap, Format, ReplaceWith, Replace, ...
        Method(0x1E, "Execute", 0, 15, [this](DispatchCall& c) {
            std::u16string find = c.StrOr(0, u"");
            bool matchCase = c.BoolOr(1, false);
            std::u16string with = c.StrOr(9, u"");
            int replace = c.IntOr(10, 0);
            // The limit counts UTF-16 units: 255 pass, 256 fail. Both lengths are tested before
            // any text is replaced.
            if (find.size() > 255) Fail("The search text is too long.", static_cast<SCODE>(0x800A139E));
            if (with.size() > 255) Fail("The replacement text is too long.", static_cast<SCODE>(0x800A139E));
            bool found = false;
            if (replace == 0) {
                std::u16string text = m_p.story->Text();
                // Searching for an empty string would succeed at position 0 of any text, so it is
                // ruled out first. The text searched holds the CR that ends each paragraph, so a
                // search string containing CR can match across paragraphs.
                found = !find.empty() && text.find(find) != std::u16string::npos;
            } else {
                // ReplaceAll returns the number of replacements, so true here means that at least
                // one was made.
                found = m_p.story->ReplaceAll(find, with, matchCase) > 0;
            }
            c.ResultBool(found);
        });
    }

private:
    Place m_p;
};

IDispatch* NewRange(Place p);

// A range over a story together with a position that its own calls can move. Font, Find and
// ParagraphFormat hand out helpers on the same story, while TablesObj and InlineShapesObj accept a
// RangeObj as the target for new content.
class RangeObj : public Obj {
public:
    explicit RangeObj(Place p) : Obj("Range"), m_p(std::move(p)) {
        // A collapsed range covers no characters, so its text is empty even when the story is not.
        Get(0x0, "Text",
            [this](DispatchCall& c) { c.ResultStr(m_p.at == Place::Whole ? m_p.story->Text() : u""); });
        Get(0x5, "Font", [this](DispatchCall& c) { c.ResultDispatch(new FontObj(m_p)); });
        // Only 0 collapses to the end; other numbers, the default 1 included, go to the start. No
        // call sets the position back to Whole, so a caller who needs the whole story again must
        // ask for a new range.
        Method(0x65, "Collapse", 0, 1,
               [this](DispatchCall& c) { m_p.at = c.IntOr(0, 1) == 0 ? Place::End : Place::Start; });
        Method(0x68, "InsertAfter", 1, 1, [this](DispatchCall& c) { Insert(c.Str(0)); });
        Method(0x7A, "InsertBreak", 0, 1, [this](DispatchCall& c) {
            // Type 6 is a line break, written as VT because Append turns that into one. The other
            // types, the default 7 included, become a page break.
            int type = c.IntOr(0, 7);
            if (type == 6)
                m_p.story->Append(u"\v");
            else
                m_p.story->AppendPageBreak();
            // Both kinds of break are appended to the end of the story, so the range moves there
            // and text inserted next follows the break.
            m_p.at = Place::End;
        });
        Method(0x7F, "Delete", 0, 2, [this](DispatchCall& c) {
            // Both arguments may be left out, which deletes one character. For a whole range the
            // count plays no part: the story is cleared and the result is 1.
            int unit = c.IntOr(0, 1), count = c.IntOr(1, 1);
            if (unit != 1) Fail("This unit is not available here.", static_cast<SCODE>(0x800A1066));
            // DeleteLast returns false once there is nothing left to delete, which stops the loop
            // early: a count of 5 with three characters to delete gives 3. A count of zero or less
            // deletes nothing.
            int done = 0;
            if (m_p.at == Place::Whole) {
                m_p.story->Clear();
                done = 1;
            } else {
                while (done < count && m_p.story->DeleteLast()) ++done;
            }
            c.ResultInt(done);
        });
        Get(0x106, "Find", [this](DispatchCall& c) { c.ResultDispatch(new FindObj(m_p)); });
        Get(0x44E, "ParagraphFormat",
            [this](DispatchCall& c) { c.ResultDispatch(new ParagraphFormatObj(m_p)); });
    }
    // Lets Tables.Add and AddPicture reach the story of a range given to them as an argument,
    // without being able to move that range.
    const Place& place() const { return m_p; }

    void Insert(const std::u16string& text) {
        if (m_p.at == Place::Start) {
            Paragraph& first = *m_p.story->blocks.front().para;
            if (!m_p.story->blocks.front().para) Fail("Text cannot be inserted here.");
            Run r;
            r.SetText(text);
            r.props = first.mark;
            first.runs.insert(first.runs.begin(), r);
            return;
        }
        // Whole and End both arrive here, so inserting after a whole range extends its story at
        // the end.
        m_p.story->Append(text);
    }

private:
    Place m_p;
};

IDispatch* NewRange(Place p) {
    return new RangeObj(std::move(p));
}

// The shading of one cell or of the cells of a row.
class ShadingObj : public Obj {
public:
    // The list is a copy of shared pointers taken when the object is made. A cell deleted or
    // merged away later stays in it, and one added to the row later is not covered.
    explicit ShadingObj(std::vector<std::shared_ptr<Cell>> cells)
        : Obj("Shading"), m_cells(std::move(cells)) {
        Prop(0x1, "ForegroundPatternColorIndex", &Shading::foreground, 0, 16);
        Prop(0x2, "BackgroundPatternColorIndex", &Shading::background, 0, 16);
        Prop(0x3, "Texture", &Shading::texture, 0, 1000);
    }

private:
    // Registers a getter and a setter for one int field of Shading through a member pointer, so
    // the properties share their range check. field, lo and hi are captured by value because the
    // handlers run long after Prop has returned.
    void Prop(DISPID id, const char* name, int Shading::*field, int lo, int hi) {
        // The first cell speaks for a whole row, even when the others differ; an empty list reads
        // as 0.
        Get(id, name, [this, field](DispatchCall& c) {
            c.ResultInt(m_cells.empty() ? 0 : m_cells[0]->shading.*field);
        });
        Put(id, name, [this, field, lo, hi](DispatchCall& c) {
            int v = c.Int(0);
            // Tested before the loop, so a refused value changes none of the cells.
            if (v < lo || v > hi) Fail("The value is out of range.", static_cast<SCODE>(0x800A1784));
            for (auto& cell : m_cells) {
                cell->shading.*field = v;
                // Marks the shading as given on purpose, which tells a written 0 from the
                // untouched default 0.
                cell->shading.set = true;
            }
        });
    }
    std::vector<std::shared_ptr<Cell>> m_cells;
};

// Finds a cell by address, not by content. The result -1 means that the cell is no longer in the
// table; Merge refuses it and BorderObj::Line has to cope with it.
int RowOf(const Table& t, const Cell* cell) {
    for (size_t r = 0; r < t.rows.size(); ++r)
        for (auto& c : t.rows[r]->cells)
            if (c.get() == cell) return static_cast<int>(r);
    return -1;
}

// One border line of a table or a cell (Word's border index: -1 top,
// -2 left, -3 bottom, -4 right, -5 inside horizontal, -6 inside vertical).
class BorderObj : public Obj {
public:
    // A null cell makes this a line of the table itself. The index is not checked here;
    // BordersObj::Item does that before it creates the object.
    BorderObj(std::shared_ptr<Table> t, std::shared_ptr<Cell> cell, int index)
        : Obj("Border"), m_table(std::move(t)), m_cell(std::move(cell)), m_index(index) {
        // Visibility follows from the style alone: style 0 is invisible whatever the width.
        Get(0x0, "Visible", [this](DispatchCall& c) { c.ResultBool(Line().style != 0); });
        Get(0x3, "LineStyle", [this](DispatchCall& c) { c.ResultInt(Line().style); });
        Get(0x4, "LineWidth", [this](DispatchCall& c) { c.ResultInt(Line().width); });
    }

private:
    // Returns a copy, so nothing can be changed through it. A line set on the cell wins; otherwise
    // the table's outside or inside line is chosen by where the cell lies.
    BorderLine Line() {
        if (m_cell) {
            // With a cell, the index is between -4 and -1, since Item refuses -5 and -6 there;
            // that is why the last branch can stand for -4 without testing it.
            const BorderLine* own = m_index == -1   ? &m_cell->top
                                    : m_index == -2 ? &m_cell->left
                                    : m_index == -3 ? &m_cell->bottom
                                                    : &m_cell->right;
            if (own->set) return *own;
            // Not set on the cell: the table's line at that edge.
            int row = RowOf(*m_table, m_cell.get());
            // In a table of three rows, the top of row 0 and the bottom of row 2 are outer lines,
            // while the top of row 1 is an inside line.
            bool outer = (m_index == -1 && row == 0) ||
                         (m_index == -3 && row == static_cast<int>(m_table->rows.size()) - 1);
            if (m_index == -2 || m_index == -4) {
                // A cell that has left the table gives row -1, which max turns into 0 to keep the
                // index valid. As the cell is not in that row, it matches neither end and gets the
                // inside line. The ends are those of the cell's own row, because rows may differ
                // in length.
                auto& cells = m_table->rows[std::max(row, 0)]->cells;
                outer =
                    (m_index == -2 && cells.front() == m_cell) || (m_index == -4 && cells.back() == m_cell);
            }
            return outer ? m_table->outside : m_table->inside;
        }
        // The horizontal and the vertical inside line share one setting, and so do the four outer
        // edges.
        return m_index <= -5 ? m_table->inside : m_table->outside;
    }
    std::shared_ptr<Table> m_table;
    std::shared_ptr<Cell> m_cell;
    int m_index;
};

// Serves both a table and a single cell; a null m_cell means the table. Item reads one line, while
// the properties write several at once through Set.
class BordersObj : public Obj {
public:
    BordersObj(std::shared_ptr<Table> t, std::shared_ptr<Cell> cell)
        : Obj("Borders"), m_table(std::move(t)), m_cell(std::move(cell)) {
        Method(0x0, "Item", 1, 1, [this](DispatchCall& c) {
            int i = c.Int(0);
            // A table accepts -6 to -1. A cell has no inside lines, so it accepts -4 to -1.
            if (i < -6 || i > -1 || (m_cell && i < -4)) NoMember();
            c.ResultDispatch(new BorderObj(m_table, m_cell, i));
        });
        Put(0x6, "InsideLineStyle", [this](DispatchCall& c) { Set(false, true, c.Int(0)); });
        Put(0x7, "OutsideLineStyle", [this](DispatchCall& c) { Set(true, true, c.Int(0)); });
        Put(0x8, "InsideLineWidth", [this](DispatchCall& c) { Set(false, false, c.Int(0)); });
        Put(0x9, "OutsideLineWidth", [this](DispatchCall& c) { Set(true, false, c.Int(0)); });
    }

private:
    // Shared by the four setters: outside picks the line or lines, style picks the field. Styles
    // run from 0 to 24 and widths from 0 to 48, checked before anything is written.
    void Set(bool outside, bool style, int v) {
        if (style ? (v < 0 || v > 24) : (v < 0 || v > 48))
            Fail("The value is out of range.", static_cast<SCODE>(0x800A1784));
        auto apply = [&](BorderLine& l) {
            (style ? l.style : l.width) = v;
            // Without this flag, BorderObj::Line would pass over a value written to a cell and
            // answer with the table's line.
            l.set = true;
        };
        // An inside line asked for on one cell fits neither branch, so the call succeeds and
        // changes nothing.
        if (!m_cell) {
            apply(outside ? m_table->outside : m_table->inside);
        } else if (outside) {
            for (BorderLine* l : {&m_cell->top, &m_cell->left, &m_cell->bottom, &m_cell->right}) apply(*l);
        }
    }
    std::shared_ptr<Table> m_table;
    std::shared_ptr<Cell> m_cell;
};

// Refers to the cell itself, not to its row and column, so it still means the same cell after its
// neighbours are deleted. The table is needed to find where the cell now stands and to tell
// whether two cells belong together.
class CellObj : public Obj {
public:
    CellObj(std::shared_ptr<Document> d, std::shared_ptr<Table> t, std::shared_ptr<Cell> cell)
        : Obj("Cell"), m_doc(std::move(d)), m_table(std::move(t)), m_cell(std::move(cell)) {
        Get(0x0, "Range", [this](DispatchCall& c) {
            c.ResultDispatch(NewRange({m_doc, m_cell->story, Place::Whole}));
        });
        Get(0x6, "Width", [this](DispatchCall& c) { c.ResultFloat(m_cell->width); });
        Put(0x6, "Width", [this](DispatchCall& c) {
            double w = c.Double(0);
            // The negated form refuses NaN along with widths outside 0 to 1584 points.
            if (!(w >= 0 && w <= 1584)) Fail("The value is out of range.", static_cast<SCODE>(0x800A1784));
            m_cell->width = static_cast<float>(w);
        });
        Get(0x69, "Shading", [this](DispatchCall& c) { c.ResultDispatch(new ShadingObj({m_cell})); });
        Get(0x44C, "Borders", [this](DispatchCall& c) { c.ResultDispatch(new BordersObj(m_table, m_cell)); });
        Method(0xC8, "Delete", 0, 1, [this](DispatchCall& c) {
            if (c.IntOr(0, 0) != 0) Fail("Only cells shifted to the left can be deleted here.");
            for (auto& row : m_table->rows) {
                auto& cells = row->cells;
                for (auto it = cells.begin(); it != cells.end(); ++it)
                    if (*it == m_cell) {
                        // Keeps at least one cell in the row, which BorderObj::Line needs when it
                        // takes the row's front and back.
                        if (cells.size() == 1) Fail("The last cell of a row cannot be deleted.");
                        // Erasing invalidates the iterator, so the handler returns at once instead
                        // of going on with the loop.
                        cells.erase(it);
                        return;
                    }
            }
            // Reached when no row holds the cell, because it was deleted or merged away earlier,
            // perhaps through another object for the same cell.
            Fail("The cell has been deleted.");
        });
        Method(0xCC, "Merge", 1, 1, [this](DispatchCall& c) {
            // The cast recognises this server's own cell objects; another kind of object or a null
            // pointer gives null and is refused. Tables are compared by pointer, so two tables
            // with equal content still count as different.
            auto* other = dynamic_cast<CellObj*>(c.Dispatch(0));
            if (!other || other->m_table != m_table) Fail("Cells must be in the same table to be merged.");
            Merge(*other->m_cell);
        });
    }

private:
    // Neighbours in one row become a single cell and the right one leaves the row. Cells in
    // adjoining rows both stay and are tied together by their vmerge marks. Either cell may be the
    // one that makes the call.
    void Merge(Cell& other) {
        int r1 = RowOf(*m_table, m_cell.get()), r2 = RowOf(*m_table, &other);
        // A row of -1 means that the cell has already left the table.
        if (r1 < 0 || r2 < 0 || &other == m_cell.get()) Fail("The cells cannot be merged.");
        auto moveText = [&](Cell& from, Cell& to) {
            std::u16string t = from.story->Text();
            // The text of an empty story is the CR of its one paragraph, length 1, so anything
            // longer has content worth moving.
            if (t.size() > 1) {
                // Non-empty content follows the first cell's as new paragraphs.
                for (auto& b : from.story->blocks) to.story->blocks.push_back(b);
                // Drops the target's empty first paragraph, so that merging an empty cell with one
                // holding "abc" gives the paragraph "abc" and no blank line above it. The size
                // check makes sure that another block remains.
                if (to.story->blocks.size() > 1 && to.story->blocks.front().para &&
                    to.story->blocks.front().para->Empty())
                    to.story->blocks.erase(to.story->blocks.begin());
            }
            // The blocks were handed over as shared pointers; keeping the old story would let two
            // cells edit the same paragraphs. A new Story also gives the emptied cell the closing
            // paragraph that every story must have.
            from.story = std::make_shared<Story>();
        };
        if (r1 == r2) {
            auto& cells = m_table->rows[r1]->cells;
            auto a = std::find(cells.begin(), cells.end(), m_cell);
            auto b = std::find_if(cells.begin(), cells.end(), [&](auto& p) { return p.get() == &other; });
            // The distance may be 1 or -1, as the caller may name the cells in either order; first
            // and second are then sorted from left to right.
            if (std::abs(static_cast<int>(a - b)) != 1) Fail("Cells must be adjacent to be merged.");
            Cell& first = a < b ? **a : **b;
            Cell& second = a < b ? **b : **a;
            // The merged cell covers both widths: 100 and 50 points become 150.
            first.width += second.width;
            moveText(second, first);
            // Comes last because erasing shifts the row and invalidates a and b. The removed cell
            // lives on in its CellObj, where a later Delete or Merge fails since RowOf no longer
            // finds it.
            cells.erase(a < b ? b : a);
            return;
        }
        if (std::abs(r1 - r2) != 1) Fail("Cells must be adjacent to be merged.");
        Cell& top = r1 < r2 ? *m_cell : other;
        Cell& bottom = r1 < r2 ? other : *m_cell;
        // A top cell that already belongs to a merge keeps its mark. Merging A with B below it and
        // then B with C gives 1, 2, 2 down the column, one merge and not two.
        if (top.vmerge == 0) top.vmerge = 1;
        bottom.vmerge = 2;
        // Text goes to the first cell of the merged column.
        Cell* head = &top;
        if (top.vmerge == 2) {
            int r = std::min(r1, r2);
            size_t col = std::find(m_table->rows[r]->cells.begin(), m_table->rows[r]->cells.end(),
                                   r1 < r2 ? m_cell : m_table->rows[r]->cells.front()) -
                         m_table->rows[r]->cells.begin();
            while (r > 0 && col < m_table->rows[r]->cells.size() && m_table->rows[r]->cells[col]->vmerge == 2)
                --r;
            if (col < m_table->rows[r]->cells.size()) head = m_table->rows[r]->cells[col].get();
        }
        moveText(bottom, *head);
    }
    std::shared_ptr<Document> m_doc;
    std::shared_ptr<Table> m_table;
    std::shared_ptr<Cell> m_cell;
};

class RowObj : public Obj {
public:
    explicit RowObj(std::shared_ptr<Row> r) : Obj("Row"), m_row(std::move(r)) {
        Get(0x67, "Shading", [this](DispatchCall& c) { c.ResultDispatch(new ShadingObj(m_row->cells)); });
    }

private:
    std::shared_ptr<Row> m_row;
};

// The model has no column object, so a column is a 0-based index applied to each row in turn.
class ColumnObj : public Obj {
public:
    ColumnObj(std::shared_ptr<Table> t, int col) : Obj("Column"), m_table(std::move(t)), m_col(col) {
        Put(0x3, "Width", [this](DispatchCall& c) {
            double w = c.Double(0);
            if (!(w >= 0 && w <= 1584)) Fail("The value is out of range.", static_cast<SCODE>(0x800A1784));
            // Rows may differ in length, so one too short for this column is skipped: with rows of
            // three and two cells, setting the third column's width changes the first row alone.
            for (auto& row : m_table->rows)
                if (m_col < static_cast<int>(row->cells.size()))
                    row->cells[m_col]->width = static_cast<float>(w);
        });
    }

private:
    std::shared_ptr<Table> m_table;
    int m_col;
};

class RowsObj : public Obj {
public:
    explicit RowsObj(std::shared_ptr<Table> t) : Obj("Rows"), m_table(std::move(t)) {
        Get(0x2, "Count", [this](DispatchCall& c) { c.ResultInt(static_cast<int>(m_table->rows.size())); });
        Method(0x0, "Item", 1, 1, [this](DispatchCall& c) {
            int i = c.Int(0);
            // The size is read at the time of the call, so rows that joined the table after this
            // object was made can be reached too.
            if (i < 1 || i > static_cast<int>(m_table->rows.size())) NoMember();
            c.ResultDispatch(new RowObj(m_table->rows[i - 1]));
        });
    }

private:
    std::shared_ptr<Table> m_table;
};

class ColumnsObj : public Obj {
public:
    explicit ColumnsObj(std::shared_ptr<Table> t) : Obj("Columns"), m_table(std::move(t)) {
        Get(0x2, "Count", [this](DispatchCall& c) { c.ResultInt(static_cast<int>(m_table->MaxColumns())); });
        Method(0x0, "Item", 1, 1, [this](DispatchCall& c) {
            int i = c.Int(0);
            // Uses the same MaxColumns as Count, so every index up to Count is accepted, even
            // where a particular row has fewer cells.
            if (i < 1 || i > static_cast<int>(m_table->MaxColumns())) NoMember();
            c.ResultDispatch(new ColumnObj(m_table, i - 1));
        });
    }

private:
    std::shared_ptr<Table> m_table;
};

class TableObj : public Obj {
public:
    TableObj(std::shared_ptr<Document> d, std::shared_ptr<Table> t)
        : Obj("Table"), m_doc(std::move(d)), m_table(std::move(t)) {
        Method(0x11, "Cell", 2, 2, [this](DispatchCall& c) {
            int r = c.Int(0), col = c.Int(1);
            if (r < 1 || r > static_cast<int>(m_table->rows.size())) NoMember();
            auto& cells = m_table->rows[r - 1]->cells;
            // Checked against this row's own length, not a width for the whole table. After the
            // first two cells of a row are merged, column 2 means the cell that used to be third.
            if (col < 1 || col > static_cast<int>(cells.size())) NoMember();
            c.ResultDispatch(new CellObj(m_doc, m_table, cells[col - 1]));
        });
        Get(0x64, "Columns", [this](DispatchCall& c) { c.ResultDispatch(new ColumnsObj(m_table)); });
        Get(0x65, "Rows", [this](DispatchCall& c) { c.ResultDispatch(new RowsObj(m_table)); });
        Get(0x44C, "Borders",
            [this](DispatchCall& c) { c.ResultDispatch(new BordersObj(m_table, nullptr)); });
    }

private:
    std::shared_ptr<Document> m_doc;
    std::shared_ptr<Table> m_table;
};

class TablesObj : public Obj {
public:
    explicit TablesObj(std::shared_ptr<Document> d) : Obj("Tables"), m_doc(std::move(d)) {
        Get(0x2, "Count", [this](DispatchCall& c) { c.ResultInt(static_cast<int>(m_doc->Tables().size())); });
        Method(0x0, "Item", 1, 1, [this](DispatchCall& c) {
            // Collected once, so that the check and the lookup below work on the same list.
            auto tables = m_doc->Tables();
            int i = c.Int(0);
            if (i < 1 || i > static_cast<int>(tables.size())) NoMember();
            c.ResultDispatch(new TableObj(m_doc, tables[i - 1]));
        });
        Method(0x4, "Add", 3, 5, [this](DispatchCall& c) {
            auto* range = dynamic_cast<RangeObj*>(c.Dispatch(0));
            int rows = c.Int(1), cols = c.Int(2);
            if (!range) Fail("The range is not valid.", static_cast<SCODE>(0x800A1200));
            if (rows < 1 || rows > 32767 || cols < 1 || cols > 63)
                Fail("The number must be between 1 and 63.", static_cast<SCODE>(0x800A1784));
            // AddTable appends to the story, so a range collapsed to the start is refused. A whole
            // range is accepted and the table follows its text.
            if (range->place().at == Place::Start) Fail("A table can only be added at the end of the text.");
            // The table returned may be an older one that the new rows joined: adding two rows
            // directly after a table of three gives a Table object with five.
            auto t = m_doc->AddTable(*range->place().story, rows, cols);
            c.ResultDispatch(new TableObj(m_doc, t));
        });
    }

private:
    std::shared_ptr<Document> m_doc;
};

// Has no members of its own; it gives the caller of AddPicture an object to hold.
class InlineShapeObj : public Obj {
public:
    InlineShapeObj() : Obj("InlineShape") {}
};

class InlineShapesObj : public Obj {
public:
    explicit InlineShapesObj(std::shared_ptr<Document> d) : Obj("InlineShapes"), m_doc(std::move(d)) {
        // FileName, LinkToFile, SaveWithDocument, Range
        Method(0x64, "AddPicture", 1, 4, [this](DispatchCall& c) {
            std::string path = Path(c.Str(0));
            if (c.BoolOr(1, false)) Fail("Linked pictures are not supported.");
            // Without a range the picture goes to the end of the main text. A range supplies its
            // story and nothing else, since AppendPicture adds at the end whatever the position.
            std::shared_ptr<Story> story = m_doc->body;
            if (auto* range = dynamic_cast<RangeObj*>(c.Dispatch(3))) story = range->place().story;
            Image img;
            std::error_code ec;
            // The overload with ec does not throw: a missing file and a failed lookup both come
            // out as false and get the same error.
            if (!fs::is_regular_file(platform::fs::NativePath(path), ec))
                Fail("The file could not be found.", static_cast<SCODE>(0x800A13E9));
            img.bytes = ReadAll(path);
            double w = 0, h = 0;
            if (!PictureSize(img.bytes, img.ext, w, h))
                Fail("The picture format is not supported.", static_cast<SCODE>(0x800A13EA));
            // A picture larger than the text area is scaled down to fit, as Word does.
            const Section& sec = m_doc->sections.front();
            // The limits come from the first section, whichever story receives the picture. With
            // the default page they are 595.3 - 2 * 85.05 = 425.2 points wide and 841.9 - 99.25 -
            // 85.05 = 657.6 high.
            double maxW = sec.TextWidth(), maxH = sec.pageHeight - sec.marginTop - sec.marginBottom;
            // One factor for both sides keeps the proportions, and the 1.0 keeps small pictures
            // from being enlarged. On the default page, 850.4 x 400 points gives min(1, 0.5,
            // 1.644) = 0.5, so the picture becomes 425.2 x 200.
            double scale = std::min({1.0, maxW / w, maxH / h});
            int idx = m_doc->AddImage(std::move(img));
            story->AppendPicture(idx, w * scale, h * scale);
            c.ResultDispatch(new InlineShapeObj);
        });
    }

private:
    static std::string ReadAll(const std::string& path) {
        FILE* f = std::fopen(platform::fs::NativePath(path).c_str(), "rb");
        if (!f) Fail("The file could not be opened.", static_cast<SCODE>(0x800A13E9));
        std::string out;
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
        return out;
    }
    std::shared_ptr<Document> m_doc;
};

// Looks up the active document at every call and stores none, so a Selection held by the caller
// follows a change of document. The Range and InlineShapes it hands out stay with the document
// that was active when they were asked for.
class SelectionObj : public Obj {
public:
    explicit SelectionObj(App app) : Obj("Selection"), m_app(std::move(app)) {
        Method(0x68, "InsertAfter", 1, 1,
               [this](DispatchCall& c) { m_app->Active()->body->Append(c.Str(0)); });
        // The selection is always at the end of the main text, where EndKey puts it.
        Method(0x1F9, "EndKey", 0, 2, [this](DispatchCall& c) {
            // Called for its checks alone: it fails after Quit or with no document open. There is
            // no position to move.
            m_app->Active();
            c.ResultInt(0);
        });
        Get(0x190, "Range", [this](DispatchCall& c) {
            auto d = m_app->Active();
            c.ResultDispatch(NewRange({d, d->body, Place::End}));
        });
        Get(0x19B, "InlineShapes",
            [this](DispatchCall& c) { c.ResultDispatch(new InlineShapesObj(m_app->Active())); });
    }

private:
    App m_app;
};

// Holds the section's own story, so edits made through its Range change the header or footer
// directly.
class HeaderFooterObj : public Obj {
public:
    HeaderFooterObj(std::shared_ptr<Document> d, std::shared_ptr<Story> s)
        : Obj("HeaderFooter"), m_doc(std::move(d)), m_story(std::move(s)) {
        Get(0x0, "Range", [this](DispatchCall& c) {
            c.ResultDispatch(NewRange({m_doc, m_story, Place::Whole}));
        });
    }

private:
    std::shared_ptr<Document> m_doc;
    std::shared_ptr<Story> m_story;
};

// Keeps the section's index and not a reference, because sections is a vector whose elements move
// when it grows.
class HeadersFootersObj : public Obj {
public:
    HeadersFootersObj(std::shared_ptr<Document> d, size_t section, bool headers)
        : Obj("HeadersFooters"), m_doc(std::move(d)), m_section(section), m_headers(headers) {
        Get(0x1, "Count", [](DispatchCall& c) { c.ResultInt(3); });
        Method(0x0, "Item", 1, 1, [this](DispatchCall& c) {
            int i = c.Int(0);
            if (i < 1 || i > 3) NoMember();
            Section& s = m_doc->sections.at(m_section);
            // Item 1 is the primary header or footer, 2 the first page's, 3 that of even pages, so
            // i - 1 fits the order of the arrays in Section.
            c.ResultDispatch(new HeaderFooterObj(m_doc, (m_headers ? s.headers : s.footers)[i - 1]));
        });
    }

private:
    std::shared_ptr<Document> m_doc;
    size_t m_section;
    bool m_headers;
};

class SectionObj : public Obj {
public:
    SectionObj(std::shared_ptr<Document> d, size_t i) : Obj("Section"), m_doc(std::move(d)), m_index(i) {
        Get(0x0, "Range", [this](DispatchCall& c) {
            c.ResultDispatch(NewRange({m_doc, m_doc->body, Place::Whole}));
        });
        Get(0x79, "Headers",
            [this](DispatchCall& c) { c.ResultDispatch(new HeadersFootersObj(m_doc, m_index, true)); });
        Get(0x7A, "Footers",
            [this](DispatchCall& c) { c.ResultDispatch(new HeadersFootersObj(m_doc, m_index, false)); });
    }

private:
    std::shared_ptr<Document> m_doc;
    size_t m_index;
};

class SectionsObj : public Obj {
public:
    explicit SectionsObj(std::shared_ptr<Document> d) : Obj("Sections"), m_doc(std::move(d)) {
        Get(0x2, "Count", [this](DispatchCall& c) { c.ResultInt(static_cast<int>(m_doc->sections.size())); });
        Method(0x0, "Item", 1, 1, [this](DispatchCall& c) {
            int i = c.Int(0);
            // Callers count from 1, while SectionObj takes the index from 0.
            if (i < 1 || i > static_cast<int>(m_doc->sections.size())) NoMember();
            c.ResultDispatch(new SectionObj(m_doc, i - 1));
        });
    }

private:
    std::shared_ptr<Document> m_doc;
};

// Used by SaveAs and Close. Formats 12, 14 and 16 are written directly; 0, 1 and 17 go through a
// conversion. Exceptions and failed conversions are turned into one error number, so the caller
// sees a single kind of save failure.
void SaveDocument(Document& doc, const std::string& path, int format) {
    std::string error;
    switch (format) {
        case 12:
        case 16:
        case 14: {
            try {
                // Format 14 is the template variant of the same package; 12 and 16 are written
                // alike.
                doc.Save(path, format == 14);
            } catch (const std::exception& e) {
                Fail(e.what(), static_cast<SCODE>(0x800A1436));
            }
            break;
        }
        case 0:
        case 1:
        case 17: {
            // Older binary formats and PDF: our own package, converted.
            const char* ext = format == 0 ? "doc" : format == 1 ? "dot" : "pdf";
            bool ok = false;
            try {
                ok = SaveAndConvert([&](const std::string& docx) { doc.Save(docx, false); }, "docx", ext,
                                    path, error);
            } catch (const std::exception& e) {
                Fail(e.what(), static_cast<SCODE>(0x800A1436));
            }
            if (!ok) Fail(error, static_cast<SCODE>(0x800A1436));
            break;
        }
        default: Fail("This file format is not supported.", static_cast<SCODE>(0x800A1066));
    }
    // Reached only after a successful write, since the failures above throw; a failed save leaves
    // the former name in place.
    doc.fullName = path;
}

// Several of these may stand for one document, as ActiveDocument makes a new one at each call.
// What identifies the document is m_doc.
class DocumentObj : public Obj {
public:
    DocumentObj(App app, std::shared_ptr<Document> d)
        : Obj("Document"), m_app(std::move(app)), m_doc(std::move(d)) {
        Get(0x29, "Content", [this](DispatchCall& c) {
            c.ResultDispatch(NewRange({m_doc, m_doc->body, Place::Whole}));
        });
        Get(0x6, "Tables", [this](DispatchCall& c) { c.ResultDispatch(new TablesObj(m_doc)); });
        Get(0xF, "Sections", [this](DispatchCall& c) { c.ResultDispatch(new SectionsObj(m_doc)); });
        Get(0x13A, "Property13A", [this](DispatchCall& c) { c.ResultBool(m_doc->flag13A); });
        Put(0x13A, "Property13A", [this](DispatchCall& c) { m_doc->flag13A = c.Bool(0); });
        // SaveChanges, OriginalFormat, RouteDocument
        Method(0x451, "Close", 0, 3, [this](DispatchCall& c) {
            // Saving comes before the document leaves the list, so when it fails the error goes
            // out and the document is still open.
            if (c.IntOr(0, 0) == -1 && !m_doc->fullName.empty()) SaveDocument(*m_doc, m_doc->fullName, 16);
            auto& docs = m_app->docs;
            docs.erase(std::remove(docs.begin(), docs.end(), m_doc), docs.end());
            // Closing a document in the background leaves the active one alone. Closing the active
            // one passes the role to the latest opened of those left, or to none.
            if (m_app->active == m_doc) m_app->active = docs.empty() ? nullptr : docs.back();
        });
        // FileName, FileFormat, LockComments, Password, AddToRecentFiles, ...
        Method(0x66, "SaveAs", 0, 16, [this](DispatchCall& c) {
            std::string path = Path(c.StrOr(0, u""));
            // Catches both a missing argument and an empty one, before anything is written.
            if (path.empty()) Fail("A file name is needed.", static_cast<SCODE>(0x800A1436));
            SaveDocument(*m_doc, path, c.IntOr(1, 16));
        });
    }

private:
    App m_app;
    std::shared_ptr<Document> m_doc;
};

// Tests for the file first to give a missing one its own message, then turns whatever Load throws
// into a server error that carries the reason.
std::shared_ptr<Document> LoadFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(platform::fs::NativePath(path), ec))
        Fail("The file could not be found. (" + path + ")", static_cast<SCODE>(0x800A1436));
    try {
        return Document::Load(path);
    } catch (const std::exception& e) {
        Fail(std::string("The file could not be opened. ") + e.what(), static_cast<SCODE>(0x800A1436));
    }
}

// The template last read, kept while its file is that file unchanged (held
// open, so that its identity cannot pass to another file): a run makes each
// of its documents from the same template.
struct ReadTemplate {
    std::string path;
    // Owned by this struct once stored and closed when another template takes its place; -1 while
    // no file is held.
    int fd = -1;
    // Taken after the read and compared with a new stat of the path at each later request.
    struct stat identity {};
    // Null until a template has been kept. Const because it is the master copy: callers get
    // clones, so their edits do not reach it.
    std::shared_ptr<const Document> document;
};

// A new document of the template at path, read again only when it has been
// replaced or changed since it was last read.
std::shared_ptr<Document> FromTemplate(const std::string& path) {
    // Guards kept alone. Reading happens outside it, so a slow load does not hold up other
    // threads; two of them may then read the same template, and the later one to finish replaces
    // the entry.
    static std::mutex lock;
    static ReadTemplate kept;
    const std::string native = platform::fs::NativePath(path);
    struct stat now;
    // A failure is not reported here; the code goes on to LoadFile, which raises the proper error
    // for a missing file.
    if (::stat(native.c_str(), &now) == 0) {
        std::lock_guard<std::mutex> guard(lock);
        // The document is tested first because kept.identity means nothing before the first store.
        // The clone is made under the lock, as another thread could otherwise replace the entry
        // meanwhile.
        if (kept.document && kept.path == path && platform::fs::SameFileUnchanged(kept.identity, now))
            return kept.document->Clone();
    }
    // Opened before the read, so that before describes the file as it was when reading began.
    // O_CLOEXEC keeps the descriptor, held for a long time, out of programs started later.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat before;
    if (fd >= 0 && ::fstat(fd, &before) != 0) {
        ::close(fd);
        return LoadFile(path);
    }
    std::shared_ptr<Document> read;
    try {
        read = LoadFile(path);
    } catch (...) {
        // LoadFile throws for a missing or unreadable file, and the descriptor would stay open
        // without this.
        if (fd >= 0) ::close(fd);
        throw;
    }
    // Kept only when the file read is the one held, unchanged.
    struct stat after;
    // Asks by path and not by descriptor, so that a file renamed over the template during the load
    // shows up as a different one. The document is then still returned, just not kept.
    if (fd >= 0 && ::stat(native.c_str(), &after) == 0 && platform::fs::SameFileUnchanged(before, after)) {
        std::lock_guard<std::mutex> guard(lock);
        if (kept.fd >= 0) ::close(kept.fd);
        // The descriptor now belongs to kept, so this path does not close it. A clone is stored
        // because the caller goes on to change the document it receives.
        kept = {path, fd, after, read->Clone()};
    } else if (fd >= 0) {
        ::close(fd);
    }
    return read;
}

class DocumentsObj : public Obj {
public:
    explicit DocumentsObj(App app) : Obj("Documents"), m_app(std::move(app)) {
        // Template, NewTemplate, DocumentType, Visible
        Method(0xB, "Add", 0, 4, [this](DispatchCall& c) {
            std::string tmpl = Path(c.StrOr(0, u""));
            // Without a template name the document starts blank.
            std::shared_ptr<Document> d = tmpl.empty() ? std::make_shared<Document>() : FromTemplate(tmpl);
            // What the template hides (its settings table) is there to be
            // read from the template, not to be written into its documents.
            d->body->DropHidden();
            // Drops the template's own path, so that closing with changes saved cannot write over
            // the template.
            d->fullName.clear();
            ++m_app->untitled;
            m_app->Activate(d);
            c.ResultDispatch(new DocumentObj(m_app, d));
        });
        // FileName, ConfirmConversions, ReadOnly, ...
        Method(0xC, "Open", 1, 16, [this](DispatchCall& c) {
            // Unlike Add, this keeps hidden paragraphs and the file's name: the document is the
            // file itself, not a new one made from it.
            auto d = LoadFile(Path(c.Str(0)));
            m_app->Activate(d);
            c.ResultDispatch(new DocumentObj(m_app, d));
        });
    }

private:
    App m_app;
};

// The root object. It creates the AppState and passes it to the objects it hands out, so they see
// the same open documents.
class ApplicationObj : public Obj {
public:
    ApplicationObj() : Obj("Application"), m_app(std::make_shared<AppState>()) {
        Get(0x3, "ActiveDocument",
            [this](DispatchCall& c) { c.ResultDispatch(new DocumentObj(m_app, m_app->Active())); });
        Get(0x5, "Selection", [this](DispatchCall& c) { c.ResultDispatch(new SelectionObj(m_app)); });
        Get(0x6, "Documents", [this](DispatchCall& c) { c.ResultDispatch(new DocumentsObj(m_app)); });
        Put(0x17, "Visible", [this](DispatchCall& c) { m_app->visible = c.Bool(0); });
        Get(0x18, "Version", [](DispatchCall& c) { c.ResultStr(u"16.0"); });
        Put(0x42, "ActivePrinter", [this](DispatchCall& c) { m_app->printer = c.Str(0); });
        // Background, Append, Range, OutputFileName, From, To, Item, Copies,
        // Pages, PageType, PrintToFile, Collate, FileName, ...
        Method(0x12E, "PrintOut", 0, 18, [this](DispatchCall& c) {
            std::string file = Path(c.StrOr(12, u""));
            std::string printer = PrinterWithoutPort(Path(m_app->printer));
            std::string error;
            // Printing a named file needs no open document, which is why this branch returns
            // before Active is called.
            if (!file.empty()) {
                std::error_code ec;
                if (!fs::is_regular_file(platform::fs::NativePath(file), ec))
                    Fail("The file could not be found.", static_cast<SCODE>(0x800A1436));
                if (!PrintWithSoffice(file, printer, error)) Fail(error, static_cast<SCODE>(0x800A1066));
                return;
            }
            auto d = m_app->Active();
            bool ok = false;
            try {
                // Prints the document as it stands in memory, unsaved changes included. Save is
                // called directly and not through SaveDocument, so fullName stays as it was.
                ok = SaveAndPrint([&](const std::string& docx) { d->Save(docx, false); }, "docx", printer,
                                  error);
            } catch (const std::exception& e) {
                Fail(e.what());
            }
            if (!ok) Fail(error, static_cast<SCODE>(0x800A1066));
        });
        Method(0x451, "Quit", 0, 3, [this](DispatchCall&) {
            // Open documents are dropped without being saved, so whatever is to be kept must be
            // saved before this call.
            m_app->docs.clear();
            m_app->active = nullptr;
            // Objects still held by the caller share this state; the flag makes their next use of
            // Active fail with its own message.
            m_app->quit = true;
        });
    }

private:
    App m_app;
};

}  // namespace

// Each call builds its own AppState, so two applications share no open documents; the template
// kept by FromTemplate is common to the process.
IDispatch* CreateApplication() {
    // Fault injection can claim this creation, and the result is then null, so callers must be
    // ready for that.
    if (platform::com::FaultInjection::TakeCreation("Word.Application")) return nullptr;
    return new ApplicationObj;
}

}  // namespace office::word
