// Application object of the print manager: OLE, catalogues, the
// single-instance rule, the wizard and the printing run it leads to.
#pragma once

#include <memory>
#include <string>

#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/sync/named_mutex.h"

class CQVPRINTMGRApp {
public:
    CQVPRINTMGRApp();
    virtual ~CQVPRINTMGRApp();
    CQVPRINTMGRApp(const CQVPRINTMGRApp&) = delete;
    CQVPRINTMGRApp& operator=(const CQVPRINTMGRApp&) = delete;

    // The whole run; true when the wizard was finished and printing ran.
    virtual bool InitInstance();
    // Frees the catalogues, the instance mutex and OLE; the exit code.
    virtual int ExitInstance();

    // Finds and reads both catalogues (product folder, else the program's
    // folder); false when one could not be read.
    bool LoadCatalogues();

    // After Finish: progress window, printing, final message; false when
    // the progress window could not be made (nothing is printed then). The
    // exit code becomes 1 when the set was not printed whole.
    bool RunPrinting(const std::string& wordPrinter, const std::string& excelPrinter,
                     const std::string& folder, const std::string& fileName);

    int ShowMessageWindow(const std::string& id) const;
    int ShowMessageWindow(const std::string& id, const std::string& text) const;
    // The catalogue text of a message id; empty for an unknown id.
    std::string GetMessageText(const std::string& id) const;
    void ShowHelpWindow(const std::string& id) const;

    // The user's documents folder (the desktop's user folders, else the
    // home folder): 1 with the folder, 0 once the lookup is switched off.
    int GetPersonalFolder(std::string& folder);

    std::unique_ptr<CQVXMessageInformationMap> m_pMessageMap;
    std::unique_ptr<CQVXMessageInformationMap> m_pHelpMap;
    // What the wizard hands to the printing run.
    std::string m_strWordPrinter;
    std::string m_strExcelPrinter;
    std::string m_strFolder;
    std::string m_strFileName;
    // The product folder (from the machine's settings; empty when unread).
    std::string m_strProductDir;
    // Folder of the running program, where the catalogues are looked for
    // when the product folder has none.
    std::string m_strProgramFolder;
    std::unique_ptr<platform::sync::NamedMutex> m_pInstanceMutex;
    bool m_bMutexCreated = false;
    // The documents-folder lookup is switched off for good once it failed.
    bool m_bFolderLookupOn = true;
    bool m_bOleInitialized = false;
    int m_nExitCode = 0;

    static const char* const kMutexName;
    // The automation class the program declares; its factory is never
    // registered, so no client can create it.
    static const char* const kProgId;
    static const char* const kClassId;

private:
    bool m_bProductSettingsRead = false;
    std::string m_strUnreadCatalogue;
};
