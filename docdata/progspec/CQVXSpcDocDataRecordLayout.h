// The data record layout document (810020, 910020): per data area of a copy
// library its header and record tables and its drawn record layout pages.
#pragma once

#include "docdata/progspec/CQVXSpcDocDataArea.h"
#include "docdata/progspec/QVXCopyDocPart.h"

class CQVXRecLayoutControl;
class CQVXStringDataArray;

class CQVXSpcDocDataRecordLayout : public CQVXSpcDocDataArea, public QVXCopyDocPart {
    QVX_DECLARE_SERIAL(CQVXSpcDocDataRecordLayout, CQVXSpcDocDataArea,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocDataRecordLayout();
    ~CQVXSpcDocDataRecordLayout() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

private:
    // Hands the area's items to the engine, behind a synthetic parent item
    // when the area lies below a group of the including program.
    int SetRecStringData(const QVXObjectList<CQVXDataItem>& items, CQVXStringDataArray& rows,
                         CQVXRefOption* view, CQVXRecLayoutControl& engine, uint32_t parentLength);
};
