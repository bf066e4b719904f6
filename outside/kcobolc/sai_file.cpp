// The .sai binary format: a header and checked sections of records.
#include "outside/kcobolc/sai_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <sstream>

#include "outside/kcobolc/crc32.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"

namespace outside::kcobolc {

namespace {

// Stores the facts gathered about a COBOL source, held in one SaiData, as a compact binary file,
// reads such a file back and prints it as text. Sections and Fields describe the layout once, and
// three visitors walk them: Out writes, In reads and Dumper prints, so a change there reaches all
// three. Writing goes through EncodeInto, either to memory or to a temporary file that then takes
// the target's place. Decode works in stages, each relying on the one before: header, section
// lengths and checks, fields, indexes, and last the translation of older codes.
constexpr char kMagic[4] = {'K', 'S', 'A', 'I'};
// 64 MiB. In refuses a string with a longer stated length, even where the section has that many
// bytes.
constexpr uint32_t kMaxString = 64u * 1024 * 1024;

// Marks that no section is open. It is the largest 64-bit value, so no real offset in a file of
// this format equals it.
constexpr uint64_t kNoCheck = ~uint64_t{0};

// Little-endian, as every number of the format.
void PutU32(char* p, uint32_t v) {
    // The lowest byte goes first whatever the byte order of the machine: 0x00012345 is stored as
    // 45 23 01 00.
    p[0] = static_cast<char>(v & 0xFF), p[1] = static_cast<char>((v >> 8) & 0xFF);
    p[2] = static_cast<char>((v >> 16) & 0xFF), p[3] = static_cast<char>(v >> 24);
}

// The bytes written so far: n of them at b, room for cap (never cleared
// ahead: each byte is touched once, when it is written). With a file (fd),
// a full buffer goes to the file and is used again, so that a large .sai
// takes no memory of its size: flushed bytes are before b, and the check of
// the open section covers those of its bytes already gone. In a block
// (kept for the next encoding), the pages of an estimate that is too large
// are never touched.
struct Out {
    // Owned by this object and released by the destructor, which is why copying is deleted.
    char* b = nullptr;
    size_t n = 0, cap = 0;
    // Borrowed: the destructor neither closes it nor writes out what is still buffered, so the
    // user of a file must call flush() before closing it. While it is -1 the whole output stays in
    // the buffer.
    int fd = -1;
    // Says which allocator b comes from. It has to be set before the first reserve() and left
    // alone afterwards, since reserve() and the destructor release b according to it.
    bool block = false;
    uint64_t flushed = 0;
    bool failed = false;            // a write to the file failed
    uint64_t checkFrom = kNoCheck;  // where the open section's checked bytes start
    uint32_t check = 0;             // their CRC register, over the bytes flushed
    Out() = default;
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;
    ~Out() {
        if (block)
            FreeBlock(b, cap);
        else
            std::free(b);
    }
    // The offset the next byte will have in the finished output, wherever the earlier bytes are
    // now. Offsets kept for patch() and checkFrom are counted this way, so a flush does not upset
    // them.
    uint64_t size() const { return flushed + n; }
    // Takes the buffered bytes of the open section into its check first, because the buffer is
    // reused afterwards and they could not be read again.
    void flush() {
        if (checkFrom != kNoCheck) {
            // The section may have begun in the middle of this buffer. With flushed at 1000 and
            // checkFrom at 1040, the first 40 bytes belong to what came before and are left out of
            // the check.
            const size_t from = checkFrom > flushed ? static_cast<size_t>(checkFrom - flushed) : 0;
            check = Crc32Update(check, b + from, n - from);
        }
        // write() may take fewer bytes than it was given, so the loop goes on from where it
        // stopped. An interrupted call is repeated; a result of 0 counts as a failure, as the loop
        // could otherwise run forever.
        for (size_t at = 0; at < n && !failed;) {
            const ssize_t k = ::write(fd, b + at, n - at);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) failed = true;
            at += k > 0 ? static_cast<size_t>(k) : 0;
        }
        // Counted even after a failed write. Offsets stay consistent and the encoding runs on to
        // its end, where the writer looks at failed once instead of after each field.
        flushed += n;
        n = 0;
    }
    void beginCheck() {
        checkFrom = size();
        // The usual CRC-32 start value; endCheck() inverts the register at the end. The result has
        // to equal what Crc32() gives for the whole payload in one call, since Decode compares the
        // two.
        check = 0xFFFFFFFFu;
    }
    uint32_t endCheck() {
        // The register already holds the flushed part of the section, so just the bytes still in
        // the buffer are added here.
        const size_t from = checkFrom > flushed ? static_cast<size_t>(checkFrom - flushed) : 0;
        checkFrom = kNoCheck;
        return Crc32Update(check, b + from, n - from) ^ 0xFFFFFFFFu;
    }
    // Overwrites bytes written before: in the buffer, or in the file.
    void patch(uint64_t at, const char* p, size_t k) {
        // The range may lie across the boundary between file and buffer. With flushed at 100,
        // patching 8 bytes at 96 writes 4 to the file and copies the other 4 to the start of the
        // buffer. pwrite() leaves the file position alone, so later flushes still append.
        if (at < flushed) {
            const size_t gone = static_cast<size_t>(std::min<uint64_t>(k, flushed - at));
            if (!failed && ::pwrite(fd, p, gone, static_cast<off_t>(at)) != static_cast<ssize_t>(gone))
                failed = true;
            at += gone, p += gone, k -= gone;
        }
        if (k) std::memcpy(b + (at - flushed), p, k);
    }
    // Makes the capacity at least k and keeps the n bytes written. It may move the buffer, so
    // pointers obtained from room() before it are no longer valid.
    void reserve(size_t k) {
        if (k <= cap) return;
        if (block) {
            char* q = static_cast<char*>(AllocateBlock(k));
            // Copies the bytes in use, not the capacity, so the untouched pages of the old block
            // stay untouched.
            if (n) std::memcpy(q, b, n);
            if (b) FreeBlock(b, cap);
            b = q;
            cap = k;
            return;
        }
        char* q = static_cast<char*>(std::realloc(b, k));
        // A failed realloc() leaves the old buffer in place. As b is not yet overwritten, the
        // destructor can still release it.
        if (!q) throw std::bad_alloc();
        b = q;
        cap = k;
    }
    // Claims k bytes and returns where they start. The caller must fill them all, and before the
    // next call, which may flush or move the buffer.
    [[gnu::always_inline]] char* room(size_t k) {
        if (n + k > cap) [[unlikely]]
            grow(k);
        char* at = b + n;
        n += k;
        return at;
    }
    [[gnu::noinline]] void grow(size_t k) {
        // With a file, emptying the buffer usually makes enough room. It grows further on just
        // when a single piece, such as a long string, is larger than the whole buffer.
        if (fd >= 0 && n > 0) {
            flush();
            if (n + k <= cap) return;
        }
        // Doubling keeps the number of moves low, and the second term covers one large piece. With
        // cap 8192 and n 8000, a request for 500 gives 16384, while one for 20000 gives 32096.
        reserve(std::max(cap * 2, n + k + 4096));
    }
    [[gnu::always_inline]] void u8(uint8_t v) { *room(1) = static_cast<char>(v); }
    [[gnu::always_inline]] void u16(uint16_t v) {
        char* p = room(2);
        p[0] = static_cast<char>(v & 0xFF), p[1] = static_cast<char>(v >> 8);
    }
    [[gnu::always_inline]] void u32(uint32_t v) { PutU32(room(4), v); }
    void bytes(const char* p, size_t k) {
        if (k) std::memcpy(room(k), p, k);
    }
    // Written inline: a field costs a few instructions, a call as many again.
    [[gnu::always_inline]] void operator()(const char*, uint8_t& v) { u8(v); }
    [[gnu::always_inline]] void operator()(const char*, bool& v) { u8(v ? 1 : 0); }
    [[gnu::always_inline]] void operator()(const char*, uint16_t& v) { u16(v); }
    [[gnu::always_inline]] void operator()(const char*, int16_t& v) { u16(static_cast<uint16_t>(v)); }
    [[gnu::always_inline]] void operator()(const char*, uint32_t& v) { u32(v); }
    [[gnu::always_inline]] void operator()(const char*, int32_t& v) { u32(static_cast<uint32_t>(v)); }
    // Length and text are claimed in one step, so the capacity is tested once for both. The text
    // follows its 32-bit length with no ending zero byte.
    [[gnu::always_inline]] void operator()(const char*, std::string& s) {
        char* p = room(4 + s.size());
        PutU32(p, static_cast<uint32_t>(s.size()));
        if (!s.empty()) std::memcpy(p + 4, s.data(), s.size());
    }
    [[gnu::always_inline]] void operator()(const char*, SaiPlace& p) {
        char* q = room(8);
        PutU32(q, p.copy);
        PutU32(q + 4, p.line);
    }
    void operator()(const char* n, std::vector<std::string>& v) {
        u32(static_cast<uint32_t>(v.size()));
        for (auto& s : v) (*this)(n, s);
    }
    void operator()(const char* n, std::vector<int32_t>& v) {
        u32(static_cast<uint32_t>(v.size()));
        for (auto& x : v) (*this)(n, x);
    }
    // Takes vectors of records and hands each element to its Fields overload. Vectors of strings
    // and of int32_t go to the plain overloads above, which C++ prefers to a template.
    template <class T, class A>
    void operator()(const char* n, std::vector<T, A>& v);
    uint16_t version = SaiFileIO::kVersion;  // of the file being written
    // A field added in a later version: left out of an older file.
    template <class T>
    void since(uint16_t first, const char* n, T& v) {
        // Nothing in the bytes marks a field as left out; the reader knows it from the version
        // alone. The number given here must therefore stay the same once files of that version
        // exist.
        if (version >= first) (*this)(n, v);
    }
};

// Reads fields from a range of bytes it does not own, which must outlive it. A failure is
// remembered in ok, and later reads then give 0 or nothing, so callers may read many fields and
// test ok once at the end.
struct In {
    const char* p;
    size_t n, pos = 0;
    uint16_t version = SaiFileIO::kVersion;  // of the file being read
    bool ok = true;
    bool need(size_t k) {
        // Compares with what is left rather than adding k to pos, which could overflow. pos moves
        // on after a successful test, so it stays at or below n and the subtraction cannot wrap.
        if (!ok || n - pos < k) ok = false;
        return ok;
    }
    uint8_t u8() { return need(1) ? static_cast<uint8_t>(p[pos++]) : 0; }
    uint16_t u16() {
        // The two bytes are read in separate statements, because C++ does not fix which operand of
        // | is evaluated first. u32() does the same with its halves.
        uint16_t a = u8();
        return static_cast<uint16_t>(a | (u8() << 8));
    }
    uint32_t u32() {
        uint32_t a = u16();
        return a | (static_cast<uint32_t>(u16()) << 16);
    }
    void operator()(const char*, uint8_t& v) { v = u8(); }
    void operator()(const char*, bool& v) {
        uint8_t b = u8();
        // The writer stores 0 or 1, so another value means the bytes are not what the layout
        // expects here.
        if (b > 1) ok = false;
        v = b != 0;
    }
    void operator()(const char*, uint16_t& v) { v = u16(); }
    void operator()(const char*, int16_t& v) { v = static_cast<int16_t>(u16()); }
    void operator()(const char*, uint32_t& v) { v = u32(); }
    void operator()(const char*, int32_t& v) { v = static_cast<int32_t>(u32()); }
    void operator()(const char*, std::string& s) {
        uint32_t len = u32();
        // The length is tested before the string is allocated, so a damaged one cannot ask for
        // more memory than the section has bytes.
        if (len > kMaxString || !need(len)) {
            ok = false;
            return;
        }
        s.assign(p + pos, len);
        pos += len;
    }
    void operator()(const char* n, SaiPlace& pl) {
        (*this)(n, pl.copy);
        (*this)(n, pl.line);
    }
    void operator()(const char* n, std::vector<std::string>& v) {
        uint32_t c = u32();
        // Each string takes at least the 4 bytes of its length, so a larger count cannot be true.
        // With 10 bytes left, at most 2 strings fit; the test comes before resize() so that a
        // wrong count allocates nothing.
        if (c > n_left() / 4) {
            ok = false;
            return;
        }
        v.resize(c);
        for (auto& s : v) (*this)(n, s);
    }
    void operator()(const char* n, std::vector<int32_t>& v) {
        uint32_t c = u32();
        // The bound is exact here: each number takes 4 bytes.
        if (c > n_left() / 4) {
            ok = false;
            return;
        }
        v.resize(c);
        for (auto& x : v) (*this)(n, x);
    }
    // A function of its own because the visitor overloads have a parameter n, the field's name,
    // which hides the member n.
    size_t n_left() const { return n - pos; }
    template <class T, class A>
    void operator()(const char* n, std::vector<T, A>& v);
    // A field an older file does not hold keeps its default.
    template <class T>
    void since(uint16_t first, const char* n, T& v) {
        // Must be the same test as in Out::since. If the two differed, the fields after this one
        // would be read from the wrong place.
        if (version >= first) (*this)(n, v);
    }
};

// Prints fields as name=value. first tells whether a space is due before the next field, and depth
// whether a vector of records is a section's own list or one nested in a record.
struct Dumper {
    std::ostringstream& o;
    bool first = true;
    int depth = 0;
    void sep(const char* n) {
        o << (first ? "" : " ") << n << '=';
        first = false;
    }
    void operator()(const char* n, uint8_t& v) {
        sep(n);
        // The severity is a letter kept in a byte ('W', 'E' or 'S'), so it is printed as a
        // character. Other bytes are widened first, as a stream would print them as characters
        // too.
        if (std::strcmp(n, "severity") == 0)
            o << static_cast<char>(v);
        else
            o << static_cast<unsigned>(v);
    }
    void operator()(const char* n, bool& v) { sep(n), o << (v ? 1 : 0); }
    void operator()(const char* n, uint16_t& v) { sep(n), o << v; }
    void operator()(const char* n, int16_t& v) { sep(n), o << v; }
    void operator()(const char* n, uint32_t& v) {
        sep(n);
        // The clause words are sets of bits, which read better in hexadecimal. The prefix matches
        // both clauses1 and clauses2.
        if (std::strncmp(n, "clauses", 7) == 0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "0x%x", v);
            o << buf;
        } else {
            o << v;
        }
    }
    void operator()(const char* n, int32_t& v) { sep(n), o << v; }
    void operator()(const char* n, std::string& s) { sep(n), o << '"' << s << '"'; }
    void operator()(const char* n, SaiPlace& p) {
        sep(n);
        o << p.copy << ':' << p.line;
    }
    void operator()(const char* n, std::vector<std::string>& v) {
        sep(n);
        o << '[';
        for (size_t i = 0; i < v.size(); ++i) o << (i ? "," : "") << v[i];
        o << ']';
    }
    void operator()(const char* n, std::vector<int32_t>& v) {
        sep(n);
        o << '[';
        for (size_t i = 0; i < v.size(); ++i) o << (i ? "," : "") << v[i];
        o << ']';
    }
    template <class T, class A>
    void operator()(const char* n, std::vector<T, A>& v);
    template <class T>
    void since(uint16_t, const char* n, T& v) {
        (*this)(n, v);
    }
};

