// The readable description of one payroll screen or print form: what the
// generator turns into a definition file (see the SALFMT*.txt files).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace payroll_forms {

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class FieldKind { Numeric, Alnum, National };
enum class Edit { None, ZeroSuppress, Comma };

// An attention key: its four-character name, identifier byte and text.
struct FormKey {
    std::string name;
    uint8_t aid = 0;
    std::string text;  // CP932
};

// An item group; print groups say where they print.
struct FormGroup {
    std::string name;   // six characters
    std::string text;   // CP932
    bool feed = false;  // true: line feeds before the group, false: a line position
    int lines = 0;      // the feeds or the position (from 1)
};

// A field of the record, a text of the form, or a repeated row of fields.
struct FormItem {
    enum Type { Field, Text, Repeat };
    Type type = Field;
    int group = 0;  // index into the groups
    // Field and repeat: Japanese name (CP932) and six-character key.
    std::string name;
    std::string key;
    // Field.
    FieldKind kind = FieldKind::Alnum;
    int length = 0;  // characters as the PICTURE counts them
    bool input = false;
    bool message = false;  // shows the screen's messages
    bool right = false;    // typed digits are right-justified
    Edit edit = Edit::None;
    // Field and text.
    int line = 0, column = 0;  // from 1
    bool high = false;
    std::string text;  // Text: CP932
    // Repeat: its fields, count and line step.
    std::vector<FormItem> fields;
    int count = 0, step = 0;

    // Bytes of the field's data, without its control area.
    int Bytes() const { return kind == FieldKind::National ? 2 * length : length; }
    // Columns the field or text takes on the form.
    int Width() const;
    // Bytes of the record the item takes, control areas included.
    int RecordBytes() const;
};

class FormDescription {
public:
    // Parses a description (UTF-8 text); throws DescriptionError naming the line.
    static FormDescription Parse(const std::string& utf8);

    bool IsPrint() const { return m_print; }
    const std::string& Name() const { return m_name; }
    const std::string& Title() const { return m_title; }
    int Lines() const { return m_lines; }
    int Columns() const { return m_columns; }
    // The looks of the "U" and "R" marks: colour code, 0x80 for high intensity.
    bool InputUsed() const { return m_inputUsed; }
    uint8_t InputLook() const { return m_inputLook; }
    bool ErrorUsed() const { return m_errorUsed; }
    uint8_t ErrorLook() const { return m_errorLook; }
    uint8_t Paper() const { return m_paper; }
    uint8_t Orientation() const { return m_orientation; }
    const std::vector<FormKey>& Keys() const { return m_keys; }
    const std::vector<FormGroup>& Groups() const { return m_groups; }
    const std::vector<FormItem>& Items() const { return m_items; }
    // Length of the record the form exchanges, control areas included.
    int RecordLength() const;

private:
    void Check() const;

    bool m_print = false;
    std::string m_name, m_title;
    int m_lines = 0, m_columns = 0;
    bool m_inputUsed = false, m_errorUsed = false;
    uint8_t m_inputLook = 0, m_errorLook = 0;
    uint8_t m_paper = 0, m_orientation = 0;
    std::vector<FormKey> m_keys;
    std::vector<FormGroup> m_groups;
    std::vector<FormItem> m_items;
};

}  // namespace payroll_forms
