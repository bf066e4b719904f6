// Language flags: one layout since the first schema.
#include "sysstore/CQVXOutOpLanguage.h"

void CQVXOutOpLanguage::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_CobolFlag << m_OcobolFlag << m_TargetFlag;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_CobolFlag >> m_OcobolFlag >> m_TargetFlag;
}
