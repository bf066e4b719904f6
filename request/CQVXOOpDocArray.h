// Ordered list of document numbers requested in one document group.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/archive/archive.h"

class CQVXOOpDocArray : public platform::archive::Object, public std::vector<uint32_t> {
    QVX_DECLARE_SERIAL(CQVXOOpDocArray, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpDocArray() = default;
    CQVXOOpDocArray(std::initializer_list<uint32_t> numbers) : std::vector<uint32_t>(numbers) {}
    CQVXOOpDocArray(const CQVXOOpDocArray&) = default;
    CQVXOOpDocArray& operator=(const CQVXOOpDocArray&) = default;

    int GetSize() const { return static_cast<int>(size()); }
    void Add(uint32_t number) { push_back(number); }
    // Index of the first equal number, else -1.
    int Find(uint32_t number) const;
    // Same size and every number of other found here; order plays no part.
    bool operator==(const CQVXOOpDocArray& other) const;
    bool operator!=(const CQVXOOpDocArray& other) const { return !(*this == other); }

    // The DWORD array, then the number 1 (ignored when reading).
    void Serialize(platform::archive::Archive& ar) override;
};
