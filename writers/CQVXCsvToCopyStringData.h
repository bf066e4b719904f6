// One program or class method with the copy libraries it uses (names or
// file names, as the request chooses).
#pragma once

#include <string>

#include "comment/flexcomment/QVXInlineVersion.h"
#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/archive.h"
#include "writers/QVXRowArrayObject.h"

class CQVXCsvToCopyStringData : public platform::archive::Object, public QVXInlineVersion<1> {
    QVX_DECLARE_SERIAL(CQVXCsvToCopyStringData, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXCsvToCopyStringData() = default;
    CQVXCsvToCopyStringData(const CQVXCsvToCopyStringData&) = default;
    CQVXCsvToCopyStringData& operator=(const CQVXCsvToCopyStringData&) = default;

    void InitData();

    std::string GetKind() const { return m_strKind; }
    void SetKind(const std::string& s) { m_strKind = s; }
    std::string GetProgName() const { return m_strUserName; }
    std::string GetClassNameA() const { return m_strUserName; }
    void SetProgName(const std::string& s) { m_strUserName = s; }
    void SetClassName(const std::string& s) { m_strUserName = s; }
    std::string GetFilename() const { return m_strFileName; }
    void SetFilename(const std::string& s) { m_strFileName = s; }

    // Names and file names go to the one list of copies.
    void AddCopyname(const std::string& s) { m_Copies.Add(s); }
    void AddCopyname(const CQVXStringArray& list) {
        m_Copies.insert(m_Copies.end(), list.begin(), list.end());
    }
    void AddCopyFilename(const std::string& s) { AddCopyname(s); }
    void AddCopyFilename(const CQVXStringArray& list) { AddCopyname(list); }
    // Replaces entry i (invalid-argument exception when it does not exist).
    void SetCopyname(int i, const std::string& s);
    void SetCopyname(const CQVXStringArray& list) { m_Copies = list; }
    void SetCopyFilename(int i, const std::string& s) { SetCopyname(i, s); }
    void SetCopyFilename(const CQVXStringArray& list) { SetCopyname(list); }
    std::string GetCopy(int i) const;
    int GetCopyCount() const { return m_Copies.GetSize(); }
    const CQVXStringArray& GetCopies() const { return m_Copies; }
    void RemoveAllCopy() { m_Copies.clear(); }

    // Texts without regard to case, copies under CQVXStringArray::CompareNoCase.
    bool operator==(const CQVXCsvToCopyStringData& other) const;

    // Version, user name, file name, kind, copies.
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_strKind;
    std::string m_strUserName;
    std::string m_strFileName;
    CQVXStringArray m_Copies;
};

class CQVXCsvToCopyStringDataArray : public QVXRowArrayObject<CQVXCsvToCopyStringData> {
    QVX_DECLARE_SERIAL(CQVXCsvToCopyStringDataArray, platform::archive::Object, 1)
};
