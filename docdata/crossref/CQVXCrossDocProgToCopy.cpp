// The program against copy library cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocProgToCopy.h"

// Lists the copy libraries of each program and writes one row per program. AddData fills
// m_ProgList, which OutputIt turns into an array of rows that is handed over in a single call at
// the end.
CQVXCrossDocProgToCopy::CQVXCrossDocProgToCopy() = default;
CQVXCrossDocProgToCopy::~CQVXCrossDocProgToCopy() = default;

int CQVXCrossDocProgToCopy::AddData(const char* progName, const char* sourceName, const char* copyName,
                                    const char* copyFileName) {
    progName = Text(progName);
    CQVXProgToCopy& prog =
        FindOrMake(m_ProgList, {progName}, [&](CQVXProgToCopy& record) { record.SetProgName(progName); });
    // Set on each call, not in the lambda: with sources A and then B for one program, B stays, and
    // it is the path that OutputIt shows.
    prog.SetSourceName(Text(sourceName));
    AddCopyEntry(prog.m_CopyList, copyName, copyFileName);
    return 1;
}

void CQVXCrossDocProgToCopy::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_ProgList.Serialize(ar);
}

int CQVXCrossDocProgToCopy::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    if (!proc || !option) return 0;
    CQVXCsvToCopyStringData row;
    CQVXCsvToCopyStringDataArray rows;
    for (const auto& prog : m_ProgList) {
        // The same row object serves all programs, so it is reset before the next one is filled
        // in.
        row.InitData();
        row.SetProgName(prog->GetProgName());
        row.SetFilename(GetSubjectPath(*option, prog->GetSourceName()));
        AddCopyTexts(row, *option, prog->m_CopyList);
        rows.Add(row);
    }
    return WriteRows(proc, kCrossKind, rows);
}
