// The print-form item definition document: one summary row per item.
#pragma once

#include "docdata/formdocs/CQVXSpcDocItemDef.h"

class CQVXSpcDocItemDefForms : public CQVXSpcDocItemDef {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemDefForms, CQVXSpcDocItemDef, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemDefForms();
    ~CQVXSpcDocItemDefForms() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // Appends one element per item record, after those already there.
    void SetFormsItem(const CQVXFormsItemInfoArray& items);

private:
    int SetTableDef2SammaryInfo(CQVXOutputProc* writer) const;
};
