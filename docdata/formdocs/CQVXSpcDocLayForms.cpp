// The print-form layout document: fill operations, archive form and output.
#include "docdata/formdocs/CQVXSpcDocLayForms.h"

#include <new>

#include "docdata/formdocs/QVXFormDocText.h"
#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

using namespace qvformdoc;
using platform::text::Format;

// Fills a print-form layout from raw setting records, archives it and writes it out as numbered
// tables. The fill methods copy codes without translating them; Serialize stores those codes in a
// fixed order; OutputIt then runs the table writers, which turn codes into Japanese labels.
// DefForm, set by the define record, steers the output: 64 adds the slip table and 160 the
// partition table. Fields nobody filled keep an unset marker that the writers hand to Number.
// Every writer returns 1 to go on, even when it has nothing to write, and 0 to stop.
CQVXSpcDocLayFormsItemGroup::CQVXSpcDocLayFormsItemGroup() = default;
CQVXSpcDocLayFormsItemGroup::~CQVXSpcDocLayFormsItemGroup() = default;

void CQVXSpcDocLayFormsItemGroup::Serialize(platform::archive::Archive& ar) {
    // The version comes before the fields. The argument order below is the archive layout, so
    // moving or inserting a field makes stored item groups read back wrongly.
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, groupName, japaneseName, placement, groupKind, lineCount, linesBefore, linesAfter,
                       beforeMode, beforeValue, afterMode, afterValue);
}

CQVXSpcDocLayForms::CQVXSpcDocLayForms() = default;
CQVXSpcDocLayForms::~CQVXSpcDocLayForms() = default;

void CQVXSpcDocLayForms::Serialize(platform::archive::Archive& ar) {
    // The base part comes first in the archive. Inherited members such as DefForm, SizeLines and
    // BodyLines are missing from the lists below, so storing them is left to this call.
    CQVXSpcDocLayout::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, coordinateUnit, recordAreaShared, headStartLine, headWidth, tailStartLine,
                       tailWidth, paperSize, reductionRate, linePitch, printDirection, printSide, paperFeed,
                       paperOutput, ledgerSimultaneous, paperEndNotice);
    QVXSerializeFields(ar, partitionFlag, detailStartLine, controlHeadLastLine, detailLastLine,
                       controlFootLastLine);
    // The two lists follow the scalar fields; this order is part of the archive layout as well.
    platform::archive::SerializeStringArray(ar, overlayNames);
    platform::archive::SerializeObjectArray(ar, itemGroups);
}

// A null record leaves the present values alone. The codes are copied unchecked, and
// SetTableDef2Info holds their meaning. Half of the targets are inherited members, which the base
// class shares with its other layouts.
void CQVXSpcDocLayForms::SetLayFormsDefine(const tagQVXFORMSLAYDEFINEINFO* r) {
    if (!r) return;
    SizeLines = r->lines;
    SizeColumns = r->columns;
    DefSize = r->defLength;
    ItemControl = r->attrShare;
    CodeKind = r->codeSystem;
    DecimalPoint = r->char1;
    SeparatorChar = r->char2;
    Resident = r->option33;
    // This code decides which optional tables appear: SetTableSlipInfo2 tests it for 64 and
    // SetTableItemGroup for 160.
    DefForm = r->layoutForm;
    coordinateUnit = r->dotUnits;
    recordAreaShared = r->option28;
    ProgNameForm = r->nameRule;
    StoreSizeExt = r->extTables;
}

// Pair source and target by the assignments, not by the names: slipCount feeds BodyStartLine,
// slipStep feeds BodyRepeat and slipGap feeds tailStartLine. The values are kept for whatever
// DefForm holds, but are printed only when it is 64.
void CQVXSpcDocLayForms::SetLayFormsDenpyo(const tagQVXFORMSLAYDENPYOINFO* r) {
    if (!r) return;
    headStartLine = r->slipTop;
    headWidth = r->slipLeft;
    BodyStartLine = r->slipCount;
    BodyLines = r->slipLines;
    BodyRepeat = r->slipStep;
    tailStartLine = r->slipGap;
    tailWidth = r->slipExtra;
}

