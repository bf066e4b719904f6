// Common resource sets; the first schema had no extraction flag.
#include "sysstore/CQVXSysOpComSourceSet.h"

void CQVXSysOpComSourceSet::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_SetFlag << m_HowtoFlag << m_Folder << m_WildCard << m_ExtractFlag;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_SetFlag >> m_HowtoFlag >> m_Folder >> m_WildCard;
    if (schema == 4020) ar >> m_ExtractFlag;
}
