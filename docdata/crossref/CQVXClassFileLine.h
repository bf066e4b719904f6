// A class method that uses a file: where the file is defined in it and where it is used.
#pragma once

#include "docdata/crossref/QVXMethodUser.h"

class CQVXClassFileLine : public QVXMethodUser {
    QVX_DECLARE_SERIAL(CQVXClassFileLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassFileLine();
    ~CQVXClassFileLine() override;

    // Version, ClassName, MethodType, MethodName, the definition place, the list of places.
    void Serialize(platform::archive::Archive& ar) override;

    // The order of the list that holds it: by class name, method type and method name.
    static auto CrossKey(const CQVXClassFileLine& r) { return ClassFirstKey(r); }

    // Where the file is defined in the user.
    CQVXUseLine m_DefLine;
};
