// The system management program's application object: start-up (catalogues,
// the suite's instance mutex, the active-system check, the frame of the
// edition's template), the busy bit that keeps the program from ending, the
// about box, and shutdown. Every part of the program reaches its catalogues
// and the frame through GetApp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/sync/named_mutex.h"

class CQVXMainFrame;
class CQVXWorkerHost;

class CQVSYSADMINApp {
public:
    // The instance mutex shared by the suite's interactive programs.
    static const char* const kInstanceMutex;

    // Becomes the application object that GetApp answers.
    CQVSYSADMINApp();
    virtual ~CQVSYSADMINApp();
    CQVSYSADMINApp(const CQVSYSADMINApp&) = delete;
    CQVSYSADMINApp& operator=(const CQVSYSADMINApp&) = delete;

    static CQVSYSADMINApp* GetApp();

    // The start-up sequence; true when the frame is up and the program runs.
    virtual bool InitInstance();
    // The shutdown sequence (also after a failed start-up); the exit code.
    virtual int ExitInstance();
    // True when the active system may be opened; shows its own message.
    bool CheckActiveSystem();
    // Dispatches the waiting events (the workers' waits call it).
    void PumpWaitingMessages();

    // Start-up steps, also for tests: the product settings, then the
    // catalogues from the product folder or, one by one, beside the program.
    void ReadProductSettings();
    bool LoadCatalogues();

    // The document template of the edition: 104 for product type 4, else 101.
    int GetTemplateId() const;
    // The document title: the system id, followed by "(<platform>)" unless
    // the id is "Default".
    std::string GetDocumentTitle() const;

    // The busy bit (bit 0): set while a comment extraction runs; the frame's
    // Exit, close and log-off are refused meanwhile.
    void SetBusy(bool busy);
    bool IsBusy() const { return (m_nBusy & 1) != 0; }
    // Enables or greys the frame's close.
    void EnableCloseButton(bool enable);

    // Command 57664: the about box.
    void OnAppAbout();
    // Command 57670 and F1 in the frame: the program's help.
    void OnHelpFinder();

    int ShowMessageWindow(const std::string& id) const;
    void ShowHelpWindow(const std::string& id) const;

    CQVXMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }

    uint8_t m_nProductType = 0;
    int m_bOutsideDicUsable = 0;
    uint8_t m_nPlatform = 0;
    int m_nBusy = 0;
    std::unique_ptr<CQVXMessageInformationMap> m_pMessageMap;
    std::unique_ptr<CQVXMessageInformationMap> m_pHelpMap;
    // The open system's id and platform name, set by the frame when it reads
    // the system file.
    std::string m_strSystemId;
    std::string m_strPlatformName;
    std::string m_strProductDir;
    // The folder of the program's file (tests point it elsewhere).
    std::string m_strProgramFolder;

protected:
    // Builds the frame of the template; null when its creation failed.
    virtual std::unique_ptr<CQVXMainFrame> CreateMainFrame(int templateId);

private:
    std::unique_ptr<CQVXWorkerHost> m_pWorkerHost;
    platform::sync::NamedMutex m_InstanceMutex;
    std::unique_ptr<CQVXMainFrame> m_pMainFrame;
    bool m_bProductSettingsRead = false;
    std::string m_strUnreadCatalogue;
    // 1 when start-up ended the program, else 0.
    int m_nExitCode = 0;
    std::string m_strActiveSystemFile;
    // A refused start: the message on stderr, with the file it could not
    // read, and in its box.
    void RefuseStart(const std::string& id, const std::string& file = {});
};
