// The application object of the document work program: one run per process
// (a database generation, a document output through a wizard, a run ordered
// by the main program or a batch run), performed entirely inside InitInstance;
// ExitInstance gives the exit code. Every page, dialog and run reaches the
// one object through GetApp and reads and writes its members directly.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/filelink/app/CQVXDocGenerator.h"
#include "apps/filelink/mainruns/CQVXFMGFromTop.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"
#include "dbgen/saicheck/QVXSaiCheck.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "foundation/registry/CQVXEntrySystem.h"
#include "outside/kcobolc/sai_model.h"
#include "platform/sync/file_lock.h"
#include "platform/sync/named_mutex.h"
#include "request/CQVXOOpOption.h"

class CQVXEntInterface;
class CQVXSmfAccess;
class CQVXSysManage;
class CQVXSystemList;

class CQVFILELINKApp {
public:
    // m_nRunMode.
    enum RunMode : int {
        runProgramDb = 0,  // Dp
        runCopyDb = 1,     // Dc
        runDesign = 2,     // Os
        runList = 3,       // Ol
        runExamine = 4,    // Oe
        runBatch = 5,      // Bp, QBp
    };
    // Indexes of BatchOptionValues used outside the option reader.
    enum BatchOption : int {
        optInputKind = 4,      // "出力資産対象区分"
        optResultFolder = 7,   // "実行結果ファイル出力フォルダ"
        optSystemSelect = 8,   // "システム選択"
        optSystemId = 9,       // "システムＩＤ"
        optDocumentCode = 16,  // "ドキュメント種別"
        kBatchOptionCount = 89,
    };

    // Becomes the application object that GetApp answers.
    CQVFILELINKApp();
    // Deletes the interface and the catalogues, releases the mutex and
    // removes the update-time work file.
    virtual ~CQVFILELINKApp();
    CQVFILELINKApp(const CQVFILELINKApp&) = delete;
    CQVFILELINKApp& operator=(const CQVFILELINKApp&) = delete;

    // The process's application object; null when none exists.
    static CQVFILELINKApp* GetApp();

    // The parameters of the command line, without the program's name.
    void SetCommandLine(std::vector<std::string> args) { m_CommandLine = std::move(args); }
    // Replaces the hand-over to document generation (tests).
    void SetDocGenerator(std::unique_ptr<CQVXDocGenerator> generator);

    // The whole run; always 0 (the framework then ends the program).
    virtual int InitInstance();
    // The exit code: m_nExitCode for batch runs and runs ordered by the main
    // program (which first write their run log); for interactive runs 0,
    // m_nExitCode when start-up ended on a fault of its own (ReportOwnFault)
    // or on an unknown flag, or what the output found (StartWizardOutput).
    virtual int ExitInstance();

    // The run's kind as failures are reported: batch, ordered by the main
    // program (and not batch), or interactive.
    bool IsBatchRun() const { return m_bBatch != 0; }
    bool IsFromMainRun() const { return m_bFromMain != 0 && m_bBatch == 0; }

    // Hand-over of m_OutputOption to document generation and the report of
    // a failure; 1 when the generation succeeded. An interactive run's
    // documents are on the disk when it returns; a batch run's when the
    // run syncs them (SyncRunOutput).
    int StartDocumentOutput();
    // A requested document that had content but was not written (a
    // definition that could not be read, a name something else holds), told
    // as the run's kind tells it: a missing document of the batch log, a
    // warning of the main program's run log (exit state 3), or one of the
    // wizard run's warning at its end (exit code 3).
    void RecordNotWrittenDocument(const std::string& document, const std::string& reason);
    // A file that a document generation wrote: a regular file (no link,
    // FIFO or folder) changed since the given time.
    static bool IsWrittenDocument(const std::string& path, int64_t since);
    // A document the generation reported as written whose file is not
    // there: not written (MS_CDX_DTL_0027), unless the run named it already.
    void RecordReportedDocumentNotWritten(const std::string& document);
    // Names as not written each file of the output report that the last
    // hand-over did not write.
    void TakeReportedDocuments(const std::vector<std::string>& outputLines);
    // Makes the documents written so far durable; false after the failure's
    // report (the run then fails: its documents may not be on the disk).
    bool SyncRunOutput();
    // The hand-over of an interactive wizard run, with the document report
    // asked for: chosen documents that the report does not name had nothing
    // to show and are told as information; documents that had content and
    // were not written (files the report names among them) are told as a
    // warning (MS_TOP_WAR_0520 with their list), as is a report that could
    // not be read (MS_TOP_WAR_0525), and the run's exit code becomes 3; 9
    // after a failed generation. 1 when the generation succeeded.
    int StartWizardOutput();
    // 1 when a failure was reported; 0 without a catalogue.
    int ReportOutputError(uint32_t errorCode, CQVXOOpOption* request);

