// One Japanese-name conversion rule of the item-dictionary options.
#pragma once

#include "sysstore/CQVXSmfObject.h"

// Holds one conversion rule, with starting values that also serve when a stored entry carries no
// fields.
class CQVXOpConvertRule : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOpConvertRule, CQVXSmfObject, 4040 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint32_t, ObjType)
    QVX_SMF_FIELD(uint8_t, ConvMethodflg)
    QVX_SMF_FIELD(uint8_t, ComCharnum)
    QVX_SMF_FIELD(uint8_t, ConvCharnum)

public:
    // These values remain in effect after loading schema 1, where Serialize returns without
    // reading, so changing them changes how such entries behave.
    CQVXOpConvertRule() {
        m_ObjType = 1;
        m_ConvMethodflg = 1;
        m_ConvCharnum = 1;
    }

    // These leave the code unchanged.
    std::string GetDelimChar() const { return m_DelimChar; }
    uint32_t GetDelimCharFlag() const { return m_DelimCharFlag; }
    // Null keeps the characters.
    void SetDelimChar(const char* chars) {
        // Assigning a null pointer to a std::string is undefined, hence the test; an empty string
        // does clear the characters.
        if (chars) m_DelimChar = chars;
        Ok();
    }
    void SetDelimCharFlag(uint32_t flag) {
        m_DelimCharFlag = flag;
        Ok();
    }

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_DelimChar;
    uint32_t m_DelimCharFlag = 0;
};
