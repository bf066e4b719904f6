// Hive files on disk: reading, locking and replacement.
//
// Readers take no lock: a writer never changes a hive file in place but renames a complete new one over it,
// so a reader sees the old or the new file whole. Writers serialise on flock() of a lock file, which a
// crashed holder releases with its descriptors and which also keeps apart two threads of one process (each
// opens the lock file anew). A hive read is kept for as long as its file is the same file, unchanged.
#include "platform/registry/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/fs/file_identity.h"
#include "platform/registry/reg_text.h"

namespace platform::registry {

namespace {

const char* HiveBaseName(Root root) {
    switch (root) {
        case Root::LocalMachine: return "HKLM";
        case Root::CurrentUser: return "HKCU";
        case Root::ClassesRoot: return "HKCR";
    }
    return "HKLM";
}

LONG ErrorFromErrno(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
        case EROFS: return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EDQUOT: return ERROR_DISK_FULL;
        case ENOMEM: return ERROR_OUTOFMEMORY;
        default: return ERROR_REGISTRY_IO_FAILED;
    }
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

LONG ReadAllOf(int fd, std::string& bytes) {
    char buf[16384];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrorFromErrno(errno);
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    return ERROR_SUCCESS;
}

// The open hive file, or none (fd -1) with missing set when there is no file.
LONG OpenHiveFile(const std::string& path, Fd& fd, bool& missing) {
    missing = false;
    fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            missing = true;
            return ERROR_SUCCESS;
        }
        return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

LONG ParseHive(const std::string& bytes, Root root, HiveKey& hive) {
    std::vector<RegTextSection> sections;
    std::string error;
    if (!ParseRegText(bytes, sections, error)) return ERROR_BADDB;
    for (auto& section : sections) {
        if (section.root != root) return ERROR_BADDB;
        HiveKey* key = &hive;
        for (const auto& level : section.path) key = key->AddSubKey(level);
        for (auto& v : section.values) key->SetValue(v.name, v.type, std::move(v.data));
    }
    return ERROR_SUCCESS;
}

LONG LoadHiveFrom(const std::string& path, Root root, HiveKey& hive) {
    Fd fd;
    bool missing = false;
    if (LONG rc = OpenHiveFile(path, fd, missing)) return rc;
    if (missing) return ERROR_SUCCESS;
    std::string bytes;
    if (LONG rc = ReadAllOf(fd.get(), bytes)) return rc;
    return ParseHive(bytes, root, hive);
}

LONG WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ErrorFromErrno(errno);
        }
        done += static_cast<size_t>(n);
    }
    return ERROR_SUCCESS;
}

// Temporary files of a writer that died before its rename; only the lock
// holder may remove them.
void RemoveStaleTemps(const std::string& dir, const std::string& prefix) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

// ownerOnly: the hive holds the user's secrets (the systems' password
// hashes) and is never readable by others, whatever mode it had.
LONG ReplaceHiveFile(const std::string& dir, const std::string& path, const std::string& bytes,
                     bool ownerOnly) {
    const std::string prefix = std::filesystem::path(path).filename().string() + ".tmp-";
    RemoveStaleTemps(dir, prefix);
    std::string tmp = dir + "/" + prefix + "XXXXXX";
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0) return ErrorFromErrno(errno);
    auto fail = [&](int err) {
        ::unlink(tmp.c_str());
        return ErrorFromErrno(err);
    };
    // A hive shared on purpose keeps the permissions it was given; the
    // user's stays the user's alone (mkostemp made it so).
    struct stat st;
    if (!ownerOnly && ::stat(path.c_str(), &st) == 0) ::fchmod(fd.get(), st.st_mode & 07777);
    if (LONG rc = WriteAll(fd.get(), bytes)) {
        ::unlink(tmp.c_str());
        return rc;
    }
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (::close(fd.release()) != 0) return fail(errno);
    // The folder is not synced as well: that would only make the rename
    // itself durable, at several times the cost; after a power loss the hive
    // is then the previous whole file, never a torn one.
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno);
    return ERROR_SUCCESS;
}

// The hive last read of each root, with its file held open so that the
// file's identity (device and inode) cannot pass to another file while it
// is kept. Process-wide, as the hive files are.
struct CachedHive {
    std::string path;
    struct stat identity {};
    Fd fd;
    std::shared_ptr<const HiveKey> hive;
    CachedHive& operator=(CachedHive&& other) noexcept {
        path = std::move(other.path);
        identity = other.identity;
        fd.reset(other.fd.release());
        hive = std::move(other.hive);
        return *this;
    }
};

struct HiveCache {
    std::mutex lock;
    CachedHive roots[3];
};

HiveCache& TheHiveCache() {
    static HiveCache cache;
    return cache;
}

