// The copy library against program cross-reference: for each copy library
// the programs that include it and the places where they do.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCopyToProg.h"
#include "docdata/crossref/CQVXCrossDocData.h"

class CQVXCrossDocCopyToProg : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocCopyToProg, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10230020 };
    enum : int { kCrossKind = 3 };

    CQVXCrossDocCopyToProg();
    ~CQVXCrossDocCopyToProg() override;
    CQVXCrossDocCopyToProg(const CQVXCrossDocCopyToProg&) = delete;
    CQVXCrossDocCopyToProg& operator=(const CQVXCrossDocCopyToProg&) = delete;

    // Program progName includes copy library copyName of file copyFileName
    // (copyType 1 COBOL copy library, 2 screen, 3 form, 4 file definition) at
    // the use place. Always 1.
    int AddData(const char* copyName, const char* copyFileName, uint8_t copyType, const char* progName,
                const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName,
                uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 3.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXCopyToProg>& GetRecordList() const { return m_CopyList; }

private:
    QVXCrossList<CQVXCopyToProg> m_CopyList;
};
