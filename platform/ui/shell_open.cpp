// Shell "open" through the process layer's desktop opener.
#include "platform/ui/shell_open.h"

#include "platform/fs/path.h"
#include "platform/process/process.h"

namespace platform::ui {

namespace {
// The function-local static is built on first use, so the hook can be set or tested however early
// the call comes.
ShellOpenHook& Hook() {
    static ShellOpenHook hook;  // set by tests only
    return hook;
}

bool HasScheme(const std::string& target) {
    size_t colon = target.find("://");
    return colon != std::string::npos && colon > 0 && target.find('/') > colon;
}
}  // namespace

void SetShellOpenHook(ShellOpenHook hook) {
    Hook() = std::move(hook);
}

bool ShellOpen(const std::string& target, const std::string& workingFolder) {
    // The hook comes before the empty-target test, so tests also see requests with an empty
    // target.
    if (Hook()) return Hook()(target, workingFolder);
    if (target.empty()) return false;
    if (HasScheme(target) || platform::fs::IsAbsolute(target) || workingFolder.empty())
        return platform::process::ShellOpen(target);
    return platform::process::ShellOpen(platform::fs::Join(workingFolder, target));
}

}  // namespace platform::ui