// The Fields overloads are the layout of the records: the order of the calls is the order of the
// bytes, and the comma operator guarantees it runs from left to right. Names appear in the dump
// and are not stored, so renaming one leaves files readable, while moving, retyping or removing a
// field does not. A new field goes in through since() together with a higher version.
template <class A>
void Fields(A& a, SaiParam& p) {
    a("mode", p.mode), a("literal", p.literal), a("text", p.text), a("item", p.item);
}
template <class A>
void Fields(A& a, SaiKey& k) {
    // The references run parallel to the item names. Files before version 6 lack them and leave
    // the list empty, which Validate accepts.
    a("kind", k.kind), a("dup", k.duplicates), a("items", k.items), a.since(6, "refs", k.itemRefs);
}
template <class A>
void Fields(A& a, SaiLiteral& l) {
    a("flags", l.flags), a("rel", l.relation), a("text", l.text);
}
template <class A>
void Fields(A& a, SaiCopy& c) {
    a("at", c.place), a("kind", c.kind), a("suppress", c.suppress), a("found", c.found),
        a("name", c.textName), a("library", c.library), a("path", c.path), a("replacing", c.replacing);
}
template <class A>
void Fields(A& a, SaiUnit& u) {
    a("at", u.place), a("kind", u.kind), a("level", u.level), a("flags", u.flags), a("property", u.property),
        a("parent", u.parent), a("name", u.name), a("as", u.externalName), a("inherits", u.inherits),
        a("end", u.hasEnd), a.since(2, "link", u.linkage);
}
template <class A>
void Fields(A& a, SaiProcHeader& h) {
    a("at", h.place), a("unit", h.unit), a("params", h.params);
}
template <class A>
void Fields(A& a, SaiEntry& e) {
    a("at", e.place), a("unit", e.unit), a("name", e.name), a("params", e.params),
        a.since(2, "link", e.linkage);
}
template <class A>
void Fields(A& a, SaiFile& f) {
    a("at", f.place), a("fd", f.fdPlace), a("unit", f.unit), a("kind", f.kind), a("org", f.organization),
        a("access", f.access), a("recfmt", f.recordFormat), a("optional", f.optional),
        a("external", f.external), a("global", f.global), a("open", f.openModes), a("name", f.name),
        a("assign", f.assignText), a("assignKind", f.assignKind), a("symdest", f.symbolicDestination),
        a("format", f.format), a("status", f.fileStatus), a("advancing", f.lineAdvancing), a("keys", f.keys),
        a("block", f.blockLength), a("recmin", f.recordMin), a("recmax", f.recordMax);
}
template <class A>
void Fields(A& a, SaiItem& i) {
    // The bit offset came with version 5 and stands in the middle of the record. That works
    // because reader and writer both skip it at this same point for older versions.
    a("at", i.place), a("unit", i.unit), a("parent", i.parent), a("file", i.file),
        a("redefines", i.redefines), a("renames", i.renames), a("thru", i.renamesThru),
        a("section", i.section), a("level", i.level), a("usage", i.usage), a("dtype", i.dataType),
        a("attr", i.attributes), a("key", i.keyType), a("filler", i.filler), a("signed", i.isSigned),
        a("digits", i.digits), a("scale", i.scale), a("clauses1", i.clauses1), a("clauses2", i.clauses2),
        a("offset", i.offset), a.since(5, "bit", i.offsetBit), a("length", i.length),
        a("occmin", i.occursMin), a("occmax", i.occursMax), a("prline", i.printLine),
        a("prcol", i.printColumn), a("name", i.name), a("pic", i.picture), a("depending", i.dependingOn),
        a("indexed", i.indexedBy), a("asc", i.ascendingKeys), a("desc", i.descendingKeys),
        a("based", i.basedOn), a("type", i.typeName), a("chartype", i.characterType),
        a("class", i.objectClass), a("values", i.values);
}
template <class A>
void Fields(A& a, SaiLabel& l) {
    a("at", l.place), a("unit", l.unit), a("section", l.section), a("kind", l.kind),
        a("decl", l.declaratives), a("name", l.name);
}
template <class A>
void Fields(A& a, SaiPerform& p) {
    a("at", p.place), a("unit", p.unit), a("from", p.from), a("kind", p.kind), a("target", p.target),
        a("thru", p.thru), a("targetName", p.targetName), a("thruName", p.thruName);
}
template <class A>
void Fields(A& a, SaiCall& c) {
    a("at", c.place), a("unit", c.unit), a("label", c.label), a("kind", c.kind), a("name", c.name),
        a("params", c.params), a.since(2, "link", c.linkage);
}
template <class A>
void Fields(A& a, SaiInvoke& v) {
    a("at", v.place), a("unit", v.unit), a("label", v.label), a("object", v.object), a("method", v.method),
        a("literal", v.methodLiteral), a("params", v.params);
}
template <class A>
void Fields(A& a, SaiClassRef& r) {
    a("at", r.place), a("unit", r.unit), a("how", r.how), a("name", r.name), a("as", r.externalName);
}
template <class A>
void Fields(A& a, SaiDiagnostic& d) {
    a("at", d.place), a("severity", d.severity), a("message", d.message);
}
template <class A>
void Fields(A& a, SaiUse& u) {
    a("at", u.place), a("unit", u.unit), a("file", u.isFile), a("target", u.target), a("kind", u.kind);
}

