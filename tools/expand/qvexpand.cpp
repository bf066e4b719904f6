// qvexpand [options] LIST.txt: reads a target list as the development-manager
// interface does, expands it and prints the selected sources, the entry
// files (type, kind mask, path, SAI path) and the acquired sources. Messages
// are in UTF-8 (--raw keeps their Shift-JIS bytes).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "dbgen/devlink/CQVXEntInterface.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

const char* const kUsage =
    "usage: qvexpand [--raw] [-m MODE] [-x EXPAND] [-s SYSTEM.smf] [-e KIND=LIST]... LIST.txt\n"
    "  -m MODE    run mode: 0 program database (default), 1 copy-library database,\n"
    "             2 design documents, 3 lists, 4 investigation documents\n"
    "  -x EXPAND  expand mode (default: 0 for run mode 0, 1 for 1, 3 otherwise)\n"
    "  -s FILE    take the extension lists from a system management file\n"
    "  -e K=LIST  set one extension list; K is program, class, method, copy,\n"
    "             filedef, screen or form; LIST is one extension or \"a\",\"b\"\n";

// Takes the whole text as a decimal number: "" fails on its first character and "3x" on what
// strtol left over. The value is written only on success, so a refused option leaves the caller's
// default alone.
bool ParseNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < low || n > high) return false;
    value = static_cast<int>(n);
    return true;
}

// Sets the extension list of the name; false for an unknown name.
bool SetExtensionList(CQVXSysOpSourceExt& ext, const std::string& name, const std::string& list) {
    // Names are compared exactly, and the usage text lists the same seven, so a new kind has to be
    // added in both places.
    if (name == "program")
        ext.SetCobolFileExt(list);
    else if (name == "class")
        ext.SetClassFileExt(list);
    else if (name == "method")
        ext.SetMethodFileExt(list);
    else if (name == "copy")
        ext.SetCobolCopyExt(list);
    else if (name == "filedef")
        ext.SetFileDefExt(list);
    else if (name == "screen")
        ext.SetDisplayDefExt(list);
    else if (name == "form")
        ext.SetPrintDefExt(list);
    else
        return false;
    return true;
}

// Prints the reason, then the interface's own message if it has one, and returns the exit code for
// main to pass on. Carriage returns are dropped byte by byte, which cannot split a character, as
// that byte is never part of a longer one in UTF-8 or Shift-JIS.
int Fail(const CQVXEntInterface& ent, const char* what) {
    std::fprintf(stderr, "qvexpand: %s\n", what);
    if (!ent.m_strMessage.empty()) {
        std::string text;
        for (char c : platform::text::Console(ent.m_strMessage))
            if (c != '\r') text += c;
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    return 1;
}

}  // namespace

// Ends with 2 for a wrong command line, 1 when a file or the expansion fails and 0 otherwise.
int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    // Has to run before the option loop, which expects a value after every option and does not
    // know --raw.
    platform::text::TakeRawOption(argc, argv);
    int mode = 0;
    // Negative means that -x was not given. The default depends on the run mode, and -m may follow
    // -x, so it is settled only after the loop.
    int expandMode = -1;
    const char* system = nullptr;
    std::vector<std::pair<std::string, std::string>> lists;
    int i = 1;
    // A lone "-" is not an option and ends the loop as the list's name would.
    for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        const char* value = argv[++i];
        // A bad number does not stop here: "-m 5" fails the range, matches none of the tests below
        // and ends at the usage text.
        if (option == "-m" && ParseNumber(value, 0, 4, mode)) continue;
        if (option == "-x" && ParseNumber(value, 0, 3, expandMode)) continue;
        if (option == "-s") {
            system = value;
            continue;
        }
        // Splits at the first equals sign, so "copy=cpy" gives "copy" and "cpy". The kind is
        // checked later, once it is known which settings the lists go into.
        const char* eq = std::strchr(value, '=');
        if (option == "-e" && eq) {
            lists.emplace_back(std::string(value, eq), eq + 1);
            continue;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (i + 1 != argc) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (expandMode < 0) expandMode = mode == 0 ? 0 : mode == 1 ? 1 : 3;

    CQVXSmfAccess access;
    CQVXSysManage own;
    // Without -s the default-built settings are used. The interface below is handed this pointer,
    // so what it points at has to last until the end of main.
    CQVXSysManage* sys = &own;
    if (system) {
        // A missing file skips this check and is reported by the failed open below.
        if (std::string why; platform::fs::Exists(system) &&
                             !platform::fs::CheckInputFile(system, platform::fs::kDefaultInputLimit, &why)) {
            std::fprintf(stderr, "qvexpand: %s: cannot read: %s\n", system, why.c_str());
            return 1;
        }
        sys = access.OpenSmf(system, CQVXSmfAccess::modeRead, 0) == 0 ? access.ReadSmf(nullptr) : nullptr;
        access.CloseSmf();
        if (!sys) {
            std::fprintf(stderr, "qvexpand: cannot read the system management file %s\n", system);
            return 1;
        }
    }
    // Applied after the system file is read, so that -e replaces the list of that kind and leaves
    // the file's other lists in force.
    for (const auto& [name, list] : lists) {
        if (!SetExtensionList(*sys->GetSysOption()->GetSysOpSourceExt(), name, list)) {
            std::fprintf(stderr, "qvexpand: unknown extension list %s\n", name.c_str());
            return 2;
        }
    }
    // A missing list is the reader's own failure; a FIFO, a device or a
    // folder is never opened.
    if (std::string why; platform::fs::Exists(argv[i]) &&
                         !platform::fs::CheckInputFile(argv[i], platform::fs::kDefaultInputLimit, &why)) {
        std::fprintf(stderr, "qvexpand: %s: cannot read: %s\n", argv[i], why.c_str());
        return 1;
    }
    CQVXEntInterface ent(mode, argv[i], 0, sys, 1);
    if (ent.m_nMode < 0 || !ent.GetSelSources()) return Fail(ent, "the target list was refused");

    CQVXDatabase* db = ent.GetSelSources();
    // Printed before the expansion, so this line and the selected sources are on the output even
    // when the expansion then fails.
    std::printf("list %c, run mode %d, expand mode %d, start type %d, creation type %d, flags %d\n",
                ent.m_pSelectSource->m_chListKind ? ent.m_pSelectSource->m_chListKind : '-', mode, expandMode,
                db->GetStartType(), db->GetCreateType(), db->GetCreate());
    for (const auto& s : *db->GetAllDisplay())
        std::printf("selected %d %s\n", s->GetSourceType(), s->GetSource().c_str());
    if (!ent.GetAllSources(expandMode)) return Fail(ent, "the expansion failed");
    // The SAI path is shown after " > " only if the entry has one.
    for (const auto& e : ent.m_EntryFiles)
        std::printf("entry %d %d %s%s%s\n", e->m_bySourceType, e->m_nKind, e->m_strPath.c_str(),
                    e->m_strSaiPath.empty() ? "" : " > ", e->m_strSaiPath.c_str());
    for (const auto& s : *db->GetAllDbSource())
        std::printf("source %d %s\n", s->GetSourceType(), s->GetSource().c_str());
    // A team failure lets the expansion go on; it is still a failure.
    if (ent.m_nMode < 0) return Fail(ent, "the expansion was incomplete");
    return 0;
}
