// The run log of the runs ordered by the main program, and those runs.
#include "apps/filelink/mainruns/CQVXFMGFromTop.h"

#include <unistd.h>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/file.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

namespace {

// Text-mode writing: every line feed not already preceded by a carriage
// return becomes CR LF, so catalogue texts (CR LF) and added lines (LF) end
// alike.
std::string ToTextMode(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// A system id as part of the log's file name: it never names another folder.
std::string SafeFilePart(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); i += platform::text::CharLen(out, i))
        if (platform::text::CharLen(out, i) == 1 && (out[i] == '/' || out[i] == '\\')) out[i] = '_';
    return out;
}

}  // namespace

CQVXFMGFromTop::CQVXFMGFromTop() = default;
CQVXFMGFromTop::~CQVXFMGFromTop() = default;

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
    std::string folder = platform::fs::TempFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return platform::text::Format("%sQV-MIRVEL_LOG(%s)_%d.TXT", folder.c_str(),
                                  SafeFilePart(systemId).c_str(), processId);
}

int CQVXFMGFromTop::WriteRunLog() {
    CQVFILELINKApp* app = CQVFILELINKApp::GetApp();
    if (!app || app->m_LogLines.empty()) return 0;
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    const std::string systemId = list ? list->GetActiveSystem() : std::string();
    if (systemId.empty()) return 0;

    const std::string path = RunLogPath(systemId, static_cast<int>(::getpid()));
    try {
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

// The runs below are not part of the program yet. Each ends as a failed run
// (exit state 9), so the main program never takes its outcome for output.
int CQVXFMGFromTop::RunNotAvailable() {
    if (CQVFILELINKApp* app = CQVFILELINKApp::GetApp()) app->m_nExitCode = 9;
    return 0;
}

int CQVXFMGFromTop::RunProgramDbGeneration(CQVXEntInterface*, std::string) {
    return RunNotAvailable();
}
int CQVXFMGFromTop::RunCopyDbGeneration(CQVXEntInterface*, std::string) {
    return RunNotAvailable();
}
int CQVXFMGFromTop::RunDesignOutput(CQVXEntInterface*, std::string) {
    return RunNotAvailable();
}
int CQVXFMGFromTop::RunListOutput(CQVXEntInterface*, std::string) {
    return RunNotAvailable();
}
int CQVXFMGFromTop::RunExamineOutput(CQVXEntInterface*, std::string) {
    return RunNotAvailable();
}
