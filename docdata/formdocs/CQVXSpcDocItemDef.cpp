// The base of the item definition documents.
#include "docdata/formdocs/CQVXSpcDocItemDef.h"

#include "docdata/formdocs/QVXFormDocText.h"
#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

// Owns the item elements in order, stores them behind the form document's own data and builds
// cells for the summary tables of the derived documents. Access by index goes through one checked
// lookup, which the name getter and the alias setter share. The cell builders read a single
// element and use no document state.
CQVXSpcDocItemDef::CQVXSpcDocItemDef() = default;
CQVXSpcDocItemDef::~CQVXSpcDocItemDef() = default;

void CQVXSpcDocItemDef::Serialize(platform::archive::Archive& ar) {
    CQVXSpcFormDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    platform::archive::SerializeObjectArray(ar, Elements);
}

CQVXSpcDocItemCom& CQVXSpcDocItemDef::At(int index) const {
    // The range is tested first because the null test indexes the vector. An empty slot is refused
    // like a bad index, so the returned reference names a real element.
    if (index < 0 || size_t(index) >= Elements.size() || !Elements[size_t(index)])
        throw platform::InvalidArgException();
    return *Elements[size_t(index)];
}

std::string CQVXSpcDocItemDef::GetItemName(int index) const {
    return At(index).ItemName;
}

void CQVXSpcDocItemDef::SetAliasName(int index, const char* alias) {
    // Assigning a null pointer to a std::string is undefined, so null clears the alias instead.
    At(index).AliasName = alias ? alias : "";
}

std::string CQVXSpcDocItemDef::LevelCell(const CQVXSpcDocItemCom& e) {
    return e.Level == 0xFF ? std::string() : platform::text::Format("%02d", e.Level);
}

std::string CQVXSpcDocItemDef::NameCell(const CQVXSpcDocItemCom& e, Kind kind) {
    if (kind == kindQuillets) return e.AliasName.empty() ? e.ItemName : e.ItemName + "\n" + e.AliasName;
    // The comment wins over the alias. The line feed stays even when both are empty.
    return e.ItemName + "\n" + (e.ItemComment.empty() ? e.AliasName : e.ItemComment);
}

std::string CQVXSpcDocItemDef::PositionCell(const CQVXSpcDocItemCom& e) {
    if (e.PosLine == 0xFFFF && e.PosColumn == 0xFFFF) return {};
    return qvformdoc::Number(e.PosLine, 0xFFFF) + ":" + qvformdoc::Number(e.PosColumn, 0xFFFF);
}

std::string CQVXSpcDocItemDef::AttributeCell(const CQVXSpcDocItemCom& e, Kind kind) {
    const bool quillets = kind == kindQuillets;
    std::string type;
    switch (e.AttrType) {
        case 3: type = "N"; break;
        case 4: type = "M"; break;
        case 8: type = kind == kindForms ? "Z" : quillets ? "9" : ""; break;
        case 10: type = quillets ? "" : "X"; break;
        // These codes share the result of 178: "X" for design products, nothing for the other
        // kinds.
        case 2:
        case 6:
        case 9:
        case 14:
        case 178: type = quillets ? "X" : ""; break;
        case 179: type = quillets ? "N" : ""; break;
        case 161:
        case 163: type = "9"; break;
        case 177: type = quillets ? "9" : ""; break;
        case 162:
        case 164: type = "S9"; break;
        default: break;
    }
    // Without a type letter the whole cell is blank, whatever the digits.
    if (type.empty()) return {};
    std::string out = type + "(" + qvformdoc::Number(e.Digits, 0xFFFF) + ")";
    // Type 164 gives "S9", the digits, then "V" and the scale; 162 stops after the digits.
    if (e.AttrType == 163 || e.AttrType == 164) out += "V(" + qvformdoc::Number(e.Scale, 0xFF) + ")";
    return out;
}

std::string CQVXSpcDocItemDef::RepeatCell(const CQVXSpcDocItemCom& e) {
    return e.Repeat == 0 || e.Repeat == 0xFFFF ? std::string() : std::to_string(e.Repeat);
}
