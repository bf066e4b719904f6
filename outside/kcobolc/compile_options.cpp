// Option file and command line of kcobolc.
#include "outside/kcobolc/compile_options.h"

#include <filesystem>

#include "platform/text/sjis.h"

using platform::text::ToUpperAscii;
using platform::text::Trim;

namespace outside::kcobolc {

namespace {

// Case and outer blanks do not matter. A word that is not known gives dflt, so a bad value leaves
// the setting as the caller had it.
RefFormat FormatOf(const std::string& v, RefFormat dflt) {
    std::string u = ToUpperAscii(Trim(v));
    if (u == "FIX" || u == "FIXED") return RefFormat::Fixed;
    if (u == "VAR" || u == "VARIABLE") return RefFormat::Variable;
    if (u == "FREE") return RefFormat::Free;
    return dflt;
}

}  // namespace

// A semicolon between quotes belongs to the path, and the quotes themselves are dropped: "a;b";c
// gives a;b and c. Blank pieces are skipped.
std::vector<std::string> CompileOptions::SplitFolders(const std::string& value) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : value) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            if (!Trim(cur).empty()) out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last folder has no semicolon after it, so it is added here.
    if (!Trim(cur).empty()) out.push_back(Trim(cur));
    return out;
}

// The comma added to the value ends the last suffix inside the loop. Quotes are dropped but,
// unlike in SplitFolders, do not protect a separator.
std::vector<std::string> CompileOptions::SplitSuffixes(const std::string& value) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : value + ",") {
        if (c == ',') {
            std::string s = Trim(cur);
            // Suffixes are held without their dot: ".cpy, cbl" gives cpy and cbl. A lone dot
            // becomes empty and is skipped.
            if (!s.empty() && s[0] == '.') s.erase(0, 1);
            if (!s.empty()) out.push_back(s);
            cur.clear();
        } else if (c != '"') {
            cur += c;
        }
    }
    return out;
}

// Folder and suffix keys add to their lists, so repeated lines accumulate in order; for the other
// keys a later line replaces the earlier value.
void CompileOptions::ApplyLine(const std::string& raw) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Only the first equals sign splits the line, so a value may contain more of them. A line
    // without one is ignored.
    size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    std::string key = ToUpperAscii(Trim(line.substr(0, eq)));
    std::string value = Trim(line.substr(eq + 1));
    // Any other word, an empty value included, means no.
    auto yes = [&] {
        std::string u = ToUpperAscii(value);
        return u == "YES" || u == "Y" || u == "1";
    };
    auto append = [](std::vector<std::string>& to, const std::vector<std::string>& add) {
        to.insert(to.end(), add.begin(), add.end());
    };
    if (key == "SAI")
        writeSai = yes();
    else if (key == "OBJECT")
        writeObject = yes();
    else if (key == "LIB")
        append(search.libFolders, SplitFolders(value));
    else if (key == "FORMLIB")
        append(search.formFolders, SplitFolders(value));
    else if (key == "FILELIB")
        append(search.fileFolders, SplitFolders(value));
    else if (key == "COB_LIB_SUFFIX")
        append(search.copySuffixes, SplitSuffixes(value));
    else if (key == "VKAD_SUFFIX")
        append(search.vkadSuffixes, SplitSuffixes(value));
    else if (key == "FFD_SUFFIX")
        append(search.ffdSuffixes, SplitSuffixes(value));
    else if (key == "ENCODE")
        encode = value;
    else if (key == "LINKAGE") {
        // An unknown convention keeps the one in force.
        if (const uint8_t l = LinkageOf(ToUpperAscii(value))) linkage = l;
    } else if (key == "SRF") {
        // One value sets both formats: SRF=FREE makes the copies free too, whatever an earlier
        // line gave them. With SRF=FREE,VAR the copies are variable, and an unknown second word
        // keeps their present format.
        size_t comma = value.find(',');
        sourceFormat = FormatOf(value.substr(0, comma), sourceFormat);
        copyFormat =
            comma == std::string::npos ? sourceFormat : FormatOf(value.substr(comma + 1), copyFormat);
    }
}

// Applies the lines on top of the settings already in force. When the file cannot be read, no
// option is changed and optionFile keeps its old value.
bool CompileOptions::LoadOptionFile(const std::string& path, std::string& error) {
    std::string bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, nullptr, &why)) {
        error = "the option file cannot be read: " + path + ": " + why;
        return false;
    }
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t eol = bytes.find('\n', pos);
        ApplyLine(bytes.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos));
        // A last line without a newline has been applied by now.
        if (eol == std::string::npos) break;
        pos = eol + 1;
    }
    optionFile = path;
    return true;
}

// Works from left to right, so a later option file overrides an earlier one. On failure the
// options already read stay applied.
bool CompileOptions::ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dump") {
            // The comma operator sets the message first, then yields the false that is returned.
            if (i + 1 >= args.size()) return error = "--dump needs a .sai file", false;
            dumpFile = args[++i];
        } else if (a == "-i") {
            // "-i" with no file (the next word is an option) names no option file.
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
                if (!LoadOptionFile(args[++i], error)) return false;
            }
        } else if (a == "-M") {
            mainProgram = true;
        } else if (!a.empty() && a[0] == '-') {
            // Options of the compiler that do not change the analysis are accepted.
        } else if (source.empty()) {
            source = a;
        } else {
            return error = "more than one source file: " + a, false;
        }
    }
    // A run with --dump needs no source.
    if (source.empty() && dumpFile.empty()) return error = "no source file", false;
    return true;
}

// Only the last extension is replaced: src/a.b.cob gives src/a.b.sai.
std::string CompileOptions::SaiPathFor(const std::string& source) {
    std::filesystem::path p(source);
    return (p.parent_path() / (p.stem().string() + ".sai")).string();
}

}  // namespace outside::kcobolc
