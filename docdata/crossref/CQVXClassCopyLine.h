// A class method that includes a copy library, with the places where it does.
#pragma once

#include "docdata/crossref/QVXMethodUser.h"

class CQVXClassCopyLine : public QVXMethodUser {
    QVX_DECLARE_SERIAL(CQVXClassCopyLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassCopyLine();
    ~CQVXClassCopyLine() override;

    // Version, ClassName, MethodType, MethodName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    // The order of the list that holds it: by class name, method type and method name.
    static auto CrossKey(const CQVXClassCopyLine& r) { return ClassFirstKey(r); }
};
