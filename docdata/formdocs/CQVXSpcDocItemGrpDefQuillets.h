// The form-design-product item-group definition document: each group with its items.
#pragma once

#include "docdata/formdocs/CQVXSpcDocItemGrpDef.h"

class CQVXSpcDocItemGrpDefQuillets : public CQVXSpcDocItemGrpDef {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemGrpDefQuillets, CQVXSpcDocItemGrpDef,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemGrpDefQuillets();
    ~CQVXSpcDocItemGrpDefQuillets() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // Appends one element per group record.
    void SetQuilletsItemGrp(const CQVXItemGroupInfoArray& groups) {
        AddGroups<CQVXSpcDocItemGrpComQuillets>(groups);
    }

private:
    int SetTableDef3Group(CQVXOutputProc* writer) const { return WriteGroupTable(writer, false); }
};
