// The form-design-product layout document (410011): definition, zoom,
// margins, overlays, interface, grid, fonts, partitions with the voucher and
// totals-table areas, and the control-break items, with the form picture;
// and its partition and break elements. Lengths are in the form's unit.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/formdocs/CQVXSpcDocLayout.h"

// Holds a form-design layout as raw codes and lengths that turn into text only when OutputIt runs.
// The SetLayQuillets methods fill it from records, Serialize archives it, and the private writers
// read it table by table. Partitions and break items are small archive objects built by the
// document, which owns them; a break item refers to its heading and footing partitions by name,
// not by pointer. Unset codes are 255, while unset lengths are 0 or DBL_MAX depending on whether 0
// is a meaningful value.
class CQVXSpcDocLayQuilletsPart : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayQuilletsPart, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayQuilletsPart();
    ~CQVXSpcDocLayQuilletsPart() override;
    void Serialize(platform::archive::Archive& ar) override;

    std::string partName;
    // 0 is a fixed partition, 1 a floating one.
    uint8_t partForm = 0xFF;
    // 0 is a real position here and is printed; a height of 0 prints as empty.
    double startPosition = 0;
    double height = 0;
    uint8_t outputOnPageBreak = 0xFF;
    // 0 means line feeds, with beforeCount giving their number; 16 is no control and 128 a page
    // break, and both ignore the count. afterKind works the same way.
    uint8_t beforeKind = 0xFF;
    uint8_t beforeCount = 0xFF;
    uint8_t afterKind = 0xFF;
    uint8_t afterCount = 0xFF;
};

// Links a control-break item to the partitions printed around it. The names are plain text, and
// nothing here checks that such partitions exist.
class CQVXSpcDocLayQuilletsBreak : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayQuilletsBreak, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayQuilletsBreak();
    ~CQVXSpcDocLayQuilletsBreak() override;
    void Serialize(platform::archive::Archive& ar) override;

    std::string itemName;
    std::string headPartName;
    std::string footPartName;
};

class CQVXSpcDocLayQuillets : public CQVXSpcDocLayout {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayQuillets, CQVXSpcDocLayout, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayQuillets();
    ~CQVXSpcDocLayQuillets() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    void SetLayQuilletsDefine(const tagQVXQUILLETSLAYDEFINEINFO* r);
    void SetLayQuilletsZoom(const tagQVXQUILLETSLAYZOOMINFO* r);
    void SetLayQuilletsMargin(const tagQVXQUILLETSLAYMARGININFO* r);
    void SetLayQuilletsInterface(const tagQVXQUILLETSLAYINTERFACEINFO* r);
    void SetLayQuilletsGrid(const tagQVXQUILLETSLAYGRIDINFO* r);
    // Replaces the earlier names, unlike the overlay, partition and break fills, which append.
    void SetLayQuilletsFont(const std::string& names) { fontNames = names; }
    void SetLayQuilletsDenpyo(const tagQVXQUILLETSLAYDENPYOINFO* r);
    void SetLayQuilletsSyukei(const tagQVXQUILLETSLAYSYUKEIINFO* r);
    // Appending; a memory shortage raises the memory exception without
    // adding the name or element in hand.
    void SetLayQuilletsOverlay(const std::vector<std::string>& names);
    void SetLayQuilletsPartition(const CQVXQltslayPartitionInfoArray& partitions);
    void SetLayQuilletsBreak(const CQVXQltslayBreakInfoArray& breaks);

    // In the form's unit, with 0 as "not given" for both directions.
    double printRangeVertical = 0;
    double printRangeHorizontal = 0;
    uint8_t paperSize = 0xFF;
    uint8_t paperFeed = 0xFF;
    uint8_t printSide = 0xFF;
    uint8_t printMethod = 0xFF;
    uint8_t paperDirection = 0xFF;
    // A length, not a code. DBL_MAX marks it as unset and gives an empty cell.
    double linePitch = DBL_MAX;
    uint8_t underlineWidth = 0xFF;
    uint8_t mixedLengthArea = 0xFF;
    // Left at 255, it suppresses the zoom table as a whole; 0 and 2 both print it, as not
    // specified and specified.
    uint8_t zoomSpecified = 0xFF;
    uint8_t zoomRate = 0xFF;
    uint8_t freePrintSize = 0xFF;
    double zoomHeight = 0;
    double zoomWidth = 0;
    uint8_t isotropy = 0xFF;
    uint8_t bindingDirection = 0xFF;
    // The margin lengths default to DBL_MAX because a margin of 0 is a valid setting that must
    // still be printed.
    double bindingWidth = DBL_MAX;
    uint8_t fromPaperEdge = 0xFF;
    double originTop = DBL_MAX;
    double originLeft = DBL_MAX;
    uint8_t interfaceKind = 0xFF;
    uint8_t separateItemControl = 0xFF;
    uint8_t gridUnit = 0xFF;
    uint8_t gridForced = 0xFF;
    // Printed in a different column when gridUnit is 48, the dot grid.
    uint8_t rulerVertical = 0xFF;
    uint8_t rulerHorizontal = 0xFF;
    uint8_t gridIntervalVertical = 0xFF;
    uint8_t gridIntervalHorizontal = 0xFF;
    uint8_t gridLineType = 0xFF;
    // 255 sends the output to the three component fields below, so the default shows no colour as
    // long as those are unset too.
    uint8_t gridColor = 0xFF;
    uint8_t gridRed = 0xFF;
    uint8_t gridGreen = 0xFF;
    uint8_t gridBlue = 0xFF;
    uint8_t emphasisVertical = 0xFF;
    uint8_t emphasisHorizontal = 0xFF;
    std::string fontNames;
    // The four voucher lengths are printed only when DefForm is 3 or 4.
    double voucherBodyStart = 0;
    double voucherBodyHeight = 0;
    double voucherBodyWidth = 0;
    double voucherTotalHeight = 0;
    // The four totals-table positions are printed only when DefForm is 5 and interfaceKind is 4.
    double detailStart = 0;
    double controlHeadLast = 0;
    double detailLast = 0;
    double controlFootPosition = 0;
    std::vector<std::string> overlayNames;
    // The list order is the printed order, and the row numbers are made during output, not stored.
    std::vector<std::unique_ptr<CQVXSpcDocLayQuilletsPart>> partitions;
    std::vector<std::unique_ptr<CQVXSpcDocLayQuilletsBreak>> breaks;

private:
    // Each writer returns 1 to continue and 0 to stop OutputIt; none of them changes the document.
    int SetTableDef3Info(CQVXOutputProc* writer) const;
    int SetTableZoomReductionInfo(CQVXOutputProc* writer) const;
    int SetTableFreespaceInfo(CQVXOutputProc* writer) const;
    int SetTableOverlay(CQVXOutputProc* writer) const;
    int SetTableInterfaceInfo(CQVXOutputProc* writer) const;
    int SetTableGridInfo(CQVXOutputProc* writer) const;
    int SetTableFontInfo(CQVXOutputProc* writer) const;
    int SetTablePartitionInfo(CQVXOutputProc* writer) const;
    int SetTableBreakItemInfo(CQVXOutputProc* writer) const;
};
