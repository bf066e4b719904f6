// A GUI-COBOL project: its properties and its modules by name.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

class CQVXHvnHLVDef : public CQVXHvnCommon {
public:
    std::string GetHLVName() const { return m_strHLVName; }
    void SetHLVName(const char* name) { m_strHLVName = name ? name : ""; }
    std::string GetTitle() const { return m_strTitle; }
    void SetTitle(const char* v) { m_strTitle = v ? v : ""; }
    std::string GetSubject() const { return m_strSubject; }
    void SetSubject(const char* v) { m_strSubject = v ? v : ""; }
    std::string GetAuthor() const { return m_strAuthor; }
    void SetAuthor(const char* v) { m_strAuthor = v ? v : ""; }
    std::string GetCompanyName() const { return m_strCompanyName; }
    void SetCompanyName(const char* v) { m_strCompanyName = v ? v : ""; }
    // Nonzero: a release build (procedure files under "Release").
    int GetBuildMode() const { return m_nBuildMode; }
    void SetBuildMode(int mode) { m_nBuildMode = mode; }

    // Reads the project the run has opened; TRUE when all of it was read.
    int ExtractHvnHLV(CQVXHvnCommonFunc* run);

private:
    int SetHLVInfo(const CQVXHvnObjectUnitInfo& list);
    int SetModuleInfo(CQVXHvnCommonFunc* run);

    std::string m_strHLVName;
    std::string m_strTitle;
    std::string m_strSubject;
    std::string m_strAuthor;
    std::string m_strCompanyName;
    int m_nBuildMode = 0;
};
