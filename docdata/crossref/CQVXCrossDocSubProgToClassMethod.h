// The subprogram against class method cross-reference: for each called
// subprogram the class methods that call it and the places of the calls.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCrossDocData.h"
#include "docdata/crossref/CQVXSubToParCla.h"

class CQVXCrossDocSubProgToClassMethod : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocSubProgToClassMethod, CQVXCrossDocData,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10630040 };
    enum : int { kCrossKind = 8 };

    CQVXCrossDocSubProgToClassMethod();
    ~CQVXCrossDocSubProgToClassMethod() override;
    CQVXCrossDocSubProgToClassMethod(const CQVXCrossDocSubProgToClassMethod&) = delete;
    CQVXCrossDocSubProgToClassMethod& operator=(const CQVXCrossDocSubProgToClassMethod&) = delete;

    // Method methodName (bit 0x80 of methodType: a factory method) of class
    // className calls subprogram subProgName at the use place. A subprogram
    // keeps the source and kind of its first call. Always 1.
    int AddData(const char* subProgName, const char* sourceName, uint8_t kindProg, const char* className,
                uint8_t methodType, const char* methodName, const char* useSrcFile, uint32_t useSrcNum,
                const char* useCopyFile, const char* useCopyName, uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 8.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXSubToParCla>& GetRecordList() const { return m_SubProgList; }

private:
    QVXCrossList<CQVXSubToParCla> m_SubProgList;
};
