// Command line of the system picker: "-Tp" (or "/Tp") says that the main
// program started it; the last parameter decides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQVSYSPICKCmdLineInfo {
public:
    // The flag is the application's "started by the main program" flag.
    explicit CQVSYSPICKCmdLineInfo(uint32_t& startedByMain) : m_bStartedByMain(startedByMain) {}
    virtual ~CQVSYSPICKCmdLineInfo() = default;

    // One parameter: bFlag when it was written with "-" or "/" (removed).
    virtual void ParseParam(const char* pszParam, bool bFlag, bool bLast);

    // Hands every argument (the program name excluded) to ParseParam.
    void ParseCommandLine(const std::vector<std::string>& args);

private:
    uint32_t& m_bStartedByMain;
};
