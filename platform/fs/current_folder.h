// The process's current folder, entered for as long as a step needs it. This
// scope is the one place that changes the current folder: every other part
// holds a scope while its step runs, and the folder before comes back when
// the scope ends. The current folder is process-wide, so scopes nest and end
// in reverse order on one thread.
#pragma once

#include <string>

namespace platform::fs {

class CurrentFolderScope {
public:
    enum class Result {
        none,      // nothing asked yet
        entered,   // the folder is the current folder
        notFound,  // the folder (or a folder on its path) does not exist
        failed,    // another cause (no permission, too long, ...): see Error
    };

    CurrentFolderScope() = default;
    explicit CurrentFolderScope(const std::string& folder) { Enter(folder); }
    // Gives the folder before back when one was entered.
    ~CurrentFolderScope();
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

    // Makes the folder current. The first entry keeps the folder current
    // before it; a scope that holds a folder already moves on to the new one
    // and still comes back to that first folder. On failure the current
    // folder stays as it was.
    Result Enter(const std::string& folder);
    // Back to the folder before the first entry, at once; nothing when no
    // folder is held.
    void Leave();

    bool IsHeld() const { return m_nPrevious >= 0 || !m_strPrevious.empty(); }
    // The answer of the last Enter and its errno value (0 when entered).
    Result GetResult() const { return m_result; }
    int GetError() const { return m_nError; }

private:
    // The folder before: a descriptor, so that it is found again even when
    // it was renamed meanwhile, and its path where the descriptor failed.
    int m_nPrevious = -1;
    std::string m_strPrevious;
    Result m_result = Result::none;
    int m_nError = 0;
};

}  // namespace platform::fs
