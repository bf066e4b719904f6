// Per-document settings of a request: document number -> settings list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "request/CQVXOOpOutDocInfArray.h"

class CQVXOOpOutDocInfMap : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutDocInfMap, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutDocInfMap() = default;
    CQVXOOpOutDocInfMap(const CQVXOOpOutDocInfMap& other) : platform::archive::Object() { *this = other; }
    CQVXOOpOutDocInfMap& operator=(const CQVXOOpOutDocInfMap& other);

    // The size of the number's list afterwards.
    int AddDocInf(uint32_t number, const CQVXOOpOutDocInf* setting);
    int AddDocInf(uint32_t number, const CQVXOOpOutDocInfArray* list);
    int SetDocInf(uint32_t number, const CQVXOOpOutDocInf* setting);
    int SetDocInf(uint32_t number, const CQVXOOpOutDocInfArray* list);
    // The map's own list, or null.
    CQVXOOpOutDocInfArray* GetDocInf(uint32_t number) const;
    int GetDataCount() const { return static_cast<int>(m_map.size()); }
    void RemoveIt(uint32_t number) { m_map.erase(number); }
    void RemoveAll() { m_map.clear(); }

    bool operator==(const CQVXOOpOutDocInfMap& other) const;

    // The number 1 (ignored when reading), the count, then each document
    // number and its list, in ascending order of the numbers.
    void Serialize(platform::archive::Archive& ar) override;

    const std::map<uint32_t, std::unique_ptr<CQVXOOpOutDocInfArray>>& GetMap() const { return m_map; }

private:
    std::map<uint32_t, std::unique_ptr<CQVXOOpOutDocInfArray>> m_map;
};
