// The buffered text-mode output file of the text writers: bytes as given,
// every line feed written as CR LF.
#pragma once

#include <string>
#include <string_view>

#include "platform/fs/file.h"

class QVXTextFile {
public:
    // Opens or throws platform::FileException.
    QVXTextFile(const std::string& path, unsigned flags) : m_file(path, flags) {}
    QVXTextFile(const QVXTextFile&) = delete;
    QVXTextFile& operator=(const QVXTextFile&) = delete;

    // A lone LF becomes CR LF; a CR LF already in the text stays as it is.
    void Write(std::string_view text);
    // Hands the buffer to the file; throws platform::FileException.
    void Flush();
    // Flush, then close; throws, the file being closed in any case.
    void Close();
    // Closes, dropping the buffer; never throws.
    void Abort() noexcept;

private:
    static constexpr size_t kBufferSize = 64 * 1024;
    platform::fs::File m_file;
    std::string m_buffer;
    bool m_lastWasCR = false;
};
