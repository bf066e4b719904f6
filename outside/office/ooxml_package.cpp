// Zip package reading and atomic writing with libzip; picture headers.
#include "outside/office/ooxml_package.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace office {

// Moves document packages between zip files and memory, and supplies the picture and XML helpers
// used to fill them. Read unpacks the entries into a map keyed by part name; Write merges that map
// with the parts registered as files, builds the archive in a memory buffer and hands the finished
// bytes to an atomic file write. File parts are opened only while Write runs, so a TempFileBeside
// registered with PutFile has to outlive that call. PictureSize works from header bytes alone, and
// AppendRoot and ToString bracket the making of an XML part.
OoxmlPackage OoxmlPackage::Read(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(platform::fs::NativePath(path).c_str(), ZIP_RDONLY, &err);
    if (!z) throw std::runtime_error("cannot open package " + path);
    OoxmlPackage pkg;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // An entry is used only if both its name and its size are known, since the size check and
        // the buffer below depend on them.
        if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            continue;
        std::string name = st.name;
        // A trailing slash marks a folder entry, which has no bytes to keep.
        if (name.empty() || name.back() == '/') continue;
        // Parts of our documents are small; refuse absurd sizes from damaged files.
        if (st.size > (512u << 20)) {
            zip_close(z);
            throw std::runtime_error("part too large in " + path);
        }
        zip_file_t* f = zip_fopen_index(z, i, 0);
        if (!f) continue;
        std::string bytes(st.size, '\0');
        zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // Fewer bytes than the directory promised means a cut or corrupt entry; the whole package
        // is refused rather than returned with a padded part.
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
            zip_close(z);
            throw std::runtime_error("damaged package " + path);
        }
        pkg.m_parts[name] = std::move(bytes);
    }
    zip_discard(z);
    return pkg;
}

const std::string& OoxmlPackage::Part(const std::string& part) const {
    // Static, so the reference returned for a missing part stays valid. A missing part and an
    // empty one look alike here; Has tells them apart.
    static const std::string empty;
    auto it = m_parts.find(part);
    return it == m_parts.end() ? empty : it->second;
}

