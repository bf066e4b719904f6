// Database entries. Each schema added fields: 4030 the comment state, 4031
// the source-analysis file, 4040 the dictionary, 5020 the comment folder,
// 5030 the dictionary type.
#include "sysstore/CQVXDatabase.h"

// Copies, edits and serializes the record of one database together with its two lists of source
// trees. The edits are thin wrappers: the QVX...Source helpers hold the list logic and return a
// code, which the wrappers turn into the object's own error state through Ok, Fail or
// SetErrorCode. Copy construction goes through operator=, so a new field has to be added there and
// in both branches of Serialize, whose reads must follow the order of the writes.
CQVXDatabase::CQVXDatabase(const CQVXDatabase& other) : CQVXSmfObject(other) {
    *this = other;
}

CQVXDatabase& CQVXDatabase::operator=(const CQVXDatabase& other) {
    if (this == &other) return *this;
    m_Start = other.m_Start;
    m_StartType = other.m_StartType;
    m_Database = other.m_Database;
    m_Create = other.m_Create;
    m_CreateType = other.m_CreateType;
    m_Update = other.m_Update;
    m_Comment = other.m_Comment;
    m_SubFolder = other.m_SubFolder;
    m_DelSaiType = other.m_DelSaiType;
    m_FixType = other.m_FixType;
    m_SysStructType = other.m_SysStructType;
    m_RuleFilename = other.m_RuleFilename;
    m_CommentExtractFlag = other.m_CommentExtractFlag;
    m_CommentExtractDate = other.m_CommentExtractDate;
    m_SAIFilename = other.m_SAIFilename;
    m_DicFilename = other.m_DicFilename;
    m_DicType = other.m_DicType;
    m_CommentFolder = other.m_CommentFolder;
    // The lists own their nodes through unique_ptr and cannot be assigned like the fields above.
    QVXCopyList(m_listSource, other.m_listSource);
    QVXCopyList(m_listDisplay, other.m_listDisplay);
    Ok();
    return *this;
}

int CQVXDatabase::AddDbSource(const CQVXDbSource* source) {
    uint32_t code = QVXAddSource(m_listSource, source);
    return code ? Fail(code) : Ok();
}
int CQVXDatabase::AddDisplay(const CQVXDbSource* source) {
    uint32_t code = QVXAddSource(m_listDisplay, source);
    return code ? Fail(code) : Ok();
}
// The node still belongs to the list, so the pointer dies when that entry is replaced or deleted.
// An empty name and an unknown one both give null; only the error code tells them apart.
CQVXDbSource* CQVXDatabase::GetDbSource(const std::string& source) {
    uint32_t code;
    CQVXDbSource* p = QVXGetSource(m_listSource, source, code);
    SetErrorCode(code);
    return p;
}
CQVXDbSource* CQVXDatabase::GetDisplay(const std::string& source) {
    uint32_t code;
    CQVXDbSource* p = QVXGetSource(m_listDisplay, source, code);
    SetErrorCode(code);
    return p;
}
// The name only selects the entry. The copy of node brings its own Source, so the entry can be
// renamed by this call.
int CQVXDatabase::SetDbSource(const std::string& source, const CQVXDbSource* node) {
    uint32_t code = QVXSetSource(m_listSource, source, node);
    return code ? Fail(code) : Ok();
}
int CQVXDatabase::SetDisplay(const std::string& source, const CQVXDbSource* node) {
    uint32_t code = QVXSetSource(m_listDisplay, source, node);
    return code ? Fail(code) : Ok();
}
int CQVXDatabase::DelDbSource(const std::string& source) {
    uint32_t code = QVXDelSource(m_listSource, source);
    return code ? Fail(code) : Ok();
}
int CQVXDatabase::DelDisplay(const std::string& source) {
    uint32_t code = QVXDelSource(m_listDisplay, source);
    return code ? Fail(code) : Ok();
}

// An empty list is a state failure, while a list with another type in it is a successful 0: types
// 6 and 6 give 1, types 6 and 2 give 0.
int CQVXDatabase::IsDisplayHvnSource() {
    if (m_listDisplay.empty()) {
        Fail(QVX_SMF_ERR_STATE);
        return 0;
    }
    Ok();
    for (const auto& p : m_listDisplay)
        if (!p || p->GetSourceType() != 6) return 0;
    return 1;
}

void CQVXDatabase::Serialize(platform::archive::Archive& ar) {
    platform::archive::SerializeStringArray(ar, m_Start);
    if (ar.IsStoring()) {
        ar << m_StartType << m_Database << m_Create << m_CreateType;
        ar.WriteTime(m_Update);
        ar << m_Comment << m_SubFolder << m_DelSaiType << m_FixType << m_SysStructType << m_RuleFilename
           << m_CommentExtractFlag;
        ar.WriteTime(m_CommentExtractDate);
        ar << m_SAIFilename << m_DicFilename << m_DicType << m_CommentFolder;
    } else {
        int schema = TakeSchema(ar);
        switch (schema) {
            case 1:
            case 4020:
            case 4030:
            case 4031:
            case 4040:
            case 5020:
            case 5030: break;
            default: ThrowBadSchema(ar);
        }
        // Schemas below 5020 do not store the folder, so without this a reused object would keep
        // its old one.
        m_CommentFolder.clear();
        ar >> m_StartType >> m_Database >> m_Create >> m_CreateType;
        m_Update = ar.ReadTime();
        ar >> m_Comment >> m_SubFolder >> m_DelSaiType >> m_FixType >> m_SysStructType;
        if (schema >= 4030) {
            ar >> m_RuleFilename >> m_CommentExtractFlag;
            m_CommentExtractDate = ar.ReadTime();
        }
        if (schema >= 4031) ar >> m_SAIFilename;
        if (schema >= 4040) {
            ar >> m_DicFilename;
            // Schemas 4040 and 5020 have no stored type, so it follows from the dictionary name: 2
            // without a name, 0 with one. Schema 5030 overwrites this with the stored value.
            m_DicType = m_DicFilename.empty() ? 2 : 0;
        }
        if (schema == 5030) ar >> m_DicType;
        // The folder is the older field but lies after the type in the stream, so these two reads
        // cannot be swapped.
        if (schema >= 5020) ar >> m_CommentFolder;
    }
    platform::archive::SerializeObjectList(ar, m_listSource);
    platform::archive::SerializeObjectList(ar, m_listDisplay);
}
