// One entry of notes area B: a data name that did not fit into its box, or
// the overflow of a notes area A, which the entry then owns.
#pragma once

#include <cstdint>
#include <string>

#include "reclayout/CQVXNotesAreaAData.h"

enum : uint16_t {
    QVX_NOTESB_NAME = 1,
    QVX_NOTESB_NOTES = 2,
};

class CQVXNotesAreaBData {
public:
    virtual ~CQVXNotesAreaBData() {
        if (m_DataType == QVX_NOTESB_NOTES) delete static_cast<CQVXNotesAreaAData*>(m_NotesData);
    }
    uint16_t GetDataType() const { return m_DataType; }
    void SetDataType(uint16_t type) { m_DataType = type; }
    int16_t GetPrefix() const { return m_Prefix; }
    void SetPrefix(int16_t prefix) { m_Prefix = prefix; }
    void* GetNotesData() const { return m_NotesData; }
    // For an entry of type 2 the entry takes ownership.
    void SetNotesData(void* data) { m_NotesData = data; }
    std::string GetDataName() const { return m_DataName; }
    void SetDataName(const std::string& name) { m_DataName = name; }

private:
    uint16_t m_DataType = 0;
    int16_t m_Prefix = 0;
    void* m_NotesData = nullptr;
    std::string m_DataName;
};