void CQVXSpcDocLayForms::SetLayFormsPaper(const tagQVXFORMSLAYPAPERINFO* r) {
    if (!r) return;
    paperSize = r->paperSize;
    reductionRate = r->reduction;
    // Here the pitch is a code (0 for 1/6, 1 for 1/8, 2 for line by line), not a length.
    linePitch = r->lineSpacing;
}

void CQVXSpcDocLayForms::SetLayFormsPrint(const tagQVXFORMSLAYPRINTINFO* r) {
    if (!r) return;
    printDirection = r->orientation;
    printSide = r->duplex;
    paperFeed = r->paperFeed;
    paperOutput = r->stacker;
    // The two option56 parts use different codes for "on": the output expects 128 for
    // ledgerSimultaneous and 1 for paperEndNotice, so they can't be swapped or treated as plain
    // flags.
    ledgerSimultaneous = r->option56High;
    paperEndNotice = r->option56Low;
}

// The four partition values are line numbers that are printed only when DefForm is 160. They run
// in the order of the table's columns: detail start, last control heading line, last detail line,
// last control footing line.
void CQVXSpcDocLayForms::SetLayFormsPartition(const tagQVXFORMSLAYITEMGRPPARTINFO* r) {
    if (!r) return;
    partitionFlag = r->partitionFlag;
    detailStartLine = r->partition1;
    controlHeadLastLine = r->partition2;
    detailLastLine = r->partition3;
    controlFootLastLine = r->partition4;
}

void CQVXSpcDocLayForms::SetLayFormsOverlay(const std::vector<std::string>& names) {
    try {
        // Names add to those already present, duplicates included. When memory runs out partway,
        // the names appended before that point stay in the list. The argument must not be
        // overlayNames itself, because growing the list would invalidate this loop.
        for (const std::string& name : names) overlayNames.push_back(name);
    } catch (const std::bad_alloc&) {
        throw platform::MemoryException();
    }
}

void CQVXSpcDocLayForms::SetLayFormsItemGrp(const CQVXFormsLayItemGroupInfoArray& groups) {
    try {
        for (int i = 0; i < groups.GetSize(); ++i) {
            // Each entry is dereferenced at once, so the array must not hold null pointers.
            const tagQVXFORMSLAYITEMGROUPINFO& s = *groups.GetAt(i);
            // The element stays owned by this local pointer until push_back has room for it, so a
            // failed append frees it and leaves itemGroups as it was.
            auto e = std::make_unique<CQVXSpcDocLayFormsItemGroup>();
            e->groupName = s.groupName;
            e->japaneseName = s.groupComment;
            e->placement = s.lineFlag;
            e->groupKind = s.groupKind;
            e->lineCount = s.attr7;
            e->linesBefore = s.groupLine;
            e->linesAfter = s.groupStep;
            // A mode says how its value is to be read: with beforeMode 1 the value goes with line
            // feeds, with 2 it is a line position. For afterMode, 2 is a page break instead.
            e->beforeMode = s.lineMode;
            e->beforeValue = s.lineNumber;
            e->afterMode = s.stepMode;
            e->afterValue = s.stepLines;
            itemGroups.push_back(std::move(e));
        }
    } catch (const std::bad_alloc&) {
        throw platform::MemoryException();
    }
}

// The call order is the order of the sections in the output. The first step that returns 0 ends
// the run, and the later sections are not attempted. Fill the document beforehand, because the
// writers only read its fields.
int CQVXSpcDocLayForms::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!SetTableFormLayoutTitle(writer, view, 11)) return 0;
    if (!SetLayoutImage(writer, 48)) return 0;
    if (!SetTableDef2Info(writer)) return 0;
    if (!SetTableSlipInfo2(writer)) return 0;
    if (!SetTablePrintPaperInfo(writer)) return 0;
    if (!SetTablePrintoutWayInfo(writer)) return 0;
    if (!SetTableOverlay(writer)) return 0;
    return SetTableItemGroup(writer);
}

