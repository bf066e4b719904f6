// The base writer: a plain text writer with the backup protocol; every
// content operation it does not write succeeds without writing.
#include "writers/CQVXOutputProc.h"

#include <unistd.h>

#include <algorithm>

#include "foundation/common/QVXPathFunc.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/path.h"
#include "writers/CQVXTableItem.h"
#include "writers/QVXTextFile.h"

namespace fs = platform::fs;

CQVXOutputProc::CQVXOutputProc() = default;

// Closing is not committing, so a new file that never went through the writer's own Close does not
// take its target name here. An exception is caught because one leaving a destructor would end the
// program. Kept backups stay on disk; only their marks are released.
CQVXOutputProc::~CQVXOutputProc() {
    if (m_pFile) {
        try {
            m_pFile->Close();
        } catch (...) {
            m_pFile->Abort();
        }
    }
    DropBackupMarks();
}

// The marks run parallel to m_backups, so callers that go on using the writer empty both lists
// together. A mark of -1 has no descriptor to close.
void CQVXOutputProc::DropBackupMarks() noexcept {
    for (int fd : m_backupMarks)
        if (fd >= 0) ::close(fd);
    m_backupMarks.clear();
}

CQVXTableItem* CQVXOutputProc::GetTableItem() {
    if (!m_pTableItem) m_pTableItem = std::make_unique<CQVXTableItem>();
    return m_pTableItem.get();
}

// Only the records go: backups on disk are neither restored nor deleted, so a document whose old
// files still matter goes through RestoreFile or RemoveBackup first. The saved flag is cleared
// here and nowhere else, which ties a Save to one document.
void CQVXOutputProc::ResetPaths(const std::string& target) {
    DiscardParts();
    m_strBackupPath.clear();
    m_strBackedUpPath.clear();
    m_backups.clear();
    DropBackupMarks();
    m_placed.clear();
    m_obsolete.clear();
    m_bSaved = false;
    m_strTargetPath = target;
}

// With abort false the caller has already closed the file. The hold on the old file is dropped
// either way, or its name would stay locked against other writers.
void CQVXOutputProc::ReleaseFile(bool abort) {
    if (m_pFile && abort) m_pFile->Abort();
    m_pFile.reset();
    m_hold.Abort();
}

void CQVXOutputProc::DiscardParts() noexcept {
    for (auto& part : m_parts) part.first->Abort();
    m_parts.clear();
}

// A null exception is allowed: the cast then gives null, the path argument is kept and the system
// error becomes 0.
void CQVXOutputProc::NoteFailure(const std::exception* e, const std::string& path) {
    const auto* file = dynamic_cast<const platform::FileException*>(e);
    m_strErrorFile = file && !file->m_strFileName.empty() ? file->m_strFileName : path;
    m_nErrorOsError = file ? static_cast<int>(file->m_lOsError) : 0;
}

void CQVXOutputProc::NotePrintError(const std::exception* e) {
    const auto* dispatch = dynamic_cast<const platform::OleDispatchException*>(e);
    m_strPrintError = dispatch ? dispatch->m_strDescription : std::string();
}

// The records are reset before CreateTextFile, which adds the new backup to them. Error fields are
// cleared only after success, so a failed start leaves its cause readable.
int CQVXOutputProc::Create(const std::string& path, const std::string&) {
    ReleaseFile(true);
    ResetPaths(path);
    if (!CreateTextFile(path)) return 0;
    m_nErrorCode = 0;
    m_strErrorFile.clear();
    m_nErrorOsError = 0;
    return 1;
}

