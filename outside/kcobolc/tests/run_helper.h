// Test helper: runs a program with an argument vector (no shell) and
// captures its standard output and error.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/testing/qvtest.h"

namespace kcobolc_test {

// Exit code of the program (-1 when it could not run); out gets stdout+stderr.
inline int Run(const std::vector<std::string>& argv, std::string& out, const std::string& outFile) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    out = qvtest::ReadFile(outFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string KcobolcPath() {
    return KCOBOLC_BIN;
}
inline std::string SourceRoot() {
    return KCOBOLC_SOURCE_DIR;
}

inline bool HaveProgram(const std::string& name) {
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    size_t s = 0;
    while (s <= path.size()) {
        size_t e = path.find(':', s);
        std::string dir = path.substr(s, e == std::string::npos ? std::string::npos : e - s);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (e == std::string::npos) break;
        s = e + 1;
    }
    return false;
}

}  // namespace kcobolc_test