// Builds one row of 13 cells for table 14. Cells are placed by position, so their order has to
// match the columns of that table.
int CQVXSpcDocLayForms::SetTableDef2Info(CQVXOutputProc* writer) const {
    TableRows rows;
    // The second argument of Number is the value that stands for "not set" and yields an empty
    // cell. It must match the field's type and default: 0xFFFF for these sizes, but -1 for
    // DefSize.
    rows.Row(Number(SizeLines, 0xFFFF))
        .Cell(Number(SizeColumns, 0xFFFF))
        .Cell(Number(DefSize, -1))
        .Cell(Code(ItemControl, {{0, "なし"}, {8, "共有する(3バイト)"}, {10, "共有しない（5バイト)"}}))
        .Cell(Code(CodeKind, {{0, "EBCDIC(カナ文字)"},
                              {1, "EBCDIC(英小文字)"},
                              {2, "EBCDIC(ASCII)"},
                              {3, "EUC"},
                              {4, "JIS8＋シフトJIS"}}))
        .Cell(Char(DecimalPoint))
        .Cell(Char(SeparatorChar))
        .Cell(Code(Resident, {{0, "しない"}, {128, "する"}}))
        .Cell(Code(DefForm, {{0, "自由形式"},
                             {32, "自由パーティション形式"},
                             {64, "伝票形式"},
                             {160, "集計表パーティション形式"}}))
        .Cell(Code(coordinateUnit, {{0, "行桁"}, {32, "ドット"}}))
        .Cell(Code(recordAreaShared, {{0, "指定なし"}, {1, "指定あり"}}))
        .Cell(Code(ProgNameForm,
                   {{0, "日本語8文字以内"}, {128, "英数字16文字以内"}, {192, "日本語又は英数字30文字以内"}}))
        .Cell(Code(StoreSizeExt, {{0, "しない"}, {1, "する"}}));
    return rows.Write(writer, 14) ? 1 : 0;
}

int CQVXSpcDocLayForms::SetTableSlipInfo2(CQVXOutputProc* writer) const {
    // Only the slip form has these values. Returning 1 lets OutputIt carry on with the paper table
    // for the other forms.
    if (DefForm != 64) return 1;
    TableRows rows;
    // The seven cells run head, body, tail. All are bytes with 255 as the unset marker, so a
    // usable value lies between 0 and 254.
    rows.Row(Number(headStartLine, 0xFF))
        .Cell(Number(headWidth, 0xFF))
        .Cell(Number(BodyStartLine, 0xFF))
        .Cell(Number(BodyLines, 0xFF))
        .Cell(Number(BodyRepeat, 0xFF))
        .Cell(Number(tailStartLine, 0xFF))
        .Cell(Number(tailWidth, 0xFF));
    return rows.Write(writer, 48) ? 1 : 0;
}

int CQVXSpcDocLayForms::SetTablePrintPaperInfo(CQVXOutputProc* writer) const {
    TableRows rows;
    // From A3 on, the code written in hexadecimal reads as the paper size: 163 is A3, 166 is A6
    // and 180 is B4. The codes 0 to 2 are special cases outside that pattern.
    rows.Row(Code(paperSize, {{0, "指定なし"},
                              {1, "自由"},
                              {2, "レター"},
                              {163, "A3"},
                              {164, "A4"},
                              {165, "A5"},
                              {166, "A6"},
                              {180, "B4"},
                              {181, "B5"}}))
        .Cell(Code(reductionRate, {{1, "等倍"},
                                   {2, "A3→A4"},
                                   {3, "A4→A5"},
                                   {4, "B4→B5"},
                                   {5, "B4→A4"},
                                   {6, "B5→A5"},
                                   {7, "A3→B4"},
                                   {8, "A4→B5"}}))
        .Cell(Code(linePitch, {{0, "1/6"}, {1, "1/8"}, {2, "行ごと"}}));
    return rows.Write(writer, 19) ? 1 : 0;
}

