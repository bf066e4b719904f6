// One common script of a GUI-COBOL form: name, new flag and PB flag.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/runtime_class.h"

// Holds one common script as an archive object, filled either by SetCommonScriptInfo from a
// definition or by Serialize, and read through plain getters.
class CQVXHvnCommonScriptDef;

class CQVXSpcDocHvnComScript : public platform::archive::Object {
    // The schema number 4020 is the same one that Serialize passes to QVXSerializeVersion.
    QVX_DECLARE_SERIAL(CQVXSpcDocHvnComScript, platform::archive::Object,
                       4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocHvnComScript();
    ~CQVXSpcDocHvnComScript() override;

    void Serialize(platform::archive::Archive& ar) override;
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    void SetCommonScriptInfo(const CQVXHvnCommonScriptDef* def, int isNew);
    std::string GetCommonScriptName() const { return m_strScriptName; }
    int GetCommonScriptNew() const { return m_nIsNew; }
    int GetCommonScriptPB() const { return m_nPBFlag; }

private:
    std::string m_strScriptName;
    // With the 0 defaults, an object that was never filled reads as an empty name with both flags
    // off.
    int32_t m_nIsNew = 0;
    int32_t m_nPBFlag = 0;
};
