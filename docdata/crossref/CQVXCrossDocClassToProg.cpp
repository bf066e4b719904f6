// The class against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocClassToProg.h"

#include <memory>

CQVXCrossDocClassToProg::CQVXCrossDocClassToProg() = default;
CQVXCrossDocClassToProg::~CQVXCrossDocClassToProg() = default;

int CQVXCrossDocClassToProg::AddData(const char* className, const char* sourceName, const char* progName,
                                     const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile,
                                     const char* useCopyName, uint32_t useCopyNum) {
    className = Text(className);
    sourceName = Text(sourceName);
    progName = Text(progName);
    CQVXClassToProg& subject = m_ClassList.FindOrInsert({className}, [&] {
        auto record = std::make_unique<CQVXClassToProg>();
        record->SetClassName(className);
        record->SetSourceName(sourceName);
        return record;
    });
    CQVXProgClassLine& user = subject.m_UserList.FindOrInsert({progName}, [&] {
        auto line = std::make_unique<CQVXProgClassLine>();
        line->SetProgName(progName);
        return line;
    });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocClassToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_ClassList.Serialize(ar);
}

int CQVXCrossDocClassToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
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
