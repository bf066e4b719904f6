// Fuzzes the archive reader through qvdump's class registry: the first byte
// picks what the file is read as (a system management file with its class
// entry, a print control file, a request, a document object), the rest is
// the file. What is read is printed as qvdump prints it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/except/exceptions.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file = (std::filesystem::temp_directory_path() / ("archive_fuzz_" + std::to_string(getpid()))).string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::ofstream(g_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    try {
        std::string className;
        switch (data[0] % 4) {
            case 0: break;  // the class entry comes first
            case 1: className = "CQVXDocuments"; break;
            case 2: className = "CQVXOOpOption"; break;
            case 3:
                className = qvdump::DocumentClassOf(g_file);
                if (className.empty()) return 0;
                break;
        }
        auto root = qvdump::ReadRootObject(g_file, className);
        std::ostringstream out;
        qvdump::Printer printer(out);
        printer.Root(*root);
    } catch (const platform::Exception&) {
    }
    return 0;
}
