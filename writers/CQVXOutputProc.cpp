// The base writer: a plain text writer with the backup protocol; every
// content operation it does not write succeeds without writing.
#include "writers/CQVXOutputProc.h"

#include "foundation/common/QVXPathFunc.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "writers/CQVXTableItem.h"
#include "writers/QVXTextFile.h"

namespace fs = platform::fs;

CQVXOutputProc::CQVXOutputProc() = default;

CQVXOutputProc::~CQVXOutputProc() {
    if (m_pFile) {
        try {
            m_pFile->Close();
        } catch (...) {
            m_pFile->Abort();
        }
    }
}

CQVXTableItem* CQVXOutputProc::GetTableItem() {
    if (!m_pTableItem) m_pTableItem = std::make_unique<CQVXTableItem>();
    return m_pTableItem.get();
}

void CQVXOutputProc::ResetPaths(const std::string& target) {
    m_strBackupPath.clear();
    m_strBackedUpPath.clear();
    m_backups.clear();
    m_strTargetPath = target;
}

void CQVXOutputProc::ReleaseFile(bool abort) {
    if (m_pFile && abort) m_pFile->Abort();
    m_pFile.reset();
}

int CQVXOutputProc::Create(const std::string& path, const std::string&) {
    ResetPaths(path);
    if (!CreateTextFile(path)) return 0;
    m_nErrorCode = 0;
    return 1;
}

int CQVXOutputProc::CreateTextFile(const std::string& path) {
    m_strTargetPath = path;
    ReleaseFile(true);
    size_t before = m_backups.size();
    // Without its backup the old document would be truncated by the open.
    if (!BackupFile(path)) {
        m_nErrorCode = errCreate;
        return 0;
    }
    try {
        m_pFile = std::make_unique<QVXTextFile>(
            path, fs::File::modeCreate | fs::File::modeWrite | fs::File::shareDenyWrite | fs::File::typeText);
        return 1;
    } catch (const platform::Exception&) {
        m_pFile.reset();
    }
    // The old document goes back where it was: nothing new was written.
    if (m_backups.size() > before) {
        auto [backup, original] = m_backups.back();
        if (fs::Rename(backup, original, true)) {
            m_backups.pop_back();
            m_strBackupPath = m_backups.empty() ? std::string() : m_backups.back().first;
            m_strBackedUpPath = m_backups.empty() ? std::string() : m_backups.back().second;
        }
    }
    m_nErrorCode = errCreate;
    return 0;
}

int CQVXOutputProc::Open(const std::string& path, int readOnly) {
    ResetPaths(path);
    ReleaseFile(true);
    if (!IsFileExist(path)) {
        m_nErrorCode = errOpen;
        return 0;
    }
    try {
        unsigned mode = readOnly ? fs::File::modeRead : fs::File::modeReadWrite;
        m_pFile = std::make_unique<QVXTextFile>(path, mode | fs::File::shareDenyWrite | fs::File::typeText);
    } catch (const platform::Exception&) {
        m_pFile.reset();
        m_nErrorCode = errOpen;
        return 0;
    }
    m_nErrorCode = 0;
    return 1;
}

int CQVXOutputProc::Close() {
    if (!m_pFile) return 1;
    try {
        m_pFile->Close();
    } catch (const platform::Exception&) {
        ReleaseFile(true);
        m_nErrorCode = errClose;
        return 0;
    }
    ReleaseFile(false);
    return 1;
}

int CQVXOutputProc::Save() {
    if (!m_pFile) {
        m_nErrorCode = errSave;
        return 0;
    }
    try {
        m_pFile->Flush();
    } catch (const platform::Exception&) {
        ReleaseFile(true);
        m_nErrorCode = errSave;
        return 0;
    }
    return 1;
}

int CQVXOutputProc::WriteString(const std::string& text, int newLine) {
    if (!m_pFile) {
        m_nErrorCode = errWrite;
        return 0;
    }
    try {
        m_pFile->Write(text);
        if (newLine) m_pFile->Write("\n");
    } catch (const platform::Exception&) {
        ReleaseFile(true);
        m_nErrorCode = errWrite;
        return 0;
    } catch (const std::bad_alloc&) {
        ReleaseFile(true);
        m_nErrorCode = errWrite;
        return 0;
    }
    return 1;
}

