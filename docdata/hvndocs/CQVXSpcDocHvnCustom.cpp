// One custom member of a GUI-COBOL form.
#include "docdata/hvndocs/CQVXSpcDocHvnCustom.h"

#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnCustomParamDef.h"
#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"

// Copies a custom member and its parameters from the project reader and archives them, parameters
// last. SetCustomInfo appends parameters without clearing the list, so a second fill would add to
// the first.
CQVXSpcDocHvnCustom::CQVXSpcDocHvnCustom() = default;
CQVXSpcDocHvnCustom::~CQVXSpcDocHvnCustom() = default;

void CQVXSpcDocHvnCustom::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {4020});
    QVXSerializeFields(ar, m_strCustomName, m_nVarType, m_strDetails);
    platform::archive::SerializeObjectArray(ar, m_arrParameters);
}

void CQVXSpcDocHvnCustom::SetCustomInfo(const CQVXHvnCustomDef* def) {
    if (!def) return;
    m_strCustomName = def->GetCustomName();
    m_nVarType = static_cast<int32_t>(def->GetVarType());
    m_strDetails = def->GetDetails();
    for (const CQVXHvnCustomParamDef* p : def->GetParamList()) {
        auto parm = std::make_unique<CQVXSpcDocHvnCustomParm>();
        // A null parameter definition leaves parm at its defaults but still takes a slot, which
        // keeps the numbering of the source list.
        parm->SetCustomParmInfo(p);
        m_arrParameters.push_back(std::move(parm));
    }
}

void CQVXSpcDocHvnCustom::GetParmInfo(int n, std::string* name, long* varType, int* paramType) const {
    // With two parameters, 1 and 2 are accepted and read slots 0 and 1.
    if (n < 1 || n > GetParmCount()) throw platform::InvalidArgException();
    if (const CQVXSpcDocHvnCustomParm* p = m_arrParameters[n - 1].get()) {
        p->GetParmInfo(name, varType, paramType);
        return;
    }
    if (name) name->clear();
    if (varType) *varType = 0;
    if (paramType) *paramType = 0;
}