int CQVXOutputProc::CreateTextFile(const std::string& path) {
    m_strTargetPath = path;
    ReleaseFile(true);
    // BackupFile adds no entry for a path where nothing stands, so the size tells the failure path
    // whether the last backup is its own. If one backup was kept for an earlier part, before is 1
    // and only a second entry is taken back.
    size_t before = m_backups.size();
    // A file another program holds is not replaced under it.
    if (!BackupFile(path)) {
        NoteFailure(nullptr, path);
        // NoteFailure has just set the system error to 0, and that stays unless OutputFileError
        // supplies a number.
        if (const int refused = fs::OutputFileError(path)) m_nErrorOsError = refused;
        m_nErrorCode = errCreate;
        return 0;
    }
    try {
        m_pFile = std::make_unique<QVXTextFile>(path);
        // Others may still read the old file during the writing, but not change it.
        if (IsFileExist(path)) m_hold.Open(path, fs::File::modeRead | fs::File::shareDenyWrite);
        return 1;
    } catch (const platform::Exception& e) {
        NoteFailure(&e, path);
        m_pFile.reset();
    }
    // Nothing new was begun: the second name of the old file goes.
    if (m_backups.size() > before) {
        fs::RemoveFile(m_backups.back().first);
        m_backups.pop_back();
        // BackupFile extended both lists together, so the last mark belongs to the backup just
        // removed.
        if (m_backupMarks.back() >= 0) ::close(m_backupMarks.back());
        m_backupMarks.pop_back();
        m_strBackupPath = m_backups.empty() ? std::string() : m_backups.back().first;
        m_strBackedUpPath = m_backups.empty() ? std::string() : m_backups.back().second;
    }
    m_nErrorCode = errCreate;
    return 0;
}

// Moving the file into the parts leaves m_pFile null, so WriteString and Save fail until
// CreateTextFile starts the next part. A file from Open never becomes a part.
int CQVXOutputProc::EndTextFile() {
    if (!m_pFile) return 1;
    if (!m_pFile->IsNew()) return Close();
    try {
        m_pFile->Close();
    } catch (const platform::Exception& e) {
        NoteFailure(&e, m_strTargetPath);
        ReleaseFile(true);
        m_nErrorCode = errClose;
        return 0;
    }
    m_parts.emplace_back(std::move(m_pFile), m_strTargetPath);
    m_hold.Abort();
    return 1;
}

// The old name is recorded even when no part carries it. Close spares it if another part landed
// there: after renaming A to B and then C to A, A is listed as obsolete but also placed, so it
// stays.
void CQVXOutputProc::RenamePart(const std::string& from, const std::string& to) {
    for (auto& part : m_parts)
        if (part.second == from) part.second = to;
    m_obsolete.push_back(from);
}

// An opened file is edited in place. No backup is made here, so RestoreFile has nothing with which
// to undo writes to it.
int CQVXOutputProc::Open(const std::string& path, int readOnly) {
    ReleaseFile(true);
    ResetPaths(path);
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
    m_strErrorFile.clear();
    m_nErrorOsError = 0;
    return 1;
}

