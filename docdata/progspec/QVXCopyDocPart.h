// The fields and texts shared by the two documents of a copy library's data
// areas: the library's names, its comment and the header keywords.
#pragma once

#include <string>
#include <vector>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/progspec/CQVXDataAreaDef.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXRefOption;

class QVXCopyDocPart {
public:
    QVXCopyDocPart();
    ~QVXCopyDocPart();
    QVXCopyDocPart(const QVXCopyDocPart&) = delete;
    QVXCopyDocPart& operator=(const QVXCopyDocPart&) = delete;

    std::string GetCopyName() const { return m_strCopyName; }
    void SetCopyName(const std::string& s) { m_strCopyName = s; }
    std::string GetCopyFileName() const { return m_strCopyFileName; }
    void SetCopyFileName(const std::string& s) { m_strCopyFileName = s; }
    std::string GetCommentCopyName() const { return m_strCommentCopyName; }
    std::string GetCopyNameJpn() const { return m_strCommentCopyName; }
    std::string GetCopyNameAlias() const { return m_strCommentCopyName; }
    void SetCommentCopyName(const std::string& s) { m_strCommentCopyName = s; }
    void SetCopyNameJpn(const std::string& s) { m_strCommentCopyName = s; }

    CQVXFlexComment FlexComment;
    CQVXOOpKeywordArray Keywords;

protected:
    // The names, the comment and the keywords in archive order.
    void SerializePart(platform::archive::Archive& ar);
    // The header row of an area: the library by name or file with its
    // comment name, GLOBAL and EXTERNAL, the record length of a first item
    // of level 01 or 77.
    std::vector<std::string> AreaHeaderRow(const CQVXDataAreaDef& area, CQVXRefOption* view, bool useComment,
                                           bool convertJP) const;

private:
    std::string m_strCopyName;
    std::string m_strCopyFileName;
    std::string m_strCommentCopyName;
};
