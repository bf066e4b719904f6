// Source tree nodes; schema 1 and 4020 share one layout.
#include "sysstore/CQVXDbSource.h"

// Implements the keyed operations on a list of source nodes, and the node itself, which owns a
// list of the same kind and so forms a tree. The same four helpers serve a node's children and the
// two lists of a database. They match Source exactly and do not descend into children. Copying and
// serializing a node do recurse through its list, down to nodes without children.
uint32_t QVXAddSource(QVXObList<CQVXDbSource>& list, const CQVXDbSource* source) {
    if (!source) return QVX_SMF_ERR_ARG;
    // The list takes a clone with the whole subtree. Names are not checked, so a second entry with
    // the same Source is accepted.
    list.push_back(std::make_unique<CQVXDbSource>(*source));
    return QVX_SMF_OK;
}

// The code is set on every path, which lets callers pass an uninitialized variable.
CQVXDbSource* QVXGetSource(QVXObList<CQVXDbSource>& list, const std::string& source, uint32_t& code) {
    if (source.empty()) {
        code = QVX_SMF_ERR_ARG;
        return nullptr;
    }
    auto it = QVXFindIn(list, [&](const CQVXDbSource& s) { return s.GetSource() == source; });
    code = it == list.end() ? QVX_SMF_ERR_NOT_FOUND : QVX_SMF_OK;
    return it == list.end() ? nullptr : it->get();
}

uint32_t QVXSetSource(QVXObList<CQVXDbSource>& list, const std::string& source, const CQVXDbSource* node) {
    if (source.empty() || !node) return QVX_SMF_ERR_ARG;
    auto it = QVXFindIn(list, [&](const CQVXDbSource& s) { return s.GetSource() == source; });
    // The replacement is cloned before the old entry is released, so node may be that entry itself
    // or one of its descendants.
    if (it == list.end()) return QVX_SMF_ERR_NOT_FOUND;
    *it = std::make_unique<CQVXDbSource>(*node);
    return QVX_SMF_OK;
}

uint32_t QVXDelSource(QVXObList<CQVXDbSource>& list, const std::string& source) {
    if (source.empty()) return QVX_SMF_ERR_ARG;
    auto it = QVXFindIn(list, [&](const CQVXDbSource& s) { return s.GetSource() == source; });
    if (it == list.end()) return QVX_SMF_ERR_NOT_FOUND;
    // Erasing the entry destroys its whole subtree with it.
    list.erase(it);
    return QVX_SMF_OK;
}

CQVXDbSource::CQVXDbSource(const CQVXDbSource& other) : CQVXSmfObject(other) {
    *this = other;
}

CQVXDbSource& CQVXDbSource::operator=(const CQVXDbSource& other) {
    if (this == &other) return *this;
    m_Level = other.m_Level;
    m_Add = other.m_Add;
    m_Source = other.m_Source;
    m_SourceType = other.m_SourceType;
    m_Update = other.m_Update;
    m_Section = other.m_Section;
    m_Quotation = other.m_Quotation;
    m_Record = other.m_Record;
    m_Replace = other.m_Replace;
    // The other node may be a descendant of this one. Its children are therefore cloned into a
    // temporary list first; emptying m_listLow earlier would destroy the source of the copy. After
    // the move, other must not be used again.
    QVXObList<CQVXDbSource> low;
    QVXCopyList(low, other.m_listLow);
    m_listLow = std::move(low);
    Ok();
    return *this;
}

// A node can even be added below itself, because the clone is finished before the list grows.
int CQVXDbSource::AddLow(const CQVXDbSource* source) {
    uint32_t code = QVXAddSource(m_listLow, source);
    return code ? Fail(code) : Ok();
}

CQVXDbSource* CQVXDbSource::GetLow(const std::string& source) {
    uint32_t code;
    CQVXDbSource* p = QVXGetSource(m_listLow, source, code);
    SetErrorCode(code);
    return p;
}

int CQVXDbSource::SetLow(const std::string& source, const CQVXDbSource* node) {
    uint32_t code = QVXSetSource(m_listLow, source, node);
    return code ? Fail(code) : Ok();
}

int CQVXDbSource::DelLow(const std::string& source) {
    uint32_t code = QVXDelSource(m_listLow, source);
    return code ? Fail(code) : Ok();
}

void CQVXDbSource::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_Level << m_Add << m_Source << m_SourceType;
        ar.WriteTime(m_Update);
        ar << m_Section << m_Quotation << m_Record << m_Replace;
    } else {
        int schema = TakeSchema(ar);
        if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
        ar >> m_Level >> m_Add >> m_Source >> m_SourceType;
        m_Update = ar.ReadTime();
        ar >> m_Section >> m_Quotation >> m_Record >> m_Replace;
    }
    // The children follow the node's own fields in both directions, so this stays outside the
    // branch.
    platform::archive::SerializeObjectList(ar, m_listLow);
}
