// The screen layout document: its elements, fill operations and archive form.
#include "docdata/formdocs/CQVXSpcDocLayDisp.h"

#include <new>

#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"

using platform::archive::SerializeObjectArray;

namespace {

// Runs an appending operation; a memory shortage becomes the memory
// exception, the element in hand never being added.
template <class Fn>
void Appending(Fn fn) {
    try {
        fn();
    } catch (const std::bad_alloc&) {
        // Elements appended before the shortage stay in the document; the one in hand is released
        // by its unique_ptr while the stack unwinds.
        throw platform::MemoryException();
    }
}

}  // namespace

CQVXSpcDocLayDispAttn::CQVXSpcDocLayDispAttn() = default;
CQVXSpcDocLayDispAttn::~CQVXSpcDocLayDispAttn() = default;
void CQVXSpcDocLayDispAttn::Serialize(platform::archive::Archive& ar) {
    // The version goes ahead of the fields. The order of the fields is the stored format, so
    // moving or inserting a name here would break documents already stored.
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, AttnKey, AttnName, AttnDataSpec, AttnLiteral);
}

CQVXSpcDocLayDispOrd::CQVXSpcDocLayDispOrd() = default;
CQVXSpcDocLayDispOrd::~CQVXSpcDocLayDispOrd() = default;
void CQVXSpcDocLayDispOrd::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, OrdKind, OrdItemCall, OrdItemAttn, OrdItemValue);
}

CQVXSpcDocLayDispMenuItem::CQVXSpcDocLayDispMenuItem() = default;
CQVXSpcDocLayDispMenuItem::~CQVXSpcDocLayDispMenuItem() = default;
void CQVXSpcDocLayDispMenuItem::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, ItemNo, MenuItemName, ItemDataSpec, ItemAttnName, ItemLiteral, ItemKey,
                       ItemInitMask);
}

CQVXSpcDocLayDispMenu::CQVXSpcDocLayDispMenu() = default;
CQVXSpcDocLayDispMenu::~CQVXSpcDocLayDispMenu() = default;
void CQVXSpcDocLayDispMenu::Serialize(platform::archive::Archive& ar) {
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, MenuGroupName, MenuPosition);
    // The items follow their menu's own fields, so each menu is stored with its items nested
    // inside it.
    SerializeObjectArray(ar, MenuItems);
}

CQVXSpcDocLayDisp::CQVXSpcDocLayDisp() = default;
CQVXSpcDocLayDisp::~CQVXSpcDocLayDisp() = default;

void CQVXSpcDocLayDisp::Serialize(platform::archive::Archive& ar) {
    // The base part comes first and carries its own data; this class then adds its own version,
    // separate from the base's.
    CQVXSpcDocLayout::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, ColorExt, ScreenBackColor, RuleMode, AttrChar, CursorOrder, Paging, BodyCount,
                       InUnderline, InEmphasis, InColor, InReverse, InBlink, InBrightness, ErrReinput,
                       ErrAlarm, ErrUnderline, ErrEmphasis, ErrColor, ErrReverse, ErrBlink, ErrBrightness,
                       SelCursorSize, SelExecKey, SelEmphasis, SelBlink, SelColor, SelReverse, SelBrightness);
    // Continues the same sequence. Archive order is the order of these calls, not that of the
    // declarations: Attentions is declared before OrdInputItem but archived after MediaName.
    QVXSerializeFields(ar, ScrollPattern, TopFixedLast, TopSync, BottomFixedStart, BottomSync, LeftFixedLast,
                       LeftSync, BorderRule, OrdInputItem, OrdInitValue, OrdUndefined, OrdCallName,
                       HelpKeyword, HelpFile, HelpTitle, MediaName);
    SerializeObjectArray(ar, Attentions);
    SerializeObjectArray(ar, OrderItems);
    SerializeObjectArray(ar, Menus);
}

// Takes the codes over unchanged; SetTableDef1Info turns them into text, so an attrShare of 8
// stays 8 here and gets its wording at output. A null record leaves the fields as they were. Some
// of the fields set here belong to the base layout.
void CQVXSpcDocLayDisp::SetLayDispDefine(const tagQVXDISPLAYDEFINEINFO* r) {
    if (!r) return;
    SizeLines = r->lines;
    SizeColumns = r->columns;
    DefSize = int32_t(r->defLength);
    ItemControl = r->attrShare;
    CodeKind = r->codeSystem;
    DecimalPoint = r->char1;
    SeparatorChar = r->char2;
    Resident = r->option33;
    // Also decides about another table: SetTableSlipInfo1 writes the slip values when this is 64
    // and skips them otherwise.
    DefForm = r->layoutForm;
    ColorExt = r->option29a;
    ScreenBackColor = r->color;
    RuleMode = r->lineDrawing;
    AttrChar = r->option28;
    ProgNameForm = r->nameRule;
    StoreSizeExt = r->extTables;
    CursorOrder = r->option29b;
}

// Stores the slip values whatever the layout form is, so this may be called before or after
// SetLayDispDefine; DefForm is tested at output.
void CQVXSpcDocLayDisp::SetLayDispDenpyo(const tagQVXDISPLAYDENPYOINFO* r) {
    if (!r) return;
    BodyStartLine = r->slipCount;
    BodyLines = r->slipLines;
    BodyRepeat = r->slipStep;
    Paging = r->slipOption;
    BodyCount = r->slipExtra;
}

// The record's names differ from the fields: inputUsed is the emphasis setting, which the output
// shows as 0 for no and 128 for yes.
void CQVXSpcDocLayDisp::SetLayDispInput(const tagQVXDISPLAYINPUTINFO* r) {
    if (!r) return;
    InUnderline = r->inputOption;
    InEmphasis = r->inputUsed;
    InColor = r->inputColor;
    InReverse = r->inputOption2;
    InBlink = r->inputOption3;
    InBrightness = r->inputIntensity;
}

