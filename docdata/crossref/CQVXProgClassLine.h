// A program that refers to a class, with the places of its references.
#pragma once

#include "docdata/crossref/QVXProgUser.h"

class CQVXProgClassLine : public QVXProgUser {
    QVX_DECLARE_SERIAL(CQVXProgClassLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgClassLine();
    ~CQVXProgClassLine() override;

    // Version, ProgName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;
};
