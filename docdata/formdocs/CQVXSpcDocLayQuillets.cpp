// The form-design-product layout document: fill operations, archive form
// and output.
#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"

#include <new>

#include "docdata/formdocs/QVXFormDocText.h"
#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

using namespace qvformdoc;
using platform::text::Format;
using platform::text::sjis;

namespace {

// A real in the unit, empty when it is the unset value.
std::string Real(double value, double unset, uint8_t unit) {
    // The exact comparison works because the unset value is a default that is stored and copied,
    // never calculated. With unset 0, a value of 0 gives an empty text; with unset DBL_MAX, 0 is
    // formatted as a length.
    return value == unset ? std::string() : Length(value, unit);
}
// For start positions, where 0 is a genuine value that Real with an unset value of 0 would blank
// out.
std::string RealAlways(double value, uint8_t unit) {
    return Length(value, unit);
}

// Turns a pitch length into its usual fraction where it equals a known mark exactly, and otherwise
// prints it as a length. In millimetres (unit 16), 3.2 gives "1/8", while 3.0 goes to Length. An
// unset pitch or an unknown unit gives an empty text.
std::string LinePitch(double pitch, uint8_t unit) {
    if (pitch == DBL_MAX) return {};
    const double* marks = nullptr;
    // The marks are the fractions of an inch rounded as the unit shows them: 1/6 inch is 0.1667,
    // kept as 0.17, and 25.4 / 6 is 4.23 mm, kept as 4.2. The dot marks fit 720 dots to the inch:
    // 720 / 8 is 90. A more exact figure here would no longer match the stored pitch.
    static const double kInch[] = {0.17, 0.13, 0.08};
    static const double kMm[] = {4.2, 3.2, 2.1};
    static const double kDot[] = {120, 90, 60};
    switch (unit) {
        case 0: marks = kInch; break;
        case 16: marks = kMm; break;
        case 48: marks = kDot; break;
        default: return {};
    }
    // Shares its index with the three mark tables, so an entry added or moved here must be changed
    // in each of them and in the loop limit.
    static const char* const kTexts[] = {"1/6", "1/8", "1/12"};
    for (int i = 0; i < 3; ++i)
        if (pitch == marks[i]) return kTexts[i];
    return Length(pitch, unit);
}

// "縦(v) , 横(h)", a value of 255 giving nothing; empty when both are 255.
std::string Pair(uint8_t vertical, uint8_t horizontal) {
    // Only two unset values suppress the text. With one set, both labels remain and the other
    // brackets stay empty: 5 and 255 give 5 in the first pair and nothing in the second.
    if (vertical == 0xFF && horizontal == 0xFF) return {};
    return sjis("縦") + "(" + Number(vertical, 0xFF) + ") , " + sjis("横") + "(" + Number(horizontal, 0xFF) +
           ")";
}

std::string Component(uint8_t v) {
    // Hexadecimal in capitals without padding: 16 becomes "10" and 10 becomes "A".
    return v == 0xFF ? std::string() : Format("%X", v);
}

std::string Control(uint8_t kind, uint8_t count) {
    // The count matters for kind 0 alone, where it is the number of line feeds. For the other
    // kinds it is ignored, so a page break never shows one.
    if (kind == 0) return sjis("改行数:") + Number(count, 0xFF);
    return Code(kind, {{16, "指定なし"}, {128, "改ページ"}});
}

// Runs a fill step and turns the standard out-of-memory exception into the platform's own, which
// callers of the fill methods expect to handle. Other exceptions pass through, and whatever fn
// appended before the failure stays.
template <class Fn>
void Appending(Fn fn) {
    try {
        fn();
    } catch (const std::bad_alloc&) {
        throw platform::MemoryException();
    }
}

}  // namespace

CQVXSpcDocLayQuilletsPart::CQVXSpcDocLayQuilletsPart() = default;
CQVXSpcDocLayQuilletsPart::~CQVXSpcDocLayQuilletsPart() = default;

