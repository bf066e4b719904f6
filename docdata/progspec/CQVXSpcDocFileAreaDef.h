// The file area definition document (510010): a file's attributes, its
// comment and per record description the copy library and the item table.
#pragma once

#include "docdata/progspec/CQVXSpcDocFileArea.h"
#include "docdata/progspec/QVXFileDocPart.h"

class CQVXStringDataArray;

class CQVXSpcDocFileAreaDef : public CQVXSpcDocFileArea, public QVXFileDocPart {
    QVX_DECLARE_SERIAL(CQVXSpcDocFileAreaDef, CQVXSpcDocFileArea, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocFileAreaDef();
    ~CQVXSpcDocFileAreaDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

private:
    int SetRecStringData(const QVXObjectList<CQVXDataItem>& items, CQVXStringDataArray& rows,
                         CQVXRefOption* view);
};
