// OLE attributes of a form.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

// Plain value holder for the OLE attributes of one form: each setter stores what it is given,
// without a range check, and each getter returns a copy or the number.
class CQVXHvnOLEDef : public CQVXHvnCommon {
public:
    std::string GetProgID() const { return m_strProgID; }
    // Null is stored as an empty string, so GetProgID cannot tell the two apart.
    void SetProgID(const char* id) { m_strProgID = id ? id : ""; }
    int GetMajorVersion() const { return m_nMajorVersion; }
    void SetMajorVersion(int v) { m_nMajorVersion = v; }
    int GetMinorVersion() const { return m_nMinorVersion; }
    void SetMinorVersion(int v) { m_nMinorVersion = v; }
    int GetObjectType() const { return m_nObjectType; }
    void SetObjectType(int v) { m_nObjectType = v; }
    std::string GetDescription() const { return m_strDescription; }
    void SetDescription(const char* text) { m_strDescription = text ? text : ""; }

private:
    std::string m_strProgID;
    int m_nMajorVersion = 0;
    int m_nMinorVersion = 0;
    int m_nObjectType = 0;
    std::string m_strDescription;
};
