// One user of a cross-referenced item (a program or a class method) with its
// places of definition and use.
#pragma once

#include <string>

#include "comment/flexcomment/QVXInlineVersion.h"
#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/archive.h"
#include "writers/QVXRowArrayObject.h"

// Holds one user of a cross-referenced item as four texts and two lists of places. The first text
// serves as program name or class name, through two pairs of accessors. Rows of this type sit in
// the result list of a CQVXCsvItemStringData, and the CSV writer turns the texts and the first
// definition place into fixed columns. The use places are the values it spreads over lines or
// columns.
class CQVXCsvResultStringData : public platform::archive::Object, public QVXInlineVersion<1> {
    QVX_DECLARE_SERIAL(CQVXCsvResultStringData, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXCsvResultStringData() = default;
    CQVXCsvResultStringData(const CQVXCsvResultStringData&) = default;
    CQVXCsvResultStringData& operator=(const CQVXCsvResultStringData&) = default;

    void InitData();

    std::string GetProgName() const { return m_strUserName; }
    std::string GetClassNameA() const { return m_strUserName; }
    void SetProgName(const std::string& s) { m_strUserName = s; }
    void SetClassName(const std::string& s) { m_strUserName = s; }
    std::string GetMethodName() const { return m_strMethodName; }
    void SetMethodName(const std::string& s) { m_strMethodName = s; }
    std::string GetPropertyName() const { return m_strPropertyName; }
    void SetPropertyName(const std::string& s) { m_strPropertyName = s; }
    std::string GetMethodKind() const { return m_strMethodKind; }
    void SetMethodKind(const std::string& s) { m_strMethodKind = s; }

    const CQVXStringArray& GetDefineLine() const { return m_DefineLines; }
    int GetDefineLineCount() const { return m_DefineLines.GetSize(); }
    void AddDefineLine(const std::string& place) { m_DefineLines.Add(place); }
    // Replaces the whole list, while AddDefineLine adds to it.
    void SetDefintLine(const CQVXStringArray& places) { m_DefineLines = places; }
    void RemoveDefineLines() { m_DefineLines.clear(); }

    const CQVXStringArray& GetUseLine() const { return m_UseLines; }
    int GetUseLineCount() const { return m_UseLines.GetSize(); }
    void AddUseLine(const std::string& place) { m_UseLines.Add(place); }
    void SetUseLine(const CQVXStringArray& places) { m_UseLines = places; }
    void RemoveUseLines() { m_UseLines.clear(); }

    // Texts without regard to case, place lists under CQVXStringArray::Compare.
    bool operator==(const CQVXCsvResultStringData& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_strUserName;
    std::string m_strMethodName;
    std::string m_strPropertyName;
    std::string m_strMethodKind;
    // The CSV writer prints the first entry of this list; with no entry the column stays empty.
    CQVXStringArray m_DefineLines;
    // In the normal form with places, each entry gives a line of its own, so a user with an empty
    // list gives none.
    CQVXStringArray m_UseLines;
};

class CQVXCsvResultStringDataArray : public QVXRowArrayObject<CQVXCsvResultStringData> {
    QVX_DECLARE_SERIAL(CQVXCsvResultStringDataArray, platform::archive::Object, 1)
};