// The count goes first, then the records one after another without lengths of their own, so a
// reader has to know every field of a record to find the next.
template <class T, class A>
void Out::operator()(const char*, std::vector<T, A>& v) {
    u32(static_cast<uint32_t>(v.size()));
    for (auto& x : v) Fields(*this, x);
}
// Reads the count, then that many records, and stops at the first one that fails. A count that
// could not be read comes back as 0 and leaves the vector empty with ok already false.
template <class T, class A>
void In::operator()(const char*, std::vector<T, A>& v) {
    uint32_t c = u32();
    if (c > n_left()) {  // every record takes at least one byte
        ok = false;
        return;
    }
    v.clear();
    v.reserve(c);
    for (uint32_t i = 0; i < c && ok; ++i) {
        // The record starts with its default values, which is what fields skipped by since() keep.
        v.emplace_back();
        Fields(*this, v.back());
    }
}
template <class T, class A>
void Dumper::operator()(const char* n, std::vector<T, A>& v) {
    // At depth 0 the vector is the section's list, one record a line. Depth is raised while its
    // records are printed, so a list inside one, such as a call's params, comes out on the same
    // line as {...; ...}.
    if (depth == 0) {
        // A section's records, one a line.
        ++depth;
        for (size_t i = 0; i < v.size(); ++i) {
            o << "  [" << i << "] ";
            first = true;
            Fields(*this, v[i]);
            o << '\n';
        }
        --depth;
        first = true;
        return;
    }
    sep(n);
    o << '{';
    for (size_t i = 0; i < v.size(); ++i) {
        o << (i ? "; " : "");
        first = true;
        Fields(*this, v[i]);
    }
    o << '}';
    // The last record printed may have had no fields and left first true; the field after the
    // closing brace still needs its space.
    first = false;
}