namespace {

constexpr zip_uint32_t kDeflateLevel = 6;

// A part read from its file when the zip is written, reported as a buffer
// would be (no file attributes of its own), so that the package is the same.
struct FilePart {
    std::string path;
    FILE* file = nullptr;
    // Taken once, so repeated STAT calls report the same time.
    time_t made = time(nullptr);
    zip_error_t error;
};

// The callback libzip drives for a file part: open, repeated reads, close, and finally free. A
// failing step stores its cause in part->error and returns -1; libzip then fetches the cause with
// ZIP_SOURCE_ERROR.
zip_int64_t ReadFilePart(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* part = static_cast<FilePart*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            part->file = std::fopen(platform::fs::NativePath(part->path).c_str(), "rb");
            if (!part->file) {
                zip_error_set(&part->error, ZIP_ER_OPEN, errno);
                return -1;
            }
            return 0;
        case ZIP_SOURCE_READ: {
            const size_t got = std::fread(data, 1, len, part->file);
            // A short count is an error only if ferror says so; otherwise it is the end of the
            // file, and a later read returning 0 ends the data.
            if (got < len && std::ferror(part->file)) {
                zip_error_set(&part->error, ZIP_ER_READ, errno);
                return -1;
            }
            return static_cast<zip_int64_t>(got);
        }
        case ZIP_SOURCE_CLOSE:
            if (part->file) std::fclose(part->file);
            // Cleared so that ZIP_SOURCE_FREE does not close the same file again.
            part->file = nullptr;
            return 0;
        case ZIP_SOURCE_STAT: {
            struct stat st;
            if (stat(platform::fs::NativePath(part->path).c_str(), &st) != 0) {
                zip_error_set(&part->error, ZIP_ER_READ, errno);
                return -1;
            }
            auto* zs = static_cast<zip_stat_t*>(data);
            zip_stat_init(zs);
            zs->size = static_cast<zip_uint64_t>(st.st_size);
            zs->mtime = part->made;
            zs->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(*zs);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&part->error, data, len);
        // Once zip_source_function has succeeded the source owns the FilePart, and this is where
        // it is deleted.
        case ZIP_SOURCE_FREE:
            if (part->file) std::fclose(part->file);
            zip_error_fini(&part->error);
            delete part;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

}  // namespace

void OoxmlPackage::Write(const std::string& path) const {
    // Built in memory, then written beside the target and renamed over it:
    // the old document stays whole until the new one is complete.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw std::runtime_error("cannot create " + path);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!z) {
        zip_source_free(buffer);
        throw std::runtime_error("cannot create " + path);
    }
    // The archive takes over one reference to the buffer and drops it on close or discard. This
    // extra one keeps the finished bytes readable afterwards, so each later exit has to free it.
    zip_source_keep(buffer);
    bool ok = true;
    auto add = [&](const std::string& name) {
        zip_source_t* src = nullptr;
        // A name present in both maps is written from its file; the bytes in m_parts are then
        // ignored.
        if (auto file = m_files.find(name); file != m_files.end()) {
            auto* part = new FilePart;
            part->path = file->second;
            zip_error_init(&part->error);
            src = zip_source_function(z, ReadFilePart, part);
            // No source was made, so nothing else owns the part yet and it is deleted here.
            if (!src) {
                zip_error_fini(&part->error);
                delete part;
            }
        } else {
            const std::string& bytes = m_parts.at(name);
            // The final 0 leaves the bytes owned by m_parts; libzip reads them only in zip_close,
            // so they must stay unchanged until then.
            src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        }
        const zip_int64_t index =
            src ? zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes the source only on success. Freeing it here also deletes a
            // FilePart, through ZIP_SOURCE_FREE.
            if (src) zip_source_free(src);
            ok = false;
            return;
        }
        // Deflate at level 6, not libzip's 9: several times faster for a few
        // per cent more bytes, and every reader takes any level.
        if (zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel) != 0)
            ok = false;
    };
    // The content types part comes first, as readers expect; the others in
    // the order of their names.
    std::set<std::string> names;
    // The set removes names held in both maps, so each part is added once.
    for (const auto& [name, bytes] : m_parts) names.insert(name);
    for (const auto& [name, file] : m_files) names.insert(name);
    if (names.count("[Content_Types].xml")) add("[Content_Types].xml");
    for (const std::string& name : names)
        if (name != "[Content_Types].xml") add(name);
    if (!ok) zip_discard(z);
    // The sources are read and compressed inside zip_close, so an unreadable part file shows up
    // here. A failed close leaves the archive open and it still has to be discarded; after the
    // discard above, the short circuit keeps zip_close off the freed handle.
    if (!ok || zip_close(z) != 0) {
        if (ok) zip_discard(z);
        zip_source_free(buffer);
        throw std::runtime_error("cannot write " + path);
    }
    std::string bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        bytes.resize(st.size);
        const zip_int64_t got = zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) ok = false;
    } else {
        ok = false;
    }
    zip_source_free(buffer);
    if (!ok) throw std::runtime_error("cannot write " + path);
    // A failure throws platform::FileException, with the file and the cause.
    // A document is one of a run's many: the run makes them durable at its end.
    platform::fs::AtomicWriteFile(path, bytes, platform::fs::Durability::withRun);
}

TempFileBeside::TempFileBeside(const std::string& target) {
    // The hidden temporary name of the target's writes, marked as a live
    // writer's: the clean-up of a killed run's leftovers knows it, and it
    // fits a file name however long the target's is.
    m_fd = platform::fs::OpenTempBeside(target, m_path, 0600);
    if (m_fd < 0) throw std::runtime_error("cannot create a part of " + target);
}

// Removes the file whether or not it was used, so the package must be written before this runs.
TempFileBeside::~TempFileBeside() {
    if (m_fd >= 0) close(m_fd);
    if (!m_path.empty()) unlink(platform::fs::NativePath(m_path).c_str());
}

// Loops because write may take only part of the data: if 6 of 10 bytes go, the next turn offers
// the other 4. A failure sticks, so later calls write nothing and return false.
bool TempFileBeside::Write(const char* data, size_t size) {
    while (size > 0 && !m_failed) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_failed = true;
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return !m_failed;
}

bool TempFileBeside::Close() {
    // The descriptor stays open, holding the live mark, until the part is
    // read into the package and the object goes.
    return !m_failed;
}

namespace {

// Copies with memcpy because off need not be aligned. These readers do not check bounds; the
// caller compares the size first.
uint32_t Le32(const std::string& b, size_t off) {
    uint32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}
uint32_t Be32(const std::string& b, size_t off) {
    // Going through unsigned char stops a byte such as 0xFF from being sign-extended and flooding
    // the higher bits.
    auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[off + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}
uint32_t Be16(const std::string& b, size_t off) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[off])) << 8) |
           static_cast<unsigned char>(b[off + 1]);
}

}  // namespace

