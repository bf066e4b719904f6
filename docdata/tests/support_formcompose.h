// Composes screen, print-form and form-design-product definition files for
// tests: a definition described by its items, groups, keys, menus, orders,
// separators, help, media names and form tables is laid out as the
// definition reader expects it and written through the definition fixture
// builder.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formcompose {

struct ComposeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Texts are UTF-8 and stored as CP932; names are ASCII.

// Value checks, initial value and rectangle of an item.
struct Checks {
    std::optional<uint16_t> minDigits;
    std::vector<std::string> validValues;
    std::optional<std::string> lower, upper;
    std::string keyword;                                   // help keyword, empty: none
    std::optional<std::string> initial;                    // initial value
    std::optional<std::pair<uint8_t, uint8_t>> rectangle;  // height, width
};

// Selection attribute of a selection-group member.
struct SelectAttr {
    bool endSelect = false;  // input-end selection
    bool data = false;       // the attention reference's data flag
    std::string attention;   // 4 characters
    std::string keyword;     // help keyword, empty: none
};

// Bytes as the converted image holds them (words in the machine's order,
// low byte first); the composer stores the words that the reader converts
// in the file's order.
struct Block {
    std::vector<uint8_t> b;
    Block() = default;
    explicit Block(size_t size) : b(size, 0) {}
    Block& Byte(uint32_t at, uint8_t v) {
        if (at >= b.size()) b.resize(at + 1, 0);
        b[at] = v;
        return *this;
    }
    Block& Word(uint32_t at, uint16_t v) {
        Byte(at, uint8_t(v));
        return Byte(at + 1, uint8_t(v >> 8));
    }
    Block& Text(uint32_t at, const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) Byte(at + uint32_t(i), uint8_t(bytes[i]));
        return *this;
    }
};

// The attribute block of a print-form or form-design-product item: its
// length (16, 18, 20, 22, 24, 32 or 36, stored in byte 0) and byte 2.
Block Attribute(uint32_t length, uint8_t cls, uint8_t type);

// An item with a data field (field name table, index entry, definition).
struct Item {
    std::string name;
    std::string comment;
    uint16_t line = 0, column = 0;  // from 0
    uint8_t cls = 0x10;             // class nibble: 0x10, 0x20, 0x30, 0x40
    uint8_t type = 2;               // data type
    uint16_t length = 0;            // bytes (a literal's own length when 0)
    uint16_t width = 0;
    uint8_t color = 0, flags3 = 0, color2 = 0, byte7 = 0, editChar = 0, decimals = 0, byte12 = 0, byte21 = 0;
    uint16_t display = 0, edit = 0, check = 0;
    uint8_t size16 = 0, size17 = 0;  // bytes 16 and 17 (the size word of input fields)
    std::string literal;
    std::optional<Checks> checks;
    std::optional<SelectAttr> select;
    // Print forms and form-design-product forms: the attribute block in
    // place of the screen field definition, the extra data (postal, barcode
    // and range-barcode records of 6, 12, 16 or 24 bytes) and the rectangle
    // record that word 1 of the index entry names.
    std::optional<Block> block;
    std::optional<Block> extra;
    std::optional<int> rectangle;  // index into the definition's rectangles
};

// A media field (second field name table, media definition).
struct Media {
    std::string name;
    std::string comment;
    uint16_t line = 0, column = 0, rows = 1, width = 10;  // print forms: rows is the height
    uint8_t format = 128, flags = 0;
    uint16_t textLength = 0;
    uint8_t color = 0;
    std::optional<std::string> initial;
};

// One record-table entry; field: the entry names a data or media field.
struct Record {
    std::string name;
    uint8_t level = 1, type = 0, flags = 0x40;
    uint16_t length = 0, repeat = 0;
    uint8_t direction = 0, special = 0;
    uint16_t w10 = 0, w12 = 0, w14 = 0;  // repeat spacings, count per row or column
    std::string comment;                 // name text of an entry without a field
};

struct Group {
    std::string name, comment;
    std::vector<std::string> members;  // names of the first field name table
    bool flagged = false;              // index word bit 15 (not a group to list)
    // Attribute bytes 2 to 27 of the group record as the image holds them
    // (bytes 8 to 27 only with the 1024-byte header).
    std::map<uint32_t, uint8_t> attr;
};

struct SelGroup {
    std::string name, comment;
    uint8_t control = 0, kind = 0;  // bytes 2 and 3
    std::vector<std::string> members;
};

struct Attention {
    uint8_t id = 0, flag = 0;
    std::string name, comment;
};

struct MenuItem {
    uint8_t no = 1, code = 0, flags = 0x80;
    std::string label, attention;
};

struct Menu {
    uint8_t no = 1, flags = 0;
    std::string title;
    std::vector<MenuItem> items;
};

