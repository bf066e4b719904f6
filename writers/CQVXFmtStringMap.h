// One row of a list document: the cell texts under the keyword ids of the
// document keywords ("PROGRAM-ID").
#pragma once

#include <map>
#include <string>

#include "comment/flexcomment/QVXInlineVersion.h"
#include "platform/archive/archive.h"

class CQVXFmtStringMap : public platform::archive::Object, public QVXInlineVersion<1> {
    QVX_DECLARE_SERIAL(CQVXFmtStringMap, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXFmtStringMap() = default;
    CQVXFmtStringMap(const CQVXFmtStringMap&) = default;
    CQVXFmtStringMap& operator=(const CQVXFmtStringMap&) = default;

    // 0 when the key text is empty or the number has no keyword.
    int AddString(const std::string& key, const std::string& text);
    int AddString(int keyword, const std::string& text);
    // Empty for an empty key, a number without keyword or a missing cell.
    std::string GetString(const std::string& key) const;
    std::string GetString(int keyword) const;
    void RemoveAt(int keyword);
    void RemoveAll() { m_cells.clear(); }
    int GetDataCount() const { return static_cast<int>(m_cells.size()); }
    const std::map<std::string, std::string>& GetCells() const { return m_cells; }

    // Same number of cells and every key present in the other with exactly
    // the same text.
    bool operator==(const CQVXFmtStringMap& other) const { return m_cells == other.m_cells; }

    // Version, then the map (COUNT, then key and text of each cell).
    void Serialize(platform::archive::Archive& ar) override;

protected:
    static std::string GetKey(int keyword);

private:
    std::map<std::string, std::string> m_cells;
};
