// The subprogram against class method cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocSubProgToClassMethod.h"

// Records which class methods call each subprogram, and where, and writes this as a table. AddData
// finds or makes the subprogram, then the calling method below it, and inserts the call place.
// OutputIt gives WriteUserTable two lambdas, one that describes the subprogram and one that
// describes the caller.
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
    // Only the name is the key. If a subprogram is added with kindProg 1 and later with 2, there
    // is still one record and its kind stays 1; the source name follows the same rule.
    CQVXSubToParCla& subject = FindOrMake(m_SubProgList, {subProgName}, [&](CQVXSubToParCla& record) {
        record.SetSubProgName(subProgName);
        record.SetSourceName(sourceName);
        record.SetKindProg(kindProg);
    });
    // The key is matched by position and begins with methodType, while CQVXCrossDocFileToClass
    // begins with className, so the two key lists are not interchangeable. A caller has no
    // definition place here, just the places of its calls.
    CQVXClassCallLine& user =
        FindOrMake(subject.m_UserList, {methodType, className, methodName},
                   [&](CQVXClassCallLine& line) { SetMethodUser(line, className, methodType, methodName); });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocSubProgToClassMethod::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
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
