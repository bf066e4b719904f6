// The database name page of the generation wizard and the operations on an
// analysis database's file set: creation from the expanded sources, module
// lists, moves, deletion and probing. The file operations never touch the
// page's controls, so the generation worker runs them on its own thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dbgen/saicheck/QVXSaiCheck.h"
#include "foundation/common/CQVXStringArray.h"
#include "outside/kcanalysis/include/kcanalysis.h"
#include "platform/ui/property_page.h"
#include "sysstore/CQVXDatabase.h"

class CQVXDbPropSheet;
class CQVXEntInterface;

class CQVXDbfnamePage : public platform::ui::PropertyPage {
public:
    enum {
        IDD = 2023,
        IDC_PATH = 2066,
        IDC_COMMENT = 2067,
        IDC_BROWSE = 2051,
        IDC_UNUSED = 2076,
    };

    explicit CQVXDbfnamePage(CQVXDbPropSheet* sheet);
    ~CQVXDbfnamePage() override;

    // Builds the database of an expanded interface; 1 success, 0 failure
    // with m_strError set.
    int DBCreate(CQVXEntInterface* ent);
    // Each list is a null-terminated array of paths, or null.
    int CreateDatabaseFile(const char* const* saiList, const char* const* sourceList,
                           const char* const* projectList, uint8_t productType, uint8_t createFlags);
    int MoveDatabaseFiles(CQVXDatabase* db, const std::string& newPath, int deleteOld);
    int DeleteDatabaseFiles(CQVXDatabase* db);
    int ExistDatabaseFile(CQVXDatabase* db);
    int WriteModuleLists(CQVXDatabase* db);
    int WriteMprList(CQVXStringArray list);
    int WritePrgList(CQVXStringArray list);
    int WritePpsList(CQVXStringArray list);
    int WriteCpsList(CQVXStringArray list);

    // m_strError is written by the worker while the sheet polls it; these
    // take the lock. Everything else is read after the worker has ended.
    void SetError(const std::string& error);
    std::string GetError() const;
    bool HasError() const;
    void ClearError();

    uint8_t m_byPlatform = 0;
    tagKTAERRORINFO m_ErrorInfo{};
    std::string m_strDbPath;
    std::string m_strError;
    // The .sai files the last DBCreate left out because they could not be
    // read; the database holds the others.
    std::vector<QVXUnreadSai> m_UnreadSai;
    // What each .sai the last DBCreate read reports, by its path.
    std::map<std::string, QVXSaiFindings> m_SaiFindings;

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override;

private:
    void OnBrowse();
    int Fail(const std::string& error);
    // The "DeleteDB error" text of the error record.
    std::string CodesText(bool deletion) const;
    int WriteLines(const char* ext, const CQVXStringArray& lines);
    // Removes a new copy of a database made by a move that failed.
    void RemoveNewCopy(const std::string& newPath, const std::vector<std::string>& copied);
    std::string SystemFolder() const;
    int Refuse(const char* id);

    CQVXDbPropSheet* m_pSheet;
    mutable std::mutex m_errorLock;
};
