// The comment-analysis job: runs the comment scanner over a comment
// resource list into one comment file per source, with a text log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/workers/CQVXThread.h"

class CQVXCommentResourceList;
class CQVXDllControl;

class CQVXThreadCommentAnalyze : public CQVXThread {
public:
    CQVXThreadCommentAnalyze() = default;
    ~CQVXThreadCommentAnalyze() override = default;

    int Run(const std::string& database, const std::string& log, const std::string& list,
            const std::string& commentFolder, int tabWidth, int mode, uint32_t* status);

    int GetEntryCount() const { return m_nEntryCount; }
    int GetSuccessCount() const { return m_nSuccessCount; }
    int GetFailureCount() const { return m_nFailureCount; }
    // The comment files the scanner left behind, in the order written.
    const std::vector<std::string>& GetCommentFiles() const { return m_CommentFiles; }

private:
    int AnalyzeAll(uint32_t* status, int mode);
    int AnalyzeList(CQVXCommentResourceList& list, int* result, CQVXDllControl& table, int mode);
    int AnalyzeOne(const std::string& source, const std::string& resultPath, const char* format,
                   CQVXDllControl* table);
    void LogResult(const std::string& source, int code);

    std::string m_strDatabase;
    std::string m_strLog;
    std::string m_strList;
    std::string m_strCommentFolder;
    int32_t m_nTabWidth = 4;
    int32_t m_nEntryCount = 0;
    int32_t m_nSuccessCount = 0;
    int32_t m_nFailureCount = 0;
    std::vector<std::string> m_CommentFiles;
};
