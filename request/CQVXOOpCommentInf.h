// Comment settings of an output request: rule files, use of comments, the
// analysed comment folder and the comment keywords.
#pragma once

#include <cstdint>
#include <string>

#include "request/CQVXOOpKeywordArray.h"

class CQVXOOpCommentInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpCommentInf, platform::archive::Object,
                       2 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpCommentInf() = default;
    CQVXOOpCommentInf(const CQVXOOpCommentInf&) = default;
    CQVXOOpCommentInf& operator=(const CQVXOOpCommentInf&) = default;

    // Index 0 or 1; other indexes read empty and are not written.
    std::string GetHFCommentRule(int index) const;
    void SetHFCommentRule(const std::string& path, int index);
    uint8_t GetCommentFlag() const { return m_byCommentFlag; }
    void SetCommentFlag(uint8_t v) { m_byCommentFlag = v; }
    uint8_t GetLineCommentFlag() const { return m_byLineCommentFlag; }
    void SetLineCommentFlag(uint8_t v) { m_byLineCommentFlag = v; }
    std::string GetCommentFolder() const { return m_strCommentFolder; }
    void SetCommentFolder(const std::string& s) { m_strCommentFolder = s; }

    // A keyword of the same identifier (case ignored) is replaced.
    void AddCommentKeyword(const CQVXOOpKeyword& keyword) { m_keywords.Add(keyword, true); }
    void AddCommentKeyword(const CQVXOOpKeywordArray& keywords) { m_keywords.Append(keywords); }
    void SetCommentKeyword(const CQVXOOpKeywordArray& keywords) { m_keywords = keywords; }
    CQVXOOpKeywordArray GetAllCommentKeyword() const { return m_keywords; }
    // The keywords of that origin, one per identifier.
    CQVXOOpKeywordArray GetCommentKeyword(int origin) const;

    bool operator==(const CQVXOOpCommentInf& other) const;

    // Schema 2; 1 lacks the comment folder, which reading empties first.
    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_strRule[2];
    uint8_t m_byCommentFlag = 0;
    uint8_t m_byLineCommentFlag = 0;
    CQVXOOpKeywordArray m_keywords;
    std::string m_strCommentFolder;
};
