// A class and the programs that refer to it.
#pragma once

#include "docdata/crossref/CQVXProgClassLine.h"
#include "docdata/crossref/QVXClassSubject.h"

class CQVXClassToProg : public QVXClassSubject<CQVXProgClassLine> {
    QVX_DECLARE_SERIAL(CQVXClassToProg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassToProg();
    ~CQVXClassToProg() override;

    // Version, ClassName, SourceName, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
