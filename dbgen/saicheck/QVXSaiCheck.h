// The reading check of .sai files before an analysis database is built: a
// file that cannot be read is left out and named with the reason, so that
// one damaged file does not stop the build of the others.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "outside/kcobolc/sai_model.h"

// A .sai file left out of a build.
struct QVXUnreadSai {
    std::string m_strPath;
    std::string m_strReason;  // in words, as the reader gives it
};

// What a readable .sai file reports: its diagnostics, and the copy members
// it did not find as the COPY names them, each once.
struct QVXSaiFindings {
    std::vector<outside::kcobolc::SaiDiagnostic> diagnostics;
    std::vector<std::string> missingCopies;
};
QVXSaiFindings QVXSaiFindingsOf(const outside::kcobolc::SaiData& data);

// Reads each file as the analysis library reads it (a regular file within
// the format's size, a complete and valid .sai). Readable files go to
// readable in their order, the others to unread with the reason. onRead,
// when given, sees the content of every readable file.
void QVXCheckSaiFiles(
    const std::vector<std::string>& files, std::vector<std::string>& readable,
    std::vector<QVXUnreadSai>& unread,
    const std::function<void(const std::string&, const outside::kcobolc::SaiData&)>& onRead = {});

// One line "path: reason" per file, each ended by eol.
std::string QVXUnreadSaiText(const std::vector<QVXUnreadSai>& unread, const std::string& eol);
