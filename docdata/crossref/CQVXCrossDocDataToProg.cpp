// The data item against program cross-reference: collecting and writing.
#include "docdata/crossref/CQVXCrossDocDataToProg.h"

// Collects the uses of data items in a three-level tree and writes it as a table. AddData finds or
// makes the item, then the program line below it, and inserts the use place there. Serialize and
// OutputIt both work on m_DataList, so a table shows what earlier AddData calls or the archive put
// there.
CQVXCrossDocDataToProg::CQVXCrossDocDataToProg() = default;
CQVXCrossDocDataToProg::~CQVXCrossDocDataToProg() = default;

int CQVXCrossDocDataToProg::AddData(uint8_t useType, const char* dataName, const char* recName,
                                    const char* progName, const char* defSrcFile, uint32_t defSrcNum,
                                    const char* defCopyFile, const char* defCopyName, uint32_t defCopyNum,
                                    const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile,
                                    const char* useCopyName, uint32_t useCopyNum) {
    dataName = Text(dataName);
    recName = Text(recName);
    progName = Text(progName);
    CQVXDataToProg& data = FindOrMake(m_DataList, {dataName, recName}, [&](CQVXDataToProg& record) {
        record.SetDataName(dataName);
        record.SetRecName(recName);
    });
    // This stands outside the creating lambda, so a later use of a known item also passes its use
    // type to the record.
    data.SetUseType(useType);

    CQVXProgUseLine& user = FindOrMake(
        data.m_UserList, {progName, Text(defSrcFile), defSrcNum, Text(defCopyFile), defCopyNum},
        [&](CQVXProgUseLine& line) {
            line.SetProgName(progName);
            SetPlace(line.m_DefLine, 0, defSrcFile, defSrcNum, defCopyFile, defCopyName, defCopyNum);
        });
    user.m_PlaceList.InsertAfterEqual(
        MakePlace(useType, useSrcFile, useSrcNum, useCopyFile, useCopyName, useCopyNum));
    return 1;
}

void CQVXCrossDocDataToProg::Serialize(platform::archive::Archive& ar) {
    CQVXCrossDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1});
    m_DataList.Serialize(ar);
}

int CQVXCrossDocDataToProg::OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) {
    return WriteUseTable(proc, option, kDocumentNum, kCrossKind, m_DataList,
                         [](CQVXCsvResultStringData& result, const CQVXProgUseLine& user) {
                             result.SetProgName(user.GetProgName());
                         });
}
