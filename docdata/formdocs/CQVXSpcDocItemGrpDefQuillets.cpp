// The form-design-product item-group definition document.
#include "docdata/formdocs/CQVXSpcDocItemGrpDefQuillets.h"

// Archives this variant on top of its base and writes its own kind of title, then the group table
// with names but no comments; a failed title ends the output with 0.
CQVXSpcDocItemGrpDefQuillets::CQVXSpcDocItemGrpDefQuillets() = default;
CQVXSpcDocItemGrpDefQuillets::~CQVXSpcDocItemGrpDefQuillets() = default;

void CQVXSpcDocItemGrpDefQuillets::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemGrpDef::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
}

int CQVXSpcDocItemGrpDefQuillets::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!SetTableQltLayoutTitle(writer, view)) return 0;
    return SetTableDef3Group(writer);
}
