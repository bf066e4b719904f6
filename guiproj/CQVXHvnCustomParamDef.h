// One parameter of a custom member.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

class CQVXHvnCustomParamDef : public CQVXHvnCommon {
public:
    std::string GetParamName() const { return m_strParamName; }
    void SetParamName(const char* name) { m_strParamName = name ? name : ""; }
    long GetVarType() const { return m_lVarType; }
    void SetVarType(long vt) { m_lVarType = vt; }
    int GetParamType() const { return m_nParamType; }
    void SetParamType(int type) { m_nParamType = type; }

    // Reads parameter number p (from 0) of the placed member's builder object.
    int ExtractHvnCustomParm(CQVXHvnCommonFunc* run, int p);

private:
    int SetCustomParamInfo(const CQVXHvnObjectUnitInfo& list);

    std::string m_strParamName;
    long m_lVarType = 0;
    int m_nParamType = 0;
};
