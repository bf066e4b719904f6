// Serialisable ordered list of CP932 strings, duplicates allowed.
#pragma once

#include <string>
#include <vector>

#include "platform/archive/archive.h"

class CQVXStringArray : public platform::archive::Object, public std::vector<std::string> {
    QVX_DECLARE_SERIAL(CQVXStringArray, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXStringArray() = default;
    CQVXStringArray(std::initializer_list<std::string> items) : std::vector<std::string>(items) {}
    CQVXStringArray(const CQVXStringArray&) = default;
    CQVXStringArray& operator=(const CQVXStringArray&) = default;

    int GetSize() const { return static_cast<int>(size()); }
    void Add(const std::string& s) { push_back(s); }

    // Index of the first element equal to s (byte for byte), else -1.
    int Find(const std::string& s) const;
    // The same, ASCII letters compared without case.
    int FindNoCase(const std::string& s) const;
    // Same count, and every element of other found in this array; order
    // plays no part.
    bool Compare(const CQVXStringArray& other) const;
    bool CompareNoCase(const CQVXStringArray& other) const;
    bool operator==(const CQVXStringArray& other) const { return Compare(other); }

    // COUNT, then every element as a STRING.
    void Serialize(platform::archive::Archive& ar) override;
};
