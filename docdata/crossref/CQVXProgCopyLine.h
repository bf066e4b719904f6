// A program that includes a copy library or subschema, with the places where it does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXProgCopyLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXProgCopyLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgCopyLine();
    ~CQVXProgCopyLine() override;
    CQVXProgCopyLine(const CQVXProgCopyLine&) = delete;
    CQVXProgCopyLine& operator=(const CQVXProgCopyLine&) = delete;

    // Version, ProgName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }

    // The order of the list that holds it: by program name.
    static auto CrossKey(const CQVXProgCopyLine& r) {
        return std::make_tuple(std::string_view(r.m_strProgName));
    }

    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

private:
    std::string m_strProgName;
};
