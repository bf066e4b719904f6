// The subprogram against program cross-reference: for each called
// subprogram the programs that call it and the places of the calls.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCrossDocData.h"
#include "docdata/crossref/CQVXSubToParPrg.h"

class CQVXCrossDocSubProgToProg : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocSubProgToProg, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10230040 };
    enum : int { kCrossKind = 7 };

    CQVXCrossDocSubProgToProg();
    ~CQVXCrossDocSubProgToProg() override;
    CQVXCrossDocSubProgToProg(const CQVXCrossDocSubProgToProg&) = delete;
    CQVXCrossDocSubProgToProg& operator=(const CQVXCrossDocSubProgToProg&) = delete;

    // Program progName calls subprogram subProgName (source srcName; kindProg 1
    // external, 2 internal program, 3 secondary entry point) at the use place.
    // A subprogram keeps the source and kind of its first call. Always 1.
    int AddData(const char* subProgName, const char* srcName, uint8_t kindProg, const char* progName,
                const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName,
                uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 7.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXSubToParPrg>& GetRecordList() const { return m_SubProgList; }

private:
    QVXCrossList<CQVXSubToParPrg> m_SubProgList;
};
