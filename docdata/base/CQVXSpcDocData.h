// The intermediate base of the program design documents, which store
// their own part first and then, behind class references, their bases.
#pragma once

#include "docdata/base/CQVXDocData.h"

class CQVXSpcDocData : public CQVXDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocData, CQVXDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocData(const CQVXSpcDocData& other);
    CQVXSpcDocData& operator=(const CQVXSpcDocData& other);
    ~CQVXSpcDocData() override;

    // Version, the class reference of CQVXDocData, the base part.
    void Serialize(platform::archive::Archive& ar) override;

protected:
    CQVXSpcDocData();
};
