// The data item against program cross-reference: for each data item the
// programs that use it, where they define it and where they refer to it or
// set it, written in a reference pass and a set pass.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCrossDocData.h"
#include "docdata/crossref/CQVXDataToProg.h"

class CQVXCrossDocDataToProg : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocDataToProg, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10230010 };
    enum : int { kCrossKind = 1 };

    CQVXCrossDocDataToProg();
    ~CQVXCrossDocDataToProg() override;
    CQVXCrossDocDataToProg(const CQVXCrossDocDataToProg&) = delete;
    CQVXCrossDocDataToProg& operator=(const CQVXCrossDocDataToProg&) = delete;

    // Program progName uses item dataName of record recName at the use place
    // (bit 0x80 of useType a reference, bit 0x40 a set), the item being
    // defined in it at the definition place. Always 1.
    int AddData(uint8_t useType, const char* dataName, const char* recName, const char* progName,
                const char* defSrcFile, uint32_t defSrcNum, const char* defCopyFile, const char* defCopyName,
                uint32_t defCopyNum, const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile,
                const char* useCopyName, uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 1: the reference pass, then the set pass.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXDataToProg>& GetRecordList() const { return m_DataList; }

private:
    QVXCrossList<CQVXDataToProg> m_DataList;
};
