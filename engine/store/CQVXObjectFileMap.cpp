// The object files of one document category.
#include "engine/store/CQVXObjectFileMap.h"

#include "platform/except/exceptions.h"
#include "request/CQVXOOpDocArray.h"

using platform::archive::Archive;

// Maps document numbers to lists of file names in a fixed array of hash buckets. Each number has
// at most one entry, and the entry owns its list; lookup, adding and removal all reach it through
// HashKey. Listing and storing walk the buckets in order, so the hash and the place of an entry in
// its bucket decide the order in which documents come out. Only names are handled here: removing
// an entry leaves its file on disk.
CQVXObjectFileMap::CQVXObjectFileMap() = default;

CQVXObjectFileMap::CQVXObjectFileMap(const CQVXObjectFileMap& other) : platform::archive::Object(other) {
    CopyFrom(other);
}

CQVXObjectFileMap& CQVXObjectFileMap::operator=(const CQVXObjectFileMap& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

CQVXObjectFileMap::~CQVXObjectFileMap() = default;

// Each list is cloned, so the two maps share nothing afterwards, and entries keep their order
// within the bucket.
void CQVXObjectFileMap::CopyFrom(const CQVXObjectFileMap& other) {
    for (int b = 0; b < kBucketCount; ++b) {
        std::vector<Entry> copy;
        for (const Entry& e : other.m_buckets[b])
            copy.push_back({e.documentNum, std::make_unique<CQVXStringArray>(*e.files)});
        m_buckets[b] = std::move(copy);
    }
}

int CQVXObjectFileMap::HashKey(uint32_t documentNum) {
    // The framework's hash of a DWORD key (a Park-Miller step).
    const int64_t k = documentNum;
    // For 20015 the quotient is 0 and h is 20015 * 16807 = 336392105. For 127773 the remainder is
    // 0 and h is -2836, which the next step lifts to 2147480811; one addition is enough for any
    // 32-bit key.
    int64_t h = (k % 127773) * 16807 - (k / 127773) * 2836;
    if (h < 0) h += 2147483647;
    return static_cast<int>(h % kBucketCount);
}

// The pointer stays valid while the bucket grows, because the list is held by unique_ptr, but not
// once its entry is removed.
const CQVXStringArray* CQVXObjectFileMap::Lookup(uint32_t documentNum) const {
    for (const Entry& e : m_buckets[HashKey(documentNum)])
        if (e.documentNum == documentNum) return e.files.get();
    return nullptr;
}

int CQVXObjectFileMap::operator==(const CQVXObjectFileMap& other) const {
    // With equal counts and unique numbers, finding each entry in the other map proves both hold
    // the same set, whatever the order in the buckets.
    if (GetDataCount() != other.GetDataCount()) return 0;
    for (const auto& bucket : m_buckets)
        for (const Entry& e : bucket) {
            const CQVXStringArray* theirs = other.Lookup(e.documentNum);
            if (!theirs || *theirs != *e.files) return 0;
        }
    return 1;
}

int CQVXObjectFileMap::AddFilename(uint32_t documentNum, const std::string& fileName) {
    auto& bucket = m_buckets[HashKey(documentNum)];
    for (Entry& e : bucket)
        if (e.documentNum == documentNum) {
            e.files->Add(fileName);
            return 1;
        }
    auto files = std::make_unique<CQVXStringArray>();
    files->Add(fileName);
    // A new number goes to the front of its bucket, so of two numbers sharing a bucket the later
    // one is listed first. Further files of a known number go to the end of its list.
    bucket.insert(bucket.begin(), Entry{documentNum, std::move(files)});
    return 1;
}

std::string CQVXObjectFileMap::GetFilename(uint32_t documentNum, int index) const {
    // A negative index is a caller's error and throws; one past the end is normal and gives an
    // empty name, as index 2 does with two files.
    if (index < 0) throw platform::InvalidArgException();
    const CQVXStringArray* files = Lookup(documentNum);
    if (!files || index >= files->GetSize()) return {};
    return (*files)[index];
}

void CQVXObjectFileMap::GetFilenameList(uint32_t documentNum, CQVXStringArray& out) const {
    out.clear();
    if (const CQVXStringArray* files = Lookup(documentNum)) out = *files;
}

void CQVXObjectFileMap::GetAllFilenameList(CQVXStringArray& out) const {
    out.clear();
    for (const auto& bucket : m_buckets)
        for (const Entry& e : bucket) out.insert(out.end(), e.files->begin(), e.files->end());
}

void CQVXObjectFileMap::GetDocumentNumArray(CQVXOOpDocArray& out) const {
    out.clear();
    for (const auto& bucket : m_buckets)
        for (const Entry& e : bucket) out.Add(e.documentNum);
}

int CQVXObjectFileMap::GetFileCount(uint32_t documentNum) const {
    const CQVXStringArray* files = Lookup(documentNum);
    return files ? files->GetSize() : 0;
}

// Counts documents, not files: two files under one number count as 1.
int CQVXObjectFileMap::GetDataCount() const {
    int n = 0;
    for (const auto& bucket : m_buckets) n += static_cast<int>(bucket.size());
    return n;
}

int CQVXObjectFileMap::IsRegistDocument(uint32_t documentNum) const {
    return Lookup(documentNum) ? 1 : 0;
}

void CQVXObjectFileMap::RemoveAt(uint32_t documentNum) {
    auto& bucket = m_buckets[HashKey(documentNum)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if (it->documentNum == documentNum) {
            bucket.erase(it);
            // Leaving at once is required, as erase invalidates the iterator, and sufficient, as a
            // number occurs only once.
            return;
        }
}

void CQVXObjectFileMap::RemoveAll() {
    for (auto& bucket : m_buckets) bucket.clear();
}

uint32_t CQVXObjectFileMap::QVXReadVersion(Archive& ar) {
    if (ar.IsStoring())
        throw platform::ArchiveException(platform::ArchiveException::writeOnly, ar.GetFileName());
    return ar.ReadDWord();
}

void CQVXObjectFileMap::QVXWriteVersion(Archive& ar) {
    if (ar.IsLoading())
        throw platform::ArchiveException(platform::ArchiveException::readOnly, ar.GetFileName());
    ar << QVXGetVersion();
}

void CQVXObjectFileMap::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << static_cast<uint32_t>(GetDataCount());
        for (auto& bucket : m_buckets)
            for (Entry& e : bucket) {
                ar << e.documentNum;
                e.files->Serialize(ar);
            }
        return;
    }
    if (QVXReadVersion(ar) != QVXGetVersion())
        throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
    // Entries are gathered aside, so an exception while reading leaves the present content
    // untouched.
    std::array<std::vector<Entry>, kBucketCount> loaded;
    // Entries come in iteration order: appending keeps it. The count sizes
    // nothing, so a damaged one ends at the end of the file.
    for (uint32_t n = ar.ReadDWord(); n > 0; --n) {
        uint32_t number = ar.ReadDWord();
        auto files = std::make_unique<CQVXStringArray>();
        files->Serialize(ar);
        auto& bucket = loaded[HashKey(number)];
        bool merged = false;
        for (Entry& e : bucket)
            if (e.documentNum == number) {
                // A number that occurs twice in the archive has its lists joined, which keeps the
                // rule of one entry per number that Lookup and RemoveAt rely on.
                e.files->insert(e.files->end(), files->begin(), files->end());
                merged = true;
            }
        if (!merged) bucket.push_back(Entry{number, std::move(files)});
    }
    m_buckets = std::move(loaded);
}
