// The class against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocClassToProg.h"

// Records references to classes as programs are found to make them: AddData descends from class to
// program and adds one place. Serialize moves the records through an archive, and OutputIt passes
// them to WriteUserTable, with the class name and path on the item side and the program name on
// the result side.
CQVXCrossDocClassToProg::CQVXCrossDocClassToProg() = default;
CQVXCrossDocClassToProg::~CQVXCrossDocClassToProg() = default;

int CQVXCrossDocClassToProg::AddData(const char* className, const char* sourceName, const char* progName,
                                     const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile,
                                     const char* useCopyName, uint32_t useCopyNum) {
    className = Text(className);
    sourceName = Text(sourceName);
    progName = Text(progName);
    CQVXClassToProg& subject = FindOrMake(m_ClassList, {className}, [&](CQVXClassToProg& record) {
        record.SetClassName(className);
        record.SetSourceName(sourceName);
    });
    CQVXProgClassLine& user = ProgUser(subject.m_UserList, progName);
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocClassToProg::Serialize(platform::archive::Archive& ar) {
    // Base data, then this version, then the records: loading reads by position, so another order
    // could not read stored archives.
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_ClassList.Serialize(ar);
}

int CQVXCrossDocClassToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    // The first callback takes a class, the second one of its programs; only the first needs this
    // and option, for GetSubjectPath.
    return WriteUserTable(
        proc, option, kCrossKind, m_ClassList,
        [this, option](CQVXCsvItemStringData& item, const CQVXClassToProg& cls) {
            item.SetClassName(cls.GetClassName());
            item.SetSourceName(GetSubjectPath(*option, cls.GetSourceName()));
        },
        [](CQVXCsvResultStringData& result, const CQVXProgClassLine& user) {
            result.SetProgName(user.GetProgName());
        });
}