// The sections in file order.
template <class A>
void Sections(A& a, SaiData& d) {
    // Each body is a generic lambda, so the same lines serve whichever visitor the section handler
    // passes in. Tags must be exactly 4 characters, as the writer copies 4 bytes and the reader
    // looks sections up by them.
    a("SRCE", [&](auto& x) {
        x("source", d.sourcePath), x("format", d.sourceFormat), x("copyFormat", d.copyFormat),
            x("encode", d.encode), x("lines", d.sourceLines);
    });
    a("COPY", [&](auto& x) { x("copies", d.copies); });
    a("UNIT", [&](auto& x) { x("units", d.units); });
    a("PHDR", [&](auto& x) { x("headers", d.procHeaders); });
    a("ENTR", [&](auto& x) { x("entries", d.entries); });
    a("FILE", [&](auto& x) { x("files", d.files); });
    a("ITEM", [&](auto& x) { x("items", d.items); });
    a("LABL", [&](auto& x) { x("labels", d.labels); });
    a("PERF", [&](auto& x) { x("performs", d.performs); });
    a("CALL", [&](auto& x) { x("calls", d.calls); });
    a("INVK", [&](auto& x) { x("invokes", d.invokes); });
    a("CREF", [&](auto& x) { x("classRefs", d.classRefs); });
    a("USES", [&](auto& x) { x("uses", d.uses); });
    // Files of versions 1 and 2 have no such section; for them the reader leaves the diagnostics
    // empty instead of reporting a missing section.
    a(
        "DIAG", [&](auto& x) { x("diagnostics", d.diagnostics); }, 3);
}