// An opened file is simply closed. For a new document the current text becomes the last part, then
// the parts are committed or given up together, depending on the saved flag. With no file and no
// parts the result is 1, so a repeated Close does nothing.
int CQVXOutputProc::Close() {
    if (m_pFile && !m_pFile->IsNew()) {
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
    if (!EndTextFile()) {
        DiscardParts();
        return 0;
    }
    if (m_parts.empty()) return 1;
    // A document that was not saved is given up: the old one stays.
    if (!m_bSaved) {
        DiscardParts();
        return 1;
    }
    try {
        // A name is noted only after its commit. When the second of three parts fails, the list
        // holds just the first, which tells RestoreFile what to undo. Backups are left for the
        // caller to settle with RestoreFile or RemoveBackup.
        for (auto& [file, target] : m_parts) {
            file->Commit(target);
            m_placed.push_back(target);
        }
    } catch (const platform::Exception& e) {
        NoteFailure(&e, m_strTargetPath);
        DiscardParts();
        m_nErrorCode = errClose;
        return 0;
    }
    m_parts.clear();
    for (const std::string& old : m_obsolete)
        if (std::find(m_placed.begin(), m_placed.end(), old) == m_placed.end() && IsFileExist(old))
            fs::RemoveFile(old);
    return 1;
}

int CQVXOutputProc::Save() {
    if (!m_pFile) {
        m_nErrorCode = errSave;
        return 0;
    }
    try {
        m_pFile->Flush();
    } catch (const platform::Exception& e) {
        NoteFailure(&e, m_strTargetPath);
        ReleaseFile(true);
        m_nErrorCode = errSave;
        return 0;
    }
    // The target itself is still untouched at this point; Close reads the flag and does the
    // placing.
    m_bSaved = true;
    return 1;
}

// A failure drops the file, so later calls stop at the null check and a half-written text cannot
// become a part. The out-of-memory branch skips NoteFailure, whose string copies may need memory
// again.
int CQVXOutputProc::WriteString(const std::string& text, int newLine) {
    if (!m_pFile) {
        m_nErrorCode = errWrite;
        return 0;
    }
    try {
        m_pFile->Write(text);
        if (newLine) m_pFile->Write("\n");
    } catch (const platform::Exception& e) {
        NoteFailure(&e, m_strTargetPath);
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
    // Only a regular file or a new name can become a document.
    if (fs::OutputFileError(path)) return 0;
    if (!IsFileExist(path)) return 1;
    // A file that another program holds open is not replaced under it.
    {
        // Exclusive access is requested only to learn whether somebody else has the file open, and
        // the probe ends with this block, before the backup is made. Other open errors do not
        // refuse the file here.
        platform::fs::File probe;
        platform::FileException error(platform::FileException::none);
        if (!probe.Open(path, fs::File::modeRead | fs::File::shareExclusive, &error) &&
            error.m_cause == platform::FileException::sharingViolation)
            return 0;
    }
    // The old file stays in place; its second name keeps it when the new
    // document takes the name.
    int mark = -1;
    const std::string backup = fs::MakeBackup(path, nullptr, &mark);
    if (backup.empty()) return 0;
    m_backups.emplace_back(backup, path);
    m_backupMarks.push_back(mark);
    m_strBackupPath = backup;
    m_strBackedUpPath = path;
    return 1;
}

// Returns 1 or throws. One failure does not stop the loops; the first error is raised at the end,
// so callers must be ready to catch it.
int CQVXOutputProc::RestoreFile() {
    ReleaseFile(true);
    DiscardParts();
    // Later backups first, so that a path kept twice ends with its oldest
    // content. A backup still the same file as its place only loses its
    // second name (a rename between two names of one file does nothing).
    int failure = 0;
    std::string failedPath;
    std::vector<std::string> restored;
    for (auto it = m_backups.rbegin(); it != m_backups.rend(); ++it) {
        const auto& [backup, original] = *it;
        if (!IsFileExist(backup)) continue;
        int err = 0;
        const bool same = platform::fs::IsSameFile(backup, original);
        if (same ? !fs::RemoveFile(backup, &err) : !fs::Rename(backup, original, true, &err)) {
            if (!failure) failure = err, failedPath = backup;
            continue;
        }
        restored.push_back(original);
    }
    // Names the given-up document took where nothing stood before.
    for (const std::string& placed : m_placed) {
        if (std::find(restored.begin(), restored.end(), placed) != restored.end()) continue;
        bool kept = false;
        // A placed name whose backup did not come back keeps its new content, since deleting it
        // would leave nothing under that name.
        for (const auto& entry : m_backups) kept = kept || entry.second == placed;
        if (kept) continue;
        int err = 0;
        if (IsFileExist(placed) && !fs::RemoveFile(placed, &err) && !failure)
            failure = err, failedPath = placed;
    }
    m_placed.clear();
    m_obsolete.clear();
    if (failure) {
        // What could not be restored stays tracked for another attempt.
        std::vector<std::pair<std::string, std::string>> left;
        std::vector<int> marks;
        // Both lists are rebuilt index for index, so each surviving backup keeps its own mark.
        for (size_t i = 0; i < m_backups.size(); ++i) {
            if (IsFileExist(m_backups[i].first)) {
                left.push_back(m_backups[i]);
                marks.push_back(m_backupMarks[i]);
            } else if (m_backupMarks[i] >= 0) {
                ::close(m_backupMarks[i]);
            }
        }
        m_backups = std::move(left);
        m_backupMarks = std::move(marks);
        platform::FileException::ThrowErrno(failure, failedPath);
    }
    m_backups.clear();
    DropBackupMarks();
    m_strBackupPath.clear();
    m_strBackedUpPath.clear();
    return 1;
}

// After this the new document is final: RestoreFile finds neither backups nor placed names to work
// on.
void CQVXOutputProc::RemoveBackup() {
    for (const auto& entry : m_backups)
        if (IsFileExist(entry.first)) fs::RemoveFile(entry.first);
    m_backups.clear();
    DropBackupMarks();
    m_placed.clear();
    m_obsolete.clear();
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
// Zero means success here, unlike in the int operations, where it reports failure.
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
