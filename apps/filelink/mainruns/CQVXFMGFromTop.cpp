// The run log of the runs ordered by the main program, and those runs.
#include "apps/filelink/mainruns/CQVXFMGFromTop.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "apps/common/QVXActiveSystem.h"
#include "apps/common/QVXRunLog.h"
#include "apps/common/QVXRunSettings.h"
#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "foundation/common/QVXHomeKey.h"
#include "foundation/message/QVXCatalogueText.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/file.h"
#include "platform/fs/path.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

namespace {

// Text-mode writing: every line feed not already preceded by a carriage
// return becomes CR LF, so catalogue texts (CR LF) and added lines (LF) end
// alike.
std::string ToTextMode(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // The test looks at the character before in the input, not in the output, and i == 0 keeps
        // it from reading in front of the text. "a\r\nb\n" becomes "a\r\nb\r\n": the first line
        // feed has its carriage return already, the second gets one.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

CQVXFMGFromTop::CQVXFMGFromTop() = default;
CQVXFMGFromTop::~CQVXFMGFromTop() = default;

// Lines are only gathered in the application's m_LogLines here; WriteRunLog puts them on disk. A
// message id is looked up in the catalogue and given a line feed, while plain text is kept as it
// comes, so the caller has to end it itself. Without an application object the message is dropped.
void CQVXFMGFromTop::AddMessage(const std::string& text, int isMessageId) {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!app) return;
    if (!isMessageId) {
        app->m_LogLines.push_back(text);
        return;
    }
    const std::string message = app->m_pMessageMap ? app->m_pMessageMap->GetMessage(text) : std::string();
    app->m_LogLines.push_back(message + "\n");
}

std::string CQVXFMGFromTop::RunLogPath(const std::string& systemId, int processId) {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::RunLogPath(systemId, processId);
}

// Returns 1 only when the file was written; no lines, no active system and a file error all give
// 0, and only the file error shows a message. m_LogLines is not emptied, so a second call appends
// the same lines again.
int CQVXFMGFromTop::WriteRunLog() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!app || app->m_LogLines.empty()) return 0;
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    const std::string systemId = list ? list->GetActiveSystem() : std::string();
    if (systemId.empty()) return 0;

    const std::string path = RunLogPath(systemId, static_cast<int>(::getpid()));
    try {
        // modeNoTruncate keeps what an existing log holds, and the seek to its end makes the new
        // lines follow it instead of overwriting its start.
        platform::fs::File file(path, platform::fs::File::modeCreate | platform::fs::File::modeNoTruncate |
                                          platform::fs::File::modeWrite | platform::fs::File::shareDenyWrite);
        file.SeekToEnd();
        for (const std::string& line : app->m_LogLines) {
            if (line.empty()) continue;
            const std::string text = ToTextMode(line);
            file.Write(text.data(), text.size());
        }
        file.Close();
    } catch (const platform::FileException&) {
        if (app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow("MS_TOP_ERR_0670");
        return 0;
    }
    return 1;
}

namespace reg = platform::registry;

// A name that is not in the map gives a reference to the static empty string, so callers cannot
// tell a missing setting from an empty one, and a lookup never adds an entry.
const std::string& CQVXFMGFromTop::Setting(const std::string& name) const {
    static const std::string empty;
    auto it = m_Settings.find(name);
    return it == m_Settings.end() ? empty : it->second;
}

bool CQVXFMGFromTop::SettingIs(const std::string& name, const char* keyword) const {
    return platform::text::EqualsNoCase(Setting(name), keyword);
}

// Unlike SettingIs this respects case and finds the word anywhere, also inside a longer one; an
// empty word matches every setting.
bool CQVXFMGFromTop::SettingHas(const std::string& name, const char* word) const {
    return Setting(name).find(word) != std::string::npos;
}

