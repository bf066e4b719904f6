// qvsamplesys: registers a system for unattended documentation runs of a
// sample application: its management file with the definitions of every
// document a batch option file can name, made the active system of the
// registry. Usage: qvsamplesys <system folder> <system id> [<system name>]
// (the name in UTF-8; the id when it is not given).
#include <cstdio>
#include <string>

#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/QVXStandardDataMap.h"

using platform::text::sjis;

namespace {

void AddKeyword(CQVXDataMap& map, const char* id, const char* name) {
    CQVXDocKeyword kw;
    kw.SetKeywordId(id);
    kw.SetKeyword(sjis(name));
    kw.SetAlias("");
    kw.SetGetType(0);
    map.AddDocKeyword(&kw);
}

}  // namespace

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
    sys.SetSystemId(id);
    sys.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
    sys.SetPlatForm(2);
    CQVXDataMap& map = *sys.GetDataMap();
    for (auto [key, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SYSTEM-ID", "システムID"},
             {"SYSTEM-NAME", "システム名"},
             {"SYSTEM-OUTLINE", "システム概要"},
             {"SUBSYSTEM-ID", "サブシステムID"},
             {"SUBSYSTEM-NAME", "サブシステム名"},
             {"SUBSYSTEM-OUTLINE", "サブシステム概要"},
             {"PROCESS-ID", "プロセスID"},
             {"PROCESS-NAME", "プロセス名"},
             {"PROCESS-OUTLINE", "プロセス概要"},
             {"DOCUMENT-TITLE", "ドキュメント名"},
             {"DOCUMENT-CREATE-DATE", "作成日"},
         })
        AddKeyword(map, key, name);
    // Every category and document a batch option file can name.
    QVXAddStandardDocuments(map);

    CQVXSysOption* option = sys.GetSysOption();
    option->GetSysOpSourceExt()->SetCobolFileExt("\"cob\"");
    option->GetSysOpSourceExt()->SetCobolCopyExt("\"cbl\"");
    option->GetSysOpEnvironment()->SetWorkFolder(folder);
    option->GetSysOpEnvironment()->SetTemplateFolder("");
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
    // Programs of the Windows/UNIX series: the file documents name an
    // organisation as the module definition does ("順", not "VSAM順ファイル").
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetTargetFlag(1);
    // The newer Word and Excel formats: written without an office program.
    if (CQVXOutOpOfficeType* office = sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType())
        office->SetOfficeType(1);
    sys.GetSysStruct()->SetId(id);
    // The documents' headers name the system.
    sys.GetSysStruct()->SetName(name);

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
