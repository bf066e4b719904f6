// A class method as a user of a cross-reference subject: its class, kind and
// name, and the places of its use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

// The base of the class method user records; each is a record class of its
// own, with its own run-time class, version and order.
class QVXMethodUser : public platform::archive::Object {
public:
    QVXMethodUser() = default;
    QVXMethodUser(const QVXMethodUser&) = delete;
    QVXMethodUser& operator=(const QVXMethodUser&) = delete;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // Bit 0x80: a factory method; clear: an object method.
    uint8_t GetMethodType() const { return m_byMethodType; }
    void SetMethodType(uint8_t v) { m_byMethodType = v; }
    // Empty: no method is shown.
    std::string GetMethodName() const { return m_strMethodName; }
    void SetMethodName(const std::string& s) { m_strMethodName = s; }

    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

protected:
    // The orders of the lists that hold them: class name, method type and
    // method name, or the method type first.
    static auto ClassFirstKey(const QVXMethodUser& r) {
        return std::make_tuple(std::string_view(r.m_strClassName), r.m_byMethodType,
                               std::string_view(r.m_strMethodName));
    }
    static auto TypeFirstKey(const QVXMethodUser& r) {
        return std::make_tuple(r.m_byMethodType, std::string_view(r.m_strClassName),
                               std::string_view(r.m_strMethodName));
    }
    // The fields after the version: ClassName, MethodType, MethodName, the
    // definition place of a user that has one, the list of places.
    void SerializeUser(platform::archive::Archive& ar, CQVXUseLine* defLine = nullptr) {
        QVXSerializeField(ar, m_strClassName);
        QVXSerializeField(ar, m_byMethodType);
        QVXSerializeField(ar, m_strMethodName);
        if (defLine) defLine->Serialize(ar);
        m_PlaceList.Serialize(ar);
    }

private:
    std::string m_strClassName;
    uint8_t m_byMethodType = 0;
    std::string m_strMethodName;
};
