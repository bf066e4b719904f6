// Output settings of one document definition: folder, file name and layout values.
#pragma once

#include "sysstore/CQVXSmfObject.h"

// Holds the output settings that each document definition owns, mostly as generated fields. The
// intensive flag is written by hand because its getter, unlike its setter, does not touch the
// error code.
class CQVXEachOutOp : public CQVXSmfObject {
    // Serialize compares against 5010 exactly, so raising this number requires changing its tests
    // too.
    QVX_DECLARE_SERIAL(CQVXEachOutOp, CQVXSmfObject, 5010 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_STRING(Folder)
    QVX_SMF_STRING(Ext)
    QVX_SMF_STRING(File)
    QVX_SMF_FIELD(uint32_t, OutputFlag)
    QVX_SMF_FIELD(uint32_t, Output)
    QVX_SMF_FIELD(uint32_t, TogetherFlag)
    QVX_SMF_FIELD(uint32_t, OccursFlag)
    QVX_SMF_FIELD(uint16_t, Numstep)
    QVX_SMF_FIELD(uint16_t, Numbyte)

public:
    CQVXEachOutOp() = default;

    // Leaves the code unchanged.
    uint32_t GetFileListIntensive() const { return m_FileListIntensive; }
    void SetFileListIntensive(uint32_t value) {
        m_FileListIntensive = value;
        Ok();
    }

    void Serialize(platform::archive::Archive& ar) override;

private:
    uint32_t m_FileListIntensive = 0;
};
