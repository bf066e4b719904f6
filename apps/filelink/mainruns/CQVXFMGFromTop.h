// The runs that the main program orders (database generations and document
// outputs driven by the settings it leaves in its registry section), with
// the run log that the main program merges into its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sysstore/CQVXSmfAccess.h"

class CQVXEntInterface;
class CQVXSysManage;

class CQVXFMGFromTop {
public:
    CQVXFMGFromTop();
    virtual ~CQVXFMGFromTop();

    // Appends to the application's log lines: with isMessageId the
    // catalogue text of the id and a line feed, otherwise the text as it is.
    void AddMessage(const std::string& text, int isMessageId);
    // Appends the log lines to the child run log of this process in the
    // temporary folder; 1 written, 0 nothing to write or a failure (shown).
    int WriteRunLog();
    // The child run log's path for a system id and a process id.
    static std::string RunLogPath(const std::string& systemId, int processId);

    // The runs; each returns 1 on success and leaves its exit state in the
    // application object.
    int RunProgramDbGeneration(CQVXEntInterface* ent, std::string targetListFile);
    int RunCopyDbGeneration(CQVXEntInterface* ent, std::string targetListFile);
    int RunDesignOutput(CQVXEntInterface* ent, std::string targetListFile);
    int RunListOutput(CQVXEntInterface* ent, std::string targetListFile);
    int RunExamineOutput(CQVXEntInterface* ent, std::string targetListFile);

    // The run settings of the main program's registry section: every value
    // of QVXRunSetting::kAll into m_Settings; false when the section cannot be opened.
    int ReadMainWindowSettings();
    int ReadDatabaseName(std::string& name);
    // Fills the four document-list members; true when a document name was found.
    int ParseDocumentList(const std::string& documentList, const std::string& listDocName);
    // The active system read from its locked management file; null after a
    // message of the failed step.
    CQVXSysManage* OpenActiveSystem();
    void CloseActiveSystem(CQVXSysManage* sys);
    // Asks document generation for the document-information report.
    int RequestDocInfoReport();
    // The output report's files (a warning for each that is not there, exit
    // state 3), and the requested documents the extraction report does not
    // name: information that they had nothing to show, or, after a failed
    // hand-over or without the report, a warning that they were not written
    // (exit state 3 unless the hand-over failed).
    int ShowOutputSummary();

    // A run setting by its registry value name; empty when not read.
    const std::string& Setting(const std::string& name) const;
    // Whether a setting is the keyword, case ignored.
    bool SettingIs(const std::string& name, const char* keyword) const;
    // Whether a setting's text contains the word (case-sensitive).
    bool SettingHas(const std::string& name, const char* word) const;

    std::map<std::string, std::string> m_Settings;
    std::vector<std::string> m_DocListKeys;
    std::vector<std::string> m_DocListNumbers;
    std::vector<std::string> m_DocNameKeys;
    std::vector<std::string> m_DocListNames;
    CQVXSmfAccess m_SmfAccess;
    int m_bSystemOpen = 0;

private:
    // The two database runs share one procedure; mode 0 programs, 1 copy libraries.
    int RunDbGeneration(int mode, const std::string& targetListFile);
    // The three output runs share one procedure; family 1, 2 or 3.
    int RunOutput(int family, CQVXEntInterface* ent, const std::string& targetListFile);
    // Fills the record from the settings in place of the pages.
    void TakeFamilySettings(int family);
    void TakeExamineSubjectSettings();
    // The end of a failed run: message, log, state 9, target list deleted.
    int FailOutput(const std::string& id);
    int CancelOutput();
    // Closes and deletes the record's system file access.
    void ReleaseRecordSystem();
};
