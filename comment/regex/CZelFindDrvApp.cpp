// Handle table and settings of the search engine.
#include "comment/regex/CZelFindDrvApp.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "comment/regex/CFindDrvException.h"
#include "comment/regex/CMsgTitle.h"
#include "platform/fs/native_name.h"
#include "platform/inifile/inifile.h"
#include "platform/text/sjis.h"

#ifndef QV_PRODUCT_SUBDIR
#define QV_PRODUCT_SUBDIR "../share/qv-mirvel"
#endif

CZelFindDrvApp::~CZelFindDrvApp() {
    // Records go from the last to the first.
    while (!m_handles.empty()) m_handles.pop_back();
}

CZelFindDrvApp& CZelFindDrvApp::Get() {
    // The library's process-wide handle table, used by one thread at a time.
    static CZelFindDrvApp app;
    return app;
}

int CZelFindDrvApp::OpenHandle(int edition) {
    // The handle is the index into the table, so a slot keeps its place for as long as a caller
    // holds it. The first empty or closed slot wins and the table grows when there is none: with
    // slots 0 and 2 open and 1 closed, the next handle is 1.
    for (size_t i = 0; i < m_handles.size(); ++i) {
        if (!m_handles[i]) {
            m_handles[i] = std::make_unique<CFInfo>();
        } else if (m_handles[i]->IsClosed()) {
            m_handles[i]->Init();
        } else {
            continue;
        }
        m_handles[i]->m_nEdition = edition;
        return static_cast<int>(i);
    }
    m_handles.push_back(std::make_unique<CFInfo>());
    m_handles.back()->m_nEdition = edition;
    return static_cast<int>(m_handles.size() - 1);
}

CFInfo* CZelFindDrvApp::Find(int handle) {
    // The sign is tested before the cast, since -1 would turn into a huge index. A record that was
    // closed is still returned, so callers have to ask IsClosed themselves.
    if (handle < 0 || static_cast<size_t>(handle) >= m_handles.size()) return nullptr;
    return m_handles[static_cast<size_t>(handle)].get();
}

std::string CZelFindDrvApp::SettingsFile() const {
    namespace fs = std::filesystem;
    fs::path folder = m_strProgramFolder;
    // With no folder set, the link to the running program gives it; a failed read leaves the
    // folder empty and the paths below relative.
    if (folder.empty()) {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) folder = platform::fs::SystemPath(exe.parent_path().string());
    }
    std::error_code ec;
    fs::path beside = folder / "ZelEdit.ini";
    if (fs::exists(platform::fs::NativePath(beside.string()), ec)) return beside.string();
    fs::path product = folder / QV_PRODUCT_SUBDIR / "ZelEdit.ini";
    if (fs::exists(platform::fs::NativePath(product.string()), ec)) return product.string();
    return {};
}

int CZelFindDrvApp::ReadEdition() const {
    std::string file = SettingsFile();
    if (file.empty()) throw CFindDrvException(16);
    // A file without the entry yields the default name and so edition 1, while a name outside the
    // three gives 3.
    std::string env =
        platform::inifile::GetPrivateProfileString("INSTALL", "Environment", "REVAZ", file.c_str(), 128);
    namespace txt = platform::text;
    if (txt::EqualsNoCase(env, "Rindle")) return 0;
    if (txt::EqualsNoCase(env, "REVAZ")) return 1;
    if (txt::EqualsNoCase(env, "OKTL")) return 2;
    return 3;
}

void CZelFindDrvApp::ShowMessage(int edition, const std::string& text) {
    std::string title = CMsgTitle(edition).GetTitle();
    // The sink gets title and text in CP932 as they are; the conversion to UTF-8 serves stderr
    // alone.
    if (m_sink) {
        m_sink(title, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", platform::text::ToUtf8(title).c_str(),
                 platform::text::ToUtf8(text).c_str());
}
