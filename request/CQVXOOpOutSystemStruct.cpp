// System structure node: deep copies, folder lookup and archive layout.
#include "request/CQVXOOpOutSystemStruct.h"

#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpOutSystemStructArray.h"
#include "request/QVXRequestArchive.h"

// Implements a tree node that holds a name, a kind, folders and keywords, and owns its children
// through a separate array. Both constructors create that array and assignment replaces it with
// another, so m_children is never null and the other methods use it unchecked. Copies are deep:
// the child array is duplicated along with the node's own data. Child methods mostly forward to
// the array.
CQVXOOpOutSystemStruct::CQVXOOpOutSystemStruct()
    : m_children(std::make_unique<CQVXOOpOutSystemStructArray>()) {}

CQVXOOpOutSystemStruct::CQVXOOpOutSystemStruct(const CQVXOOpOutSystemStruct& other)
    : platform::archive::Object(),
      m_byStructKind(other.m_byStructKind),
      m_strName(other.m_strName),
      m_folders(other.m_folders),
      m_keywords(other.m_keywords),
      m_children(std::make_unique<CQVXOOpOutSystemStructArray>(*other.m_children)) {}

CQVXOOpOutSystemStruct& CQVXOOpOutSystemStruct::operator=(const CQVXOOpOutSystemStruct& other) {
    if (this != &other) {
        // The subtree is copied first: other may lie inside it.
        auto children = std::make_unique<CQVXOOpOutSystemStructArray>(*other.m_children);
        // Must run before the move below, which destroys the old children and possibly other with
        // them.
        CopyData(other, 0);
        m_children = std::move(children);
    }
    return *this;
}

CQVXOOpOutSystemStruct::~CQVXOOpOutSystemStruct() = default;

void CQVXOOpOutSystemStruct::Initialize() {
    m_strName.clear();
    m_byStructKind = 0;
    m_folders.clear();
    m_keywords.RemoveAll();
    m_children->RemoveAll();
}

// With withChildren set, the work goes to operator=, which calls back with 0, so the recursion
// ends there. With 0 the present children stay untouched.
void CQVXOOpOutSystemStruct::CopyData(const CQVXOOpOutSystemStruct& source, int withChildren) {
    if (this == &source) return;
    if (withChildren) {
        *this = source;
        return;
    }
    m_strName = source.m_strName;
    m_byStructKind = source.m_byStructKind;
    m_folders = source.m_folders;
    m_keywords = source.m_keywords;
}

std::string CQVXOOpOutSystemStruct::GetFolder(int i) const {
    QVXCheckIndex(i, m_folders.GetSize());
    return m_folders[i];
}

// Only the stored folder goes through TrimLastSeparator; the argument is compared as given,
// ignoring case. It should therefore come without a trailing separator.
int CQVXOOpOutSystemStruct::FindFolder(const std::string& folder) const {
    for (const std::string& f : m_folders) {
        std::string trimmed;
        TrimLastSeparator(f, trimmed);
        if (platform::text::EqualsNoCase(trimmed, folder)) return 1;
    }
    return 0;
}

const CQVXOOpOutSystemStruct& CQVXOOpOutSystemStruct::GetChild(int i) const {
    return m_children->GetAt(i);
}

CQVXOOpOutSystemStruct* CQVXOOpOutSystemStruct::GetChildObject(int i) const {
    return m_children->GetAtObject(i);
}

int CQVXOOpOutSystemStruct::GetChildCount() const {
    return m_children->GetSize();
}

int CQVXOOpOutSystemStruct::AddChild(const CQVXOOpOutSystemStruct& node) {
    return m_children->Add(node);
}

int CQVXOOpOutSystemStruct::AddChild(const CQVXOOpOutSystemStructArray& list) {
    return m_children->Append(list);
}

int CQVXOOpOutSystemStruct::SetChild(const CQVXOOpOutSystemStruct& node) {
    // Copied first because node may be one of the children that RemoveAll is about to destroy.
    CQVXOOpOutSystemStruct copy(node);
    m_children->RemoveAll();
    return AddChild(copy);
}

int CQVXOOpOutSystemStruct::SetChild(const CQVXOOpOutSystemStructArray& list) {
    // The same applies to a list that belongs to this subtree.
    CQVXOOpOutSystemStructArray copy(list);
    m_children->RemoveAll();
    return AddChild(copy);
}

void CQVXOOpOutSystemStruct::RemoveAtChild(int i) {
    m_children->RemoveAt(i);
}

void CQVXOOpOutSystemStruct::RemoveChild() {
    m_children->RemoveAll();
}

bool CQVXOOpOutSystemStruct::operator==(const CQVXOOpOutSystemStruct& o) const {
    // Names and folders ignore case; the children are compared last, through their array.
    return platform::text::EqualsNoCase(m_strName, o.m_strName) && m_byStructKind == o.m_byStructKind &&
           m_folders.CompareNoCase(o.m_folders) && m_keywords.Compare(o.m_keywords) &&
           *m_children == *o.m_children;
}

void CQVXOOpOutSystemStruct::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1} << m_strName << m_byStructKind;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_strName >> m_byStructKind;
    }
    // These members take the direction from the archive, so one sequence serves storing and
    // reading; the children come last.
    m_folders.Serialize(ar);
    m_keywords.Serialize(ar);
    m_children->Serialize(ar);
}
