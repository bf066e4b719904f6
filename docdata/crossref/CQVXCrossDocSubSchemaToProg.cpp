// The subschema against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocSubSchemaToProg.h"

#include <memory>

CQVXCrossDocSubSchemaToProg::CQVXCrossDocSubSchemaToProg() = default;
CQVXCrossDocSubSchemaToProg::~CQVXCrossDocSubSchemaToProg() = default;

int CQVXCrossDocSubSchemaToProg::AddData(const char* subSchemaName, const char* fileName, uint8_t type,
                                         const char* progName, const char* useSrcFile, uint32_t useSrcNum,
                                         const char* useCopyFile, const char* useCopyName,
                                         uint32_t useCopyNum) {
    subSchemaName = Text(subSchemaName);
    fileName = Text(fileName);
    progName = Text(progName);
    CQVXCopyToProg& subject = m_SubSchemaList.FindOrInsert({subSchemaName, fileName}, [&] {
        auto record = std::make_unique<CQVXCopyToProg>();
        record->SetCopyName(subSchemaName);
        record->SetCopyFileName(fileName);
        record->SetCopyType(type);
        return record;
    });
    CQVXProgCopyLine& user = subject.m_UserList.FindOrInsert({progName}, [&] {
        auto line = std::make_unique<CQVXProgCopyLine>();
        line->SetProgName(progName);
        return line;
    });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocSubSchemaToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_SubSchemaList.Serialize(ar);
}

int CQVXCrossDocSubSchemaToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_SubSchemaList,
        [this, option](CQVXCsvItemStringData& item, const CQVXCopyToProg& subSchema) {
            switch (option->GetOutCopyNameOpCrs(1)) {
                case 1: item.SetCopyName(subSchema.GetCopyName()); break;
                case 2: item.SetFileName(GetSubjectPath(*option, subSchema.GetCopyFileName())); break;
                default: break;
            }
        },
        [](CQVXCsvResultStringData& result, const CQVXProgCopyLine& user) {
            result.SetProgName(user.GetProgName());
        });
}
