// The class against class cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocClassToClass.h"

// Builds a tree of classes referred to, then their users, with the places of use as leaves.
// AddData walks it from the top, making a level where the key is new, and adds one place per call.
// Serialize stores or loads the tree, and OutputIt hands it to WriteUserTable with callbacks that
// fill the columns.
CQVXCrossDocClassToClass::CQVXCrossDocClassToClass() = default;
CQVXCrossDocClassToClass::~CQVXCrossDocClassToClass() = default;

int CQVXCrossDocClassToClass::AddData(const char* className, const char* sourceName,
                                      const char* userClassName, int32_t type, const char* useSrcFile,
                                      uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName,
                                      uint32_t useCopyNum) {
    className = Text(className);
    sourceName = Text(sourceName);
    userClassName = Text(userClassName);
    // sourceName is not in the key: calls naming the same class with different sources share one
    // record.
    CQVXClassToClass& subject = FindOrMake(m_ClassList, {className}, [&](CQVXClassToClass& record) {
        record.SetClassName(className);
        record.SetSourceName(sourceName);
    });
    // Type leads the key as in CQVXClassClassLine::CrossKey: {0, "Z"} sorts before {1, "A"}, and a
    // class and a method of the same name stay separate users.
    CQVXClassClassLine& user =
        FindOrMake(subject.m_UserList, {type, userClassName}, [&](CQVXClassClassLine& line) {
            line.SetClassName(userClassName);
            line.SetType(type);
        });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(0, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocClassToClass::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_ClassList.Serialize(ar);
}

int CQVXCrossDocClassToClass::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUserTable(
        proc, option, kCrossKind, m_ClassList,
        [this, option](CQVXCsvItemStringData& item, const CQVXClassToClass& cls) {
            item.SetClassName(cls.GetClassName());
            item.SetSourceName(GetSubjectPath(*option, cls.GetSourceName()));
        },
        [](CQVXCsvResultStringData& result, const CQVXClassClassLine& user) {
            result.SetMethodKind(GetUnitKindText(user.GetType()));
            result.SetClassName(user.GetClassName());
        });
}
