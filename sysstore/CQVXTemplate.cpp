// Templates: one layout since the first schema.
#include "sysstore/CQVXTemplate.h"

// Stores or loads the seven template fields in one order that both branches must share. Loading
// takes the schema first and accepts 4020 and 1.
void CQVXTemplate::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_TemplateNo << m_TemplateFile << m_TemplateName << m_TemplateType << m_UseDoc << m_Default
           << m_OutType;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_TemplateNo >> m_TemplateFile >> m_TemplateName >> m_TemplateType >> m_UseDoc >> m_Default >>
        m_OutType;
}
