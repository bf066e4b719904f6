// The file against class method cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocFileToClass.h"

// Gathers the class methods that use each file and writes them as a table. AddData works from the
// top down, first the file record, then the method below it, then the use place, and the archive
// and the table both take their content from m_FileList. WriteFileTable handles the table as a
// whole and gets a lambda that fills in the class method of a user.
CQVXCrossDocFileToClass::CQVXCrossDocFileToClass() = default;
CQVXCrossDocFileToClass::~CQVXCrossDocFileToClass() = default;

int CQVXCrossDocFileToClass::AddData(const char* fileName, int32_t fileType, uint32_t fileOrg,
                                     const char* className, uint8_t methodType, const char* methodName,
                                     const char* defSrcFile, uint32_t defSrcNum, const char* defCopyFile,
                                     const char* defCopyName, uint32_t defCopyNum, const char* useSrcFile,
                                     uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName,
                                     uint32_t useCopyNum) {
    fileName = Text(fileName);
    className = Text(className);
    methodName = Text(methodName);
    // All three values form the key, so one file name added with fileType 1 and then with fileType
    // 2 makes two records.
    CQVXFileToClass& file =
        FindOrMake(m_FileList, {fileName, fileType, fileOrg}, [&](CQVXFileToClass& record) {
            record.SetFileName(fileName);
            record.SetFileType(fileType);
            record.SetFileOrg(fileOrg);
        });
    // The definition place is not in the key: a method added with defSrcNum 10 and later with 40
    // stays one user with 10 in m_DefLine, and both use places go to that user. A different
    // methodType does make a new user.
    CQVXClassFileLine& user =
        FindOrMake(file.m_UserList, {className, methodType, methodName}, [&](CQVXClassFileLine& line) {
            SetMethodUser(line, className, methodType, methodName);
            SetPlace(line.m_DefLine, 0, defSrcFile, defSrcNum, defCopyFile, defCopyName, defCopyNum);
        });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocFileToClass::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_FileList.Serialize(ar);
}

int CQVXCrossDocFileToClass::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteFileTable(proc, option, kDocumentNum, kCrossKind, m_FileList,
                          [this](CQVXCsvResultStringData& result, const CQVXClassFileLine& user) {
                              SetClassMethod(result, user.GetClassName(), user.GetMethodType(),
                                             user.GetMethodName());
                          });
}
