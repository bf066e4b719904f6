// qvdump printers of the screen and form documents and their elements.
#include <cfloat>

#include "docdata/formdocs/CQVXSpcDocItemDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/formdocs/CQVXSpcDocLayForms.h"
#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"
#include "platform/text/sjis.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {

using platform::archive::Object;
using qvdump::Printer;

// Prints the screen, form and Quillets documents together with the elements they hold.
// QVDUMP_CLASS registers a printer by class name and opens its body with the object as r, the name
// the field macros expect; QVDUMP_FORMDOC also ties a document number to the class. Control runs
// from a document's printer through the chain of base helpers to its own fields, and its lists
// then go back through Printer to the printers of the element classes. Helpers print the fields of
// a shared base class, so these come before those of the derived class.
#define QVDUMP_CLASS(Class)                                                                            \
    void Print##Class(const Class& r, Printer& p);                                                     \
    const qvdump::Registration s_reg##Class(                                                           \
        #Class, [](const Object& ob, Printer& p) { Print##Class(static_cast<const Class&>(ob), p); }); \
    void Print##Class(const Class& r, Printer& p)

// Used for classes that can be the root of a file. Elements use QVDUMP_CLASS alone, since no
// document number leads to them.
#define QVDUMP_FORMDOC(Class, number)                                  \
    const qvdump::DocumentRegistration s_doc##Class({number}, #Class); \
    QVDUMP_CLASS(Class)