// Every index a record holds must name an existing record (or be -1).
bool Validate(const SaiData& d, std::string& err) {
    // -1 stands for no record. With 3 units, -1 to 2 pass and 3 or -2 fail; the sign is tested
    // before the cast, which would turn a negative value into a huge one.
    auto ok = [](int32_t v, size_t n) { return v >= -1 && (v < 0 || static_cast<size_t>(v) < n); };
    const size_t U = d.units.size(), I = d.items.size(), F = d.files.size(), L = d.labels.size();
    // Copy numbers start at 1, with 0 for the source itself, so the number of copies is itself a
    // valid value: with 3 copies, 0 to 3 pass.
    auto place = [&](const SaiPlace& p) { return p.copy <= d.copies.size(); };
    // Records of a version 1 file have no linkage and keep the default, so that default has to lie
    // in this range too or those files would be refused.
    auto linkage = [](uint8_t v) { return v >= 1 && v <= 4; };
    for (const auto& c : d.copies)
        if (!place(c.place) || c.kind < 1 || c.kind > 5) return err = "bad copy record", false;
    for (const auto& u : d.units)
        if (!ok(u.parent, U) || !place(u.place) || u.kind < 1 || u.kind > 5 || !linkage(u.linkage))
            return err = "bad unit record", false;
    for (const auto& i : d.items)
        if (!ok(i.unit, U) || !ok(i.parent, I) || !ok(i.file, F) || !ok(i.redefines, I) ||
            !ok(i.renames, I) || !ok(i.renamesThru, I) || !place(i.place) || i.offsetBit > 7)
            return err = "bad data item record", false;
    auto keys = [&](const std::vector<SaiKey>& v) {
        for (const auto& k : v) {
            // References are either absent altogether or one for each key item, so that both lists
            // can be walked with the same index.
            if (!k.itemRefs.empty() && k.itemRefs.size() != k.items.size()) return false;
            for (int32_t r : k.itemRefs)
                if (!ok(r, I)) return false;
        }
        return true;
    };
    for (const auto& f : d.files)
        if (!ok(f.unit, U) || !place(f.place) || !keys(f.keys)) return err = "bad file record", false;
    for (const auto& l : d.labels)
        if (!ok(l.unit, U) || !ok(l.section, L) || !place(l.place)) return err = "bad label record", false;
    for (const auto& p : d.performs)
        if (!ok(p.unit, U) || !ok(p.from, L) || !ok(p.target, L) || !ok(p.thru, L) || !place(p.place))
            return err = "bad perform record", false;
    auto params = [&](const std::vector<SaiParam>& v) {
        for (const auto& p : v)
            if (!ok(p.item, I)) return false;
        return true;
    };
    for (const auto& c : d.calls)
        if (!ok(c.unit, U) || !ok(c.label, L) || !params(c.params) || !place(c.place) || !linkage(c.linkage))
            return err = "bad call record", false;
    for (const auto& v : d.invokes)
        if (!ok(v.unit, U) || !ok(v.label, L) || !params(v.params) || !place(v.place))
            return err = "bad invoke record", false;
    for (const auto& e : d.entries)
        if (!ok(e.unit, U) || !params(e.params) || !place(e.place) || !linkage(e.linkage))
            return err = "bad entry record", false;
    for (const auto& h : d.procHeaders)
        if (!ok(h.unit, U) || !params(h.params)) return err = "bad procedure header record", false;
    for (const auto& r : d.classRefs)
        if (!ok(r.unit, U) || !place(r.place)) return err = "bad class reference record", false;
    // The target is an index into the files or into the items, depending on isFile. Unlike other
    // indexes it may not be -1: a use without a target has no meaning here.
    for (const auto& u : d.uses)
        if (!ok(u.unit, U) || !ok(u.target, u.isFile ? F : I) || u.target < 0 || !place(u.place))
            return err = "bad use record", false;
    for (const auto& g : d.diagnostics)
        if (!place(g.place) || (g.severity != 'W' && g.severity != 'E' && g.severity != 'S'))
            return err = "bad diagnostic record", false;
    return true;
}

