// The main program's application object: start-up (catalogues, instance
// mutex, item-dictionary probe, active system and its working folder), the
// main dialog's modal run, and shutdown. Every part of the program reaches
// its catalogues, shared services and output settings through GetApp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/home/app/CQVXCommonProc.h"
#include "apps/home/batchopt/QVXBatchOptionSettings.h"
#include "apps/home/wizards/CQVXOutInfomation.h"
#include "foundation/message/CQVXMessageInformationMap.h"

class CQVHOMEDlg;
class CQVXWorkerHost;

class CQVHOMEApp {
public:
    // The instance mutex shared by the suite's interactive programs.
    static const char* const kInstanceMutex;
    // The framework's help command.
    static constexpr int kHelpCommand = 57670;

    // Becomes the application object that GetApp answers.
    CQVHOMEApp();
    virtual ~CQVHOMEApp();
    CQVHOMEApp(const CQVHOMEApp&) = delete;
    CQVHOMEApp& operator=(const CQVHOMEApp&) = delete;

    static CQVHOMEApp* GetApp();

    // The start-up sequence and the main dialog's run; always false.
    virtual int InitInstance();
    // The shutdown sequence; the program's exit code.
    virtual int ExitInstance();
    // Dispatches the waiting events (the workers' waits call it).
    void PumpWaitingMessages();
    // The framework's help command: the program's help contents.
    void OnHelp();

    // The program's profile values: string values directly under its key.
    static std::string GetProfileString(const std::string& name);
    static bool WriteProfileString(const std::string& name, const std::string& value);

    // Start-up steps, also for tests.
    bool LoadCatalogues(const std::string& productFolder);

    int m_bDefaultSystem = 0;
    // 1 when start-up ended the program, else 0.
    int m_nExitCode = 0;
    uint32_t m_nChildProcessId = 0;
    std::vector<std::string> m_TempFiles;
    CQVHOMEDlg* m_pMainDlg = nullptr;
    int m_nRunState = 0;
    std::string m_strSystemFolder;
    int m_bDictionaryUsable = 0;
    CQVXCommonProc m_CommonProc;
    std::unique_ptr<CQVXMessageInformationMap> m_pMessageMap;
    std::unique_ptr<CQVXMessageInformationMap> m_pHelpMap;
    CQVXOutInfomation m_OutInfo;
    // The chosen targets' paths and selection flags ("1"/"0"), as the target
    // selection last took them.
    std::vector<std::string> m_TargetPaths;
    std::vector<std::string> m_TargetFlags;
    // The batch option file dialog's last values.
    QVXBatchOptionSettings m_BatchOption;

private:
    // What start-up leaves to the main dialog's run.
    int RunMainDialog(std::unique_ptr<platform::fs::CurrentFolderScope> scope);

    std::unique_ptr<CQVXWorkerHost> m_pWorkerHost;
};
