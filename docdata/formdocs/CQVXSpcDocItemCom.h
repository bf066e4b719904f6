// The item elements of the item definition documents: one item of a screen,
// print-form or form-design-product definition, with the attributes of its
// kind.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "docdata/formctrl/QVXFormRecords.h"
#include "platform/archive/archive.h"

// Holds one item of a definition as plain public data, with a common base and one derived element
// per kind. Members start at a mark for unset: all bits set for integers, the largest double for
// positions, zero for the other doubles and empty for strings. Copy replaces the marks from a
// record, Serialize stores the members, and the documents test for the marks when they build table
// cells. A changed default therefore needs the matching test changed as well.
class CQVXSpcDocItemCom : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemCom, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemCom();
    ~CQVXSpcDocItemCom() override;
    void Serialize(platform::archive::Archive& ar) override;

    // 0xFF leaves the level cell blank; other values print with at least two digits, 5 as "05".
    uint8_t Level = 0xFF;
    std::string ItemName;
    std::string ItemComment;
    uint16_t PosColumn = 0xFFFF;
    uint16_t PosLine = 0xFFFF;
    // Selects the type letter in the attribute cell. The same code can read differently by kind: 8
    // gives "Z" on print forms, "9" on design products and nothing on screens.
    uint8_t AttrType = 0xFF;
    uint16_t Digits = 0xFFFF;
    // Printed only for AttrType 163 and 164.
    uint8_t Scale = 0xFF;
    // Both 0 and 0xFFFF leave the repeat cell blank.
    uint16_t Repeat = 0xFFFF;
    std::string Detail;
    // Not supplied by the records; the owning document sets it by index.
    std::string AliasName;
};

class CQVXSpcDocItemComDisp : public CQVXSpcDocItemCom {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemComDisp, CQVXSpcDocItemCom, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemComDisp();
    ~CQVXSpcDocItemComDisp() override;
    void Serialize(platform::archive::Archive& ar) override;
    void Copy(const tagQVXDISPITEMINFO& r);

    uint8_t IoKind = 0xFF;
    uint8_t Brightness = 0xFF;
    uint8_t Reverse = 0xFF;
    uint8_t Blink = 0xFF;
    uint8_t BackColor = 0xFF;
    uint8_t ItemColor = 0xFF;
};

class CQVXSpcDocItemComForms : public CQVXSpcDocItemCom {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemComForms, CQVXSpcDocItemCom, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemComForms();
    ~CQVXSpcDocItemComForms() override;
    void Serialize(platform::archive::Archive& ar) override;
    void Copy(const tagQVXFORMSITEMINFO& r);

    uint8_t WesternSize = 0xFF;
    uint8_t JapaneseSize = 0xFF;
    uint8_t WesternPitch = 0xFF;
    uint8_t JapanesePitch = 0xFF;
    uint8_t WesternFace = 0xFF;
    uint8_t JapaneseFace = 0xFF;
    uint8_t Decoration = 0xFF;
    uint8_t PrintDirection = 0xFF;
};

class CQVXSpcDocItemComQuillets : public CQVXSpcDocItemCom {
    QVX_DECLARE_SERIAL(CQVXSpcDocItemComQuillets, CQVXSpcDocItemCom,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocItemComQuillets();
    ~CQVXSpcDocItemComQuillets() override;
    void Serialize(platform::archive::Archive& ar) override;
    void Copy(const tagQVXQUILLETSITEMINFO& r);

    // Zero is a usable position, hence DBL_MAX as the unset mark, while zero itself means none for
    // the extents below.
    double PosVert = DBL_MAX;
    double PosHorz = DBL_MAX;
    double ExtentVert = 0;
    double ExtentHorz = 0;
    double AreaLength = 0;
    uint8_t RepeatDirection = 0xFF;
    uint16_t RepeatCountVert = 0xFFFF;
    uint16_t RepeatCountHorz = 0xFFFF;
    double RepeatPitchVert = 0;
    double RepeatPitchHorz = 0;
    std::string JapaneseFont;
    std::string WesternFont;
    uint8_t FontStyle = 0xFF;
    double FontSize = 0;
    // 0xFF here makes the table show the three components below in place of a colour code.
    uint8_t FontColor = 0xFF;
    uint8_t ColorRed = 0xFF;
    uint8_t ColorGreen = 0xFF;
    uint8_t ColorBlue = 0xFF;
    uint8_t HorzScale = 0xFF;
    double JapanesePitchCpi = 0;
    double WesternPitchCpi = 0;
    uint8_t Underline = 0xFF;
    uint8_t OcrB = 0xFF;
};