// errorScope has three named values at output, 0, 192 and 224, while the option fields have two
// each.
void CQVXSpcDocLayDisp::SetLayDispError(const tagQVXDISPLAYERRORINFO* r) {
    if (!r) return;
    ErrReinput = r->errorScope;
    ErrAlarm = r->errorOption1;
    ErrUnderline = r->errorOption2;
    ErrEmphasis = r->errorUsed;
    ErrColor = r->errorColor;
    ErrReverse = r->errorOption3;
    ErrBlink = r->errorOption4;
    ErrBrightness = r->errorIntensity;
}

// When none of these settings yields text at output, SetTableSelectProcessInfo leaves its whole
// table out.
void CQVXSpcDocLayDisp::SetLayDispSelect(const tagQVXDISPLAYSELECTINFO* r) {
    if (!r) return;
    SelCursorSize = r->selectOption1;
    SelExecKey = r->selectOption2;
    SelEmphasis = r->selectUsed;
    SelBlink = r->selectOption3;
    SelColor = r->selectColor;
    SelReverse = r->selectOption4;
    SelBrightness = r->selectIntensity;
}

// The record's 80, 40 and 20 areas are the top, bottom and left fixed areas. OutputIt depends on
// this call: the pattern starts as 0xFFFF, and CreateScrollImage accepts 0 to 19 only, so without
// a valid pattern the output ends with errScrollImage.
void CQVXSpcDocLayDisp::SetLayDispSeparate(const tagQVXDISPLAYSEPARATEINFO* r) {
    if (!r) return;
    ScrollPattern = r->arrangement;
    TopFixedLast = r->area80Size;
    TopSync = r->area80Flag;
    BottomFixedStart = r->area40Size;
    BottomSync = r->area40Flag;
    LeftFixedLast = r->area20Size;
    LeftSync = r->area20Flag;
    // The control passes the border-rule option as its header bit (0x40);
    // the document keeps it as no (0) or yes (1), as it prints it.
    BorderRule = r->splitOption == 0xFF ? 0xFF : r->splitOption != 0 ? 1 : 0;
}

void CQVXSpcDocLayDisp::SetLayDispHelp(const tagQVXDISPLAYHELPINFO* r) {
    if (!r) return;
    HelpKeyword = r->helpText0;
    HelpFile = r->helpText1;
    HelpTitle = r->helpText2;
}

// A second call replaces the four header values but appends its items behind those already there.
void CQVXSpcDocLayDisp::SetLayDispOrder(const tagQVXDISPLAYORDERINFO* r,
                                        const CQVXDisplayOrderItemInfoArray& items) {
    // A null header record drops the items as well; the array is not looked at.
    if (!r) return;
    OrdInputItem = r->orderName;
    OrdInitValue = r->orderText;
    OrdUndefined = r->orderKind;
    OrdCallName = r->orderTarget;
    // The header values are set before this point and stay set if memory runs out while the items
    // are added.
    Appending([&] {
        for (int i = 0; i < items.GetSize(); ++i) {
            const tagQVXDISPLAYORDERITEMINFO& s = *items.GetAt(i);
            auto e = std::make_unique<CQVXSpcDocLayDispOrd>();
            e->OrdKind = s.kind;
            e->OrdItemCall = s.target;
            // The two notes cross over: note2 is the attention and note1 the value.
            e->OrdItemAttn = s.note2;
            e->OrdItemValue = s.note1;
            OrderItems.push_back(std::move(e));
        }
    });
}

void CQVXSpcDocLayDisp::SetLayDispAttention(const CQVXDisplayAttentionInfoArray& attentions) {
    Appending([&] {
        for (int i = 0; i < attentions.GetSize(); ++i) {
            const tagQVXDISPLAYATTENTIONINFO& s = *attentions.GetAt(i);
            auto e = std::make_unique<CQVXSpcDocLayDispAttn>();
            e->AttnKey = s.aid;
            // The record's comment becomes the name and the record's name becomes the literal; the
            // menu items below follow the same mapping.
            e->AttnName = s.attentionComment;
            e->AttnDataSpec = s.attentionFlag;
            e->AttnLiteral = s.attentionName;
            Attentions.push_back(std::move(e));
        }
    });
}

void CQVXSpcDocLayDisp::SetLayDispMenu(const CQVXDisplayMenuInfoArray& menus) {
    Appending([&] {
        for (int i = 0; i < menus.GetSize(); ++i) {
            const tagQVXDISPLAYMENUINFO& s = *menus.GetAt(i);
            // The menu is filled completely before it joins the document. If memory runs out at
            // the third item of the second menu, the first menu stays and the second is dropped
            // whole, with the two items it already had.
            auto menu = std::make_unique<CQVXSpcDocLayDispMenu>();
            menu->MenuGroupName = s.menuTitle;
            menu->MenuPosition = s.menuNo;
            for (int k = 0; k < s.menuItems.GetSize(); ++k) {
                const tagQVXDISPLAYMENUITEMINFO& m = *s.menuItems.GetAt(k);
                auto item = std::make_unique<CQVXSpcDocLayDispMenuItem>();
                item->ItemNo = m.itemNo;
                item->MenuItemName = m.label;
                item->ItemDataSpec = m.menuFlag3;
                item->ItemAttnName = m.attentionComment;
                item->ItemLiteral = m.attentionName;
                item->ItemKey = m.aid;
                item->ItemInitMask = m.menuFlag0;
                menu->MenuItems.push_back(std::move(item));
            }
            Menus.push_back(std::move(menu));
        }
    });
}
