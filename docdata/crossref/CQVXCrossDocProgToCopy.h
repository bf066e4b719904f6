// The program against copy library cross-reference: for each program the
// copy libraries that it includes.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXCrossDocData.h"
#include "docdata/crossref/CQVXProgToCopy.h"

class CQVXCrossDocProgToCopy : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocProgToCopy, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10930010 };
    enum : int { kCrossKind = 12 };

    CQVXCrossDocProgToCopy();
    ~CQVXCrossDocProgToCopy() override;
    CQVXCrossDocProgToCopy(const CQVXCrossDocProgToCopy&) = delete;
    CQVXCrossDocProgToCopy& operator=(const CQVXCrossDocProgToCopy&) = delete;

    // Program progName (whose source is sourceName; the last call's source
    // stays) includes copy library copyName of file copyFileName; a repeated
    // pair is listed again. Always 1.
    int AddData(const char* progName, const char* sourceName, const char* copyName, const char* copyFileName);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 12 with copy-usage rows.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXProgToCopy>& GetRecordList() const { return m_ProgList; }

private:
    QVXCrossList<CQVXProgToCopy> m_ProgList;
};
