// The copy library against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocCopyToProg.h"

// Gathers for each copy library the programs that include it, and writes them as a cross table.
// AddData finds or makes the library record, then the program below it, and adds one place;
// OutputIt walks the same levels through WriteUserTable.
CQVXCrossDocCopyToProg::CQVXCrossDocCopyToProg() = default;
CQVXCrossDocCopyToProg::~CQVXCrossDocCopyToProg() = default;

int CQVXCrossDocCopyToProg::AddData(const char* copyName, const char* copyFileName, uint8_t copyType,
                                    const char* progName, const char* useSrcFile, uint32_t useSrcNum,
                                    const char* useCopyFile, const char* useCopyName, uint32_t useCopyNum) {
    // Nulls become empty texts first, because these pointers serve both as search key and as
    // stored values.
    copyName = Text(copyName);
    copyFileName = Text(copyFileName);
    progName = Text(progName);
    CQVXCopyToProg& subject = FindOrMake(m_CopyList, {copyName, copyFileName}, [&](CQVXCopyToProg& record) {
        record.SetCopyName(copyName);
        record.SetCopyFileName(copyFileName);
        record.SetCopyType(copyType);
    });
    CQVXProgCopyLine& user = ProgUser(subject.m_UserList, progName);
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocCopyToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_CopyList.Serialize(ar);
}

int CQVXCrossDocCopyToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_CopyList,
        [this, option](CQVXCsvItemStringData& item, const CQVXCopyToProg& copy) {
            SetCopyItem(item, *option, copy);
        },
        [](CQVXCsvResultStringData& result, const CQVXProgCopyLine& user) {
            result.SetProgName(user.GetProgName());
        });
}
