// Conversion rules; the first schema stored none of their fields.
#include "sysstore/CQVXOpConvertRule.h"

// Stores and loads one conversion rule.
void CQVXOpConvertRule::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_ObjType << m_ConvMethodflg << m_ComCharnum << m_ConvCharnum << m_DelimChar << m_DelimCharFlag;
        return;
    }
    int schema = TakeSchema(ar);
    // Neither case has fields to read, so the object keeps its current values, in a new one those
    // of the constructor.
    if (schema == 1 || schema == platform::archive::Archive::kNoSchema) return;
    if (schema != 4040) ThrowBadSchema(ar);
    ar >> m_ObjType >> m_ConvMethodflg >> m_ComCharnum >> m_ConvCharnum >> m_DelimChar >> m_DelimCharFlag;
}