void CQVXSpcDocLayQuilletsPart::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    // Reals have their own call, which splits the field list into runs. The sequence of all these
    // calls is the archive layout, so do not gather the reals together.
    QVXSerializeFields(ar, partName, partForm);
    SerializeReal(ar, startPosition);
    SerializeReal(ar, height);
    QVXSerializeFields(ar, outputOnPageBreak, beforeKind, beforeCount, afterKind, afterCount);
}

CQVXSpcDocLayQuilletsBreak::CQVXSpcDocLayQuilletsBreak() = default;
CQVXSpcDocLayQuilletsBreak::~CQVXSpcDocLayQuilletsBreak() = default;

void CQVXSpcDocLayQuilletsBreak::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, itemName, headPartName, footPartName);
}

CQVXSpcDocLayQuillets::CQVXSpcDocLayQuillets() = default;
CQVXSpcDocLayQuillets::~CQVXSpcDocLayQuillets() = default;

void CQVXSpcDocLayQuillets::Serialize(platform::archive::Archive& ar) {
    // The base part comes first. DefUnit, DefForm, DefSize and the two punctuation characters are
    // inherited and do not appear in the lists below.
    CQVXSpcDocLayout::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    SerializeReal(ar, printRangeVertical);
    SerializeReal(ar, printRangeHorizontal);
    QVXSerializeFields(ar, paperSize, paperFeed, printSide, printMethod, paperDirection);
    SerializeReal(ar, linePitch);
    QVXSerializeFields(ar, underlineWidth, mixedLengthArea, zoomSpecified, zoomRate, freePrintSize);
    SerializeReal(ar, zoomHeight);
    SerializeReal(ar, zoomWidth);
    QVXSerializeFields(ar, isotropy, bindingDirection);
    SerializeReal(ar, bindingWidth);
    QVXSerializeFields(ar, fromPaperEdge);
    SerializeReal(ar, originTop);
    SerializeReal(ar, originLeft);
    QVXSerializeFields(ar, interfaceKind, separateItemControl, gridUnit, gridForced, rulerVertical,
                       rulerHorizontal, gridIntervalVertical, gridIntervalHorizontal, gridLineType, gridColor,
                       gridRed, gridGreen, gridBlue, emphasisVertical, emphasisHorizontal, fontNames);
    // The loop goes over addresses so that each call gets the member itself and not a copy, which
    // loading needs. The order, four voucher lengths and then four totals-table positions, is part
    // of the archive layout.
    for (double* v : {&voucherBodyStart, &voucherBodyHeight, &voucherBodyWidth, &voucherTotalHeight,
                      &detailStart, &controlHeadLast, &detailLast, &controlFootPosition})
        SerializeReal(ar, *v);
    platform::archive::SerializeStringArray(ar, overlayNames);
    platform::archive::SerializeObjectArray(ar, partitions);
    platform::archive::SerializeObjectArray(ar, breaks);
}

// Copies raw values and codes; SetTableDef3Info gives the codes their labels. DefUnit is not in
// this record, yet every length in the output is formatted with it, so it has to be set by other
// means before OutputIt.
void CQVXSpcDocLayQuillets::SetLayQuilletsDefine(const tagQVXQUILLETSLAYDEFINEINFO* r) {
    if (!r) return;
    printRangeVertical = r->formHeight;
    printRangeHorizontal = r->formWidth;
    DefSize = r->defLength;
    paperSize = r->paperSize;
    paperFeed = r->paperFeed;
    printSide = r->duplex;
    printMethod = r->paperSource;
    paperDirection = r->orientation;
    // Selects the extra area table in SetTablePartitionInfo: 3 and 4 call for the voucher lengths,
    // 5 for the totals-table positions.
    DefForm = r->layoutKind;
    DecimalPoint = r->char1;
    SeparatorChar = r->char2;
    // A length in the form's unit, which LinePitch later matches against its marks; DBL_MAX means
    // not set.
    linePitch = r->extraLength;
    underlineWidth = r->option54;
    mixedLengthArea = r->option29;
}

