// The base of the layout documents: the definition-wide settings and the
// path of the rendered layout picture.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/formdocs/CQVXSpcFormDocData.h"

class CQVXSpcDocLayout : public CQVXSpcFormDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayout, CQVXSpcFormDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayout();
    CQVXSpcDocLayout(const CQVXSpcDocLayout& other);
    CQVXSpcDocLayout& operator=(const CQVXSpcDocLayout& other);
    ~CQVXSpcDocLayout() override;

    void Serialize(platform::archive::Archive& ar) override;
    void SetstrMetaLayout(const std::string& path) { strMetaLayout = path; }

    uint16_t SizeLines = 0xFFFF;
    uint16_t SizeColumns = 0xFFFF;
    int32_t DefSize = -1;
    uint8_t ItemControl = 0xFF;
    uint8_t CodeKind = 0xFF;
    uint8_t DecimalPoint = 0xFF;
    uint8_t SeparatorChar = 0xFF;
    uint8_t Resident = 0xFF;
    uint8_t DefForm = 0xFF;
    uint8_t ProgNameForm = 0xFF;
    uint8_t StoreSizeExt = 0xFF;
    uint8_t BodyStartLine = 0xFF;
    uint8_t BodyLines = 0xFF;
    uint8_t BodyRepeat = 0xFF;
    std::string strMetaLayout;

protected:
    // The layout picture (caption kind 2) with the size code; nothing when
    // no picture was rendered. 0 when the writer failed.
    int SetLayoutImage(CQVXOutputProc* writer, uint16_t sizeCode) const;
};
