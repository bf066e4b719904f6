// Plain-file and memory streams under an archive.
#include "platform/archive/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/except/exceptions.h"
#include "platform/fs/native_name.h"

namespace platform::archive {

// Moves bytes for an archive to and from a descriptor or a string in memory. The file stream opens
// its descriptor in the constructor, loops in Read and Write until the full count is moved, and
// raises FileException on system errors. Close reports a failure that the destructor would drop,
// and reads or writes after it raise. The memory stream shares one position between reading and
// writing, so SeekToBegin is needed before reading back what was written.
FileStream::FileStream(const std::string& path, OpenMode mode) : m_strPath(path) {
    // A created file is a regular file of that name, never a device, a FIFO
    // or what a symbolic link points to.
    int flags = mode == modeRead ? O_RDONLY : (O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK);
    do {
        m_fd = ::open(platform::fs::NativePath(path).c_str(), flags | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        if (errno == ELOOP) throw FileException(FileException::accessDenied, path, ELOOP);
        FileException::ThrowErrno(errno, path);
    }
    // Truncation waits until fstat has shown a regular file, so O_TRUNC is not among the flags.
    // O_NONBLOCK keeps the open from waiting on a FIFO and is cleared afterwards.
    if (mode != modeRead) {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            ::close(m_fd);
            m_fd = -1;
            throw FileException(FileException::accessDenied, path, err);
        }
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        if (::ftruncate(m_fd, 0) != 0) {
            // Saved first because close may change errno. The descriptor is closed by hand since
            // the destructor does not run when the constructor raises.
            const int err = errno;
            ::close(m_fd);
            m_fd = -1;
            FileException::ThrowErrno(err, path);
        }
    }
}

FileStream::~FileStream() {
    if (m_fd >= 0) ::close(m_fd);
}

void FileStream::Close() {
    if (m_fd < 0) return;
    int fd = m_fd;
    // Forgotten before the close, so a failure cannot lead the destructor to close the same number
    // again.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) FileException::ThrowErrno(errno, m_strPath);
}

size_t FileStream::Read(void* buf, size_t n) {
    if (m_fd < 0) throw FileException(FileException::genericException, m_strPath);
    auto* p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < n) {
        ssize_t k = ::read(m_fd, p + got, n - got);
        if (k < 0) {
            if (errno == EINTR) continue;
            FileException::ThrowErrno(errno, m_strPath);
        }
        // Zero means the end of the data; a merely short read goes round again.
        if (k == 0) break;
        got += static_cast<size_t>(k);
    }
    return got;
}

void FileStream::Write(const void* buf, size_t n) {
    if (m_fd < 0) throw FileException(FileException::genericException, m_strPath);
    auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        // The system may take fewer bytes than asked; the rest follows in the next round.
        ssize_t k = ::write(m_fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            FileException::ThrowErrno(errno, m_strPath);
        }
        p += k;
        n -= static_cast<size_t>(k);
    }
}

size_t MemoryStream::Read(void* buf, size_t n) {
    size_t k = m_pos < m_bytes.size() ? std::min(n, m_bytes.size() - m_pos) : 0;
    if (k) std::memcpy(buf, m_bytes.data() + m_pos, k);
    m_pos += k;
    return k;
}

void MemoryStream::Write(const void* buf, size_t n) {
    // With 5 bytes held and the position at 3, writing 4 grows the buffer to 7 and overwrites the
    // last 2.
    if (m_pos + n > m_bytes.size()) m_bytes.resize(m_pos + n);
    if (n) std::memcpy(m_bytes.data() + m_pos, buf, n);
    m_pos += n;
}

}  // namespace platform::archive
