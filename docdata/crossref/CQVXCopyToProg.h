// A copy library (or subschema) and the programs that include it.
#pragma once

#include "docdata/crossref/CQVXProgCopyLine.h"
#include "docdata/crossref/QVXCopySubject.h"

class CQVXCopyToProg : public QVXCopySubject<CQVXProgCopyLine> {
    QVX_DECLARE_SERIAL(CQVXCopyToProg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXCopyToProg();
    ~CQVXCopyToProg() override;

    // Version, CopyName, CopyFileName, CopyType, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
