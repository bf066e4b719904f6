// A data item as a subject of the cross-reference documents: its name,
// record and use kinds, and the users that use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

// User is the record of a user of the subject; each pairing is a record
// class of its own, with its own run-time class and version.
template <class User>
class QVXDataSubject : public platform::archive::Object {
public:
    QVXDataSubject() = default;
    QVXDataSubject(const QVXDataSubject&) = delete;
    QVXDataSubject& operator=(const QVXDataSubject&) = delete;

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
    static auto CrossKey(const QVXDataSubject& r) {
        return std::make_tuple(std::string_view(r.m_strDataName), std::string_view(r.m_strRecName));
    }

    // The users, in key order.
    QVXCrossList<User> m_UserList;

protected:
    // The fields after the version: UseType, DataName, RecName, the list of users.
    void SerializeSubject(platform::archive::Archive& ar) {
        QVXSerializeField(ar, m_byUseType);
        QVXSerializeField(ar, m_strDataName);
        QVXSerializeField(ar, m_strRecName);
        m_UserList.Serialize(ar);
    }

private:
    uint8_t m_byUseType = 0;
    std::string m_strDataName;
    std::string m_strRecName;
};
