// The update-time files of the targets.
#include "apps/home/runs/CQVXResourceManegementFile.h"

#include <ctime>
#include <memory>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/runs/QVXTextFileLines.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"

namespace {

// Without an application object or message map nothing is shown, so callers still have to report
// failure through their own return value.
void ShowMessage(const std::string& id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// A last-write time as the file keeps it; the never-output text when the
// file's status cannot be read.
std::string LastWriteText(const std::string& path) {
    // The time is rendered in the machine's local time zone, so the same file gives another text
    // under another zone. The format yields 19 characters for a four-digit year, which fits the
    // 32-byte buffer with its terminator.
    const auto modified = platform::fs::GetModifiedTime(path);
    if (!modified) return CQVXResourceManegementFile::kNeverOutput;
    const std::time_t t = std::chrono::system_clock::to_time_t(*modified);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

}  // namespace

// It has the same layout as a real time, but month 99 cannot occur, so it never equals the text of
// an actual last write.
const char* const CQVXResourceManegementFile::kNeverOutput = "9999/99/99 99:99:99";

CQVXResourceManegementFile::CQVXResourceManegementFile() = default;
CQVXResourceManegementFile::~CQVXResourceManegementFile() = default;

// The name is derived from the active system file by cutting its last four characters, taken to be
// the extension: "/work/abc.xyz" with subject 1 gives "/work/abc_P.RMF". Any subject other than 1
// gets the "_C.RMF" ending. With no active system the result is empty, which Write checks for.
std::string CQVXResourceManegementFile::GetFilePath(int subject) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    const std::string system = app ? app->m_CommonProc.GetActiveSystemFilePath() : std::string();
    if (system.empty()) return {};
    const std::string folder = platform::fs::DirName(system);
    std::string name = platform::fs::FileName(system);
    name.resize(name.size() > 4 ? name.size() - 4 : 0);
    return (folder.empty() || folder == "/" ? folder : folder + "/") + name +
           (subject == 1 ? "_P.RMF" : "_C.RMF");
}

// A result of 0 covers both a missing file and a failed read; only the failed read shows a
// message. In either case lines stays empty.
int CQVXResourceManegementFile::Read(int subject, std::vector<std::string>& lines) {
    lines.clear();
    const std::string path = GetFilePath(subject);
    if (!CQVXCommonProc::IsFileExist(path)) return 0;
    switch (QVXReadTextLines(path, lines)) {
        case QVXTextRead::ok: break;
        case QVXTextRead::cannotOpen: ShowMessage("MS_TOP_ERR_0380"); return 0;
        case QVXTextRead::cannotRead: ShowMessage("MS_TOP_ERR_0390"); return 0;
    }
    return 1;
}

int CQVXResourceManegementFile::ParseLines(const std::vector<std::string>& lines,
                                           std::vector<std::string>& paths, std::vector<std::string>& times,
                                           std::vector<std::string>& flags) {
    paths.clear();
    times.clear();
    flags.clear();
    // One bad line rejects the whole list, so callers never see arrays of differing lengths or a
    // partial set.
    auto fail = [&] {
        paths.clear();
        times.clear();
        flags.clear();
        return 0;
    };
    for (const std::string& line : lines) {
        // A line is name, tab, folder, tab, time. The checks refuse an empty name or folder, and
        // the folder check also keeps folder.back() below valid. "A.cob", "/work/src" and a time
        // give the path "/work/src/A.cob".
        const size_t first = line.find('\t');
        if (first == std::string::npos || first == 0) return fail();
        const size_t second = line.find('\t', first + 1);
        if (second == std::string::npos || second == first + 1) return fail();
        const std::string time = line.substr(second + 1);
        if (time.empty()) return fail();
        const std::string folder = line.substr(first + 1, second - first - 1);
        // The root is written as "/", any other folder without its separator.
        paths.push_back(folder + (folder.back() == '/' ? "" : "/") + line.substr(0, first));
        times.push_back(time);
        // Targets start unmarked; the entry keeps flags parallel to paths and times.
        flags.push_back("0");
    }
    return 1;
}

int CQVXResourceManegementFile::BuildLines(std::vector<std::string>& lines,
                                           const std::vector<std::string>& paths,
                                           std::vector<std::string>& times,
                                           const std::vector<std::string>* flags) {
    lines.clear();
    // Targets without a stored time count as never output. A times array that is already long
    // enough is left as it is.
    if (times.size() < paths.size()) times.resize(paths.size(), kNeverOutput);
    for (size_t i = 0; i < paths.size(); ++i) {
        // This is the reverse of the joining in ParseLines: "/work/src/A.cob" splits into "A.cob"
        // and "/work/src", while "/A.cob" keeps "/" as its folder, because cutting at position 0
        // would leave it empty.
        const size_t slash = paths[i].rfind('/');
        const std::string name = slash == std::string::npos ? paths[i] : paths[i].substr(slash + 1);
        const std::string folder = slash == std::string::npos ? std::string()
                                   : slash == 0               ? std::string("/")
                                                              : paths[i].substr(0, slash);
        // A flags array shorter than paths leaves the remaining targets unmarked. A marked target
        // whose status cannot be read falls back to the never-output text.
        if (flags && i < flags->size() && (*flags)[i] == "1") times[i] = LastWriteText(paths[i]);
        lines.push_back(name + "\t" + folder + "\t" + times[i]);
    }
    return 1;
}

int CQVXResourceManegementFile::Write(int subject, const std::vector<std::string>& lines) {
    const std::string path = GetFilePath(subject);
    if (path.empty()) {
        ShowMessage("MS_TOP_ERR_0380");
        return 0;
    }
    // The old file is replaced only by a complete new one.
    std::unique_ptr<platform::fs::AtomicFile> file;
    // Opening has its own try block so that its failure gets a different message from a failed
    // write or commit.
    try {
        file = std::make_unique<platform::fs::AtomicFile>(path);
    } catch (const platform::FileException&) {
        ShowMessage("MS_TOP_ERR_0380");
        return 0;
    }
    try {
        std::string text;
        // Each line ends in CR LF, the last one too; the reader used by Read drops both again. An
        // empty list writes an empty file.
        for (const std::string& line : lines) text += line + "\r\n";
        file->Write(text);
        file->Commit();
    } catch (const platform::FileException&) {
        file->Discard();
        ShowMessage("MS_TOP_ERR_0400");
        return 0;
    }
    return 1;
}
