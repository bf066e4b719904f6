// Name flags: one layout since the first schema.
#include "sysstore/CQVXOutOpName.h"

void CQVXOutOpName::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_FullPathFlag << m_CopyNameFlag;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_FullPathFlag >> m_CopyNameFlag;
}
