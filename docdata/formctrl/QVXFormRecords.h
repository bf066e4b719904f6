// Records that the form control fills from a loaded definition and hands to
// the form documents, with their defaults, and the arrays that own them.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "docdata/formctrl/CQVXFormInfoArray.h"

// Common information of any definition.
struct tagQVXCOMMONINFO {
    // Text members need no start value: they begin empty, so a text that was not filled and one
    // that is empty look the same.
    std::string path;
    std::string name;
    // 0xFF is the start value of the byte fields in these records. 0 would not do as a mark for
    // not set, because it can be a real value.
    uint8_t kind = 0xFF;
    // ConvertLength accepts 0x00, 0x10 and 0x30 as units, so the start value is one that it
    // refuses.
    uint8_t unit = 0xFF;
    // The defaulted comparison takes in every member, so a field added to such a record is
    // compared without further work.
    bool operator==(const tagQVXCOMMONINFO&) const = default;
};

// Settings of a layout picture, copied by SetLayOption.
struct tagQVXLAYOPTION {
    std::string mediaFolder;
    std::string mediaFileName;
    std::string imageFolder;
    std::string imageFontName;
    // Starts at 1, not at a fill value, so an option record that was never changed already carries
    // a pattern.
    int32_t editPattern = 1;
    std::string overlayFolders;
    std::string overlayExtension;
    std::string workFolder;
    bool operator==(const tagQVXLAYOPTION&) const = default;
};

// Screen definition.
struct tagQVXDISPLAYDEFINEINFO {
    // Words start with all bits set, as the bytes do, so a test for a missing value must use
    // 0xFFFF here.
    uint16_t lines = 0xFFFF;
    uint16_t columns = 0xFFFF;
    // Unsigned here, while the print form and form-design-product records hold their defLength as
    // a signed number that starts at -1.
    uint32_t defLength = 0xFFFFFFFF;
    uint8_t attrShare = 0xFF;
    uint8_t codeSystem = 0xFF;
    uint8_t char1 = 0xFF;
    uint8_t char2 = 0xFF;
    uint8_t option33 = 0xFF;
    uint8_t layoutForm = 0xFF;
    uint8_t option29a = 0xFF;
    uint8_t color = 0xFF;
    uint8_t lineDrawing = 0xFF;
    uint8_t option28 = 0xFF;
    uint8_t nameRule = 0xFF;
    uint8_t extTables = 0xFF;
    uint8_t option29b = 0xFF;
    bool operator==(const tagQVXDISPLAYDEFINEINFO&) const = default;
};

// Slip form.
struct tagQVXDISPLAYDENPYOINFO {
    uint8_t slipCount = 0xFF;
    uint8_t slipLines = 0xFF;
    uint8_t slipStep = 0xFF;
    uint8_t slipOption = 0xFF;
    uint8_t slipExtra = 0xFF;
    bool operator==(const tagQVXDISPLAYDENPYOINFO&) const = default;
};

// A fresh record has 0xFF in each byte, so a field that was set to 0 can be told from one that was
// not set.
struct tagQVXDISPLAYINPUTINFO {
    uint8_t inputOption = 0xFF;
    uint8_t inputUsed = 0xFF;
    uint8_t inputColor = 0xFF;
    uint8_t inputOption2 = 0xFF;
    uint8_t inputOption3 = 0xFF;
    uint8_t inputIntensity = 0xFF;
    bool operator==(const tagQVXDISPLAYINPUTINFO&) const = default;
};

// Two records that were not filled compare equal, since they start alike; one stored 0 is enough
// to make them differ.
struct tagQVXDISPLAYERRORINFO {
    uint8_t errorScope = 0xFF;
    uint8_t errorOption1 = 0xFF;
    uint8_t errorOption2 = 0xFF;
    uint8_t errorUsed = 0xFF;
    uint8_t errorColor = 0xFF;
    uint8_t errorOption3 = 0xFF;
    uint8_t errorOption4 = 0xFF;
    uint8_t errorIntensity = 0xFF;
    bool operator==(const tagQVXDISPLAYERRORINFO&) const = default;
};

