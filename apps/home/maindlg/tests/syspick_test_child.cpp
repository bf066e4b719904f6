// Test child standing in for the system picker: records its arguments and
// whether the main window's handle was given, makes a system active as the
// picker's selection would (its entry written into the system list), and
// asks for the main window to be disabled and, once the window has taken
// that, enabled again; or leaves the system list unreadable. The script
// comes from the environment.
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/registry/registry.h"
#include "platform/sync/named_event.h"
#include "platform/ui/enable_request.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string record = Env("QVHOME_PICK_RECORD");
    if (!record.empty()) {
        std::ofstream out(record, std::ios::binary | std::ios::app);
        out << "run";
        for (int i = 1; i < argc; ++i) out << " " << argv[i];
        out << " hTopDlg=" << (QVXReadTopDlg() != 0 ? "set" : "0") << "\n";
    }

    // QVHOME_PICK_TOGGLE names an event the test sets when it has seen the
    // window disabled.
    const std::string seen = Env("QVHOME_PICK_TOGGLE");
    if (!seen.empty()) {
        const uint64_t window = QVXReadTopDlg();
        platform::ui::RequestEnableWindow(window, false);
        platform::sync::NamedEvent disabled;
        if (disabled.Open(seen)) disabled.Wait(60000);
        platform::ui::RequestEnableWindow(window, true);
    }

    const std::string active = Env("QVHOME_PICK_ACTIVE");
    if (!active.empty()) {
        CQVXRegAccess reg;
        CQVXSystemList* list = reg.ReadSystemList();
        if (!list) return 3;
        const std::string folder = Env("QVHOME_PICK_FOLDER");
        if (!folder.empty()) {
            CQVXEntrySystem added;
            added.SetSystemId(active);
            CQVXEntrySystem* entry = list->GetEntrySystem(active);
            if (!entry) entry = &added;
            entry->SetFolder(folder);
            entry->SetEntryType(0);
            entry->SetPlatForm(static_cast<uint8_t>(std::atoi(Env("QVHOME_PICK_PLATFORM").c_str())));
            entry->SetPassWord("");
            if (entry == &added) list->AddEntrySystem(&added);
        }
        list->SetActiveSystem(active);
        if (reg.WriteSystemList(list) != 0) return 4;
    }
    // QVHOME_PICK_DROP_ACTIVE leaves a system list that cannot be read: its
    // active system's value is gone.
    if (Env("QVHOME_PICK_DROP_ACTIVE") == "1") {
        namespace reg = platform::registry;
        const std::string path = std::string(CQVXRegAccess::kProductKey) + "\\SystemList";
        reg::HKEY key = nullptr;
        if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, path.c_str(), 0, reg::KEY_ALL_ACCESS, &key) !=
            reg::ERROR_SUCCESS)
            return 5;
        reg::RegDeleteValue(key, "ActiveSystem");
        reg::RegCloseKey(key);
    }
    return 0;
}
