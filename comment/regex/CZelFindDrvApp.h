// The search engine's application object: the table of search handles, the
// settings file and the engine's message boxes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comment/regex/CFInfo.h"

class CZelFindDrvApp {
public:
    using MessageSink = std::function<void(const std::string& title, const std::string& text)>;

    CZelFindDrvApp() = default;
    ~CZelFindDrvApp();
    CZelFindDrvApp(const CZelFindDrvApp&) = delete;
    CZelFindDrvApp& operator=(const CZelFindDrvApp&) = delete;

    // The one application object of the library.
    static CZelFindDrvApp& Get();

    // A free slot (closed or empty) re-initialised, else a new one appended.
    int OpenHandle(int edition);
    // The record of a handle; null when the index is outside the table.
    CFInfo* Find(int handle);

    // Edition 0 to 3 from "ZelEdit.ini"; throws code 16 when it is missing.
    int ReadEdition() const;
    std::string SettingsFile() const;

    // Where the settings file is looked for: the running program's folder by
    // default, then the product folder beside its bin folder.
    void SetProgramFolder(const std::string& folder) { m_strProgramFolder = folder; }

    // Message boxes go to this sink; by default they are written to stderr
    // (the engine has no window of its own).
    void SetMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    void ShowMessage(int edition, const std::string& text);

private:
    std::vector<std::unique_ptr<CFInfo>> m_handles;
    std::string m_strProgramFolder;
    MessageSink m_sink;
};
