/*
 * Keeps a named document set as a small text file beside the active system's file and tells
 * whether a given set differs from the stored one. Write and Read share one layout: a line "P" or
 * "C" for subject 1 or 2, a line "*", the document lines, another "*", then "key=value" lines. The
 * path is worked out anew on each call from the active system and the set's name, so SetName has
 * to come first. IsChanged goes through Read and so shows the same messages; nothing but the name
 * is held between calls.
 */
#include "apps/home/docsets/CQVXDocumentSetFile.h"

#include <cstdlib>

#include "apps/home/app/CQVHOMEApp.h"
#include "foundation/registry/QVXDocumentSetFiles.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/input.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace {

// Without an app or a message map nothing is shown, and callers report the failure by their return
// value alone.
void Show(const char* id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// The file's lines, a CR before each line end dropped.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    // A line end at the very end adds no empty line: "P\r\n*\r\n" gives "P" and "*", then at is 6,
    // the size, and the loop stops. A last line without LF is still taken.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// Only the number before the first ':' counts, as in "210010:...", and the rest of the line is not
// checked. Text that is no number becomes 0 in strtol and is looked up as such.
bool KnownDocumentLine(const std::string& line) {
    const std::string number = line.substr(0, line.find(':'));
    const long code = std::strtol(number.c_str(), nullptr, 10);
    return !CQVXCommonProc::GetDocumentName(static_cast<int>(code)).empty();
}

}  // namespace

CQVXDocumentSetFile::CQVXDocumentSetFile() = default;
CQVXDocumentSetFile::~CQVXDocumentSetFile() = default;

std::string CQVXDocumentSetFile::GetFilePath() const {
    const std::string smf = CQVHOMEApp::GetApp()->m_CommonProc.GetActiveSystemFilePath();
    if (smf.size() < 4) return {};
    // The last four characters, the dot and extension, give way to the set's name: "/d/PAY.ext"
    // with the name "X" becomes "/d/PAY_X.DSF".
    return smf.substr(0, smf.size() - 4) + "_" + m_strName + ".DSF";
}

int CQVXDocumentSetFile::GetSetNames(std::vector<std::string>& names) const {
    names.clear();
    const std::string smf = CQVHOMEApp::GetApp()->m_CommonProc.GetActiveSystemFilePath();
    // No active system counts as having no sets, not as a failure.
    if (smf.empty()) return 1;
    for (const QVXDocumentSetFileName& set : QVXFindDocumentSets(smf)) names.push_back(set.name);
    return 1;
}

int CQVXDocumentSetFile::Read(std::vector<std::string>& documents, std::vector<std::string>& keys,
                              std::vector<std::string>& values, int& subject) const {
    documents.clear();
    keys.clear();
    values.clear();
    const std::string path = GetFilePath();
    std::string text;
    if (path.empty() || !platform::fs::ReadInputFile(path, text)) {
        Show("MS_TOP_ERR_0410");
        return 0;
    }
    // An empty file gives 0 without a message. Past this point there is at least one line, so
    // lines[0] may be read.
    if (text.empty()) return 0;
    const std::vector<std::string> lines = SplitLines(text);
    // Drops what was collected so far, so a caller never sees half a set. subject keeps a value
    // already assigned, so it counts only when Read returns 1.
    auto refuse = [&] {
        Show("MS_TOP_ERR_0290");
        documents.clear();
        keys.clear();
        values.clear();
        return 0;
    };
    size_t i = 0;
    if (lines[i] == "P")
        subject = 1;
    else if (lines[i] == "C")
        subject = 2;
    else
        return refuse();
    if (++i >= lines.size() || lines[i] != "*") return refuse();
    for (++i; i < lines.size() && lines[i] != "*"; ++i) {
        if (!KnownDocumentLine(lines[i])) return refuse();
        documents.push_back(lines[i]);
    }
    // The loop ends at the second "*" or at the end of the file; in the latter case the closing
    // "*" is missing. At least one document is required.
    if (documents.empty() || i >= lines.size()) return refuse();
    const std::string folderKey = platform::text::sjis("出力先フォルダ");
    for (++i; i < lines.size(); ++i) {
        const size_t eq = lines[i].find('=');
        const std::string key = eq == std::string::npos ? std::string() : lines[i].substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : lines[i].substr(eq + 1);
        // A line without '=' or with nothing before it is refused. Only the output folder may have
        // an empty value. The first '=' divides, so "a=b=c" is key "a" with value "b=c".
        if (key.empty() || (value.empty() && key != folderKey)) return refuse();
        keys.push_back(key);
        values.push_back(value);
    }
    if (keys.empty()) return refuse();
    return 1;
}

// The content is not checked here: Read will refuse a set without documents or keys, or with an
// unknown document number. Any subject other than 1 is stored as "C" and comes back as 2.
int CQVXDocumentSetFile::Write(const std::vector<std::string>& documents,
                               const std::vector<std::string>& keys, const std::vector<std::string>& values,
                               int subject) const {
    std::string text = subject == 1 ? "P\r\n*\r\n" : "C\r\n*\r\n";
    for (const std::string& d : documents) text += d + "\r\n";
    text += "*\r\n";
    for (size_t i = 0; i < keys.size(); ++i)
        text += keys[i] + "=" + (i < values.size() ? values[i] : "") + "\r\n";
    const std::string path = GetFilePath();
    if (path.empty()) {
        Show("MS_TOP_ERR_0410");
        return 0;
    }
    try {
        platform::fs::AtomicWriteFile(path, text);
    } catch (const platform::FileException&) {
        Show("MS_TOP_ERR_0410");
        return 0;
    }
    return 1;
}

int CQVXDocumentSetFile::IsChanged(const std::vector<std::string>& documents,
                                   const std::vector<std::string>& keys,
                                   const std::vector<std::string>& values, int subject) const {
    std::vector<std::string> storedDocuments, storedKeys, storedValues;
    int storedSubject = 0;
    // A set that cannot be read counts as unchanged.
    if (!Read(storedDocuments, storedKeys, storedValues, storedSubject)) return 0;
    if (storedSubject != subject) return 1;
    if (storedDocuments.size() != documents.size() || storedDocuments.empty()) return 1;
    using platform::text::EqualsNoCase;
    // With equal counts it is enough to find each stored line among the given ones. Order and
    // letter case do not matter.
    for (const std::string& stored : storedDocuments) {
        bool found = false;
        for (const std::string& given : documents) found = found || EqualsNoCase(stored, given);
        if (!found) return 1;
    }
    if (storedKeys.size() != keys.size() || storedValues.size() != values.size()) return 1;
    // Keys are paired by name, not by place: stored a=1, b=2 equals given b=2, a=1.
    for (size_t s = 0; s < storedKeys.size(); ++s)
        for (size_t g = 0; g < keys.size(); ++g)
            if (EqualsNoCase(storedKeys[s], keys[g]) && g < values.size() &&
                !EqualsNoCase(storedValues[s], values[g]))
                return 1;
    return 0;
}
