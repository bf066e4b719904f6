// Reading check of .sai files, shared by the generation worker and dbmbuild.
#include "dbgen/saicheck/QVXSaiCheck.h"

#include <algorithm>

#include "outside/kcobolc/sai_file.h"

// Sorts .sai files into readable and unread ones in a single pass, handing each readable content
// to the callback at once so that it need not be kept. The other functions turn the unread list
// into text and one file's data into findings.
void QVXCheckSaiFiles(
    const std::vector<std::string>& files, std::vector<std::string>& readable,
    std::vector<QVXUnreadSai>& unread,
    const std::function<void(const std::string&, const outside::kcobolc::SaiData&)>& onRead) {
    for (const std::string& path : files) {
        // Declared inside the loop so that nothing of one file is carried into the next.
        outside::kcobolc::SaiData data;
        std::string error;
        if (!outside::kcobolc::SaiFileIO::Read(path, data, error)) {
            // The reader names the file in its reason; the list names it once.
            const std::string named = "cannot read " + path;
            // For a.sai, "cannot read a.sai: reason" becomes "cannot read: reason".
            if (error.compare(0, named.size(), named) == 0)
                error = "cannot read" + error.substr(named.size());
            unread.push_back({path, error.empty() ? std::string("cannot read") : error});
            continue;
        }
        readable.push_back(path);
        if (onRead) onRead(path, data);
    }
}

std::string QVXUnreadSaiText(const std::vector<QVXUnreadSai>& unread, const std::string& eol) {
    std::string text;
    for (const QVXUnreadSai& u : unread) text += u.m_strPath + ": " + u.m_strReason + eol;
    return text;
}

QVXSaiFindings QVXSaiFindingsOf(const outside::kcobolc::SaiData& data) {
    QVXSaiFindings findings{data.diagnostics, {}};
    // The linear search keeps first-seen order: missing A, B, A gives A, B.
    for (const outside::kcobolc::SaiCopy& copy : data.copies)
        if (!copy.found && std::find(findings.missingCopies.begin(), findings.missingCopies.end(),
                                     copy.textName) == findings.missingCopies.end())
            findings.missingCopies.push_back(copy.textName);
    return findings;
}