    // 1 when the version text is at or above the required version.
    int CompareVersionLevel(const std::string& version, int requiredMajor, int requiredMinor,
                            int requiredLevel, int requiredSubLevel) const;
    // The COBOL product's version; 0 after its message.
    int CheckCobolVersion();

    // Shared operations of the runs.
    int ReadDocInfoReports(std::vector<std::string>& extractLines, std::vector<std::string>& outputLines);
    // The files the output report names that are not there are missing.
    // Also gives the texts of the chosen documents the extraction report
    // does not name, and whether the reports were read, when asked.
    int AddBatchOutputSummary(std::vector<std::string>* missing = nullptr, bool* reported = nullptr);
    int ReadExternalMainPrograms();
    std::string GetCommentResourceListPath(const std::string& database) const;
    int PumpWaitingMessages();
    // The texts "category：document" of the chosen output documents that no
    // extraction-report line names, without repeats (compared without case).
    std::vector<std::string> CollectMissingDocuments(const std::vector<std::string>& extractLines) const;
    // Deletes m_strTargetListFile when it is a temporary list made for this
    // run (by the main program, or by a batch output unit) in the temporary
    // folder; a list the user named is never deleted. 1 when deleted.
    int DeleteTargetListFile();
    // A regular file of this user directly in the temporary folder, named as
    // the system names its temporary files (prefix, hex digits, ".tmp"; an
    // empty prefix accepts any).
    static bool IsOwnTempFile(const std::string& path, std::string_view prefix);
    // A target list made for a run: the main program's or a batch unit's.
    static bool IsOwnTargetList(const std::string& path);

    // Batch log lines and file.
    void WriteBatchLogResult(const std::string& messageId, const std::string& arg1, const std::string& arg2,
                             const std::string& arg3, const std::string& arg4, const std::string& arg5,
                             int argCount, int abnormal);
    int WriteBatchLog();
    // One line on stderr for a failed run whose batch log cannot be written
    // (no result folder, or the write failed); why says what kept the log.
    void ReportFailureWithoutLog(const std::string& why);
    void AddBatchLogHeader();
    void AddBatchLogSeparator();
    void AddBatchLogSummary();

    void AddBatchLogFileBlock();
    void AddBatchLogSettings();
    void AddBatchLogDocumentSettings();

