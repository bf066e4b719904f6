// The file against program cross-reference: for each file its kind and
// organisation and the programs that use it, where they define it and where
// they use it.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCrossDocData.h"
#include "docdata/crossref/CQVXFileToProg.h"

class CQVXCrossDocFileToProg : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocFileToProg, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10230030 };
    enum : int { kCrossKind = 5 };

    CQVXCrossDocFileToProg();
    ~CQVXCrossDocFileToProg() override;
    CQVXCrossDocFileToProg(const CQVXCrossDocFileToProg&) = delete;
    CQVXCrossDocFileToProg& operator=(const CQVXCrossDocFileToProg&) = delete;

    // Program progName uses the file at the use place; a new user keeps the
    // definition place of its first call. Always 1.
    int AddData(const char* fileName, int32_t fileType, uint32_t fileOrg, const char* progName,
                const char* defSrcFile, uint32_t defSrcNum, const char* defCopyFile, const char* defCopyName,
                uint32_t defCopyNum, const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile,
                const char* useCopyName, uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 5.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXFileToProg>& GetRecordList() const { return m_FileList; }

private:
    QVXCrossList<CQVXFileToProg> m_FileList;
};
