// A file as a subject of the cross-reference documents: its name, kind and
// organisation, and the users that use it.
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
class QVXFileSubject : public platform::archive::Object {
public:
    QVXFileSubject() = default;
    QVXFileSubject(const QVXFileSubject&) = delete;
    QVXFileSubject& operator=(const QVXFileSubject&) = delete;

    std::string GetFileName() const { return m_strFileName; }
    void SetFileName(const std::string& s) { m_strFileName = s; }
    // 0 COBOL, 1 Btrieve, 2 TQX, 3 print, 4 display, 5 report file.
    int32_t GetFileType() const { return m_nFileType; }
    void SetFileType(int32_t v) { m_nFileType = v; }
    // Organisation flags.
    uint32_t GetFileOrg() const { return m_dwFileOrg; }
    void SetFileOrg(uint32_t v) { m_dwFileOrg = v; }

    // The order of the list that holds it: by name, file type (signed), organisation (unsigned).
    static auto CrossKey(const QVXFileSubject& r) {
        return std::make_tuple(std::string_view(r.m_strFileName), r.m_nFileType, r.m_dwFileOrg);
    }

    // The users, in key order.
    QVXCrossList<User> m_UserList;

protected:
    // The fields after the version: FileName, FileType, FileOrg, the list of users.
    void SerializeSubject(platform::archive::Archive& ar) {
        QVXSerializeField(ar, m_strFileName);
        QVXSerializeField(ar, m_nFileType);
        QVXSerializeField(ar, m_dwFileOrg);
        m_UserList.Serialize(ar);
    }

private:
    std::string m_strFileName;
    int32_t m_nFileType = 0;
    uint32_t m_dwFileOrg = 0;
};
