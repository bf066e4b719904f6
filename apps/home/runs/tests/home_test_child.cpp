// Test child standing in for the document work program: records its
// arguments and the main program's profile values, asks the main window to
// be disabled and enabled again, writes its child run log and exits with a
// scripted code, for every run or for one mode. The script comes from the
// environment.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "apps/common/QVXRunLog.h"
#include "apps/common/QVXRunSettings.h"
#include "foundation/common/QVXHomeKey.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/registry/registry.h"
#include "platform/ui/enable_request.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Profile(const char* name) {
    namespace reg = platform::registry;
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_READ, &key) !=
        reg::ERROR_SUCCESS)
        return "<no key>";
    reg::DWORD size = 0, type = 0;
    std::string text = "<missing>";
    if (reg::RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == reg::ERROR_SUCCESS) {
        std::string buffer(size + 1, '\0');
        reg::DWORD got = size + 1;
        reg::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer.data()), &got);
        text = buffer.c_str();
    }
    reg::RegCloseKey(key);
    return text;
}

// Line ends inside a value as visible escapes, so one value is one line.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string record = Env("QVHOME_CHILD_RECORD");
    if (!record.empty()) {
        std::ofstream out(record, std::ios::binary | std::ios::app);
        out << "run\n";
        for (int i = 1; i < argc; ++i) out << "arg=" << argv[i] << "\n";
        if (argc > 3) {
            std::ifstream list(argv[3], std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
            out << "list=" << Escaped(content) << "\n";
        }
        for (const char* name : QVXRunSetting::kAll) out << name << "=" << Escaped(Profile(name)) << "\n";
        out << "DatabaseName=" << Profile("DatabaseName") << "\n";
        out << "hTopDlg=" << (QVXReadTopDlg() != 0 ? "set" : "0") << "\n";
    }
    if (Env("QVHOME_CHILD_TOGGLE") == "1") {
        const uint64_t window = QVXReadTopDlg();
        platform::ui::RequestEnableWindow(window, false);
        // Long enough for the waiting main program to look at least once.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        platform::ui::RequestEnableWindow(window, true);
    }
    const std::string sleep = Env("QVHOME_CHILD_SLEEP");
    if (!sleep.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep.c_str())));
    const std::string log = Env("QVHOME_CHILD_LOG");
    if (!log.empty()) {
        CQVXRegAccess reg;
        CQVXSystemList* list = reg.ReadSystemList();
        const std::string id = list ? list->GetActiveSystem() : std::string();
        std::ofstream out(RunLogPath(id, static_cast<int>(::getpid())), std::ios::binary);
        std::string text = log;
        for (size_t at = 0; (at = text.find('|', at)) != std::string::npos;) text.replace(at, 1, "\r\n");
        out << text;
    }
    const std::string mode = argc > 1 && argv[1][0] == '-' ? std::string(argv[1] + 1) : std::string();
    // A file to take away in a run of the mode (the program itself, so that
    // the next run cannot start).
    const std::string remove = mode.empty() ? std::string() : Env(("QVHOME_CHILD_REMOVE_" + mode).c_str());
    if (!remove.empty()) std::remove(remove.c_str());
    // A code for the run's mode ("QVHOME_CHILD_EXIT_MDp") before the one
    // for every run.
    std::string code = mode.empty() ? std::string() : Env(("QVHOME_CHILD_EXIT_" + mode).c_str());
    if (code.empty()) code = Env("QVHOME_CHILD_EXIT");
    return code.empty() ? 0 : std::atoi(code.c_str());
}
