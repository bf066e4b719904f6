// Fuzzes grammar files as flxparse reads them: the input is the grammar; a
// loaded grammar then analyses a fixed text.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/inifile/inifile.h"
#include "platform/text/sjis.h"

namespace {

// Set once in LLVMFuzzerInitialize, then the file behind it is rewritten for each input.
std::string g_file;

// The root element: the section whose name ends in "._DocType".
std::string RootName(const char* grammar) {
    // The same search as in flxparse, so a fuzzed grammar selects its root just as it would there:
    // the first matching section wins, and no match gives an empty name.
    const std::string names =
        platform::inifile::GetPrivateProfileString(nullptr, nullptr, "", grammar, 65536);
    const std::string suffix = "._DocType";
    for (size_t pos = 0; pos < names.size();) {
        size_t end = names.find('\0', pos);
        std::string name = names.substr(pos, end - pos);
        if (name.size() > suffix.size() &&
            platform::text::EqualsNoCase(name.substr(name.size() - suffix.size()), suffix))
            return name.substr(0, name.size() - suffix.size());
        pos = end == std::string::npos ? names.size() : end + 1;
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The process id keeps parallel fuzzer processes from overwriting each other's grammar. The
    // extension matters too: the flxparse tests show a .txt grammar refused with code 1000.
    g_file = (std::filesystem::temp_directory_path() / ("grammar_fuzz_" + std::to_string(getpid()) + ".crf"))
                 .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The temporary stream closes at the end of this statement, so the whole input is on disk
    // before RootName and Load read it. Truncation removes the tail of a longer earlier input.
    std::ofstream(g_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FlxPattern pattern;
    FlxError err;
    const std::string root = RootName(g_file.c_str());
    if (!pattern.Load(g_file.c_str(), root.c_str(), &err)) return 0;
    FlxDocument* doc = pattern.Analyze("* A comment, a,b\r\n  MOVE A TO B.\r\n* end\r\n", &err);
    // Analyze can return null. A document is released on each run so that memory does not pile up
    // over many inputs.
    if (doc) {
        doc->Free(&err);
        delete doc;
    }
    return 0;
}
