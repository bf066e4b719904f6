// Run-time entry table: the three libraries, the nine entries and the
// wrappers that call through them.
#include "foundation/dllcontrol/CQVXDllControl.h"

#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <new>

#include "platform/fs/current_folder.h"
#include "platform/fs/native_name.h"
#include "platform/module/library.h"
#include "platform/text/sjis.h"

namespace mod = platform::module;

namespace {

// Loads three libraries as one unit, looks up nine entries in two of them and forwards calls
// through the addresses found. Load fills a table shared by the whole process, the wrappers read
// it, and Unload clears it together with the libraries. A wrapper called before a successful Load
// or after Unload answers -1. Each library is sought in the given folder first and then in the
// folder of the installed ones. The enumerators index the table, so they have to stay below
// kSlotCount.
enum Slot {
    kRuleFileEdit,
    kRuleFileSet,
    kExportRuleFile,
    kGetDescription,
    kCommentAnalyzer,
    kItemdicEnviroment,
    kItemdicFile,
    kItemdicSet,
    kItemdicConvertRule,
    kSlotCount
};

// The slots start out null, so an entry that was not looked up reads as missing.
struct EntryTable {
    void* slots[kSlotCount] = {};
};

// The process's one table and its libraries (the table's presence means
// "loaded"). Plain globals without a lock: loads and calls never overlap.
std::unique_ptr<EntryTable> g_table;
// These keep the libraries in memory. The addresses in the table point into them and are worthless
// once they are released.
std::unique_ptr<mod::Library> g_cmtdlg;
std::unique_ptr<mod::Library> g_cmtscan;
std::unique_ptr<mod::Library> g_dictlib;

// Pairs an entry's exported name with the slot that receives its address.
struct ProcRow {
    const char* name;
    void** slot;
};

std::unique_ptr<mod::Library> LoadInFolder(const char* name, const char* folder) {
    if (!name || !folder) return nullptr;
    const std::string dir(folder);
    std::string path;
    std::string enter;
    // Finds where the last character starts. In Shift-JIS the second byte of a character can be
    // 0x5C, and a look at the last byte alone would take it for a backslash.
    const size_t last = dir.empty() ? std::string::npos : platform::text::PrevChar(dir, dir.size());
    if (last != std::string::npos && (dir[last] == '\\' || dir[last] == '/')) {
        path = dir + mod::MapLibraryName(name);
        // For "/opt/qv/" the file path keeps the separator and the folder to enter becomes
        // "/opt/qv".
        enter = dir.substr(0, last);
    } else {
        path = dir + "/" + mod::MapLibraryName(name);
        enter = dir;
    }
    // The library loads with its folder current, so that what it loads by
    // name itself is found there; the folder before comes back after.
    platform::fs::CurrentFolderScope scope;
    // If the folder cannot be made current, no load is tried. The scope object lives until the
    // function returns, so the library's start-up code still runs inside its folder.
    if (scope.Enter(enter) != platform::fs::CurrentFolderScope::Result::entered) return nullptr;
    auto library = std::make_unique<mod::Library>();
    if (!library->LoadPath(path)) return nullptr;
    return library;
}

// The folder of the installed libraries (beside this one), with a separator.
std::string OwnLibraryFolder() {
    Dl_info info{};
    // The address of one of this library's own functions leads to the file that contains it.
    if (!::dladdr(reinterpret_cast<void*>(&CQVXDllControl::Load), &info) || !info.dli_fname) return {};
    const std::string path(info.dli_fname);
    const size_t slash = path.rfind('/');
    // A relative name would depend on the current folder, so it counts as unknown. From
    // "/opt/qv/lib/libx.so" the result is "/opt/qv/lib/".
    if (path.empty() || path.front() != '/' || slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

// The product folder first; a library that is not there is taken from the
// installed library folder, where the build puts the suite's own libraries.
std::unique_ptr<mod::Library> LoadLibraryFrom(const char* name, const char* folder) {
    auto library = LoadInFolder(name, folder);
    if (library) return library;
    if (!name || !folder) return nullptr;
    const std::string dir(folder);
    const std::string own = OwnLibraryFolder();
    std::string expected = dir;
    // The installed folder ends in a separator, so one is added here to make the two comparable.
    if (!expected.empty() && expected.back() != '/' && expected.back() != '\\') expected += "/";
    // The installed copy is used only when the named folder lacks the file. A file that is present
    // but does not load is a failure, since replacing it would mix libraries of two installations
    // unnoticed. If both folders are the same, a second try would be pointless.
    if (own.empty() || own == expected ||
        ::access(platform::fs::NativePath(expected + mod::MapLibraryName(name)).c_str(), F_OK) == 0)
        return nullptr;
    return LoadInFolder(name, own.c_str());
}

// Fills the slots of a list ended by a null pair; false at the first gap.
bool Resolve(mod::Library* library, const ProcRow* rows, int* count) {
    if (count) *count = 0;
    if (!library || !rows) return false;
    for (const ProcRow* row = rows;; ++row) {
        if (!row->name && !row->slot) return true;
        // A row with just one half set is neither an entry nor the end mark, and counts as a
        // failure.
        if (!row->name || !row->slot) return false;
        void* address = library->GetProcAddress(row->name);
        // Slots filled before the gap keep their addresses. Load discards the whole table in that
        // case.
        if (!address) return false;
        *row->slot = address;
        if (count) ++*count;
    }
}

// F has to be the true type of the entry in that slot, because the table holds bare addresses and
// the compiler cannot check the cast.
template <class F>
F Entry(int slot) {
    if (!g_table) return nullptr;
    return reinterpret_cast<F>(g_table->slots[slot]);
}

}  // namespace

int CQVXDllControl::Load(const char* folder) {
    // The folder is not looked at once a table exists, so a different one has no effect until
    // Unload.
    if (g_table) return 1;
    try {
        g_table = std::make_unique<EntryTable>();
        void** s = g_table->slots;
        // Each library is tried only after the one before it has loaded, so the first failure
        // leaves the rest untouched.
        g_cmtdlg = LoadLibraryFrom("QVCMTDLG.DLL", folder);
        if (g_cmtdlg) g_cmtscan = LoadLibraryFrom("QVCMTSCAN.DLL", folder);
        if (g_cmtscan) g_dictlib = LoadLibraryFrom("QVDICTLIB.DLL", folder);
        bool ok = g_cmtdlg && g_cmtscan && g_dictlib;
        if (ok) {
            // Eight entries come from the dialog library and one from the scanner. The dictionary
            // library has none here; it is loaded for its module handle, which GetDicModule gives
            // out.
            const ProcRow dialogRows[] = {
                {"QVXCommentRuleFileEdit", &s[kRuleFileEdit]},
                {"QVXCommentRuleFileSet", &s[kRuleFileSet]},
                {"QVXExportCommentRuleFile", &s[kExportRuleFile]},
                {"QVXGetDescriptionCommentRuleFile", &s[kGetDescription]},
                {"QVXItemdicEnviroment", &s[kItemdicEnviroment]},
                {"QVXItemdicFile", &s[kItemdicFile]},
                {"QVXItemdicSet", &s[kItemdicSet]},
                {"QVXItemdicConvertRule", &s[kItemdicConvertRule]},
                {nullptr, nullptr},
            };
            const ProcRow scannerRows[] = {
                {"CommentAnalyzer", &s[kCommentAnalyzer]},
                {nullptr, nullptr},
            };
            int resolved = 0;
            ok = Resolve(g_cmtdlg.get(), dialogRows, &resolved) &&
                 Resolve(g_cmtscan.get(), scannerRows, &resolved);
        }
        if (ok) return 1;
    } catch (const std::bad_alloc&) {
    }
    // A table left behind would make the next Load answer 1 with entries missing.
    Unload();
    return 0;
}

// Also runs after a partial load, where some of these pointers are still null. A handle from
// GetDicModule must not be used afterwards.
void CQVXDllControl::Unload() {
    g_cmtdlg.reset();
    g_cmtscan.reset();
    g_dictlib.reset();
    g_table.reset();
}

void* CQVXDllControl::GetDicModule() {
    return g_dictlib ? g_dictlib->Handle() : nullptr;
}

extern "C" {
// Entries are looked up by name alone, so nothing checks these types against the libraries. A
// change to an entry's parameters has to be repeated here.
typedef int (*QVXCMTBLOCKPROC)(void*, QVXCMTHELPPROC, QVXCMTMSGPROC);
typedef int (*QVXCMTEXPORTPROC)(void*, CQVXOOpKeywordArray*, CQVXOOpKeywordArray*, QVXCMTHELPPROC,
                                QVXCMTMSGPROC);
typedef int (*QVXCMTDESCPROC)(void*, std::string*, QVXCMTHELPPROC, QVXCMTMSGPROC);
typedef int (*QVXCMTANALYZEPROC)(const char*, const char*, const char*);
typedef int (*QVXCMTDICPROC)(void*, void**, QVXCMTHELPPROC, QVXCMTMSGPROC);
typedef int (*QVXCMTCONVPROC)(void*, CQVXOOpConvertJPInf*, QVXCMTHELPPROC, QVXCMTMSGPROC);
}

// The pattern of all nine wrappers: fetch the entry, pass the arguments on unchanged, or answer
// -1. An entry that itself returned -1 would look the same to the caller.
int CQVXDllControl::CommentRuleFileEdit(void* block, QVXCMTHELPPROC help, QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTBLOCKPROC>(kRuleFileEdit);
    return f ? f(block, help, message) : -1;
}

int CQVXDllControl::CommentRuleFileSet(void* block, QVXCMTHELPPROC help, QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTBLOCKPROC>(kRuleFileSet);
    return f ? f(block, help, message) : -1;
}

int CQVXDllControl::ExportCommentRuleFile(void* block, CQVXOOpKeywordArray* seed, CQVXOOpKeywordArray* result,
                                          QVXCMTHELPPROC help, QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTEXPORTPROC>(kExportRuleFile);
    return f ? f(block, seed, result, help, message) : -1;
}

int CQVXDllControl::GetDescriptionCommentRuleFile(void* block, std::string* description, QVXCMTHELPPROC help,
                                                  QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTDESCPROC>(kGetDescription);
    return f ? f(block, description, help, message) : -1;
}

int CQVXDllControl::CommentAnalyzer(const char* source, const char* output, const char* format) {
    auto f = Entry<QVXCMTANALYZEPROC>(kCommentAnalyzer);
    return f ? f(source, output, format) : -1;
}

int CQVXDllControl::ItemdicEnviroment(void* block, QVXCMTHELPPROC help, QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTBLOCKPROC>(kItemdicEnviroment);
    return f ? f(block, help, message) : -1;
}

// The handle travels by address, so the entry receives a pointer to the caller's variable.
int CQVXDllControl::ItemdicFile(void* block, void** dicModule, QVXCMTHELPPROC help, QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTDICPROC>(kItemdicFile);
    return f ? f(block, dicModule, help, message) : -1;
}

int CQVXDllControl::ItemdicSet(void* block, void** dicModule, QVXCMTHELPPROC help, QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTDICPROC>(kItemdicSet);
    return f ? f(block, dicModule, help, message) : -1;
}

int CQVXDllControl::ItemdicConvertRule(void* block, CQVXOOpConvertJPInf* convert, QVXCMTHELPPROC help,
                                       QVXCMTMSGPROC message) {
    auto f = Entry<QVXCMTCONVPROC>(kItemdicConvertRule);
    return f ? f(block, convert, help, message) : -1;
}
