// Japanese-name conversion settings: dictionaries, rules, comparison and
// archive layout (schema 1).
#include "request/CQVXOOpConvertJPInf.h"

#include "request/QVXRequestArchive.h"

// Keeps dictionary names, dictionary types and conversion rules in three separate lists, with
// scalar options beside them. Rules are copied on the way in and owned by the list, while lookups
// return pointers to the stored objects, so a caller can edit a rule in place but must not delete
// it. Rules are reached either by target kind or by position, and comparison and archiving both
// follow list order.
std::string CQVXOOpConvertJPInf::GetDicName(int i) const {
    if (m_dicNames.empty()) return {};
    QVXCheckIndex(i, m_dicNames.GetSize());
    return m_dicNames[i];
}

void CQVXOOpConvertJPInf::RemoveDicName(int i) {
    // An index outside the list is ignored here, not raised as in GetDicName. Later names move
    // down one: after removing 1 from three names, the old 2 is found at 1.
    if (i >= 0 && i < m_dicNames.GetSize()) m_dicNames.erase(m_dicNames.begin() + i);
}

int CQVXOOpConvertJPInf::GetDicType(int i) const {
    if (m_dicTypes.empty()) return 0;
    QVXCheckIndex(i, static_cast<int>(m_dicTypes.size()));
    return m_dicTypes[i];
}

void CQVXOOpConvertJPInf::AddRule(const CQVXOOpConvertJPRule* rule) {
    if (rule) m_rules.Add(*rule);
}

CQVXOOpConvertJPRule* CQVXOOpConvertJPInf::GetRule(uint32_t kind) const {
    // The first match wins; AddRule does not look for an existing rule of that kind here, so list
    // order can matter. The pointer is valid only until that rule is replaced or removed.
    for (const auto& p : m_rules.Items())
        if (p && p->GetTargetKind() == kind) return p.get();
    return nullptr;
}

CQVXOOpConvertJPRule* CQVXOOpConvertJPInf::GetAtRule(int i) const {
    if (i < 0) throw platform::InvalidArgException();
    return i < GetRuleSize() ? m_rules.Items()[i].get() : nullptr;
}

void CQVXOOpConvertJPInf::SetAtRule(int i, const CQVXOOpConvertJPRule* rule) {
    if (i < 0) throw platform::InvalidArgException();
    // Copied before the list is touched: the argument may be the very rule stored in slot i, which
    // the assignment below destroys. A failed copy also leaves the list unchanged. A null argument
    // empties the slot.
    auto copy = rule ? std::make_unique<CQVXOOpConvertJPRule>(*rule) : nullptr;
    auto& items = m_rules.Items();
    // Growth fills the gap with empty slots: with 2 rules and i = 4 the size becomes 5, slots 2
    // and 3 stay null and slot 4 takes the copy.
    if (static_cast<size_t>(i) >= items.size()) items.resize(i + 1);
    items[i] = std::move(copy);
}

void CQVXOOpConvertJPInf::RemoveRule(uint32_t kind) {
    auto& items = m_rules.Items();
    for (auto it = items.begin(); it != items.end(); ++it)
        if (*it && (*it)->GetTargetKind() == kind) {
            // Erasing invalidates the iterator, so the loop must end here. Only the first rule of
            // the kind goes; a second one would then be found by GetRule.
            items.erase(it);
            return;
        }
}

void CQVXOOpConvertJPInf::RemoveAtRule(int i) {
    m_rules.RemoveAt(i);
}

bool CQVXOOpConvertJPInf::operator==(const CQVXOOpConvertJPInf& o) const {
    if (m_byOutputType != o.m_byOutputType || m_byRecLayOutputType != o.m_byRecLayOutputType ||
        !m_dicNames.CompareNoCase(o.m_dicNames) || m_bySearchType != o.m_bySearchType ||
        m_dwConvTarget != o.m_dwConvTarget || m_bUseSameRule != o.m_bUseSameRule ||
        m_dicTypes != o.m_dicTypes)
        return false;
    const auto& a = m_rules.Items();
    const auto& b = o.m_rules.Items();
    // Equal sizes are needed before the loop, which indexes both lists with the same i. Rules are
    // compared slot by slot, so the same rules in another order are unequal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Two empty slots are equal; an empty slot and a rule are not.
        if (!a[i] || !b[i]) {
            if (a[i] || b[i]) return false;
        } else if (!(*a[i] == *b[i])) {
            return false;
        }
    }
    return true;
}

void CQVXOOpConvertJPInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1} << m_byOutputType << m_byRecLayOutputType << m_bySearchType << m_dwConvTarget
           << m_bUseSameRule;
        m_dicNames.Serialize(ar);
        m_rules.Serialize(ar, true);
        // The count goes ahead of the values because the reader relies on it to know when to stop.
        ar << static_cast<uint32_t>(m_dicTypes.size());
        for (int32_t t : m_dicTypes) ar << t;
        return;
    }
    QVXReadSchema(ar, {1});
    ar >> m_byOutputType >> m_byRecLayOutputType >> m_bySearchType >> m_dwConvTarget >> m_bUseSameRule;
    m_dicNames.Serialize(ar);
    m_rules.RemoveAll();
    m_rules.Serialize(ar, true);
    // The loop below appends, so types from an earlier load would otherwise remain in front of the
    // new ones.
    m_dicTypes.clear();
    // Grown as the values arrive: a damaged count ends in the end-of-file error.
    for (uint32_t n = ar.ReadDWord(); n > 0; --n) m_dicTypes.push_back(ar.ReadLong());
}
