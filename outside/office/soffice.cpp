// Runs LibreOffice without a shell, each run with its own throw-away profile
// so that it never meets a user's running instance.
#include "outside/office/soffice.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "outside/office/print_queue.h"
#include "platform/com/com.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

extern char** environ;

namespace office {

namespace fs = std::filesystem;
using platform::text::sjis;

std::string FindSoffice() {
    if (const char* env = std::getenv("QVX_SOFFICE"); env && *env) return access(env, X_OK) == 0 ? env : "";
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const char* name : {"soffice", "libreoffice"}) {
            std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

namespace {

int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    // The caller's thread gets its turns while the office suite works.
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return -1;
        platform::com::PumpWhileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "qvx-soffice-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

namespace {

// LibreOffice takes a document's name as text of its own locale: it is
// handed a copy under a plain name in its scratch folder.
fs::path PlainNamedCopy(const std::string& src, const fs::path& scratch, std::error_code& ec) {
    fs::path copy = scratch / ("document" + fs::path(src).extension().string());
    fs::copy_file(platform::fs::NativePath(src), copy, fs::copy_options::overwrite_existing, ec);
    return copy;
}

bool IsHtmlPage(const std::string& src) {
    const std::string ext = platform::text::ToLowerAscii(fs::path(src).extension().string());
    return ext == ".htm" || ext == ".html";
}

// A file URL of the path, every byte but the unreserved ones escaped: the
// name then means the same whatever LibreOffice's locale.
std::string FileUrl(const fs::path& absolute) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolute.string()) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// Why a file could not be written, in the user's words.
std::string WriteCause(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT: return sjis("ディスクに空きがありません");
        case EACCES:
        case EPERM: return sjis("書き込みの権限がありません");
        case EROFS: return sjis("読み取り専用のファイルシステムです");
        case ENOENT:
        case ENOTDIR: return sjis("フォルダがありません");
        default: return sjis("システムエラー ") + std::to_string(err);
    }
}

// The one file LibreOffice wrote into out; empty when there is none.
fs::path OnlyResult(const fs::path& out) {
    fs::path found;
    std::error_code ec;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(out, ec))
        if (entry.is_regular_file(ec)) found = entry.path(), ++count;
    return count == 1 ? found : fs::path();
}

}  // namespace

bool ConvertWithSoffice(const std::string& src, const std::string& ext, const std::string& target,
                        std::string& error) {
    std::string soffice = FindSoffice();
    if (soffice.empty()) {
        error = sjis("LibreOfficeがインストールされていません。");
        return false;
    }
    ScratchDir scratch;
    if (scratch.path.empty()) {
        error = sjis("一時フォルダを作成できません。");
        return false;
    }
    fs::path out = scratch.path / "out";
    std::error_code ec;
    fs::create_directories(out, ec);
    // An HTML page is read where it lies, so that the pictures beside it
    // come with it.
    std::string input;
    const bool htmlPage = IsHtmlPage(src);
    if (htmlPage) {
        const fs::path page = fs::absolute(platform::fs::NativePath(src), ec);
        if (!ec && !fs::is_regular_file(page, ec))
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
        input = FileUrl(page);
    } else {
        input = PlainNamedCopy(src, scratch.path, ec).string();
    }
    if (ec) {
        error = sjis("「") + src + sjis("」を読み取れません。");
        return false;
    }
    std::vector<std::string> args = {soffice,
                                     "-env:UserInstallation=file://" + (scratch.path / "profile").string(),
                                     "--headless", "--norestore"};
    // The web-page path LibreOffice takes for HTML by default starts the PDF
    // with an empty page and drops the page's first paragraph (the title
    // line); read as a text document the page prints whole.
    if (htmlPage && ext == "pdf") {
        args.insert(args.end(), {"--infilter=HTML (StarWriter)", "--convert-to", "pdf:writer_pdf_Export"});
    } else {
        args.insert(args.end(), {"--convert-to", ext});
    }
    args.insert(args.end(), {"--outdir", out.string(), input});
    int rc = Run(args);
    const fs::path result = OnlyResult(out);
    if (rc != 0 || result.empty()) {
        error = sjis("LibreOfficeで「") + src + sjis("」を変換できませんでした。");
        return false;
    }
    // Copied next to the target first, then renamed, so the target is replaced whole.
    int err = 0;
    if (!platform::fs::CopyFile(platform::fs::SystemPath(result.string()), target, false, &err,
                                platform::fs::Durability::withRun)) {
        error = sjis("「") + target + sjis("」に書き込めません（") + WriteCause(err) + sjis("）。");
        return false;
    }
    return true;
}

namespace {

// The number of a spooled job "0012-name.pdf"; 0 for any other name.
int JobNumber(const std::string& name) {
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits < 4 || digits > 9 || digits >= name.size() || name[digits] != '-') return 0;
    return std::atoi(name.substr(0, digits).c_str());
}

