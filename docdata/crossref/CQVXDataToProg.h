// A data item and the programs that use it.
#pragma once

#include "docdata/crossref/CQVXProgUseLine.h"
#include "docdata/crossref/QVXDataSubject.h"

class CQVXDataToProg : public QVXDataSubject<CQVXProgUseLine> {
    QVX_DECLARE_SERIAL(CQVXDataToProg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXDataToProg();
    ~CQVXDataToProg() override;

    // Version, UseType, DataName, RecName, the list of users.
    void Serialize(platform::archive::Archive& ar) override;
};