void CQVXSpcDocLayQuillets::SetLayQuilletsZoom(const tagQVXQUILLETSLAYZOOMINFO* r) {
    if (!r) return;
    // While this stays 255 the whole zoom table is left out, whatever the other zoom fields hold.
    zoomSpecified = r->zoomKind;
    zoomRate = r->zoomPercent;
    freePrintSize = r->zoomSize;
    zoomHeight = r->zoomHeight;
    zoomWidth = r->zoomWidth;
    isotropy = r->zoomGuarantee;
}

void CQVXSpcDocLayQuillets::SetLayQuilletsMargin(const tagQVXQUILLETSLAYMARGININFO* r) {
    if (!r) return;
    bindingDirection = r->bindingSide;
    bindingWidth = r->bindingWidth;
    fromPaperEdge = r->freeSpace;
    // The first free-space length is the top origin and the second the left one. Zero is a valid
    // origin, which is why the unset value of these lengths is DBL_MAX.
    originTop = r->freeSpaceLength1;
    originLeft = r->freeSpaceLength2;
}

void CQVXSpcDocLayQuillets::SetLayQuilletsInterface(const tagQVXQUILLETSLAYINTERFACEINFO* r) {
    if (!r) return;
    // Also decides on the totals-table positions, which are printed only for interface kind 4.
    interfaceKind = r->interfaceKind;
    separateItemControl = r->interfaceOption;
}

// The six numbered grid values are three pairs, vertical before horizontal: 1 and 2 are the ruler,
// 3 and 4 the interval, 5 and 6 the emphasis.
void CQVXSpcDocLayQuillets::SetLayQuilletsGrid(const tagQVXQUILLETSLAYGRIDINFO* r) {
    if (!r) return;
    gridUnit = r->gridUnit;
    gridForced = r->gridOption;
    rulerVertical = r->gridValue1;
    rulerHorizontal = r->gridValue2;
    gridIntervalVertical = r->gridValue3;
    gridIntervalHorizontal = r->gridValue4;
    gridLineType = r->gridLineStyle;
    gridColor = r->gridColor;
    gridRed = r->gridRed;
    gridGreen = r->gridGreen;
    gridBlue = r->gridBlue;
    emphasisVertical = r->gridValue5;
    emphasisHorizontal = r->gridValue6;
}

// The record's names do not show the roles: slipPitch is the body height and slipSpan the total
// height, while the two slipLength values are the body's start and width.
void CQVXSpcDocLayQuillets::SetLayQuilletsDenpyo(const tagQVXQUILLETSLAYDENPYOINFO* r) {
    if (!r) return;
    voucherBodyStart = r->slipLength1;
    voucherBodyHeight = r->slipPitch;
    voucherBodyWidth = r->slipLength2;
    voucherTotalHeight = r->slipSpan;
}

void CQVXSpcDocLayQuillets::SetLayQuilletsSyukei(const tagQVXQUILLETSLAYSYUKEIINFO* r) {
    if (!r) return;
    detailStart = r->totalsLength1;
    controlHeadLast = r->totalsLength2;
    detailLast = r->totalsLength3;
    controlFootPosition = r->totalsLength4;
}

void CQVXSpcDocLayQuillets::SetLayQuilletsOverlay(const std::vector<std::string>& names) {
    Appending([&] {
        for (const std::string& name : names) overlayNames.push_back(name);
    });
}

