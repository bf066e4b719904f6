// One COBOL data item and its archive forms.
#include "docdata/progspec/CQVXDataItem.h"

#include "docdata/progspec/QVXProgStrings.h"
#include "platform/archive/collections.h"

// Moves a COBOL data item to and from an archive and turns its usage and encoding codes into
// display text. Storing writes the version and then one fixed field order; loading reads that same
// order and lets the version decide the width or presence of some fields. The two text methods
// depend on the item's codes alone, so they work alike on loaded items and on items filled through
// the setters.
CQVXDataItem::CQVXDataItem() = default;
CQVXDataItem::~CQVXDataItem() = default;

void CQVXDataItem::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        // Usage and key type are ints in memory but take 16 bits here, so a value must lie between
        // 0 and 65535 to come back unchanged. A change of order or width needs the same change in
        // the loading branch and a new version.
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
    // Versions 1 to 3 all hold the offset as an unsigned 16-bit value; a negative offset or one
    // above 65535 needs version 4.
    m_nOffset = version >= 4 ? ar.ReadLong() : ar.ReadWord();
    m_nKeyType = ar.ReadWord();
    ar >> m_dwProperty >> m_dwDataType >> m_wLevel;
    m_nOffsetBit = ar.ReadLong();
    ar >> m_byItemClause >> m_strRedefineData >> m_strRedefineDataJpn >> m_strTypeDataName >>
        m_strTypeDataNameJpn >> m_strClassData >> m_strCommentRecName >> m_strDataNameJpn;
    // In versions 1 and 2 the next bytes already belong to DetailList, so reading an encoding
    // there would shift the rest of the archive.
    m_dwEncoding = version >= 3 ? ar.ReadDWord() : 0;
    platform::archive::SerializeStringArray(ar, DetailList);
}

std::string CQVXDataItem::GetUsageString() const {
    int id = 0;
    switch (m_nUsage) {
        case KTA_USAGE_BINARY: id = QVX_IDS_USAGE_BINARY; break;
        case KTA_USAGE_COMP: id = QVX_IDS_USAGE_COMP; break;
        case KTA_USAGE_COMP1: id = QVX_IDS_USAGE_COMP1; break;
        case KTA_USAGE_COMP2: id = QVX_IDS_USAGE_COMP2; break;
        case KTA_USAGE_COMP3: id = QVX_IDS_USAGE_COMP3; break;
        case KTA_USAGE_DISPLAY: id = QVX_IDS_USAGE_DISPLAY; break;
        case KTA_USAGE_INDEX: id = QVX_IDS_USAGE_INDEX; break;
        case KTA_USAGE_PACKED: id = QVX_IDS_USAGE_PACKED; break;
        case KTA_USAGE_BIT: id = QVX_IDS_USAGE_BIT; break;
        case KTA_USAGE_POINTER: id = QVX_IDS_USAGE_POINTER; break;
        case KTA_USAGE_DISPLAY1: id = QVX_IDS_USAGE_DISPLAY1; break;
        case KTA_USAGE_COMP5: id = QVX_IDS_USAGE_COMP5; break;
        case KTA_USAGE_OBJECT: id = QVX_IDS_USAGE_OBJREF; break;
        case KTA_USAGE_BINARYCHAR:
        case KTA_USAGE_BINARYSHORT:
        case KTA_USAGE_BINARYLONG:
        case KTA_USAGE_BINARYDOUBLE:
            // Needs the four binary codes and their string ids to run consecutively in the same
            // order: a code 2 above KTA_USAGE_BINARYCHAR gives QVX_IDS_USAGE_BINARY_CHAR + 2.
            id = QVX_IDS_USAGE_BINARY_CHAR + (m_nUsage - KTA_USAGE_BINARYCHAR);
            break;
        default: return {};
    }
    return QVXProgString(id);
}

std::string CQVXDataItem::GetEncodeString() const {
    switch (m_dwEncoding) {
        case KTA_ENC_LATIN9: return QVXProgString(28910);
        case KTA_ENC_LATIN1: return QVXProgString(28909);
        case KTA_ENC_ACP: return QVXProgString(28908);
        case KTA_ENC_UTF8: return QVXProgString(28907);
        case KTA_ENC_SJIS: return QVXProgString(28906);
        case KTA_ENC_UTF32BE: return QVXProgString(28915);
        case KTA_ENC_UTF32LE: return QVXProgString(28914);
        case KTA_ENC_UTF16BE: return QVXProgString(28913);
        case KTA_ENC_UTF16LE: return QVXProgString(28912);
        case KTA_ENC_NATIONAL_SJIS: return QVXProgString(28911);
        default: return {};
    }
}