namespace {

// A text value of the key, whatever its length: its size is asked first.
bool QueryText(reg::HKEY key, const char* name, std::string& text) {
    reg::DWORD size = 0;
    reg::DWORD type = 0;
    // With no buffer the call only reports the size. text is assigned on success alone, so a
    // caller's value survives a failure.
    if (reg::RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != reg::ERROR_SUCCESS) return false;
    std::string buffer(size + 1, '\0');
    // The value may grow between the two calls; ask again with the new size.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // got goes in as the room in the buffer and comes back as the size stored or needed, so it
        // has to be set again on each attempt.
        reg::DWORD got = static_cast<reg::DWORD>(buffer.size());
        const reg::LONG rc = reg::RegQueryValueEx(key, name, nullptr, &type,
                                                  reinterpret_cast<reg::BYTE*>(buffer.data()), &got);
        if (rc == reg::ERROR_SUCCESS) {
            // Cutting at the first zero byte keeps the stored terminator out of the text: "ABC"
            // stored with its zero has size 4, the buffer 5, and text becomes the 3 characters.
            text.assign(buffer.data(), strnlen(buffer.data(), std::min<size_t>(got, buffer.size())));
            return true;
        }
        if (rc != reg::ERROR_MORE_DATA) return false;
        buffer.assign(got + 1, '\0');
    }
    return false;
}

}  // namespace

// 0 means that the key could not be opened; 1 is returned even when none of the values exist.
int CQVXFMGFromTop::ReadMainWindowSettings() {
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_ALL_ACCESS, &key) !=
        reg::ERROR_SUCCESS)
        return 0;
    for (const char* name : QVXRunSetting::kAll) {
        // A missing value leaves the setting as it is.
        std::string text;
        if (QueryText(key, name, text)) m_Settings[name] = std::move(text);
    }
    reg::RegCloseKey(key);
    return 1;
}

int CQVXFMGFromTop::ReadDatabaseName(std::string& name) {
    name.clear();
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, reg::KEY_ALL_ACCESS, &key) !=
        reg::ERROR_SUCCESS)
        return 0;
    // A value that exists but is empty still returns 1, with name empty; 0 means that the key or
    // the value could not be read.
    const bool read = QueryText(key, "DatabaseName", name);
    reg::RegCloseKey(key);
    return read ? 1 : 0;
}

namespace {

// Splits the groups of a list, each ended by its terminator, into keys and
// items: the key is the text before the first key separator, the items are
// separated by itemSep; items before a separator are taken when not empty,
// the last one always.
void SplitGroups(const std::string& text, char terminator, char keySep, char itemSep,
                 std::vector<std::string>& keys, std::vector<std::string>& items) {
    // Both lists grow in step, one key for each item. With '|', ':' and ',' the text "3:1,,2|7|"
    // gives the pairs 3/1, 3/2 and 7/empty. Text after the last terminator is ignored, so
    // "3:1|4:2" yields only 3/1.
    size_t start = 0;
    for (size_t end = text.find(terminator); end != std::string::npos; end = text.find(terminator, start)) {
        const std::string group = text.substr(start, end - start);
        start = end + 1;
        const size_t sep = group.find(keySep);
        const std::string key = sep == std::string::npos ? group : group.substr(0, sep);
        const std::string rest = sep == std::string::npos ? std::string() : group.substr(sep + 1);
        size_t from = 0;
        for (size_t at = rest.find(itemSep); at != std::string::npos; at = rest.find(itemSep, from)) {
            const std::string piece = rest.substr(from, at - from);
            from = at + 1;
            if (piece.empty()) continue;
            keys.push_back(key);
            items.push_back(piece);
        }
        // Added without a test for emptiness, so every terminated group leaves at least one pair
        // and its key is not lost.
        keys.push_back(key);
        items.push_back(rest.substr(from));
    }
}

}  // namespace

int CQVXFMGFromTop::ParseDocumentList(const std::string& documentList, const std::string& listDocName) {
    m_DocListKeys.clear();
    m_DocListNumbers.clear();
    SplitGroups(documentList, '|', ':', ',', m_DocListKeys, m_DocListNumbers);
    // No keys means that documentList held no '|' at all. This return comes before the name lists
    // are cleared, so they may still hold an earlier call's names; use the lists only after a
    // result of 1.
    if (m_DocListKeys.empty()) return 0;
    m_DocNameKeys.clear();
    m_DocListNames.clear();
    SplitGroups(listDocName, '\n', '\r', '\t', m_DocNameKeys, m_DocListNames);
    return m_DocNameKeys.empty() ? 0 : 1;
}

