// The interface of one program entry and its archive form.
#include "docdata/progspec/CQVXInterfaceDef.h"

CQVXInterfaceDef::CQVXInterfaceDef() = default;

CQVXInterfaceDef::~CQVXInterfaceDef() {
    FlexComment.Free();
}

void CQVXInterfaceDef::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1});
    QVXSerializeFields(ar, m_strProgName, m_byAttrbute, m_byLinkType, m_strProgNameJpn);
    FlexComment.Serialize(ar);
    QVXSerializeList(ar, ParamList);
    QVXSerializeList(ar, ReturnList);
    QVXSerializeList(ar, SubEntryList);
}