// The spooled jobs of the folder by number, each number with its file names.
std::map<int, std::vector<std::string>> Jobs(const fs::path& folder) {
    std::map<int, std::vector<std::string>> jobs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (int n = JobNumber(name)) jobs[n].push_back(name);
    }
    return jobs;
}

// A print-to-file folder keeps every job, in print order: each becomes
// "NNNN-<document>.pdf" numbered on from the highest number there.
bool PrintToFolder(const std::string& src, const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // src is a system path; the job's name is made in the folder's own form.
    const std::string stem = fs::path(platform::fs::NativePath(src)).stem().string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto jobs = Jobs(folder);
        int next = jobs.empty() ? 1 : jobs.rbegin()->first + 1;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%04d-", next);
        fs::path target = folder / (prefix + stem + ".pdf");
        int fd = open(target.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error =
                sjis("フォルダ「") + platform::fs::SystemPath(folder.string()) + sjis("」に書き込めません。");
            return false;
        }
        close(fd);
        // Of two jobs that took the same number at the same moment, the one
        // with the smaller name keeps it.
        auto same = Jobs(folder)[next];
        if (same.empty() || *std::min_element(same.begin(), same.end()) != target.filename().string()) {
            fs::remove(target, ec);
            continue;
        }
        if (ConvertWithSoffice(src, "pdf", platform::fs::SystemPath(target.string()), error)) return true;
        fs::remove(target, ec);
        return false;
    }
    error = sjis("フォルダ「") + platform::fs::SystemPath(folder.string()) +
            sjis("」に空いたジョブ番号がありません。");
    return false;
}

}  // namespace

std::string PrinterWithoutPort(const std::string& text) {
    static const char* const separators[] = {" - ", " on "};
    const bool fileTarget = text.rfind("file:", 0) == 0;
    size_t cut = std::string::npos;
    for (const char* separator : separators) {
        const size_t at = fileTarget ? text.rfind(separator) : text.find(separator);
        if (at == std::string::npos) continue;
        if (cut == std::string::npos || (fileTarget ? at > cut : at < cut)) cut = at;
    }
    return cut == std::string::npos ? text : text.substr(0, cut);
}

bool PrintWithSoffice(const std::string& src, const std::string& printer, std::string& error) {
    if (printer.rfind("file:", 0) == 0) {
        std::string path = printer.substr(5);
        std::error_code ec;
        // The folder is worked in as the file system names it.
        if (!path.empty() && (path.back() == '/' || fs::is_directory(platform::fs::NativePath(path), ec)))
            return PrintToFolder(src, platform::fs::NativePath(path), error);
        return ConvertWithSoffice(src, "pdf", path, error);
    }
    // A queue of the print service: LibreOffice makes the PDF and the queue
    // gets it as a job named after the document (LibreOffice built without a
    // GUI, as the setup installs it, has no print system: "--pt" prints
    // nothing and still ends with 0). The queue is asked first, so that a
    // stopped one costs no conversion.
    if (!QueueReady(printer, error)) return false;
    ScratchDir scratch;
    if (scratch.path.empty()) {
        error = sjis("一時フォルダを作成できません。");
        return false;
    }
    const fs::path pdf = scratch.path / "job.pdf";
    if (!ConvertWithSoffice(src, "pdf", platform::fs::SystemPath(pdf.string()), error)) return false;
    const std::string title = fs::path(platform::fs::NativePath(src)).stem().string();
    return SubmitToQueue(pdf.string(), printer, title, error);
}

namespace {

// Saves into a private scratch folder; the folder goes with the object, also
// when save throws.
struct SavedCopy {
    ScratchDir scratch;
    fs::path file;
    bool Make(const SaveTo& save, const std::string& name, std::string& error) {
        if (scratch.path.empty()) {
            error = sjis("一時フォルダを作成できません。");
            return false;
        }
        file = scratch.path / name;
        save(file.string());
        return true;
    }
};

}  // namespace

bool SaveAndConvert(const SaveTo& save, const std::string& ownExt, const std::string& ext,
                    const std::string& target, std::string& error) {
    SavedCopy copy;
    // The converted file takes its name from the source's stem.
    return copy.Make(save, fs::path(target).stem().string() + "." + ownExt, error) &&
           ConvertWithSoffice(copy.file.string(), ext, target, error);
}

bool SaveAndPrint(const SaveTo& save, const std::string& ownExt, const std::string& printer,
                  std::string& error, const std::string& jobName) {
    SavedCopy copy;
    std::string name = jobName.empty() ? "qvx-print-" + std::to_string(getpid()) : jobName;
    return copy.Make(save, name + "." + ownExt, error) &&
           PrintWithSoffice(copy.file.string(), printer, error);
}

}  // namespace office