// The record is an aggregate, so a list of initial values is matched to the fields in the order of
// declaration. Moving a field changes the meaning of such lists without an error.
struct tagQVXDISPLAYSELECTINFO {
    uint8_t selectOption1 = 0xFF;
    uint8_t selectOption2 = 0xFF;
    uint8_t selectUsed = 0xFF;
    uint8_t selectOption3 = 0xFF;
    uint8_t selectColor = 0xFF;
    uint8_t selectOption4 = 0xFF;
    uint8_t selectIntensity = 0xFF;
    bool operator==(const tagQVXDISPLAYSELECTINFO&) const = default;
};

// Split screen.
struct tagQVXDISPLAYSEPARATEINFO {
    // Words and bytes alternate here, so the mark for not set changes from 0xFFFF to 0xFF from one
    // field to the next.
    uint16_t arrangement = 0xFFFF;
    uint16_t area80Size = 0xFFFF;
    uint8_t area80Flag = 0xFF;
    uint16_t area40Size = 0xFFFF;
    uint8_t area40Flag = 0xFF;
    uint16_t area20Size = 0xFFFF;
    uint8_t area20Flag = 0xFF;
    uint8_t splitOption = 0xFF;
    bool operator==(const tagQVXDISPLAYSEPARATEINFO&) const = default;
};

// The texts own their characters, so the record stays valid after the definition image is gone.
struct tagQVXDISPLAYATTENTIONINFO {
    uint8_t aid = 0xFF;
    std::string attentionComment;
    uint8_t attentionFlag = 0xFF;
    std::string attentionName;
    bool operator==(const tagQVXDISPLAYATTENTIONINFO&) const = default;
};

// The element type of the item list below, which is why it needs the comparison: the list compares
// its elements with ==.
struct tagQVXDISPLAYMENUITEMINFO {
    uint16_t itemNo = 0xFFFF;
    std::string label;
    uint8_t menuFlag3 = 0xFF;
    std::string attentionComment;
    std::string attentionName;
    uint8_t aid = 0xFF;
    uint8_t menuFlag0 = 0xFF;
    bool operator==(const tagQVXDISPLAYMENUITEMINFO&) const = default;
};

using CQVXDisplayMenuItemInfoArray = CQVXFormInfoArray<tagQVXDISPLAYMENUITEMINFO>;

// One menu; it owns its items.
struct tagQVXDISPLAYMENUINFO {
    std::string menuTitle;
    uint16_t menuNo = 0xFFFF;
    // Held by value, so copying a menu copies its items one by one, and destroying the menu frees
    // them.
    CQVXDisplayMenuItemInfoArray menuItems;
    // Written by hand, unlike the other comparisons, so a new field must be added here too. The
    // array's comparison returns an int, which is turned into a bool.
    bool operator==(const tagQVXDISPLAYMENUINFO& o) const {
        return menuTitle == o.menuTitle && menuNo == o.menuNo && (menuItems == o.menuItems) != 0;
    }
};

// Stands alone, while the records of the next type are kept in a CQVXDisplayOrderItemInfoArray.
struct tagQVXDISPLAYORDERINFO {
    std::string orderName;
    std::string orderText;
    uint8_t orderKind = 0xFF;
    std::string orderTarget;
    bool operator==(const tagQVXDISPLAYORDERINFO&) const = default;
};

// The second note is declared before the first, so an initial value list has to give kind, target,
// note2 and note1 in that order.
struct tagQVXDISPLAYORDERITEMINFO {
    uint8_t kind = 0xFF;
    std::string target;
    std::string note2;
    std::string note1;
    bool operator==(const tagQVXDISPLAYORDERITEMINFO&) const = default;
};

