// Comment resource list: sorted records and the list file.
#include "apps/workers/CQVXCommentResourceList.h"

#include <new>

#include "foundation/common/QVXPathFunc.h"
#include "platform/archive/byte_stream.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/text/sjis.h"

namespace ar = platform::archive;
namespace fs = platform::fs;
namespace text = platform::text;

namespace {
// Written first in the list file. Serialize accepts only this exact value, so a change to the
// record layout needs a new number here, or files of the old layout would be misread.
constexpr uint32_t kListVersion = 1;
}

// Scans from the front instead of halving, so it still finds a source after Set has renamed one
// and left the list out of order.
int CQVXCommentResourceList::Find(const std::string& source) const {
    for (size_t i = 0; i < m_records.size(); ++i)
        if (text::CompareNoCase(m_records[i].source, source) == 0) return static_cast<int>(i);
    return -1;
}

int CQVXCommentResourceList::Add(const std::string& source, int32_t kind, const std::string* result,
                                 int32_t status) {
    const int found = Find(source);
    if (found >= 0) {
        Record& r = m_records[static_cast<size_t>(found)];
        r.kind = kind;
        r.status = status;
        // Without a result the stored comment file path is emptied, on an update as well as on an
        // insert.
        r.result = result ? *result : std::string();
        return 1;
    }
    // Keeps the index just behind the last smaller record. With A and C stored and B new, A moves
    // it to 1 and C ends the loop, so B goes in between. In an empty list it stays 0. An equal
    // name cannot turn up here, because Find has already ruled it out.
    size_t at = 0;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const int c = text::CompareNoCase(m_records[i].source, source);
        if (c < 0) at = i + 1;
        if (c > 0) break;
    }
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at),
                     Record{source, result ? *result : std::string(), kind, status});
    return 1;
}

const CQVXCommentResourceList::Record& CQVXCommentResourceList::At(int index) const {
    if (index < 0 || index >= GetCount()) throw platform::InvalidArgException();
    return m_records[static_cast<size_t>(index)];
}

int CQVXCommentResourceList::Get(int index, std::string* source, int32_t* kind, std::string* result,
                                 int32_t* status) const {
    const Record& r = At(index);
    if (source) *source = r.source;
    if (kind) *kind = r.kind;
    if (result) *result = r.result;
    if (status) *status = r.status;
    return 1;
}

int CQVXCommentResourceList::Set(int index, const std::string* source, const int32_t* kind,
                                 const std::string* result, const int32_t* status) {
    // Called only for its range check. It returns a const reference, so the record is fetched
    // again for writing.
    At(index);
    Record& r = m_records[static_cast<size_t>(index)];
    if (source) r.source = *source;
    if (kind) r.kind = *kind;
    if (result) r.result = *result;
    if (status) r.status = *status;
    return 1;
}

// Kept apart from Serialize because Write is const. The order of the fields must match the reading
// loop in Serialize.
void CQVXCommentResourceList::Store(ar::Archive& archive) const {
    archive << kListVersion;
    archive << static_cast<uint32_t>(m_records.size());
    for (const Record& r : m_records) {
        archive.WriteString(r.source);
        archive.WriteString(r.result);
        archive << r.kind;
        archive << r.status;
    }
}

// Loading appends to the records already present, so a caller that wants only the file's content
// has to empty the list first, as Read does.
void CQVXCommentResourceList::Serialize(ar::Archive& archive) {
    if (archive.IsStoring()) {
        Store(archive);
        return;
    }
    const uint32_t version = archive.ReadDWord();
    // Checked before the count is read, so nothing of an unknown layout is taken for records.
    if (version != kListVersion)
        throw platform::ArchiveException(platform::ArchiveException::badSchema, archive.GetFileName());
    const uint32_t count = archive.ReadDWord();
    for (uint32_t i = 0; i < count; ++i) {
        Record r;
        r.source = archive.ReadString();
        r.result = archive.ReadString();
        r.kind = archive.ReadLong();
        r.status = archive.ReadLong();
        m_records.push_back(std::move(r));
    }
}

int CQVXCommentResourceList::Read(const char* path) {
    if (!path) return 0;
    // From here on the earlier records are gone, whatever the read returns. A null path returns
    // before this and leaves them alone.
    RemoveAll();
    if (!IsFileExist(path)) return 1;
    try {
        fs::File file;
        if (!file.Open(path, fs::File::modeRead | fs::File::shareDenyWrite)) return 0;
        ar::FileAdapter<fs::File> stream(file);
        ar::Archive archive(stream, ar::Archive::load);
        Serialize(archive);
        archive.Close();
        file.Close();
        return 1;
    } catch (const platform::Exception&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CQVXCommentResourceList::Write(const char* path) const {
    if (!path) return 0;
    // The old list stays whole until the new one is complete.
    try {
        fs::AtomicFile out(path);
        ar::FileAdapter<fs::File> stream(out.GetFile());
        ar::Archive archive(stream, ar::Archive::store);
        Store(archive);
        // The archive must be closed before the commit, so that all of its data is in the new file
        // when that takes the old one's place. An exception on the way skips the commit and gives
        // 0.
        archive.Close();
        out.Commit();
        return 1;
    } catch (const platform::Exception&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
