// The batch run's lists: the update-time list that lets a "NEW" run document
// only changed inputs, and the document file lists that tell which design
// documents an output created or rewrote.
#include <sys/stat.h>

#include <cstdint>
#include <deque>
#include <fstream>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

constexpr const char* kCrLf = "\r\n";
// With CR LF this makes 11 + 2 = 13 bytes, the literal 13 that ReadList measures the end of a file
// by. Changing either constant means changing that number too.
constexpr const char* kTrailer = "END OF FILE";

// The last-modification time as the lists keep it: the low 32 bits of the
// seconds since 1970, signed; false when it cannot be read.
bool ListTime(const std::string& path, int64_t& seconds) {
    struct stat st {};
    if (::stat(platform::fs::NativePath(path).c_str(), &st) != 0) return false;
    seconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

std::string ListTimeText(int64_t seconds) {
    // Only this text form is narrowed to 32 bits. 2147483647 stays as it is, while 2147483648 has
    // the sign bit set and is written as -2147483648.
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(seconds & 0xFFFFFFFF)));
}

// Kept apart so that callers can log a different message, or a different path, for each way a read
// can fail.
enum class ListRead { ok, cannotOpen, badForm, readError };

// The lines of a list up to its trailer, each split at its first TAB. The
// file must end with the trailer and CR LF.
ListRead ReadList(const std::string& path, std::vector<std::pair<std::string, std::string>>& lines) {
    // A bad line in the middle leaves the pairs before it in the vector, so the contents count
    // only when the result is ok.
    lines.clear();
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in.is_open()) return ListRead::cannotOpen;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return ListRead::readError;
    // This also keeps the seek below from going before the start. A file of exactly 13 bytes is
    // just the trailer: a valid list with no lines.
    if (size < 13) return ListRead::badForm;
    in.seekg(size - 13);
    std::string tail(13, '\0');
    if (!in.read(tail.data(), 13)) return ListRead::readError;
    if (tail != std::string(kTrailer) + kCrLf) return ListRead::badForm;
    in.seekg(0);
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the LF. The CR has to go before the comparison with the trailer,
        // and would otherwise end up in the time text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == kTrailer) break;
        const size_t tab = line.find('\t');
        // One line without a TAB, a blank one included, rejects the whole list. Later TABs stay in
        // the second part: "a TAB b TAB c" gives "a" and "b TAB c".
        if (tab == std::string::npos) return ListRead::badForm;
        lines.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    if (in.bad()) return ListRead::readError;
    return ListRead::ok;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in.is_open()) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool AppendTo(const std::string& path, const std::string& bytes) {
    // Opening with in as well as out keeps the present contents, and fails when the file does not
    // exist. The work file must therefore have been created before this is called.
    std::ofstream out(platform::fs::NativePath(path),
                      std::ios::binary | std::ios::in | std::ios::out | std::ios::ate);
    if (!out.is_open()) return false;
    out << bytes;
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in fail() below.
    out.close();
    return !out.fail();
}

}  // namespace

void CQVFILELINKApp::CreateTempFileName(std::string& path) {
    // The "~BT" prefix and this folder are what RemoveLeftoversOfStoppedRun searches by, so both
    // places must change together. Callers take an empty path as failure.
    path = platform::fs::CreateTempFile(platform::fs::TempFolder(), "~BT");
}

// Returns 1 at once, with nothing loaded, unless option 5 is "NEW" in any case. Otherwise it fills
// m_UpdateTimes from the list and puts the inputs to be documented in m_ChangedInputs. A list that
// cannot be read sets exit code 1, is logged and gives 0.
int CQVFILELINKApp::ReadUpdateTimeList() {
    if (!platform::text::EqualsNoCase(BatchOption(5), "NEW")) return 1;
    auto fail = [&](const char* id) {
        m_nExitCode = 1;
        AddBatchLogSeparator();
        WriteBatchLogResult(id, m_strUpdateTimeFile, "", "", "", "", 1, 1);
        return 0;
    };
    std::vector<std::pair<std::string, std::string>> lines;
    switch (ReadList(m_strUpdateTimeFile, lines)) {
        case ListRead::cannotOpen: return fail("MS_CDX_ERR_0007");
        case ListRead::badForm: return fail("MS_CDX_ERR_0009");
        case ListRead::readError: return fail("MS_CDX_ERR_0008");
        case ListRead::ok: break;
    }
    // When a path stands in the list twice, the later line wins.
    for (const auto& [path, time] : lines) m_UpdateTimes[path] = time;

    for (const std::string& input : m_InputAssets) {
        if (input.empty()) continue;
        auto it = m_UpdateTimes.find(input);
        // An input the list does not know counts as changed, without a look at its file time.
        if (it == m_UpdateTimes.end()) {
            m_ChangedInputs.push_back(input);
            continue;
        }
        int64_t seconds = 0;
        const bool known = ListTime(input, seconds);
        // Text that does not start with a number gives 0, so an input modified after the start of
        // 1970 then counts as changed.
        const int32_t recorded = static_cast<int32_t>(std::strtol(it->second.c_str(), nullptr, 10));
        // Only a strictly newer file is changed: with 1000 recorded, 1000 is unchanged and 1001 is
        // changed. An input whose time cannot be read is not reported and keeps its entry.
        if (known && seconds > recorded) {
            m_ChangedInputs.push_back(input);
            // The outdated time must not be carried into the next list, since SaveUpdateTimeList
            // writes whatever the map holds.
            m_UpdateTimes.erase(it);
        }
    }
    return 1;
}

