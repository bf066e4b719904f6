// A program that uses a file: where the file is defined in it and where it is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXProgFileLine : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXProgFileLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgFileLine();
    ~CQVXProgFileLine() override;
    CQVXProgFileLine(const CQVXProgFileLine&) = delete;
    CQVXProgFileLine& operator=(const CQVXProgFileLine&) = delete;

    // Version, ProgName, the definition place, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }

    // The order of the list that holds it: by program name.
    static auto CrossKey(const CQVXProgFileLine& r) {
        return std::make_tuple(std::string_view(r.m_strProgName));
    }

    // Where the file is defined in the user.
    CQVXUseLine m_DefLine;
    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

private:
    std::string m_strProgName;
};
