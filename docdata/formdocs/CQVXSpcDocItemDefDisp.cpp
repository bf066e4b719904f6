// The screen item definition document.
#include "docdata/formdocs/CQVXSpcDocItemDefDisp.h"

#include "docdata/formdocs/QVXFormDocText.h"

using namespace qvformdoc;

// Turns screen item records into elements and writes them as one summary table with a numbered row
// per item. Output runs in two steps, the title first and then the table, and a failure in either
// returns 0. The elements themselves are stored by the base; this class adds just its version step
// to the archive.
CQVXSpcDocItemDefDisp::CQVXSpcDocItemDefDisp() = default;
CQVXSpcDocItemDefDisp::~CQVXSpcDocItemDefDisp() = default;

void CQVXSpcDocItemDefDisp::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemDef::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
}

void CQVXSpcDocItemDefDisp::SetDispItem(const CQVXDispItemInfoArray& items) {
    // A memory shortage ends the loop by exception, and the items appended before it stay in the
    // document.
    for (int i = 0; i < items.GetSize(); ++i)
        AddElement<CQVXSpcDocItemComDisp>([&](CQVXSpcDocItemComDisp& e) { e.Copy(*items.GetAt(i)); });
}

int CQVXSpcDocItemDefDisp::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!SetTableFormLayoutTitle(writer, view, 83)) return 0;
    return SetTableDef1SammaryInfo(writer);
}

int CQVXSpcDocItemDefDisp::SetTableDef1SammaryInfo(CQVXOutputProc* writer) const {
    // No items counts as success, with no table written.
    if (Elements.empty()) return 1;
    // The cells stand in the order of the layout's heading row.
    TableRows rows;
    long number = 0;
    for (const auto& p : Elements) {
        ++number;
        const auto* e = dynamic_cast<const CQVXSpcDocItemComDisp*>(p.get());
        // An element of another kind fails the whole table before any row reaches the writer,
        // since the rows go out together at the end.
        if (!e) return 0;
        rows.Row(std::to_string(number))
            .Cell(LevelCell(*e))
            .Cell(NameCell(*e, kindDisp))
            .Cell(PositionCell(*e))
            .Cell(Code(e->IoKind, {{1, "I/O"}, {2, "O"}}))
            .Cell(AttributeCell(*e, kindDisp))
            .Cell(RepeatCell(*e))
            .Cell(Code(e->Brightness, {{0, "無"}, {1, "低"}, {2, "高"}}))
            .Cell(Code(e->Reverse, {{0, "無"}, {1, "有"}}))
            .Cell(Code(e->Blink, {{0, "無"}, {1, "有"}}))
            .Cell(Color(e->BackColor, {{160, "無"}}))
            .Cell(Color(e->ItemColor))
            .Cell(e->Detail);
    }
    return rows.Write(writer, 27) ? 1 : 0;
}
