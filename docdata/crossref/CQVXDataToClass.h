// A data item and the class methods that use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXClassUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXDataToClass : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDataToClass, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXDataToClass();
    ~CQVXDataToClass() override;
    CQVXDataToClass(const CQVXDataToClass&) = delete;
    CQVXDataToClass& operator=(const CQVXDataToClass&) = delete;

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
    static auto CrossKey(const CQVXDataToClass& r) {
        return std::make_tuple(std::string_view(r.m_strDataName), std::string_view(r.m_strRecName));
    }

    // The users, in key order.
    QVXCrossList<CQVXClassUseLine> m_UserList;

private:
    uint8_t m_byUseType = 0;
    std::string m_strDataName;
    std::string m_strRecName;
};
