// Common settings of an output request: folders, tool, version, platform and
// database type.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/archive.h"

// A plain value holder: setters store what they are given without checking it, getters hand back
// copies or numbers, and equality and archiving work over the same eight fields. Because no field
// depends on another, setters may be called in any order, and the defaulted copy operations are
// enough.
class CQVXOOpCommonInf : public platform::archive::Object {
    // The 5010 here matches the number Serialize writes ahead of the fields; a new layout needs
    // both changed, plus the list of schemas the reader accepts.
    QVX_DECLARE_SERIAL(CQVXOOpCommonInf, platform::archive::Object,
                       5010 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpCommonInf() = default;
    CQVXOOpCommonInf(const CQVXOOpCommonInf&) = default;
    CQVXOOpCommonInf& operator=(const CQVXOOpCommonInf&) = default;

    std::string GetWorkFolder() const { return m_strWorkFolder; }
    void SetWorkFolder(const std::string& s) { m_strWorkFolder = s; }
    std::string GetUTF32PrintDefExt() const { return m_strUTF32PrintDefExt; }
    void SetUTF32PrintDefExt(const std::string& s) { m_strUTF32PrintDefExt = s; }
    std::string GetToolName() const { return m_strToolName; }
    void SetToolName(const std::string& s) { m_strToolName = s; }
    std::string GetVersion() const { return m_strVersion; }
    void SetVersion(const std::string& s) { m_strVersion = s; }
    int32_t GetProcType() const { return m_nProcType; }
    void SetProcType(int32_t v) { m_nProcType = v; }
    std::string GetVkadFolder() const { return m_strVkadFolder; }
    void SetVkadFolder(const std::string& s) { m_strVkadFolder = s; }
    uint8_t GetPlatForm() const { return m_byPlatForm; }
    void SetPlatForm(uint8_t v) { m_byPlatForm = v; }
    uint8_t GetDBType() const { return m_byDBType; }
    void SetDBType(uint8_t v) { m_byDBType = v; }

    // Strings compared ignoring case.
    bool operator==(const CQVXOOpCommonInf& other) const;

    // Schema 5010; 1 lacks the definition folder, platform and database type.
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_strWorkFolder;
    std::string m_strUTF32PrintDefExt;
    std::string m_strToolName;
    // Compared as text, not by numeric parts, so "1.0" and "1.00" count as different.
    std::string m_strVersion;
    // Fixed-width because it is archived directly; another width would shift every field stored
    // after it.
    int32_t m_nProcType = 0;
    std::string m_strVkadFolder;
    uint8_t m_byPlatForm = 0;
    uint8_t m_byDBType = 0;
};