// Appends the entries of m_UpdateTimes to the work file, reads that file back whole and puts it in
// place of the list. The map is emptied only after the list has been replaced, so it keeps its
// entries on every failure.
int CQVFILELINKApp::SaveUpdateTimeList() {
    auto fail = [&]() {
        m_nExitCode = 1;
        m_bFileBlockPending = 0;
        WriteBatchLogResult("MS_CDX_ERR_0010", m_strUpdateTimeFile, "", "", "", "", 1, 1);
        return 0;
    };
    // A work file that is already set is used further, and its earlier lines go into the new list
    // ahead of these.
    if (m_strUpdateTimeWork.empty()) {
        CreateTempFileName(m_strUpdateTimeWork);
        if (m_strUpdateTimeWork.empty()) return fail();
    }
    std::string lines;
    // No trailer is written here, so the work file can take more lines. It is added only to the
    // final list.
    for (const auto& [path, time] : m_UpdateTimes) lines += path + "\t" + time + kCrLf;
    if (!AppendTo(m_strUpdateTimeWork, lines)) return fail();
    // The list is replaced only once it is complete with its trailer.
    std::string whole;
    if (!ReadWhole(m_strUpdateTimeWork, whole)) return fail();
    // The list says that these inputs are documented: their documents reach
    // the disk before it does. The list then syncs itself, so that the run's
    // end has no second sync of the whole file system to make for it alone.
    if (!SyncRunOutput()) return 0;
    try {
        platform::fs::AtomicWriteFile(m_strUpdateTimeFile, whole + kTrailer + kCrLf,
                                      platform::fs::Durability::now);
    } catch (const platform::FileException&) {
        return fail();
    }
    m_UpdateTimes.clear();
    return 1;
}

namespace {

const std::vector<std::string>& DocumentTitles() {
    // Built once, on the first call. Order does not matter, and neither does one title being the
    // end of another, as モジュール一覧 is of 共通モジュール一覧, because a single match is enough.
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> out;
        for (const char* t :
             {"表紙(システム用)",   "モジュール構造図", "モジュール定義", "セクション構造図",
              "インタフェース定義", "プログラム一覧",   "モジュール一覧", "画面レイアウト",
              "画面項目定義",       "画面項目群定義",   "画面一覧",       "帳票レイアウト",
              "帳票項目定義",       "帳票項目群定義",   "帳票一覧",       "ファイル領域定義",
              "ファイルレイアウト", "ファイル一覧",     "クラス定義",     "メソッドインタフェース定義",
              "クラス一覧",         "フォーム定義",     "フォーム一覧",   "共通モジュール一覧",
              "データ領域定義",     "データレイアウト", "共通領域一覧",   "登録集一覧",
              "サブスキーマ一覧"})
            out.push_back(sjis(t));
        return out;
    }();
    return titles;
}

const std::vector<std::string>& CategoryFolders() {
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> out;
        for (const char* t : {"プログラム関連", "画面関連", "帳票関連", "ファイル関連", "クラス関連",
                              "クライアント関連", "共通モジュール関連", "共通領域関連", "登録集関連"})
            out.push_back(sjis(t));
        return out;
    }();
    return folders;
}

// Looks anywhere in the full path, so the names of parent folders count as well as the file name.
bool ContainsAny(const std::string& path, const std::vector<std::string>& pieces, const std::string& suffix) {
    for (const std::string& piece : pieces)
        if (path.find(piece + suffix) != std::string::npos) return true;
    return false;
}

}  // namespace

