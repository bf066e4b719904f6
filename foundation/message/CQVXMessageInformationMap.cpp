// Catalogue reading: a header line, then one entry per line of seven
// comma-separated fields, the last taking the rest of the line.
#include "foundation/message/CQVXMessageInformationMap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/fs/file_identity.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

CQVXMessageInformationMap::CQVXMessageInformationMap(const std::string& folder, const std::string& filePath)
    : m_strFolder(folder), m_strFilePath(filePath) {
    ReadMessageFile();
}

short CQVXMessageInformationMap::ConvStringLf(std::string* text) {
    if (!text) return 0;
    short lines = 1;
    std::string out;
    out.reserve(text->size());
    for (size_t i = 0; i < text->size(); ++i) {
        // The escape is two single-byte characters; a backslash here is never
        // a trail byte because the scan steps over double-byte characters.
        char c = (*text)[i];
        if (platform::text::IsLeadByte(c)) {
            out += (*text)[i];
            if (i + 1 < text->size()) out += (*text)[++i];
            continue;
        }
        if (c == '\\' && i + 1 < text->size() && (*text)[i + 1] == 'n') {
            out += "\r\n";
            ++i;
            ++lines;
            continue;
        }
        out += (*text)[i];
    }
    *text = std::move(out);
    return lines;
}

namespace {

using CatalogueEntriesMap = std::map<std::string, std::shared_ptr<const CQVXMessageInformation>>;

// The entries of the catalogue files read last, each held open so that its
// identity cannot pass to another file: a program's parts read the same
// catalogues again and again. Process-wide, as the files are.
struct ReadCatalogue {
    int fd = -1;
    struct stat identity {};
    std::shared_ptr<const CatalogueEntriesMap> entries;
};

struct CatalogueCache {
    std::mutex lock;
    std::map<std::string, ReadCatalogue> files;  // by native path
};

CatalogueCache& TheCatalogueCache() {
    static CatalogueCache cache;
    return cache;
}

// The entries of the catalogue file in; every line after the header.
std::shared_ptr<const CatalogueEntriesMap> ParseCatalogue(std::istream& in) {
    auto entries = std::make_shared<CatalogueEntriesMap>();
    std::string line;
    auto readLine = [&]() -> bool {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    readLine();  // header
    while (readLine()) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (int i = 0; i < 6; ++i) {
            size_t comma = line.find(',', start);
            if (comma == std::string::npos) break;
            fields.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        // A line with fewer than six commas (an empty one too) is no entry.
        if (fields.size() < 6) continue;
        fields.push_back(line.substr(start));
        CQVXMessageInformationMap::ConvStringLf(&fields[2]);
        CQVXMessageInformationMap::ConvStringLf(&fields[3]);
        int style = std::atoi(fields[4].c_str());
        auto helpType = static_cast<int16_t>(std::atoi(fields[5].c_str()));
        (*entries)[fields[0]] = std::make_shared<const CQVXMessageInformation>(
            fields[1], fields[2], fields[3], style, helpType, fields[6]);
    }
    return entries;
}

// The entries of the file at the native path, read again only when it is
// no longer the file last read or has changed since; null when it cannot be
// opened.
std::shared_ptr<const CatalogueEntriesMap> CatalogueEntries(const std::string& native) {
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat now;
    if (fd < 0) return nullptr;
    if (::fstat(fd, &now) != 0) {
        ::close(fd);
        return nullptr;
    }
    CatalogueCache& cache = TheCatalogueCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    ReadCatalogue& kept = cache.files[native];
    if (kept.entries && platform::fs::SameFileUnchanged(kept.identity, now)) {
        ::close(fd);
        return kept.entries;
    }
    std::string bytes;
    char buffer[16384];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return nullptr;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    std::istringstream in(bytes);
    if (kept.fd >= 0) ::close(kept.fd);
    kept.fd = fd;
    kept.identity = now;
    kept.entries = ParseCatalogue(in);
    return kept.entries;
}

}  // namespace

int CQVXMessageInformationMap::ReadMessageFile() {
    if (m_strFilePath.empty()) return 0;
    std::shared_ptr<const CatalogueEntriesMap> read =
        CatalogueEntries(platform::fs::NativePath(platform::fs::ResolveCaseInsensitive(m_strFilePath)));
    if (!read) return -2;
    if (!m_entries || m_entries->empty()) {
        m_entries = std::move(read);
        return 1;
    }
    auto merged = std::make_shared<CatalogueEntriesMap>(*m_entries);
    for (const auto& [id, entry] : *read) (*merged)[id] = entry;
    m_entries = std::move(merged);
    return 1;
}

const CQVXMessageInformation* CQVXMessageInformationMap::Lookup(const std::string& id) const {
    if (!m_entries) return nullptr;
    auto it = m_entries->find(id);
    return it == m_entries->end() ? nullptr : it->second.get();
}

std::string CQVXMessageInformationMap::GetMessage(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->GetMessage() : std::string();
}

std::string CQVXMessageInformationMap::GetMessageType(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->GetMessageType() : std::string();
}

std::string CQVXMessageInformationMap::GetMessageSupply(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->GetMessageSupply() : std::string();
}

int CQVXMessageInformationMap::ShowMessageWindow(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->ShowMessageWindow(m_strFolder) : 0;
}

int CQVXMessageInformationMap::ShowMessageWindow(const std::string& id, const std::string& message) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->ShowMessageWindow(message, m_strFolder) : 0;
}

int CQVXMessageInformationMap::ShowMessageWindow(const char* type, const char* message, int style) const {
    CQVXMessageInformation entry(type ? type : "", message ? message : "", "", style, 0, "");
    return entry.ShowMessageWindow(m_strFolder);
}

int CQVXMessageInformationMap::ShowHelpWindow(const std::string& id) const {
    if (const CQVXMessageInformation* e = Lookup(id))
        e->ShowHelpWindow(m_strFolder);
    else
        QVXShowHelpMissing(id, {});
    return 1;
}
