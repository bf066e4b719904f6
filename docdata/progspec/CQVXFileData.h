// One file that a program or class uses, as its input-output relation
// figure draws it.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "outside/kcanalysis/include/kcanalysis.h"
#include "platform/archive/archive.h"

// Carries what CQVXDrawRelFig needs to draw a file: the open mode picks the row, the unit picks
// the symbol, and the two names are written into it. The setters check nothing.
class CQVXFileData : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXFileData, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    // Open modes in the top four bits of OpenMode.
    enum : uint16_t {
        openInput = KTA_OPEN_INPUT,
        openOutput = KTA_OPEN_OUTPUT,
        openExtend = KTA_OPEN_EXTEND
    };

    CQVXFileData();
    ~CQVXFileData() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetFileName() const { return m_strFileName; }
    void SetFileName(const std::string& s) { m_strFileName = s; }
    std::string GetAssignName() const { return m_strAssignName; }
    void SetAssignName(const std::string& s) { m_strAssignName = s; }
    // Returns the whole word; mask it with 0xF000 before comparing it with the open constants,
    // which may also occur combined.
    uint16_t GetOpenMode() const { return m_wOpenMode; }
    void SetOpenMode(uint16_t v) { m_wOpenMode = v; }
    int GetUnit() const { return m_nUnit; }
    void SetUnit(int v) { m_nUnit = v; }
    int GetFileType() const { return m_nFileType; }
    void SetFileType(int v) { m_nFileType = v; }

private:
    std::string m_strFileName;
    std::string m_strAssignName;
    uint16_t m_wOpenMode = 0;
    // The figure has symbols for 0 to 5.
    int m_nUnit = 0;
    // The figure looks at this for unit 5 alone, where 1 and 2 add a label.
    int m_nFileType = 0;
};
