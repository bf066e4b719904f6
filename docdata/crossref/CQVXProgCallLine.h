// A program that calls a subprogram, with the places of its calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXProgCallLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXProgCallLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgCallLine();
    ~CQVXProgCallLine() override;
    CQVXProgCallLine(const CQVXProgCallLine&) = delete;
    CQVXProgCallLine& operator=(const CQVXProgCallLine&) = delete;

    // Version, ProgName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }

    // The order of the list that holds it: by program name.
    static auto CrossKey(const CQVXProgCallLine& r) {
        return std::make_tuple(std::string_view(r.m_strProgName));
    }

    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

private:
    std::string m_strProgName;
};
