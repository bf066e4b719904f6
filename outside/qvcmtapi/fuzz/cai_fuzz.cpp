// Fuzzes the comment file (.cai) reader: the input is the file.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/qvcmtapi/cai_file.h"

namespace {
// Writes each fuzz input to a temporary file, because the reader takes a path; the process id in
// the name keeps parallel runs apart.
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file =
        (std::filesystem::temp_directory_path() / ("cai_fuzz_" + std::to_string(getpid()) + ".cai")).string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The unnamed stream is destroyed at the end of this statement, so the data is flushed and
    // closed before the read.
    std::ofstream(g_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::vector<outside::qvcmtapi::CaiRecord> records;
    std::string why;
    outside::qvcmtapi::ReadCaiFile(g_file, records, nullptr, &why);
    return 0;
}
