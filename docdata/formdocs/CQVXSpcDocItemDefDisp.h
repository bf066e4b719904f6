// The screen item definition document: one summary row per item.
#pragma once

#include "docdata/formdocs/CQVXSpcDocItemDef.h"

class CQVXSpcDocItemDefDisp : public CQVXSpcDocItemDef {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemDefDisp, CQVXSpcDocItemDef, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemDefDisp();
    ~CQVXSpcDocItemDefDisp() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // Appends one element per item record, after those already there.
    void SetDispItem(const CQVXDispItemInfoArray& items);

private:
    int SetTableDef1SammaryInfo(CQVXOutputProc* writer) const;
};
