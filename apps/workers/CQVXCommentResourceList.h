// The comment resource list of an analysis database: every source and copy
// file whose comments are analysed, its source form and its comment file,
// kept in the database's ".cri" file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/runtime_class.h"

class CQVXCommentResourceList : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXCommentResourceList, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // Source forms (the kind of a record).
    enum : int32_t { KIND_VARIABLE = 1, KIND_FIXED = 2, KIND_FREE = 4 };

    CQVXCommentResourceList() = default;
    ~CQVXCommentResourceList() override = default;

    // Updates the record of the source (compared without case) or inserts a
    // new one at its sorted place; 1.
    int Add(const std::string& source, int32_t kind, const std::string* result, int32_t status);
    int Find(const std::string& source) const;
    // The outputs that are given; an index outside the list raises
    // platform::InvalidArgException.
    int Get(int index, std::string* source, int32_t* kind, std::string* result, int32_t* status) const;
    // Overwrites the fields that are given; the order is not touched.
    int Set(int index, const std::string* source, const int32_t* kind, const std::string* result,
            const int32_t* status);
    int GetCount() const { return static_cast<int>(m_records.size()); }
    void RemoveAll() { m_records.clear(); }

    // A missing file is an empty list (1); 0 for a null path or a failed read.
    int Read(const char* path);
    // Replaces the file; 0 for a null path or a failed write.
    int Write(const char* path) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    struct Record {
        std::string source;
        std::string result;
        int32_t kind = 0;
        int32_t status = 0;
    };
    void Store(platform::archive::Archive& ar) const;
    const Record& At(int index) const;

    std::vector<Record> m_records;
};
