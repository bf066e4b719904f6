// The screen item-group definition document.
#include "docdata/formdocs/CQVXSpcDocItemGrpDefDisp.h"

// Archives the screen variant on top of its base and writes the title, then the group table with
// comments; a failed title ends the output with 0.
CQVXSpcDocItemGrpDefDisp::CQVXSpcDocItemGrpDefDisp() = default;
CQVXSpcDocItemGrpDefDisp::~CQVXSpcDocItemGrpDefDisp() = default;

void CQVXSpcDocItemGrpDefDisp::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemGrpDef::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
}

int CQVXSpcDocItemGrpDefDisp::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!SetTableFormLayoutTitle(writer, view, 83)) return 0;
    return SetTableDef1Group(writer);
}
