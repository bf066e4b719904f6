// What an archive reads from and writes to: a plain file, an in-memory buffer,
// or any framework-style file object of the suite (through FileAdapter).
#pragma once

#include <cstddef>
#include <string>

namespace platform::archive {

class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Up to n bytes; fewer only at the end of the data (0 there). Failures
    // raise platform::FileException.
    virtual size_t Read(void* buf, size_t n) = 0;
    // All n bytes or a platform::FileException.
    virtual void Write(const void* buf, size_t n) = 0;
    // The name archive exceptions carry; empty for memory.
    virtual std::string GetFilePath() const { return {}; }
};

// A file opened by path without sharing rules: for tools and tests. The
// suite's own files, which need the sharing modes, are opened through
// platform/fs and put under an archive with FileAdapter.
class FileStream : public ByteStream {
public:
    enum OpenMode {
        modeRead,    // existing file, read only
        modeCreate,  // created or truncated, write only
    };

    // Raises platform::FileException with the framework's cause.
    FileStream(const std::string& path, OpenMode mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    size_t Read(void* buf, size_t n) override;
    void Write(const void* buf, size_t n) override;
    std::string GetFilePath() const override { return m_strPath; }

    // Closes the descriptor; a failure of the close raises FileException.
    // The destructor closes silently.
    void Close();

private:
    std::string m_strPath;
    int m_fd = -1;
};

// A growable byte buffer with a read/write position, like the framework's
// memory file. Writes overwrite from the position and extend the buffer.
class MemoryStream : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    size_t Read(void* buf, size_t n) override;
    void Write(const void* buf, size_t n) override;
    std::string GetFilePath() const override { return m_strPath; }

    const std::string& Bytes() const { return m_bytes; }
    size_t GetPosition() const { return m_pos; }
    void SeekToBegin() { m_pos = 0; }
    // A name for exception messages, as a memory file may be given one.
    void SetFilePath(std::string path) { m_strPath = std::move(path); }

private:
    std::string m_bytes;
    size_t m_pos = 0;
    std::string m_strPath;
};

// Puts an archive on a framework-style file object the caller owns and keeps
// open (platform::fs::File among them): any class with Read(void*, n)
// returning the count read, Write(const void*, n) and GetFilePath().
template <class File>
class FileAdapter : public ByteStream {
public:
    explicit FileAdapter(File& file) : m_file(file) {}

    size_t Read(void* buf, size_t n) override { return static_cast<size_t>(m_file.Read(buf, n)); }
    void Write(const void* buf, size_t n) override { m_file.Write(buf, n); }
    std::string GetFilePath() const override { return std::string(m_file.GetFilePath()); }

private:
    File& m_file;
};

}  // namespace platform::archive
