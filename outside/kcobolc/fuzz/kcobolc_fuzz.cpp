// Fuzzes the COBOL front end over source texts: the first byte picks the
// reference formats of the source and of its copy members; the rest is the
// source. Copy members in a folder made once let COPY, REPLACING and nested
// and self copies be reached; every .sai made is written, read back and dumped.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/sai_file.h"

namespace {

std::string g_dir;

void Member(const std::string& name, const std::string& text) {
    std::ofstream(g_dir + "/" + name, std::ios::binary) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = (std::filesystem::temp_directory_path() / ("kcobolc_fuzz_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_dir);
    Member("REC.cpy",
           "       01  :P:-REC.\n           05  :P:-A PIC X(4).\n           05  FILLER PIC 9 VALUE 1.\n");
    Member("NEST.cpy", "           COPY REC REPLACING ==:P:== BY ==NS==.\n       01  NEST-END PIC X.\n");
    Member("SELF.cpy", "           COPY SELF.\n");
    Member("FREE.cpy", "01 FR-A PIC X(2). *> free\n01 FR-B PIC \"9\".\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    using namespace outside::kcobolc;
    const RefFormat formats[] = {RefFormat::Fixed, RefFormat::Variable, RefFormat::Free};
    CompileOptions options;
    options.source = g_dir + "/FUZZ.cob";
    options.sourceFormat = formats[data[0] % 3];
    options.copyFormat = formats[(data[0] / 3) % 3];
    options.search.libFolders = {g_dir};
    options.search.copySuffixes = {"cpy"};
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    SaiData sai;
    Diagnostics diags;
    Analyser::Run(options, sai, diags, &text);
    Analyser::FormatDiagnostics(sai, diags);
    if (diags.hasSevere()) return 0;
    SaiData back;
    std::string error;
    if (!SaiFileIO::Decode(SaiFileIO::Encode(sai), back, error)) abort();  // what is written must read back
    SaiFileIO::Dump(back);
    return 0;
}