// Expands the installation token in every text value of the tree.
void ExpandTexts(HiveKey& key, const std::string& installFolder) {
    for (const HiveValue& value : std::vector<HiveValue>(key.Values())) {
        if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) continue;
        const std::string expanded = ExpandInstallFolder(value.data, installFolder);
        if (expanded != value.data) key.SetValue(value.name, value.type, expanded);
    }
    for (const auto& [folded, sub] : key.SubKeys()) ExpandTexts(*sub, installFolder);
}

}  // namespace

std::string RegistryDir() {
    if (const char* dir = std::getenv("QVX_REGISTRY_DIR"); dir && *dir) return dir;
    return UserRegistryDir();
}

std::string UserRegistryDir() {
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else
        config = ".config";
    return config + "/qv-mirvel/registry";
}

std::string ProgramFolder() {
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string InstallFolder() {
    // The running program stays where it was started from.
    static const std::string folder = [] {
        const std::string bin = ProgramFolder();
        if (bin.empty()) return std::string();
        std::error_code ec;
        const std::filesystem::path root =
            std::filesystem::weakly_canonical(std::filesystem::path(bin) / QVX_INSTALL_FROM_BIN, ec);
        return ec ? std::string() : root.string();
    }();
    return folder;
}

std::string MachineRegistryDir() {
    const std::string root = InstallFolder();
    return root.empty() ? std::string() : root + "/" + QVX_MACHINE_REGISTRY_FROM_INSTALL;
}

std::string HiveDir(Root root) {
    if (const char* dir = std::getenv("QVX_REGISTRY_DIR"); dir && *dir) return dir;
    return root == Root::CurrentUser ? UserRegistryDir() : MachineRegistryDir();
}

std::string ExpandInstallFolder(const std::string& text, const std::string& installFolder) {
    const size_t n = std::strlen(kInstallFolderToken);
    if (text.compare(0, n, kInstallFolderToken) != 0) return text;
    return installFolder + text.substr(n);
}

std::string HiveFilePath(const std::string& dir, Root root) {
    return dir + "/" + HiveBaseName(root) + ".reg";
}

std::string UserHiveFile() {
    return HiveFilePath(HiveDir(Root::CurrentUser), Root::CurrentUser);
}

std::string MachineHiveFile() {
    return HiveFilePath(HiveDir(Root::LocalMachine), Root::LocalMachine);
}

LONG ReadHive(Root root, std::shared_ptr<const HiveKey>& hive) {
    hive.reset();
    const std::string path = HiveFilePath(HiveDir(root), root);
    HiveCache& cache = TheHiveCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    CachedHive& cached = cache.roots[static_cast<int>(root)];
    struct stat now;
    if (::stat(path.c_str(), &now) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return ErrorFromErrno(errno);
        cached = CachedHive();
        hive = std::make_shared<const HiveKey>();
        return ERROR_SUCCESS;
    }
    if (cached.hive && cached.path == path && platform::fs::SameFileUnchanged(cached.identity, now)) {
        hive = cached.hive;
        return ERROR_SUCCESS;
    }
    cached = CachedHive();
    Fd fd;
    bool missing = false;
    if (LONG rc = OpenHiveFile(path, fd, missing)) return rc;
    auto read = std::make_shared<HiveKey>();
    if (!missing) {
        struct stat identity;
        std::string bytes;
        if (::fstat(fd.get(), &identity) != 0) return ErrorFromErrno(errno);
        if (LONG rc = ReadAllOf(fd.get(), bytes)) return rc;
        if (LONG rc = ParseHive(bytes, root, *read)) return rc;
        // The installation's texts name its folders relative to it; a change
        // (UpdateHive) keeps them so, and only what is read is expanded.
        if (root != Root::CurrentUser)
            if (const std::string folder = InstallFolder(); !folder.empty()) ExpandTexts(*read, folder);
        cached.path = path;
        cached.identity = identity;
        cached.fd.reset(fd.release());
        cached.hive = read;
    }
    hive = std::move(read);
    return ERROR_SUCCESS;
}

LONG UpdateHive(Root root, const HiveChange& change) {
    const std::string dir = HiveDir(root);
    if (dir.empty()) return ERROR_REGISTRY_IO_FAILED;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ErrorFromErrno(ec.value());
    const std::string lockPath = dir + "/" + HiveBaseName(root) + ".lock";
    Fd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) return ErrorFromErrno(errno);
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return ErrorFromErrno(errno);
    }
    const std::string path = HiveFilePath(dir, root);
    HiveKey hive;
    if (LONG rc = LoadHiveFrom(path, root, hive)) return rc;
    bool changed = false;
    if (LONG rc = change(hive, changed)) return rc;
    if (!changed) return ERROR_SUCCESS;
    std::string bytes = RegTextHeader();
    AppendRegText(bytes, root, {}, hive, true);
    return ReplaceHiveFile(dir, path, bytes, root == Root::CurrentUser);  // the lock goes with its descriptor
}

}  // namespace platform::registry
