// A custom member of a form with its parameters and the place of its
// custom-method script.
#pragma once

#include <list>
#include <string>

#include "guiproj/CQVXHvnCustomParamDef.h"

// Keeps a custom member's attributes and parameters as plain values, next to the span of its
// script. ExtractHvnCustom fills the attributes and parameters through the two private steps; the
// form's procedure pass runs later and finds the member by its name. A pointer taken from
// GetParamList is valid no longer than the member.
class CQVXHvnCustomDef : public CQVXHvnCommon {
public:
    CQVXHvnCustomDef() = default;
    ~CQVXHvnCustomDef() override;

    std::string GetCustomName() const { return m_strCustomName; }
    void SetCustomName(const char* name) { m_strCustomName = name ? name : ""; }
    long GetVarType() const { return m_lVarType; }
    void SetVarType(long vt) { m_lVarType = vt; }
    std::string GetDetails() const { return m_strDetails; }
    void SetDetails(const char* details) { m_strDetails = details ? details : ""; }
    long GetlListStartPos() const { return m_lListStartPos; }
    void SetlListStartPos(long pos) { m_lListStartPos = pos; }
    long GetlListEndPos() const { return m_lListEndPos; }
    void SetlListEndPos(long pos) { m_lListEndPos = pos; }
    std::string GetHalName() const { return m_strHalName; }
    void SetHalName(const std::string& name) { m_strHalName = name; }
    const std::list<CQVXHvnCustomParamDef*>& GetParamList() const { return m_lstParam; }

    int ExtractHvnCustom(CQVXHvnCommonFunc* run);

    // First parameter first; owned.
    std::list<CQVXHvnCustomParamDef*> m_lstParam;

private:
    int SetCustomInfo(const CQVXHvnObjectUnitInfo& list);
    int SetCustomParmInfo(CQVXHvnCommonFunc* run);

    std::string m_strCustomName;
    long m_lVarType = 0;
    std::string m_strDetails;
    // Comes from the property list and only steers the reading of parameters; it does not follow
    // later changes to m_lstParam.
    int m_nParamCount = 0;
    long m_lListStartPos = 0;
    long m_lListEndPos = 0;
    std::string m_strHalName;
};
