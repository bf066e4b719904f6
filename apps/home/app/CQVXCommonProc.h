// The main program's shared services: the active system opened and closed
// with this program's messages, its working folder, the product folder, the
// instance mutex, the item-dictionary probe, child-program runs, the option
// tables of the document kinds, source extensions and file lists, and the
// common file and folder dialogs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/home/app/CQVXMapStrToStr.h"
#include "platform/sync/file_lock.h"
#include "platform/sync/named_mutex.h"
#include "sysstore/CQVXSmfAccess.h"

class CQVXSysManage;
class QWidget;
namespace platform::fs {
class CurrentFolderScope;
}

class CQVXCommonProc {
public:
    // The instance mutex's answers.
    enum MutexResult { mutexFailed = -1, mutexExists = 0, mutexCreated = 1 };

    CQVXCommonProc();
    virtual ~CQVXCommonProc();
    CQVXCommonProc(const CQVXCommonProc&) = delete;
    CQVXCommonProc& operator=(const CQVXCommonProc&) = delete;

    // The active system, opened for reading and writing with the lock; null
    // after the message of the step that failed. Hand it back to
    // CloseActiveSystem of this object.
    virtual CQVXSysManage* OpenActiveSystem();
    // The message id of the last open that failed and the file it could not
    // read (empty when the last open succeeded).
    const std::string& GetOpenFailure() const { return m_strOpenFailure; }
    const std::string& GetOpenFailureFile() const { return m_strOpenFailureFile; }
    // Writes the system back (changed or not) and closes the file.
    void CloseActiveSystem(CQVXSysManage* sys);
    // The active system's management file; empty after "MS_COM_ERR_0201".
    std::string GetActiveSystemFilePath();
    int GetSystemIdAndPlatform(std::string& systemId, std::string& platform);
    // Makes the system's working folder current through scope (else the
    // folder of its file, after "MS_COM_0001"); the working folder, empty
    // when the system cannot be opened.
    std::string PrepareActiveSystem(platform::fs::CurrentFolderScope& scope);
    // The registered product folder, else the program's own folder.
    static std::string GetProductFolder();
    static int IsFileExist(const std::string& path);

    // Creates the mutex or learns that another holds it, in one step.
    MutexResult CreateInstanceMutex(const std::string& name);
    void ReleaseInstanceMutex();
    // 1 when the item-dictionary product is usable; 0 otherwise, after
    // "MS_COM_ERR_0325" when its library cannot be loaded.
    int ProbeDictionaryViewer();
    int ProbeDictionaryViewer(const std::string& folder);

    // Runs the program with the arguments and waits: only repainting goes
    // on meanwhile, input is dropped, and the main dialog's enable requests
    // are applied every 300 ms. The exit code, -999 when it cannot start.
    int ExecuteAndWait(const std::string& program, const std::vector<std::string>& arguments);

    // Option tables of the document kinds (1 design, 2 lists, 3
    // investigation, 4 design in delivery format).
    void BuildOptionNames(int kind);
    void ResetOptionValues();
    void StoreCurrentSettings(int kind);
    void GetOptionList(int kind, std::vector<std::string>& names, std::vector<std::string>& values);
    std::string GetOptionValue(int kind, int index);
    void SetOptionValue(int kind, int index, const std::string& value);
    void SetOptionValues(int kind, const std::vector<std::string>& names,
                         const std::vector<std::string>& values);
    static std::string TextAfterColon(const std::string& text);

    // The display name of a document code; empty for an unknown code.
    static std::string GetDocumentName(int code);
    // Groups of "*" + heading followed by the extensions of resource kind 1
    // (programs and classes) or 2 (copy libraries).
    int GetSourceExtensionList(int kind, std::vector<std::string>& list);
    std::string BuildFileFilter(int kind);
    static int CollectFilesByExtension(const std::string& folder, const std::vector<std::string>& extensions,
                                       std::vector<std::string>& files, int subfolders);
    int ReadProjectSaiList(const std::string& project, std::vector<std::string>& files);
    static int CheckSaiFileVersion(const std::string& path, uint8_t loadOption);

    static std::string SelectSaveFile(const std::string& title, const std::string& folder,
                                      const std::string& name, const std::string& filter);
    static int SelectOpenFiles(std::vector<std::string>& paths, const std::string& title,
                               const std::string& filter, const std::string& folder);
    static std::string BrowseFolder(QWidget* owner, const std::string& title, const std::string& folder);
    static std::string MakeDocumentFileName(const std::string& systemId, const std::string& name,
                                            const std::string& extension);
    static std::string TrimBlanks(const std::string& text);

    CQVXMapStrToStr m_OptionNames;
    CQVXMapStrToStr m_DesignValues;
    CQVXMapStrToStr m_ListValues;
    CQVXMapStrToStr m_ExamineValues;
    CQVXSmfAccess m_SmfAccess;
    int m_bSystemOpen = 0;
    platform::sync::NamedMutex m_InstanceMutex;
    // Held with the mutex: the suite's lock on the user registry, where the
    // programs of other sessions meet this one.
    platform::sync::FileLock m_SuiteLock;

private:
    CQVXMapStrToStr* ValuesOf(int kind);
    void ShowMessage(const std::string& id) const;

    std::string m_strOpenFailure, m_strOpenFailureFile;
};
