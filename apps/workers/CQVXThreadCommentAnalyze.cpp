// Comment-analysis job: the pass over the list, the up-to-date test and the
// log of every source's result.
#include "apps/workers/CQVXThreadCommentAnalyze.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "apps/workers/CQVXCommentResourceList.h"
#include "apps/workers/QVXWorkerStrings.h"
#include "foundation/common/QVXCommentFile.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace {

// True when the comment file was modified strictly after the source.
bool IsUpToDate(const std::string& source, const std::string& result) {
    if (!IsFileExist(result)) return false;
    struct stat src {};
    struct stat out {};
    // If either time cannot be read, the source is analysed again rather than skipped.
    if (::stat(platform::fs::NativePath(source).c_str(), &src) != 0 ||
        ::stat(platform::fs::NativePath(result).c_str(), &out) != 0)
        return false;
    // Nanoseconds decide only when the seconds are equal. Identical times count as out of date:
    // with the source at 100 s 500 ns, a comment file at 100 s 500 ns is made again, and one at
    // 100 s 501 ns is kept.
    if (out.st_mtim.tv_sec != src.st_mtim.tv_sec) return out.st_mtim.tv_sec > src.st_mtim.tv_sec;
    return out.st_mtim.tv_nsec > src.st_mtim.tv_nsec;
}

// Codes 3 to 10 are the file errors that AnalyzeOne turns into 6. Code 1 and unlisted codes share
// the general error text.
int ResultTextId(int code) {
    switch (code) {
        case 0: return IDS_WRK_CMT_NORMAL;
        case 2: return IDS_WRK_CMT_NO_MEMORY;
        case 3: return IDS_WRK_CMT_SRC_OPEN;
        case 4: return IDS_WRK_CMT_SRC_CLOSE;
        case 5: return IDS_WRK_CMT_OUT_OPEN;
        case 6: return IDS_WRK_CMT_OUT_WRITE;
        case 7: return IDS_WRK_CMT_OUT_CLOSE;
        case 8: return IDS_WRK_CMT_TMP_OPEN;
        case 9: return IDS_WRK_CMT_TMP_WRITE;
        case 10: return IDS_WRK_CMT_TMP_CLOSE;
        default: return IDS_WRK_CMT_ERROR;
    }
}

}  // namespace

unsigned CommentAnalyzeThreadProc(void* param) {
    auto* block = static_cast<tagQVXTHREADPARAM*>(param);
    if (!block) return 1;
    CQVXThreadCommentAnalyze job;
    job.SetProgressWindow(block->hProgressWnd);
    const int code = job.Run(block->strDatabase, block->strLog, block->strList, block->strCommentFolder,
                             block->nTabWidth, block->nMode, &block->dwStatus);
    // Copied whatever the exit code, so the files of a stopped or failed run reach the starter as
    // well.
    block->commentFiles = job.GetCommentFiles();
    return static_cast<unsigned>(code);
}

int CQVXThreadCommentAnalyze::Run(const std::string& database, const std::string& log,
                                  const std::string& list, const std::string& commentFolder, int tabWidth,
                                  int mode, uint32_t* status) {
    CreateStopEvent(QVXWorkerString(IDS_WRK_COMMENT_TERMINATE));
    m_strDatabase = database;
    m_strLog = log;
    m_strList = list;
    m_strCommentFolder = commentFolder;
    m_nTabWidth = tabWidth;
    if (!log.empty()) OpenLog(log);
    // Any command but 0 shows the window. The whole pass lies between the two calls, so each
    // return inside AnalyzeAll still hides the window and closes the log.
    ShowProgress(9);
    const int result = AnalyzeAll(status, mode);
    ShowProgress(0);
    CloseLog();
    return result;
}

