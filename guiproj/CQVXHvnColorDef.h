// Colours of a form, as OLE colour values (system colours included).
#pragma once

#include "guiproj/CQVXHvnCommon.h"

// Holds what its setters are given, unchecked, and hands it back unchanged; all four values start
// at 0. The highlight number and the highlight colour are independent, so setting one leaves the
// other alone. The place in the tree comes from the base class.
class CQVXHvnColorDef : public CQVXHvnCommon {
public:
    unsigned long GetBackColor() const { return m_ulBackColor; }
    void SetBackColor(unsigned long v) { m_ulBackColor = v; }
    unsigned long GetForeColor() const { return m_ulForeColor; }
    void SetForeColor(unsigned long v) { m_ulForeColor = v; }
    unsigned long GetHighlightColor() const { return m_ulHighlightColor; }
    void SetHighlightColor(unsigned long v) { m_ulHighlightColor = v; }
    int GetHighlight() const { return m_nHighlight; }
    void SetHighlight(int v) { m_nHighlight = v; }

private:
    unsigned long m_ulBackColor = 0;
    unsigned long m_ulForeColor = 0;
    unsigned long m_ulHighlightColor = 0;
    int m_nHighlight = 0;
};
