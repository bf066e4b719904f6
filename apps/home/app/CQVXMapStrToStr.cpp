// The main program's ordered text map and its archive form.
#include "apps/home/app/CQVXMapStrToStr.h"

#include <cstdint>

// Keeps text pairs in key order, saves and loads them, and walks them with a cursor. MoveFirst
// must come before MoveNext, which copies the entry at the cursor and then advances. The cursor is
// a key rather than an iterator, so entries may be set between two steps without breaking the
// walk.
CQVXMapStrToStr::CQVXMapStrToStr() : m_strVersion("V10L10") {
    m_Map.clear();
}

CQVXMapStrToStr::~CQVXMapStrToStr() {
    Clear();
}

void CQVXMapStrToStr::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_strVersion;
        ar << static_cast<uint32_t>(m_Map.size());
        for (const auto& [key, value] : m_Map) ar << key << value;
        return;
    }
    ar >> m_strVersion;
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        std::string key, value;
        ar >> key >> value;
        SetValue(key, value);
    }
}

int CQVXMapStrToStr::SetValue(const std::string& key, const std::string& value) {
    m_Map[key] = value;
    return 1;
}

std::string CQVXMapStrToStr::GetValue(const std::string& key) const {
    auto it = m_Map.find(key);
    return it == m_Map.end() ? std::string() : it->second;
}

void CQVXMapStrToStr::Clear() {
    m_Map.clear();
    m_bPosition = false;
}

int CQVXMapStrToStr::MoveFirst() {
    m_bPosition = !m_Map.empty();
    if (m_bPosition) m_strPosition = m_Map.begin()->first;
    return m_bPosition ? 1 : 0;
}

int CQVXMapStrToStr::MoveNext() {
    if (!m_bPosition) return 0;
    // The cursor's entry may have gone since: the next key at or after it.
    auto it = m_Map.lower_bound(m_strPosition);
    if (it == m_Map.end()) {
        m_bPosition = false;
        return 0;
    }
    // The copy is taken before advancing: with keys A and B the first call takes A and returns 1,
    // the second takes B and returns 0, so a caller must use the current entry even after a 0.
    m_strCurrentKey = it->first;
    m_strCurrentValue = it->second;
    ++it;
    m_bPosition = it != m_Map.end();
    if (m_bPosition) m_strPosition = it->first;
    return m_bPosition ? 1 : 0;
}
