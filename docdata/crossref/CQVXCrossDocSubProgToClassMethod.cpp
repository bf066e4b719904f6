// The subprogram against class method cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocSubProgToClassMethod.h"

#include <memory>

CQVXCrossDocSubProgToClassMethod::CQVXCrossDocSubProgToClassMethod() = default;
CQVXCrossDocSubProgToClassMethod::~CQVXCrossDocSubProgToClassMethod() = default;

int CQVXCrossDocSubProgToClassMethod::AddData(const char* subProgName, const char* sourceName,
                                              uint8_t kindProg, const char* className, uint8_t methodType,
                                              const char* methodName, const char* useSrcFile,
                                              uint32_t useSrcNum, const char* useCopyFile,
                                              const char* useCopyName, uint32_t useCopyNum) {
    subProgName = Text(subProgName);
    sourceName = Text(sourceName);
    className = Text(className);
    methodName = Text(methodName);
    CQVXSubToParCla& subject = m_SubProgList.FindOrInsert({subProgName}, [&] {
        auto record = std::make_unique<CQVXSubToParCla>();
        record->SetSubProgName(subProgName);
        record->SetSourceName(sourceName);
        record->SetKindProg(kindProg);
        return record;
    });
    CQVXClassCallLine& user = subject.m_UserList.FindOrInsert({methodType, className, methodName}, [&] {
        auto line = std::make_unique<CQVXClassCallLine>();
        line->SetClassName(className);
        line->SetMethodType(methodType);
        line->SetMethodName(methodName);
        return line;
    });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocSubProgToClassMethod::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    if (ar.IsStoring())
        QVXWriteVersion(ar);
    else
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
    m_SubProgList.Serialize(ar);
}

int CQVXCrossDocSubProgToClassMethod::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_SubProgList,
        [this, option](CQVXCsvItemStringData& item, const CQVXSubToParCla& sub) {
            item.SetSubProgName(sub.GetSubProgName());
            item.SetSourceName(GetSubjectPath(*option, sub.GetSourceName()));
            item.SetProgramKind(GetProgramKindText(sub.GetKindProg()));
        },
        [this](CQVXCsvResultStringData& result, const CQVXClassCallLine& user) {
            SetClassMethod(result, user.GetClassName(), user.GetMethodType(), user.GetMethodName());
        });
}
