// Buffered text-mode output with CR LF line ends.
#include "writers/QVXTextFile.h"

// Text gathers in m_buffer until Flush hands it to the file, at 64 KiB or on Close and Commit. A
// new file stays aside in m_pNew, which Commit and Abort reset. A second Commit then does nothing.
void QVXTextFile::Write(std::string_view text) {
    for (char c : text) {
        if (c == '\n' && !m_lastWasCR) m_buffer += '\r';
        m_buffer += c;
        // Kept between calls, so a CR ending one Write and an LF opening the next still make one
        // CR LF.
        m_lastWasCR = c == '\r';
    }
    if (m_buffer.size() >= kBufferSize) Flush();
}

void QVXTextFile::Flush() {
    if (m_buffer.empty()) return;
    std::string pending;
    // Emptied before the write, so a later Flush cannot send the same bytes twice after a failure.
    pending.swap(m_buffer);
    File().Write(pending.data(), pending.size());
}

void QVXTextFile::Close() {
    try {
        Flush();
    } catch (...) {
        Abort();
        throw;
    }
    if (m_pNew)
        m_pNew->Close();
    else
        m_file.Close();
}

void QVXTextFile::Commit() {
    if (m_pNew) Commit(m_pNew->GetTargetPath());
}

void QVXTextFile::Commit(const std::string& target) {
    if (!m_pNew) return;
    try {
        Flush();
    } catch (...) {
        Abort();
        throw;
    }
    m_pNew->CommitAs(target);
    m_pNew.reset();
}

void QVXTextFile::Abort() noexcept {
    m_buffer.clear();
    if (m_pNew) {
        m_pNew->Discard();
        m_pNew.reset();
    }
    m_file.Abort();
}
