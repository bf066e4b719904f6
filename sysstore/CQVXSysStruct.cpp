// System structure nodes: children by id, user information by keyword.
#include "sysstore/CQVXSysStruct.h"

// Maintains a tree in which each node owns its child nodes and its user information. Adding stores
// a copy, while lookups return the owned object for editing in place. Copying a node takes its
// whole subtree along, and Serialize handles the node's own fields first, then the user
// information, then the children. The copy constructor starts from empty members and leaves the
// work to the assignment.
CQVXSysStruct::CQVXSysStruct(const CQVXSysStruct& other) : CQVXSmfObject(other) {
    *this = other;
}

CQVXSysStruct& CQVXSysStruct::operator=(const CQVXSysStruct& other) {
    if (this == &other) return *this;
    m_Level = other.m_Level;
    m_Id = other.m_Id;
    m_Name = other.m_Name;
    m_Outline = other.m_Outline;
    m_LinkDb = other.m_LinkDb;
    m_LinkDbSource = other.m_LinkDbSource;
    m_DicFilename = other.m_DicFilename;
    m_DicType = other.m_DicType;
    // Both lists are built aside first, so a copy that throws leaves the node's present lists in
    // place.
    QVXObList<CQVXSysUserInfo> info;
    QVXObList<CQVXSysStruct> low;
    QVXCopyList(info, other.m_listUserInfo);
    QVXCopyList(low, other.m_listLow);  // before ours go: other may lie below this node
    m_listUserInfo = std::move(info);
    // This destroys the old children, and other with them if it was one of them, so nothing below
    // may read other.
    m_listLow = std::move(low);
    Ok();
    return *this;
}

// The row is the level and the column is 0 for id, 1 for name, 2 for outline: level 1 with column
// 2 gives "SUBSYSTEM-OUTLINE".
std::string CQVXSysStruct::LevelKeyword(int column) const {
    static const char* const kKeywords[3][3] = {
        {"SYSTEM-ID", "SYSTEM-NAME", "SYSTEM-OUTLINE"},
        {"SUBSYSTEM-ID", "SUBSYSTEM-NAME", "SUBSYSTEM-OUTLINE"},
        {"PROCESS-ID", "PROCESS-NAME", "PROCESS-OUTLINE"},
    };
    // The level is unsigned, so this one test keeps the row inside the table.
    if (m_Level > 2) {
        Fail(QVX_SMF_ERR_STATE);
        return {};
    }
    Ok();
    return kKeywords[m_Level][column];
}

std::string CQVXSysStruct::GetIdKeyword() const {
    return LevelKeyword(0);
}
std::string CQVXSysStruct::GetNameKeyword() const {
    return LevelKeyword(1);
}
std::string CQVXSysStruct::GetOutlineKeyword() const {
    return LevelKeyword(2);
}

// The caller keeps its node; later changes to it do not reach the stored copy.
int CQVXSysStruct::AddLow(const CQVXSysStruct* node) {
    if (!node) return Fail(QVX_SMF_ERR_ARG);
    const std::string& id = node->m_Id;
    // Ids must differ among the children of one node only; the same id may appear elsewhere in the
    // tree.
    if (QVXFindIn(m_listLow, [&](const CQVXSysStruct& n) { return n.m_Id == id; }) != m_listLow.end())
        return Fail(QVX_SMF_ERR_EXISTS);
    m_listLow.push_back(std::make_unique<CQVXSysStruct>(*node));
    return Ok();
}

CQVXSysStruct* CQVXSysStruct::GetLow(const std::string& id) {
    return FindOwned(m_listLow, id, [&](const CQVXSysStruct& n) { return n.m_Id == id; });
}

// AddLow compares ids, not database names, so more than one child can match here.
CQVXSysStruct* CQVXSysStruct::GetLowDb(const std::string& name) {
    return FindOwned(m_listLow, name, [&](const CQVXSysStruct& n) { return n.m_LinkDb == name; });
}

int CQVXSysStruct::SetLow(const std::string& id, const CQVXSysStruct* node) {
    return ReplaceOwned(m_listLow, id, node, [&](const CQVXSysStruct& n) { return n.m_Id == id; });
}

int CQVXSysStruct::DelLow(const std::string& id) {
    return EraseOwned(m_listLow, id, [&](const CQVXSysStruct& n) { return n.m_Id == id; });
}

// Unlike AddLow, this accepts a keyword that is already in the list.
int CQVXSysStruct::AddSysUserInfo(const CQVXSysUserInfo* info) {
    if (!info) return Fail(QVX_SMF_ERR_ARG);
    m_listUserInfo.push_back(std::make_unique<CQVXSysUserInfo>(*info));
    return Ok();
}

CQVXSysUserInfo* CQVXSysStruct::GetSysUserInfo(const std::string& keyword) {
    return FindOwned(m_listUserInfo, keyword,
                     [&](const CQVXSysUserInfo& i) { return i.GetDocKeyword() == keyword; });
}

int CQVXSysStruct::SetSysUserInfo(const std::string& keyword, const CQVXSysUserInfo* info) {
    return ReplaceOwned(m_listUserInfo, keyword, info,
                        [&](const CQVXSysUserInfo& i) { return i.GetDocKeyword() == keyword; });
}

int CQVXSysStruct::DelSysUserInfo(const std::string& keyword) {
    return EraseOwned(m_listUserInfo, keyword,
                      [&](const CQVXSysUserInfo& i) { return i.GetDocKeyword() == keyword; });
}

// 4040 added the dictionary name, 5030 its type.
void CQVXSysStruct::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_Level << m_Id << m_Name << m_Outline << m_LinkDb << m_LinkDbSource << m_DicFilename
           << m_DicType;
    } else {
        int schema = TakeSchema(ar);
        // Stops before any field is read, as the field order of another schema is not known here.
        if (schema != 5030 && schema != 4040 && schema != 4020 && schema != 1) ThrowBadSchema(ar);
        // These six fields are common to the four schemas; the dictionary fields follow only from
        // 4040 on.
        ar >> m_Level >> m_Id >> m_Name >> m_Outline >> m_LinkDb >> m_LinkDbSource;
        if (schema == 5030) {
            ar >> m_DicFilename >> m_DicType;
        } else if (schema == 4040) {
            ar >> m_DicFilename;
            // Schema 4040 stored no type, so it is derived: an empty file name gives 0, any other
            // name gives 2.
            m_DicType = m_DicFilename.empty() ? 0 : 2;
        }
    }
    // Both lists come last in each schema, and in this order, for storing and loading alike.
    platform::archive::SerializeObjectList(ar, m_listUserInfo);
    platform::archive::SerializeObjectList(ar, m_listLow);
}
