// The copy library against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocCopyToProg.h"

#include <memory>

CQVXCrossDocCopyToProg::CQVXCrossDocCopyToProg() = default;
CQVXCrossDocCopyToProg::~CQVXCrossDocCopyToProg() = default;

int CQVXCrossDocCopyToProg::AddData(const char* copyName, const char* copyFileName, uint8_t copyType,
                                    const char* progName, const char* useSrcFile, uint32_t useSrcNum,
                                    const char* useCopyFile, const char* useCopyName, uint32_t useCopyNum) {
    copyName = Text(copyName);
    copyFileName = Text(copyFileName);
    progName = Text(progName);
    CQVXCopyToProg& subject = m_CopyList.FindOrInsert({copyName, copyFileName}, [&] {
        auto record = std::make_unique<CQVXCopyToProg>();
        record->SetCopyName(copyName);
        record->SetCopyFileName(copyFileName);
        record->SetCopyType(copyType);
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

void CQVXCrossDocCopyToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_CopyList.Serialize(ar);
}

int CQVXCrossDocCopyToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_CopyList,
        [this, option](CQVXCsvItemStringData& item, const CQVXCopyToProg& copy) {
            switch (option->GetOutCopyNameOpCrs(1)) {
                case 1: item.SetCopyName(copy.GetCopyName()); break;
                case 2:
                    switch (option->GetOutFileNameOpCrs(1)) {
                        case 1: item.SetCopyName(copy.GetCopyFileName()); break;
                        case 2: item.SetCopyName(GetFilename(copy.GetCopyFileName())); break;
                        case 3: item.SetCopyName(copy.GetCopyName()); break;
                        default: break;
                    }
                    break;
                default: break;
            }
            item.SetCopyKind(GetCopyKindText(copy.GetCopyType()));
        },
        [](CQVXCsvResultStringData& result, const CQVXProgCopyLine& user) {
            result.SetProgName(user.GetProgName());
        });
}