// Holds texts only and has no mark for a missing value: a record filled with empty texts equals a
// fresh one.
struct tagQVXDISPLAYHELPINFO {
    std::string helpText0;
    std::string helpText1;
    std::string helpText2;
    bool operator==(const tagQVXDISPLAYHELPINFO&) const = default;
};

// One item group of a screen, print form or form-design-product form.
struct tagQVXITEMGROUPINFO {
    std::string groupName;
    std::string groupComment;
    // A vector compares by count and order, so two groups with the same names in another order are
    // different.
    std::vector<std::string> members;
    std::string groupNote;
    bool operator==(const tagQVXITEMGROUPINFO&) const = default;
};

// One screen item.
struct tagQVXDISPITEMINFO {
    uint8_t kind = 0xFF;
    std::string itemName;
    std::string itemComment;
    uint16_t column = 0xFFFF;
    uint16_t line = 0xFFFF;
    uint8_t attrClass = 0xFF;
    // A missing length is 65535 here and -1 in the print form item; the bits are the same, but
    // compared as numbers the two differ.
    uint16_t length = 0xFFFF;
    uint8_t fraction = 0xFF;
    uint16_t repeatCount = 0xFFFF;
    // Several settings can share this one text, so equality of two items depends on the wording
    // and order of its lines.
    std::string attrText;
    uint8_t ioClass = 0xFF;
    uint8_t intensity = 0xFF;
    uint8_t attrBit8 = 0xFF;
    uint8_t attrBit9 = 0xFF;
    uint8_t color = 0xFF;
    uint8_t color2 = 0xFF;
    bool operator==(const tagQVXDISPITEMINFO&) const = default;
};

using CQVXDispItemInfoArray = CQVXFormInfoArray<tagQVXDISPITEMINFO>;
using CQVXDisplayAttentionInfoArray = CQVXFormInfoArray<tagQVXDISPLAYATTENTIONINFO>;
using CQVXDisplayMenuInfoArray = CQVXFormInfoArray<tagQVXDISPLAYMENUINFO>;
using CQVXDisplayOrderItemInfoArray = CQVXFormInfoArray<tagQVXDISPLAYORDERITEMINFO>;
using CQVXItemGroupInfoArray = CQVXFormInfoArray<tagQVXITEMGROUPINFO>;

// One item of a print form.
struct tagQVXFORMSITEMINFO {
    uint8_t level = 0xFF;
    std::string itemName;
    std::string itemComment;
    uint16_t column = 0xFFFF;
    uint16_t line = 0xFFFF;
    uint8_t attrClass = 0xFF;
    // Signed, so a missing length is negative and must be sorted out before the value is used as a
    // size.
    int16_t length = -1;
    uint8_t fraction = 0xFF;
    // Starts at -1 like the length, so it must be checked before it is used as a loop limit or a
    // factor.
    int16_t repeatCount = -1;
    std::string attrText;
    uint8_t westernSize = 0xFF;
    uint8_t japaneseSize = 0xFF;
    uint8_t westernPitch = 0xFF;
    uint8_t japanesePitch = 0xFF;
    uint8_t westernFont = 0xFF;
    uint8_t japaneseFont = 0xFF;
    uint8_t decoration = 0xFF;
    uint8_t writing = 0xFF;
    bool operator==(const tagQVXFORMSITEMINFO&) const = default;
};

// General definition of a print form.
struct tagQVXFORMSLAYDEFINEINFO {
    uint16_t lines = 0xFFFF;
    uint16_t columns = 0xFFFF;
    // A negative value marks a length that was not set; converted to unsigned it would become
    // 4294967295.
    int32_t defLength = -1;
    uint8_t attrShare = 0xFF;
    uint8_t codeSystem = 0xFF;
    uint8_t char1 = 0xFF;
    uint8_t char2 = 0xFF;
    uint8_t option33 = 0xFF;
    uint8_t layoutForm = 0xFF;
    uint8_t dotUnits = 0xFF;
    uint8_t option28 = 0xFF;
    uint8_t nameRule = 0xFF;
    uint8_t extTables = 0xFF;
    bool operator==(const tagQVXFORMSLAYDEFINEINFO&) const = default;
};

