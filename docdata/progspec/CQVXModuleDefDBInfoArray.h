// The owning array of the database entries of a program definition.
#pragma once

#include "docdata/progspec/CQVXModuleDefDatabase.h"
#include "docdata/progspec/QVXCopyArray.h"

class CQVXModuleDefDBInfoArray : public platform::archive::Object,
                                 public QVXCopyArray<CQVXModuleDefDatabase> {
    QVX_DECLARE_SERIAL(CQVXModuleDefDBInfoArray, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXModuleDefDBInfoArray() = default;
    CQVXModuleDefDBInfoArray(const CQVXModuleDefDBInfoArray& other) = default;
    CQVXModuleDefDBInfoArray& operator=(const CQVXModuleDefDBInfoArray& other) = default;
    ~CQVXModuleDefDBInfoArray() override = default;

    int operator==(const CQVXModuleDefDBInfoArray& other) const {
        return QVXCopyArray<CQVXModuleDefDatabase>::operator==(other);
    }

    // The elements as an object list.
    void Serialize(platform::archive::Archive& ar) override { SerializeElements(ar); }
};
