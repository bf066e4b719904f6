// The screen definition list (320010): one row per screen definition with
// its format and size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

// Collects the screen definitions of one list document with their raw format code and size.
// AddData opens a row and the setters after it fill that row, so it must be called before them.
// IsFind looks up the key set by SetBaseName, which is separate from the screen name set by
// SetDefName. Serialize and OutputIt then work on the rows as they stand.
struct tagListDispData {
    std::string BaseName;  // key of the definition, for IsFind only
    std::string FileName;
    std::string DefName;
    uint8_t DefType = 0;     // 0 free format, 64 voucher format
    // Both sizes start at 0, and OutputIt shows 0xFFFF as 0 too, so the written list doesn't
    // distinguish an unset size from a zero one.
    uint16_t SizeFirst = 0;  // 0xFFFF: not set
    uint16_t SizeSecond = 0;
    std::string Alias;
};

class CQVXListDocDisp : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocDisp, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXListDocDisp();
    ~CQVXListDocDisp() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    virtual int IsFind(const std::string& key) const {
        return m_Rows.Contains(&tagListDispData::BaseName, key);
    }
    virtual int AddData() { return m_Rows.Add(); }
    virtual void SetBaseName(const std::string& s) { m_Rows.Set(&tagListDispData::BaseName, s); }
    virtual void SetFileName(const std::string& s) { m_Rows.Set(&tagListDispData::FileName, s); }
    virtual void SetDefName(const std::string& s) { m_Rows.Set(&tagListDispData::DefName, s); }
    // Keeps the code unchecked; one that FormatText doesn't know shows as an empty cell.
    virtual void SetDefType(uint8_t type) { m_Rows.Set(&tagListDispData::DefType, type); }
    virtual void SetSize(uint16_t first, uint16_t second);
    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }
    virtual void SetAlias(const std::string& s) { m_Rows.Set(&tagListDispData::Alias, s); }

    const std::vector<tagListDispData>& GetRows() const { return m_Rows.Rows(); }

private:
    QVXListRows<tagListDispData> m_Rows;
};
