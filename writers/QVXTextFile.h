// The buffered text-mode output file of the text writers: bytes as given,
// every line feed written as CR LF.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/file.h"

class QVXTextFile {
public:
    // Opens an existing file or throws platform::FileException.
    QVXTextFile(const std::string& path, unsigned flags) : m_file(path, flags) {}
    // A new file for the path, written beside it under a temporary name;
    // the target is replaced only by Commit, synced with the run's other
    // documents (see platform::fs::RunSync). Throws platform::FileException.
    explicit QVXTextFile(const std::string& path)
        : m_pNew(std::make_unique<platform::fs::AtomicFile>(path, platform::fs::Durability::withRun)) {}
    QVXTextFile(const QVXTextFile&) = delete;
    QVXTextFile& operator=(const QVXTextFile&) = delete;

    // A lone LF becomes CR LF; a CR LF already in the text stays as it is.
    void Write(std::string_view text);
    // Hands the buffer to the file; throws platform::FileException.
    void Flush();
    // Flush, then close: an opened file is closed, a new file stays aside
    // until Commit. Throws, the file being closed in any case.
    void Close();
    // Puts a new file, closed or not, in place of its target (or of
    // another path); throws platform::FileException, the file being
    // discarded then.
    void Commit();
    void Commit(const std::string& target);
    // Closes, dropping the buffer and a new file; never throws.
    void Abort() noexcept;
    // A new file, not yet in place.
    bool IsNew() const { return m_pNew != nullptr; }

private:
    static constexpr size_t kBufferSize = 64 * 1024;
    platform::fs::File& File() { return m_pNew ? m_pNew->GetFile() : m_file; }

    platform::fs::File m_file;
    std::unique_ptr<platform::fs::AtomicFile> m_pNew;
    std::string m_buffer;
    bool m_lastWasCR = false;
};
