// The form-design-product item definition document: one summary row per item.
#pragma once

#include "docdata/formdocs/CQVXSpcDocItemDef.h"

class CQVXSpcDocItemDefQuillets : public CQVXSpcDocItemDef {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemDefQuillets, CQVXSpcDocItemDef,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemDefQuillets();
    ~CQVXSpcDocItemDefQuillets() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // Appends one element per item record, after those already there.
    void SetQuilletsItem(const CQVXQltsItemInfoArray& items);

private:
    int SetTableDef3SammaryInfo(CQVXOutputProc* writer) const;
};
