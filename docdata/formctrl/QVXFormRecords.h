// Records that the form control fills from a loaded definition and hands to
// the form documents, with their defaults, and the arrays that own them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/formctrl/CQVXFormInfoArray.h"

// Common information of any definition.
struct tagQVXCOMMONINFO {
    std::string path;
    std::string name;
    uint8_t kind = 0xFF;
    uint8_t unit = 0xFF;
    bool operator==(const tagQVXCOMMONINFO&) const = default;
};

// Settings of a layout picture, copied by SetLayOption.
struct tagQVXLAYOPTION {
    std::string mediaFolder;
    std::string mediaFileName;
    std::string imageFolder;
    std::string imageFontName;
    int32_t editPattern = 1;
    std::string overlayFolders;
    std::string overlayExtension;
    std::string workFolder;
    bool operator==(const tagQVXLAYOPTION&) const = default;
};

// Screen definition.
struct tagQVXDISPLAYDEFINEINFO {
    uint16_t lines = 0xFFFF;
    uint16_t columns = 0xFFFF;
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

struct tagQVXDISPLAYINPUTINFO {
    uint8_t inputOption = 0xFF;
    uint8_t inputUsed = 0xFF;
    uint8_t inputColor = 0xFF;
    uint8_t inputOption2 = 0xFF;
    uint8_t inputOption3 = 0xFF;
    uint8_t inputIntensity = 0xFF;
    bool operator==(const tagQVXDISPLAYINPUTINFO&) const = default;
};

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

struct tagQVXDISPLAYATTENTIONINFO {
    uint8_t aid = 0xFF;
    std::string attentionComment;
    uint8_t attentionFlag = 0xFF;
    std::string attentionName;
    bool operator==(const tagQVXDISPLAYATTENTIONINFO&) const = default;
};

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
    CQVXDisplayMenuItemInfoArray menuItems;
    bool operator==(const tagQVXDISPLAYMENUINFO& o) const {
        return menuTitle == o.menuTitle && menuNo == o.menuNo && (menuItems == o.menuItems) != 0;
    }
};

struct tagQVXDISPLAYORDERINFO {
    std::string orderName;
    std::string orderText;
    uint8_t orderKind = 0xFF;
    std::string orderTarget;
    bool operator==(const tagQVXDISPLAYORDERINFO&) const = default;
};

struct tagQVXDISPLAYORDERITEMINFO {
    uint8_t kind = 0xFF;
    std::string target;
    std::string note2;
    std::string note1;
    bool operator==(const tagQVXDISPLAYORDERITEMINFO&) const = default;
};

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
    uint16_t length = 0xFFFF;
    uint8_t fraction = 0xFF;
    uint16_t repeatCount = 0xFFFF;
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
