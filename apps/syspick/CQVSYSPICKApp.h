// Application object of the system picker: catalogues, command line, the
// single-instance rule, the main program's window, the wizard and its final
// message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/sync/named_mutex.h"

class CQVSYSPICKApp {
public:
    CQVSYSPICKApp();
    virtual ~CQVSYSPICKApp();
    CQVSYSPICKApp(const CQVSYSPICKApp&) = delete;
    CQVSYSPICKApp& operator=(const CQVSYSPICKApp&) = delete;

    // The whole run (args without the program name); false: no message loop.
    virtual bool InitInstance(const std::vector<std::string>& args);
    // Frees the catalogues and the instance mutex; the exit code.
    virtual int ExitInstance();

    // Finds and reads both catalogues (product folder, else the program's
    // folder); false when a catalogue name or a catalogue is missing.
    bool LoadCatalogues();

    // The catalogue's message dialog; the button pressed (0 for an unknown id).
    int ShowMessageWindow(const std::string& id) const;
    // The help entry of the id.
    void ShowHelpWindow(const std::string& id) const;

    // The user's documents folder (the desktop's user folders, else the
    // home folder); 1 when it was found, 0 when there is none.
    int GetSpecialFolderPath(std::string& path);

    bool IsStartedByMain() const { return m_bStartedByMain != 0; }

    // The final message of an operation code finished with the finish
    // button; empty for codes that have none.
    static const char* FinalMessage(uint8_t operation);

    std::unique_ptr<CQVXMessageInformationMap> m_pMessageMap;
    std::unique_ptr<CQVXMessageInformationMap> m_pHelpMap;
    // The named mutex this run created; null when none.
    std::unique_ptr<platform::sync::NamedMutex> m_pInstanceMutex;
    // The documents-folder lookup is switched off once it found nothing.
    bool m_bFolderLookupOff = false;
    uint32_t m_bStartedByMain = 0;
    // Start-up faults: whether the machine-wide settings were read, the
    // catalogue that could not be read, and the exit code they end in.
    bool m_bProductSettingsRead = false;
    std::string m_strUnreadCatalogue;
    int m_nExitCode = 0;
    // Folder of the running program, where the catalogues are looked for
    // when the product folder has none.
    std::string m_strProgramFolder;

    static const char* const kMutexName;
};
