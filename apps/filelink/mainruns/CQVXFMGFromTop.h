// The runs that the main program orders (database generations and document
// outputs driven by the settings it leaves in its registry section), with
// the run log that the main program merges into its own.
#pragma once

#include <string>

class CQVXEntInterface;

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

private:
    // The state of a run this program cannot perform yet: an error.
    int RunNotAvailable();
};
