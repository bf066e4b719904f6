// The subschema against program cross-reference: for each subschema the
// programs that include it and the places where they do.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCopyToProg.h"
#include "docdata/crossref/CQVXCrossDocData.h"

class CQVXCrossDocSubSchemaToProg : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocSubSchemaToProg, CQVXCrossDocData,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10230050 };
    enum : int { kCrossKind = 9 };

    CQVXCrossDocSubSchemaToProg();
    ~CQVXCrossDocSubSchemaToProg() override;
    CQVXCrossDocSubSchemaToProg(const CQVXCrossDocSubSchemaToProg&) = delete;
    CQVXCrossDocSubSchemaToProg& operator=(const CQVXCrossDocSubSchemaToProg&) = delete;

    // Program progName includes subschema subSchemaName of file fileName at the
    // use place. Always 1.
    int AddData(const char* subSchemaName, const char* fileName, uint8_t type, const char* progName,
                const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName,
                uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 9.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXCopyToProg>& GetRecordList() const { return m_SubSchemaList; }

private:
    QVXCrossList<CQVXCopyToProg> m_SubSchemaList;
};
