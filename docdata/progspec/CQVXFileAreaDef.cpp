// One record description of a file and its archive form.
#include "docdata/progspec/CQVXFileAreaDef.h"

CQVXFileAreaDef::CQVXFileAreaDef() = default;
CQVXFileAreaDef::~CQVXFileAreaDef() = default;

void CQVXFileAreaDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strCopyName, m_strCopyFileName);
    QVXSerializeList(ar, ItemList);
}
