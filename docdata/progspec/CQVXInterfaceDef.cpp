// The interface of one program entry and its archive form.
#include "docdata/progspec/CQVXInterfaceDef.h"

CQVXInterfaceDef::CQVXInterfaceDef() = default;

CQVXInterfaceDef::~CQVXInterfaceDef() {
    FlexComment.Free();
}

void CQVXInterfaceDef::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strProgName << m_byAttrbute << m_byLinkType << m_strProgNameJpn;
    } else {
        QVXCheckVersion(QVXReadVersion(ar), {1}, {});
        ar >> m_strProgName >> m_byAttrbute >> m_byLinkType >> m_strProgNameJpn;
    }
    FlexComment.Serialize(ar);
    QVXSerializeList(ar, ParamList);
    QVXSerializeList(ar, ReturnList);
    QVXSerializeList(ar, SubEntryList);
}
