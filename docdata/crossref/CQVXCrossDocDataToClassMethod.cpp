// The data item against class method cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocDataToClassMethod.h"

// Collects which class methods reference or set which data item, and writes them as a cross table.
// AddData builds data item, user and place levels in m_DataList, with the definition place kept in
// the user. OutputIt leaves the walk to WriteUseTable, which goes over the same records once for
// references and once for sets, as the options ask.
CQVXCrossDocDataToClassMethod::CQVXCrossDocDataToClassMethod() = default;
CQVXCrossDocDataToClassMethod::~CQVXCrossDocDataToClassMethod() = default;

int CQVXCrossDocDataToClassMethod::AddData(uint8_t useType, const char* dataName, const char* recName,
                                           const char* className, uint8_t methodType, uint8_t propertyType,
                                           const char* methodName, const char* defSrcFile, uint32_t defSrcNum,
                                           const char* defCopyFile, const char* defCopyName,
                                           uint32_t defCopyNum, const char* useSrcFile, uint32_t useSrcNum,
                                           const char* useCopyFile, const char* useCopyName,
                                           uint32_t useCopyNum) {
    dataName = Text(dataName);
    recName = Text(recName);
    className = Text(className);
    methodName = Text(methodName);
    // The record name is part of the key, so items of the same name in different records stay
    // apart.
    CQVXDataToClass& data = FindOrMake(m_DataList, {dataName, recName}, [&](CQVXDataToClass& record) {
        record.SetDataName(dataName);
        record.SetRecName(recName);
    });
    // Runs for found records as well as new ones, because WriteUseTable tests the record's use
    // type to decide whether it appears in a pass.
    data.SetUseType(useType);

    CQVXClassUseLine& user = FindOrMake(data.m_UserList,
                                        {className, methodType, propertyType, methodName, Text(defSrcFile),
                                         defSrcNum, Text(defCopyFile), defCopyNum},
                                        [&](CQVXClassUseLine& line) {
                                            line.SetClassName(className);
                                            line.SetMethodType(methodType);
                                            line.SetPropertyType(propertyType);
                                            line.SetMethodName(methodName);
                                            // The raw pointers may be null, since SetPlace applies
                                            // Text itself.
                                            SetPlace(line.m_DefLine, 0, defSrcFile, defSrcNum, defCopyFile,
                                                     defCopyName, defCopyNum);
                                        });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(useType, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocDataToClassMethod::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_DataList.Serialize(ar);
}

int CQVXCrossDocDataToClassMethod::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    // kDocumentNum picks this document's extract and collect options, while kCrossKind tells the
    // writer which table it gets.
    return WriteUseTable(proc, option, kDocumentNum, kCrossKind, m_DataList,
                         [this](CQVXCsvResultStringData& result, const CQVXClassUseLine& user) {
                             SetClassMethod(result, user.GetClassName(), user.GetMethodType(),
                                            user.GetMethodName());
                             // The column receives a fixed marker text, not a name from the data,
                             // and is emptied when the property bit is not set.
                             result.SetPropertyName(user.GetPropertyType() & KTA_ATTR_PROPERTY
                                                        ? QVXDocString(QVX_IDS_CRS_PROPERTY)
                                                        : std::string());
                         });
}
