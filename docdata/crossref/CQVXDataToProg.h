// A data item and the programs that use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXProgUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXDataToProg : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDataToProg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXDataToProg();
    ~CQVXDataToProg() override;
    CQVXDataToProg(const CQVXDataToProg&) = delete;
    CQVXDataToProg& operator=(const CQVXDataToProg&) = delete;

    // Version, UseType, DataName, RecName, the list of users.
    void Serialize(platform::archive::Archive& ar) override;

    // The union of the use kinds below: bit 0x80 reference, bit 0x40 set.
    uint8_t GetUseType() const { return m_byUseType; }
    // Adds bits 0x80 and 0x40 of the use kind; other bits are ignored.
    void SetUseType(uint8_t v) { m_byUseType = static_cast<uint8_t>(m_byUseType | (v & 0xC0)); }
    std::string GetDataName() const { return m_strDataName; }
    void SetDataName(const std::string& s) { m_strDataName = s; }
    // The record that holds the item.
    std::string GetRecName() const { return m_strRecName; }
    void SetRecName(const std::string& s) { m_strRecName = s; }

    // The order of the list that holds it: by item name, then record name.
    static auto CrossKey(const CQVXDataToProg& r) {
        return std::make_tuple(std::string_view(r.m_strDataName), std::string_view(r.m_strRecName));
    }

    // The users, in key order.
    QVXCrossList<CQVXProgUseLine> m_UserList;

private:
    uint8_t m_byUseType = 0;
    std::string m_strDataName;
    std::string m_strRecName;
};