// A tree returned here is to be handed to CloseActiveSystem, which works on the same m_SmfAccess
// and m_bSystemOpen. On failure the result is null and the step decides the message shown.
CQVXSysManage* CQVXFMGFromTop::OpenActiveSystem() {
    CQVXSysManage* sys = nullptr;
    const char* id = nullptr;
    switch (::OpenActiveSystem(m_SmfAccess, m_bSystemOpen, sys)) {
        case QVXActiveSystemStep::kOpened: return sys;
        case QVXActiveSystemStep::kNoEntry: id = "MS_COM_ERR_0201"; break;
        case QVXActiveSystemStep::kMissing: id = "MS_COM_ERR_0202"; break;
        case QVXActiveSystemStep::kInUse: id = "MS_COM_0109"; break;
        case QVXActiveSystemStep::kOpenFailed: id = "MS_COM_ERR_0305"; break;
        case QVXActiveSystemStep::kUnreadable: id = "MS_COM_ERR_0306"; break;
        case QVXActiveSystemStep::kPasswordDiffers:
        case QVXActiveSystemStep::kPasswordDiffersEmptyEntry: id = "MS_COM_0110"; break;
    }
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (id && app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
    return nullptr;
}

void CQVXFMGFromTop::CloseActiveSystem(CQVXSysManage* sys) {
    ::CloseActiveSystem(m_SmfAccess, m_bSystemOpen, sys);
}

int CQVXFMGFromTop::RequestDocInfoReport() {
    reg::HKEY key = nullptr;
    // Creates the key when it does not exist yet, where the reading methods above just give up.
    if (reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, QVX_HOME_PROFILE_KEY, 0, nullptr, 0, reg::KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != reg::ERROR_SUCCESS)
        return 0;
    static const char kRequest[] = "RequestReport";
    // sizeof counts the terminating zero, as a REG_SZ value needs: 13 characters and the zero make
    // 14 bytes.
    const bool written = reg::RegSetValueEx(key, "OutputDocInfoReport", 0, reg::REG_SZ,
                                            reinterpret_cast<const reg::BYTE*>(kRequest),
                                            sizeof kRequest) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(key);
    return written ? 1 : 0;
}

// Needs the application object to exist. It logs the files written, then the documents not made,
// and may change the exit code; the result is always 1.
int CQVXFMGFromTop::ShowOutputSummary() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    std::vector<std::string> extractLines, outputLines;
    const bool reported = app->ReadDocInfoReports(extractLines, outputLines) != 0;
    if (!outputLines.empty()) {
        AddMessage(platform::text::sjis("出力ドキュメントファイル：\n"), 0);
        for (const std::string& line : outputLines) AddMessage(line + "\n", 0);
        AddMessage(platform::text::Format(platform::text::sjis("計 %d ファイル\n").c_str(),
                                          static_cast<int>(outputLines.size())),
                   0);
    }
    app->TakeReportedDocuments(outputLines);
    const std::vector<std::string> missing = app->CollectMissingDocuments(extractLines);
    // A failed hand-over (9, or 2 for a stopped run) made no document the
    // report does not name; without the report none is known to be written.
    const bool failed = app->m_nExitCode == 9 || app->m_nExitCode == 2;
    if (failed || !reported) {
        // The missing report is mentioned only when the run did not fail itself.
        if (!failed) AddMessage("MS_TOP_WAR_0525", 1);
        if (!missing.empty()) {
            AddMessage("MS_TOP_WAR_0520", 1);
            for (const std::string& text : missing) AddMessage(text + "\n", 0);
            AddMessage(platform::text::Format(platform::text::sjis("計 %d ドキュメント\n").c_str(),
                                              static_cast<int>(missing.size())),
                       0);
            // The log gets the list in any case; the window is left out when m_nOutputMethod is 1.
            if (app->m_OutInfo.m_nOutputMethod != 1 && app->m_pMessageMap)
                app->m_pMessageMap->ShowMessageWindow("MS_TOP_WAR_0820");
        }
        // Only a 0 is replaced: a run that ended with 0 but left no report ends with 3, while 9, 2
        // or another code stays.
        if (app->m_nExitCode == 0) app->m_nExitCode = 3;
        return 1;
    }
    // Documents the inputs have nothing for, as the extraction reports them:
    // information, and the run ends normally.
    if (app->m_pMessageMap) {
        const std::string reason = app->m_pMessageMap->GetMessage("MS_CDX_DTL_0025");
        // The catalogue text is filled in first and so passed as plain text with its own line
        // feed; as an id it would be looked up again.
        for (const std::string& text : missing)
            AddMessage(
                QVXFormatCatalogueText(app->m_pMessageMap->GetMessage("MS_CDX_INF_0004"), {text, reason}) +
                    "\n",
                0);
    }
    return 1;
}
