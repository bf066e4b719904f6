// The base of the item-group definition documents and their group table.
#include "docdata/formdocs/CQVXSpcDocItemGrpDef.h"

#include "docdata/formdocs/QVXFormDocText.h"
#include "platform/archive/collections.h"

// Archives the group elements and writes them as the table that the derived documents output after
// their title.
CQVXSpcDocItemGrpDef::CQVXSpcDocItemGrpDef() = default;
CQVXSpcDocItemGrpDef::~CQVXSpcDocItemGrpDef() = default;

void CQVXSpcDocItemGrpDef::Serialize(platform::archive::Archive& ar) {
    CQVXSpcFormDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    platform::archive::SerializeObjectArray(ar, Elements);
}

int CQVXSpcDocItemGrpDef::WriteGroupTable(CQVXOutputProc* writer, bool withComment) const {
    // No groups means no table but still success; 0 would make OutputIt fail.
    if (Elements.empty()) return 1;
    qvformdoc::TableRows rows;
    for (const auto& e : Elements) {
        if (!e) continue;
        // Name and comment share one cell on two lines; the break stays when the comment is empty.
        rows.Row(withComment ? e->GroupName + "\n" + e->GroupComment : e->GroupName);
        rows.Cell(qvformdoc::Join(e->GroupItems, ", "));
    }
    return rows.Write(writer, 30) ? 1 : 0;
}
