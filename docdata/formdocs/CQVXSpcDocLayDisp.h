// The screen layout document (310010): the screen's settings, processing
// attributes, split scroll, attentions, sorting procedure, menus, help and
// background media, with the layout picture; and its elements.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docdata/formdocs/CQVXSpcDocLayout.h"
#include "platform/gdi/metafile_dc.h"

// Holds a screen layout as plain codes and texts, archives it and writes it as a series of tables
// and pictures. The SetLayDisp methods copy the control's records into the fields of the document
// and its base; the attention, order and menu records become small archivable elements owned by
// the document. OutputIt later turns the codes into words and writes table after table, so the
// setters must run first. A field no setter has touched keeps its start value, with all bits set
// in the numeric fields, which stands for not set.
class CQVXSpcDocLayDispAttn : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayDispAttn, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayDispAttn();
    ~CQVXSpcDocLayDispAttn() override;
    void Serialize(platform::archive::Archive& ar) override;

    uint8_t AttnKey = 0xFF;
    std::string AttnName;
    uint8_t AttnDataSpec = 0xFF;
    std::string AttnLiteral;
};

// One step of the sorting procedure; SetTableSepArrangeInfo prints these elements numbered in
// array order.
class CQVXSpcDocLayDispOrd : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayDispOrd, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayDispOrd();
    ~CQVXSpcDocLayDispOrd() override;
    void Serialize(platform::archive::Archive& ar) override;

    // Printed as P for 1, F for 2 and C for 3.
    uint8_t OrdKind = 0xFF;
    std::string OrdItemCall;
    std::string OrdItemAttn;
    std::string OrdItemValue;
};

// One entry of a menu, owned by its CQVXSpcDocLayDispMenu.
class CQVXSpcDocLayDispMenuItem : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayDispMenuItem, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayDispMenuItem();
    ~CQVXSpcDocLayDispMenuItem() override;
    void Serialize(platform::archive::Archive& ar) override;

    // Sixteen bits wide with 0xFFFF as not set, so that 255 remains usable as an ordinary number.
    uint16_t ItemNo = 0xFFFF;
    std::string MenuItemName;
    uint8_t ItemDataSpec = 0xFF;
    std::string ItemAttnName;
    std::string ItemLiteral;
    // An attention identifier byte. KeyNameSearch has no name for 0xFF, so an unset key prints as
    // an empty cell, whereas 0 would print as XF1.
    uint8_t ItemKey = 0xFF;
    uint8_t ItemInitMask = 0xFF;
};

// One menu with its entries. The output makes one row per entry, so a menu without entries leaves
// no trace in the table.
class CQVXSpcDocLayDispMenu : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayDispMenu, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocLayDispMenu();
    ~CQVXSpcDocLayDispMenu() override;
    void Serialize(platform::archive::Archive& ar) override;

    std::string MenuGroupName;
    uint16_t MenuPosition = 0xFFFF;
    std::vector<std::unique_ptr<CQVXSpcDocLayDispMenuItem>> MenuItems;
};

