// The class against program cross-reference: for each class the programs
// that refer to it and the places of the references.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXClassToProg.h"
#include "docdata/crossref/CQVXCrossDocData.h"

class CQVXCrossDocClassToProg : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocClassToProg, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10230060 };
    enum : int { kCrossKind = 10 };

    CQVXCrossDocClassToProg();
    ~CQVXCrossDocClassToProg() override;
    CQVXCrossDocClassToProg(const CQVXCrossDocClassToProg&) = delete;
    CQVXCrossDocClassToProg& operator=(const CQVXCrossDocClassToProg&) = delete;

    // Program progName refers to class className (source sourceName) at the use
    // place. Always 1.
    int AddData(const char* className, const char* sourceName, const char* progName, const char* useSrcFile,
                uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName, uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 10.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXClassToProg>& GetRecordList() const { return m_ClassList; }

private:
    QVXCrossList<CQVXClassToProg> m_ClassList;
};
