// A program that uses a data item: where the item is defined in it and where it is used.
#pragma once

#include <tuple>

#include "docdata/crossref/QVXProgUser.h"

class CQVXProgUseLine : public QVXProgUser {
    QVX_DECLARE_SERIAL(CQVXProgUseLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgUseLine();
    ~CQVXProgUseLine() override;

    // Version, ProgName, the definition place, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    // The order of the list that holds it: by program name, then the definition place (its copy name aside).
    static auto CrossKey(const CQVXProgUseLine& r) {
        return std::tuple_cat(QVXProgUser::CrossKey(r), CQVXUseLine::CrossKey(r.m_DefLine));
    }

    // Where the item is defined in the user.
    CQVXUseLine m_DefLine;
};
