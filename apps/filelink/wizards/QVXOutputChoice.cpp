// Shared operations on the output-information record.
#include "apps/filelink/wizards/QVXOutputChoice.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/filelink/wizards/CQVXOutInfomation.h"
#include "foundation/common/QVXPathFunc.h"
#include "sysstore/CQVXSysManage.h"

std::string ChangeToCurrentFolder(CQVXOutInfomation& info) {
    std::string folder;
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
    // A folder that cannot be entered leaves the current directory as it is.
    if (!folder.empty()) {
        const int ignored = ::chdir(folder.c_str());
        (void)ignored;
    }
    return folder;
}

void GetLastOutputDocument(const CQVXOutInfomation& info, std::string& name, int& number) {
    name.clear();
    if (!info.m_OutputCatList || info.m_OutputCatList->empty()) return;
    const auto& docs = info.m_OutputCatList->back()->m_Documents;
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
    info.m_pMainProgramList = nullptr;
    CQVXSysOption* option = info.m_pSysManage ? info.m_pSysManage->GetSysOption() : nullptr;
    CQVXSysOpMainProgram* main = option ? option->GetSysOpMainProgram() : nullptr;
    if (!main) return 0;
    info.m_pMainProgramList = main->GetMainSource();
    return info.m_pMainProgramList && !info.m_pMainProgramList->empty() ? 1 : 0;
}

bool QVXReadTextFileLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return !in.bad();
}

bool QVXListFileUsable(const std::string& database, const std::string& list) {
    if (!IsFileExist(list)) return false;
    std::error_code dbError, listError;
    const auto dbTime = std::filesystem::last_write_time(database, dbError);
    const auto listTime = std::filesystem::last_write_time(list, listError);
    if (listError) return false;
    return dbError || dbTime <= listTime;
}
