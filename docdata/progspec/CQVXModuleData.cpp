// One node of a module structure and its archive forms.
#include "docdata/progspec/CQVXModuleData.h"

#include "docdata/progspec/QVXProgStrings.h"

CQVXModuleData::CQVXModuleData() = default;

CQVXModuleData::~CQVXModuleData() {
    FlexComment.Free();
}

std::string CQVXModuleData::GetLinkType() const {
    switch (m_byLinkType) {
        case 1: return QVXProgString(QVX_IDS_LINK_COBOL);
        case 2: return QVXProgString(QVX_IDS_LINK_C);
        case 3: return QVXProgString(QVX_IDS_LINK_PASCAL);
        case 4: return QVXProgString(QVX_IDS_LINK_STDCALL);
        default: return {};
    }
}

void CQVXModuleData::Serialize(platform::archive::Archive& ar) {
    uint32_t version = 0;
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        version = QVXGetVersion();
    } else {
        version = QVXReadVersion(ar);
        QVXCheckVersion(version, {1, 2}, {});
    }
    QVXSerializeTreeNode(ar, version, m_nLevel, m_nSymbol, m_strProgName, m_strMainEntName, m_byLinkType,
                         m_nDupMark, m_strProgNameJpn, FlexComment);
}

void QVXSerializeTreeNode(platform::archive::Archive& ar, uint32_t version, int& level, int& symbol,
                          std::string& name, std::string& second, uint8_t& byteField, int& number,
                          std::string& jpn, CQVXFlexComment& comment) {
    if (ar.IsStoring()) {
        if (version >= 2)
            ar << static_cast<int32_t>(level);
        else
            ar << static_cast<uint16_t>(level);
        ar << static_cast<uint16_t>(symbol) << name << second << byteField << static_cast<int32_t>(number)
           << jpn;
    } else {
        level = version >= 2 ? ar.ReadLong() : ar.ReadWord();
        symbol = ar.ReadWord();
        ar >> name >> second >> byteField;
        number = ar.ReadLong();
        ar >> jpn;
    }
    comment.Serialize(ar);
}
