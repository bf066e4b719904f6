// A called subprogram and the class methods that call it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXClassCallLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXSubToParCla : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSubToParCla, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSubToParCla();
    ~CQVXSubToParCla() override;
    CQVXSubToParCla(const CQVXSubToParCla&) = delete;
    CQVXSubToParCla& operator=(const CQVXSubToParCla&) = delete;

    // Version, SubProgName, SourceName, KindProg, the list of users.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetSubProgName() const { return m_strSubProgName; }
    void SetSubProgName(const std::string& s) { m_strSubProgName = s; }
    // The subprogram's source path.
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }
    // 0 none, 1 external, 2 internal program, 3 secondary entry point.
    uint8_t GetKindProg() const { return m_byKindProg; }
    void SetKindProg(uint8_t v) { m_byKindProg = v; }

    // The order of the list that holds it: by subprogram name alone.
    static auto CrossKey(const CQVXSubToParCla& r) {
        return std::make_tuple(std::string_view(r.m_strSubProgName));
    }

    // The users, in key order.
    QVXCrossList<CQVXClassCallLine> m_UserList;

private:
    std::string m_strSubProgName;
    std::string m_strSourceName;
    uint8_t m_byKindProg = 0;
};
