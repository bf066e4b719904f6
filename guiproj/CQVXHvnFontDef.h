// Font of a form; the size as its point size prints.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

// Carries a form's font as plain values, set by the form's property reader. The size is text
// because the reader converts a currency value to a string, and the four style flags arrive from
// there as 0 or 1.
class CQVXHvnFontDef : public CQVXHvnCommon {
public:
    std::string GetName() const { return m_strName; }
    // Null becomes an empty string, as std::string cannot be assigned from a null pointer.
    void SetName(const char* name) { m_strName = name ? name : ""; }
    std::string GetSize() const { return m_strSize; }
    void SetSize(const char* size) { m_strSize = size ? size : ""; }
    int GetCharSet() const { return m_nCharSet; }
    void SetCharSet(int v) { m_nCharSet = v; }
    int GetBold() const { return m_nBold; }
    void SetBold(int v) { m_nBold = v; }
    int GetItalic() const { return m_nItalic; }
    void SetItalic(int v) { m_nItalic = v; }
    int GetStrikeThrough() const { return m_nStrikeThrough; }
    void SetStrikeThrough(int v) { m_nStrikeThrough = v; }
    int GetUnderline() const { return m_nUnderline; }
    void SetUnderline(int v) { m_nUnderline = v; }

private:
    std::string m_strName;
    std::string m_strSize;
    int m_nCharSet = 0;
    int m_nBold = 0;
    int m_nItalic = 0;
    int m_nStrikeThrough = 0;
    int m_nUnderline = 0;
};
