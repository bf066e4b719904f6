// A class method that uses a file: where the file is defined in it and where it is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXClassFileLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXClassFileLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassFileLine();
    ~CQVXClassFileLine() override;
    CQVXClassFileLine(const CQVXClassFileLine&) = delete;
    CQVXClassFileLine& operator=(const CQVXClassFileLine&) = delete;

    // Version, ClassName, MethodType, MethodName, the definition place, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // Bit 0x80: a factory method; clear: an object method.
    uint8_t GetMethodType() const { return m_byMethodType; }
    void SetMethodType(uint8_t v) { m_byMethodType = v; }
    // Empty: no method is shown.
    std::string GetMethodName() const { return m_strMethodName; }
    void SetMethodName(const std::string& s) { m_strMethodName = s; }

    // The order of the list that holds it: by class name, method type and method name.
    static auto CrossKey(const CQVXClassFileLine& r) {
        return std::make_tuple(std::string_view(r.m_strClassName), r.m_byMethodType,
                               std::string_view(r.m_strMethodName));
    }

    // Where the file is defined in the user.
    CQVXUseLine m_DefLine;
    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

private:
    std::string m_strClassName;
    uint8_t m_byMethodType = 0;
    std::string m_strMethodName;
};
