// The file against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocFileToProg.h"

#include <memory>

CQVXCrossDocFileToProg::CQVXCrossDocFileToProg() = default;
CQVXCrossDocFileToProg::~CQVXCrossDocFileToProg() = default;

int CQVXCrossDocFileToProg::AddData(const char* fileName, int32_t fileType, uint32_t fileOrg,
                                    const char* progName, const char* defSrcFile, uint32_t defSrcNum,
                                    const char* defCopyFile, const char* defCopyName, uint32_t defCopyNum,
                                    const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile,
                                    const char* useCopyName, uint32_t useCopyNum) {
    fileName = Text(fileName);
    progName = Text(progName);
    CQVXFileToProg& file = m_FileList.FindOrInsert({fileName, fileType, fileOrg}, [&] {
        auto record = std::make_unique<CQVXFileToProg>();
        record->SetFileName(fileName);
        record->SetFileType(fileType);
        record->SetFileOrg(fileOrg);
        return record;
    });
    CQVXProgFileLine& user = file.m_UserList.FindOrInsert({progName}, [&] {
        auto line = std::make_unique<CQVXProgFileLine>();
        line->SetProgName(progName);
        SetPlace(line->m_DefLine, 0, defSrcFile, defSrcNum, defCopyFile, defCopyName, defCopyNum);
        return line;
    });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocFileToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_FileList.Serialize(ar);
}

int CQVXCrossDocFileToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteFileTable(proc, option, kDocumentNum, kCrossKind, m_FileList,
                          [](CQVXCsvResultStringData& result, const CQVXProgFileLine& user) {
                              result.SetProgName(user.GetProgName());
                          });
}
