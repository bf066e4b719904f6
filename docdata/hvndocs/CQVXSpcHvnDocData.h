// The base of the GUI-COBOL documents: the document base behind its own
// version, with no fields of its own.
#pragma once

#include "docdata/base/CQVXDocData.h"

class CQVXSpcHvnDocData : public CQVXDocData {
    QVX_DECLARE_SERIAL(CQVXSpcHvnDocData, CQVXDocData, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcHvnDocData();
    CQVXSpcHvnDocData(const CQVXSpcHvnDocData& other);
    CQVXSpcHvnDocData& operator=(const CQVXSpcHvnDocData& other);
    ~CQVXSpcHvnDocData() override;

    // Version (1 or 4020 on loading), the class reference of CQVXDocData,
    // the base part.
    void Serialize(platform::archive::Archive& ar) override;
};
