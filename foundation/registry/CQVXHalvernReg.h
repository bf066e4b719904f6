// The installed GUI COBOL builder: its folder and version.
#pragma once

#include <string>

#include "foundation/registry/CQVXRegObject.h"

// Carries the folder and version text of the installed builder as plain strings, without checking
// them. Both are empty until set, and each getter and setter also calls Ok on the base object.
class CQVXHalvernReg : public CQVXRegObject {
public:
    CQVXHalvernReg() = default;

    std::string GetProductDir() const {
        Ok();
        return m_strProductDir;
    }
    std::string GetVersion() const {
        Ok();
        return m_strVersion;
    }
    void SetProductDir(const std::string& dir) {
        m_strProductDir = dir;
        Ok();
    }
    void SetVersion(const std::string& version) {
        m_strVersion = version;
        Ok();
    }

private:
    std::string m_strProductDir;
    std::string m_strVersion;
};
