// Records what the user interface asks the shell to open, for the length of
// a test; the desktop's opener comes back when the recorder goes, also when
// the test stops at a failed assertion.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/shell_open.h"

namespace platform::ui::testing {

class ShellOpenRecorder {
public:
    ShellOpenRecorder() {
        SetShellOpenHook([this](const std::string& target, const std::string&) {
            m_targets.push_back(target);
            return true;
        });
    }
    ~ShellOpenRecorder() { SetShellOpenHook({}); }
    ShellOpenRecorder(const ShellOpenRecorder&) = delete;
    ShellOpenRecorder& operator=(const ShellOpenRecorder&) = delete;

    const std::vector<std::string>& targets() const { return m_targets; }

private:
    std::vector<std::string> m_targets;
};

}  // namespace platform::ui::testing
