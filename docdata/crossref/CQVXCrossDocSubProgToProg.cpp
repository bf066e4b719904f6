// The subprogram against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocSubProgToProg.h"

// Records which programs call each subprogram, and where, and writes this as a table. AddData goes
// from subprogram to calling program to call place, and OutputIt passes the resulting
// m_SubProgList to WriteUserTable with one lambda for the subprogram and one for the program.
CQVXCrossDocSubProgToProg::CQVXCrossDocSubProgToProg() = default;
CQVXCrossDocSubProgToProg::~CQVXCrossDocSubProgToProg() = default;

int CQVXCrossDocSubProgToProg::AddData(const char* subProgName, const char* srcName, uint8_t kindProg,
                                       const char* progName, const char* useSrcFile, uint32_t useSrcNum,
                                       const char* useCopyFile, const char* useCopyName,
                                       uint32_t useCopyNum) {
    subProgName = Text(subProgName);
    srcName = Text(srcName);
    progName = Text(progName);
    // Source and kind are not part of the key and are set only in the lambda, so a second call
    // with another srcName neither makes a new record nor changes the first source.
    CQVXSubToParPrg& subject = FindOrMake(m_SubProgList, {subProgName}, [&](CQVXSubToParPrg& record) {
        record.SetSubProgName(subProgName);
        record.SetSrcName(srcName);
        record.SetKindProg(kindProg);
    });
    CQVXProgCallLine& user = ProgUser(subject.m_UserList, progName);
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocSubProgToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_SubProgList.Serialize(ar);
}

int CQVXCrossDocSubProgToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_SubProgList,
        [this, option](CQVXCsvItemStringData& item, const CQVXSubToParPrg& sub) {
            item.SetSubProgName(sub.GetSubProgName());
            item.SetSourceName(GetSubjectPath(*option, sub.GetSrcName()));
            item.SetProgramKind(GetProgramKindText(sub.GetKindProg()));
        },
        [](CQVXCsvResultStringData& result, const CQVXProgCallLine& user) {
            result.SetProgName(user.GetProgName());
        });
}
