// cmtscan [--raw] [--free] SOURCE OUTFOLDER: runs CommentAnalyzer over one
// COBOL source (fixed format unless --free) and writes its comment file into
// OUTFOLDER (named by GetCommentFilePath) and prints the path: in UTF-8, or in
// Shift-JIS with --raw or in a Shift-JIS locale.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "comment/scanner/qvcmtscan.h"
#include "foundation/common/QVXCommentFile.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/module/library.h"
#include "platform/text/console.h"

namespace {

// CommentAnalyzer's result in words.
const char* ResultText(int rc) {
    switch (rc) {
        case QVCMTSCAN_BADARG: return "an argument is missing or not valid";
        case QVCMTSCAN_SETUP: return "the scanner cannot be set up";
        case QVCMTSCAN_SRC_OPEN: return "the source cannot be opened";
        case QVCMTSCAN_SRC_CLOSE: return "the source cannot be closed";
        case QVCMTSCAN_OUT_OPEN: return "the comment file cannot be created";
        case QVCMTSCAN_OUT_WRITE: return "the comment file cannot be written";
        case QVCMTSCAN_OUT_CLOSE: return "the comment file cannot be closed";
        case QVCMTSCAN_TMP_OPEN: return "the work file cannot be created";
        case QVCMTSCAN_TMP_WRITE: return "the work file cannot be written";
        case QVCMTSCAN_TMP_CLOSE: return "the work file cannot be closed";
        default: return "the scan failed";
    }
}

// What is wrong with a folder files are to be made in; empty when nothing is.
std::string FolderFault(const std::string& folder) {
    struct stat st {};
    if (::stat(platform::fs::NativePath(folder).c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (::access(platform::fs::NativePath(folder).c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

// The cause the scanner's code stands for, as the file system shows it:
// "PATH: reason", or empty when nothing is to be seen.
std::string Cause(int rc, const std::string& source, const std::string& folder, const std::string& output) {
    using platform::text::Console;
    auto named = [](const std::string& path, const std::string& reason) {
        return reason.empty() ? reason : Console(path) + ": " + reason;
    };
    switch (rc) {
        case QVCMTSCAN_SRC_OPEN:
        case QVCMTSCAN_SRC_CLOSE:
            return ::access(platform::fs::NativePath(source).c_str(), R_OK) != 0
                       ? named(source, std::strerror(errno))
                       : std::string();
        case QVCMTSCAN_OUT_OPEN:
        case QVCMTSCAN_OUT_WRITE:
        case QVCMTSCAN_OUT_CLOSE: {
            if (std::string fault = FolderFault(folder); !fault.empty()) return named(folder, fault);
            return named(output, platform::fs::OutputFileReason(platform::fs::OutputFileError(output)));
        }
        case QVCMTSCAN_SETUP:
        case QVCMTSCAN_TMP_OPEN:
        case QVCMTSCAN_TMP_WRITE:
        case QVCMTSCAN_TMP_CLOSE: {
            const std::string temp = platform::fs::TempFolder();
            return named(temp, FolderFault(temp));
        }
        default: return {};
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    platform::text::TakeRawOption(argc, argv);
    using platform::text::Console;
    bool free = false;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--free") == 0) free = true, ++i;
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: cmtscan [--raw] [--free] SOURCE OUTFOLDER\n");
        return 64;
    }
    const std::string source = argv[i], folder = argv[i + 1];
    const std::string output = GetCommentFilePath(folder.empty() ? "." : folder, source);
    std::string why;
    if (!platform::fs::CheckInputFile(source, platform::fs::kDefaultInputLimit, &why)) {
        std::fprintf(stderr, "cmtscan: %s: cannot read: %s\n", Console(source).c_str(), why.c_str());
        return QVCMTSCAN_SRC_OPEN;
    }

    // The library lies in the lib folder beside the programs' bin folder.
    platform::module::Library lib;
    const std::string libDir = platform::fs::ExecutableFolder() + "/../lib";
    if (!lib.Load(libDir, "qvcmtscan.dll")) {
        std::fprintf(stderr, "cmtscan: %s\n", lib.LastErrorText().c_str());
        return 69;
    }
    auto analyze = lib.GetProc<QVXCommentAnalyzerProc>("CommentAnalyzer");
    if (!analyze) {
        std::fprintf(stderr, "cmtscan: no CommentAnalyzer entry\n");
        return 69;
    }
    const char format[4] = {static_cast<char>(free ? 0x12 : 0x11), '!', '1', '@'};
    const int rc = analyze(source.c_str(), output.c_str(), format);
    if (rc != 0) {
        // The scanner's code is the exit code; the message says it in words.
        const std::string cause = Cause(rc, source, folder.empty() ? "." : folder, output);
        std::fprintf(stderr, "cmtscan: %s: %s%s\n", Console(source).c_str(), ResultText(rc),
                     cause.empty() ? "" : (": " + cause).c_str());
        return rc;
    }
    std::printf("%s\n", Console(output).c_str());
    return 0;
}
