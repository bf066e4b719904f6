// The subschema against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocSubSchemaToProg.h"

// Records which programs include each subschema, and where, and writes this as a table. The
// records are of the copy library type CQVXCopyToProg, so a subschema name is held as the copy
// name and its file as the copy file name. AddData builds the tree in m_SubSchemaList, and
// OutputIt picks the column for the subschema from the options.
CQVXCrossDocSubSchemaToProg::CQVXCrossDocSubSchemaToProg() = default;
CQVXCrossDocSubSchemaToProg::~CQVXCrossDocSubSchemaToProg() = default;

int CQVXCrossDocSubSchemaToProg::AddData(const char* subSchemaName, const char* fileName, uint8_t type,
                                         const char* progName, const char* useSrcFile, uint32_t useSrcNum,
                                         const char* useCopyFile, const char* useCopyName,
                                         uint32_t useCopyNum) {
    subSchemaName = Text(subSchemaName);
    fileName = Text(fileName);
    progName = Text(progName);
    // Name and file together are the key: S1 of file A and S1 of file B are two records. type is
    // not in the key, so a record keeps the type of its first call.
    CQVXCopyToProg& subject =
        FindOrMake(m_SubSchemaList, {subSchemaName, fileName}, [&](CQVXCopyToProg& record) {
            record.SetCopyName(subSchemaName);
            record.SetCopyFileName(fileName);
            record.SetCopyType(type);
        });
    CQVXProgCopyLine& user = ProgUser(subject.m_UserList, progName);
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocSubSchemaToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_SubSchemaList.Serialize(ar);
}

int CQVXCrossDocSubSchemaToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_SubSchemaList,
        [this, option](CQVXCsvItemStringData& item, const CQVXCopyToProg& subSchema) {
            // The option selects one column: 1 gives the name, 2 the path of the file. With 1,
            // equal names from different files look alike in the table; with any other value this
            // lambda sets neither column.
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
