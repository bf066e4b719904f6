// A program that calls a subprogram, with the places of its calls.
#pragma once

#include "docdata/crossref/QVXProgUser.h"

class CQVXProgCallLine : public QVXProgUser {
    QVX_DECLARE_SERIAL(CQVXProgCallLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgCallLine();
    ~CQVXProgCallLine() override;

    // Version, ProgName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;
};
