// A file and the class methods that use it.
#pragma once

#include "docdata/crossref/CQVXClassFileLine.h"
#include "docdata/crossref/QVXFileSubject.h"

class CQVXFileToClass : public QVXFileSubject<CQVXClassFileLine> {
    QVX_DECLARE_SERIAL(CQVXFileToClass, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXFileToClass();
    ~CQVXFileToClass() override;

    // Version, FileName, FileType, FileOrg, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
