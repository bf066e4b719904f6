// The main-program source names of a system.
#pragma once

#include <string>
#include <vector>

#include "sysstore/CQVXSmfObject.h"

class CQVXSysOpMainProgram : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysOpMainProgram, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXSysOpMainProgram() = default;

    std::vector<std::string>* GetMainSource() {
        Ok();
        return &m_MainSource;
    }
    // Replaces the list by a copy of the given one (null empties it).
    void SetMainSource(const std::vector<std::string>* sources) {
        if (sources != &m_MainSource) m_MainSource = sources ? *sources : std::vector<std::string>();
        Ok();
    }

    // A string array; takes no schema.
    void Serialize(platform::archive::Archive& ar) override {
        platform::archive::SerializeStringArray(ar, m_MainSource);
    }

private:
    std::vector<std::string> m_MainSource;
};
