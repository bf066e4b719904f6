// One COBOL data item and its archive forms.
#include "docdata/progspec/CQVXDataItem.h"

#include "docdata/progspec/QVXProgStrings.h"
#include "platform/archive/collections.h"

CQVXDataItem::CQVXDataItem() = default;
CQVXDataItem::~CQVXDataItem() = default;

void CQVXDataItem::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_wLevelNum << m_strDataName << m_strPicture << static_cast<uint16_t>(m_nUsage) << m_dwOccurs
           << m_dwLength << static_cast<int32_t>(m_nOffset) << static_cast<uint16_t>(m_nKeyType)
           << m_dwProperty << m_dwDataType << m_wLevel << static_cast<int32_t>(m_nOffsetBit) << m_byItemClause
           << m_strRedefineData << m_strRedefineDataJpn << m_strTypeDataName << m_strTypeDataNameJpn
           << m_strClassData << m_strCommentRecName << m_strDataNameJpn << m_dwEncoding;
        platform::archive::SerializeStringArray(ar, DetailList);
        return;
    }
    // 1: length as a WORD, no encoding; 2: no encoding; 3: offset as a WORD.
    const uint32_t version = QVXReadVersion(ar);
    QVXCheckVersion(version, {1, 2, 3, 4}, {});
    ar >> m_wLevelNum >> m_strDataName >> m_strPicture;
    m_nUsage = ar.ReadWord();
    m_dwOccurs = ar.ReadDWord();
    m_dwLength = version == 1 ? ar.ReadWord() : ar.ReadDWord();
    m_nOffset = version >= 4 ? ar.ReadLong() : ar.ReadWord();
    m_nKeyType = ar.ReadWord();
    ar >> m_dwProperty >> m_dwDataType >> m_wLevel;
    m_nOffsetBit = ar.ReadLong();
    ar >> m_byItemClause >> m_strRedefineData >> m_strRedefineDataJpn >> m_strTypeDataName >>
        m_strTypeDataNameJpn >> m_strClassData >> m_strCommentRecName >> m_strDataNameJpn;
    m_dwEncoding = version >= 3 ? ar.ReadDWord() : 0;
    platform::archive::SerializeStringArray(ar, DetailList);
}

std::string CQVXDataItem::GetUsageString() const {
    int id = 0;
    switch (m_nUsage) {
        case 1: id = QVX_IDS_USAGE_BINARY; break;
        case 2: id = QVX_IDS_USAGE_COMP; break;
        case 3: id = QVX_IDS_USAGE_COMP1; break;
        case 4: id = QVX_IDS_USAGE_COMP2; break;
        case 5: id = QVX_IDS_USAGE_COMP3; break;
        case 7: id = QVX_IDS_USAGE_DISPLAY; break;
        case 8: id = QVX_IDS_USAGE_INDEX; break;
        case 9: id = QVX_IDS_USAGE_PACKED; break;
        case 10: id = QVX_IDS_USAGE_BIT; break;
        case 11: id = QVX_IDS_USAGE_POINTER; break;
        case 14: id = QVX_IDS_USAGE_DISPLAY1; break;
        case 15: id = QVX_IDS_USAGE_COMP5; break;
        case 17: id = QVX_IDS_USAGE_OBJREF; break;
        case 19:
        case 20:
        case 21:
        case 22: id = QVX_IDS_USAGE_BINARY_CHAR + (m_nUsage - 19); break;
        default: return {};
    }
    return QVXProgString(id);
}

std::string CQVXDataItem::GetEncodeString() const {
    switch (m_dwEncoding) {
        case 0x0008: return QVXProgString(28910);
        case 0x0010: return QVXProgString(28909);
        case 0x0020: return QVXProgString(28908);
        case 0x0040: return QVXProgString(28907);
        case 0x0080: return QVXProgString(28906);
        case 0x0800: return QVXProgString(28915);
        case 0x1000: return QVXProgString(28914);
        case 0x2000: return QVXProgString(28913);
        case 0x4000: return QVXProgString(28912);
        case 0x8000: return QVXProgString(28911);
        default: return {};
    }
}