// The status word is set to 1 first and replaced only near the end, so the early returns report 1.
// That includes an empty list, which returns 0. A null status is pointed at a local, so the later
// writes need no test.
int CQVXThreadCommentAnalyze::AnalyzeAll(uint32_t* status, int mode) {
    uint32_t dummy = 0;
    if (!status) status = &dummy;
    *status = 1;
    CQVXCommentResourceList list;
    if (!list.Read(m_strList.c_str())) return 1;
    if (list.GetCount() == 0) return 0;

    std::string product;
    GetProductDirectory(product);
    CQVXDllControl table;
    // Loaded before the log header and the progress setup, so a missing scanner ends the job
    // without touching either.
    if (!table.Load(product.c_str())) return 1;

    // The scanner writes into the folder but does not make it.
    if (!m_strCommentFolder.empty()) CreateFolder(m_strCommentFolder);

    InitProgress(IDS_WRK_COMMENT_CAPTION, list.GetCount(), 1);
    WriteLog(MakeLogHeader(QVXWorkerString(IDS_WRK_COMMENT_LOG_TITLE)));
    WriteLog(QVXWorkerString(IDS_WRK_COMMENT_LOG_COLUMNS));

    m_nEntryCount = list.GetCount();
    m_nSuccessCount = 0;
    m_nFailureCount = 0;
    int result = 0;
    AnalyzeList(list, &result, table, mode);
    // Written whatever the outcome, so the comment file paths set so far stay.
    list.Write(m_strList.c_str());

    // The result alone cannot tell how the list went, because a later source overwrites it; the
    // failure counter decides. Of 5 entries, 5 failures give 1, 2 failures give 4 and none gives
    // 2. Entries that were up to date count as neither success nor failure, so a list with nothing
    // to do also gives 2. Results 1 and 5 leave the status at 1.
    if (result == 0 || result == 6) {
        if (m_nFailureCount == m_nEntryCount)
            *status = 1;
        else if (m_nFailureCount > 0)
            *status = 4;
        else
            *status = 2;
    } else if (result == 2) {
        *status = 8;
    }
    return result;
}

// Stops at the first cancel (2), empty source name (1), lack of memory (5) or scan result other
// than 0 and 6. After a 6 the pass goes on with the next source.
int CQVXThreadCommentAnalyze::AnalyzeList(CQVXCommentResourceList& list, int* result, CQVXDllControl& table,
                                          int mode) {
    int r = 0;
    try {
        for (int i = 0; i < list.GetCount(); ++i) {
            if (IsCancelled()) {
                r = 2;
                break;
            }
            std::string source;
            std::string resultPath;
            int32_t kind = 0;
            list.Get(i, &source, &kind, &resultPath, nullptr);
            if (source.empty()) {
                r = 1;
                break;
            }
            // One name per source path, so that sources of one name in two
            // folders keep comment files of their own.
            const std::string expected = GetCommentFilePath(m_strCommentFolder, source);
            if (resultPath != expected) {
                resultPath = expected;
                // Stored in the list at once, so that AnalyzeAll saves the new path even if the
                // scan fails. The null arguments leave the other fields as they are.
                list.Set(i, nullptr, nullptr, &resultPath, nullptr);
            }
            // Mode 1 removes the old comment file first, so that AnalyzeOne does not take a
            // leftover for output of this scan. In other modes a source with a newer comment file
            // is logged and stepped over, and its file is not added to the list of files written.
            if (mode == 1) {
                ::unlink(platform::fs::NativePath(resultPath).c_str());
            } else if (IsUpToDate(source, resultPath)) {
                WriteLog(source + "," + QVXWorkerString(IDS_WRK_CMT_UP_TO_DATE));
                StepProgress();
                continue;
            }
            char format[4];
            // A block of four bytes without a terminating zero, so it must not be treated as a
            // string. KIND_FREE (4) with a tab width of 8 gives 18, 0x21, 0x31, 0x40. The fixed
            // form is tested first and wins if both bits are set; any tab width but 8 counts as 4.
            format[0] = static_cast<char>((kind & 2) ? 17 : (kind & 4) ? 18 : 16);
            format[1] = static_cast<char>(m_nTabWidth == 8 ? 0x21 : 0x20);
            format[2] = 0x31;
            format[3] = 0x40;
            // Asked once more right before the scan, because this loop cannot stop a scan that has
            // begun.
            if (IsCancelled()) {
                r = 2;
                break;
            }
            r = AnalyzeOne(source, resultPath, format, &table);
            StepProgress();
            if (r != 0 && r != 6) break;
        }
    } catch (const std::bad_alloc&) {
        r = 5;
    }
    if (result) *result = r;
    return r;
}

// Each call that reaches the scanner raises exactly one of the two counters and writes one log
// line.
int CQVXThreadCommentAnalyze::AnalyzeOne(const std::string& source, const std::string& resultPath,
                                         const char* format, CQVXDllControl* table) {
    if (source.empty() || resultPath.empty() || !format || !table) return 1;
    const int code = table->CommentAnalyzer(source.c_str(), resultPath.c_str(), format);
    // A failed scan may leave a part of the file; it is listed as well.
    if (IsFileExist(resultPath)) m_CommentFiles.push_back(resultPath);
    LogResult(source, code);
    if (code == 0) {
        ++m_nSuccessCount;
        return 0;
    }
    ++m_nFailureCount;
    // Code 5 becomes 6 and lets the list go on, while code 2 becomes 1 and ends it.
    return code >= 3 && code <= 10 ? 6 : 1;
}

void CQVXThreadCommentAnalyze::LogResult(const std::string& source, int code) {
    WriteLog(source + "," + QVXWorkerString(ResultTextId(code)));
}