// Writes one section as its tag, length, check and payload. The length is not known until the body
// has been written, so zeros hold its place and are patched afterwards, possibly in a part already
// flushed to the file.
struct SectionWriter {
    Out& file;
    uint32_t count = 0;
    // since: the first version that holds the section.
    template <class F>
    void operator()(const char* tag, F body, uint16_t since = 1) {
        // Returns before count is raised, so that the header states the sections really written.
        if (file.version < since) return;
        file.bytes(tag, 4);
        const uint64_t head = file.size();
        file.u32(0);  // length and check, filled in below
        file.u32(0);
        // Begun after the two placeholders, so the check covers the payload alone and filling them
        // in later does not change it.
        file.beginCheck();
        body(file);
        // head is where the length stands, and the payload starts 8 bytes after it. With head at
        // 20 and the output now at 128, the length is 100.
        const uint64_t len = file.size() - (head + 8);
        const uint32_t crc = file.endCheck();
        char patch[8];
        PutU32(patch, static_cast<uint32_t>(len));
        PutU32(patch + 4, crc);
        file.patch(head, patch, 8);
        ++count;
    }
};

// Finds each section by its tag, so the order in the file does not matter for reading. A tag
// nobody asks for is passed over without an error.
struct SectionReader {
    const std::map<std::string, std::string>& payloads;
    std::string& err;
    uint16_t version;
    template <class F>
    void operator()(const char* tag, F body, uint16_t since = 1) {
        // After the first error the remaining sections are skipped, so the message names the
        // section that failed first.
        if (!err.empty() || version < since) return;
        auto it = payloads.find(tag);
        if (it == payloads.end()) {
            err = std::string("section ") + tag + " is missing";
            return;
        }
        In in{it->second.data(), it->second.size()};
        in.version = version;
        body(in);
        // The fields must use up the payload exactly. Bytes left over mean that the layout and the
        // file disagree, even if each single read succeeded.
        if (!in.ok || in.pos != in.n) err = std::string("section ") + tag + " is malformed";
    }
};

struct SectionDumper {
    std::ostringstream& o;
    template <class F>
    void operator()(const char* tag, F body, uint16_t since = 1) {
        (void)since;
        // A new visitor for each section, so that first and depth start afresh.
        Dumper d{o};
        o << '[' << tag << "]\n";
        // This section is a single set of fields and not a list of records, so its indent and line
        // end are written here. Depth 1 makes it count as being inside a record.
        if (std::strcmp(tag, "SRCE") == 0) {
            o << "  ";
            d.depth = 1;
            body(d);
            o << '\n';
        } else {
            body(d);
        }
    }
};

// Magic 4, version 2, flags 2, section count 4 and total length 4 bytes.
constexpr size_t kHeaderSize = 16;

