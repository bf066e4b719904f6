// One resolution of a CALL through an identifier: in ProgramName, a call
// through IdentName reaches SubPrgName.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXIdentiferOutOp : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXIdentiferOutOp, CQVXSmfObject, 5010 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_STRING(ProgramName)
    QVX_SMF_STRING(IdentName)
    QVX_SMF_STRING(SubPrgName)

public:
    CQVXIdentiferOutOp() = default;

    // The key of the entry in the identifier map. The file stores program and
    // identifier joined without a separator, where ("AB", "C") and ("A", "BC")
    // meet; in memory the key carries the program's length in front
    // ("2:ABC", "1:ABC") so that different pairs never share an entry.
    std::string GetKeyName() const {
        Ok();
        return m_KeyName;
    }
    void SetKeyName(const std::string& program, const std::string& identifier);
    // The key as the file stores it: program and identifier joined.
    const std::string& GetStoredKeyName() const { return m_StoredKeyName; }

    static std::string MakeKeyName(const std::string& program, const std::string& identifier);

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::string m_KeyName = MakeKeyName({}, {});
    std::string m_StoredKeyName;
};
