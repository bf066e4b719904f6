// A class method that calls a subprogram, with the places of its calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXClassCallLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXClassCallLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassCallLine();
    ~CQVXClassCallLine() override;
    CQVXClassCallLine(const CQVXClassCallLine&) = delete;
    CQVXClassCallLine& operator=(const CQVXClassCallLine&) = delete;

    // Version, ClassName, MethodType, MethodName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // Bit 0x80: a factory method; clear: an object method.
    uint8_t GetMethodType() const { return m_byMethodType; }
    void SetMethodType(uint8_t v) { m_byMethodType = v; }
    // Empty: no method is shown.
    std::string GetMethodName() const { return m_strMethodName; }
    void SetMethodName(const std::string& s) { m_strMethodName = s; }

    // The order of the list that holds it: method type first, then class and method name.
    static auto CrossKey(const CQVXClassCallLine& r) {
        return std::make_tuple(r.m_byMethodType, std::string_view(r.m_strClassName),
                               std::string_view(r.m_strMethodName));
    }

    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

private:
    std::string m_strClassName;
    uint8_t m_byMethodType = 0;
    std::string m_strMethodName;
};
