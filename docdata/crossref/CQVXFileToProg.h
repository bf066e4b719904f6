// A file and the programs that use it.
#pragma once

#include "docdata/crossref/CQVXProgFileLine.h"
#include "docdata/crossref/QVXFileSubject.h"

class CQVXFileToProg : public QVXFileSubject<CQVXProgFileLine> {
    QVX_DECLARE_SERIAL(CQVXFileToProg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXFileToProg();
    ~CQVXFileToProg() override;

    // Version, FileName, FileType, FileOrg, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
