// cmtscan [--free] SOURCE OUTFOLDER: runs CommentAnalyzer over one COBOL
// source (fixed format unless --free) and writes its comment file into OUTFOLDER
// (named by GetCommentFilePath) and prints the path.
#include <cstdio>
#include <cstring>
#include <string>

#include "comment/scanner/qvcmtscan.h"
#include "foundation/common/QVXCommentFile.h"
#include "platform/fs/path.h"
#include "platform/module/library.h"

int main(int argc, char** argv) {
    bool free = false;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--free") == 0) free = true, ++i;
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: cmtscan [--free] SOURCE OUTFOLDER\n");
        return 64;
    }
    const std::string source = argv[i], folder = argv[i + 1];
    const std::string output = GetCommentFilePath(folder.empty() ? "." : folder, source);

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
        std::fprintf(stderr, "cmtscan: CommentAnalyzer returned %d\n", rc);
        return rc;
    }
    std::printf("%s\n", output.c_str());
    return 0;
}
