// One record description of a file and its archive form.
#include "docdata/progspec/CQVXFileAreaDef.h"

CQVXFileAreaDef::CQVXFileAreaDef() = default;
CQVXFileAreaDef::~CQVXFileAreaDef() = default;

void CQVXFileAreaDef::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strCopyName << m_strCopyFileName;
    } else {
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
        ar >> m_strCopyName >> m_strCopyFileName;
    }
    QVXSerializeList(ar, ItemList);
}
