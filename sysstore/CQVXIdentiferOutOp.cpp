// Identifier resolutions: the stored key keeps its original joined form.
#include "sysstore/CQVXIdentiferOutOp.h"

std::string CQVXIdentiferOutOp::MakeKeyName(const std::string& program, const std::string& identifier) {
    return std::to_string(program.size()) + ":" + program + identifier;
}

void CQVXIdentiferOutOp::SetKeyName(const std::string& program, const std::string& identifier) {
    m_KeyName = MakeKeyName(program, identifier);
    m_StoredKeyName = program + identifier;
    Ok();
}

void CQVXIdentiferOutOp::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_StoredKeyName << m_ProgramName << m_IdentName << m_SubPrgName;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema == 1 || schema == 4020) return;
    if (schema != 5010) ThrowBadSchema(ar);
    ar >> m_StoredKeyName >> m_ProgramName >> m_IdentName >> m_SubPrgName;
    // The pair is recovered from the two names stored beside the joined key;
    // a key that was not built from them is kept whole as the program part.
    if (m_StoredKeyName == m_ProgramName + m_IdentName)
        m_KeyName = MakeKeyName(m_ProgramName, m_IdentName);
    else
        m_KeyName = MakeKeyName(m_StoredKeyName, {});
}
