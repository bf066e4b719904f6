// A called subprogram and the programs that call it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXProgCallLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXSubToParPrg : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSubToParPrg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSubToParPrg();
    ~CQVXSubToParPrg() override;
    CQVXSubToParPrg(const CQVXSubToParPrg&) = delete;
    CQVXSubToParPrg& operator=(const CQVXSubToParPrg&) = delete;

    // Version, SubProgName, SrcName, KindProg, the list of users.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetSubProgName() const { return m_strSubProgName; }
    void SetSubProgName(const std::string& s) { m_strSubProgName = s; }
    // The subprogram's source path.
    std::string GetSrcName() const { return m_strSrcName; }
    void SetSrcName(const std::string& s) { m_strSrcName = s; }
    // 0 none, 1 external, 2 internal program, 3 secondary entry point.
    uint8_t GetKindProg() const { return m_byKindProg; }
    void SetKindProg(uint8_t v) { m_byKindProg = v; }

    // The order of the list that holds it: by subprogram name alone.
    static auto CrossKey(const CQVXSubToParPrg& r) {
        return std::make_tuple(std::string_view(r.m_strSubProgName));
    }

    // The users, in key order.
    QVXCrossList<CQVXProgCallLine> m_UserList;

private:
    std::string m_strSubProgName;
    std::string m_strSrcName;
    uint8_t m_byKindProg = 0;
};
