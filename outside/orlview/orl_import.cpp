// The viewer's import run.
#include "orl_import.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "item_dictionary.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace orlview {

namespace {

// CSV fields with doubled quotes inside quoted fields; false for a quote
// left open.
bool SplitCsv(const std::string& line, std::vector<std::string>& fields) {
    // Starting with one empty field means a line without commas still yields one field, and
    // fields.back() is valid from the first character on.
    fields.assign(1, std::string());
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, so "a""b" gives a"b.
            // This test must come before the closing-quote test, which would otherwise end the
            // field at the first of the pair.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            // A quote opens a quoted part only while the field is still empty; in x"y it is kept
            // as an ordinary character.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return !quoted;
}

// Accepts one or two decimal digits, so the result lies between 0 and 99: "16" runs through 1 to
// 16, while "", "x" and "100" are refused.
bool ParseType(const std::string& text, int& type) {
    if (text.empty() || text.size() > 2) return false;
    type = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        type = type * 10 + (c - '0');
    }
    return true;
}

// A dot counts only after the last slash: "a.b/pay" stays whole, while "a.b/pay.orl" becomes
// "a.b/pay".
std::string StemOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path.substr(0, dot);
    return path;
}

}  // namespace

std::string ImportFileOf(const std::string& dictionary) {
    return StemOf(dictionary) + ".import.csv";
}

// All additions are made in memory and saved once after the last line. Refused lines do not fail
// the run: the result is still kImported, and only the error file tells of them.
int ImportDictionary(const std::string& dictionary, const std::string& errorFile) {
    if (dictionary.empty()) return kBadArguments;
    qvdictlib::ItemDictionary dic;
    if (dic.Load(dictionary) != 0) return kNoDictionary;
    std::ifstream in(platform::fs::NativePath(platform::fs::ResolveCaseInsensitive(ImportFileOf(dictionary))),
                     std::ios::binary);
    if (!in) return kNoImportFile;
    std::ostringstream refused;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The stream is binary and getline removes only the LF, so the CR of a CR LF ending is
        // dropped here. Blank lines are skipped but have already been counted, which keeps the
        // reported numbers equal to the file's own.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> fields;
        int type = 0;
        // The order matters: fields[0] is parsed only once three fields are certain, and Add is
        // reached only with a valid type.
        if (!SplitCsv(line, fields) || fields.size() != 3 || !ParseType(fields[0], type) ||
            dic.Add(type, fields[1], fields[2]) != 0)
            refused << number << ": " << line << "\r\n";
    }
    if (dic.Save(dictionary) != 0) return kWriteFailed;
    // An index file that already exists is left as it is; a missing one is created empty.
    for (const char* ext : {".qfl", ".qfp"}) {
        const std::string index = StemOf(dictionary) + ext;
        if (platform::fs::Exists(index)) continue;
        std::FILE* f = platform::fs::OpenOutputStream(index);
        if (!f || std::fclose(f) != 0) return kWriteFailed;
    }
    // Written even when nothing was refused, which leaves an empty file. The dictionary is already
    // saved by now, so kWriteFailed from here does not mean it is unchanged.
    if (!errorFile.empty()) {
        std::FILE* err = platform::fs::OpenOutputStream(errorFile);
        if (!err) return kWriteFailed;
        const std::string text = refused.str();
        const bool written = std::fwrite(text.data(), 1, text.size(), err) == text.size();
        // fclose comes first in the condition so that the file is closed after a short write too.
        if (std::fclose(err) != 0 || !written) return kWriteFailed;
    }
    return kImported;
}

// A repeated /N or /E, or one without a value after it, falls through to the final branch and is
// refused.
bool ParseCommandLine(int argc, const char* const* argv, std::string& dictionary, std::string& errorFile) {
    dictionary.clear();
    errorFile.clear();
    bool silent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (platform::text::EqualsNoCase(arg, "/N") && i + 1 < argc && dictionary.empty())
            dictionary = argv[++i];
        else if (platform::text::EqualsNoCase(arg, "/E") && i + 1 < argc && errorFile.empty())
            errorFile = argv[++i];
        else if (platform::text::EqualsNoCase(arg, "/S"))
            silent = true;
        else
            return false;
    }
    return silent && !dictionary.empty();
}

}  // namespace orlview
