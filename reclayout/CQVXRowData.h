// The notes texts and clause reference texts of the row being drawn.
#pragma once

#include <string>
#include <vector>

class CQVXRowData {
public:
    virtual ~CQVXRowData() = default;

    void InitRowData();
    int SetNotesAreaRow(const char* text) { return Append(m_rows, text); }
    int SetNotesAreaRowPrefix(const char* text) { return Append(m_prefixes, text); }
    int SetNotesAreaRowJpn(const char* text) { return Append(m_rowsJpn, text); }
    int SetNotesAreaRowJpnPrefix(const char* text) { return Append(m_prefixesJpn, text); }
    // Raise the framework's invalid-argument exception outside the array.
    std::string GetNotesAreaRow(int i) const { return At(m_rows, i); }
    std::string GetNotesAreaRowPrefix(int i) const { return At(m_prefixes, i); }
    std::string GetNotesAreaRowJpn(int i) const { return At(m_rowsJpn, i); }
    std::string GetNotesAreaRowJpnPrefix(int i) const { return At(m_prefixesJpn, i); }
    int GetNotesAreaRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetNotesAreaRowPrefixCount() const { return static_cast<int>(m_prefixes.size()); }
    int GetNotesAreaRowJpnCount() const { return static_cast<int>(m_rowsJpn.size()); }
    int GetNotesAreaRowJpnPrefixCount() const { return static_cast<int>(m_prefixesJpn.size()); }
    // kind 1 notes rows, 2 prefixes, 3 Japanese notes rows, 4 Japanese
    // prefixes: index of the first equal text, else -1.
    int IsAddString(unsigned short kind, const char* text) const;

private:
    static int Append(std::vector<std::string>& list, const char* text);
    static std::string At(const std::vector<std::string>& list, int i);
    std::vector<std::string> m_rows;
    std::vector<std::string> m_prefixes;
    std::vector<std::string> m_rowsJpn;
    std::vector<std::string> m_prefixesJpn;
};
