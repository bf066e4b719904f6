// The copy library against class method cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocCopyToClassMethod.h"

// Collects which class methods include which copy library and writes the result as a cross table.
// AddData builds three levels in m_CopyList: the copy library, the class method below it, and the
// places of use below that. Serialize archives these records, and OutputIt passes them to
// WriteUserTable, which makes one item row per library and one result row per method.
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
    // The key is the name and the file, without copyType. The lambda runs only for a new record,
    // so the type given by the first call stays.
    CQVXCopyToClass& subject = FindOrMake(m_CopyList, {copyName, copyFileName}, [&](CQVXCopyToClass& record) {
        record.SetCopyName(copyName);
        record.SetCopyFileName(copyFileName);
        record.SetCopyType(copyType);
    });
    CQVXClassCopyLine& user =
        FindOrMake(subject.m_UserList, {className, methodType, methodName},
                   [&](CQVXClassCopyLine& line) { SetMethodUser(line, className, methodType, methodName); });
    // Use type 0 is enough here, since WriteUserTable asks for places with useBit 0, which filters
    // none out.
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocCopyToClassMethod::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_CopyList.Serialize(ar);
}

int CQVXCrossDocCopyToClassMethod::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_CopyList,
        [this, option](CQVXCsvItemStringData& item, const CQVXCopyToClass& copy) {
            // The dereference relies on WriteUserTable returning 0 for a null option before it
            // calls this rule.
            SetCopyItem(item, *option, copy);
        },
        [this](CQVXCsvResultStringData& result, const CQVXClassCopyLine& user) {
            SetClassMethod(result, user.GetClassName(), user.GetMethodType(), user.GetMethodName());
        });
}