// Slip layout of a slip form.
struct tagQVXFORMSLAYDENPYOINFO {
    uint8_t slipTop = 0xFF;
    uint8_t slipLeft = 0xFF;
    uint8_t slipCount = 0xFF;
    uint8_t slipLines = 0xFF;
    uint8_t slipStep = 0xFF;
    uint8_t slipGap = 0xFF;
    uint8_t slipExtra = 0xFF;
    bool operator==(const tagQVXFORMSLAYDENPYOINFO&) const = default;
};

// Partition layout of a summary-table partition form; the first byte is
// never set by the control.
struct tagQVXFORMSLAYITEMGRPPARTINFO {
    uint8_t partitionFlag = 0xFF;
    uint8_t partition1 = 0xFF;
    uint8_t partition2 = 0xFF;
    uint8_t partition3 = 0xFF;
    uint8_t partition4 = 0xFF;
    bool operator==(const tagQVXFORMSLAYITEMGRPPARTINFO&) const = default;
};

// Small enough to be passed and copied by value, as it owns no memory.
struct tagQVXFORMSLAYPAPERINFO {
    uint8_t paperSize = 0xFF;
    uint8_t reduction = 0xFF;
    uint8_t lineSpacing = 0xFF;
    bool operator==(const tagQVXFORMSLAYPAPERINFO&) const = default;
};

// The bytes are unsigned, so a missing value is 255 in a comparison, not -1.
struct tagQVXFORMSLAYPRINTINFO {
    uint8_t orientation = 0xFF;
    uint8_t duplex = 0xFF;
    uint8_t paperFeed = 0xFF;
    uint8_t stacker = 0xFF;
    uint8_t option56High = 0xFF;
    uint8_t option56Low = 0xFF;
    bool operator==(const tagQVXFORMSLAYPRINTINFO&) const = default;
};

// One item group of a partitioned print form.
struct tagQVXFORMSLAYITEMGROUPINFO {
    std::string groupName;
    std::string groupComment;
    uint8_t lineFlag = 0xFF;
    uint8_t groupKind = 0xFF;
    // A full word between byte fields, so its start value is 0xFFFF and not 0xFF.
    uint16_t attr7 = 0xFFFF;
    uint16_t groupLine = 0xFFFF;
    uint16_t groupStep = 0xFFFF;
    uint8_t lineMode = 0xFF;
    uint16_t lineNumber = 0xFFFF;
    uint8_t stepMode = 0xFF;
    uint16_t stepLines = 0xFFFF;
    bool operator==(const tagQVXFORMSLAYITEMGROUPINFO&) const = default;
};

// One item of a form-design-product form; lengths in the form's unit.
struct tagQVXQUILLETSITEMINFO {
    uint8_t level = 0xFF;
    std::string itemName;
    // DBL_MAX marks a position that was not set, because 0 is a valid position at the edge. It
    // must be tested for before any arithmetic.
    double posVert = DBL_MAX;
    double posHorz = DBL_MAX;
    // The extents and the area length start at 0 instead, so an unset one cannot be told from a
    // length of zero.
    double extentVert = 0;
    double extentHorz = 0;
    double areaLength = 0;
    uint8_t attrClass = 0xFF;
    int16_t length = -1;
    uint8_t fraction = 0xFF;
    uint8_t repeatDirection = 0xFF;
    // The counts have a mark for not set, while the pitches below start at 0.
    int16_t repeatCountVert = -1;
    int16_t repeatCountHorz = -1;
    double repeatPitchVert = 0;
    double repeatPitchHorz = 0;
    std::string japaneseFontName;
    std::string westernFontName;
    uint8_t fontStyle = 0xFF;
    double fontSize = 0;
    uint8_t fontColor = 0xFF;
    // 255 is both the start value and a full colour component, so these three bytes alone do not
    // show whether a colour was stored.
    uint8_t colorRed = 0xFF;
    uint8_t colorGreen = 0xFF;
    uint8_t colorBlue = 0xFF;
    uint8_t horzScale = 0xFF;
    double japanesePitchCpi = 0;
    double westernPitchCpi = 0;
    uint8_t underline = 0xFF;
    uint8_t ocrB = 0xFF;
    // Written by GetQuilletsSubItem, which puts several lines into it; for lookup kinds and
    // classes it does not handle the text stays as it was.
    std::string attrText;
    // Lengths are compared exactly as doubles, with no tolerance. Two items match when their
    // lengths were rounded to the same value, not when they are merely close.
    bool operator==(const tagQVXQUILLETSITEMINFO&) const = default;
};

