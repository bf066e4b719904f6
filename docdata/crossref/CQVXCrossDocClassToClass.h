// The class against class cross-reference: for each class the classes and
// methods that refer to it and the places of the references.
#pragma once

#include <cstdint>

#include "docdata/crossref/CQVXClassToClass.h"
#include "docdata/crossref/CQVXCrossDocData.h"

class CQVXCrossDocClassToClass : public CQVXCrossDocData {
    QVX_DECLARE_SERIAL(CQVXCrossDocClassToClass, CQVXCrossDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum : uint32_t { kDocumentNum = 10630050 };
    enum : int { kCrossKind = 11 };

    CQVXCrossDocClassToClass();
    ~CQVXCrossDocClassToClass() override;
    CQVXCrossDocClassToClass(const CQVXCrossDocClassToClass&) = delete;
    CQVXCrossDocClassToClass& operator=(const CQVXCrossDocClassToClass&) = delete;

    // Class or method userClassName (type 0 a class, 1 a method) refers to class
    // className (source sourceName) at the use place. Always 1.
    int AddData(const char* className, const char* sourceName, const char* userClassName, int32_t type,
                const char* useSrcFile, uint32_t useSrcNum, const char* useCopyFile, const char* useCopyName,
                uint32_t useCopyNum);

    // The base levels, this version, the records.
    void Serialize(platform::archive::Archive& ar) override;
    // One cross table of kind 11.
    int OutputIt(CQVXOutputProc* proc, CQVXRefOption* option) override;

    const QVXCrossList<CQVXClassToClass>& GetRecordList() const { return m_ClassList; }

private:
    QVXCrossList<CQVXClassToClass> m_ClassList;
};
