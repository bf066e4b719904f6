// In-memory registry hive: lookup, creation and removal of keys and values.
#include "platform/registry/hive.h"

#include <algorithm>

#include "platform/text/sjis.h"

namespace platform::registry {

std::string FoldName(std::string_view name) {
    return text::ToUpperAscii(name);
}

HiveKey* HiveKey::FindSubKey(std::string_view name) const {
    auto it = m_subKeys.find(FoldName(name));
    return it == m_subKeys.end() ? nullptr : it->second.get();
}

HiveKey* HiveKey::AddSubKey(std::string_view name, bool* created) {
    // A new entry starts with a null pointer and is filled on the next line. An existing key keeps
    // its first spelling: adding "SOFTWARE" after "Software" returns the key named "Software".
    auto [it, inserted] = m_subKeys.try_emplace(FoldName(name));
    if (inserted) it->second = std::make_unique<HiveKey>(std::string(name));
    if (created) *created = inserted;
    return it->second.get();
}

bool HiveKey::RemoveSubKey(std::string_view name) {
    // The map owns the subkeys, so the whole tree below goes too, and pointers into it become
    // invalid.
    return m_subKeys.erase(FoldName(name)) > 0;
}

HiveKey* HiveKey::FindPath(const std::vector<std::string>& path) {
    // An empty path gives this key itself.
    HiveKey* key = this;
    for (const auto& level : path) {
        key = key->FindSubKey(level);
        if (!key) return nullptr;
    }
    return key;
}

const HiveKey* HiveKey::FindPath(const std::vector<std::string>& path) const {
    const HiveKey* key = this;
    for (const auto& level : path) {
        key = key->FindSubKey(level);
        if (!key) return nullptr;
    }
    return key;
}

const HiveValue* HiveKey::FindValue(std::string_view name) const {
    for (const auto& v : m_values)
        if (text::EqualsNoCase(v.name, name)) return &v;
    return nullptr;
}

void HiveKey::SetValue(std::string_view name, uint32_t type, std::string data) {
    for (auto& v : m_values) {
        if (text::EqualsNoCase(v.name, name)) {
            v.type = type;
            v.data = std::move(data);
            return;
        }
    }
    m_values.push_back(HiveValue{std::string(name), type, std::move(data)});
}

bool HiveKey::RemoveValue(std::string_view name) {
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [&](const HiveValue& v) { return text::EqualsNoCase(v.name, name); });
    if (it == m_values.end()) return false;
    m_values.erase(it);
    return true;
}

bool SplitKeyPath(std::string_view path, std::vector<std::string>& levels) {
    levels.clear();
    size_t start = 0;
    while (start < path.size()) {
        size_t sep = text::FindChar(path, '\\', start);
        if (sep == std::string_view::npos) sep = path.size();
        // For "A\B\" start reaches the end after "B" and the loop stops, so one trailing separator
        // passes; in "A\\B" the second separator sits at start and fails. The levels found so far
        // stay in the output.
        if (sep == start) return false;  // leading separator or two in a row
        levels.emplace_back(path.substr(start, sep - start));
        start = sep + 1;
    }
    return true;
}

bool IsStorableName(std::string_view name) {
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return text::FromUtf8(text::ToUtf8(name)) == name;
}

}  // namespace platform::registry
