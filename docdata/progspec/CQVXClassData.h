// One entry of a class's inheritance listing: a class name and its depth.
#pragma once

#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXClassData : public platform::archive::Object {
    // Version 2 stores the depth in 4 bytes; version 1 is still read.
    QVX_DECLARE_SERIAL(CQVXClassData, platform::archive::Object, 2 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXClassData();
    ~CQVXClassData() override;

    void Serialize(platform::archive::Archive& ar) override;

    int GetLevel() const { return m_nLevel; }
    void SetLevel(int v) { m_nLevel = v; }
    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }

private:
    int m_nLevel = 0;
    std::string m_strClassName;
};
