// Options of one kcobolc run: the option file keys and the command line.
#pragma once

#include <string>
#include <vector>

#include "outside/kcobolc/preprocessor.h"
#include "outside/kcobolc/sai_model.h"

namespace outside::kcobolc {

struct CompileOptions {
    bool writeSai = true;                       // SAI=
    bool writeObject = false;                   // OBJECT= (no object is ever written)
    RefFormat sourceFormat = RefFormat::Fixed;  // SRF= first value
    RefFormat copyFormat = RefFormat::Fixed;    // SRF= second value
    std::string encode;                         // ENCODE=
    uint8_t linkage = 1;                        // LINKAGE= (Linkage of what names none)
    CopySearch search;
    bool mainProgram = false;  // -M
    std::string source;
    std::string optionFile;
    std::string dumpFile;  // --dump

    // Reads an option file; false with a message when it cannot be read.
    bool LoadOptionFile(const std::string& path, std::string& error);
    // Applies one "KEY=value" line; unknown keys are kept out silently.
    void ApplyLine(const std::string& line);
    // Parses the command line; false with a message on a usage error.
    bool ParseCommandLine(const std::vector<std::string>& args, std::string& error);

    // Folder list: "a";"b" or a;b.
    static std::vector<std::string> SplitFolders(const std::string& value);
    static std::vector<std::string> SplitSuffixes(const std::string& value);
    // The .sai path beside a source: folder + base name + ".sai".
    static std::string SaiPathFor(const std::string& source);
};

}  // namespace outside::kcobolc
