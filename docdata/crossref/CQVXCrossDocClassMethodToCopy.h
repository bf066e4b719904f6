// The class method against copy library cross-reference: for each class or
// method the copy libraries that it includes.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXClassToCopy.h"
#include "docdata/crossref/CQVXCrossDocData.h"

class CQVXCrossDocClassMethodToCopy : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocClassMethodToCopy, CQVXCrossDocData,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10930020 };
    enum : int { kCrossKind = 13 };

    CQVXCrossDocClassMethodToCopy();
    ~CQVXCrossDocClassMethodToCopy() override;
    CQVXCrossDocClassMethodToCopy(const CQVXCrossDocClassMethodToCopy&) = delete;
    CQVXCrossDocClassMethodToCopy& operator=(const CQVXCrossDocClassMethodToCopy&) = delete;

    // Class or method className (type 0 a class, 1 a method) of source
    // sourceName includes copy library copyName of file copyFileName; a
    // repeated pair is listed again. Always 1.
    int AddData(int32_t type, const char* className, const char* sourceName, const char* copyName,
                const char* copyFileName);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 13 with copy-usage rows.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXClassToCopy>& GetRecordList() const { return m_ClassList; }

private:
    QVXCrossList<CQVXClassToCopy> m_ClassList;
};
