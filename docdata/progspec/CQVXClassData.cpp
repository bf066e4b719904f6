// One entry of an inheritance listing and its archive forms.
#include "docdata/progspec/CQVXClassData.h"

CQVXClassData::CQVXClassData() = default;
CQVXClassData::~CQVXClassData() = default;

void CQVXClassData::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << static_cast<int32_t>(m_nLevel) << m_strClassName;
        return;
    }
    // Version 1 held the depth in a WORD.
    const uint32_t version = QVXReadVersion(ar);
    QVXCheckVersion(version, {1, 2}, {});
    m_nLevel = version == 1 ? ar.ReadWord() : ar.ReadLong();
    ar >> m_strClassName;
}
