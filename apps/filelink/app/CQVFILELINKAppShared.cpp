// Operations the runs share: the document-information reports that document
// generation leaves, the batch design run's output summary, the externally
// given main programs, the comment-resource list's name and the message pump.
#include <QCoreApplication>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

namespace reg = platform::registry;

namespace {

constexpr reg::DWORD kReportValueSize = 521;

// Reads a string value; false when it cannot be read.
bool ReadReportValue(reg::HKEY key, const char* name, std::string& value) {
    char buffer[kReportValueSize] = {};
    reg::DWORD size = sizeof buffer;
    reg::DWORD type = 0;
    if (reg::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer), &size) !=
            reg::ERROR_SUCCESS ||
        (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ))
        return false;
    value.assign(buffer, strnlen(buffer, sizeof buffer));
    return true;
}

// Sets the values to the empty string, in one change of the hive.
void ClearReportValues(reg::HKEY key, std::initializer_list<const char*> names) {
    std::vector<reg::RegValue> values;
    for (const char* name : names) values.push_back({name, reg::REG_SZ, std::string(1, '\0')});
    reg::RegSetValues(key, values);
}

// The lines of a text file (CR LF or LF), appended in order; false when it
// cannot be opened or read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    if (path.empty()) return false;
    std::ifstream in(platform::fs::NativePath(path), std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return !in.bad();
}

// A report is removed only when it is a temporary file of this user in the
// temporary folder: the values name what the engine wrote, and a stale or
// changed value never makes the program delete another file.
void RemoveReport(const std::string& path) {
    if (CQVFILELINKApp::IsOwnTempFile(path, "")) platform::fs::RemoveFile(path);
}

// The leading decimal value of a report line.
unsigned long LineNumber(const std::string& line) {
    return std::strtoul(line.c_str(), nullptr, 10);
}

}  // namespace

int CQVFILELINKApp::ReadDocInfoReports(std::vector<std::string>& extractLines,
                                       std::vector<std::string>& outputLines) {
    extractLines.clear();
    outputLines.clear();
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_ALL_ACCESS, &key) !=
        reg::ERROR_SUCCESS)
        return 0;
    // Each value read is cleared; both are cleared in one write.
    std::string extractPath, outputPath;
    if (!ReadReportValue(key, "ExtractDocInfoReport", extractPath)) {
        reg::RegCloseKey(key);
        return 0;
    }
    if (!ReadReportValue(key, "OutputDocInfoReport", outputPath)) {
        ClearReportValues(key, {"ExtractDocInfoReport"});
        reg::RegCloseKey(key);
        return 0;
    }
    ClearReportValues(key, {"ExtractDocInfoReport", "OutputDocInfoReport"});
    reg::RegCloseKey(key);

    const bool read = ReadTextLines(extractPath, extractLines) && ReadTextLines(outputPath, outputLines);
    RemoveReport(extractPath);
    RemoveReport(outputPath);
    return read ? 1 : 0;
}

std::vector<std::string> CQVFILELINKApp::CollectMissingDocuments(
    const std::vector<std::string>& extractLines) const {
    std::vector<std::string> missing;
    for (const auto& category : *m_OutInfo.m_OutputCatList) {
        for (const auto& document : category->m_Documents) {
            const unsigned long number = document->m_nNumber;
            bool found = false;
            for (const std::string& line : extractLines) {
                const unsigned long value = LineNumber(line);
                if (value == number) {
                    found = true;
                    break;
                }
                // A document of this family is also named by its neighbours' numbers.
                if (line.size() >= 2 && line.substr(0, line.size() - 2) == "4100" &&
                    (number == value + 1 || number + 1 == value)) {
                    found = true;
                    break;
                }
            }
            if (found) continue;
            const std::string text = category->m_strName + platform::text::sjis("：") + document->m_strName;
            bool listed = false;
            for (const std::string& m : missing) listed = listed || platform::text::EqualsNoCase(m, text);
            if (!listed) missing.push_back(text);
        }
    }
    return missing;
}

int CQVFILELINKApp::AddBatchOutputSummary(std::vector<std::string>* missingOut, bool* reportedOut) {
    std::vector<std::string> extractLines, outputLines;
    const bool reported = ReadDocInfoReports(extractLines, outputLines) != 0;
    if (reportedOut) *reportedOut = reported;
    if (!outputLines.empty()) {
        for (const std::string& line : outputLines) m_LogLines.push_back(line + "\r\n");
        m_LogLines.push_back(platform::text::Format(platform::text::sjis("計 %d ファイル\n").c_str(),
                                                    static_cast<int>(outputLines.size())) +
                             "\r\n");
    }
    TakeReportedDocuments(outputLines);
    const std::vector<std::string> missing = CollectMissingDocuments(extractLines);
    if (!missing.empty()) {
        for (const std::string& text : missing) m_LogLines.push_back(text + "\r\n");
        m_LogLines.push_back(platform::text::Format(platform::text::sjis("計 %d ドキュメント\n").c_str(),
                                                    static_cast<int>(missing.size())) +
                             "\r\n");
    }
    if (missingOut) *missingOut = missing;
    return 1;
}

int CQVFILELINKApp::ReadExternalMainPrograms() {
    std::string path;
    ReplaceExtension(m_strOptionFile, ".TXT", path);
    path = platform::fs::ResolveCaseInsensitive(path);
    try {
        platform::fs::File file(path, platform::fs::File::modeRead | platform::fs::File::shareExclusive);
        std::string bytes;
        char buffer[4096];
        for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
        file.Close();
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find('\n', start);
            std::string line =
                bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) break;
            m_OutInfo.m_MainProgramsExtra.Add(line);
            if (end == std::string::npos) break;
            start = end + 1;
        }
    } catch (const platform::FileException&) {
        return 0;
    }
    return 1;
}

std::string CQVFILELINKApp::GetCommentResourceListPath(const std::string& database) const {
    std::string path;
    ReplaceExtension(database, ".cri", path);
    return path;
}

int CQVFILELINKApp::PumpWaitingMessages() {
    // Queued events (the workers' progress messages among them) are
    // dispatched; Qt has no idle processing to run after them.
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return 0;
}
