// A common script of a form, or a program of its common-script section,
// with its place in the procedure file.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

class CQVXHvnCommonScriptDef : public CQVXHvnCommon {
public:
    std::string GetCommonScriptName() const { return m_strCommonScriptName; }
    void SetCommonScriptName(const char* name) { m_strCommonScriptName = name ? name : ""; }
    // 1 when the block came from "AA".
    int GetPBFlg() const { return m_nPBFlg; }
    void SetPBFlg(int flag) { m_nPBFlg = flag; }
    long GetListStartPos() const { return m_lListStartPos; }
    void SetListStartPos(long pos) { m_lListStartPos = pos; }
    long GetListEndPos() const { return m_lListEndPos; }
    void SetListEndPos(long pos) { m_lListEndPos = pos; }

private:
    std::string m_strCommonScriptName;
    int m_nPBFlg = 0;
    long m_lListStartPos = 0;
    long m_lListEndPos = 0;
};
