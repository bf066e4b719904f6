// The data area definition document (810010, 910010): per data area of a
// copy library a header table, the library's comment and the item table.
#pragma once

#include "docdata/progspec/CQVXSpcDocDataArea.h"
#include "docdata/progspec/QVXCopyDocPart.h"

class CQVXStringDataArray;

class CQVXSpcDocDataAreaDef : public CQVXSpcDocDataArea, public QVXCopyDocPart {
    QVX_DECLARE_SERIAL(CQVXSpcDocDataAreaDef, CQVXSpcDocDataArea, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocDataAreaDef();
    ~CQVXSpcDocDataAreaDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

private:
    int SetRecStringData(const QVXObjectList<CQVXDataItem>& items, CQVXStringDataArray& rows,
                         CQVXRefOption* view);
};