struct tagQVXQUILLETSLAYDEFINEINFO {
    // Height comes before width, which matters for an initial value list because both are doubles
    // and a swap would compile.
    double formHeight = 0;
    double formWidth = 0;
    int32_t defLength = -1;
    uint8_t paperSize = 0xFF;
    uint8_t paperFeed = 0xFF;
    uint8_t duplex = 0xFF;
    uint8_t paperSource = 0xFF;
    uint8_t orientation = 0xFF;
    uint8_t layoutKind = 0xFF;
    uint8_t char1 = 0xFF;
    uint8_t char2 = 0xFF;
    // Differs from the two form sizes above by starting at DBL_MAX, so 0 can be stored as a real
    // length here.
    double extraLength = DBL_MAX;
    uint8_t option54 = 0xFF;
    uint8_t option29 = 0xFF;
    bool operator==(const tagQVXQUILLETSLAYDEFINEINFO&) const = default;
};

// With lengths alone and a start value of 0, a fresh record equals one filled with zero lengths.
struct tagQVXQUILLETSLAYDENPYOINFO {
    double slipLength1 = 0;
    double slipPitch = 0;
    double slipLength2 = 0;
    double slipSpan = 0;
    bool operator==(const tagQVXQUILLETSLAYDENPYOINFO&) const = default;
};

// All members have the same type, so only the order of declaration keeps them apart in an initial
// value list.
struct tagQVXQUILLETSLAYSYUKEIINFO {
    double totalsLength1 = 0;
    double totalsLength2 = 0;
    double totalsLength3 = 0;
    double totalsLength4 = 0;
    bool operator==(const tagQVXQUILLETSLAYSYUKEIINFO&) const = default;
};

// Made of bytes alone, so values above 255 cannot be stored and would be cut to their low 8 bits.
struct tagQVXQUILLETSLAYGRIDINFO {
    uint8_t gridUnit = 0xFF;
    uint8_t gridOption = 0xFF;
    uint8_t gridValue1 = 0xFF;
    uint8_t gridValue2 = 0xFF;
    uint8_t gridValue3 = 0xFF;
    uint8_t gridValue4 = 0xFF;
    uint8_t gridLineStyle = 0xFF;
    uint8_t gridColor = 0xFF;
    uint8_t gridRed = 0xFF;
    uint8_t gridGreen = 0xFF;
    uint8_t gridBlue = 0xFF;
    uint8_t gridValue5 = 0xFF;
    uint8_t gridValue6 = 0xFF;
    bool operator==(const tagQVXQUILLETSLAYGRIDINFO&) const = default;
};

// Both bytes start at 0xFF, so the record shows by itself whether it was filled.
struct tagQVXQUILLETSLAYINTERFACEINFO {
    uint8_t interfaceKind = 0xFF;
    uint8_t interfaceOption = 0xFF;
    bool operator==(const tagQVXQUILLETSLAYINTERFACEINFO&) const = default;
};

