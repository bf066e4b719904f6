// The document header record that the output controller fills for EditHeader:
// document, tool, database and system data and the search conditions.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/CQVXStringArray.h"

class CQVXHeaderInfo {
public:
    CQVXHeaderInfo() = default;
    // The document number is not copied: the copy keeps its own.
    CQVXHeaderInfo(const CQVXHeaderInfo& other) { CopyFields(other); }
    CQVXHeaderInfo& operator=(const CQVXHeaderInfo& other) {
        if (this != &other) CopyFields(other);
        return *this;
    }
    virtual ~CQVXHeaderInfo() = default;

    // Texts and lists without regard to letter case, the link kind exactly;
    // the document number plays no part.
    bool operator==(const CQVXHeaderInfo& other) const;

    uint32_t m_dwDocumentNo = 0;    // group x 100000 + category x 10000 + serial
    std::string m_strDocumentName;  // page base name (HTML) or the document's title
    std::string m_strToolName;
    std::string m_strVersionLevel;
    std::string m_strDBFileName;
    uint8_t m_byDBLinkKind = 0;   // 1 whole system, 2 linked to a subsystem
    std::string m_strSystemName;  // value of the keyword "SYSTEM-NAME"
    std::string m_strSystemID;
    std::string m_strSubSystemName;   // link kind 2: value of "SUBSYSTEM-NAME"
    std::string m_strSubSystemID;     // link kind 2: the linked subsystem
    CQVXStringArray m_ConditionCrs1;  // cross-reference search conditions, kind 1
    CQVXStringArray m_ConditionCrs2;  // kind 2

private:
    void CopyFields(const CQVXHeaderInfo& other);
};
