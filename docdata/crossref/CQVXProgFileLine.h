// A program that uses a file: where the file is defined in it and where it is used.
#pragma once

#include "docdata/crossref/QVXProgUser.h"

class CQVXProgFileLine : public QVXProgUser {
    QVX_DECLARE_SERIAL(CQVXProgFileLine, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgFileLine();
    ~CQVXProgFileLine() override;

    // Version, ProgName, the definition place, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    // Where the file is defined in the user.
    CQVXUseLine m_DefLine;
};