// Recognises the format by its leading bytes. The outputs count only when it returns true, as a
// zero size can leave them partly set.
bool PictureSize(const std::string& b, std::string& ext, double& w, double& h) {
    if (b.size() >= 88 && Le32(b, 0) == 1 && Le32(b, 40) == 0x464D4520) {  // EMF header, " EMF"
        // Left, top, right, bottom. A frame 21000 wide is 210 mm, which gives about 595.3 points.
        int32_t frame[4];
        std::memcpy(frame, b.data() + 24, sizeof frame);  // 0.01 mm
        w = (frame[2] - frame[0]) / 100.0 / 25.4 * 72.0;
        h = (frame[3] - frame[1]) / 100.0 / 25.4 * 72.0;
        ext = "emf";
        return w > 0 && h > 0;
    }
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        double dpi = 96;
        size_t p = 8;
        // Walks the chunks: 4 bytes of length, 4 of type, the data, then 4 of checksum, hence the
        // step of 12 + len.
        while (p + 12 <= b.size()) {
            uint32_t len = Be32(b, p);
            // Unit 1 means pixels per metre, so 3780 becomes about 96 dpi. Any other unit leaves
            // the default.
            if (b.compare(p + 4, 4, "pHYs") == 0 && len >= 9 && p + 17 <= b.size() && b[p + 16] == 1)
                dpi = Be32(b, p + 8) * 0.0254;
            // Also keeps the 32-bit sum 12 + len from wrapping: a length of 0xFFFFFFF4 would make
            // the step 0 and the loop endless.
            if (len > b.size()) break;
            p += 12 + len;
        }
        // A stored density of 0 would otherwise divide by zero below.
        if (dpi <= 0) dpi = 96;
        w = Be32(b, 16) * 72.0 / dpi;
        h = Be32(b, 20) * 72.0 / dpi;
        ext = "png";
        return w > 0 && h > 0;
    }
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
        static_cast<unsigned char>(b[1]) == 0xD8) {
        double dpiX = 96, dpiY = 96;
        size_t p = 2;
        while (p + 4 <= b.size()) {
            if (static_cast<unsigned char>(b[p]) != 0xFF) return false;
            unsigned marker = static_cast<unsigned char>(b[p + 1]);
            // These markers stand alone, with no length field to read.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                p += 2;
                continue;
            }
            uint32_t len = Be16(b, p + 2);
            // The length counts its own two bytes, so less than 2 is invalid and the next marker
            // lies 2 + len further on.
            if (len < 2 || p + 2 + len > b.size()) return false;
            // The explicit count of 5 keeps the closing NUL in the comparison.
            if (marker == 0xE0 && len >= 16 && b.compare(p + 4, 5, std::string("JFIF\0", 5)) == 0) {
                int units = static_cast<unsigned char>(b[p + 11]);
                double dx = Be16(b, p + 12), dy = Be16(b, p + 14);
                if (units == 1 && dx > 0 && dy > 0) dpiX = dx, dpiY = dy;
                // Unit 2 is dots per centimetre: 118 becomes 299.72 dpi. Unit 0 gives only an
                // aspect ratio, so 96 stays.
                if (units == 2 && dx > 0 && dy > 0) dpiX = dx * 2.54, dpiY = dy * 2.54;
            }
            // Frame headers carry the pixel size; C4, C8 and CC lie in the same range but are not
            // frame headers.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof && len >= 7) {
                // Height is stored before width. At 300 dpi, 1500 pixels make 360 points.
                h = Be16(b, p + 5) * 72.0 / dpiY;
                w = Be16(b, p + 7) * 72.0 / dpiX;
                ext = "jpeg";
                return w > 0 && h > 0;
            }
            p += 2 + len;
        }
    }
    return false;
}

// Drops control characters below 0x20 except tab, line feed and carriage return. Markup characters
// such as & pass through unescaped.
std::string Xml(const std::u16string& s) {
    std::u16string clean;
    clean.reserve(s.size());
    for (char16_t c : s)
        if (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') clean += c;
    return platform::text::Utf16ToUtf8(clean);
}

std::u16string U16(const std::string& utf8) {
    return platform::text::Utf8ToUtf16(utf8);
}

// The returned node is a handle into x, so x must outlive it.
pugi::xml_node AppendRoot(pugi::xml_document& x, const char* name) {
    auto decl = x.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    return x.append_child(name);
}

std::string ToString(const pugi::xml_document& x) {
    std::ostringstream o;
    x.save(o, "", pugi::format_raw, pugi::encoding_utf8);
    return o.str();
}

}  // namespace office