int CQVXSpcDocLayForms::SetTablePrintoutWayInfo(CQVXOutputProc* writer) const {
    TableRows rows;
    // The side codes combine as bits: 64 is front, 128 is back, and 192, their sum, is both sides.
    // The feed codes are multiples of 32.
    rows.Row(Code(printDirection, {{0, "縦"}, {1, "横"}, {2, "LP"}}))
        .Cell(Code(printSide, {{0, "片面"}, {64, "両面(表)"}, {128, "両面(裏)"}, {192, "両面"}}))
        .Cell(Code(paperFeed, {{0, "指定なし"},
                               {32, "上カセット/上ホッパ"},
                               {64, "下カセット/下ホッパ"},
                               {96, "その他カセット"},
                               {224, "手差し"}}))
        .Cell(Code(paperOutput, {{0, "指定なし"}, {1, "上スタッカ"}, {2, "下スタッカ"}, {3, "用紙トレイ"}}))
        .Cell(Code(ledgerSimultaneous, {{0, "指定なし"}, {128, "指定あり"}}))
        .Cell(Code(paperEndNotice, {{0, "なし"}, {1, "あり"}}));
    return rows.Write(writer, 20) ? 1 : 0;
}

int CQVXSpcDocLayForms::SetTableOverlay(CQVXOutputProc* writer) const {
    // Without overlays the table is left out altogether and the run continues.
    if (overlayNames.empty()) return 1;
    TableRows rows;
    // All names share a single cell, so two names A and B come out as "A,B".
    rows.Row(Join(overlayNames, ","));
    return rows.Write(writer, 21) ? 1 : 0;
}

int CQVXSpcDocLayForms::SetTableItemGroup(CQVXOutputProc* writer) const {
    // The partition table precedes the group list and depends on the form alone: it is written
    // even if no groups exist. A failed write returns before the groups are tried.
    if (DefForm == 160) {
        TableRows rows;
        rows.Row(Number(detailStartLine, 0xFF))
            .Cell(Number(controlHeadLastLine, 0xFF))
            .Cell(Number(detailLastLine, 0xFF))
            .Cell(Number(controlFootLastLine, 0xFF));
        if (!rows.Write(writer, 22)) return 0;
    }
    // The group list, unlike the partition table, is written for every form that has groups.
    if (itemGroups.empty()) return 1;
    TableRows rows;
    long number = 0;
    for (const auto& g : itemGroups) {
        // Skipping comes before the counter is raised, so numbering has no gaps: a list of group,
        // null, group gives rows 1 and 2.
        if (!g) continue;
        // Several cells hold two values split by a line break. A group with beforeMode 2 and
        // beforeValue 10 shows the line-position label with 10 below it. The break is added even
        // when one half is empty.
        rows.Row(Format("%ld", ++number))
            .Cell(g->groupName + "\n" + g->japaneseName)
            .Cell(Code(g->placement, {{0, "固定"}, {1, "浮動"}}) + "\n" +
                  Code(g->groupKind, {{1, "ページ頭書き"},
                                      {2, "制御頭書き"},
                                      {3, "明細"},
                                      {4, "制御脚書き"},
                                      {5, "ページ脚書き"}}))
            .Cell(Number(g->lineCount, 0xFFFF))
            .Cell(Number(g->linesBefore, 0xFFFF))
            .Cell(Number(g->linesAfter, 0xFFFF))
            .Cell(Code(g->beforeMode, {{1, "改行"}, {2, "行位置"}}) + "\n" + Number(g->beforeValue, 0xFFFF))
            .Cell(Code(g->afterMode, {{1, "改行"}, {2, "改頁"}}) + "\n" + Number(g->afterValue, 0xFFFF));
    }
    return rows.Write(writer, 23) ? 1 : 0;
}
