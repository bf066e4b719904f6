// The output controller's print control file name, the header record and
// keyword list handed to the writers, and the document-info report that
// tells the calling program which files and document kinds were written.
#include <algorithm>

#include "engine/control/QVXEngineStrings.h"
#include "engine/output/CQVXOutputCtrl.h"
#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXKeyword.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXHeaderInfo.h"

namespace reg = platform::registry;

namespace {

// The value OutputDocInfoReport works in both directions: the calling program puts this word there
// as its request, and DocInfoReportFinish replaces it with the path of the file list.
constexpr const char* kReportRequest = "RequestReport";
constexpr const char* kOutputReportValue = "OutputDocInfoReport";
constexpr const char* kExtractReportValue = "ExtractDocInfoReport";
constexpr reg::DWORD kReportValueBuffer = 521;

// A link identifier as part of a file name: separators never lead elsewhere.
std::string SafeName(const std::string& name) {
    std::string out = name;
    // Moves by whole characters, so a backslash code that is the second byte of a double-byte
    // character is left alone. "A/B" becomes "A_B".
    for (size_t i = 0; i < out.size(); i += platform::text::CharLen(out, i))
        if (platform::text::CharLen(out, i) == 1 && (out[i] == '/' || out[i] == '\\')) out[i] = '_';
    // The two names that stand for folders contain no separator and would pass the loop unchanged,
    // so they are replaced as a whole.
    return out == "." || out == ".." ? std::string("_") : out;
}

// The value of the keyword of a code in a list; empty when absent.
std::string KeywordValue(const CQVXOOpKeywordArray& keywords, int code) {
    std::string identifier, name;
    if (!GetKeywordName(code, identifier, name)) return {};
    int i = keywords.Find(identifier, 0, CQVXOOpKeywordArray::fieldID);
    return i >= 0 ? keywords.GetAt(i).GetKeywordValue() : std::string();
}

// Sets string values of the profile key, all in one change of the hive.
bool SetProfileStrings(const std::vector<std::pair<const char*, std::string>>& values) {
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_ALL_ACCESS, &key) !=
        reg::ERROR_SUCCESS)
        return false;
    std::vector<reg::RegValue> set;
    // The terminating zero is part of the data of a REG_SZ value, so it is appended explicitly and
    // counted in the length.
    for (const auto& [name, value] : values) set.push_back({name, reg::REG_SZ, value + '\0'});
    // The result is held until the key is closed, so the handle is released on failure as well.
    const bool ok = reg::RegSetValues(key, set) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(key);
    return ok;
}

// Sets a single value; DocInfoReportFinish falls back to it when the joint change was not
// possible.
bool SetProfileString(const char* name, const std::string& value) {
    return SetProfileStrings({{name, value}});
}

// A new temporary file with the lines, each ended by CR LF; its path, or
// empty when it cannot be written (nothing is then left behind).
std::string WriteReportFile(const char* prefix, const std::vector<std::string>& lines) {
    const std::string path = platform::fs::CreateTempFile(platform::fs::TempFolder(), prefix);
    if (path.empty()) return {};
    try {
        platform::fs::File file(path, platform::fs::File::modeCreate | platform::fs::File::modeWrite |
                                          platform::fs::File::shareDenyWrite);
        std::string text;
        // The text is put together first and written in one call, so an empty list gives an empty
        // file.
        for (const std::string& line : lines) text += line + "\r\n";
        file.Write(text.data(), text.size());
        file.Close();
    } catch (const platform::FileException&) {
        // The File object went out of scope when the exception left the try block, so the
        // incomplete file is no longer held open when it is removed.
        platform::fs::RemoveFile(path);
        return {};
    }
    return path;
}

}  // namespace

// Fills the format string with the storage folder, without its last separator, and the link
// identifier. Without a request view the name is empty.
std::string CQVXOutputCtrl::GetPrintControlFileName() const {
    if (!m_pRefOption) return {};
    std::string storage;
    TrimLastSeparator(m_pRefOption->GetStorage(), storage);
    // The identifier becomes part of a file name, so a separator inside it would otherwise point
    // into another folder.
    const std::string link = SafeName(m_pRefOption->CreateLinkID());
    return platform::text::Format(QVXEngineString(IDS_QVX_PRTCTRL_FILE).c_str(), storage.c_str(),
                                  link.c_str());
}

