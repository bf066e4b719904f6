// One data area of a copy library and its archive forms.
#include "docdata/progspec/CQVXDataAreaDef.h"

CQVXDataAreaDef::CQVXDataAreaDef() = default;
CQVXDataAreaDef::~CQVXDataAreaDef() = default;

void CQVXDataAreaDef::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_byAreaType << m_dwParentLength;
    } else {
        // Version 1 held the parent length in a WORD.
        const uint32_t version = QVXReadVersion(ar);
        QVXCheckVersion(version, {1, 2}, {});
        ar >> m_byAreaType;
        m_dwParentLength = version == 1 ? ar.ReadWord() : ar.ReadDWord();
    }
    QVXSerializeList(ar, ItemList);
}
