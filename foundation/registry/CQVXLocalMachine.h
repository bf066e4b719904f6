// The product's machine-wide settings: folder, version level, product type.
#pragma once

#include <string>

#include "foundation/registry/CQVXRegObject.h"

class CQVXLocalMachine : public CQVXRegObject {
public:
    CQVXLocalMachine() = default;

    // The product folder without one trailing separator.
    std::string GetProductDir() const;
    std::string GetVersionLevel() const {
        Ok();
        return m_strVersionLevel;
    }
    uint8_t GetProductType() const {
        Ok();
        return m_nProductType;
    }
    // The default system's folder and the template folder below the product folder.
    std::string GetDefaultDir() const;
    std::string GetTemplateDir() const;

    void SetProductDir(const std::string& dir) {
        m_strProductDir = dir;
        Ok();
    }
    void SetVersionLevel(const std::string& level) {
        m_strVersionLevel = level;
        Ok();
    }
    void SetProductType(uint8_t type) {
        m_nProductType = type;
        Ok();
    }

private:
    uint8_t m_nProductType = 0;
    std::string m_strVersionLevel;
    std::string m_strProductDir;
};