    // Batch runs and option file.
    int RunBatch();
    int ReadOptionFile(int addSettingsToLog);
    // 0 when no key matches, or when a value that becomes a path or a name
    // holds a NUL or another control byte (the line is damaged).
    int SetOptionValue(const std::string& key, const std::string& value);
    int CheckOptions();
    int ParseDocumentCode(const std::string& code, const std::string& keyName);
    int CheckOptionRequired(const std::string& value, const std::string& keyName);
    int CheckOptionValueList(int kind, const std::string& value, const std::string& keyName);
    int CheckOptionRange(int kind, const std::string& value, const std::string& keyName);
    int CheckOptionCharacters(int kind, const std::string& value, const std::string& keyName);
    int CheckOptionWildcard(const std::string& value, const std::string& keyName);
    int CheckOptionFolder(const std::string& path, const std::string& keyName);
    int CheckOptionPathLength(const std::string& folder, const std::string& fileName,
                              const std::string& keyName);
    // The key of option n (1 to 89, the option file's order), CP932.
    static const std::string& BatchOptionKey(int n);
    // The value of option n (1 to 89).
    std::string& BatchOption(int n) { return BatchOptionValues[n - 1]; }
    int ReadUpdateTimeList();
    int SaveUpdateTimeList();
    int WriteDocumentFileList(int old);
    int CompareDocumentFileLists();
    int CollectInputAssets();
    int RunBatchOutput();
    int MakeUnitDocumentName();
    static void CreateTempFileName(std::string& path);
    int BuildBatchDatabase();
    int RunBatchDesignOutput();
    int RunBatchListOutput();
    int RunBatchExamineOutput();
    // Dependency collection and comment analysis of the unit's database:
    // 0 done, 2 collection stopped, 9 failed (each logged).
    int RunCommentAnalysis();
    // The end of the batch output: the temporary database removed, the
    // selected database restored, the run's work and comment files deleted.
    int CleanUpBatchOutput();
    // What a stopped batch run of the system left, removed under the lock.
    void RemoveLeftoversOfStoppedRun();
    // Removes the temporary database's entry (and with deleteFiles its files)
    // and, unless told not to, writes the system; true when there was one.
    bool RemoveBatchDatabase(CQVXSmfAccess& access, CQVXSysManage& sys, bool deleteFiles, bool write = true);
    // The console line of a document a batch run wrote (not in quiet runs).
    void PrintBatchProgress(const std::string& document) const;
    // A requested document that the run did not write: the log names it
    // with the reason (a detail message id) where it happened, and the
    // closing block lists it; the run then ends with exit code 3.
    void RecordMissingDocument(const std::string& document, const std::string& reasonId);
    // The same with the reason in words.
    void RecordMissingDocumentText(const std::string& document, const std::string& reason);
    // Whether the run has named the document as missing already.
    bool NamedMissing(const std::string& document) const;
    // A requested document with nothing in the inputs to show in it: an
    // information block of the log, as for a run without inputs; the run
    // still ends normally.
    void RecordEmptyDocument(const std::string& document);
    // The files a list or investigation unit wrote since the given time:
    // its document file, or the files named after it with a subject in
    // parentheses (one per main program), in name order.
    std::vector<std::string> FindUnitDocuments(int64_t since) const;
    // After a list or investigation unit's output: counts and logs what is
    // on disk. Without a file the document has nothing to show when the
    // generation's report says so (nothingToShow); otherwise it is missing
    // (reasonId when the request named no document, else by the outcome and
    // by whether the report was read).
    void TakeUnitDocuments(int64_t since, bool generated, const std::string& reasonId, bool nothingToShow,
                           bool reported);
    // The detail message why a document the run asked for is not in the
    // output request: not defined in the system's family, or defined but
    // not offered for the run's subject and languages.
    std::string UnofferedReason(int family, const std::string& category, const std::string& document) const;
    // The source-analysis files of the unit that carry diagnostics, logged
    // with their counts by severity.
    void LogUnitDiagnostics();
    // A "SEL" batch run gives the registry its active system back, unless
    // another program chose a system since this run switched it; false when
    // the list could not be written.
    bool GiveBackActiveSystem();

