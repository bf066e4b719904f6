// Buffered text-mode output with CR LF line ends.
#include "writers/QVXTextFile.h"

void QVXTextFile::Write(std::string_view text) {
    for (char c : text) {
        if (c == '\n' && !m_lastWasCR) m_buffer += '\r';
        m_buffer += c;
        m_lastWasCR = c == '\r';
    }
    if (m_buffer.size() >= kBufferSize) Flush();
}

void QVXTextFile::Flush() {
    if (m_buffer.empty()) return;
    std::string pending;
    pending.swap(m_buffer);
    m_file.Write(pending.data(), pending.size());
}

void QVXTextFile::Close() {
    try {
        Flush();
    } catch (...) {
        m_file.Abort();
        throw;
    }
    m_file.Close();
}

void QVXTextFile::Abort() noexcept {
    m_buffer.clear();
    m_file.Abort();
}
