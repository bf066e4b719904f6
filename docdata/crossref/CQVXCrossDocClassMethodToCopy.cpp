// The class method against copy library cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocClassMethodToCopy.h"

#include <memory>

CQVXCrossDocClassMethodToCopy::CQVXCrossDocClassMethodToCopy() = default;
CQVXCrossDocClassMethodToCopy::~CQVXCrossDocClassMethodToCopy() = default;

int CQVXCrossDocClassMethodToCopy::AddData(int32_t type, const char* className, const char* sourceName,
                                           const char* copyName, const char* copyFileName) {
    className = Text(className);
    sourceName = Text(sourceName);
    CQVXClassToCopy& unit = m_ClassList.FindOrInsert({type, className, sourceName}, [&] {
        auto record = std::make_unique<CQVXClassToCopy>();
        record->SetType(type);
        record->SetClassName(className);
        record->SetSourceName(sourceName);
        return record;
    });
    auto copy = std::make_unique<QVXCopyEntry>();
    copy->m_strCopyName = Text(copyName);
    copy->m_strCopyFileName = Text(copyFileName);
    unit.m_CopyList.InsertAfterEqual(std::move(copy));
    return 1;
}

void CQVXCrossDocClassMethodToCopy::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_ClassList.Serialize(ar);
}

int CQVXCrossDocClassMethodToCopy::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    if (!proc || !option) return 0;
    CQVXCsvToCopyStringData row;
    CQVXCsvToCopyStringDataArray rows;
    for (const auto& unit : m_ClassList) {
        row.InitData();
        row.SetKind(GetUnitKindText(unit->GetType()));
        row.SetClassName(unit->GetClassName());
        row.SetFilename(GetSubjectPath(*option, unit->GetSourceName()));
        AddCopyTexts(row, *option, unit->m_CopyList);
        rows.Add(row);
    }
    return WriteRows(proc, kCrossKind, rows);
}
