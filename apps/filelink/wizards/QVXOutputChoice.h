// Operations on the output-information record shared by the wizard pages
// and the unattended runs.
#pragma once

#include <string>
#include <vector>

class CQVXOutInfomation;

// The system's current folder (or the system folder), made the process's
// current directory.
std::string ChangeToCurrentFolder(CQVXOutInfomation& info);
// The last document of the last chosen output category; the name is empty
// and the number untouched when nothing is chosen.
void GetLastOutputDocument(const CQVXOutInfomation& info, std::string& name, int& number);
std::string GetLastOutputDocumentName(const CQVXOutInfomation& info);
// Points m_pMainProgramList at the system's main-program list; 1 when that
// list is not empty.
int LoadExternalMainPrograms(CQVXOutInfomation& info);

// The lines of a text file (CR LF or LF); false when it cannot be read.
bool QVXReadTextFileLines(const std::string& path, std::vector<std::string>& lines);
// Whether a list file kept beside a database exists and is not older than it.
bool QVXListFileUsable(const std::string& database, const std::string& list);