void CQVXSpcDocLayQuillets::SetLayQuilletsPartition(const CQVXQltslayPartitionInfoArray& records) {
    Appending([&] {
        for (int i = 0; i < records.GetSize(); ++i) {
            // The records are used without a null test, so every entry must point to one.
            const tagQVXQUILLETSLAYPARTITIONINFO& s = *records.GetAt(i);
            auto e = std::make_unique<CQVXSpcDocLayQuilletsPart>();
            e->partName = s.groupName;
            e->partForm = s.lineFlag;
            // The first length is where the partition starts, the second how high it is.
            e->startPosition = s.partLength1;
            e->height = s.partLength2;
            e->outputOnPageBreak = s.partOption;
            e->beforeKind = s.startMode;
            e->beforeCount = s.startLines;
            e->afterKind = s.nextMode;
            e->afterCount = s.nextLines;
            // Ownership moves to the list only once there is room; if growing it fails, the local
            // pointer still frees the element.
            partitions.push_back(std::move(e));
        }
    });
}

void CQVXSpcDocLayQuillets::SetLayQuilletsBreak(const CQVXQltslayBreakInfoArray& records) {
    Appending([&] {
        for (int i = 0; i < records.GetSize(); ++i) {
            const tagQVXQUILLETSLAYBREAKINFO& s = *records.GetAt(i);
            auto e = std::make_unique<CQVXSpcDocLayQuilletsBreak>();
            e->itemName = s.breakItemName;
            // The first group name is the heading partition of the break item and the second its
            // footing partition.
            e->headPartName = s.breakGroup1;
            e->footPartName = s.breakGroup2;
            breaks.push_back(std::move(e));
        }
    });
}

// Runs the sections in output order and stops at the first 0. The zoom, overlay, partition and
// break steps return 1 when they have nothing to show, so a missing section does not end the run.
int CQVXSpcDocLayQuillets::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!SetTableQltsLayoutTitle(writer, view)) return 0;
    if (!SetLayoutImage(writer, 48)) return 0;
    if (!SetTableDef3Info(writer)) return 0;
    if (!SetTableZoomReductionInfo(writer)) return 0;
    if (!SetTableFreespaceInfo(writer)) return 0;
    if (!SetTableOverlay(writer)) return 0;
    if (!SetTableInterfaceInfo(writer)) return 0;
    if (!SetTableGridInfo(writer)) return 0;
    if (!SetTableFontInfo(writer)) return 0;
    if (!SetTablePartitionInfo(writer)) return 0;
    return SetTableBreakItemInfo(writer);
}

// Builds the 14 cells of table 15, placed by position. A print range of 0 counts as not set and
// leaves its cell empty. The DefForm codes are this layout's own and differ from those of the
// print form: here 5, not 160, is the totals table. Note the sense of mixedLengthArea, where 0
// means specified and 8 not specified.
int CQVXSpcDocLayQuillets::SetTableDef3Info(CQVXOutputProc* writer) const {
    TableRows rows;
    rows.Row(Real(printRangeVertical, 0, DefUnit))
        .Cell(Real(printRangeHorizontal, 0, DefUnit))
        .Cell(Number(DefSize, -1))
        .Cell(Code(paperSize, {{2, "Letter"},
                               {3, "Legal"},
                               {4, "任意"},
                               {163, "A3"},
                               {164, "A4"},
                               {165, "A5"},
                               {166, "A6"},
                               {180, "B4"},
                               {181, "B5"}}))
        .Cell(Code(paperFeed, {{0, "指定なし"},
                               {32, "ホッパ1"},
                               {64, "ホッパ2"},
                               {96, "ホッパ3"},
                               {192, "自動"},
                               {224, "手差し"}}))
        .Cell(Code(printSide, {{0, "片面指定"}, {64, "表"}, {128, "裏"}, {192, "両面指定"}}))
        .Cell(Code(printMethod, {{0, "定義体"}, {8, "プリンタ情報ファイル"}}))
        .Cell(Code(paperDirection, {{0, "縦"}, {1, "横"}}))
        .Cell(Code(DefForm, {{0, "自由パーティション形式"},
                             {1, "ページ形式"},
                             {3, "段組み伝票形式"},
                             {4, "タックシール形式"},
                             {5, "集計表形式"}}))
        .Cell(Char(DecimalPoint))
        .Cell(Char(SeparatorChar))
        .Cell(LinePitch(linePitch, DefUnit))
        .Cell(Code(underlineWidth, {{0, "固定"}, {128, "自動"}}))
        .Cell(Code(mixedLengthArea, {{0, "指定する"}, {8, "指定しない"}}));
    return rows.Write(writer, 15) ? 1 : 0;
}

