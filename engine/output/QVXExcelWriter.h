// The Excel writer as the output controller uses it: with the major version
// of the Excel it started, which the writer keeps to itself.
#pragma once

#include "writers/CQVXOutputExcelProc.h"

class QVXExcelWriter : public CQVXOutputExcelProc {
public:
    int GetExcelVersion() const { return m_nExcelVersion; }
};