// Lists the design documents with their times, as the old or the new list that
// CompareDocumentFileLists sets against each other. Returns 1 only when the list stands at its
// target.
int CQVFILELINKApp::WriteDocumentFileList(int old) {
    const std::string target =
        platform::fs::Join(BatchOption(7), old ? "FILE_LIST_OLD.TXT" : "FILE_LIST_NEW.TXT");
    std::string work;
    CreateTempFileName(work);
    if (work.empty()) return 0;

    // A document is known by its title followed directly by this text: with system ID SYS1, the
    // path must contain 画面一覧(SYS1 or the same with another title.
    const std::string prefixEnd = "(" + m_OutInfo.m_strSystemId;
    std::string bytes;
    // The folders are walked breadth first from the document folder, without recursion.
    std::deque<std::string> queue{BatchOption(16)};
    while (!queue.empty()) {
        const std::string folder = queue.front();
        queue.pop_front();
        for (const platform::fs::FindData& entry : platform::fs::FindFiles(folder, "*.*")) {
            if (entry.IsDots()) continue;
            const std::string path = platform::fs::Join(folder, entry.name);
            if (entry.isFolder) {
                // Below a category folder each path contains the category's name, so subfolders at
                // any depth are entered too.
                if (ContainsAny(path, CategoryFolders(), "")) queue.push_back(path);
                continue;
            }
            if (!ContainsAny(path, DocumentTitles(), prefixEnd)) continue;
            // Only a regular file is a document: a link or a FIFO at a
            // document's name is none, and has no time of its own.
            struct stat st {};
            if (::lstat(platform::fs::NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            // The path keeps its case: the comparison ignores case anyway.
            bytes += path + "\t" + ListTimeText(static_cast<int64_t>(st.st_mtime)) + kCrLf;
        }
    }
    // Written even when no document was found, since ReadList rejects a file without it.
    bytes += std::string(kTrailer) + kCrLf;
    const bool written = AppendTo(work, bytes);
    bool placed = false;
    if (written) {
        try {
            // A work list of the run, read back and removed by the run itself.
            platform::fs::AtomicWriteFile(target, bytes, platform::fs::Durability::withRun);
            placed = true;
        } catch (const platform::FileException&) {
        }
    }
    // Removed before either return, so the work file goes whether or not the list was placed.
    platform::fs::RemoveFile(work);
    if (!written) {
        m_nExitCode = 1;
        WriteBatchLogResult("MS_COM_ERR_0302", "", "", "", "", "", 1, 1);
        WriteBatchLog();
        return 0;
    }
    return placed ? 1 : 0;
}

// Logs the documents that are new or have another time, then the unit's inputs. The two lists are
// removed only on success; a failed read leaves them and clears m_bReportNormalEnd.
int CQVFILELINKApp::CompareDocumentFileLists() {
    const std::string oldPath = platform::fs::Join(BatchOption(7), "FILE_LIST_OLD.TXT");
    const std::string newPath = platform::fs::Join(BatchOption(7), "FILE_LIST_NEW.TXT");
    auto fail = [&](const char* id, const std::string& path) {
        WriteBatchLogResult(id, path, "", "", "", "", 1, 1);
        m_bReportNormalEnd = 0;
        return 0;
    };
    auto failRead = [&](ListRead r, const std::string& path) {
        if (r == ListRead::cannotOpen) return fail("MS_CDX_ERR_0011", path);
        if (r == ListRead::readError) return fail("MS_CDX_ERR_0012", m_strUpdateTimeFile);
        return fail("MS_CDX_ERR_0012", path);
    };
    std::vector<std::pair<std::string, std::string>> newLines, oldLines;
    if (ListRead r = ReadList(newPath, newLines); r != ListRead::ok) return failRead(r, newPath);
    // With no documents in the new list there is nothing to compare, so the old list is not read
    // and need not even exist.
    if (!newLines.empty())
        if (ListRead r = ReadList(oldPath, oldLines); r != ListRead::ok) return failRead(r, oldPath);

    std::vector<std::string> collected;
    std::vector<std::string> overwritten;
    for (const auto& [path, time] : newLines) {
        if (platform::text::ToUpperAscii(path).find(".PMF") != std::string::npos) continue;
        bool found = false;
        for (const auto& [oldPath2, oldTime] : oldLines) {
            if (!platform::text::EqualsNoCase(oldPath2, path)) continue;
            found = true;
            // Any difference counts, an earlier time included, unlike the newer-than test in
            // ReadUpdateTimeList: 1000 before and 900 now is a rewritten document.
            if (!platform::text::EqualsNoCase(oldTime, time)) {
                collected.push_back(path + kCrLf);
                overwritten.push_back(path + kCrLf);
            }
        }
        // A path missing from the old list was created by this output: it is reported, but not
        // counted as overwritten.
        if (!found) collected.push_back(path + kCrLf);
    }
    m_OverwrittenDocuments.insert(m_OverwrittenDocuments.end(), overwritten.begin(), overwritten.end());

    m_LogLines.push_back(sjis("出力ドキュメントファイル : ") + kCrLf);
    for (const std::string& entry : collected) {
        m_LogLines.push_back(entry);
        ++m_nOutputDocumentCount;
        // Entries carry CR LF for the log; the progress line gets the path without those two
        // characters.
        PrintBatchProgress(entry.substr(0, entry.size() - 2));
    }
    m_LogLines.push_back(sjis("入力資産ファイル : ") + kCrLf);
    for (const std::string& input : m_UnitInputs) m_LogLines.push_back(input + kCrLf);
    m_bFileBlockPending = 0;
    platform::fs::RemoveFile(oldPath);
    platform::fs::RemoveFile(newPath);
    return 1;
}
