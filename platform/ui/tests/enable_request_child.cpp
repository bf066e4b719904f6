// Test helper: asks the window of a handle to take a state, as a child
// program of the suite does. Arguments: the handle, 1 (enable) or 0
// (disable). Exit code 1 when the window's owner was asked, else 0.
#include <cstdlib>
#include <cstring>

#include "platform/ui/enable_request.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const platform::ui::WindowHandle handle = std::strtoull(argv[1], nullptr, 10);
    return platform::ui::RequestEnableWindow(handle, std::strcmp(argv[2], "1") == 0) ? 1 : 0;
}
