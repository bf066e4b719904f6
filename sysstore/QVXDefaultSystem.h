// The default system, which every new system starts as a copy of: the
// supplied documents and the options a COBOL system needs to be documented
// from its first start.
#pragma once

class CQVXSysManage;

// Fills a fresh system tree as the default system: id "Default", the
// supplied document definitions, COBOL sources of the Windows/UNIX series
// with the usual extensions of every kind of source, and the newer Word
// and Excel formats.
void QVXMakeDefaultSystem(CQVXSysManage& sys);