struct tagQVXQUILLETSLAYMARGININFO {
    uint8_t bindingSide = 0xFF;
    // The widths of this record start at DBL_MAX, so a margin of 0 is a stored value and not a
    // missing one.
    double bindingWidth = DBL_MAX;
    uint8_t freeSpace = 0xFF;
    double freeSpaceLength1 = DBL_MAX;
    double freeSpaceLength2 = DBL_MAX;
    bool operator==(const tagQVXQUILLETSLAYMARGININFO&) const = default;
};

// Mixes both conventions: the bytes start at 0xFF, but the two lengths start at 0 and give no sign
// of being unset.
struct tagQVXQUILLETSLAYZOOMINFO {
    uint8_t zoomKind = 0xFF;
    uint8_t zoomPercent = 0xFF;
    uint8_t zoomSize = 0xFF;
    double zoomHeight = 0;
    double zoomWidth = 0;
    uint8_t zoomGuarantee = 0xFF;
    bool operator==(const tagQVXQUILLETSLAYZOOMINFO&) const = default;
};

// One control break of a summary-table form.
struct tagQVXQUILLETSLAYBREAKINFO {
    // The names are copies, so a break refers to its item by text and not by a pointer that could
    // become invalid.
    std::string breakItemName;
    std::string breakGroup1;
    std::string breakGroup2;
    bool operator==(const tagQVXQUILLETSLAYBREAKINFO&) const = default;
};

// One partition (item group) of a form-design-product form.
struct tagQVXQUILLETSLAYPARTITIONINFO {
    std::string groupName;
    uint8_t lineFlag = 0xFF;
    // Zero is the start value of both lengths, so whether a partition was filled has to be seen
    // from one of its bytes.
    double partLength1 = 0;
    double partLength2 = 0;
    uint8_t partOption = 0xFF;
    uint8_t startMode = 0xFF;
    // A byte here, while tagQVXFORMSLAYITEMGROUPINFO holds its line numbers in words.
    uint8_t startLines = 0xFF;
    uint8_t nextMode = 0xFF;
    uint8_t nextLines = 0xFF;
    bool operator==(const tagQVXQUILLETSLAYPARTITIONINFO&) const = default;
};

using CQVXFormsItemInfoArray = CQVXFormInfoArray<tagQVXFORMSITEMINFO>;
using CQVXFormsLayItemGroupInfoArray = CQVXFormInfoArray<tagQVXFORMSLAYITEMGROUPINFO>;
using CQVXQltsItemInfoArray = CQVXFormInfoArray<tagQVXQUILLETSITEMINFO>;
using CQVXQltslayBreakInfoArray = CQVXFormInfoArray<tagQVXQUILLETSLAYBREAKINFO>;
using CQVXQltslayPartitionInfoArray = CQVXFormInfoArray<tagQVXQUILLETSLAYPARTITIONINFO>;

// Picture rendering: the records of one CreateImage call, released by it.
// tagITEMGRPNM, the item group handed to the print runtime, is the form
// print library's own record.

// One node of the record tree built from the record table.
struct tagRECINFO {
    // Signed and only 8 bits wide, so levels must stay within -128 to 127.
    int8_t level = 0;
    int skip = 0;
    int sampleKind = 0;
    uint16_t length = 0;
    // Starts at 1, not 0, so a size multiplied by it is right for a record that does not repeat.
    uint16_t occurs = 1;
    // A bare pointer without a destructor behind it: deleting a node does not free its child or
    // next, and a copied node shares them. Both must be read before the node is freed, or the rest
    // of the tree is lost.
    tagRECINFO* child = nullptr;
    tagRECINFO* next = nullptr;
};

// An image field whose name is written as a record of its own.
struct tagMEDIAINFO {
    // Filled with zero bytes from the start, so a name of up to six characters keeps its closing
    // zero.
    char mediaName[7] = {};
    // Links the records of one list and is null at its end. The node does not own its successor,
    // so the list has to be freed node by node.
    tagMEDIAINFO* next = nullptr;
};
