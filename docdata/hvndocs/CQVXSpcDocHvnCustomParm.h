// One parameter of a custom method or event of a GUI-COBOL form.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/runtime_class.h"

// Holds the name, the variable type code and the direction code of one parameter, taken from a
// reader object by SetCustomParmInfo and handed back through GetParmInfo's pointers.
class CQVXHvnCustomParamDef;

class CQVXSpcDocHvnCustomParm : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocHvnCustomParm, platform::archive::Object,
                       4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocHvnCustomParm();
    ~CQVXSpcDocHvnCustomParm() override;

    void Serialize(platform::archive::Archive& ar) override;
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    void SetCustomParmInfo(const CQVXHvnCustomParamDef* def);
    void GetParmInfo(std::string* name, long* varType, int* paramType) const;

private:
    std::string m_strParamName;
    // Kept at a fixed 32 bits for the archive, although GetParmInfo reports it as long, whose
    // width differs between platforms.
    int32_t m_nVarType = 0;
    int32_t m_nParamType = 0;
};
