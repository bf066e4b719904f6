// A copy library (or subschema) and the programs that include it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXProgCopyLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXCopyToProg : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXCopyToProg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXCopyToProg();
    ~CQVXCopyToProg() override;
    CQVXCopyToProg(const CQVXCopyToProg&) = delete;
    CQVXCopyToProg& operator=(const CQVXCopyToProg&) = delete;

    // Version, CopyName, CopyFileName, CopyType, the list of users.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetCopyName() const { return m_strCopyName; }
    void SetCopyName(const std::string& s) { m_strCopyName = s; }
    std::string GetCopyFileName() const { return m_strCopyFileName; }
    void SetCopyFileName(const std::string& s) { m_strCopyFileName = s; }
    // 1 COBOL copy library, 2 screen, 3 form, 4 file definition.
    uint8_t GetCopyType() const { return m_byCopyType; }
    void SetCopyType(uint8_t v) { m_byCopyType = v; }

    // The order of the list that holds it: by name, then file.
    static auto CrossKey(const CQVXCopyToProg& r) {
        return std::make_tuple(std::string_view(r.m_strCopyName), std::string_view(r.m_strCopyFileName));
    }

    // The users, in key order.
    QVXCrossList<CQVXProgCopyLine> m_UserList;

private:
    std::string m_strCopyName;
    std::string m_strCopyFileName;
    uint8_t m_byCopyType = 0;
};
