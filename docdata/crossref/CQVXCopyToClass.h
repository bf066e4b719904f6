// A copy library and the class methods that include it.
#pragma once

#include "docdata/crossref/CQVXClassCopyLine.h"
#include "docdata/crossref/QVXCopySubject.h"

class CQVXCopyToClass : public QVXCopySubject<CQVXClassCopyLine> {
    QVX_DECLARE_SERIAL(CQVXCopyToClass, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXCopyToClass();
    ~CQVXCopyToClass() override;

    // Version, CopyName, CopyFileName, CopyType, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