    // Members, in the order the runs know them.
    CQVXOutInfomation m_OutInfo;
    CQVXEntInterface* m_pEntInterface = nullptr;  // owned
    CQVXOOpOption m_OutputOption;
    // The suite's mutex and its lock on the user registry (QVXSuiteLock)
    // are this run's.
    int m_bMutexOwned = 0;
    platform::sync::NamedMutex m_hMutex;
    platform::sync::FileLock m_SuiteLock;
    uint8_t m_nPlatform = 0;
    int m_nRunMode = runProgramDb;
    std::string m_strTargetListFile;
    int m_nExitCode = -1;
    // A flag the program does not know stood somewhere on the command line:
    // the run is a usage error wherever it stands (exit code -1, 9 when
    // ordered by the main program).
    int m_bUnknownFlag = 0;
    int m_bQuiet = 0;
    uint8_t m_nProductType = 0;
    int m_bDbCreateFlag4 = 0;
    int m_bBatch = 0;
    // Kept as given: a path is never changed in case to be opened.
    std::string m_strOptionFile;
    std::string m_strOptionFileBase;
    std::string m_strUpdateTimeFile;
    std::string m_strUpdateTimeWork;
    std::string m_strBatchDbPath;
    std::string m_strCurrentDocument;
    std::vector<std::string> m_LogLines;
    std::vector<std::string> m_InputAssets;
    std::vector<std::string> m_ChangedInputs;
    std::vector<std::string> m_UnitInputs;
    // What the unit's generation read of its .sai files: their findings by
    // path, and the files it could not read.
    std::map<std::string, QVXSaiFindings> m_UnitSaiFindings;
    std::set<std::string> m_UnitUnreadSai;
    std::vector<std::string> m_OverwrittenDocuments;
    // The comment files of the database folder before the batch output, so
    // that its clean-up deletes only those the run made.
    std::set<std::string> m_CommentFilesBefore;
    std::map<std::string, std::string> m_UpdateTimes;
    std::string m_strBatchDocumentName;
    std::string m_strBatchCategoryName;
    int m_bFileBlockPending = 0;
    int m_bReportNormalEnd = 0;
    // A result block with the abnormal end was recorded: the run's exit code
    // is then never 0.
    int m_bAbnormalRecorded = 0;
    // A code of "ドキュメント種別" was rejected when the settings were logged.
    int m_bDocumentCodeRejected = 0;
    // "document（reason）" of every requested document the run did not write.
    std::vector<std::string> m_MissingDocuments;
    // The log line that names the unit's document file (its file block).
    size_t m_nFileBlockLine = static_cast<size_t>(-1);
    std::string m_strSavedActiveSystem;
    int m_nOutputDocumentCount = 0;
    // Inputs of the run whose source analysis carries diagnostics.
    int m_nDiagnosedInputs = 0;
    int m_nDocumentSerial = 0;
    int m_nSplitUnit = 0;
    std::string m_strBatchSystemFile;
    // The run's system as start-up resolved it: the database generation
    // works on it whatever the registry's active system becomes meanwhile.
    CQVXEntrySystem m_RunSystem;
    std::string m_strBaseInfoFile;
    std::string m_strSavedSelectedDb;
    int m_nDefinitionKind = 1;
    int m_nBatchCategoryIndex = 0;
    int m_nBatchDocumentIndex = 0;
    int m_bLastOutputOk = 1;
    int m_bResultFolderChecked = 0;
    // The text of the last failure recorded in the batch log, for the one
    // line on stderr when no log can be written.
    std::string m_strLastFailure;
    // The option file was read as UTF-8, and the log says so once.
    int m_bOptionFileUtf8Noted = 0;
    std::array<std::string, kBatchOptionCount> BatchOptionValues;
    int m_bFromMain = 0;
    CQVXFMGFromTop m_FromTop;
    std::unique_ptr<CQVXMessageInformationMap> m_pMessageMap;
    std::unique_ptr<CQVXMessageInformationMap> m_pHelpMap;
    uint8_t m_nOfficeType = 0;

    // The message and help catalogues of the product folder, else those
    // beside the program (a start-up step, also for walks of the windows).
    bool LoadCatalogues(const std::string& productDir);

protected:
    // Interactive runs.
    int RunProgramDbGeneration(CQVXEntInterface* ent);
    int RunCopyDbGeneration(CQVXEntInterface* ent);
    int RunDesignWizard(CQVXEntInterface* ent);
    int RunListWizard(CQVXEntInterface* ent);
    int RunExamineWizard(CQVXEntInterface* ent);

private:
    // A fault before any catalogue message can be shown: told on stderr and
    // in a box; the run ends with exit code 1 (9 when ordered by the main
    // program).
    void ReportOwnFault(const std::string& text);
    bool m_bOwnFault = false;
    // When the last hand-over began: its documents are written after it.
    int64_t m_nOutputStart = 0;
    // Exit code of an interactive run: 0, or what StartWizardOutput found.
    int m_nWizardExitCode = 0;
    // "document（reason）" of what the wizard run's output did not write.
    std::vector<std::string> m_WizardNotWritten;
    // Start-up steps; each returns false when start-up ends.
    bool CheckBatchOptionFile();
    bool TakeSingleInstance();
    bool ChooseSystem(CQVXSystemList& list, std::string& systemId);
    bool PrepareOutputRun();
    void Dispatch();
    int RunDbGeneration(int mode);

    // The catalogue dialog of the id; 0 without a catalogue.
    int ShowMessage(const std::string& id) const;
    // A start-up failure reported as the run's kind wants it: batch log and
    // batchExitCode, dialog with run log and exit state 9, or dialog.
    void ReportStartupFailure(const std::string& id, int batchExitCode);
    // The one-message report of a document-output failure.
    void ReportSimpleOutputError(const std::string& id);

    std::vector<std::string> m_CommandLine;
    std::unique_ptr<CQVXDocGenerator> m_pDocGenerator;
};
