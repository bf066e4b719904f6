// The layout of a screen or print form as the runtime draws it: fixed
// literals and fields at their lines and columns (forms of the form-design
// product: at their lengths), the item groups, the overlays, and where each
// field's sample data lies in the caller's data record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outside::kcprint {

// The box of a rectangle item and the lines of its text inside the margins,
// in device units.
struct RectFrame {
    int width = 0, height = 0;
    int top = 0, bottom = 0, left = 0, right = 0;  // margins
    int lineHeight = 0;                            // 0: as high as the text
    bool bottomAligned = false;                    // the lines stand on the bottom margin
};

struct LayoutItem {
    enum Kind { Literal, Field, Media };
    Kind kind = Field;
    std::string name;   // six name bytes
    int line = 0;       // from 0
    int column = 0;     // from 0
    int width = 0;      // columns (media: columns of the area)
    int rows = 1;       // lines the item takes
    uint8_t cls = 0;    // class nibble of the field definition
    uint8_t type = 0;   // data type
    std::string text;   // a literal's CP932 text
    uint16_t edit = 0;  // a numeric field's edit word: 0x8000 zero suppression, 0x4000 commas
    // Looks the definition gives.
    bool high = false;       // high intensity (forms of the form-design product: bold)
    bool dark = false;       // not displayed
    bool reverse = false;    // reverse video
    bool underline = false;  // underlined
    uint32_t color = 0;      // COLORREF of the text; 0 black
    // Media areas: the data format (4 table, 8 line drawing, 16 graph, 128
    // image ...), and whether the area's data names a file (an image field).
    uint8_t format = 0;
    bool fileName = false;
    // Forms of the form-design product: the item's box, the height of its
    // text and its font's face (empty: the job's font), in device units.
    bool placed = false;
    int x = 0, y = 0, w = 0, h = 0;
    int textHeight = 0;
    std::string face;
    std::optional<RectFrame> rect;  // a rectangle item

    // A media area of line drawing or table data: a ruled box.
    bool Ruled() const { return kind == Media && (format == 4 || format == 8); }
};

// One occurrence of a field in the data record.
struct RecordSlot {
    size_t item = 0;      // index into FormLayout::items
    size_t offset = 0;    // of the field's bytes (the prefix is behind)
    size_t length = 0;    // bytes
    int lineShift = 0;    // lines of a repeated occurrence below the first
    int columnShift = 0;  // columns of a repeated occurrence right of the first
    int dx = 0, dy = 0;   // forms of the form-design product: its distance in device units
};

struct LayoutGroup {
    std::string name;             // six name bytes
    std::vector<size_t> members;  // indexes into FormLayout::items
    int top = -1;                 // forms of the form-design product: where its partition starts
};

// A ruled line across the whole form on the boundary before a line
// (horizontal) or a column (vertical), both counted from 0.
struct LayoutRule {
    bool vertical = false;
    int at = 0;
};

struct FormLayout {
    bool print = false;   // a print form: positions in 1/240 inch
    bool design = false;  // a form of the form-design product: boxes in 1/240 inch
    int lines = 0;
    int columns = 0;
    // Print forms: the top of each line and the column pitch of each line
    // (1/240 inch); lineTops has lines + 1 entries.
    std::vector<int> lineTops;
    std::vector<int> columnPitch;
    // Forms of the form-design product: the form's extent in device units.
    int width = 0, height = 0;
    std::vector<LayoutItem> items;
    std::vector<RecordSlot> slots;
    std::vector<LayoutGroup> groups;
    std::vector<LayoutRule> rules;
    std::vector<std::string> overlays;  // names of the overlays the form is printed over
    size_t recordSize = 0;              // bytes of the record the caller builds
};

}  // namespace outside::kcprint
