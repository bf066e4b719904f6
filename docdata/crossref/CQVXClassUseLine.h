// A class method that uses a data item: where the item is defined in it and where it is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXClassUseLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXClassUseLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassUseLine();
    ~CQVXClassUseLine() override;
    CQVXClassUseLine(const CQVXClassUseLine&) = delete;
    CQVXClassUseLine& operator=(const CQVXClassUseLine&) = delete;

    // Version, ClassName, MethodType, PropertyType, MethodName, the definition place, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // Bit 0x80: a factory method; clear: an object method.
    uint8_t GetMethodType() const { return m_byMethodType; }
    void SetMethodType(uint8_t v) { m_byMethodType = v; }
    // Bit 0x20: a property.
    uint8_t GetPropertyType() const { return m_byPropertyType; }
    void SetPropertyType(uint8_t v) { m_byPropertyType = v; }
    // Empty: no method is shown.
    std::string GetMethodName() const { return m_strMethodName; }
    void SetMethodName(const std::string& s) { m_strMethodName = s; }

    // The order of the list that holds it: by class, method type, property type, method name, then the
    // definition place.
    static auto CrossKey(const CQVXClassUseLine& r) {
        return std::tuple_cat(std::make_tuple(std::string_view(r.m_strClassName), r.m_byMethodType,
                                              r.m_byPropertyType, std::string_view(r.m_strMethodName)),
                              CQVXUseLine::CrossKey(r.m_DefLine));
    }

    // Where the item is defined in the user.
    CQVXUseLine m_DefLine;
    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

private:
    std::string m_strClassName;
    uint8_t m_byMethodType = 0;
    uint8_t m_byPropertyType = 0;
    std::string m_strMethodName;
};
