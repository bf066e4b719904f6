// Per-document settings map: adding, copying and archive layout.
#include "request/CQVXOOpOutDocInfMap.h"

// Keeps one settings list per document number, each owned by the map. Assignment copies every list
// into a local map before replacing m_map, so a failed copy leaves the target unchanged; the copy
// constructor relies on it too. Adding extends the list of a known number or creates one, and
// setting drops the old list first and then adds. Stored pointers are never null, which copying,
// comparison and storing depend on.
CQVXOOpOutDocInfMap& CQVXOOpOutDocInfMap::operator=(const CQVXOOpOutDocInfMap& other) {
    if (this == &other) return *this;
    std::map<uint32_t, std::unique_ptr<CQVXOOpOutDocInfArray>> copy;
    for (const auto& [number, list] : other.m_map)
        copy[number] = std::make_unique<CQVXOOpOutDocInfArray>(*list);
    m_map = std::move(copy);
    return *this;
}

int CQVXOOpOutDocInfMap::AddDocInf(uint32_t number, const CQVXOOpOutDocInf* setting) {
    auto it = m_map.find(number);
    if (it != m_map.end()) {
        it->second->Add(setting);
        return it->second->GetSize();
    }
    // Built aside: a failed copy leaves the map as it was.
    auto list = std::make_unique<CQVXOOpOutDocInfArray>();
    list->Add(setting);
    int size = list->GetSize();
    m_map[number] = std::move(list);
    return size;
}

int CQVXOOpOutDocInfMap::AddDocInf(uint32_t number, const CQVXOOpOutDocInfArray* list) {
    auto it = m_map.find(number);
    if (it != m_map.end()) {
        it->second->Append(list);
        return it->second->GetSize();
    }
    // A null list still creates an entry: the number gets an empty list, the result is 0 and
    // GetDataCount grows by one.
    auto copy =
        list ? std::make_unique<CQVXOOpOutDocInfArray>(*list) : std::make_unique<CQVXOOpOutDocInfArray>();
    int size = copy->GetSize();
    m_map[number] = std::move(copy);
    return size;
}

int CQVXOOpOutDocInfMap::SetDocInf(uint32_t number, const CQVXOOpOutDocInf* setting) {
    RemoveIt(number);
    return AddDocInf(number, setting);
}

int CQVXOOpOutDocInfMap::SetDocInf(uint32_t number, const CQVXOOpOutDocInfArray* list) {
    RemoveIt(number);
    return AddDocInf(number, list);
}

// The map keeps ownership; the pointer goes stale once the number is removed or set again, or the
// map is assigned.
CQVXOOpOutDocInfArray* CQVXOOpOutDocInfMap::GetDocInf(uint32_t number) const {
    auto it = m_map.find(number);
    return it == m_map.end() ? nullptr : it->second.get();
}

bool CQVXOOpOutDocInfMap::operator==(const CQVXOOpOutDocInfMap& other) const {
    // With equal sizes, finding each number of this map in the other is enough.
    if (m_map.size() != other.m_map.size()) return false;
    for (const auto& [number, list] : m_map) {
        auto it = other.m_map.find(number);
        if (it == other.m_map.end() || !(*list == *it->second)) return false;
    }
    return true;
}

void CQVXOOpOutDocInfMap::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar.WriteCount(m_map.size());
        for (auto& [number, list] : m_map) {
            ar << number;
            list->Serialize(ar);
        }
        return;
    }
    ar.ReadDWord();
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        uint32_t number = ar.ReadDWord();
        auto list = std::make_unique<CQVXOOpOutDocInfArray>();
        list->Serialize(ar);
        // Stored only after the list was read in full; a repeated number keeps the last list.
        m_map[number] = std::move(list);
    }
}
