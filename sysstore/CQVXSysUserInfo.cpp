// User information: one layout since the first schema.
#include "sysstore/CQVXSysUserInfo.h"

void CQVXSysUserInfo::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_DocKeyword << m_Value << m_User;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_DocKeyword >> m_Value >> m_User;
}
