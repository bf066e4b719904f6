// Worker threads of the comment-analysis and dependency-collection jobs:
// the jobs' shared base (stop event, log, progress window), the parameter
// block, and the starters that run one job while the caller's windows live.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/file.h"
#include "platform/sync/named_event.h"

class QWidget;

// A thread procedure: its result is the thread's exit code.
typedef unsigned (*QVXTHREADPROC)(void* param);

// What a starter hands its thread procedure; lives on the starter's stack.
struct tagQVXTHREADPARAM {
    std::string strDatabase;
    std::string strLog;
    std::string strList;
    std::string strCommentFolder;
    QWidget* hProgressWnd = nullptr;
    int nMode = 0;                          // comment analysis: 1 analyses every entry again
    int nTabWidth = 4;                      // comment analysis: 4 or 8
    int nFlags = 0;                         // dependency collection: the database's creation flags
    uint32_t dwStatus = 1;                  // written back by the comment job
    std::string strStopEvent;               // dependency collection: the stop event
    std::vector<std::string> commentFiles;  // comment analysis: the files written
};

class CQVXThread {
public:
    CQVXThread() = default;
    virtual ~CQVXThread();
    CQVXThread(const CQVXThread&) = delete;
    CQVXThread& operator=(const CQVXThread&) = delete;

    void CreateStopEvent(const std::string& name);
    bool IsCancelled() const;

    void OpenLog(const std::string& path);
    void WriteLog(const std::string& line);
    void CloseLog();
    std::string MakeLogHeader(const std::string& title) const;

    void SetProgressWindow(QWidget* window) { m_hProgressWnd = window; }
    // 0 hides the window, any other command restores it.
    void ShowProgress(int command);
    void InitProgress(int captionId, int count, int divisor);
    void StepProgress();

protected:
    std::unique_ptr<platform::sync::NamedEvent> m_pStopEvent;
    std::unique_ptr<platform::fs::File> m_pLogFile;
    int32_t m_bLogWanted = 0;
    uint8_t m_bLogUsable = 0;
    QWidget* m_hProgressWnd = nullptr;
};

// Runs the procedure on a worker thread to its end, dispatching the caller's
// queued events every 500 ms; the thread's exit code, 1 when it could not run.
int RunWorkerThread(QVXTHREADPROC proc, void* param);

// The comment job over a comment resource list (exit codes 0, 1, 2, 5, 6);
// *status receives the job's status word (1, 2, 4 or 8).
int StartCommentAnalysis(const std::string& database, const std::string& list, const std::string& log,
                         const std::string& commentFolder, int tabWidth, int mode, uint32_t* status);
// The dependency job writing the comment resource list (exit codes 0, 1, 2);
// 0 at once when the flags ask for nothing.
int StartDependencyCollection(const std::string& database, const std::string& list, int flags);

unsigned CommentAnalyzeThreadProc(void* param);
unsigned DependThreadProc(void* param);
