// In-memory form of one registry hive: a tree of keys holding typed values.
// Names compare without case (ASCII folding) and keep the spelling they got.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// The three roots, each kept in a hive file of its own.
enum class Root { LocalMachine, CurrentUser, ClassesRoot };

// One value; the default value of a key has the empty name.
struct HiveValue {
    std::string name;  // CP932
    uint32_t type = 0;
    std::string data;  // the bytes as stored
};

class HiveKey {
public:
    // Subkeys ordered by their folded names, so enumeration is deterministic.
    using SubKeyMap = std::map<std::string, std::unique_ptr<HiveKey>>;

    explicit HiveKey(std::string name = {}) : m_name(std::move(name)) {}
    HiveKey(const HiveKey&) = delete;
    HiveKey& operator=(const HiveKey&) = delete;

    const std::string& Name() const { return m_name; }

    HiveKey* FindSubKey(std::string_view name) const;
    // The existing subkey of that name, else a new one; *created tells which.
    HiveKey* AddSubKey(std::string_view name, bool* created = nullptr);
    bool RemoveSubKey(std::string_view name);
    const SubKeyMap& SubKeys() const { return m_subKeys; }

    // Walks down the path; null when a level is missing.
    HiveKey* FindPath(const std::vector<std::string>& path);
    const HiveKey* FindPath(const std::vector<std::string>& path) const;

    const HiveValue* FindValue(std::string_view name) const;
    // Replaces the data and type of an existing value (its spelling stays) or
    // appends a new value, as the registry keeps values in the order set.
    void SetValue(std::string_view name, uint32_t type, std::string data);
    bool RemoveValue(std::string_view name);
    const std::vector<HiveValue>& Values() const { return m_values; }

private:
    std::string m_name;
    std::vector<HiveValue> m_values;
    SubKeyMap m_subKeys;
};

// The comparison form of a key or value name.
std::string FoldName(std::string_view name);

// Splits "A\B\C" (CP932) into its levels, honouring double-byte characters
// whose trail byte is a backslash. One trailing separator is allowed; a
// leading one or an empty level in the middle makes the path invalid.
bool SplitKeyPath(std::string_view path, std::vector<std::string>& levels);

// Names are written into a line-based text file and into UTF-8: control
// characters and bytes that do not survive the conversion cannot be stored.
bool IsStorableName(std::string_view name);

}  // namespace platform::registry
