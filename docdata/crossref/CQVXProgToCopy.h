// A program and the copy libraries that it includes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/QVXCopyEntry.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXProgToCopy : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXProgToCopy, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXProgToCopy();
    ~CQVXProgToCopy() override;
    CQVXProgToCopy(const CQVXProgToCopy&) = delete;
    CQVXProgToCopy& operator=(const CQVXProgToCopy&) = delete;

    // Version, ProgName, SourceName, the copy names, the copy file names.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }
    // The program's source path.
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }

    // The order of the list that holds it: by program name.
    static auto CrossKey(const CQVXProgToCopy& r) {
        return std::make_tuple(std::string_view(r.m_strProgName));
    }

    // The copy libraries included, by name and file, equal pairs in arrival order.
    QVXCrossList<QVXCopyEntry> m_CopyList;

private:
    std::string m_strProgName;
    std::string m_strSourceName;
};
