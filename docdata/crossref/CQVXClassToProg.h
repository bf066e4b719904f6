// A class and the programs that refer to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXProgClassLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

class CQVXClassToProg : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXClassToProg, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassToProg();
    ~CQVXClassToProg() override;
    CQVXClassToProg(const CQVXClassToProg&) = delete;
    CQVXClassToProg& operator=(const CQVXClassToProg&) = delete;

    // Version, ClassName, SourceName, the list of users.
    void Serialize(platform::archive::Archive& ar) override;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // The class's source path.
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }

    // The order of the list that holds it: by class name.
    static auto CrossKey(const CQVXClassToProg& r) {
        return std::make_tuple(std::string_view(r.m_strClassName));
    }

    // The users, in key order.
    QVXCrossList<CQVXProgClassLine> m_UserList;

private:
    std::string m_strClassName;
    std::string m_strSourceName;
};
