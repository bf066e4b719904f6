// A class or method and the copy libraries that it includes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/QVXCopyEntry.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXClassToCopy : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXClassToCopy, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassToCopy();
    ~CQVXClassToCopy() override;
    CQVXClassToCopy(const CQVXClassToCopy&) = delete;
    CQVXClassToCopy& operator=(const CQVXClassToCopy&) = delete;

    // Version, Type, ClassName, SourceName, the copy names, the copy file names.
    void Serialize(platform::archive::Archive& ar) override;

    // 0 a class, 1 a method.
    int32_t GetType() const { return m_nType; }
    void SetType(int32_t v) { m_nType = v; }
    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // Its source path.
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }

    // The order of the list that holds it: by kind (signed), name and source path.
    static auto CrossKey(const CQVXClassToCopy& r) {
        return std::make_tuple(r.m_nType, std::string_view(r.m_strClassName),
                               std::string_view(r.m_strSourceName));
    }

    // The copy libraries included, by name and file, equal pairs in arrival order.
    QVXCrossList<QVXCopyEntry> m_CopyList;

private:
    int32_t m_nType = 0;
    std::string m_strClassName;
    std::string m_strSourceName;
};
