// The file record layout document (510020): a file's attributes and per
// record description its record table and drawn record layout pages.
#pragma once

#include "docdata/progspec/CQVXSpcDocFileArea.h"
#include "docdata/progspec/QVXFileDocPart.h"

class CQVXRecLayoutControl;
class CQVXStringDataArray;

class CQVXSpcDocFileRecordLayout : public CQVXSpcDocFileArea, public QVXFileDocPart {
    QVX_DECLARE_SERIAL(CQVXSpcDocFileRecordLayout, CQVXSpcDocFileArea,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocFileRecordLayout();
    ~CQVXSpcDocFileRecordLayout() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

private:
    // Hands the record's items to the engine unchanged.
    int SetRecStringData(const QVXObjectList<CQVXDataItem>& items, CQVXStringDataArray& rows,
                         CQVXRefOption* view, CQVXRecLayoutControl& engine);
};
