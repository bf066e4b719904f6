// Office type: only schema 5080 carries a value; other schemas leave 0.
#include "sysstore/CQVXOutOpOfficeType.h"

void CQVXOutOpOfficeType::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_OfficeType;
        return;
    }
    if (TakeSchema(ar) == 5080) ar >> m_OfficeType;
}
