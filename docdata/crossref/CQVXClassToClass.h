// A class and the classes or methods that refer to it.
#pragma once

#include "docdata/crossref/CQVXClassClassLine.h"
#include "docdata/crossref/QVXClassSubject.h"

class CQVXClassToClass : public QVXClassSubject<CQVXClassClassLine> {
    QVX_DECLARE_SERIAL(CQVXClassToClass, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassToClass();
    ~CQVXClassToClass() override;

    // Version, ClassName, SourceName, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
