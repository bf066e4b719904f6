// One text moved from notes area A into notes area B.
#pragma once

#include <cstdint>
#include <string>

enum : uint16_t {
    QVX_NOTESSTR_PREFIX = 1,  // a clause reference text with its "R" number
    QVX_NOTESSTR_ROW = 2,     // a notes row
};

class CQVXNotesAreaString {
public:
    virtual ~CQVXNotesAreaString() = default;
    uint16_t GetStringType() const { return m_StringType; }
    void SetStringType(uint16_t type) { m_StringType = type; }
    int16_t GetPrefix() const { return m_Prefix; }
    void SetPrefix(int16_t prefix) { m_Prefix = prefix; }
    std::string GetNotes() const { return m_Notes; }
    void SetNotes(const std::string& notes) { m_Notes = notes; }

private:
    uint16_t m_StringType = 0;
    int16_t m_Prefix = 0;
    std::string m_Notes;
};
