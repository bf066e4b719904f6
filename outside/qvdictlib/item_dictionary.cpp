// Reading and writing item dictionary files.
#include "item_dictionary.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "qvdictlib.h"

namespace txt = platform::text;

namespace qvdictlib {

namespace {

// Turns dictionary files into a map from item type and upper-case name to the Japanese name, and
// back. Load checks the signature line and passes each entry to Add, so entries from a file obey
// the same rules as added ones. Save and ExportCsv build the whole text in memory and leave the
// replacing of the file to WriteReplacing. Find needs no file, only the map.
const char kMagic[] = "QVXITEMDIC";

std::vector<std::string> SplitTabs(const std::string& line) {
    // Starts with one field, so an empty line gives one empty field, and a tab at the end gives an
    // empty last one. Splitting by bytes suits CP932, where the second byte of a character is
    // never a tab.
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

bool ParseType(const std::string& text, int& type) {
    // Three digits at most keep v far from overflow: "024" gives 24, while "25" fails the range
    // check below.
    if (text.empty() || text.size() > 3) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > QVDIC_TYPE_MAX) return false;
    type = v;
    return true;
}

// Names and titles go into a file line: tabs and line ends would break it.
bool FitsInLine(const std::string& s) {
    return s.find_first_of("\t\r\n") == std::string::npos;
}

int WriteReplacing(const std::string& path, const std::string& content) {
    std::string folder = platform::fs::DirName(path);
    // A bare file name has no folder part; the temporary file then goes to the current folder,
    // where the target is.
    if (folder.empty()) folder = ".";
    const std::string temp = platform::fs::CreateTempFile(folder, "~qd");
    if (temp.empty()) return QVDIC_ERR_WRITE;
    {
        std::ofstream out(platform::fs::NativePath(temp), std::ios::binary | std::ios::trunc);
        out << content;
        // Forces the buffered bytes out before the state is tested; an error on closing, such as a
        // full disk, would go unseen in the destructor. The block closes the stream before the
        // rename.
        out.flush();
        if (!out) {
            platform::fs::RemoveFile(temp);
            return QVDIC_ERR_WRITE;
        }
    }
    if (!platform::fs::Rename(temp, path, true)) {
        platform::fs::RemoveFile(temp);
        return QVDIC_ERR_WRITE;
    }
    return QVDIC_OK;
}

// Quotes a field only when it needs it and doubles the quotes inside: a,"b becomes "a,""b".
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int ItemDictionary::Load(const std::string& path) {
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) return QVDIC_ERR_FILE;
    std::string line;
    bool first = true;
    // Filled apart and moved over at the end, so a bad line far down leaves this dictionary as it
    // was.
    ItemDictionary loaded;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            std::vector<std::string> head = SplitTabs(line);
            // Must be the very first line; even a comment or an empty line ahead of it makes the
            // file no dictionary.
            if (head.size() != 2 || head[0] != kMagic || head[1] != "1") return QVDIC_ERR_FILE;
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() == 2 && fields[0] == "TITLE") {
            loaded.m_strTitle = fields[1];
            continue;
        }
        int type = 0;
        // Of two entries with the same type and name the later one wins, since Add overwrites.
        if (fields.size() != 3 || !ParseType(fields[0], type) || loaded.Add(type, fields[1], fields[2]) != 0)
            return QVDIC_ERR_FILE;
    }
    // first is still set when the file held no line at all.
    if (first || in.bad()) return QVDIC_ERR_FILE;
    *this = std::move(loaded);
    return QVDIC_OK;
}

int ItemDictionary::Save(const std::string& path) const {
    std::ostringstream out;
    out << kMagic << "\t" << kVersion << "\r\n";
    out << "TITLE\t" << m_strTitle << "\r\n";
    // Written in the order of the map, by type and then by name; comment lines of a loaded file
    // are not kept.
    for (const auto& [key, japanese] : m_Entries)
        out << key.first << "\t" << key.second << "\t" << japanese << "\r\n";
    return WriteReplacing(path, out.str());
}

int ItemDictionary::ExportCsv(const std::string& path) const {
    std::ostringstream out;
    for (const auto& [key, japanese] : m_Entries)
        out << key.first << "," << CsvField(key.second) << "," << CsvField(japanese) << "\r\n";
    return WriteReplacing(path, out.str());
}

int ItemDictionary::Add(int itemType, const std::string& name, const std::string& japanese) {
    if (itemType < 0 || itemType > QVDIC_TYPE_MAX || name.empty() || !FitsInLine(name) ||
        !FitsInLine(japanese))
        return QVDIC_ERR_ARGUMENT;
    // The upper-case form is also what Save writes, so the case of the original name is lost.
    m_Entries[{itemType, txt::ToUpperAscii(name)}] = japanese;
    return QVDIC_OK;
}

std::optional<std::string> ItemDictionary::Find(int itemType, const std::string& name, int searchType) const {
    const std::string key = txt::ToUpperAscii(name);
    auto it = m_Entries.find({itemType, key});
    // An entry of the item's own type goes before a common one.
    if (it != m_Entries.end()) return it->second;
    if (searchType == 2 && itemType != QVDIC_TYPE_COMMON) {
        it = m_Entries.find({QVDIC_TYPE_COMMON, key});
        if (it != m_Entries.end()) return it->second;
    }
    return std::nullopt;
}

}  // namespace qvdictlib
