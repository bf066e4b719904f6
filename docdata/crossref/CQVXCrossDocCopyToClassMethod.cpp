// The copy library against class method cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocCopyToClassMethod.h"

#include <memory>

CQVXCrossDocCopyToClassMethod::CQVXCrossDocCopyToClassMethod() = default;
CQVXCrossDocCopyToClassMethod::~CQVXCrossDocCopyToClassMethod() = default;

int CQVXCrossDocCopyToClassMethod::AddData(const char* copyName, const char* copyFileName, uint8_t copyType,
                                           const char* className, uint8_t methodType, const char* methodName,
                                           const char* useSrcFile, uint32_t useSrcNum,
                                           const char* useCopyFile, const char* useCopyName,
                                           uint32_t useCopyNum) {
    copyName = Text(copyName);
    copyFileName = Text(copyFileName);
    className = Text(className);
    methodName = Text(methodName);
    CQVXCopyToClass& subject = m_CopyList.FindOrInsert({copyName, copyFileName}, [&] {
        auto record = std::make_unique<CQVXCopyToClass>();
        record->SetCopyName(copyName);
        record->SetCopyFileName(copyFileName);
        record->SetCopyType(copyType);
        return record;
    });
    CQVXClassCopyLine& user = subject.m_UserList.FindOrInsert({className, methodType, methodName}, [&] {
        auto line = std::make_unique<CQVXClassCopyLine>();
        line->SetClassName(className);
        line->SetMethodType(methodType);
        line->SetMethodName(methodName);
        return line;
    });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocCopyToClassMethod::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_CopyList.Serialize(ar);
}

int CQVXCrossDocCopyToClassMethod::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_CopyList,
        [this, option](CQVXCsvItemStringData& item, const CQVXCopyToClass& copy) {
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
        [this](CQVXCsvResultStringData& result, const CQVXClassCopyLine& user) {
            SetClassMethod(result, user.GetClassName(), user.GetMethodType(), user.GetMethodName());
        });
}
