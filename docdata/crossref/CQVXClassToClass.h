// A class and the classes or methods that refer to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXClassClassLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXClassToClass : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXClassToClass, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassToClass();
    ~CQVXClassToClass() override;
    CQVXClassToClass(const CQVXClassToClass&) = delete;
    CQVXClassToClass& operator=(const CQVXClassToClass&) = delete;

    // Version, ClassName, SourceName, the list of users.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // The class's source path.
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }

    // The order of the list that holds it: by class name.
    static auto CrossKey(const CQVXClassToClass& r) {
        return std::make_tuple(std::string_view(r.m_strClassName));
    }

    // The users, in key order.
    QVXCrossList<CQVXClassClassLine> m_UserList;

private:
    std::string m_strClassName;
    std::string m_strSourceName;
};