// Fills the fields that are the same for every document of a request. The document number and name
// are set by the callers, and without a request view the record stays as it was passed in.
void CQVXOutputCtrl::GetHeaderInfo(CQVXHeaderInfo* header) const {
    if (!header || !m_pRefOption) return;
    const CQVXRefOption& view = *m_pRefOption;
    header->m_strToolName = view.GetToolName();
    header->m_strVersionLevel = view.GetVersion();
    header->m_strDBFileName = view.GetDBFileName();
    header->m_byDBLinkKind = view.GetDBLinkKind();
    header->m_strSystemID = view.GetSystemName();
    CQVXOOpKeywordArray keywords;
    view.GetSystemKeywords(keywords);
    std::string identifier, name;
    if (GetKeywordName(2, identifier, name)) {
        int i = keywords.Find(identifier, 0, CQVXOOpKeywordArray::fieldID);
        // The field is assigned only when the keyword is found, so a missing system name keeps
        // whatever the record already held.
        if (i >= 0) header->m_strSystemName = keywords.GetAt(i).GetKeywordValue();
    }
    // Only link kind 2 names a subsystem directly. For the other kinds both subsystem fields are
    // left alone.
    if (header->m_byDBLinkKind == 2) {
        header->m_strSubSystemID = view.GetDBLink();
        CQVXOOpKeywordArray sub;
        view.GetSubSystemKeywords(header->m_strSubSystemID, sub);
        header->m_strSubSystemName = KeywordValue(sub, 11);
    }
    header->m_ConditionCrs1 = view.GetConditionCrs(1);
    header->m_ConditionCrs2 = view.GetConditionCrs(2);
}

// Adds keywords with empty values for the levels chosen by the mask: bit 0 the codes 1 to 3, bit 1
// the codes 10 to 12, bit 2 the codes 20 to 22. A mask of 6 thus adds 10, 11, 12, 20, 21 and 22. A
// search of the list then finds such a keyword with an empty value.
int CQVXOutputCtrl::GetDefaultSystemKeyword(int mask, CQVXOOpKeywordArray& keywords) const {
    static const int codes[3][3] = {{1, 2, 3}, {10, 11, 12}, {20, 21, 22}};
    for (int level = 0; level < 3; ++level) {
        if (!(mask & (1 << level))) continue;
        for (int code : codes[level]) {
            std::string identifier, name;
            if (!GetKeywordName(code, identifier, name)) continue;
            CQVXOOpKeyword keyword;
            keyword.SetKeyword(identifier.c_str(), name.c_str(), "", "");
            keywords.Add(keyword, true);
        }
    }
    return 1;
}

// Gathers the keywords from the general to the particular: system, subsystem, process, then empty
// entries by mask, and last the common ones. The caller's list is replaced, not extended. Without
// a request view the result is an empty list and still 1.
int CQVXOutputCtrl::GetAllKeyword(uint32_t documentNum, std::string sourceFile,
                                  CQVXOOpKeywordArray* keywords) const {
    if (!keywords) return 0;
    CQVXOOpKeywordArray all;
    if (m_pRefOption) {
        const CQVXRefOption& view = *m_pRefOption;
        view.GetSystemKeywords(all);
        const bool linked = view.GetDBLinkKind() == 2;
        CQVXOOpKeywordArray more;
        if (linked) {
            view.GetSubSystemKeywords(view.GetDBLink(), more);
            all.Append(more);
        }
        // With link kind 2 the subsystem keywords are already in the list, so only the process
        // level is filled with empty entries (4). Otherwise both levels are (2 + 4 = 6).
        int mask = linked ? 4 : 6;
        const uint32_t group = documentNum / 100000;
        // Only documents of categories 2 and 6 are traced to the subsystem and process of their
        // source file. 220010 and 620010 are left out and keep the mask set above.
        if ((group == 2 || group == 6) && documentNum != 220010 && documentNum != 620010) {
            std::string subsystem, process;
            view.GetBelongSystem(sourceFile, subsystem, process);
            if (subsystem.empty()) {
                mask = 6;
            } else {
                // With link kind 2 the subsystem keywords were appended further up; a second round
                // would put them in the list twice.
                if (!linked) {
                    view.GetSubSystemKeywords(subsystem, more);
                    all.Append(more);
                }
                if (process.empty()) {
                    mask = 4;
                } else {
                    view.GetProcessKeywords(subsystem, process, more);
                    all.Append(more);
                    // Both levels now have real entries, so no empty ones are added.
                    mask = 0;
                }
            }
        }
        // GetDefaultSystemKeyword only adds to the list it is given, so leftovers from the calls
        // above would be appended a second time.
        more.RemoveAll();
        GetDefaultSystemKeyword(mask, more);
        all.Append(more);
        more.RemoveAll();
        view.GetSystemCommonKeywords(more);
        all.Append(more);
    }
    std::string identifier, name;
    if (GetKeywordName(31, identifier, name)) {
        // The keyword of code 31 gets the current time on each call. Only the local copy is
        // changed, and a list without that keyword does not gain one.
        int i = all.Find(identifier, 0, CQVXOOpKeywordArray::fieldID);
        if (i >= 0) {
            std::string now;
            GetCurrentTimeString(now);
            all.GetAtObject(i)->SetKeywordValue(now);
        }
    }
    *keywords = all;
    return 1;
}

