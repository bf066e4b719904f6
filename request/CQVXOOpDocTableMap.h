// The documents of a request: document group -> list of document numbers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "request/CQVXOOpDocArray.h"

class CQVXOOpDocTableMap : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpDocTableMap, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpDocTableMap() = default;
    CQVXOOpDocTableMap(const CQVXOOpDocTableMap& other) : platform::archive::Object() { *this = other; }
    CQVXOOpDocTableMap& operator=(const CQVXOOpDocTableMap& other);

    // A new group takes a copy of the list as it is; an existing one gains
    // the numbers it lacks. 1.
    int AddDocumentKind(uint32_t group, const CQVXOOpDocArray& list);
    int AddDocumentKind(uint32_t group, uint32_t number);
    // Replaces the group's list. 1.
    int SetDocumentKind(uint32_t group, const CQVXOOpDocArray& list);
    int SetDocumentKind(uint32_t group, uint32_t number);
    // 0 when the group is absent.
    int GetDocumentCount(uint32_t group) const;
    // 1 and the list copied into out; 0 and out unchanged when absent.
    int GetDocumentKind(uint32_t group, CQVXOOpDocArray& out) const;
    // 0 when absent or index too large; a negative index raises the
    // invalid-argument exception.
    uint32_t GetDocumentKind(uint32_t group, int index) const;
    int GetCategoryCount() const { return static_cast<int>(m_map.size()); }
    int IsRegistCategory(uint32_t group) const { return m_map.count(group) ? 1 : 0; }
    int IsRegistDocument(uint32_t group, uint32_t number) const;
    void RemoveCategory(uint32_t group) { m_map.erase(group); }
    void RemoveAll() { m_map.clear(); }

    bool operator==(const CQVXOOpDocTableMap& other) const;

    // The number 1 (ignored when reading), the group count, then each group
    // and its list; groups are written in ascending order.
    void Serialize(platform::archive::Archive& ar) override;

    const std::map<uint32_t, std::unique_ptr<CQVXOOpDocArray>>& GetMap() const { return m_map; }

private:
    // 0 when the group is absent; 1 when the number is there or was added.
    int AddDocument(uint32_t group, uint32_t number);

    std::map<uint32_t, std::unique_ptr<CQVXOOpDocArray>> m_map;
};
