// The base of the data area documents of a copy library: its list of areas.
#pragma once

#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXDataAreaDef.h"
#include "docdata/progspec/QVXProgList.h"

class CQVXSpcDocDataArea : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocDataArea, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocDataArea();
    ~CQVXSpcDocDataArea() override;

    // Version, the areas, the class reference of CQVXSpcDocData, its part.
    void Serialize(platform::archive::Archive& ar) override;

    QVXObjectList<CQVXDataAreaDef> AreaList;
};
