// The class method against copy library cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocClassMethodToCopy.h"

// Collects which copy libraries each class or method includes, in records that AddData fills or
// Serialize loads. OutputIt turns each record into one row, in list order, and hands all rows over
// in a single WriteRows call.
CQVXCrossDocClassMethodToCopy::CQVXCrossDocClassMethodToCopy() = default;
CQVXCrossDocClassMethodToCopy::~CQVXCrossDocClassMethodToCopy() = default;

int CQVXCrossDocClassMethodToCopy::AddData(int32_t type, const char* className, const char* sourceName,
                                           const char* copyName, const char* copyFileName) {
    className = Text(className);
    sourceName = Text(sourceName);
    // The key order matches CQVXClassToCopy::CrossKey. The source path is part of it, so one class
    // name under two sources gives two records; the callback must set all three key fields.
    CQVXClassToCopy& unit =
        FindOrMake(m_ClassList, {type, className, sourceName}, [&](CQVXClassToCopy& record) {
            record.SetType(type);
            record.SetClassName(className);
            record.SetSourceName(sourceName);
        });
    AddCopyEntry(unit.m_CopyList, copyName, copyFileName);
    return 1;
}

void CQVXCrossDocClassMethodToCopy::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_ClassList.Serialize(ar);
}

int CQVXCrossDocClassMethodToCopy::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    if (!proc || !option) return 0;
    CQVXCsvToCopyStringData row;
    CQVXCsvToCopyStringDataArray rows;
    for (const auto& unit : m_ClassList) {
        // One row object serves all units, so it is reset before each.
        row.InitData();
        row.SetKind(GetUnitKindText(unit->GetType()));
        row.SetClassName(unit->GetClassName());
        row.SetFilename(GetSubjectPath(*option, unit->GetSourceName()));
        AddCopyTexts(row, *option, unit->m_CopyList);
        rows.Add(row);
    }
    return WriteRows(proc, kCrossKind, rows);
}
