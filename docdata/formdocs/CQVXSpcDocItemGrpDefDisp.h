// The screen item-group definition document: each group with its items.
#pragma once

#include "docdata/formdocs/CQVXSpcDocItemGrpDef.h"

class CQVXSpcDocItemGrpDefDisp : public CQVXSpcDocItemGrpDef {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemGrpDefDisp, CQVXSpcDocItemGrpDef,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemGrpDefDisp();
    ~CQVXSpcDocItemGrpDefDisp() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // Appends one element per group record.
    void SetDispItemGrp(const CQVXItemGroupInfoArray& groups) { AddGroups<CQVXSpcDocItemGrpComDisp>(groups); }

private:
    int SetTableDef1Group(CQVXOutputProc* writer) const { return WriteGroupTable(writer, true); }
};
