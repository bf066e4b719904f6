// Shared operations on the output-information record.
#include "apps/filelink/wizards/QVXOutputChoice.h"

#include <filesystem>
#include <fstream>

#include "apps/filelink/wizards/CQVXOutInfomation.h"
#include "foundation/common/QVXPathFunc.h"
#include "sysstore/CQVXSysManage.h"

// Reads the chosen output and the open system through the record, and leaves the entered folder
// and the main-program list in it. Links that may be missing on the way to the system's options
// are tested one by one.
std::string ChangeToCurrentFolder(CQVXOutInfomation& info) {
    std::string folder;
    // With a system open but no environment settings the folder stays empty and nothing is
    // entered; m_strSystemFolder stands in only for an empty setting or when no system is open.
    if (info.m_pSysManage) {
        CQVXSysOption* option = info.m_pSysManage->GetSysOption();
        CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
        if (env) {
            folder = env->GetCurrentFolder();
            if (folder.empty()) folder = info.m_strSystemFolder;
        }
    } else {
        folder = info.m_strSystemFolder;
    }
    // The record holds the folder current to the run's end; a folder that
    // cannot be entered leaves the current folder as it is.
    if (!folder.empty()) info.m_CurrentFolder.Enter(folder);
    return folder;
}

void GetLastOutputDocument(const CQVXOutInfomation& info, std::string& name, int& number) {
    name.clear();
    if (!info.m_OutputCatList || info.m_OutputCatList->empty()) return;
    const auto& docs = info.m_OutputCatList->back()->m_Documents;
    // Earlier categories are not searched, so an empty last category gives an empty name.
    if (docs.empty()) return;
    name = docs.back()->m_strName;
    number = static_cast<int>(docs.back()->m_nNumber);
}

std::string GetLastOutputDocumentName(const CQVXOutInfomation& info) {
    std::string name;
    int number = 0;
    GetLastOutputDocument(info, name, number);
    return name;
}

int LoadExternalMainPrograms(CQVXOutInfomation& info) {
    // Cleared first so that the early return cannot leave an earlier list in the record.
    info.m_pMainProgramList = nullptr;
    CQVXSysOption* option = info.m_pSysManage ? info.m_pSysManage->GetSysOption() : nullptr;
    CQVXSysOpMainProgram* main = option ? option->GetSysOpMainProgram() : nullptr;
    if (!main) return 0;
    info.m_pMainProgramList = main->GetMainSource();
    return info.m_pMainProgramList && !info.m_pMainProgramList->empty() ? 1 : 0;
}
