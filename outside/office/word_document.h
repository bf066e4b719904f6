// The Word server's document model: stories of paragraphs and tables,
// sections with headers and footers, pictures; saved and loaded as .docx.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office::word {

// A font name, or none, shared by the copies of a look: every paragraph
// mark and run carries one.
class FontName {
public:
    FontName() = default;
    FontName(const std::u16string& name) : m_name(std::make_shared<const std::u16string>(name)) {}
    explicit operator bool() const { return m_name != nullptr; }
    const std::u16string& operator*() const { return *m_name; }
    std::u16string value_or(const std::u16string& other) const { return m_name ? *m_name : other; }
    bool operator==(const FontName& o) const {
        return m_name == o.m_name || (m_name && o.m_name && *m_name == *o.m_name);
    }

private:
    std::shared_ptr<const std::u16string> m_name;
};

struct RunProps {
    std::optional<bool> bold, italic, hidden;
    std::optional<float> size;
    FontName name;
    void Apply(const RunProps& p);
};

struct Run {
    enum Kind { Text, PageBreak, LineBreak, Picture } kind = Text;
    int picture = -1;  // index into the document's images
    RunProps props;
    double widthPt = 0, heightPt = 0;

    std::u16string GetText() const;
    // Appends the text to out.
    void AppendTextTo(std::u16string& out) const;
    void SetText(std::u16string_view s);
    void AppendText(std::u16string_view s);
    void AppendText(const Run& r) { m_text += r.m_text; }
    bool TextEmpty() const { return m_text.empty(); }

private:
    // UTF-8, lone surrogates kept as three bytes so that every UTF-16 text
    // comes back as it was: a document's text is mostly ASCII, half the
    // memory of UTF-16.
    std::string m_text;
};

struct Paragraph {
    std::vector<Run> runs;
    RunProps mark;   // the paragraph mark's look, inherited by text typed at its end
    int align = -1;  // -1 as the style says; 0 left, 1 centre, 2 right, 3 justify
    std::string style;
    bool Empty() const { return runs.empty(); }
    // Hidden font on the mark and on every run.
    bool Hidden() const;
};

struct Table;

struct Block {
    std::shared_ptr<Paragraph> para;
    std::shared_ptr<Table> table;
};

// A story always ends with a paragraph, as in Word.
struct Story {
    std::vector<Block> blocks;
    Story();
    Paragraph& Last() { return *blocks.back().para; }
    // Text at the end; CR, LF and CR LF start new paragraphs, VT breaks the line.
    void Append(const std::u16string& text);
    void AppendPageBreak();
    void AppendPicture(int image, double widthPt, double heightPt);
    // Deletes the character before the end; false when there is none to delete.
    bool DeleteLast();
    void Clear();
    // The story's text as Word shows it: paragraphs end in CR, cells in CR BEL.
    std::u16string Text() const;
    int ReplaceAll(const std::u16string& find, const std::u16string& repl, bool matchCase);
    void ApplyFont(const RunProps& p);
    RunProps Font() const;
    // Leaves out the paragraphs and tables that are wholly hidden; a hidden
    // last paragraph gives way to an empty one that is not hidden.
    void DropHidden();
    // Calls f for every paragraph, those of tables included.
    template <class F>
    void ForEachParagraph(F&& f);
};

struct Shading {
    int texture = 0, foreground = 0, background = 0;
    bool set = false;
};

struct BorderLine {
    int style = 0, width = 0;
    bool set = false;
};

struct Cell {
    std::shared_ptr<Story> story = std::make_shared<Story>();
    float width = 0;  // points
    Shading shading;
    BorderLine top, left, bottom, right;
    int vmerge = 0;  // 0 none, 1 first of a vertical merge, 2 merged into the cell above
};

struct Row {
    std::vector<std::shared_ptr<Cell>> cells;
};

struct Table {
    std::vector<std::shared_ptr<Row>> rows;
    BorderLine outside{1, 4, true}, inside{1, 4, true};
    std::string style;
    size_t MaxColumns() const;
};

template <class F>
void Story::ForEachParagraph(F&& f) {
    for (Block& b : blocks) {
        if (b.para) f(*b.para);
        if (b.table)
            for (auto& row : b.table->rows)
                for (auto& cell : row->cells) cell->story->ForEachParagraph(f);
    }
}

struct Image {
    std::string ext;  // emf, jpeg, png
    std::string bytes;
};

struct Section {
    // Index 0 primary, 1 first page, 2 even pages, as Word numbers them from 1.
    std::array<std::shared_ptr<Story>, 3> headers, footers;
    double pageWidth = 595.3, pageHeight = 841.9;  // A4, points
    double marginTop = 99.25, marginBottom = 85.05, marginLeft = 85.05, marginRight = 85.05;
    // From the page's top edge to the header, from its bottom edge to the footer.
    double headerDistance = 42.55, footerDistance = 49.6;
    bool landscape = false;
    bool titlePage = false;
    Section();
    double TextWidth() const { return pageWidth - marginLeft - marginRight; }
};

class Document {
public:
    Document();
    // Throws std::runtime_error for a file that is not a readable .docx.
    static std::shared_ptr<Document> Load(const std::string& path);
    // The package bytes go to a temporary file renamed over the target.
    void Save(const std::string& path, bool asTemplate) const;
    // A copy that shares nothing that can be changed with this document.
    std::shared_ptr<Document> Clone() const;

    std::shared_ptr<Story> body = std::make_shared<Story>();
    std::vector<Section> sections{1};
    std::vector<Image> images;
    bool flag13A = true;    // the Boolean document property 0x13A
    std::string stylesXml;  // kept from a loaded file; ours when empty
    std::string fullName;   // the file the document was opened from or saved to

    // Adds a table of rows x cols at the end of the body; a table that follows
    // another one directly joins it. Returns the table the rows belong to.
    std::shared_ptr<Table> AddTable(Story& story, int rows, int cols);
    int AddImage(Image img);
    std::vector<std::shared_ptr<Table>> Tables() const;
};

// Word colour index to RGB hex and back (0 automatic).
std::string ColorIndexHex(int index);
int ColorIndexFromHex(const std::string& hex);

}  // namespace office::word
