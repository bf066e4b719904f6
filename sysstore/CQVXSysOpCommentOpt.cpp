// Comment options; files of the first schema carry none, the defaults stay.
#include "sysstore/CQVXSysOpCommentOpt.h"

void CQVXSysOpCommentOpt::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_HFRuleFile << m_BodyRuleFile << m_TabSize << m_LineCommentFlag;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema == 1 || schema == platform::archive::Archive::kNoSchema) return;
    if (schema != 4030) ThrowBadSchema(ar);
    ar >> m_HFRuleFile >> m_BodyRuleFile >> m_TabSize >> m_LineCommentFlag;
}
