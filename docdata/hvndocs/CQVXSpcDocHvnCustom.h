// One custom property, method or event of a GUI-COBOL form with its parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/hvndocs/CQVXSpcDocHvnCustomParm.h"
#include "platform/archive/runtime_class.h"

// Holds the name, type and details of one custom member and owns its parameter records. Callers
// take the count from GetParmCount and then ask GetParmInfo for each number from 1 up to it.
class CQVXHvnCustomDef;

class CQVXSpcDocHvnCustom : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocHvnCustom, platform::archive::Object,
                       4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocHvnCustom();
    ~CQVXSpcDocHvnCustom() override;

    void Serialize(platform::archive::Archive& ar) override;
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    void SetCustomInfo(const CQVXHvnCustomDef* def);

    std::string GetCustomName() const { return m_strCustomName; }
    // The type as the definition gave it, not cut to its low byte as the parameter types are.
    long GetCustomVarType() const { return m_nVarType; }
    std::string GetCustomDesc() const { return m_strDetails; }
    int GetParmCount() const { return static_cast<int>(m_arrParameters.size()); }
    // Parameter n from 1; another number raises InvalidArgException.
    void GetParmInfo(int n, std::string* name, long* varType, int* paramType) const;

private:
    // Owned through unique_ptr, so the parameters are freed together with the member.
    std::vector<std::unique_ptr<CQVXSpcDocHvnCustomParm>> m_arrParameters;
    std::string m_strCustomName;
    int32_t m_nVarType = 0;
    std::string m_strDetails;
};
