// One document template of a system.
#pragma once

#include "sysstore/CQVXSmfObject.h"

// Plain record of a template's number, file, name, type and output settings, which Serialize
// stores as a unit; a new field needs a new schema there.
class CQVXTemplate : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXTemplate, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint32_t, TemplateNo)
    QVX_SMF_STRING(TemplateFile)
    QVX_SMF_STRING(TemplateName)
    QVX_SMF_FIELD(uint8_t, TemplateType)
    QVX_SMF_STRING(UseDoc)
    QVX_SMF_FIELD(uint8_t, Default)
    QVX_SMF_FIELD(uint8_t, OutType)

public:
    CQVXTemplate() = default;
    void Serialize(platform::archive::Archive& ar) override;
};