// The text after # becomes the label, so the dump shows member names exactly as they are declared,
// including the change from DefName to groupName styles between classes.
#define T(Field) p.Text(#Field, r.Field)
#define N(Field) p.Number(#Field, r.Field)
#define S(Field) p.Strings(#Field, r.Field)
// For floating-point members, which Number would cut to an integer. Seventeen significant digits
// are enough to read the same double back, so 0.1 shows as "0.10000000000000001", in quotes
// because it goes through Text. The value DBL_MAX is shown by name instead of as a 309-digit
// magnitude in exponent form; the comparison is exact, so no other value is renamed.
#define R(Field) \
    p.Text(#Field, r.Field == DBL_MAX ? std::string("DBL_MAX") : platform::text::Format("%.17g", r.Field))
// Needs a vector of unique_ptr members. The elements are printed by the printers of their own
// classes, so a new element class needs its own QVDUMP_CLASS entry.
#define L(Field) p.List(#Field, r.Field)

void Base(const CQVXDocData& o, Printer& p) {
    p.Text("DocFilename", o.GetDocFilename());
    p.Text("CurrFilename", o.GetCurrFilename());
    p.Text("TargetName", o.GetTargetName());
    p.Text("MainProgram", o.GetMainProgram());
    p.Number("DocumentNum", o.GetDocumentNum());
    p.Text("ExtInfo", o.GetExtInfo());
}

// Takes the document as r so that the field macros work, and passes it on to Base as its
// CQVXDocData part.
void FormBase(const CQVXSpcFormDocData& r, Printer& p) {
    Base(r, p);
    T(DefPath);
    T(DefFilename);
    T(DefCopyName);
    T(DefName);
    N(DefVersion);
    N(DefUnit);
    T(Alias);
}

// Top of the helper chain for the three layout documents: Base, then the definition fields, then
// these. The item and group definition documents stop at FormBase.
void LayoutBase(const CQVXSpcDocLayout& r, Printer& p) {
    FormBase(r, p);
    N(SizeLines);
    N(SizeColumns);
    N(DefSize);
    N(ItemControl);
    N(CodeKind);
    N(DecimalPoint);
    N(SeparatorChar);
    N(Resident);
    N(DefForm);
    N(ProgNameForm);
    N(StoreSizeExt);
    N(BodyStartLine);
    N(BodyLines);
    N(BodyRepeat);
    T(strMetaLayout);
}

// Common to the three item classes below. It is a plain helper and not a registered printer, so an
// item is always printed under its derived class.
void ItemBase(const CQVXSpcDocItemCom& r, Printer& p) {
    N(Level);
    T(ItemName);
    T(ItemComment);
    N(PosColumn);
    N(PosLine);
    N(AttrType);
    N(Digits);
    N(Scale);
    N(Repeat);
    T(Detail);
    T(AliasName);
}

QVDUMP_CLASS(CQVXSpcDocItemComDisp) {
    ItemBase(r, p);
    N(IoKind);
    N(Brightness);
    N(Reverse);
    N(Blink);
    N(BackColor);
    N(ItemColor);
}

QVDUMP_CLASS(CQVXSpcDocItemComForms) {
    ItemBase(r, p);
    N(WesternSize);
    N(JapaneseSize);
    N(WesternPitch);
    N(JapanesePitch);
    N(WesternFace);
    N(JapaneseFace);
    N(Decoration);
    N(PrintDirection);
}

QVDUMP_CLASS(CQVXSpcDocItemComQuillets) {
    ItemBase(r, p);
    // Positions, extents and pitches are floating values here, so they go through R. They come in
    // addition to PosColumn and PosLine, which ItemBase has already printed.
    R(PosVert);
    R(PosHorz);
    R(ExtentVert);
    R(ExtentHorz);
    R(AreaLength);
    N(RepeatDirection);
    N(RepeatCountVert);
    N(RepeatCountHorz);
    R(RepeatPitchVert);
    R(RepeatPitchHorz);
    T(JapaneseFont);
    T(WesternFont);
    N(FontStyle);
    R(FontSize);
    N(FontColor);
    N(ColorRed);
    N(ColorGreen);
    N(ColorBlue);
    N(HorzScale);
    R(JapanesePitchCpi);
    R(WesternPitchCpi);
    N(Underline);
    N(OcrB);
}

void GroupBase(const CQVXSpcDocItemGrpCom& r, Printer& p) {
    T(GroupName);
    T(GroupComment);
    S(GroupItems);
    T(GroupNote);
}

// The three group classes add no fields of their own to the dump, yet each needs an entry because
// printers are found by class name.
QVDUMP_CLASS(CQVXSpcDocItemGrpComDisp) {
    GroupBase(r, p);
}
QVDUMP_CLASS(CQVXSpcDocItemGrpComForms) {
    GroupBase(r, p);
}
QVDUMP_CLASS(CQVXSpcDocItemGrpComQuillets) {
    GroupBase(r, p);
}

QVDUMP_FORMDOC(CQVXSpcDocItemDefDisp, 310020) {
    FormBase(r, p);
    L(Elements);
}
QVDUMP_FORMDOC(CQVXSpcDocItemDefForms, 410020) {
    FormBase(r, p);
    L(Elements);
}
// The Quillets documents take the number one above their Forms counterparts: 410021 beside 410020,
// 410031 beside 410030 and 410011 beside 410010.
QVDUMP_FORMDOC(CQVXSpcDocItemDefQuillets, 410021) {
    FormBase(r, p);
    L(Elements);
}
QVDUMP_FORMDOC(CQVXSpcDocItemGrpDefDisp, 310030) {
    FormBase(r, p);
    L(Elements);
}
QVDUMP_FORMDOC(CQVXSpcDocItemGrpDefForms, 410030) {
    FormBase(r, p);
    L(Elements);
}
QVDUMP_FORMDOC(CQVXSpcDocItemGrpDefQuillets, 410031) {
    FormBase(r, p);
    L(Elements);
}

QVDUMP_CLASS(CQVXSpcDocLayDispAttn) {
    N(AttnKey);
    T(AttnName);
    N(AttnDataSpec);
    T(AttnLiteral);
}

QVDUMP_CLASS(CQVXSpcDocLayDispOrd) {
    N(OrdKind);
    T(OrdItemCall);
    T(OrdItemAttn);
    T(OrdItemValue);
}

QVDUMP_CLASS(CQVXSpcDocLayDispMenuItem) {
    N(ItemNo);
    T(MenuItemName);
    N(ItemDataSpec);
    T(ItemAttnName);
    T(ItemLiteral);
    N(ItemKey);
    N(ItemInitMask);
}

QVDUMP_CLASS(CQVXSpcDocLayDispMenu) {
    T(MenuGroupName);
    N(MenuPosition);
    // A menu nests its items, so they appear two levels below the menu's own fields: one for the
    // list and one for the fields of each item.
    L(MenuItems);
}

QVDUMP_FORMDOC(CQVXSpcDocLayDisp, 310010) {
    LayoutBase(r, p);
    // The first entry is spelled as std::pair because it fixes the element type of the whole list;
    // the plain braces after it are converted to that type. Every value therefore passes through
    // the type of ColorExt before Number widens it, so a member of a wider type belongs in an N
    // line instead. The labels are typed by hand here and must be kept in step with the members.
    for (auto [name, v] : {std::pair{"ColorExt", r.ColorExt},  {"ScreenBackColor", r.ScreenBackColor},
                           {"RuleMode", r.RuleMode},           {"AttrChar", r.AttrChar},
                           {"CursorOrder", r.CursorOrder},     {"Paging", r.Paging},
                           {"BodyCount", r.BodyCount},         {"InUnderline", r.InUnderline},
                           {"InEmphasis", r.InEmphasis},       {"InColor", r.InColor},
                           {"InReverse", r.InReverse},         {"InBlink", r.InBlink},
                           {"InBrightness", r.InBrightness},   {"ErrReinput", r.ErrReinput},
                           {"ErrAlarm", r.ErrAlarm},           {"ErrUnderline", r.ErrUnderline},
                           {"ErrEmphasis", r.ErrEmphasis},     {"ErrColor", r.ErrColor},
                           {"ErrReverse", r.ErrReverse},       {"ErrBlink", r.ErrBlink},
                           {"ErrBrightness", r.ErrBrightness}, {"SelCursorSize", r.SelCursorSize},
                           {"SelExecKey", r.SelExecKey},       {"SelEmphasis", r.SelEmphasis},
                           {"SelBlink", r.SelBlink},           {"SelColor", r.SelColor},
                           {"SelReverse", r.SelReverse},       {"SelBrightness", r.SelBrightness}})
        p.Number(name, v);
    N(ScrollPattern);
    N(TopFixedLast);
    N(TopSync);
    N(BottomFixedStart);
    N(BottomSync);
    N(LeftFixedLast);
    N(LeftSync);
    N(BorderRule);
    L(Attentions);
    T(OrdInputItem);
    T(OrdInitValue);
    N(OrdUndefined);
    T(OrdCallName);
    L(OrderItems);
    L(Menus);
    T(HelpKeyword);
    T(HelpFile);
    T(HelpTitle);
    T(MediaName);
}

QVDUMP_CLASS(CQVXSpcDocLayFormsItemGroup) {
    T(groupName);
    T(japaneseName);
    N(placement);
    N(groupKind);
    N(lineCount);
    N(linesBefore);
    N(linesAfter);
    N(beforeMode);
    N(beforeValue);
    N(afterMode);
    N(afterValue);
}

QVDUMP_FORMDOC(CQVXSpcDocLayForms, 410010) {
    LayoutBase(r, p);
    N(coordinateUnit);
    N(recordAreaShared);
    N(headStartLine);
    N(headWidth);
    N(tailStartLine);
    N(tailWidth);
    N(paperSize);
    N(reductionRate);
    // Printed as an integer here, while the Quillets layout prints its linePitch through R.
    N(linePitch);
    N(printDirection);
    N(printSide);
    N(paperFeed);
    N(paperOutput);
    N(ledgerSimultaneous);
    N(paperEndNotice);
    S(overlayNames);
    N(partitionFlag);
    N(detailStartLine);
    N(controlHeadLastLine);
    N(detailLastLine);
    N(controlFootLastLine);
    L(itemGroups);
}

QVDUMP_CLASS(CQVXSpcDocLayQuilletsPart) {
    T(partName);
    N(partForm);
    R(startPosition);
    R(height);
    N(outputOnPageBreak);
    N(beforeKind);
    N(beforeCount);
    N(afterKind);
    N(afterCount);
}

QVDUMP_CLASS(CQVXSpcDocLayQuilletsBreak) {
    T(itemName);
    T(headPartName);
    T(footPartName);
}

QVDUMP_FORMDOC(CQVXSpcDocLayQuillets, 410011) {
    LayoutBase(r, p);
    R(printRangeVertical);
    R(printRangeHorizontal);
    N(paperSize);
    N(paperFeed);
    N(printSide);
    N(printMethod);
    N(paperDirection);
    R(linePitch);
    N(underlineWidth);
    N(mixedLengthArea);
    N(zoomSpecified);
    N(zoomRate);
    N(freePrintSize);
    R(zoomHeight);
    R(zoomWidth);
    N(isotropy);
    N(bindingDirection);
    R(bindingWidth);
    N(fromPaperEdge);
    R(originTop);
    R(originLeft);
    N(interfaceKind);
    N(separateItemControl);
    N(gridUnit);
    N(gridForced);
    N(rulerVertical);
    N(rulerHorizontal);
    N(gridIntervalVertical);
    N(gridIntervalHorizontal);
    N(gridLineType);
    N(gridColor);
    N(gridRed);
    N(gridGreen);
    N(gridBlue);
    N(emphasisVertical);
    N(emphasisHorizontal);
    // A single text despite the plural, unlike overlayNames below, which is a list of strings.
    T(fontNames);
    R(voucherBodyStart);
    R(voucherBodyHeight);
    R(voucherBodyWidth);
    R(voucherTotalHeight);
    R(detailStart);
    R(controlHeadLast);
    R(detailLast);
    R(controlFootPosition);
    S(overlayNames);
    L(partitions);
    L(breaks);
}

}  // namespace
