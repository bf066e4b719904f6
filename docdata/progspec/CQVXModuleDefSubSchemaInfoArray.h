// The owning array of the subschemas of a program definition.
#pragma once

#include "docdata/progspec/CQVXModuleDefSubSchema.h"
#include "docdata/progspec/QVXCopyArray.h"

class CQVXModuleDefSubSchemaInfoArray : public platform::archive::Object,
                                        public QVXCopyArray<CQVXModuleDefSubSchema> {
    QVX_DECLARE_SERIAL(CQVXModuleDefSubSchemaInfoArray, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXModuleDefSubSchemaInfoArray() = default;
    CQVXModuleDefSubSchemaInfoArray(const CQVXModuleDefSubSchemaInfoArray& other) = default;
    CQVXModuleDefSubSchemaInfoArray& operator=(const CQVXModuleDefSubSchemaInfoArray& other) = default;
    ~CQVXModuleDefSubSchemaInfoArray() override = default;

    int operator==(const CQVXModuleDefSubSchemaInfoArray& other) const {
        return QVXCopyArray<CQVXModuleDefSubSchema>::operator==(other);
    }

    // The elements as an object list.
    void Serialize(platform::archive::Archive& ar) override { SerializeElements(ar); }
};
