// Window style of a form.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

// Collects a form's window style as independent values that start at 0 or empty. The numbers are
// stored unchecked and none of the setters adjusts another field, so a caller must set each one it
// needs.
class CQVXHvnStyleDef : public CQVXHvnCommon {
public:
    int GetBorderStyle() const { return m_nBorderStyle; }
    void SetBorderStyle(int v) { m_nBorderStyle = v; }
    int GetAppearance() const { return m_nAppearance; }
    void SetAppearance(int v) { m_nAppearance = v; }
    int GetTitleBar() const { return m_nTitleBar; }
    void SetTitleBar(int v) { m_nTitleBar = v; }
    int GetMinButton() const { return m_nMinButton; }
    void SetMinButton(int v) { m_nMinButton = v; }
    int GetMaxButton() const { return m_nMaxButton; }
    void SetMaxButton(int v) { m_nMaxButton = v; }
    int GetControlBox() const { return m_nControlBox; }
    void SetControlBox(int v) { m_nControlBox = v; }
    std::string GetMenuBarName() const { return m_strMenuBarName; }
    // A null name is stored as empty, so no menu bar and an empty name look alike to a reader.
    void SetMenuBarName(const char* name) { m_strMenuBarName = name ? name : ""; }

private:
    int m_nBorderStyle = 0;
    int m_nAppearance = 0;
    int m_nTitleBar = 0;
    int m_nMinButton = 0;
    int m_nMaxButton = 0;
    int m_nControlBox = 0;
    std::string m_strMenuBarName;
};
