// The run log of the output runs: one text file per system in the temporary
// folder, to which every run appends its banners, a description of its
// settings, its steps, the lines of the document work program's own log and
// its result, all at once at the end of the run.
#pragma once

#include <string>
#include <vector>

class CQVXLogFile {
public:
    CQVXLogFile();
    virtual ~CQVXLogFile();
    CQVXLogFile(const CQVXLogFile&) = delete;
    CQVXLogFile& operator=(const CQVXLogFile&) = delete;

    // FALSE when the active system's id and platform cannot be had.
    int Open();
    std::string GetLogPath() const { return m_strLogPath; }
    void WriteStartBanner();
    // FALSE when the system cannot be opened or the document family is not
    // 1, 2 or 3; nothing is added then.
    int WriteOptions();
    void WriteMessage(const std::string& id);
    // The child's log merged and deleted; FALSE when there is none or it
    // cannot be read.
    int AppendChildLog(int processId);
    void WriteResult(int exitState);
    void WriteEndBanner();
    // Appends the pending entries to the log file.
    int Flush();

    // The time text of the banners; tests replace it.
    virtual std::string TimeText() const;

    std::vector<std::string> m_Targets;
    std::string m_strPlatform;
    std::string m_strLogPath;
    std::vector<std::string> m_Pending;

private:
    std::string m_strSystemId;
};
