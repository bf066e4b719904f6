// The base of the file area documents of a file: its list of records.
#pragma once

#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXFileAreaDef.h"
#include "docdata/progspec/QVXProgList.h"

class CQVXSpcDocFileArea : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocFileArea, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocFileArea();
    ~CQVXSpcDocFileArea() override;

    // Version, the records, the class reference of CQVXSpcDocData, its part.
    void Serialize(platform::archive::Archive& ar) override;

    QVXObjectList<CQVXFileAreaDef> RecordList;
};
