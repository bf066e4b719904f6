// The Excel writer as the output controller uses it: with the major version
// of the Excel it started. Without the Excel writer in the build, Excel
// output fails as an Excel that does not start.
#pragma once

#if __has_include("writers/CQVXOutputExcelProc.h")
#include "writers/CQVXOutputExcelProc.h"
#define QVX_HAVE_EXCEL_WRITER 1

class QVXExcelWriter : public CQVXOutputExcelProc {
public:
    int GetExcelVersion() const { return m_nExcelVersion; }
};
#else
#define QVX_HAVE_EXCEL_WRITER 0
#endif
