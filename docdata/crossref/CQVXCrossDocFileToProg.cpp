// The file against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocFileToProg.h"

// Gathers the programs that use each file, with the places of use, and writes them as a table.
// Each AddData call goes down through file and program to one inserted place, making the levels
// that do not exist yet. Serialize and OutputIt then work on the same m_FileList.
CQVXCrossDocFileToProg::CQVXCrossDocFileToProg() = default;
CQVXCrossDocFileToProg::~CQVXCrossDocFileToProg() = default;

int CQVXCrossDocFileToProg::AddData(const char* fileName, int32_t fileType, uint32_t fileOrg,
                                    const char* progName, const char* defSrcFile, uint32_t defSrcNum,
                                    const char* defCopyFile, const char* defCopyName, uint32_t defCopyNum,
                                    const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile,
                                    const char* useCopyName, uint32_t useCopyNum) {
    fileName = Text(fileName);
    progName = Text(progName);
    CQVXFileToProg& file = FindOrMake(m_FileList, {fileName, fileType, fileOrg}, [&](CQVXFileToProg& record) {
        record.SetFileName(fileName);
        record.SetFileType(fileType);
        record.SetFileOrg(fileOrg);
    });
    CQVXProgFileLine& user = FindOrMake(file.m_UserList, {progName}, [&](CQVXProgFileLine& line) {
        line.SetProgName(progName);
        SetPlace(line.m_DefLine, 0, defSrcFile, defSrcNum, defCopyFile, defCopyName, defCopyNum);
    });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

// The order of these steps is the archive layout, so moving one would make archives already
// written unreadable.
void CQVXCrossDocFileToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_FileList.Serialize(ar);
}

int CQVXCrossDocFileToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteFileTable(proc, option, kDocumentNum, kCrossKind, m_FileList,
                          [](CQVXCsvResultStringData& result, const CQVXProgFileLine& user) {
                              result.SetProgName(user.GetProgName());
                          });
}