int CQVXOutputProc::BackupFile(const std::string& path) {
    if (!IsFileExist(path)) return 1;
    // A file that another program holds open cannot be moved aside (the
    // rename would leave that program writing a file no longer in place).
    {
        platform::fs::File probe;
        platform::FileException error(platform::FileException::none);
        if (!probe.Open(path, fs::File::modeRead | fs::File::shareExclusive, &error) &&
            error.m_cause == platform::FileException::sharingViolation)
            return 0;
    }
    std::string backup;
    ReplaceExtension(path, ".tmp", backup);
    // A file already at the backup name may be the user's own (or the target
    // itself): the backup then takes a fresh name beside it.
    bool fresh = false;
    if (backup == path || fs::Exists(backup)) {
        std::string base;
        GetBaseFilename(path, base);
        backup = fs::CreateTempFile(fs::DirName(path), base + ".");
        if (backup.empty()) return 0;
        fresh = true;
    }
    if (!fs::Rename(path, backup, true)) {
        if (fresh) fs::RemoveFile(backup);
        return 0;
    }
    m_backups.emplace_back(backup, path);
    m_strBackupPath = backup;
    m_strBackedUpPath = path;
    return 1;
}

int CQVXOutputProc::RestoreFile() {
    if (m_backups.empty()) {
        m_strBackupPath.clear();
        m_strBackedUpPath.clear();
        return 1;
    }
    // Later backups first, so that a path moved aside twice ends with its
    // oldest content.
    int failure = 0;
    std::string failedPath;
    for (auto it = m_backups.rbegin(); it != m_backups.rend(); ++it) {
        const auto& [backup, original] = *it;
        if (!IsFileExist(backup)) continue;
        int err = 0;
        if (IsFileExist(original) && !fs::RemoveFile(original, &err)) {
            if (!failure) failure = err, failedPath = original;
            continue;
        }
        if (!fs::Rename(backup, original, true, &err) && !failure) failure = err, failedPath = backup;
    }
    if (failure) {
        // What could not be restored stays tracked for another attempt.
        std::vector<std::pair<std::string, std::string>> left;
        for (const auto& entry : m_backups)
            if (IsFileExist(entry.first)) left.push_back(entry);
        m_backups = std::move(left);
        platform::FileException::ThrowErrno(failure, failedPath);
    }
    m_backups.clear();
    m_strBackupPath.clear();
    m_strBackedUpPath.clear();
    return 1;
}

void CQVXOutputProc::RemoveBackup() {
    for (const auto& entry : m_backups)
        if (IsFileExist(entry.first)) fs::RemoveFile(entry.first);
    m_backups.clear();
    m_strBackupPath.clear();
}

int CQVXOutputProc::WriteStringTitle(int) {
    return 1;
}
int CQVXOutputProc::WriteImage(int, const std::string&, uint16_t, int) {
    return 1;
}
int CQVXOutputProc::WriteTable(int, const CQVXStringDataArray&) {
    return 1;
}
int CQVXOutputProc::WriteFmtTable(uint32_t, const CQVXOOpKeywordArray&, const CQVXFmtStringDataArray&) {
    return 1;
}
int CQVXOutputProc::WriteCrossTable(int, const CQVXCsvItemStringDataArray&) {
    return 1;
}
int CQVXOutputProc::WriteCrossTable(int, const CQVXCsvToCopyStringDataArray&) {
    return 1;
}
int CQVXOutputProc::WritePageSeparate() {
    return 1;
}
int CQVXOutputProc::EditHeaderFooter(const CQVXOOpKeywordArray&) {
    return 1;
}
int CQVXOutputProc::EditHeader(const CQVXHeaderInfo&) {
    return 1;
}
void CQVXOutputProc::SetOption(int, int, int) {}
int CQVXOutputProc::ReplaceTextA(const CQVXOOpKeywordArray&) {
    return 1;
}
uint32_t CQVXOutputProc::PrintOut(const CQVXStringArray&, const std::string&) {
    return 0;
}
int CQVXOutputProc::WriteFlexCommentTable(const CQVXFlexComment*) {
    return 1;
}
int CQVXOutputProc::DeleteLastCharacter() {
    return 1;
}
void CQVXOutputProc::SetExtInfo(CQVXStringArray) {}
