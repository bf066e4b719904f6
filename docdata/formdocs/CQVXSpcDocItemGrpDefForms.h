// The print-form item-group definition document: each group with its items.
#pragma once

#include "docdata/formdocs/CQVXSpcDocItemGrpDef.h"

class CQVXSpcDocItemGrpDefForms : public CQVXSpcDocItemGrpDef {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemGrpDefForms, CQVXSpcDocItemGrpDef,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemGrpDefForms();
    ~CQVXSpcDocItemGrpDefForms() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // Appends one element per group record.
    void SetFormsItemGrp(const CQVXItemGroupInfoArray& groups) {
        AddGroups<CQVXSpcDocItemGrpComForms>(groups);
    }

private:
    int SetTableDef1Group(CQVXOutputProc* writer) const { return WriteGroupTable(writer, true); }
};
