// One common script of a GUI-COBOL form.
#include "docdata/hvndocs/CQVXSpcDocHvnComScript.h"

#include "docdata/hvndocs/QVXHvnElementArchive.h"
#include "guiproj/CQVXHvnCommonScriptDef.h"

// Copies the name and PB flag of one common script definition, adds the caller's new flag and
// archives the three values.
CQVXSpcDocHvnComScript::CQVXSpcDocHvnComScript() = default;
CQVXSpcDocHvnComScript::~CQVXSpcDocHvnComScript() = default;

void CQVXSpcDocHvnComScript::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {4020});
    qvhvndoc::SerializeNameAndTwo(ar, m_strScriptName, m_nIsNew, m_nPBFlag);
}

void CQVXSpcDocHvnComScript::SetCommonScriptInfo(const CQVXHvnCommonScriptDef* def, int isNew) {
    // A null definition leaves the object as it was, and isNew is not taken over either.
    if (!def) return;
    m_strScriptName = def->GetCommonScriptName();
    m_nIsNew = isNew;
    m_nPBFlag = def->GetPBFlg();
}
