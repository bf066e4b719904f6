// The form document base: definition names, alias and the title table.
#include "docdata/formdocs/CQVXSpcFormDocData.h"

#include "docdata/formdocs/QVXFormDocText.h"
#include "request/CQVXRefOption.h"

// Copies the identity of a definition out of the common info record and later prints it as one
// title row. SetCommonInfo fills the names, version and unit, while the alias is set on its own.
// Both title methods end in WriteTitle and differ in the layout number and in whether the
// definition name gets a cell.
CQVXSpcFormDocData::CQVXSpcFormDocData() = default;
CQVXSpcFormDocData::CQVXSpcFormDocData(const CQVXSpcFormDocData& other) = default;
CQVXSpcFormDocData& CQVXSpcFormDocData::operator=(const CQVXSpcFormDocData& other) = default;
CQVXSpcFormDocData::~CQVXSpcFormDocData() = default;

void CQVXSpcFormDocData::Serialize(platform::archive::Archive& ar) {
    CQVXDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, DefPath, DefFilename, DefCopyName, DefName, DefVersion, DefUnit, Alias);
}

void CQVXSpcFormDocData::SetCommonInfo(const tagQVXCOMMONINFO* info) {
    if (!info) return;
    DefPath = info->path;
    DefFilename = GetFilename(info->path);
    DefCopyName = GetBaseFilename(info->path);
    DefName = info->name;
    DefVersion = info->kind;
    DefUnit = info->unit;
}

int CQVXSpcFormDocData::SetTableFormLayoutTitle(CQVXOutputProc* writer, CQVXRefOption* view,
                                                int layout) const {
    return WriteTitle(writer, view, layout, true);
}

int CQVXSpcFormDocData::SetTableQltLayoutTitle(CQVXOutputProc* writer, CQVXRefOption* view) const {
    return WriteTitle(writer, view, 12, false);
}

int CQVXSpcFormDocData::WriteTitle(CQVXOutputProc* writer, CQVXRefOption* view, int layout,
                                   bool withName) const {
    std::string file = DefPath;
    // The copy name wins over the file name; with a null view or other option values the full path
    // stays.
    if (view && view->GetOutCopyNameOpSpc() == 1)
        file = DefCopyName;
    else if (view && view->GetOutFileNameOpSpc() == 2)
        file = DefFilename;
    // The alias goes on a second line of the same cell, so the number of cells does not depend on
    // it.
    if (!Alias.empty()) file += "\n" + Alias;
    qvformdoc::TableRows rows;
    if (withName)
        rows.Row(DefName).Cell(file);
    else
        rows.Row(file);
    rows.Cell(qvformdoc::Number(DefVersion, 0xFF));
    return rows.Write(writer, layout) ? 1 : 0;
}
