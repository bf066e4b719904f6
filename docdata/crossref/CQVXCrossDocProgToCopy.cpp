// The program against copy library cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocProgToCopy.h"

#include <memory>

CQVXCrossDocProgToCopy::CQVXCrossDocProgToCopy() = default;
CQVXCrossDocProgToCopy::~CQVXCrossDocProgToCopy() = default;

int CQVXCrossDocProgToCopy::AddData(const char* progName, const char* sourceName, const char* copyName,
                                    const char* copyFileName) {
    progName = Text(progName);
    CQVXProgToCopy& prog = m_ProgList.FindOrInsert({progName}, [&] {
        auto record = std::make_unique<CQVXProgToCopy>();
        record->SetProgName(progName);
        return record;
    });
    prog.SetSourceName(Text(sourceName));
    auto copy = std::make_unique<QVXCopyEntry>();
    copy->m_strCopyName = Text(copyName);
    copy->m_strCopyFileName = Text(copyFileName);
    prog.m_CopyList.InsertAfterEqual(std::move(copy));
    return 1;
}

void CQVXCrossDocProgToCopy::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_ProgList.Serialize(ar);
}

int CQVXCrossDocProgToCopy::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    if (!proc || !option) return 0;
    CQVXCsvToCopyStringData row;
    CQVXCsvToCopyStringDataArray rows;
    for (const auto& prog : m_ProgList) {
        row.InitData();
        row.SetProgName(prog->GetProgName());
        row.SetFilename(GetSubjectPath(*option, prog->GetSourceName()));
        AddCopyTexts(row, *option, prog->m_CopyList);
        rows.Add(row);
    }
    return WriteRows(proc, kCrossKind, rows);
}
