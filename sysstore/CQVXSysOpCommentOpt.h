// Comment grammar files and tab width of a system.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXSysOpCommentOpt : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysOpCommentOpt, CQVXSmfObject, 4030 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXSysOpCommentOpt() = default;

    // The getters leave the code unchanged.
    std::string GetHFRuleFile() const { return m_HFRuleFile; }
    std::string GetBodyRuleFile() const { return m_BodyRuleFile; }
    int GetTabSize() const { return static_cast<int>(m_TabSize); }
    int GetLineCommentFlag() const { return static_cast<int>(m_LineCommentFlag); }
    // First the body grammar file, then the header and footer one; null keeps a name.
    void SetRuleFiles(const char* body, const char* headerFooter) {
        if (body) m_BodyRuleFile = body;
        if (headerFooter) m_HFRuleFile = headerFooter;
        Ok();
    }
    void SetTabSize(int size) {
        m_TabSize = static_cast<uint32_t>(size);
        Ok();
    }
    void SetLineCommentFlag(int flag) {
        m_LineCommentFlag = static_cast<uint32_t>(flag);
        Ok();
    }

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_HFRuleFile;
    std::string m_BodyRuleFile;
    uint32_t m_TabSize = 4;
    uint32_t m_LineCommentFlag = 0;
};
