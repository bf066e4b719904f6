// A class method that calls a subprogram, with the places of its calls.
#pragma once

#include "docdata/crossref/QVXMethodUser.h"

class CQVXClassCallLine : public QVXMethodUser {
    QVX_DECLARE_SERIAL(CQVXClassCallLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassCallLine();
    ~CQVXClassCallLine() override;

    // Version, ClassName, MethodType, MethodName, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    // The order of the list that holds it: method type first, then class and method name.
    static auto CrossKey(const CQVXClassCallLine& r) { return TypeFirstKey(r); }
};
