// kcobolc: analyses one COBOL source and writes its .sai beside it; with
// --dump prints a .sai readably. Exit codes: 0 success (warnings allowed),
// 8 the source has errors (the .sai is written with what could be analysed),
// 12 it cannot be analysed (no .sai), 16 usage or file error. What it prints
// is in UTF-8, or in Shift-JIS with --raw or in a Shift-JIS locale.
#include <malloc.h>

#include <cstdio>
#include <iostream>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/compile_options.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"

using namespace outside::kcobolc;

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    platform::text::TakeRawOption(argc, argv);
    using platform::text::Console;
    // One run grows its heap to a few megabytes: grow it in large steps.
    mallopt(M_TOP_PAD, 16 << 20);
    std::vector<std::string> args(argv + 1, argv + argc);
    CompileOptions options;
    std::string error;
    if (!options.ParseCommandLine(args, error)) {
        std::cout << "kcobolc: " << Console(error) << "\n"
                  << "usage: kcobolc [--raw] [-i OPTIONFILE] [-M] SOURCE | kcobolc [--raw] --dump FILE.sai\n";
        return 16;
    }
    if (!options.dumpFile.empty()) {
        SaiData data;
        if (!SaiFileIO::Read(options.dumpFile, data, error)) {
            std::cout << "kcobolc: " << Console(options.dumpFile) << ": " << Console(error) << "\n";
            return 16;
        }
        std::cout << Console(SaiFileIO::Dump(data));
        return 0;
    }
    SaiData data;
    Diagnostics diags;
    Analyser::Run(options, data, diags);
    std::cout << Console(Analyser::FormatDiagnostics(data, diags));
    if (diags.hasSevere()) {
        // A .sai left by an earlier run no longer describes the source.
        if (options.writeSai)
            std::remove(platform::fs::NativePath(CompileOptions::SaiPathFor(options.source)).c_str());
        return 12;
    }
    if (options.writeSai) {
        std::string sai = CompileOptions::SaiPathFor(options.source);
        if (!SaiFileIO::Write(sai, data, error)) {
            std::cout << "kcobolc: " << Console(error) << "\n";
            return 16;
        }
    }
    std::cout << "kcobolc: " << Console(options.source) << ": " << data.units.size() << " units, "
              << data.items.size() << " data items, " << data.sourceLines << " lines\n";
    return diags.hasErrors() ? 8 : 0;
}