struct Order {
    struct Entry {
        char kind = 'P';
        std::string text;
    };
    struct Note {
        int entry = 0;  // index into entries
        std::string text;
    };
    std::string name, text;
    std::vector<Entry> entries;
    std::vector<Note> notes1, notes2;
};

struct Separator {
    uint8_t kind = 0x80, mode = 0;
    uint16_t w4 = 0, w6 = 0, w8 = 0, w10 = 0;
};

struct Help {
    uint8_t flags = 0;  // bit 7 text1, bit 6 text2, bit 5 text0
    std::string text0, text1, text2;
};

// Form-design-product tables.
struct Font {
    uint8_t number = 0;
    std::string name;
};
struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};
// The break item's record-table entry and two item groups, by index.
struct Break {
    int record = 0, group1 = 0, group2 = 0;
};
// The texts of an item: its edit text (with the flags of byte 1) and its
// group-print text; empty texts are left out.
struct ItemText {
    std::string item;
    std::string groupText, editText;
    uint8_t editFlags = 0;
};

struct Screen {
    uint8_t kind = 1;         // header byte 13: 0x80 and more for form-design-product forms
    bool form = false;        // a print form or form-design-product form: header byte 29 as given
    uint8_t nameRule = 0x00;  // header byte 158
    bool extended = false;    // extended index form
    bool utf32 = false;       // UTF-32 marker
    // Code type of the texts: 4 Shift-JIS; 5 UCS-2 big-endian, whose
    // literals of the double-byte and mixed types are stored in UCS-2 (a
    // definition of code 5 takes no name texts, fonts or item texts).
    uint8_t code = 4;
    std::string key = "SCREEN", title;
    uint16_t lines = 24, columns = 80;
    std::map<uint32_t, uint8_t> headerBytes;   // set last
    std::map<uint32_t, uint16_t> headerWords;  // header words the reader converts

    std::vector<Item> items;
    std::vector<std::string> plainNames;  // further first-table names without a field
    std::vector<Media> media;
    std::vector<Record> records;
    std::vector<Group> groups;
    std::vector<SelGroup> selGroups;
    std::vector<Attention> attentions;
    std::vector<Menu> menus;
    std::optional<Order> order;
    std::vector<Separator> separators;
    std::optional<Help> help;
    std::optional<std::string> mediaName;
    // Print forms and form-design-product forms.
    std::optional<Block> overlay;  // the overlay record, bytes 2-3 a word
    std::vector<Rgb> colors;
    std::vector<Font> fonts;
    std::vector<Block> rectangles;  // 48-byte records
    std::vector<Break> breaks;
    std::vector<ItemText> itemTexts;

    // Replaces bytes of a section after the layout (tests of damaged files).
    struct Patch {
        int entry;
        uint32_t offset;
        std::string bytes;
    };
    std::vector<Patch> patches;
    std::vector<std::string> extraDirectives;  // appended to the description
};

// A screen that uses every section its kind allows: items of every class,
// checks, selection groups, media fields, groups, keys, menus and an order;
// separators from kind 9, help from 11, the media name from 12, a slip form
// for kinds 5 and 13.
Screen Sample(uint8_t kind, uint8_t nameRule, bool extended);

// A record-table entry for every item and media field, in that order.
void AddRecords(Screen& screen);

// A print form of the kind (1 to 17) with items of every class and type:
// numerics with edit patterns, alphanumerics, national and mixed items with
// fonts and expansions, postal codes, barcodes, range barcodes, ID items,
// fixed widths, literals, images, groups of the layout form (header byte 36)
// and an overlay record; paper and print settings in the header.
Screen PrintSample(uint8_t kind, uint8_t layoutForm, bool extended);
// A form-design-product form of the layout kind (0 free partition form, 1,
// 3, 4, 5; 2 and 6 are kinds the control does not draw) in the unit (0x00,
// 0x10, 0x30): items of every kind with fonts, colours, rectangles, edit and
// group-print texts, images, groups, breaks, grid, zoom and margins.
Screen QuilletsSample(uint8_t layoutKind, uint8_t unit);

// The value of word 30 of a literal's block that names rectangle k.
inline uint16_t RectangleRef(int k) {
    return uint16_t(0x8000 | (24 * k));
}

// Where a section stands in the reader's converted image: its header offset
// field, its distance from the header and its length.
struct Place {
    uint32_t field = 0, start = 0, length = 0;
};
std::map<int, Place> Layout(const Screen& screen);

// The fixture builder's description of the screen's file.
std::string Describe(const Screen& screen);
// Writes the file; throws ComposeError or the fixture's error.
void Write(const std::string& path, const Screen& screen);

}  // namespace formcompose
