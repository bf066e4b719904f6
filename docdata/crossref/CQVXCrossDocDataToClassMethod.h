// The data item against class method cross-reference: for each data item the
// class methods that use it, where they define it and where they refer to it
// or set it, written in a reference pass and a set pass.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCrossDocData.h"
#include "docdata/crossref/CQVXDataToClass.h"

class CQVXCrossDocDataToClassMethod : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocDataToClassMethod, CQVXCrossDocData,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10630010 };
    enum : int { kCrossKind = 2 };

    CQVXCrossDocDataToClassMethod();
    ~CQVXCrossDocDataToClassMethod() override;
    CQVXCrossDocDataToClassMethod(const CQVXCrossDocDataToClassMethod&) = delete;
    CQVXCrossDocDataToClassMethod& operator=(const CQVXCrossDocDataToClassMethod&) = delete;

    // Method methodName (bit 0x80 of methodType: a factory method; bit 0x20 of
    // propertyType: a property) of class className uses item dataName of
    // record recName at the use place, defining it at the definition place.
    // Always 1.
    int AddData(uint8_t useType, const char* dataName, const char* recName, const char* className,
                uint8_t methodType, uint8_t propertyType, const char* methodName, const char* defSrcFile,
                uint32_t defSrcNum, const char* defCopyFile, const char* defCopyName, uint32_t defCopyNum,
                const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName,
                uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 2: the reference pass, then the set pass.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXDataToClass>& GetRecordList() const { return m_DataList; }

private:
    QVXCrossList<CQVXDataToClass> m_DataList;
};
