// The framework's binary archive over a byte stream.
#include "platform/archive/archive.h"

#include <algorithm>
#include <cstring>

#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

namespace platform::archive {

namespace {

// Turns values, strings, class entries and object references into little-endian bytes and back,
// through one buffer over a stream. Public calls check that the archive is open and runs in the
// right direction, then meet in WriteBytes or ReadSome, which turn to the stream when the buffer
// is full or used up. Classes and objects draw their numbers from one counter on both sides, so
// entries must be read in the order they were written or back references name the wrong thing.
// Storing ends with Close, which sends the last partial buffer and reports a failure.
constexpr uint16_t wNullTag = 0;
constexpr uint16_t wNewClassTag = 0xFFFF;
constexpr uint16_t wClassTag = 0x8000;
constexpr uint16_t wBigObjectTag = 0x7FFF;
constexpr uint32_t dwBigClassTag = 0x80000000u;
// Numbers must leave the class bit of a big tag free.
constexpr uint32_t kMaxMapCount = 0x7FFFFFFFu;
// Longer names are refused on reading, as the framework does.
constexpr uint16_t kMaxClassName = 64;
// Bytes read per step for strings whose length comes from the file, so that
// a damaged length cannot make us allocate more than the file holds.
constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

Archive::Archive(ByteStream& stream, Mode mode, size_t bufSize)
    : m_pFile(&stream), m_nMode(mode), m_strFileName(stream.GetFilePath()) {
    // With an empty buffer WriteBytes would loop without copying anything, and FillBuffer would
    // look like the end of the data.
    if (bufSize == 0) throw InvalidArgException();
    m_buf.resize(bufSize);
    // Slot 0 stands for null, so a slot's position equals the number NextIndex hands out, which
    // starts at 1.
    m_loadArray.push_back(LoadEntry{});
}

Archive::~Archive() {
    if (!m_pFile) return;
    try {
        Close();
    } catch (...) {
        // Nothing can be reported from a destructor; Close reports it.
    }
}

void Archive::Throw(int cause) const {
    throw ArchiveException(cause, m_strFileName);
}

void Archive::CheckOpen() const {
    if (!m_pFile) Throw(ArchiveException::genericException);
}

void Archive::CheckStoring() const {
    CheckOpen();
    if (!IsStoring()) Throw(ArchiveException::readOnly);
}

void Archive::CheckLoading() const {
    CheckOpen();
    if (!IsLoading()) Throw(ArchiveException::writeOnly);
}

void Archive::FlushBuffer() {
    if (m_nBufCur == 0) return;
    size_t n = m_nBufCur;
    // Emptied before the write: if the stream raises, a later Close or the destructor does not
    // send the same bytes again.
    m_nBufCur = 0;
    m_pFile->Write(m_buf.data(), n);
}

void Archive::Flush() {
    CheckOpen();
    if (IsLoading()) return;
    FlushBuffer();
}

void Archive::Close() {
    if (!m_pFile) return;
    try {
        Flush();
    } catch (...) {
        // Detached on failure too, so the destructor finds nothing left to close.
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

void Archive::Abort() {
    m_pFile = nullptr;
    m_nBufCur = m_nBufMax = 0;
}

void Archive::WriteBytes(const void* buf, size_t n) {
    auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        // With 4,090 of 4,096 bytes held, a 10-byte write copies 6, flushes here on the next
        // round, and leaves 4 in the buffer.
        if (m_nBufCur == m_buf.size()) FlushBuffer();
        size_t k = std::min(n, m_buf.size() - m_nBufCur);
        std::memcpy(m_buf.data() + m_nBufCur, p, k);
        m_nBufCur += k;
        p += k;
        n -= k;
    }
}

bool Archive::FillBuffer() {
    m_nBufCur = 0;
    m_nBufMax = m_pFile->Read(m_buf.data(), m_buf.size());
    return m_nBufMax > 0;
}

size_t Archive::ReadSome(void* buf, size_t n) {
    auto* p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < n) {
        if (m_nBufCur == m_nBufMax && !FillBuffer()) break;
        size_t k = std::min(n - got, m_nBufMax - m_nBufCur);
        std::memcpy(p + got, m_buf.data() + m_nBufCur, k);
        m_nBufCur += k;
        got += k;
    }
    return got;
}

// The bytes found before the end are already consumed when endOfFile is raised, so the value
// cannot be read again.
void Archive::ReadExact(void* buf, size_t n) {
    if (ReadSome(buf, n) < n) Throw(ArchiveException::endOfFile);
}

void Archive::Write(const void* buf, size_t n) {
    CheckStoring();
    WriteBytes(buf, n);
}

size_t Archive::Read(void* buf, size_t n) {
    CheckLoading();
    return ReadSome(buf, n);
}

// ---- primitive forms

Archive& Archive::operator<<(uint8_t v) {
    CheckStoring();
    WriteBytes(&v, 1);
    return *this;
}

Archive& Archive::operator<<(uint16_t v) {
    CheckStoring();
    // Shifting makes the file order independent of the machine: 0x1234 goes out as 34 12.
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    WriteBytes(b, 2);
    return *this;
}

Archive& Archive::operator<<(uint32_t v) {
    CheckStoring();
    unsigned char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    WriteBytes(b, 4);
    return *this;
}

Archive& Archive::operator<<(unsigned long long v) {
    CheckStoring();
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    WriteBytes(b, 8);
    return *this;
}

Archive& Archive::operator<<(float v) {
    uint32_t bits;
    // Copies the bit pattern, so the value comes back exactly; the integer form makes the
    // direction check.
    std::memcpy(&bits, &v, 4);
    return *this << bits;
}

Archive& Archive::operator<<(double v) {
    unsigned long long bits;
    std::memcpy(&bits, &v, 8);
    return *this << bits;
}

uint8_t Archive::ReadByte() {
    CheckLoading();
    uint8_t v;
    ReadExact(&v, 1);
    return v;
}

uint16_t Archive::ReadWord() {
    CheckLoading();
    unsigned char b[2];
    ReadExact(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t Archive::ReadDWord() {
    CheckLoading();
    unsigned char b[4];
    ReadExact(b, 4);
    uint32_t v = 0;
    // Starts from the last byte, the highest: 78 56 34 12 becomes 0x12345678.
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

int64_t Archive::ReadInt64() {
    unsigned long long v;
    *this >> v;
    return static_cast<int64_t>(v);
}

Archive& Archive::operator>>(uint8_t& v) {
    v = ReadByte();
    return *this;
}

Archive& Archive::operator>>(uint16_t& v) {
    v = ReadWord();
    return *this;
}

Archive& Archive::operator>>(uint32_t& v) {
    v = ReadDWord();
    return *this;
}

Archive& Archive::operator>>(unsigned long long& v) {
    CheckLoading();
    unsigned char b[8];
    ReadExact(b, 8);
    unsigned long long r = 0;
    for (int i = 7; i >= 0; --i) r = (r << 8) | b[i];
    // Assigned after the read has succeeded, so v keeps its old value when the data ends early.
    v = r;
    return *this;
}

Archive& Archive::operator>>(float& v) {
    uint32_t bits = ReadDWord();
    std::memcpy(&v, &bits, 4);
    return *this;
}

Archive& Archive::operator>>(double& v) {
    unsigned long long bits;
    *this >> bits;
    std::memcpy(&v, &bits, 8);
    return *this;
}

// ---- strings and counts

void Archive::WriteString(std::string_view s) {
    CheckStoring();
    size_t n = s.size();
    // Length 254 takes the single byte FE; 255 takes FF and the word FF 00. 65,534 must already
    // use the DWORD form, because the word 0xFFFE is the mark of a UTF-16 string.
    if (n < 0xFF) {
        *this << static_cast<uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
    } else {
        // 0xFFFFFFFF would announce a longer prefix, which this format lacks.
        if (n >= 0xFFFFFFFFu) Throw(ArchiveException::genericException);
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(n);
    }
    WriteBytes(s.data(), n);
}

// Returns the length in units of charSize bytes, not in bytes. Each escape value (0xFF, then
// 0xFFFF) sends the reader on to the next wider field.
uint64_t Archive::ReadStringLength(int& charSize) {
    charSize = 1;
    uint8_t b = ReadByte();
    if (b < 0xFF) return b;
    uint16_t w = ReadWord();
    if (w == 0xFFFE) {
        // UTF-16 marker: the length follows again, counting 16-bit units.
        charSize = 2;
        b = ReadByte();
        if (b < 0xFF) return b;
        w = ReadWord();
    }
    if (w < 0xFFFF) return w;
    return ReadDWord();
}

void Archive::ReadBytesInto(std::string& out, size_t n) {
    out.clear();
    // A length of 150,000 is read as 65,536, 65,536 and 18,928 bytes; out grows by one step before
    // each read.
    while (n > 0) {
        size_t k = std::min(n, kReadChunk);
        size_t at = out.size();
        out.resize(at + k);
        ReadExact(out.data() + at, k);
        n -= k;
    }
}

std::string Archive::ReadString() {
    CheckLoading();
    int charSize;
    uint64_t len = ReadStringLength(charSize);
    std::string bytes;
    ReadBytesInto(bytes, static_cast<size_t>(len) * static_cast<size_t>(charSize));
    if (charSize == 1) return bytes;
    // Sized after the bytes have been read, so a false length ends in endOfFile before this
    // allocation.
    std::u16string units(len, u'\0');
    for (size_t i = 0; i < len; ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return platform::text::FromUtf16(units);
}

void Archive::WriteCount(size_t n) {
    CheckStoring();
    // 0xFFFF is the escape, so 65,534 is the largest count that fits the short form; 65,535 takes
    // six bytes.
    if (n < 0xFFFF) {
        *this << static_cast<uint16_t>(n);
    } else {
        if (n > 0xFFFFFFFFu) Throw(ArchiveException::genericException);
        *this << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(n);
    }
}

uint32_t Archive::ReadCount() {
    uint16_t w = ReadWord();
    if (w != 0xFFFF) return w;
    return ReadDWord();
}

// ---- class entries and object references

uint32_t Archive::NextIndex() {
    // The last number given out is 0x7FFFFFFF; the next would set the bit that marks a class.
    if (m_nMapCount > kMaxMapCount) Throw(ArchiveException::genericException);
    return m_nMapCount++;
}

void Archive::WriteClass(const RuntimeClass* pClassRef) {
    CheckStoring();
    // Refused before any byte goes out or a number is taken.
    if (!pClassRef || !pClassRef->IsSerializable()) throw NotSupportedException();
    auto it = m_storedClasses.find(pClassRef);
    if (it != m_storedClasses.end()) {
        uint32_t index = it->second;
        // Number 0x7FFF cannot use the short form: with the class bit it would read as
        // wNewClassTag, and as an object number it would equal wBigObjectTag.
        if (index < wBigObjectTag) {
            *this << static_cast<uint16_t>(wClassTag | index);
        } else {
            *this << wBigObjectTag << (dwBigClassTag | index);
        }
        return;
    }
    std::string_view name = pClassRef->GetClassName();
    *this << wNewClassTag << pClassRef->GetStoredSchema() << static_cast<uint16_t>(name.size());
    WriteBytes(name.data(), name.size());
    m_storedClasses.emplace(pClassRef, NextIndex());
}

// Identity is the address, not the content. The first object of a class gives the class number 1
// and itself 2; a second object of that class writes 0x8001 and becomes 3; the first one again is
// just the word 2.
void Archive::WriteObject(const Object* pOb) {
    CheckStoring();
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    auto it = m_storedObjects.find(pOb);
    if (it != m_storedObjects.end()) {
        uint32_t index = it->second;
        if (index < wBigObjectTag) {
            *this << static_cast<uint16_t>(index);
        } else {
            *this << wBigObjectTag << index;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before its body, so that references inside it find it.
    m_storedObjects.emplace(pOb, NextIndex());
    // The cast is needed because Serialize serves both directions and is not const.
    const_cast<Object*>(pOb)->Serialize(*this);
}

// Reads one tag. A class entry yields its class and its stored schema; an
// object tag yields null and the number in *pObTag, or badIndex when the
// caller wants a class only.
const RuntimeClass* Archive::ReadClassTag(const RuntimeClass* requested, int* pSchema, uint32_t* pObTag) {
    CheckLoading();
    uint16_t wTag = ReadWord();
    // Both tag widths are brought to the 32-bit form with the class bit on top: 0x8001 becomes
    // 0x80000001, 0x0002 stays 2. wNewClassTag also gets the class bit and so passes the object
    // branch below.
    uint32_t obTag;
    if (wTag == wBigObjectTag)
        obTag = ReadDWord();
    else
        obTag = (static_cast<uint32_t>(wTag & wClassTag) << 16) | (wTag & ~wClassTag & 0xFFFFu);

    if (!(obTag & dwBigClassTag)) {
        // A null reference ends here as well when the caller accepts a class only.
        if (!pObTag) Throw(ArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    const RuntimeClass* cls;
    int schema;
    if (wTag == wNewClassTag) {
        uint16_t stored = ReadWord();
        uint16_t len = ReadWord();
        if (len >= kMaxClassName) Throw(ArchiveException::badClass);
        char name[kMaxClassName];
        ReadExact(name, len);
        cls = RuntimeClass::FromName(std::string_view(name, len));
        if (!cls) Throw(ArchiveException::badClass);
        // The flag is masked off because the file holds the plain number. A versionable class may
        // differ from the stored schema; its Serialize learns the stored one through
        // GetObjectSchema.
        if ((cls->GetSchema() & ~VERSIONABLE_SCHEMA) != stored && !cls->IsVersionable())
            Throw(ArchiveException::badSchema);
        m_loadedSchemas[cls] = stored;
        LoadEntry e;
        e.cls = cls;
        e.isClass = true;
        // Keeps the counter level with m_loadArray, so the entry's slot is its number.
        NextIndex();
        m_loadArray.push_back(e);
        schema = stored;
    } else {
        uint32_t index = obTag & ~dwBigClassTag;
        // A back reference must name a class entry read before, not an object.
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass)
            Throw(ArchiveException::badIndex);
        cls = m_loadArray[index].cls;
        schema = m_loadedSchemas.at(cls);
    }

    // Tested for new entries and back references alike. A new entry is registered by now, so its
    // number stays taken even if the test fails.
    if (requested && !cls->IsDerivedFrom(requested)) Throw(ArchiveException::badClass);
    *pSchema = schema;
    return cls;
}

const RuntimeClass* Archive::ReadClass(const RuntimeClass* pClassRefRequested) {
    int schema;
    const RuntimeClass* cls = ReadClassTag(pClassRefRequested, &schema, nullptr);
    // Left in hand for the embedded child to take; unlike ReadObjectReference, nothing restores
    // the former value.
    m_nObjectSchema = schema;
    return cls;
}

void Archive::SerializeClass(const RuntimeClass* pClassRef) {
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// created is set for a new object only; for one read before, object points to it without
// ownership, and for null both stay empty.
Archive::ReadReference Archive::ReadObjectReference(const RuntimeClass* pClassRefRequested) {
    int schema;
    uint32_t obTag = 0;
    const RuntimeClass* cls = ReadClassTag(pClassRefRequested, &schema, &obTag);
    ReadReference result;
    if (!cls) {
        if (obTag == wNullTag) return result;
        if (obTag >= m_loadArray.size()) Throw(ArchiveException::badIndex);
        const LoadEntry& e = m_loadArray[obTag];
        // Rejects a number that belongs to a class entry, and an object whose Serialize raised.
        if (e.isClass || !e.usable) Throw(ArchiveException::badIndex);
        if (pClassRefRequested && !e.cls->IsDerivedFrom(pClassRefRequested))
            Throw(ArchiveException::badClass);
        result.object = e.object;
        return result;
    }

    result.created = cls->CreateObject();
    if (!result.created) Throw(ArchiveException::badClass);
    result.object = result.created.get();
    // Numbered before its body, as the writer did.
    NextIndex();
    // Kept as an index, not a reference: nested reads inside Serialize append to m_loadArray and
    // may move its storage.
    size_t at = m_loadArray.size();
    m_loadArray.push_back(LoadEntry{cls, result.object, false, true});

    // Serialize may read further objects, each with its own schema, so the outer one is put back
    // on both ways out.
    int saved = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        result.object->Serialize(*this);
    } catch (...) {
        // The object dies with this exception; later references must not reach it.
        m_loadArray[at].usable = false;
        m_loadArray[at].object = nullptr;
        m_nObjectSchema = saved;
        throw;
    }
    m_nObjectSchema = saved;
    return result;
}

std::unique_ptr<Object> Archive::ReadObject(const RuntimeClass* pClassRefRequested) {
    ReadReference r = ReadObjectReference(pClassRefRequested);
    // Null passes and yields an empty pointer; an object without created already has an owner.
    if (r.object && !r.created) Throw(ArchiveException::badIndex);
    return std::move(r.created);
}

}  // namespace platform::archive
