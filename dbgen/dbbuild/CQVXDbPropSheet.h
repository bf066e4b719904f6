// The database generation wizard and the exported operations through which
// every program creates, regenerates, deletes and moves an analysis
// database; the operations also serve without any page being shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dbgen/dbbuild/CQVXDbentryPage.h"
#include "dbgen/dbbuild/CQVXDbfnamePage.h"
#include "dbgen/dbbuild/CQVXDbinformationPage.h"
#include "dbgen/dbbuild/CQVXDblistPage.h"
#include "dbgen/dbbuild/CQVXDbsailistPage.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "foundation/registry/CQVXEntrySystem.h"
#include "platform/ui/property_sheet.h"
#include "sysstore/CQVXSmfAccess.h"

// Generation modes (m_nGenMode).
enum : int {
    QVX_GEN_NEW = 0,
    QVX_GEN_REPLACE = 1,  // a new database takes the place of an existing one
    QVX_GEN_REMAKE = 2,   // an existing database is regenerated in place
};

// Results of CreateDbase: nonzero means a database was built.
enum : int {
    QVX_CREATE_FAILED = 0,
    QVX_CREATE_DONE = 1,
    QVX_CREATE_PARTIAL = 2,  // built without the .sai files that could not be read
};

class CQVXDbPropSheet : public platform::ui::PropertySheet {
public:
    enum { IDI_SHEET = 2077 };

    // Builds the six pages; only the start page is added.
    explicit CQVXDbPropSheet(QWidget* parent = nullptr);
    ~CQVXDbPropSheet() override;

    // 1 ready, 0 failed (reported).
    int InitialDbase();
    // 1 generated, 0 failed (reported); 2 generated without the .sai files
    // that could not be read (named in a warning that is also recorded).
    int CreateDbase();
    // 1 written, 0 failed (reported). Only a database that CreateDbase has
    // built is recorded.
    int SaveSmf();
    // 0 deleted, -1 failed.
    int DelDatabase(CQVXSysManage* sys, CQVXDatabase* db);
    // 0 moved, -1 failed.
    int MoveDatabase(CQVXSysManage* sys, CQVXDatabase* db, std::string newPath);
    // 1 when the database and its companion files exist.
    int ExistDbFile(CQVXDatabase* db);
    // Prepares the regeneration of an existing entry.
    void SetRemakeMode(CQVXSysManage* sys, CQVXDatabase* db);

    // Shows the message of the id (or records it, quietly); the answer, 0
    // when nothing was shown. With a ready text the dialog shows that text.
    int ReportMessage(const std::string& id);
    int ReportMessage(const std::string& id, const std::string& text);
    // The three-line record of a message: type, text filled with the name
    // page's object code, supplement.
    std::string FormatQuietMessage(const std::string& id);
    // A warning whose text (the catalogue text with the detail) is recorded
    // in every mode, also when it is shown, for the run's log.
    int ReportWarning(const std::string& id, const std::string& detail);
    // Reports the name page's outcome: the analysis library's object or
    // call failure, else the message id or ready text it holds.
    void ReportDbError();
    // The .sai files the last build left out, "path: reason" a line.
    std::string UnreadSaiText() const;

    // The system the sheet opens and writes back: the registry's active
    // system, looked up each time, unless a run that resolved its system at
    // its start names that entry here; a change of the active system
    // meanwhile then never reaches the sheet.
    void SetSystemEntry(const CQVXEntrySystem& entry);

    void SetExistingEntry(CQVXSysManage* sys, CQVXDatabase* db);
    int MoveToBackup();
    int RestoreBackup();
    int DeleteBackup(uint8_t createFlags);
    // 0: the file name of the path; 1: its folder without separator.
    static std::string SplitDbPath(const std::string& path, int part);

    // The catalogues could be read (InitialDbase).
    bool HasCatalogues() const { return m_pMsgMap && m_pHelpMap; }
    // The entry whose files are being regenerated, deleted or moved: the
    // original entry when there is one, else m_pEditDb.
    CQVXDatabase* BackupEntry() const { return m_pOrgDb ? m_pOrgDb : m_pEditDb; }

    int m_nWorkerMode = 0;
    std::string m_strMoveTarget;
    std::unique_ptr<CQVXDbinformationPage> m_pInfoPage;
    std::unique_ptr<CQVXDblistPage> m_pListPage;
    std::unique_ptr<CQVXDbfnamePage> m_pNamePage;
    std::unique_ptr<CQVXDbentryPage> m_pEntryPage;
    std::unique_ptr<CQVXDbsailistPage> m_pSaiListPage;
    std::unique_ptr<CQVXDbinformationPage> m_pFinalPage;
    CQVXDatabase* m_pEditDb = nullptr;
    CQVXEntInterface* m_pWorkInterface = nullptr;
    int m_nDbKind = 0;
    int m_bExistingEntry = 0;
    int m_nGenMode = QVX_GEN_NEW;
    CQVXDatabase* m_pOrgDb = nullptr;
    uint8_t m_byProductType = 0;
    std::string m_strTargetList;
    CQVXSmfAccess* m_pSmfAccess = nullptr;
    CQVXSysManage* m_pSysManage = nullptr;
    CQVXEntInterface* m_pOwnInterface = nullptr;
    CQVXEntInterface* m_pExpInterface = nullptr;
    CQVXDbPropSheet* m_pSelf = nullptr;
    std::unique_ptr<CQVXMessageInformationMap> m_pMsgMap;
    std::unique_ptr<CQVXMessageInformationMap> m_pHelpMap;
    std::string m_strDefaultFolder;
    std::string m_strWorkFolder;
    std::string m_strCopyProgram;
    std::string m_strOptionFile;
    std::string m_strCompileLog;
    std::string m_strCompiledSai;
    uint8_t m_byPlatform = 0;
    int m_bAutomatic = 0;
    int m_bQuiet = 0;
    std::string m_strLastMessage;
    int m_bHideProgress = 0;

    // Copy of an entry made for a regeneration until an interface takes it.
    std::unique_ptr<CQVXDatabase> m_pEditCopy;

    // The message and help catalogues of the product folder, else those
    // beside the program; false when either is missing (also for walks of
    // the windows).
    bool LoadCatalogues();

protected:
    bool OnInitDialog() override;

private:
    std::string QuietRecord(const std::string& id, const std::string& text) const;
    // Reopens the system management file for writing; 0 reported.
    int ReopenForWriting();
    // Runs the worker behind the progress dialog; true when it ran to its
    // end (the outcome is in the name page).
    bool RunWorker(bool moveMode);
    // Removes what a failed regeneration left at the entry's place.
    void RemoveRemnants(const std::string& dbPath);

    bool m_bOwnsSmf = false;     // m_pSmfAccess was opened here
    bool m_bCreated = false;     // CreateDbase built the database
    bool m_bBackupMade = false;  // the regenerated database waits in the work folder
    std::string m_strBackupSai;  // the SAI copy of the database regenerated
    // The system SetSystemEntry named; null: the registry's active system.
    std::unique_ptr<CQVXEntrySystem> m_pSystemEntry;
};
