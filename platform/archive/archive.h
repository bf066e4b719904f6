// The framework's binary archive: primitive forms, strings, counts, class
// entries, object references and the schema in hand, byte for byte as the
// suite's persistent files hold them. Every persistent class goes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/archive/byte_stream.h"
#include "platform/archive/runtime_class.h"
#include "platform/except/exceptions.h"

namespace platform::archive {

// One pass over a stream in one direction through a buffer (4,096 bytes by
// default). Failures raise platform::ArchiveException carrying the stream's
// file name; the stream's own failures pass as platform::FileException.
//
// Storing: bytes are kept in the buffer until it is full and more follow, or
// until Flush or Close; the stream receives them in whole buffers except for
// the last. Abort drops what is still in the buffer (up to one buffer's worth)
// and never raises: what the stream already received stays there, nothing is
// undone, so a file written up to an Abort holds a prefix of the archive of
// undefined length. Callers that must not leave such a file write to a
// temporary file and rename it over the old one when Close has succeeded.
//
// Loading: the archive reads ahead by whole buffers, so the stream's position
// after reading is not that of the last byte consumed.
//
// After Close or Abort every operation but those two raises the archive exception with
// cause genericException. Not to be shared between threads.
class Archive {
public:
    enum Mode { store = 0, load = 1 };
    static constexpr size_t kDefaultBufferSize = 4096;
    // The schema in hand when none is: at the start, and after a class took it.
    static constexpr int kNoSchema = -1;

    // The stream must outlive the archive (or its Close/Abort).
    Archive(ByteStream& stream, Mode mode, size_t bufSize = kDefaultBufferSize);
    // Closes the archive if still open. A storing archive is flushed, but a
    // failure is lost here: call Close to learn of it.
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const { return m_nMode == store; }
    bool IsLoading() const { return m_nMode == load; }
    const std::string& GetFileName() const { return m_strFileName; }

    // Storing: passes the buffer to the stream (no sync to disk: a caller
    // that needs one asks its file). Loading: nothing.
    void Flush();
    // Flush, then detach from the stream (which stays open). The archive is
    // closed even when the flush fails.
    void Close();
    // Detach without flushing; never raises.
    void Abort();

    // Primitive forms, little-endian. Writing to a loading archive raises
    // cause readOnly (2); reading from a storing one cause writeOnly (4);
    // running out of bytes cause endOfFile (3).
    // BYTE
    Archive& operator<<(uint8_t v);
    Archive& operator<<(int8_t v) { return *this << static_cast<uint8_t>(v); }
    Archive& operator<<(char v) { return *this << static_cast<uint8_t>(v); }
    // WORD and short
    Archive& operator<<(uint16_t v);
    Archive& operator<<(int16_t v) { return *this << static_cast<uint16_t>(v); }
    // DWORD, UINT, int and LONG: 4 bytes
    Archive& operator<<(uint32_t v);
    Archive& operator<<(int32_t v) { return *this << static_cast<uint32_t>(v); }
    // LONGLONG and ULONGLONG: 8 bytes
    Archive& operator<<(unsigned long long v);
    Archive& operator<<(long long v) { return *this << static_cast<unsigned long long>(v); }
    Archive& operator<<(float v);
    Archive& operator<<(double v);
    // STRING
    Archive& operator<<(std::string_view s) {
        WriteString(s);
        return *this;
    }
    Archive& operator<<(const char* s) { return *this << std::string_view(s); }
    // The width of long differs between the original's platform (4 bytes) and
    // this one (8), and bool has two framework forms: both must be spelled out
    // (a cast to int32_t or uint32_t, WriteInt64, WriteBool).
    Archive& operator<<(long) = delete;
    Archive& operator<<(unsigned long) = delete;
    Archive& operator<<(bool) = delete;

    Archive& operator>>(uint8_t& v);
    Archive& operator>>(int8_t& v) { return ReadAs<uint8_t>(v); }
    Archive& operator>>(char& v) { return ReadAs<uint8_t>(v); }
    Archive& operator>>(uint16_t& v);
    Archive& operator>>(int16_t& v) { return ReadAs<uint16_t>(v); }
    Archive& operator>>(uint32_t& v);
    Archive& operator>>(int32_t& v) { return ReadAs<uint32_t>(v); }
    Archive& operator>>(unsigned long long& v);
    Archive& operator>>(long long& v) { return ReadAs<unsigned long long>(v); }
    Archive& operator>>(float& v);
    Archive& operator>>(double& v);
    Archive& operator>>(std::string& s) {
        s = ReadString();
        return *this;
    }
    Archive& operator>>(long&) = delete;
    Archive& operator>>(unsigned long&) = delete;
    Archive& operator>>(bool&) = delete;

    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDWord();
    int32_t ReadLong() { return static_cast<int32_t>(ReadDWord()); }
    void WriteInt64(int64_t v) { *this << static_cast<long long>(v); }
    int64_t ReadInt64();

