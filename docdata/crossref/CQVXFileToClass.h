// A file and the class methods that use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXClassFileLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXFileToClass : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXFileToClass, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXFileToClass();
    ~CQVXFileToClass() override;
    CQVXFileToClass(const CQVXFileToClass&) = delete;
    CQVXFileToClass& operator=(const CQVXFileToClass&) = delete;

    // Version, FileName, FileType, FileOrg, the list of users.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetFileName() const { return m_strFileName; }
    void SetFileName(const std::string& s) { m_strFileName = s; }
    // 0 COBOL, 1 Btrieve, 2 TQX, 3 print, 4 display, 5 report file.
    int32_t GetFileType() const { return m_nFileType; }
    void SetFileType(int32_t v) { m_nFileType = v; }
    // Organisation flags.
    uint32_t GetFileOrg() const { return m_dwFileOrg; }
    void SetFileOrg(uint32_t v) { m_dwFileOrg = v; }

    // The order of the list that holds it: by name, file type (signed), organisation (unsigned).
    static auto CrossKey(const CQVXFileToClass& r) {
        return std::make_tuple(std::string_view(r.m_strFileName), r.m_nFileType, r.m_dwFileOrg);
    }

    // The users, in key order.
    QVXCrossList<CQVXClassFileLine> m_UserList;

private:
    std::string m_strFileName;
    int32_t m_nFileType = 0;
    uint32_t m_dwFileOrg = 0;
};
