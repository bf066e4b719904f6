// Document table of a request: groups, their numbers and the archive layout.
#include "request/CQVXOOpDocTableMap.h"

#include "request/QVXRequestArchive.h"

// Keeps one owned number list per document group, and merges into, replaces, queries and archives
// those lists. Adding to an existing group goes through AddDocument, which skips numbers already
// listed but refuses an unknown group, so its callers create the group themselves. Queries use
// find, since operator[] would insert a null list for an absent group.
CQVXOOpDocTableMap& CQVXOOpDocTableMap::operator=(const CQVXOOpDocTableMap& other) {
    if (this == &other) return *this;
    // The copy is built aside and moved in last, so if an allocation throws, the old map stays
    // whole. The lists are cloned because a unique_ptr cannot be copied.
    std::map<uint32_t, std::unique_ptr<CQVXOOpDocArray>> copy;
    for (const auto& [group, list] : other.m_map) copy[group] = std::make_unique<CQVXOOpDocArray>(*list);
    m_map = std::move(copy);
    return *this;
}

int CQVXOOpDocTableMap::AddDocument(uint32_t group, uint32_t number) {
    auto it = m_map.find(group);
    if (it == m_map.end()) return 0;
    if (it->second->Find(number) < 0) it->second->Add(number);
    return 1;
}

int CQVXOOpDocTableMap::AddDocumentKind(uint32_t group, const CQVXOOpDocArray& list) {
    if (!m_map.count(group)) {
        // Stored as given, repeats included: {5, 5} creates a group of two numbers, whereas adding
        // {5, 5} to an existing empty group leaves one.
        m_map[group] = std::make_unique<CQVXOOpDocArray>(list);
        return 1;
    }
    // Iterating over a copy keeps the loop independent of list, which may be this group's own
    // array.
    CQVXOOpDocArray source(list);
    for (uint32_t n : source) AddDocument(group, n);
    return 1;
}

int CQVXOOpDocTableMap::AddDocumentKind(uint32_t group, uint32_t number) {
    // A 0 here means the group is unknown, not that the number is a duplicate, so an existing list
    // is not overwritten.
    if (!AddDocument(group, number))
        m_map[group] = std::make_unique<CQVXOOpDocArray>(CQVXOOpDocArray{number});
    return 1;
}

int CQVXOOpDocTableMap::SetDocumentKind(uint32_t group, const CQVXOOpDocArray& list) {
    // The new list is built before the old one is released, so passing the group's own list works.
    m_map[group] = std::make_unique<CQVXOOpDocArray>(list);
    return 1;
}

int CQVXOOpDocTableMap::SetDocumentKind(uint32_t group, uint32_t number) {
    m_map[group] = std::make_unique<CQVXOOpDocArray>(CQVXOOpDocArray{number});
    return 1;
}

int CQVXOOpDocTableMap::GetDocumentCount(uint32_t group) const {
    auto it = m_map.find(group);
    return it == m_map.end() ? 0 : it->second->GetSize();
}

int CQVXOOpDocTableMap::GetDocumentKind(uint32_t group, CQVXOOpDocArray& out) const {
    auto it = m_map.find(group);
    if (it == m_map.end()) return 0;
    out = *it->second;
    return 1;
}

uint32_t CQVXOOpDocTableMap::GetDocumentKind(uint32_t group, int index) const {
    // Checked before the lookup, so a negative index throws even for an absent group.
    if (index < 0) throw platform::InvalidArgException();
    auto it = m_map.find(group);
    if (it == m_map.end() || index >= it->second->GetSize()) return 0;
    return (*it->second)[index];
}

int CQVXOOpDocTableMap::IsRegistDocument(uint32_t group, uint32_t number) const {
    auto it = m_map.find(group);
    return it != m_map.end() && it->second->Find(number) >= 0 ? 1 : 0;
}

bool CQVXOOpDocTableMap::operator==(const CQVXOOpDocTableMap& other) const {
    if (m_map.size() != other.m_map.size()) return false;
    for (const auto& [group, list] : m_map) {
        auto it = other.m_map.find(group);
        if (it == other.m_map.end() || *list != *it->second) return false;
    }
    return true;
}

void CQVXOOpDocTableMap::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
        ar.WriteCount(m_map.size());
        for (auto& [group, list] : m_map) {
            ar << group;
            list->Serialize(ar);
        }
        return;
    }
    ar.ReadDWord();
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        uint32_t group = ar.ReadDWord();
        auto list = std::make_unique<CQVXOOpDocArray>();
        list->Serialize(ar);
        // Should a group number occur twice in the data, the later list replaces the earlier one.
        m_map[group] = std::move(list);
    }
}
