// A copy library (or subschema) as a subject of the cross-reference documents:
// its name, file and kind, and the users that include it.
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
class QVXCopySubject : public platform::archive::Object {
public:
    QVXCopySubject() = default;
    QVXCopySubject(const QVXCopySubject&) = delete;
    QVXCopySubject& operator=(const QVXCopySubject&) = delete;

    std::string GetCopyName() const { return m_strCopyName; }
    void SetCopyName(const std::string& s) { m_strCopyName = s; }
    std::string GetCopyFileName() const { return m_strCopyFileName; }
    void SetCopyFileName(const std::string& s) { m_strCopyFileName = s; }
    // 1 COBOL copy library, 2 screen, 3 form, 4 file definition.
    uint8_t GetCopyType() const { return m_byCopyType; }
    void SetCopyType(uint8_t v) { m_byCopyType = v; }

    // The order of the list that holds it: by name, then file.
    static auto CrossKey(const QVXCopySubject& r) {
        return std::make_tuple(std::string_view(r.m_strCopyName), std::string_view(r.m_strCopyFileName));
    }

    // The users, in key order.
    QVXCrossList<User> m_UserList;

protected:
    // The fields after the version: CopyName, CopyFileName, CopyType, the list of users.
    void SerializeSubject(platform::archive::Archive& ar) {
        QVXSerializeField(ar, m_strCopyName);
        QVXSerializeField(ar, m_strCopyFileName);
        QVXSerializeField(ar, m_byCopyType);
        m_UserList.Serialize(ar);
    }

private:
    std::string m_strCopyName;
    std::string m_strCopyFileName;
    uint8_t m_byCopyType = 0;
};
