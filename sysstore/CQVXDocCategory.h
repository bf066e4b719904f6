// One document category of a system's document definition map.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXDocCategory : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXDocCategory, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint32_t, CategoryNo)
    QVX_SMF_STRING(Category)
    QVX_SMF_FIELD(uint8_t, Form)
    QVX_SMF_FIELD(uint8_t, Create)
    QVX_SMF_FIELD(uint8_t, CreateType)
    QVX_SMF_FIELD(uint8_t, Language)
    QVX_SMF_FIELD(uint8_t, Common)

public:
    CQVXDocCategory() = default;

    // Whether the category's bit sets match the wanted masks: 1 or 0.
    int IsType(uint8_t category, uint8_t form, uint8_t create, uint8_t createType, uint8_t language,
               uint8_t common) const;

    void Serialize(platform::archive::Archive& ar) override;
};

// The bit-set test shared by categories and documents; isDocument adds the
// creation test of the form-8 case.
int QVXIsDocType(bool isDocument, uint8_t objForm, uint8_t objCreate, uint8_t objCreateType,
                 uint8_t objLanguage, uint8_t objCommon, uint8_t category, uint8_t form, uint8_t create,
                 uint8_t createType, uint8_t language, uint8_t common);