// Files before version 4 hold codes of their own; they are read in the
// codes of the analysis library's header. Their USAGE codes folded the
// spellings: BINARY, COMP and COMP-4 read as BINARY, PACKED-DECIMAL and
// COMP-3 as PACKED-DECIMAL.
void UpgradeCodes(SaiData& d) {
    // Reference formats were 1 fixed, 2 variable, 3 free.
    for (uint8_t* format : {&d.sourceFormat, &d.copyFormat})
        *format = static_cast<uint8_t>(*format == 2   ? KTA_SRF_VARIABLE
                                       : *format == 3 ? KTA_SRF_FREE
                                                      : KTA_SRF_FIXED);
    // Indexed by the old code, so the order of the entries is fixed. The elements are single
    // bytes, which lets sizeof serve as their number in the bound test below.
    static const uint8_t kUsage[] = {
        KTA_USAGE_DISPLAY,    KTA_USAGE_DISPLAY,     KTA_USAGE_BINARY,     KTA_USAGE_PACKED,
        KTA_USAGE_COMP1,      KTA_USAGE_COMP2,       KTA_USAGE_COMP5,      KTA_USAGE_INDEX,
        KTA_USAGE_POINTER,    KTA_USAGE_PROCPOINTER, KTA_USAGE_NATIONAL,   KTA_USAGE_DISPLAY1,
        KTA_USAGE_BINARYCHAR, KTA_USAGE_BINARYSHORT, KTA_USAGE_BINARYLONG, KTA_USAGE_BINARYDOUBLE,
        KTA_USAGE_FLOATSHORT, KTA_USAGE_OBJECT,      KTA_USAGE_FLOATLONG,  KTA_USAGE_FUNCPOINTER};
    for (auto& u : d.units) {
        // Flags of the other kinds of unit are kept as they were read.
        if (u.kind != static_cast<uint8_t>(UnitKind::Program)) continue;
        const uint8_t old = u.flags;
        u.flags = static_cast<uint8_t>(((old & 0x01) ? kUnitCommon : 0) | ((old & 0x02) ? kUnitInitial : 0) |
                                       ((old & 0x04) ? kUnitRecursive : 0));
    }
    for (auto& f : d.files) {
        const uint16_t old = f.openModes;
        f.openModes = static_cast<uint16_t>(((old & 1) ? kOpenInput : 0) | ((old & 2) ? kOpenOutput : 0) |
                                            ((old & 4) ? kOpenIO : 0) | ((old & 8) ? kOpenExtend : 0));
        switch (f.recordFormat) {
            case 1: f.recordFormat = static_cast<uint8_t>(RecordFormat::Fixed); break;
            // Two old codes become the same present one, so the difference between them is lost.
            case 2:
            case 4: f.recordFormat = static_cast<uint8_t>(RecordFormat::Variable); break;
            case 3: f.recordFormat = static_cast<uint8_t>(RecordFormat::U); break;
            default: f.recordFormat = static_cast<uint8_t>(RecordFormat::None); break;
        }
    }
    for (auto& i : d.items) {
        // Has to come before the data type, which is chosen by the new usage code. An old code
        // outside the table becomes DISPLAY.
        i.usage = i.usage < sizeof kUsage ? kUsage[i.usage] : KTA_USAGE_DISPLAY;
        DataType type;
        switch (i.dataType) {
            case 1: type = i.usage == KTA_USAGE_NATIONAL ? DataType::NationalGroup : DataType::Group; break;
            case 2: type = DataType::Alphabetic; break;
            case 4:
                // One old code covered the numeric types, and the usage now tells them apart: old
                // usage 3 has just become PACKED and gives Packed, while old usage 6 becomes COMP5
                // and gives Binary.
                type = i.usage == KTA_USAGE_DISPLAY    ? DataType::Numeric
                       : i.usage == KTA_USAGE_NATIONAL ? DataType::NumericNational
                       : i.usage == KTA_USAGE_PACKED   ? DataType::Packed
                                                       : DataType::Binary;
                break;
            case 5: type = DataType::NumericEdited; break;
            case 6: type = DataType::AlnumEdited; break;
            case 7:
            case 9: type = DataType::National; break;
            case 8: type = DataType::NationalEdited; break;
            case 10: type = DataType::Pointer; break;
            case 11: type = DataType::Object; break;
            case 12: type = DataType::Index; break;
            case 13: type = DataType::Float; break;
            default: type = DataType::Alphanumeric; break;
        }
        i.dataType = static_cast<uint8_t>(type);
        // Just these two bits are carried over from the old attributes; Type and Typedef are
        // worked out again from the clause bits.
        i.attributes &= attr::Global | attr::External;
        if (i.clauses2 & clause::Type) i.attributes |= attr::Type;
        if (i.clauses2 & clause::Typedef) i.attributes |= attr::Typedef;
    }
}

}  // namespace

namespace {

// 1 MiB, the starting size of the buffer when writing to a file.
constexpr size_t kFileBuffer = size_t{1} << 20;

void EncodeInto(const SaiData& dataIn, Out& file) {
    // The visitors take their fields by reference; writing changes none of them.
    SaiData& d = const_cast<SaiData&>(dataIn);
    // A file needs just the fixed buffer, as it is flushed when full. In memory the size is
    // estimated from the lists: 1000 items, 100 labels and no uses give 2 * (4096 + 200000 + 6400)
    // = 420992 bytes. A low estimate costs a move, not correctness.
    if (file.fd >= 0)
        file.reserve(kFileBuffer);
    else
        file.reserve(2 * (4096 + d.items.size() * 200 + d.uses.size() * 24 + d.labels.size() * 64));
    file.bytes(kMagic, 4);
    file.u16(file.version);
    file.u16(0);
    file.u32(0);  // section count
    file.u32(0);  // total length
    SectionWriter w{file};
    Sections(w, d);
    // The count and total length stand together at offset 8 and are known once the sections are
    // written. The CRCs do not cover the header; Decode compares the total with the real size
    // instead.
    char patch[8];
    PutU32(patch, w.count);
    PutU32(patch + 4, static_cast<uint32_t>(file.size()));
    file.patch(8, patch, 8);
}

}  // namespace

std::string SaiFileIO::Encode(const SaiData& data) {
    return Encode(data, kVersion);
}

std::string SaiFileIO::Encode(const SaiData& data, uint16_t version) {
    Out file;
    file.block = true;
    // A version outside the supported range is moved to its nearer end, so Decode accepts the
    // version number of whatever is written.
    file.version = std::clamp(version, kOldestVersion, kVersion);
    EncodeInto(data, file);
    // Without a file nothing is flushed, so the buffer holds the whole output from its first byte.
    return std::string(file.b, file.n);
}

