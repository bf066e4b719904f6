// The development-manager interface: turns a target list file, or the
// database entry of an earlier generation, into the concrete source files
// of one analysis database. Callers read and write its public members.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dbgen/devlink/CQVXEntEntryFiles.h"
#include "dbgen/devlink/CQVXProjectManager.h"
#include "dbgen/devlink/CQVXSelectAccess.h"
#include "dbgen/devlink/CQVXSelectSource.h"
#include "dbgen/devlink/CQVXTeamManager.h"
#include "dbgen/devlink/QVXDevLink.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXSysManage.h"

class CQVXEntInterface {
public:
    // The list-file dialog of a run started without a target list (UTF-8):
    // its filter, and its caption for the database generations (modes 0
    // and 1) and the document outputs.
    static const char* const kListFilter;
    static const char* const kGenerationListTitle;
    static const char* const kOutputListTitle;

    // Reads the target list file (askList nonzero lets the user pick it
    // first) for the run mode; sys gives the extension lists and may be null.
    CQVXEntInterface(int mode, const char* path, int askList, CQVXSysManage* sys, int quiet);
    // Attaches an existing database entry: once attached (m_bAttached 1)
    // the interface owns it; otherwise it stays the caller's. m_nMode is
    // left for the caller to set.
    CQVXEntInterface(CQVXDatabase* db, int quiet);
    virtual ~CQVXEntInterface();
    CQVXEntInterface(const CQVXEntInterface&) = delete;
    CQVXEntInterface& operator=(const CQVXEntInterface&) = delete;

    int SetSysManageExt(CQVXSysManage* sys);
    CQVXDatabase* GetSelSources() { return m_pDatabase.get(); }
    int GetSelectSrcCount();
    CQVXDatabase* GetSelectedSources(int kindMask);
    CQVXDatabase* GetAllSources(int expandMode);
    // Appends the entry unless an entry of the same path or SAI path is
    // listed; 1 when taken (e is then empty), 0 when refused (e is kept).
    int EntryFiles_AddTail(std::unique_ptr<CQVXEntEntryFiles>& e);
    // The quiet-mode text of a message.
    std::string SetMessage(const std::string& id, const std::string& p1, const std::string& p2, int n);
    // Shows the message, or in quiet mode composes it into m_strMessage;
    // the button pressed, 0 when nothing was shown.
    int ReportMessage(const std::string& id, const std::string& p1 = {}, const std::string& p2 = {},
                      int n = 0);

    // The target list file.
    int ReadIntFile(const char* path);
    int ParseProject(int lineNo, const std::string& line);
    int ParseDevelopMgr(int lineNo, const std::string& line);
    int ParseTeamDevMgr(int lineNo, const std::string& line);
    int ParseHlv(int lineNo, const std::string& line);

    // Projects and team environments.
    int GetFilesInProject(const std::string& projectFile, std::string& listPath);
    int CheckTeamOrProject(const std::string& name);
    int CheckTeamDevMgr(const std::string& name);
    std::unique_ptr<CQVXDbSource> GetProjectOnly();
    CQVXDbSource* GetTeamOnly();

    // Expansion and folder scans.
    CQVXDatabase* ExpandAllSources(int expandMode);
    int GetFileList();
    int GetSubDir(int count, const std::string& relativePath);

    // The display type of a path in the current run mode, or -1 when the
    // path is ignored; reduced skips the rules of what the reduced edition
    // lacks in plain lists.
    int GetDisplayType(const std::string& path, bool reduced) const;

    int m_bAttached = 0;
    int m_nMode = 0;
    uint8_t m_byProductType = 0;
    std::unique_ptr<CQVXSelectAccess> m_pSelectAccess;
    std::vector<std::unique_ptr<CQVXEntEntryFiles>> m_EntryFiles;
    std::vector<std::string> m_FileList;
    std::string m_strScanFolder;
    int m_bSubFolder = 1;
    int m_bFolderOnly = 0;
    int m_bAskUnknown = 1;
    // The working folder at construction; nothing here changes it.
    std::string m_szStartDir;
    int m_bQuiet = 0;
    std::string m_strMessage;
    std::unique_ptr<CQVXSelectSource> m_pSelectSource;
    std::unique_ptr<CQVXProjectManager> m_pProjectManager;
    std::unique_ptr<CQVXTeamManager> m_pTeamManager;
    std::unique_ptr<CQVXDatabase> m_pDatabase;
    // Work entry of ExpandAllSources; null between calls.
    std::unique_ptr<CQVXDatabase> m_pWorkDatabase;
    std::unique_ptr<CQVXMessageInformationMap> m_pMessageMap;
    std::string m_strProgramExt;
    std::string m_strClassExt;
    std::string m_strMethodExt;
    std::string m_strCopyExt;
    std::string m_strFileDefExt;
    std::string m_strScreenDefExt;
    std::string m_strFormDefExt;
    std::vector<std::unique_ptr<CQVXProjectManager>> m_ProjectManagers;

private:
    enum class Made { added, dropped, end };

    void CreateMembers();
    void LoadCatalogue();
    void Attach(CQVXDatabase* db);
    uint8_t AddFlag() const { return m_nMode == QVX_MODE_PROGRAM_DB ? 0 : 1; }
    void AddDisplaySource(CQVXDatabase* db, uint8_t type, const std::string& text, uint8_t add);
    // 1 product, 0 a path name, -1 a failure that has been reported.
    int AskTeamOrProject(const std::string& name);
    void ExpandTeam(const std::string& name);
    bool SkipSource(int expandMode, int type) const;
    Made MakeEntryFile(CQVXDbSource* origin, const std::string& path, const std::string& saiFolder,
                       int expandMode);
    void ScanSubFolders(CQVXDatabase& from);
    bool ScanFiles(int expandMode, bool removeSkipped);
    bool ExpandProject(const std::string& path, int expandMode);
    int CountRules(const std::string& name, bool topFolder) const;
    void CollectFile(const std::string& folder, const std::string& name, bool topFolder);
    // Entry files whose origin belongs to db take the display source of the
    // same text of m_pDatabase instead, or none.
    void ReleaseOrigins(CQVXDatabase& db);
    void ForgetOrigin(const CQVXDbSource* source);

    // State of one ExpandAllSources call: folders scanned for files and
    // projects expanded, by their case-folded texts.
    std::set<std::string> m_scannedFolders;
    std::set<std::string> m_expandedProjects;
    // Products being expanded, outermost first.
    std::vector<std::string> m_productStack;
    // Identities (device, inode) of the folders the scan stands in.
    std::vector<std::pair<uint64_t, uint64_t>> m_scanStack;
    std::string m_scanBase;
    // Case-folded paths and SAI paths of m_EntryFiles, rebuilt when the
    // list was changed elsewhere.
    std::set<std::string> m_entryPaths;
    std::set<std::string> m_entrySaiPaths;
    size_t m_nIndexed = 0;
    const CQVXEntEntryFiles* m_pLastIndexed = nullptr;
};
