// A document keyword of an output request: identifier, name, alias and value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/archive.h"

// Carries one document keyword as four strings plus two byte values. Equality rests on the strings
// alone, so keywords that differ only in origin or status count as equal, and a change in either
// byte has to be detected through its getter. The bytes are still archived under schema 2.
class CQVXOOpKeyword : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpKeyword, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // A null pointer leaves its field empty.
    CQVXOOpKeyword(const char* id = nullptr, const char* name = nullptr, const char* alias = nullptr,
                   const char* value = nullptr);
    CQVXOOpKeyword(const CQVXOOpKeyword&) = default;
    CQVXOOpKeyword& operator=(const CQVXOOpKeyword&) = default;

    // A null pointer leaves its field unchanged.
    void SetKeyword(const char* id, const char* name, const char* alias, const char* value);

    std::string GetKeywordID() const { return m_strID; }
    // Replaces the field even when s is empty; only SetKeyword, given a null pointer, can leave it
    // as it was.
    void SetKeywordID(const std::string& s) { m_strID = s; }
    std::string GetKeywordName() const { return m_strName; }
    void SetKeywordName(const std::string& s) { m_strName = s; }
    std::string GetKeywordAlias() const { return m_strAlias; }
    void SetKeywordAlias(const std::string& s) { m_strAlias = s; }
    std::string GetKeywordValue() const { return m_strValue; }
    void SetKeywordValue(const std::string& s) { m_strValue = s; }
    uint8_t GetKeywordFrom() const { return m_byFrom; }
    void SetKeywordFrom(uint8_t v) { m_byFrom = v; }
    uint8_t GetKeywordStatus() const { return m_byStatus; }
    void SetKeywordStatus(uint8_t v) { m_byStatus = v; }

    // The four strings; origin and status play no part.
    bool Compare(const CQVXOOpKeyword& other) const;
    // Leaves out the two bytes as Compare does; each of the four strings must match apart from
    // case.
    bool CompareNoCase(const CQVXOOpKeyword& other) const;
    bool operator==(const CQVXOOpKeyword& other) const { return Compare(other); }

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_strID;
    std::string m_strName;
    std::string m_strAlias;
    std::string m_strValue;
    // Not a constructor argument: 0 until set or read, and 0 again after reading schema 1 data.
    uint8_t m_byFrom = 0;
    uint8_t m_byStatus = 0;
};
