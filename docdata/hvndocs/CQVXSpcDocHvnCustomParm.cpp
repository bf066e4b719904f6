// One parameter of a custom member of a GUI-COBOL form.
#include "docdata/hvndocs/CQVXSpcDocHvnCustomParm.h"

#include "docdata/hvndocs/QVXHvnElementArchive.h"
#include "guiproj/CQVXHvnCustomParamDef.h"

// Copies name, type and kind of one parameter out of its definition, archives them and gives them
// out together.
CQVXSpcDocHvnCustomParm::CQVXSpcDocHvnCustomParm() = default;
CQVXSpcDocHvnCustomParm::~CQVXSpcDocHvnCustomParm() = default;

void CQVXSpcDocHvnCustomParm::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {4020});
    qvhvndoc::SerializeNameAndTwo(ar, m_strParamName, m_nVarType, m_nParamType);
}

void CQVXSpcDocHvnCustomParm::SetCustomParmInfo(const CQVXHvnCustomParamDef* def) {
    if (!def) return;
    m_strParamName = def->GetParamName();
    // Keeps the low byte only: 0x4008 is stored as 8, so flags in the higher bits are lost here.
    m_nVarType = static_cast<int32_t>(def->GetVarType() & 0xFF);
    m_nParamType = def->GetParamType();
}

void CQVXSpcDocHvnCustomParm::GetParmInfo(std::string* name, long* varType, int* paramType) const {
    // Null outputs are skipped, so a caller can ask for a single value.
    if (name) *name = m_strParamName;
    if (varType) *varType = m_nVarType;
    if (paramType) *paramType = m_nParamType;
}