// Clears what an earlier run collected and turns the report on only if the calling program left
// its request in the registry. If the key cannot be opened or the value differs, the report stays
// off and the collecting methods do nothing.
void CQVXOutputCtrl::DocInfoReportInit() {
    m_bDocInfoReport = 0;
    m_ReportFiles.clear();
    m_ReportDocuments.clear();
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_ALL_ACCESS, &key) !=
        reg::ERROR_SUCCESS)
        return;
    char buffer[kReportValueBuffer] = {};
    // One byte less than the buffer is offered, so the last byte keeps its zero and the text is
    // terminated even if the stored value has no zero of its own.
    reg::DWORD size = sizeof buffer - 1, type = 0;
    if (reg::RegQueryValueEx(key, kOutputReportValue, nullptr, &type, reinterpret_cast<reg::BYTE*>(buffer),
                             &size) == reg::ERROR_SUCCESS &&
        type == reg::REG_SZ && platform::text::EqualsNoCase(std::string(buffer), kReportRequest))
        m_bDocInfoReport = 1;
    reg::RegCloseKey(key);
}

// Keeps each name once, in the order of writing. Output passes the built name here only after the
// file was closed successfully.
void CQVXOutputCtrl::DocInfoReportGetInfoOut(std::string fileName) {
    if (m_bDocInfoReport && m_ReportFiles.Find(fileName) < 0) m_ReportFiles.Add(fileName);
}

// Keeps each number once, however many settings it has. Output also calls this for a document
// whose file was refused, so a number can be reported without a matching file name.
void CQVXOutputCtrl::DocInfoReportGetInfoExt(uint32_t documentNum) {
    if (m_bDocInfoReport &&
        std::find(m_ReportDocuments.begin(), m_ReportDocuments.end(), documentNum) == m_ReportDocuments.end())
        m_ReportDocuments.push_back(documentNum);
}

// Writes the collected names and numbers to two temporary files and leaves their paths in the
// registry for the calling program. The flag is cleared only when both paths were stored; each
// other way out leaves it set.
void CQVXOutputCtrl::DocInfoReportFinish() {
    if (!m_bDocInfoReport) return;
    const std::string files = WriteReportFile("~of", m_ReportFiles);
    // Without the file of names nothing is reported: the registry keeps the request word, and the
    // collected numbers stay in memory.
    if (files.empty()) {
        m_ReportFiles.clear();
        return;
    }
    std::vector<std::string> numbers;
    for (uint32_t n : m_ReportDocuments) numbers.push_back(platform::text::Format("%d", static_cast<int>(n)));
    const std::string documents = WriteReportFile("~ef", numbers);
    // Both paths go into the registry in one change when both files could be
    // written; otherwise, and when that change fails, the values are set one
    // after the other, so that the outcome of each failure stays as it was.
    if (!documents.empty() &&
        SetProfileStrings({{kOutputReportValue, files}, {kExtractReportValue, documents}})) {
        m_bDocInfoReport = 0;
        m_ReportFiles.clear();
        m_ReportDocuments.clear();
        return;
    }
    // If the first path cannot be stored, nothing would lead the calling program to either file,
    // so both are removed.
    if (!SetProfileString(kOutputReportValue, files)) {
        platform::fs::RemoveFile(files);
        if (!documents.empty()) platform::fs::RemoveFile(documents);
        return;
    }
    // The file names have been reported by now and only the numbers could not be written, so only
    // the list of numbers is emptied.
    if (documents.empty()) {
        m_ReportDocuments.clear();
        return;
    }
    // A failure here takes back only the second file. The first path is already in the registry,
    // so its file must stay.
    if (!SetProfileString(kExtractReportValue, documents)) {
        platform::fs::RemoveFile(documents);
        return;
    }
    m_bDocInfoReport = 0;
    m_ReportFiles.clear();
    m_ReportDocuments.clear();
}
