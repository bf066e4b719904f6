// Cells of a list row under their keyword ids.
#include "writers/CQVXFmtStringMap.h"

#include "foundation/common/QVXKeyword.h"
#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"

// Keeps the cell texts of a row in a map under keyword ids, with overloads that take a keyword
// number and go through GetKey. GetKey gives an empty text for a number without a keyword. The
// other methods treat an empty key as no cell, so such a number stores, finds and removes nothing.
std::string CQVXFmtStringMap::GetKey(int keyword) {
    std::string id, label;
    if (!GetKeywordName(keyword, id, label)) return {};
    return id;
}

int CQVXFmtStringMap::AddString(const std::string& key, const std::string& text) {
    if (key.empty()) return 0;
    // A second text for the same key replaces the first.
    m_cells[key] = text;
    return 1;
}

int CQVXFmtStringMap::AddString(int keyword, const std::string& text) {
    return AddString(GetKey(keyword), text);
}

std::string CQVXFmtStringMap::GetString(const std::string& key) const {
    if (key.empty()) return {};
    auto it = m_cells.find(key);
    return it == m_cells.end() ? std::string() : it->second;
}

std::string CQVXFmtStringMap::GetString(int keyword) const {
    return GetString(GetKey(keyword));
}

void CQVXFmtStringMap::RemoveAt(int keyword) {
    std::string key = GetKey(keyword);
    if (!key.empty()) m_cells.erase(key);
}

void CQVXFmtStringMap::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
    } else {
        if (QVXReadVersion(ar) != QVXGetVersion())
            throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
        // Former cells go first, so that none remain beside the ones read.
        m_cells.clear();
    }
    platform::archive::SerializeStringMap(ar, m_cells);
}
