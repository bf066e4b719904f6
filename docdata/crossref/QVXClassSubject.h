// A class as a subject of the cross-reference documents: its name and
// source, and the users that refer to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

// User is the record of a user of the subject; each pairing is a record
// class of its own, with its own run-time class and version.
template <class User>
class QVXClassSubject : public platform::archive::Object {
public:
    QVXClassSubject() = default;
    QVXClassSubject(const QVXClassSubject&) = delete;
    QVXClassSubject& operator=(const QVXClassSubject&) = delete;

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    // The class's source path.
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }

    // The order of the list that holds it: by class name.
    static auto CrossKey(const QVXClassSubject& r) {
        return std::make_tuple(std::string_view(r.m_strClassName));
    }

    // The users, in key order.
    QVXCrossList<User> m_UserList;

protected:
    // The fields after the version: ClassName, SourceName, the list of users.
    void SerializeSubject(platform::archive::Archive& ar) {
        QVXSerializeField(ar, m_strClassName);
        QVXSerializeField(ar, m_strSourceName);
        m_UserList.Serialize(ar);
    }

private:
    std::string m_strClassName;
    std::string m_strSourceName;
};