    // The framework's BOOL: 4 bytes, written as 0 or 1, read as nonzero.
    void WriteBool(bool v) { *this << static_cast<uint32_t>(v ? 1 : 0); }
    bool ReadBool() { return ReadDWord() != 0; }

    // TIME: signed 64-bit seconds since 1970-01-01 00:00:00 UTC.
    void WriteTime(int64_t seconds) { WriteInt64(seconds); }
    int64_t ReadTime() { return ReadInt64(); }

    // STRING: a length prefix of 1, 3 or 7 bytes, then the CP932 bytes.
    // Reading also takes the UTF-16 form (0xFF, WORD 0xFFFE, a prefix counting
    // 16-bit units, the units) and returns it converted to CP932.
    void WriteString(std::string_view s);
    std::string ReadString();

    // COUNT: a WORD, or WORD 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(size_t n);
    uint32_t ReadCount();

    // Raw bytes. Read returns fewer than n only at the end of the data and
    // does not raise there, as the framework's does.
    void Write(const void* buf, size_t n);
    [[nodiscard]] size_t Read(void* buf, size_t n);

    // Object references. Classes written in full and objects written as
    // references are numbered in one sequence from 1. The archive keeps the
    // addresses of the objects it wrote: they must stay alive and in place
    // until it is closed.
    // Null: WORD 0. An object written before: its number. Otherwise its class
    // entry, its number taken, then its Serialize.
    void WriteObject(const Object* pOb);

    // The result of reading one object reference.
    struct ReadReference {
        std::unique_ptr<Object> created;  // a new object, now the caller's
        Object* object = nullptr;         // created.get(), one read before, or null
    };
    // Reads one object reference. A new object is created from the class name
    // and its Serialize runs with the schema in hand set to the class's stored
    // schema, restored afterwards. A reference to an object read before
    // yields that object, which stays its first reader's: it lives as long as
    // that owner keeps it. requested (or null for any class) must be the
    // object's class or a base of it, else cause badClass (6); an unknown
    // name is badClass too; a number not yet given to an object is badIndex (5).
    ReadReference ReadObjectReference(const RuntimeClass* pClassRefRequested = nullptr);
    // The owning form used by the collections: a reference to an object read
    // before cannot get a second owner and raises badIndex.
    std::unique_ptr<Object> ReadObject(const RuntimeClass* pClassRefRequested = nullptr);
    template <class T>
    std::unique_ptr<T> ReadObject() {
        return std::unique_ptr<T>(static_cast<T*>(ReadObject(&T::GetThisClass()).release()));
    }

    // A class entry alone, for an embedded child: in full the first time (and
    // numbered), then as a back reference. Reading sets the schema in hand to
    // the class's stored schema and requires requested or a class derived
    // from it; an object reference in its place is badIndex.
    void WriteClass(const RuntimeClass* pClassRef);
    const RuntimeClass* ReadClass(const RuntimeClass* pClassRefRequested = nullptr);
    // WriteClass when storing, ReadClass when loading.
    void SerializeClass(const RuntimeClass* pClassRef);

    // The schema in hand; it is reset to kNoSchema by taking it.
    int GetObjectSchema() {
        int n = m_nObjectSchema;
        m_nObjectSchema = kNoSchema;
        return n;
    }

private:
    struct LoadEntry {
        const RuntimeClass* cls = nullptr;  // the class, or the object's class
        Object* object = nullptr;
        bool isClass = false;
        bool usable = true;  // false for an object whose reading failed
    };

    template <class T, class V>
    Archive& ReadAs(V& v) {
        T t;
        *this >> t;
        v = static_cast<V>(t);
        return *this;
    }

    [[noreturn]] void Throw(int cause) const;
    void CheckOpen() const;
    void CheckStoring() const;
    void CheckLoading() const;
    void WriteBytes(const void* buf, size_t n);
    void ReadExact(void* buf, size_t n);
    size_t ReadSome(void* buf, size_t n);
    bool FillBuffer();
    void FlushBuffer();
    uint32_t NextIndex();
    void ReadBytesInto(std::string& out, size_t n);
    uint64_t ReadStringLength(int& charSize);
    const RuntimeClass* ReadClassTag(const RuntimeClass* requested, int* pSchema, uint32_t* pObTag);

    ByteStream* m_pFile;
    Mode m_nMode;
    std::string m_strFileName;
    std::vector<char> m_buf;
    size_t m_nBufCur = 0;  // storing: bytes in the buffer; loading: next byte
    size_t m_nBufMax = 0;  // loading: bytes in the buffer

    uint32_t m_nMapCount = 1;
    std::unordered_map<const RuntimeClass*, uint32_t> m_storedClasses;
    std::unordered_map<const Object*, uint32_t> m_storedObjects;
    std::vector<LoadEntry> m_loadArray;  // index 0: the null reference
    std::unordered_map<const RuntimeClass*, uint16_t> m_loadedSchemas;
    int m_nObjectSchema = kNoSchema;
};

}  // namespace platform::archive