// The document itself. One object can be output repeatedly: OutputIt changes nothing but the error
// code, and each run draws the split-scroll picture anew.
class CQVXSpcDocLayDisp : public CQVXSpcDocLayout {
    QVX_DECLARE_SERIAL(CQVXSpcDocLayDisp, CQVXSpcDocLayout, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    // Error codes of the document's own failures (GetErrorCode); the
    // writer's code stays 0 for them.
    enum { errNone = 0, errScrollImage = 1 };

    CQVXSpcDocLayDisp();
    ~CQVXSpcDocLayDisp() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // The setters that take a record pointer ignore a null one, leaving earlier values in place.
    void SetLayDispDefine(const tagQVXDISPLAYDEFINEINFO* r);
    void SetLayDispDenpyo(const tagQVXDISPLAYDENPYOINFO* r);
    void SetLayDispInput(const tagQVXDISPLAYINPUTINFO* r);
    void SetLayDispError(const tagQVXDISPLAYERRORINFO* r);
    void SetLayDispSelect(const tagQVXDISPLAYSELECTINFO* r);
    void SetLayDispSeparate(const tagQVXDISPLAYSEPARATEINFO* r);
    void SetLayDispHelp(const tagQVXDISPLAYHELPINFO* r);
    void SetLayDispMedia(const std::string& name) { MediaName = name; }
    // The appending operations raise the memory exception, adding nothing
    // of the record in hand, when memory runs out.
    void SetLayDispOrder(const tagQVXDISPLAYORDERINFO* r, const CQVXDisplayOrderItemInfoArray& items);
    // Appends without clearing, so calling it twice with the same records doubles the rows; the
    // same holds for the menus and the order items.
    void SetLayDispAttention(const CQVXDisplayAttentionInfoArray& attentions);
    void SetLayDispMenu(const CQVXDisplayMenuInfoArray& menus);

    // The split-scroll picture of the pattern (0 to 19) as an EMF file at
    // the path; 0 when it cannot be made. calls, when given, receives the
    // drawing calls made.
    int CreateScrollImage(uint16_t pattern, const std::string& path,
                          std::vector<platform::gdi::GdiCall>* calls = nullptr) const;
    // The name of an attention identifier byte; empty for a byte without one.
    static std::string KeyNameSearch(uint8_t key);

    // The reason of the last failed output that was the document's own.
    int GetErrorCode() const { return m_nErrorCode; }

    uint8_t ColorExt = 0xFF;
    // In the colour fields 0 is a real setting, printed as not specified, and differs from the
    // unset 0xFF.
    uint8_t ScreenBackColor = 0xFF;
    uint8_t RuleMode = 0xFF;
    uint8_t AttrChar = 0xFF;
    uint8_t CursorOrder = 0xFF;
    uint8_t Paging = 0xFF;
    uint8_t BodyCount = 0xFF;
    uint8_t InUnderline = 0xFF;
    uint8_t InEmphasis = 0xFF;
    uint8_t InColor = 0xFF;
    uint8_t InReverse = 0xFF;
    uint8_t InBlink = 0xFF;
    uint8_t InBrightness = 0xFF;
    uint8_t ErrReinput = 0xFF;
    uint8_t ErrAlarm = 0xFF;
    uint8_t ErrUnderline = 0xFF;
    uint8_t ErrEmphasis = 0xFF;
    uint8_t ErrColor = 0xFF;
    uint8_t ErrReverse = 0xFF;
    uint8_t ErrBlink = 0xFF;
    uint8_t ErrBrightness = 0xFF;
    uint8_t SelCursorSize = 0xFF;
    uint8_t SelExecKey = 0xFF;
    uint8_t SelEmphasis = 0xFF;
    uint8_t SelBlink = 0xFF;
    uint8_t SelColor = 0xFF;
    uint8_t SelReverse = 0xFF;
    uint8_t SelBrightness = 0xFF;
    // Selects the picture (0 to 19). Pattern 0 has no dividing lines, and its table of fixed areas
    // is left out.
    uint16_t ScrollPattern = 0xFFFF;
    uint16_t TopFixedLast = 0xFFFF;
    uint8_t TopSync = 0xFF;
    uint16_t BottomFixedStart = 0xFFFF;
    uint8_t BottomSync = 0xFF;
    uint16_t LeftFixedLast = 0xFFFF;
    uint8_t LeftSync = 0xFF;
    uint8_t BorderRule = 0xFF;
    // Owned elements; the output skips null entries without using up a row number.
    std::vector<std::unique_ptr<CQVXSpcDocLayDispAttn>> Attentions;
    std::string OrdInputItem;
    std::string OrdInitValue;
    uint8_t OrdUndefined = 0xFF;
    std::string OrdCallName;
    std::vector<std::unique_ptr<CQVXSpcDocLayDispOrd>> OrderItems;
    std::vector<std::unique_ptr<CQVXSpcDocLayDispMenu>> Menus;
    std::string HelpKeyword;
    std::string HelpFile;
    std::string HelpTitle;
    std::string MediaName;

private:
    // These table writers return 1 on success and also when they leave a table out; 0 makes
    // OutputIt stop at once.
    int SetTableDef1Info(CQVXOutputProc* writer) const;
    int SetTableSlipInfo1(CQVXOutputProc* writer) const;
    int SetTableInputProcessInfo(CQVXOutputProc* writer) const;
    int SetTableErrorProcessInfo(CQVXOutputProc* writer) const;
    int SetTableSelectProcessInfo(CQVXOutputProc* writer) const;
    // Not const like its neighbours because it records errScrollImage in m_nErrorCode.
    int SetTableSplitScroll(CQVXOutputProc* writer, CQVXRefOption* view);
    int SetTableAttention(CQVXOutputProc* writer) const;
    int SetTableSepArrangeInfo(CQVXOutputProc* writer) const;
    int SetTableMenuInfo(CQVXOutputProc* writer) const;
    int SetTableHelpInfo(CQVXOutputProc* writer) const;
    int SetTableBackGrdInfo(CQVXOutputProc* writer) const;

    // Describes the latest OutputIt run only, is reset at its start and is not archived.
    int m_nErrorCode = errNone;
};
