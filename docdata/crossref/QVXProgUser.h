// A program as a user of a cross-reference subject: its name and the places
// of its use.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "platform/archive/archive.h"

// The base of the program user records; each is a record class of its own,
// with its own run-time class and version.
class QVXProgUser : public platform::archive::Object {
public:
    QVXProgUser() = default;
    QVXProgUser(const QVXProgUser&) = delete;
    QVXProgUser& operator=(const QVXProgUser&) = delete;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }

    // The order of the list that holds it: by program name.
    static auto CrossKey(const QVXProgUser& r) { return std::make_tuple(std::string_view(r.m_strProgName)); }

    // The places of use, in key order.
    QVXCrossList<CQVXUseLine> m_PlaceList;

protected:
    // The fields after the version: ProgName, the definition place of a user
    // that has one, the list of places.
    void SerializeUser(platform::archive::Archive& ar, CQVXUseLine* defLine = nullptr) {
        QVXSerializeField(ar, m_strProgName);
        if (defLine) defLine->Serialize(ar);
        m_PlaceList.Serialize(ar);
    }

private:
    std::string m_strProgName;
};