// On failure error says why and data is left at its defaults; what it held before is lost in
// either case.
bool SaiFileIO::Decode(const std::string& bytes, SaiData& data, std::string& error) {
    data = SaiData{};
    error.clear();
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a .sai file";
        return false;
    }
    In h{bytes.data(), bytes.size()};
    h.pos = 4;
    uint16_t version = h.u16();
    uint16_t flags = h.u16();
    uint32_t count = h.u32();
    uint32_t total = h.u32();
    // Tested before the flags and the length, so a file of an unsupported version is reported as
    // that rather than as damaged.
    if (version < kOldestVersion || version > kVersion) {
        error = "unsupported .sai version " + std::to_string(version);
        return false;
    }
    if (flags != 0) {
        error = "unknown .sai flags";
        return false;
    }
    // This separates a cut-off file from one with extra bytes before a section is looked at.
    if (total != bytes.size()) {
        error = total > bytes.size() ? "the .sai file is truncated" : "the .sai file has trailing bytes";
        return false;
    }
    std::map<std::string, std::string> payloads;
    for (uint32_t i = 0; i < count; ++i) {
        // The tag, length and check of a section take 12 bytes together. A wrong section count
        // also ends here, once the bytes run out.
        if (!h.need(12)) {
            error = "the .sai file is truncated";
            return false;
        }
        std::string tag(bytes.data() + h.pos, 4);
        h.pos += 4;
        uint32_t len = h.u32();
        uint32_t crc = h.u32();
        // Must precede the CRC, which would otherwise read past the end of the bytes.
        if (!h.need(len)) {
            error = "the .sai file is truncated";
            return false;
        }
        if (Crc32(bytes.data() + h.pos, len) != crc) {
            error = "section " + tag + " fails its check";
            return false;
        }
        // Payloads are collected first and read later, so no field is interpreted until the checks
        // of all sections have passed. If a tag occurs twice, the later section replaces the
        // earlier.
        payloads[tag] = bytes.substr(h.pos, len);
        h.pos += len;
    }
    if (h.pos != bytes.size()) {
        error = "the .sai file has trailing bytes";
        return false;
    }
    SectionReader r{payloads, error, version};
    Sections(r, data);
    // Validate needs all lists complete, since records refer to others in sections read after
    // them.
    if (error.empty()) Validate(data, error);
    if (!error.empty()) {
        data = SaiData{};
        return false;
    }
    // Translation must come before the default record format below: that step also runs on version
    // 4 files, which already hold the present codes.
    if (version < 4) UpgradeCodes(data);
    // Before version 5 a description without a format clause kept none.
    if (version < 5)
        for (SaiFile& f : data.files) DefaultRecordFormat(f);
    data.fileVersion = version;
    return true;
}

namespace {

// Puts the file tmp in the place of path in one step: a reader finds either
// the old file or the new one. An old file is exchanged with the new one and
// then removed: a rename over it would first write the new file out (ext4
// does, for a file whose blocks are not yet allocated), which costs a run
// more than its analysis. Where names cannot be exchanged, or no old file
// is there, the file is renamed.
bool Replace(const std::string& tmp, const std::string& path, std::string& why) {
    const std::string from = platform::fs::NativePath(tmp), to = platform::fs::NativePath(path);
    // After the exchange the temporary name leads to the old file, so the unlink removes that one.
    // The call fails when path does not exist yet, and the plain rename below then handles it.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        // What was there is no file to remove (a folder put there since it
        // was checked): it goes back, and nothing is replaced.
        why = std::strerror(errno);
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
        return false;
    }
    // Also the way taken on file systems without exchange. If this fails too, its error is the one
    // reported and tmp is still there for the caller to remove.
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
}

}  // namespace

// Returns false with a message in error. The target is not touched until the new file has been
// written and closed in full, so a failure up to then leaves the old file as it was.
bool SaiFileIO::Write(const std::string& path, const SaiData& data, std::string& error) {
    // The rename would replace a link, a FIFO or a device node itself.
    if (std::string why; !platform::fs::CheckOutputFile(path, &why)) {
        error = path + " " + why;
        return false;
    }
    // A new file of an unpredictable name beside the target, never one a
    // link planted there points to.
    std::string tmp;
    // Beside the target means in the same folder and so normally on the same file system, which
    // renaming requires.
    const int fd = platform::fs::OpenTempBeside(path, tmp);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    // Encoded straight into the file through one buffer.
    Out bytes;
    bytes.fd = fd;
    EncodeInto(data, bytes);
    // The last buffer is still in memory after encoding, and the destructor would drop it.
    bytes.flush();
    bool written = !bytes.failed;
    // close() can report a write error that was delayed, so its result counts. On Linux the
    // descriptor is gone even after EINTR, so that case is neither a failure nor tried again.
    if (::close(fd) != 0 && errno != EINTR) written = false;
    if (!written) {
        error = "cannot write " + tmp;
        ::unlink(platform::fs::NativePath(tmp).c_str());
        return false;
    }
    std::string why;
    // When this fails the temporary name again holds the new file, exchanged back if need be, so
    // the unlink below removes the new file and not the old one.
    if (!Replace(tmp, path, why)) {
        error = "cannot replace " + path + ": " + why;
        ::unlink(platform::fs::NativePath(tmp).c_str());
        return false;
    }
    return true;
}

bool SaiFileIO::Read(const std::string& path, SaiData& data, std::string& error) {
    std::string bytes, why;
    // Counts and offsets of the format are 32-bit.
    if (!platform::fs::ReadInputFile(path, bytes, uint64_t{0xFFFFFFFF}, &why)) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    return Decode(bytes, data, error);
}

// Prints every field, also those that the version of the file did not hold; these show their
// defaults.
std::string SaiFileIO::Dump(const SaiData& dataIn) {
    // A copy, because the visitors take their fields by non-const reference.
    SaiData d = dataIn;
    std::ostringstream o;
    // A version of 0 means the data did not come from a decoded file, so the version Encode uses
    // by default is shown.
    o << "SAI version " << (d.fileVersion ? d.fileVersion : kVersion) << '\n';
    SectionDumper s{o};
    Sections(s, d);
    return o.str();
}

}  // namespace outside::kcobolc
