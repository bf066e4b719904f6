// The object files of one document category: per document number the names
// of its files in the order written, kept in a 17-bucket hash table whose
// iteration order decides the order in which documents are written out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/archive.h"

class CQVXOOpDocArray;

class CQVXObjectFileMap : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXObjectFileMap, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    static constexpr int kBucketCount = 17;

    CQVXObjectFileMap();
    CQVXObjectFileMap(const CQVXObjectFileMap& other);
    CQVXObjectFileMap& operator=(const CQVXObjectFileMap& other);
    ~CQVXObjectFileMap() override;

    // Same numbers, and for each the same list of names.
    int operator==(const CQVXObjectFileMap& other) const;

    int AddFilename(uint32_t documentNum, const std::string& fileName);
    // Empty for an unknown number or an index past the list; a negative
    // index raises the invalid-argument exception.
    std::string GetFilename(uint32_t documentNum, int index) const;
    void GetFilenameList(uint32_t documentNum, CQVXStringArray& out) const;
    void GetAllFilenameList(CQVXStringArray& out) const;
    void GetDocumentNumArray(CQVXOOpDocArray& out) const;
    int GetFileCount(uint32_t documentNum) const;
    int GetDataCount() const;
    int IsRegistDocument(uint32_t documentNum) const;
    void RemoveAt(uint32_t documentNum);
    void RemoveAll();

    // The bucket of a document number.
    static int HashKey(uint32_t documentNum);

    // Version, then the numbers with their lists in iteration order.
    void Serialize(platform::archive::Archive& ar) override;
    static uint32_t QVXGetVersion() { return 1; }
    static uint32_t QVXReadVersion(platform::archive::Archive& ar);
    static void QVXWriteVersion(platform::archive::Archive& ar);

private:
    struct Entry {
        uint32_t documentNum;
        std::unique_ptr<CQVXStringArray> files;
    };
    const CQVXStringArray* Lookup(uint32_t documentNum) const;
    void CopyFrom(const CQVXObjectFileMap& other);

    // Within a bucket the most recently added number comes first.
    std::array<std::vector<Entry>, kBucketCount> m_buckets;
};
