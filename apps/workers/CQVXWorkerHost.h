// What a program that runs the comment and dependency workers gives them:
// quiet runs, the main window kept disabled while a progress window is up,
// the run state a stop marks, the comment files a run wrote, and the name
// of the dependency job's stop event.
#pragma once

#include <string>

class QWidget;

class CQVXWorkerHost {
public:
    CQVXWorkerHost() = default;
    virtual ~CQVXWorkerHost() = default;
    CQVXWorkerHost(const CQVXWorkerHost&) = delete;
    CQVXWorkerHost& operator=(const CQVXWorkerHost&) = delete;

    // A quiet run shows no progress window and no task-bar entry.
    virtual bool IsQuiet() const { return false; }
    // The owner of a progress window made without a parent.
    virtual QWidget* GetProgressOwner() const;
    // The window a progress window keeps disabled while it is up; null:
    // none.
    virtual QWidget* GetMainWindow() const { return nullptr; }
    // The user stopped a job from its progress window (bit 2 of the run
    // state).
    virtual void SetRunStateBits(int /*bits*/) {}
    // A comment file the comment job wrote; called on the starter's thread
    // after the job has ended.
    virtual void AddCommentFile(const std::string& /*path*/) {}
    // The dependency job's stop event.
    virtual std::string GetDependStopEventName() const;
    // The starter's window events, handled between its waits for a job.
    virtual void PumpWaitingMessages();
};

// The host the workers ask; the document work program's own answers until
// a program installs its host (null gives those back).
CQVXWorkerHost& QVXGetWorkerHost();
void QVXSetWorkerHost(CQVXWorkerHost* host);
