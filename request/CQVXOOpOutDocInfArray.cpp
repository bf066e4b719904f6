// Per-document settings list: polymorphic copies and archive layout.
#include "request/CQVXOOpOutDocInfArray.h"

#include "platform/archive/collections.h"
#include "request/QVXRequestArchive.h"

// Keeps an owning list of document settings whose elements may be of different derived classes.
// Add, Append, the setters and list copies go through CopyOf: the source's runtime class creates
// an object and the virtual CopyItem fills it, so derived fields are not cut off and the caller
// keeps its own object. Slots may be empty; copying and comparison treat them as null.
std::unique_ptr<CQVXOOpOutDocInf> CQVXOOpOutDocInfArray::CopyOf(const CQVXOOpOutDocInf& source) {
    std::unique_ptr<platform::archive::Object> created = source.GetRuntimeClass()->CreateObject();
    auto* item = dynamic_cast<CQVXOOpOutDocInf*>(created.get());
    if (!item) throw platform::MemoryException();
    // Ownership moves only after the cast succeeded; until then created frees the object if the
    // exception leaves.
    created.release();
    std::unique_ptr<CQVXOOpOutDocInf> copy(item);
    copy->CopyItem(&source);
    return copy;
}

namespace {

std::vector<std::unique_ptr<CQVXOOpOutDocInf>> CopyAll(
    const std::vector<std::unique_ptr<CQVXOOpOutDocInf>>& src) {
    std::vector<std::unique_ptr<CQVXOOpOutDocInf>> out;
    out.reserve(src.size());
    for (const auto& p : src) out.push_back(p ? CQVXOOpOutDocInfArray::CopyOf(*p) : nullptr);
    return out;
}

}  // namespace

CQVXOOpOutDocInfArray::CQVXOOpOutDocInfArray(const CQVXOOpOutDocInfArray& other)
    : platform::archive::Object(), m_items(CopyAll(other.m_items)) {}

CQVXOOpOutDocInfArray& CQVXOOpOutDocInfArray::operator=(const CQVXOOpOutDocInfArray& other) {
    if (this != &other) m_items = CopyAll(other.m_items);
    return *this;
}

int CQVXOOpOutDocInfArray::Add(const CQVXOOpOutDocInf* source) {
    if (!source) throw platform::InvalidArgException();
    m_items.push_back(CopyOf(*source));
    return GetSize() - 1;
}

int CQVXOOpOutDocInfArray::Append(const CQVXOOpOutDocInfArray* other) {
    int before = GetSize();
    if (!other) return before;
    // Copying first lets a list be appended to itself: with 2 elements the size becomes 4 and 2 is
    // returned.
    std::vector<std::unique_ptr<CQVXOOpOutDocInf>> copies = CopyAll(other->m_items);
    for (auto& p : copies) m_items.push_back(std::move(p));
    return before;
}

void CQVXOOpOutDocInfArray::SetAt(int i, const CQVXOOpOutDocInf* source) {
    QVXCheckIndex(i, GetSize());
    if (!source) throw platform::InvalidArgException();
    m_items[i] = CopyOf(*source);
}

void CQVXOOpOutDocInfArray::SetAtGrow(int i, const CQVXOOpOutDocInf* source) {
    if (i < 0 || !source) throw platform::InvalidArgException();
    // Copied before the resize, so a failed copy leaves the size alone. With 2 elements and i = 5
    // the list grows to 6 and slots 2 to 4 stay empty.
    std::unique_ptr<CQVXOOpOutDocInf> copy = CopyOf(*source);
    if (i >= GetSize()) m_items.resize(i + 1);
    m_items[i] = std::move(copy);
}

const CQVXOOpOutDocInf& CQVXOOpOutDocInfArray::GetAt(int i) const {
    CQVXOOpOutDocInf* p = GetAtObject(i);
    if (!p) throw platform::InvalidArgException();
    return *p;
}

// An empty slot gives null here, which GetAt turns into an exception; the list still owns the
// object.
CQVXOOpOutDocInf* CQVXOOpOutDocInfArray::GetAtObject(int i) const {
    QVXCheckIndex(i, GetSize());
    return m_items[i].get();
}

// Later elements move down one index, but pointers to them stay valid.
void CQVXOOpOutDocInfArray::RemoveAt(int i) {
    QVXCheckIndex(i, GetSize());
    m_items.erase(m_items.begin() + i);
}

bool CQVXOOpOutDocInfArray::operator==(const CQVXOOpOutDocInfArray& other) const {
    if (GetSize() != other.GetSize()) return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto& a = m_items[i];
        const auto& b = other.m_items[i];
        if (!a || !b) {
            if (a || b) return false;
            continue;
        }
        // CompareItem takes the other as its own class: pair only equal classes.
        if (a->GetRuntimeClass() != b->GetRuntimeClass() || !a->CompareItem(*b)) return false;
    }
    return true;
}

void CQVXOOpOutDocInfArray::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        platform::archive::SerializeObjectList(ar, m_items);
        ar << uint32_t{1};
        return;
    }
    m_items.clear();
    platform::archive::SerializeObjectList(ar, m_items);
    // The trailing number is read and dropped so that the archive stands at the data after this
    // list.
    ar.ReadDWord();
}
