// A program that includes a copy library or subschema, with the places where it does.
#pragma once

#include "docdata/crossref/QVXProgUser.h"

class CQVXProgCopyLine : public QVXProgUser {
    QVX_DECLARE_SERIAL(CQVXProgCopyLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgCopyLine();
    ~CQVXProgCopyLine() override;

    // Version, ProgName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;
};
