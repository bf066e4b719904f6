// The layout of a screen or print form as the runtime draws it: fixed
// literals and fields at their lines and columns, the item groups, and where
// each field's sample data lies in the caller's data record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace outside::kcprint {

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
    bool high = false;       // high intensity
    bool dark = false;       // not displayed
    bool reverse = false;    // reverse video
    bool underline = false;  // underlined
    bool ruled = false;      // a media area of line drawing or table data: a ruled box
    uint32_t color = 0;      // COLORREF of the text; 0 black
};

// One occurrence of a field in the data record.
struct RecordSlot {
    size_t item = 0;      // index into FormLayout::items
    size_t offset = 0;    // of the field's bytes (the prefix is behind)
    size_t length = 0;    // bytes
    int lineShift = 0;    // lines of a repeated occurrence below the first
    int columnShift = 0;  // columns of a repeated occurrence right of the first
};

struct LayoutGroup {
    std::string name;             // six name bytes
    std::vector<size_t> members;  // indexes into FormLayout::items
};

// A ruled line across the whole form on the boundary before a line
// (horizontal) or a column (vertical), both counted from 0.
struct LayoutRule {
    bool vertical = false;
    int at = 0;
};

struct FormLayout {
    bool print = false;  // a print form: positions in 1/240 inch
    int lines = 0;
    int columns = 0;
    // Print forms: the top of each line and the column pitch of each line
    // (1/240 inch); lineTops has lines + 1 entries.
    std::vector<int> lineTops;
    std::vector<int> columnPitch;
    std::vector<LayoutItem> items;
    std::vector<RecordSlot> slots;
    std::vector<LayoutGroup> groups;
    std::vector<LayoutRule> rules;
    size_t recordSize = 0;  // bytes of the record the caller builds
};

}  // namespace outside::kcprint
