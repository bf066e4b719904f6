// One COBOL data item of a data description, the element of the item lists
// of the data area, file area, record layout, interface and class documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/base/QVXDocArchive.h"
#include "outside/kcanalysis/include/kcanalysis.h"
#include "platform/archive/archive.h"

// Holds the attributes of a data item as plain values that a producer sets one by one and that
// documents read back or archive as a whole. The setters check nothing and keep no fields in step,
// so the caller has to supply values that fit together. Numeric fields start at 0 and texts empty,
// which makes a default-constructed item ready for loading. The usage and encoding texts are
// looked up from the stored codes on request and are not archived.
class CQVXDataItem : public platform::archive::Object {
    // Version 4 stores the offset in 4 bytes; 1 to 3 are still read.
    QVX_DECLARE_SERIAL(CQVXDataItem, platform::archive::Object, 4 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    // Property flag of a data item declared with the PROPERTY clause.
    static constexpr uint32_t kPropertyClause = KTA_CL2_PROPERTY;

    CQVXDataItem();
    ~CQVXDataItem() override;

    // Loading overwrites the fields with those of the archive, whatever their version; a field
    // that an old version lacks is set to 0 and does not keep its former value.
    void Serialize(platform::archive::Archive& ar) override;

    uint16_t GetLevelNum() const { return m_wLevelNum; }
    void SetLevelNum(uint16_t v) { m_wLevelNum = v; }
    std::string GetDataName() const { return m_strDataName; }
    void SetDataName(const std::string& s) { m_strDataName = s; }
    std::string GetPicture() const { return m_strPicture; }
    void SetPicture(const std::string& s) { m_strPicture = s; }
    // Holds a KTA_USAGE code. GetUsageString compares against those codes and returns an empty
    // string for any other value.
    int GetUsage() const { return m_nUsage; }
    void SetUsage(int v) { m_nUsage = v; }
    uint32_t GetEncoding() const { return m_dwEncoding; }
    void SetEncoding(uint32_t v) { m_dwEncoding = v; }
    uint32_t GetOccurs() const { return m_dwOccurs; }
    void SetOccurs(uint32_t v) { m_dwOccurs = v; }
    uint32_t GetLength() const { return m_dwLength; }
    void SetLength(uint32_t v) { m_dwLength = v; }
    int GetOffset() const { return m_nOffset; }
    void SetOffset(int v) { m_nOffset = v; }
    int GetKeyType() const { return m_nKeyType; }
    void SetKeyType(int v) { m_nKeyType = v; }
    uint32_t GetProperty() const { return m_dwProperty; }
    void SetProperty(uint32_t v) { m_dwProperty = v; }
    uint32_t GetDataType() const { return m_dwDataType; }
    void SetDataType(uint32_t v) { m_dwDataType = v; }
    uint16_t GetLevel() const { return m_wLevel; }
    void SetLevel(uint16_t v) { m_wLevel = v; }
    int GetOffsetBit() const { return m_nOffsetBit; }
    void SetOffsetBit(int v) { m_nOffsetBit = v; }
    uint8_t GetItemClause() const { return m_byItemClause; }
    void SetItemClause(uint8_t v) { m_byItemClause = v; }
    std::string GetRedefineData() const { return m_strRedefineData; }
    void SetRedefineData(const std::string& s) { m_strRedefineData = s; }
    std::string GetRedefineDataJpn() const { return m_strRedefineDataJpn; }
    void SetRedefineDataJpn(const std::string& s) { m_strRedefineDataJpn = s; }
    std::string GetTypeDataName() const { return m_strTypeDataName; }
    void SetTypeDataName(const std::string& s) { m_strTypeDataName = s; }
    std::string GetTypeDataNameJpn() const { return m_strTypeDataNameJpn; }
    void SetTypeDataNameJpn(const std::string& s) { m_strTypeDataNameJpn = s; }
    std::string GetClassData() const { return m_strClassData; }
    void SetClassData(const std::string& s) { m_strClassData = s; }
    std::string GetCommentRecName() const { return m_strCommentRecName; }
    void SetCommentRecName(const std::string& s) { m_strCommentRecName = s; }
    std::string GetDataNameJpn() const { return m_strDataNameJpn; }
    void SetDataNameJpn(const std::string& s) { m_strDataNameJpn = s; }
    // Another name for GetDataNameJpn: both pairs of accessors share one member, so setting the
    // comment name replaces the Japanese name and the other way round.
    std::string GetCommentDataName() const { return m_strDataNameJpn; }
    void SetCommentDataName(const std::string& s) { m_strDataNameJpn = s; }

    // The texts of the usage and encoding codes; empty for codes without one.
    std::string GetUsageString() const;
    std::string GetEncodeString() const;

    // Detail texts of the further clauses, in the order the extractor added them.
    std::vector<std::string> DetailList;

private:
    uint16_t m_wLevelNum = 0;
    std::string m_strDataName;
    std::string m_strPicture;
    // An int in memory but 16 bits in the archive, as is m_nKeyType; keep both between 0 and
    // 65535.
    int m_nUsage = 0;
    // A KTA_ENC code; items loaded from archive versions 1 and 2 have 0 here.
    uint32_t m_dwEncoding = 0;
    uint32_t m_dwOccurs = 0;
    uint32_t m_dwLength = 0;
    // Signed, and archived with its sign since version 4; older archives give values from 0 to
    // 65535.
    int m_nOffset = 0;
    int m_nKeyType = 0;
    uint32_t m_dwProperty = 0;
    uint32_t m_dwDataType = 0;
    // Kept and archived apart from m_wLevelNum; neither is derived from the other, so both have to
    // be set.
    uint16_t m_wLevel = 0;
    int m_nOffsetBit = 0;
    uint8_t m_byItemClause = 0;
    std::string m_strRedefineData;
    std::string m_strRedefineDataJpn;
    std::string m_strTypeDataName;
    std::string m_strTypeDataNameJpn;
    std::string m_strClassData;
    std::string m_strCommentRecName;
    // Serves both the Jpn and the Comment accessors of the data name and is archived once.
    std::string m_strDataNameJpn;
};
