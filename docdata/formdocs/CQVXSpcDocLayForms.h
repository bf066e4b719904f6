// The print-form layout document (410010): definition, voucher, paper and
// print settings, overlays, the item-group partition and the item groups,
// with the form picture; and its item-group element.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/formdocs/CQVXSpcDocLayout.h"

// Keeps a print form's settings as public fields in the coded form in which they arrive; they
// become text only during output. The SetLayForms methods fill the document, Serialize archives it
// and OutputIt reads it, so filling has to come before output. Single settings are overwritten by
// a later fill, while overlays and item groups are appended, so repeating such a call repeats the
// entries. The document owns its item groups and builds each one from a record itself.
class CQVXSpcDocLayFormsItemGroup : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayFormsItemGroup, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayFormsItemGroup();
    ~CQVXSpcDocLayFormsItemGroup() override;
    void Serialize(platform::archive::Archive& ar) override;

    std::string groupName;
    std::string japaneseName;
    uint8_t placement = 0xFF;
    // 1 page heading, 2 control heading, 3 detail, 4 control footing, 5 page footing.
    uint8_t groupKind = 0xFF;
    uint16_t lineCount = 0xFFFF;
    uint16_t linesBefore = 0xFFFF;
    uint16_t linesAfter = 0xFFFF;
    // Gives beforeValue its meaning: 1 for line feeds, 2 for a line position.
    uint8_t beforeMode = 0xFF;
    uint16_t beforeValue = 0xFFFF;
    uint8_t afterMode = 0xFF;
    uint16_t afterValue = 255;
};

// Size, form kind, character codes and the slip body lines live in the base class; only what this
// layout adds is declared here.
class CQVXSpcDocLayForms : public CQVXSpcDocLayout {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayForms, CQVXSpcDocLayout, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayForms();
    ~CQVXSpcDocLayForms() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    void SetLayFormsDefine(const tagQVXFORMSLAYDEFINEINFO* r);
    void SetLayFormsDenpyo(const tagQVXFORMSLAYDENPYOINFO* r);
    void SetLayFormsPaper(const tagQVXFORMSLAYPAPERINFO* r);
    void SetLayFormsPrint(const tagQVXFORMSLAYPRINTINFO* r);
    void SetLayFormsPartition(const tagQVXFORMSLAYITEMGRPPARTINFO* r);
    // Appending; a memory shortage raises the memory exception without
    // adding the name or group in hand.
    void SetLayFormsOverlay(const std::vector<std::string>& names);
    void SetLayFormsItemGrp(const CQVXFormsLayItemGroupInfoArray& groups);

    // 0 counts in lines and columns, 32 in dots.
    uint8_t coordinateUnit = 0xFF;
    uint8_t recordAreaShared = 0xFF;
    // The head and tail fields complete the inherited body fields of a slip and are shown only
    // when DefForm is 64.
    uint8_t headStartLine = 0xFF;
    uint8_t headWidth = 0xFF;
    uint8_t tailStartLine = 0xFF;
    uint8_t tailWidth = 0xFF;
    uint8_t paperSize = 0xFF;
    // A code for a pair of paper sizes, not a percentage: 2 stands for A3 to A4.
    uint8_t reductionRate = 0xFF;
    uint8_t linePitch = 0xFF;
    uint8_t printDirection = 0xFF;
    uint8_t printSide = 0xFF;
    uint8_t paperFeed = 0xFF;
    uint8_t paperOutput = 0xFF;
    uint8_t ledgerSimultaneous = 0xFF;
    uint8_t paperEndNotice = 0xFF;
    std::vector<std::string> overlayNames;
    uint8_t partitionFlag = 0xFF;
    // This and the next three are line numbers, shown only when DefForm is 160.
    uint8_t detailStartLine = 0xFF;
    uint8_t controlHeadLastLine = 0xFF;
    uint8_t detailLastLine = 0xFF;
    uint8_t controlFootLastLine = 0xFF;
    // Null entries are tolerated by the output, which skips them without using up a number.
    std::vector<std::unique_ptr<CQVXSpcDocLayFormsItemGroup>> itemGroups;

private:
    // These writers return 0 only for a failed write; a table that does not apply counts as
    // success.
    int SetTableDef2Info(CQVXOutputProc* writer) const;
    int SetTableSlipInfo2(CQVXOutputProc* writer) const;
    int SetTablePrintPaperInfo(CQVXOutputProc* writer) const;
    int SetTablePrintoutWayInfo(CQVXOutputProc* writer) const;
    int SetTableOverlay(CQVXOutputProc* writer) const;
    int SetTableItemGroup(CQVXOutputProc* writer) const;
};
