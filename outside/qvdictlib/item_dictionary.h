// One item dictionary file: its title and its entries of (item type, name)
// to Japanese name, read and written in the library's own text format.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace qvdictlib {

// File format (CP932, CR LF or LF):
//   QVXITEMDIC<TAB>1
//   TITLE<TAB><title>
//   <item type><TAB><name><TAB><Japanese name>     one line per entry
// Names compare without ASCII case; empty lines and lines starting with ';'
// are left out.
class ItemDictionary {
public:
    static constexpr int kVersion = 1;

    // QVDIC_OK or QVDIC_ERR_FILE; the dictionary is unchanged on failure.
    int Load(const std::string& path);
    // Written to a temporary file beside the target and renamed over it.
    int Save(const std::string& path) const;
    int ExportCsv(const std::string& path) const;

    // 0 for the added entry, QVDIC_ERR_ARGUMENT for a bad type or an empty name.
    int Add(int itemType, const std::string& name, const std::string& japanese);
    // Search type 2 also takes the entries common to every type.
    std::optional<std::string> Find(int itemType, const std::string& name, int searchType) const;

    const std::string& Title() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    int Count() const { return static_cast<int>(m_Entries.size()); }

private:
    using Key = std::pair<int, std::string>;
    std::string m_strTitle;
    std::map<Key, std::string> m_Entries;
};

}  // namespace qvdictlib
