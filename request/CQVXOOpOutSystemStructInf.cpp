// System structure settings: building the tree, lookups and archive layout.
#include "request/CQVXOOpOutSystemStructInf.h"

#include "platform/text/sjis.h"
#include "request/QVXRequestArchive.h"

// Builds and queries a fixed-depth tree: one system, its subsystems as children, and their
// processes below them. The Add methods look a node up by name and either update it in place
// through this rule or append it, so indexes of existing nodes stay put. With children, the source
// is copied into a temporary before the target is overwritten, so the source may lie inside the
// target's own subtree.
void CQVXOOpOutSystemStructInf::ApplyCopyRule(CQVXOOpOutSystemStruct& target,
                                              const CQVXOOpOutSystemStruct& source, int withChildren) {
    if (withChildren)
        target = CQVXOOpOutSystemStruct(source);
    else
        target.CopyData(source, 0);
}

int CQVXOOpOutSystemStructInf::AddSystem(const CQVXOOpOutSystemStruct& node, int withChildren) {
    ApplyCopyRule(m_system, node, withChildren);
    return 1;
}

int CQVXOOpOutSystemStructInf::AddSubSystem(const CQVXOOpOutSystemStruct& node, int withChildren) {
    // The name match ignores case, so adding "abc" updates an existing "ABC", which also takes the
    // new spelling.
    int i = m_system.GetChild().Find(node.GetName());
    if (i >= 0) {
        ApplyCopyRule(*m_system.GetChildObject(i), node, withChildren);
    } else if (withChildren) {
        m_system.AddChild(node);
    } else {
        // A new subsystem added without children goes through an empty node, so that none of the
        // source's processes come along.
        CQVXOOpOutSystemStruct bare;
        bare.CopyData(node, 0);
        m_system.AddChild(bare);
    }
    return 1;
}

int CQVXOOpOutSystemStructInf::AddProcess(int subsystem, const CQVXOOpOutSystemStruct& node) {
    CQVXOOpOutSystemStruct* sub = m_system.GetChildObject(subsystem);
    int i = sub->GetChild().Find(node.GetName());
    // An existing process keeps the children it has, while a new one is added whole. The subsystem
    // index must be that of an existing subsystem.
    if (i >= 0)
        ApplyCopyRule(*sub->GetChildObject(i), node, 0);
    else
        sub->AddChild(node);
    return 1;
}

int CQVXOOpOutSystemStructInf::AddProcess(const std::string& subsystemName,
                                          const CQVXOOpOutSystemStruct& node) {
    int i = FindSubSystem(subsystemName);
    return i < 0 ? 0 : AddProcess(i, node);
}

CQVXOOpOutSystemStruct* CQVXOOpOutSystemStructInf::GetSubSystemObject(const std::string& name) const {
    int i = FindSubSystem(name);
    return i < 0 ? nullptr : m_system.GetChildObject(i);
}

const CQVXOOpOutSystemStruct& CQVXOOpOutSystemStructInf::GetProcess(int subsystem, int process) const {
    return GetSubSystem(subsystem).GetChild(process);
}

CQVXOOpOutSystemStruct* CQVXOOpOutSystemStructInf::GetProcessObject(int subsystem, int process) const {
    // Negative indexes are rejected before the counts are looked at. With two subsystems, index 2
    // gives null while -1 throws.
    if (subsystem < 0 || process < 0) throw platform::InvalidArgException();
    if (subsystem >= GetSubSystemCount()) return nullptr;
    const CQVXOOpOutSystemStruct& sub = GetSubSystem(subsystem);
    return process < sub.GetChildCount() ? sub.GetChildObject(process) : nullptr;
}

CQVXOOpOutSystemStruct* CQVXOOpOutSystemStructInf::GetProcessObject(const std::string& subsystemName,
                                                                    const std::string& processName) const {
    int s = FindSubSystem(subsystemName);
    if (s < 0) return nullptr;
    int p = FindProcess(s, processName);
    return p < 0 ? nullptr : GetProcessObject(s, p);
}

CQVXOOpOutSystemStruct* CQVXOOpOutSystemStructInf::GetProcessObject(const std::string& subsystemName,
                                                                    int process) const {
    int s = FindSubSystem(subsystemName);
    // The negative index is caught here because the index form would throw, and the name forms
    // promise null.
    if (s < 0 || process < 0) return nullptr;
    return GetProcessObject(s, process);
}

CQVXOOpOutSystemStruct* CQVXOOpOutSystemStructInf::GetProcessObject(int subsystem,
                                                                    const std::string& processName) const {
    if (subsystem < 0) return nullptr;
    int p = FindProcess(subsystem, processName);
    return p < 0 ? nullptr : GetProcessObject(subsystem, p);
}

int CQVXOOpOutSystemStructInf::FindSubSystem(const std::string& name) const {
    return m_system.GetChildCount() == 0 ? -1 : m_system.GetChild().Find(name);
}

int CQVXOOpOutSystemStructInf::FindProcess(int subsystem, const std::string& name) const {
    // Checked here so that a bad index means not found instead of reaching GetSubSystem.
    if (subsystem < 0 || subsystem >= GetSubSystemCount()) return -1;
    return GetSubSystem(subsystem).GetChild().Find(name);
}

int CQVXOOpOutSystemStructInf::FindProcess(const std::string& subsystemName,
                                           const std::string& processName) const {
    int s = FindSubSystem(subsystemName);
    return s < 0 ? -1 : FindProcess(s, processName);
}

bool CQVXOOpOutSystemStructInf::operator==(const CQVXOOpOutSystemStructInf& o) const {
    // The link is compared without case, as the subsystem lookup by name does.
    return m_byDBLinkKind == o.m_byDBLinkKind && platform::text::EqualsNoCase(m_strDBLink, o.m_strDBLink) &&
           m_system == o.m_system;
}

void CQVXOOpOutSystemStructInf::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        // The schema number comes first, then kind and link; reading must take them in this same
        // order.
        ar << uint32_t{1} << m_byDBLinkKind << m_strDBLink;
    } else {
        QVXReadSchema(ar, {1});
        ar >> m_byDBLinkKind >> m_strDBLink;
    }
    // The root node is a member, so it is written in place by a direct call for both directions.
    m_system.Serialize(ar);
}
