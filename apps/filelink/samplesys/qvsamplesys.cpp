// qvsamplesys: registers a system for unattended documentation runs of a
// sample application: its management file, made from the default system
// that every new system starts from, made the active system of the
// registry. Usage: qvsamplesys <system folder> <system id> [<system name>]
// (the name in UTF-8; the id when it is not given).
#include <cstdio>
#include <string>

#include "apps/filelink/samplesys/QVXSampleSystem.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: qvsamplesys <system folder> <system id> [<system name>]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string id = argv[2];
    const std::string name = argc == 4 ? std::string(argv[3]) : id;
    platform::fs::MakeFolders(folder);

    CQVXSysManage sys;
    QVXMakeSampleSystem(sys, id, name, folder);

    CQVXEntrySystem entry;
    entry.SetSystemId(id);
    entry.SetFolder(folder);
    entry.SetEntryType(0);
    entry.SetPlatForm(2);
    CQVXSmfAccess access;
    if (access.OpenSmf(entry.GetFolderPath().c_str(), CQVXSmfAccess::modeCreate, 0) != 0 ||
        access.WriteSmf(&sys) != 0) {
        std::fprintf(stderr, "qvsamplesys: cannot write %s\n", entry.GetFolderPath().c_str());
        return 1;
    }
    access.CloseSmf();

    CQVXRegAccess reg;
    CQVXSystemList* read = reg.ReadSystemList();
    CQVXSystemList list = read ? *read : CQVXSystemList();
    // An id registered before (the active system, which the list does not
    // delete) now names the new folder.
    if (CQVXEntrySystem* known = list.GetEntrySystem(id))
        *known = entry;
    else if (list.AddEntrySystem(&entry) != 0) {
        std::fprintf(stderr, "qvsamplesys: cannot add %s to the system list\n", id.c_str());
        return 1;
    }
    list.SetActiveSystem(id);
    if (reg.WriteSystemList(&list) != 0) {
        std::fprintf(stderr, "qvsamplesys: cannot write the system list\n");
        return 1;
    }
    std::printf("%s\n", entry.GetFolderPath().c_str());
    return 0;
}
