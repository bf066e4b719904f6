// Status bar of a form.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

// Keeps a form's status bar setting and its text as independent values, so setting one leaves the
// other alone; a null text becomes empty.
class CQVXHvnStatusBarDef : public CQVXHvnCommon {
public:
    int GetStatusBar() const { return m_nStatusBar; }
    void SetStatusBar(int v) { m_nStatusBar = v; }
    std::string GetStatusText() const { return m_strStatusText; }
    void SetStatusText(const char* text) { m_strStatusText = text ? text : ""; }

private:
    int m_nStatusBar = 0;
    std::string m_strStatusText;
};
