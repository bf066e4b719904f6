// One analysis database of a system: how it was made, its comment and
// dictionary state, and its acquired and chosen sources.
#pragma once

#include <string>
#include <vector>

#include "sysstore/CQVXDbSource.h"

// Holds one database's settings and owns two separate lists of source nodes, one for all sources
// and one for display. The add and set methods store copies, while the getters of lists and nodes
// hand out pointers into the object, so changes made through them take effect at once. Many
// accessors also set the object's error code, even const ones, so a caller has to read the code of
// one call before making the next.
class CQVXDatabase : public CQVXSmfObject {
    // Storing writes the 5030 layout. A new number here also needs a case in the switch of
    // Serialize, or the new entries are rejected on load.
    QVX_DECLARE_SERIAL(CQVXDatabase, CQVXSmfObject, 5030 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, StartType)
    QVX_SMF_STRING(Database)
    QVX_SMF_FIELD(uint8_t, Create)
    QVX_SMF_FIELD(uint8_t, CreateType)
    QVX_SMF_FIELD(int64_t, Update)
    QVX_SMF_STRING(Comment)
    QVX_SMF_FIELD(uint8_t, SubFolder)
    QVX_SMF_FIELD(uint8_t, DelSaiType)
    QVX_SMF_FIELD(uint8_t, FixType)
    QVX_SMF_FIELD(uint8_t, SysStructType)
    QVX_SMF_STRING(RuleFilename)
    QVX_SMF_FIELD(int64_t, CommentExtractDate)
    QVX_SMF_STRING(SAIFilename)
    QVX_SMF_STRING(DicFilename)

public:
    CQVXDatabase() = default;
    CQVXDatabase(const CQVXDatabase& other);
    CQVXDatabase& operator=(const CQVXDatabase& other);

    uint32_t GetCommentExtractFlag() const {
        Ok();
        return m_CommentExtractFlag;
    }
    void SetCommentExtractFlag(uint32_t flag) {
        m_CommentExtractFlag = flag;
        Ok();
    }
    // These leave the code unchanged.
    uint8_t GetDicType() const { return m_DicType; }
    void SetDicType(uint8_t type) { m_DicType = type; }
    std::string GetCommentFolder() const { return m_CommentFolder; }
    void SetCommentFolder(const std::string& folder) { m_CommentFolder = folder; }
    // Either of the bits 2 and 4 counts: flag 1 gives 0, while 3 and 4 both give 1.
    int IsExtractedComment() const { return (m_CommentExtractFlag & 6) ? 1 : 0; }

    // The pointer leads to the live vector. It is the way to remove or replace strings, since
    // SetStart only appends.
    std::vector<std::string>* GetStart() {
        Ok();
        return &m_Start;
    }
    const std::vector<std::string>& Starts() const { return m_Start; }
    // Appends one string.
    int SetStart(const std::string& start) {
        m_Start.push_back(start);
        return Ok();
    }

    QVXObList<CQVXDbSource>* GetAllDbSource() {
        Ok();
        return &m_listSource;
    }
    QVXObList<CQVXDbSource>* GetAllDisplay() {
        Ok();
        return &m_listDisplay;
    }
    int AddDbSource(const CQVXDbSource* source);
    int AddDisplay(const CQVXDbSource* source);
    CQVXDbSource* GetDbSource(const std::string& source);
    CQVXDbSource* GetDisplay(const std::string& source);
    int SetDbSource(const std::string& source, const CQVXDbSource* node);
    int SetDisplay(const std::string& source, const CQVXDbSource* node);
    int DelDbSource(const std::string& source);
    int DelDisplay(const std::string& source);
    // This destroys the nodes, so pointers obtained earlier from GetDbSource become invalid.
    void RemoveAllDbSource() {
        m_listSource.clear();
        Ok();
    }
    void RemoveAllDisplay() {
        m_listDisplay.clear();
        Ok();
    }
    // 1 when every display source is a GUI-COBOL builder project (type 6).
    int IsDisplayHvnSource();

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::vector<std::string> m_Start;
    // The starting value 1 has neither bit of the mask 6, so a new entry counts as not extracted.
    uint32_t m_CommentExtractFlag = 1;
    uint8_t m_DicType = 0;
    std::string m_CommentFolder;
    QVXObList<CQVXDbSource> m_listSource;
    QVXObList<CQVXDbSource> m_listDisplay;
};
