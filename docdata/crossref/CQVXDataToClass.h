// A data item and the class methods that use it.
#pragma once

#include "docdata/crossref/CQVXClassUseLine.h"
#include "docdata/crossref/QVXDataSubject.h"

class CQVXDataToClass : public QVXDataSubject<CQVXClassUseLine> {
    QVX_DECLARE_SERIAL(CQVXDataToClass, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXDataToClass();
    ~CQVXDataToClass() override;

    // Version, UseType, DataName, RecName, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
