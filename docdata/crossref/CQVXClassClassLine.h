// A class or method that refers to a class, with the places of its references.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXClassClassLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXClassClassLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassClassLine();
    ~CQVXClassClassLine() override;
    CQVXClassClassLine(const CQVXClassClassLine&) = delete;
    CQVXClassClassLine& operator=(const CQVXClassClassLine&) = delete;

    // Version, ClassName, Type, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // 0 a class, 1 a method.
    int32_t GetType() const { return m_nType; }
    void SetType(int32_t v) { m_nType = v; }

    // The order of the list that holds it: by kind of unit (signed), then class name.
    static auto CrossKey(const CQVXClassClassLine& r) {
        return std::make_tuple(r.m_nType, std::string_view(r.m_strClassName));
    }

    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

private:
    std::string m_strClassName;
    int32_t m_nType = 0;
};
