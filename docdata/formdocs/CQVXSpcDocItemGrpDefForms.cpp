// The print-form item-group definition document.
#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"

// Archives the print-form variant on top of its base and writes the title, then the group table
// with comments; a failed title ends the output with 0.
CQVXSpcDocItemGrpDefForms::CQVXSpcDocItemGrpDefForms() = default;
CQVXSpcDocItemGrpDefForms::~CQVXSpcDocItemGrpDefForms() = default;

void CQVXSpcDocItemGrpDefForms::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemGrpDef::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
}

int CQVXSpcDocItemGrpDefForms::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!SetTableFormLayoutTitle(writer, view, 11)) return 0;
    return SetTableDef1Group(writer);
}
