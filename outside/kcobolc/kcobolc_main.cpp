// kcobolc: analyses one COBOL source and writes its .sai beside it; with
// --dump prints a .sai readably. Exit codes: 0 success (warnings allowed),
// 8 the source has errors (the .sai is written with what could be analysed),
// 12 it cannot be analysed (no .sai), 16 usage or file error. What it prints
// is in UTF-8, or in Shift-JIS with --raw or in a Shift-JIS locale.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "outside/kcobolc/analyser.h"
#include "outside/kcobolc/compile_options.h"
#include "outside/kcobolc/sai_file.h"
#include "platform/fs/native_name.h"
#include "platform/text/console.h"

using namespace outside::kcobolc;

namespace {

// Through stdio, not iostreams: their set-up costs a run as much as a
// small source's analysis.
void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    platform::text::TakeRawOption(argc, argv);
    using platform::text::Console;
    // One run grows its heap to a few megabytes: grow it in large steps.
    mallopt(M_TOP_PAD, 16 << 20);
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* const usage =
        "usage: kcobolc [--raw] [-i OPTIONFILE] [-M] SOURCE | kcobolc [--raw] --dump FILE.sai\n";
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            Print(
                std::string(usage) +
                "Analyses one COBOL source and writes its source-analysis file (.sai) beside it.\n"
                "  -i OPTIONFILE  compiler options, one KEY=value a line (SAI, LIB, COB_LIB_SUFFIX, SRF, "
                "...)\n"
                "  -M             the source is a main program\n"
                "  --dump FILE    prints a .sai readably\n"
                "  --raw          prints in Shift-JIS instead of UTF-8\n"
                "Exit codes: 0 analysed, 8 analysed with errors, 12 not analysed, 16 usage or file error.\n");
            return 0;
        }
    CompileOptions options;
    std::string error;
    if (!options.ParseCommandLine(args, error)) {
        Print("kcobolc: " + Console(error) + "\n" + usage);
        return 16;
    }
    if (!options.dumpFile.empty()) {
        SaiData data;
        if (!SaiFileIO::Read(options.dumpFile, data, error)) {
            Print("kcobolc: " + Console(options.dumpFile) + ": " + Console(error) + "\n");
            return 16;
        }
        Print(Console(SaiFileIO::Dump(data)));
        return 0;
    }
    SaiData data;
    Diagnostics diags;
    Analyser::Run(options, data, diags);
    Print(Console(Analyser::FormatDiagnostics(data, diags)));
    if (diags.hasSevere()) {
        // A .sai left by an earlier run no longer describes the source.
        if (options.writeSai)
            std::remove(platform::fs::NativePath(CompileOptions::SaiPathFor(options.source)).c_str());
        return 12;
    }
    if (options.writeSai) {
        std::string sai = CompileOptions::SaiPathFor(options.source);
        if (!SaiFileIO::Write(sai, data, error)) {
            Print("kcobolc: " + Console(error) + "\n");
            return 16;
        }
    }
    Print("kcobolc: " + Console(options.source) + ": " + std::to_string(data.units.size()) + " units, " +
          std::to_string(data.items.size()) + " data items, " + std::to_string(data.sourceLines) +
          " lines\n");
    return diags.hasErrors() ? 8 : 0;
}