int CQVXSpcDocLayQuillets::SetTableZoomReductionInfo(CQVXOutputProc* writer) const {
    if (zoomSpecified == 0xFF) return 1;
    TableRows rows;
    // The rate is a whole percentage in one byte, so 80 prints as "80%"; 255 is the unset marker.
    // For isotropy, 0 means guaranteed and 16 not guaranteed.
    rows.Row(Code(zoomSpecified, {{0, "指定しない"}, {2, "指定する"}}))
        .Cell(zoomRate == 0xFF ? std::string() : Format("%d%%", zoomRate))
        .Cell(Code(freePrintSize, {{0, "自動"}, {8, "任意"}}))
        .Cell(Real(zoomHeight, 0, DefUnit))
        .Cell(Real(zoomWidth, 0, DefUnit))
        .Cell(Code(isotropy, {{0, "保証する"}, {16, "保証しない"}}));
    return rows.Write(writer, 24) ? 1 : 0;
}

int CQVXSpcDocLayQuillets::SetTableFreespaceInfo(CQVXOutputProc* writer) const {
    TableRows rows;
    // Passing DBL_MAX as the unset value keeps a margin of 0 visible, whereas the zoom sizes above
    // treat 0 as not given.
    rows.Row(Code(bindingDirection, {{0, "指定なし"}, {1, "上綴じ"}, {2, "左綴じ"}}))
        .Cell(Real(bindingWidth, DBL_MAX, DefUnit))
        .Cell(Code(fromPaperEdge, {{0, "指定しない"}, {4, "指定する"}}))
        .Cell(Real(originTop, DBL_MAX, DefUnit))
        .Cell(Real(originLeft, DBL_MAX, DefUnit));
    return rows.Write(writer, 25) ? 1 : 0;
}

int CQVXSpcDocLayQuillets::SetTableOverlay(CQVXOutputProc* writer) const {
    if (overlayNames.empty()) return 1;
    TableRows rows;
    rows.Row(Join(overlayNames, ","));
    return rows.Write(writer, 21) ? 1 : 0;
}

int CQVXSpcDocLayQuillets::SetTableInterfaceInfo(CQVXOutputProc* writer) const {
    TableRows rows;
    rows.Row(Code(interfaceKind, {{0, "ファイル"}, {4, "クラス"}}))
        .Cell(Code(separateItemControl, {{0, "しない"}, {4, "する"}}));
    return rows.Write(writer, 56) ? 1 : 0;
}

int CQVXSpcDocLayQuillets::SetTableGridInfo(CQVXOutputProc* writer) const {
    // With a dot grid the ruler pair moves from the third cell to the seventh; in either case the
    // other of the two cells stays empty.
    const bool dotGrid = gridUnit == 48;
    std::string color;
    // A colour code of 255 means the colour is given by its components: 16, 32 and 48 print as
    // "102030". If the components are unset too, the cell is empty. Code 1 also leaves it empty,
    // and other codes go to Color.
    if (gridColor == 0xFF)
        color = Component(gridRed) + Component(gridGreen) + Component(gridBlue);
    else if (gridColor != 1)
        color = Color(gridColor);
    TableRows rows;
    // The emphasis cell needs both values, which is stricter than Pair: by itself Pair would print
    // half a pair when only one is unset.
    rows.Row(Code(gridUnit, {{0, "インチ"}, {16, "ミリ"}, {48, "ドット"}}))
        .Cell(Code(gridForced, {{0, "しない"}, {64, "する"}}))
        .Cell(dotGrid ? std::string() : Pair(rulerVertical, rulerHorizontal))
        .Cell(Pair(gridIntervalVertical, gridIntervalHorizontal))
        .Cell(Code(gridLineType, {{0, "点"}, {1, "実線"}, {2, "点線"}, {3, "破線"}}))
        .Cell(color)
        .Cell(dotGrid ? Pair(rulerVertical, rulerHorizontal) : std::string())
        .Cell(emphasisVertical == 0xFF || emphasisHorizontal == 0xFF
                  ? std::string()
                  : Pair(emphasisVertical, emphasisHorizontal));
    return rows.Write(writer, 57) ? 1 : 0;
}

