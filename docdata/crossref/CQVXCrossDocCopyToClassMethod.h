// The copy library against class method cross-reference: for each copy
// library the class methods that include it and the places where they do.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCopyToClass.h"
#include "docdata/crossref/CQVXCrossDocData.h"

class CQVXCrossDocCopyToClassMethod : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocCopyToClassMethod, CQVXCrossDocData,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10630020 };
    enum : int { kCrossKind = 4 };

    CQVXCrossDocCopyToClassMethod();
    ~CQVXCrossDocCopyToClassMethod() override;
    CQVXCrossDocCopyToClassMethod(const CQVXCrossDocCopyToClassMethod&) = delete;
    CQVXCrossDocCopyToClassMethod& operator=(const CQVXCrossDocCopyToClassMethod&) = delete;

    // Method methodName (bit 0x80 of methodType: a factory method) of class
    // className includes copy library copyName of file copyFileName at the use
    // place. Always 1.
    int AddData(const char* copyName, const char* copyFileName, uint8_t copyType, const char* className,
                uint8_t methodType, const char* methodName, const char* useSrcFile, uint32_t useSrcNum,
                const char* useCopyFile, const char* useCopyName, uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 4.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXCopyToClass>& GetRecordList() const { return m_CopyList; }

private:
    QVXCrossList<CQVXCopyToClass> m_CopyList;
};
