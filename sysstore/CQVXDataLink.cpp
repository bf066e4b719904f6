// Type-link nodes: child lookup by key, reordering, merge and shape-up.
#include "sysstore/CQVXDataLink.h"

#include <utility>

// Implements a tree node that owns its children in order and clones nodes handed to it, so the
// caller keeps its own object. Lookup, replacement and deletion match children by m_Key. MergeLow
// matches by GetIdentityName instead, which pairs a renamed node with the node it was renamed
// from. MergeLow and ShapeupLow both recurse through the subtree and depend on m_User.
CQVXDataLink::CQVXDataLink(const CQVXDataLink& other) : CQVXSmfObject(other) {
    *this = other;
}

CQVXDataLink& CQVXDataLink::operator=(const CQVXDataLink& other) {
    if (this == &other) return *this;
    m_Level = other.m_Level;
    m_Key = other.m_Key;
    m_OldKey = other.m_OldKey;
    m_KeyNo = other.m_KeyNo;
    m_Param = other.m_Param;
    m_User = other.m_User;
    // Copied first: other may lie inside this subtree.
    QVXObList<CQVXDataLink> copy;
    QVXCopyList(copy, other.m_listLow);
    m_listLow = std::move(copy);
    Ok();
    return *this;
}

int CQVXDataLink::AddLow(const CQVXDataLink* node) {
    if (!node) return Fail(QVX_SMF_ERR_ARG);
    m_listLow.push_back(std::make_unique<CQVXDataLink>(*node));
    return Ok();
}

CQVXDataLink* CQVXDataLink::GetLow(const std::string& key) {
    return FindOwned(m_listLow, key, [&](const CQVXDataLink& n) { return n.m_Key == key; });
}

int CQVXDataLink::SetLow(const std::string& key, const CQVXDataLink* node) {
    return ReplaceOwned(m_listLow, key, node, [&](const CQVXDataLink& n) { return n.m_Key == key; });
}

int CQVXDataLink::DelLow(const std::string& key) {
    return EraseOwned(m_listLow, key, [&](const CQVXDataLink& n) { return n.m_Key == key; });
}

int CQVXDataLink::ShiftUpLow(int index) {
    int count = static_cast<int>(m_listLow.size());
    if (count < 2) return Fail(QVX_SMF_ERR_STATE);
    // Index 0 has no predecessor. With three children, 1 and 2 are accepted, and 2 swaps with 1.
    if (index <= 0 || index >= count) return Fail(QVX_SMF_ERR_ARG);
    if (!m_listLow[index]) return Fail(QVX_SMF_ERR_NOT_FOUND);
    std::swap(m_listLow[index], m_listLow[index - 1]);
    return Ok();
}

int CQVXDataLink::ShiftDownLow(int index) {
    int count = static_cast<int>(m_listLow.size());
    if (count < 2) return Fail(QVX_SMF_ERR_STATE);
    if (index < 0 || index >= count - 1) return Fail(QVX_SMF_ERR_ARG);
    if (!m_listLow[index]) return Fail(QVX_SMF_ERR_NOT_FOUND);
    std::swap(m_listLow[index], m_listLow[index + 1]);
    return Ok();
}

int CQVXDataLink::MergeLow(const CQVXDataLink* theirs) {
    if (!theirs) return Fail(QVX_SMF_ERR_ARG);
    for (const auto& t : theirs->m_listLow) {
        if (!t) continue;
        std::string identity = t->GetIdentityName();
        auto it =
            QVXFindIn(m_listLow, [&](const CQVXDataLink& o) { return o.GetIdentityName() == identity; });
        if (it == m_listLow.end()) {
            // The clone brings its whole subtree along, so no recursion is needed for a new child.
            m_listLow.push_back(std::make_unique<CQVXDataLink>(*t));
            continue;
        }
        // A renamed node replaces our unmodified one whole, children included. Ours with Key A and
        // User 0 meets theirs with Key B, OldKey A and User 1: both identify as A, and the child
        // is then keyed B.
        if (t->m_User == 1 && (*it)->m_User == 0) *it = std::make_unique<CQVXDataLink>(*t);
        (*it)->MergeLow(t.get());
    }
    return Ok();
}

int CQVXDataLink::ShapeupLow() {
    int kept = 0;
    for (auto it = m_listLow.begin(); it != m_listLow.end();) {
        // The recursive call must stay first in the condition. Testing m_User first would
        // short-circuit and leave User 0 nodes unpruned below a kept node. Null entries are erased
        // too.
        if (*it && ((*it)->ShapeupLow() != 0 || (*it)->m_User != 0)) {
            kept = 1;
            ++it;
        } else {
            it = m_listLow.erase(it);
        }
    }
    Ok();
    return kept;
}

void CQVXDataLink::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_Level << m_Key << m_OldKey << m_KeyNo << m_Param << m_User;
    } else {
        int schema = TakeSchema(ar);
        // Schema 1 is read with the same field layout as 4020, so a change to the fields affects
        // both.
        if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
        ar >> m_Level >> m_Key >> m_OldKey >> m_KeyNo >> m_Param >> m_User;
    }
    platform::archive::SerializeObjectList(ar, m_listLow);
}