int CQVXSpcDocLayQuillets::SetTableFontInfo(CQVXOutputProc* writer) const {
    TableRows rows;
    // The font names arrive as one ready-made string and fill a single cell unchanged.
    rows.Row(fontNames);
    return rows.Write(writer, 58) ? 1 : 0;
}

// Writes up to three tables, each under its own condition: the partitions (26), the voucher area
// (59) and the totals area (60). The last two exclude each other because they need different
// DefForm values. A failed write returns at once.
int CQVXSpcDocLayQuillets::SetTablePartitionInfo(CQVXOutputProc* writer) const {
    if (!partitions.empty()) {
        TableRows rows;
        long number = 0;
        for (const auto& p : partitions) {
            // Null entries are passed over before the counter is raised, so the printed numbers
            // stay consecutive.
            if (!p) continue;
            // The start position is always printed, since 0 means the partition begins at the
            // origin, while a height of 0 is taken as not given.
            rows.Row(Format("%ld", ++number))
                .Cell(p->partName)
                .Cell(Code(p->partForm, {{0, "固定"}, {1, "浮動"}}))
                .Cell(RealAlways(p->startPosition, DefUnit))
                .Cell(Real(p->height, 0, DefUnit))
                .Cell(Code(p->outputOnPageBreak, {{0, "しない"}, {8, "する"}}))
                .Cell(Control(p->beforeKind, p->beforeCount))
                .Cell(Control(p->afterKind, p->afterCount));
        }
        if (!rows.Write(writer, 26)) return 0;
    }
    // The column voucher (3) and the tack seal (4) share the same four lengths. The body start is
    // printed even at 0.
    if (DefForm == 3 || DefForm == 4) {
        TableRows rows;
        rows.Row(RealAlways(voucherBodyStart, DefUnit))
            .Cell(Real(voucherBodyHeight, 0, DefUnit))
            .Cell(Real(voucherBodyWidth, 0, DefUnit))
            .Cell(Real(voucherTotalHeight, 0, DefUnit));
        if (!rows.Write(writer, 59)) return 0;
    }
    // Both conditions are needed: a totals-table form with the file interface gets no position
    // table.
    if (DefForm == 5 && interfaceKind == 4) {
        TableRows rows;
        rows.Row(RealAlways(detailStart, DefUnit))
            .Cell(Real(controlHeadLast, 0, DefUnit))
            .Cell(Real(detailLast, 0, DefUnit))
            .Cell(Real(controlFootPosition, 0, DefUnit));
        if (!rows.Write(writer, 60)) return 0;
    }
    return 1;
}

int CQVXSpcDocLayQuillets::SetTableBreakItemInfo(CQVXOutputProc* writer) const {
    // A form without control breaks gets no table, and OutputIt still succeeds.
    if (breaks.empty()) return 1;
    TableRows rows;
    long number = 0;
    for (const auto& b : breaks) {
        if (!b) continue;
        // One row per break item: its number, the item, then the heading and the footing partition
        // by name.
        rows.Row(Format("%ld", ++number)).Cell(b->itemName).Cell(b->headPartName).Cell(b->footPartName);
    }
    return rows.Write(writer, 61) ? 1 : 0;
}
