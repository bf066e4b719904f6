// A module of a project: its properties and its forms by name.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

// Holds what extraction learns about one module, while the forms are filed below it through the
// base class. ExtractHvnModule runs SetModuleInfo before SetFormInfo, and the string setters turn
// a null pointer into an empty string.
class CQVXHvnModuleDef : public CQVXHvnCommon {
public:
    std::string GetModName() const { return m_strModName; }
    void SetModName(const char* name) { m_strModName = name ? name : ""; }
    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    int GetMajorVersion() const { return m_nMajorVersion; }
    void SetMajorVersion(int v) { m_nMajorVersion = v; }
    int GetMinorVersion() const { return m_nMinorVersion; }
    void SetMinorVersion(int v) { m_nMinorVersion = v; }
    std::string GetDescription() const { return m_strDescription; }
    void SetDescription(const char* text) { m_strDescription = text ? text : ""; }

    // Reads a placed module and its forms.
    int ExtractHvnModule(CQVXHvnCommonFunc* run);

private:
    // Gives CQVXHvnHLVDef access to the private fields and to the single extraction steps.
    friend class CQVXHvnHLVDef;
    int SetModuleInfo(const CQVXHvnObjectUnitInfo& list);
    int SetFormInfo(CQVXHvnCommonFunc* run);

    std::string m_strModName;
    // Handed to every form's extraction, so it must be set before SetFormInfo runs.
    int m_nType = 0;
    int m_nMajorVersion = 0;
    int m_nMinorVersion = 0;
    std::string m_strDescription;
};
