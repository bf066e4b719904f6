// The owning array of the files of a program or class definition.
#pragma once

#include "docdata/progspec/CQVXModuleDefFile.h"
#include "docdata/progspec/QVXCopyArray.h"

class CQVXModuleDefFileInfoArray : public platform::archive::Object, public QVXCopyArray<CQVXModuleDefFile> {
    QVX_DECLARE_SERIAL(CQVXModuleDefFileInfoArray, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXModuleDefFileInfoArray() = default;
    CQVXModuleDefFileInfoArray(const CQVXModuleDefFileInfoArray& other) = default;
    CQVXModuleDefFileInfoArray& operator=(const CQVXModuleDefFileInfoArray& other) = default;
    ~CQVXModuleDefFileInfoArray() override = default;

    int operator==(const CQVXModuleDefFileInfoArray& other) const {
        return QVXCopyArray<CQVXModuleDefFile>::operator==(other);
    }

    // The elements as an object list.
    void Serialize(platform::archive::Archive& ar) override { SerializeElements(ar); }
};
