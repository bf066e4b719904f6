// The file against class method cross-reference: for each file its kind and
// organisation and the class methods that use it, where they define it and
// where they use it.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCrossDocData.h"
#include "docdata/crossref/CQVXFileToClass.h"

class CQVXCrossDocFileToClass : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocFileToClass, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10630030 };
    enum : int { kCrossKind = 6 };

    CQVXCrossDocFileToClass();
    ~CQVXCrossDocFileToClass() override;
    CQVXCrossDocFileToClass(const CQVXCrossDocFileToClass&) = delete;
    CQVXCrossDocFileToClass& operator=(const CQVXCrossDocFileToClass&) = delete;

    // Method methodName of class className uses the file at the use place; a
    // new user keeps the definition place of its first call. Always 1.
    int AddData(const char* fileName, int32_t fileType, uint32_t fileOrg, const char* className,
                uint8_t methodType, const char* methodName, const char* defSrcFile, uint32_t defSrcNum,
                const char* defCopyFile, const char* defCopyName, uint32_t defCopyNum, const char* useSrcFile,
                uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName, uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 6.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXFileToClass>& GetRecordList() const { return m_FileList; }

private:
    QVXCrossList<CQVXFileToClass> m_FileList;
};
