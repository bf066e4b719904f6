// Operations on the output-information record shared by the wizard pages
// and the unattended runs.
#pragma once

#include <string>
#include <vector>

#include "foundation/check/QVXListFile.h"

class CQVXOutInfomation;

// The system's current folder (or the system folder), made the process's
// current folder while the record lives (its m_CurrentFolder).
std::string ChangeToCurrentFolder(CQVXOutInfomation& info);
// The last document of the last chosen output category; the name is empty
// and the number untouched when nothing is chosen.
void GetLastOutputDocument(const CQVXOutInfomation& info, std::string& name, int& number);
std::string GetLastOutputDocumentName(const CQVXOutInfomation& info);
// Points m_pMainProgramList at the system's main-program list; 1 when that
// list is not empty.
int LoadExternalMainPrograms(CQVXOutInfomation& info);
