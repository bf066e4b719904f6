// The form control: reads one screen, print-form or form-design-product
// definition at a time through the definition reader and turns it into the
// plain records of the form documents.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/formctrl/CQVXFormImage.h"
#include "docdata/formctrl/QVXFormRecords.h"
#include "formdef/reader/qvscreenread.h"
#include "foundation/apiload/CQVXFormAPI.h"
#include "foundation/apiload/CQVXTolpAPI.h"

class CQVXFormCtrl {
public:
    CQVXFormCtrl();
    ~CQVXFormCtrl();
    CQVXFormCtrl(const CQVXFormCtrl&) = delete;
    CQVXFormCtrl& operator=(const CQVXFormCtrl&) = delete;

    // Loading, classification and options.
    int CreateDll();
    int FormConvert(const std::string& path, const std::string& utf32Extensions);
    int GetDefClass() const;
    int GetDefCommonInfo(tagQVXCOMMONINFO* info) const;
    void SetLayOption(const tagQVXLAYOPTION* option);
    void SetItemOption(int option);
    void SetMetaFileFolder(const std::string& folder);
    int FreeFormConvert();

    // Screen layout.
    int GetDispLayDefineInfo(tagQVXDISPLAYDEFINEINFO* info) const;
    int GetDispLayDenpyoInfo(tagQVXDISPLAYDENPYOINFO* info) const;
    int GetDispLayInputInfo(tagQVXDISPLAYINPUTINFO* info) const;
    int GetDispLayErrorInfo(tagQVXDISPLAYERRORINFO* info) const;
    int GetDispLaySelectInfo(tagQVXDISPLAYSELECTINFO* info) const;
    int GetDispLaySeparateInfo(tagQVXDISPLAYSEPARATEINFO* info) const;
    int GetDispLayAttentionInfo(CQVXDisplayAttentionInfoArray* array) const;
    int GetDispLayOrderInfo(tagQVXDISPLAYORDERINFO* info, CQVXDisplayOrderItemInfoArray* array) const;
    int GetDispLayMenuInfo(CQVXDisplayMenuInfoArray* array) const;
    int GetDispLayHelpInfo(tagQVXDISPLAYHELPINFO* info) const;
    int GetDispLayMediaName(std::string& name) const;

    // Screen items and item groups.
    int GetDispItemInfo(CQVXDispItemInfoArray* array) const;
    int GetDispItemGroupInfo(CQVXItemGroupInfoArray* array) const;

    // Item attribute decoding, shared with the print-form decoders.
    static void EditDispSubItemDetail(std::string& out, const uint8_t* value, const uint8_t* field,
                                      uint16_t length, uint16_t mode, uint16_t quoted);
    static std::string GetBitPattern(uint16_t editWord, uint8_t timeType);
    static std::string GetNumericInfo(const uint8_t* field);

    // Record resets.
    static void InitialQVXCOMMONINFO(tagQVXCOMMONINFO* r) { *r = tagQVXCOMMONINFO{}; }
    static void InitialQVXDISPLAYDEFINE(tagQVXDISPLAYDEFINEINFO* r) { *r = tagQVXDISPLAYDEFINEINFO{}; }
    static void InitialQVXDISPLAYDENPYO(tagQVXDISPLAYDENPYOINFO* r) { *r = tagQVXDISPLAYDENPYOINFO{}; }
    static void InitialQVXDISPLAYINPUT(tagQVXDISPLAYINPUTINFO* r) { *r = tagQVXDISPLAYINPUTINFO{}; }
    static void InitialQVXDISPLAYERROR(tagQVXDISPLAYERRORINFO* r) { *r = tagQVXDISPLAYERRORINFO{}; }
    static void InitialQVXDISPLAYSELECT(tagQVXDISPLAYSELECTINFO* r) { *r = tagQVXDISPLAYSELECTINFO{}; }
    static void InitialQVXDISPLAYSEPARATE(tagQVXDISPLAYSEPARATEINFO* r) { *r = tagQVXDISPLAYSEPARATEINFO{}; }
    static void InitialQVXDISPLAYATTENTION(tagQVXDISPLAYATTENTIONINFO* r) {
        *r = tagQVXDISPLAYATTENTIONINFO{};
    }
    static void InitialQVXDISPLAYMENU(tagQVXDISPLAYMENUINFO* r) { *r = tagQVXDISPLAYMENUINFO{}; }
    static void InitialQVXDISPLAYMENUITEM(tagQVXDISPLAYMENUITEMINFO* r) { *r = tagQVXDISPLAYMENUITEMINFO{}; }
    static void InitialQVXDISPLAYORDER(tagQVXDISPLAYORDERINFO* r) { *r = tagQVXDISPLAYORDERINFO{}; }
    static void InitialQVXDISPLAYORDERITEM(tagQVXDISPLAYORDERITEMINFO* r) {
        *r = tagQVXDISPLAYORDERITEMINFO{};
    }
    static void InitialQVXDISPLAYHELP(tagQVXDISPLAYHELPINFO* r) { *r = tagQVXDISPLAYHELPINFO{}; }
    static void InitialQVXITEMGROUP(tagQVXITEMGROUPINFO* r) { *r = tagQVXITEMGROUPINFO{}; }
    static void InitialQVXDISPITEM(tagQVXDISPITEMINFO* r) { *r = tagQVXDISPITEMINFO{}; }

    // Colour forms of the screen records: 1 with the code, 0 when invalid.
    static int DecodeFullColor(uint8_t value, uint8_t* code);
    static int DecodeBasicColor(uint8_t value, uint8_t* code);
    // The top two bits of an intensity byte: 1 for 0x00 and 0x80, else 0.
    static int DecodeIntensity(uint8_t value, uint8_t* intensity);

    // The loaded definition's image (null header when nothing is loaded).
    CQVXFormImage Image() const;
    bool IsUtf32() const { return m_bUtf32; }

private:
    using Span = CQVXFormImage::Span;

    // Name lookup in the name directory: slot 0 title, 1 attention names,
    // 2 item names, 3 item-group names, 4 selection-group names. Leaves text
    // as it was when the key is not found; 1 when found.
    int LookupName(const CQVXFormImage& img, int slot, const char* key, uint32_t keyLength,
                   std::string& text) const;
    // The text of the first entry of a slot; 0 when the slot has none.
    int FirstName(const CQVXFormImage& img, int slot, std::string& text) const;

    // Resolutions of the image's references (plain or extended index form).
    Span FieldIndexEntry(const CQVXFormImage& img, uint16_t indexWord) const;
    Span FieldDefinition(const CQVXFormImage& img, const Span& indexEntry) const;
    Span MediaDefinition(const CQVXFormImage& img, uint16_t indexWord) const;
    Span CheckDefinition(const CQVXFormImage& img, uint16_t word) const;
    Span PoolAt(const CQVXFormImage& img, uint32_t field, uint16_t offset) const;

    void GetDispSubItem(const CQVXFormImage& img, uint16_t mode, tagQVXDISPITEMINFO* record,
                        const uint8_t* recordEntry, const uint8_t* dataName, const uint8_t* mediaName) const;
    int FillDataField(const CQVXFormImage& img, const uint8_t* nameEntry, tagQVXDISPITEMINFO* record) const;
    int FillMediaField(const CQVXFormImage& img, const uint8_t* nameEntry, tagQVXDISPITEMINFO* record) const;
    void AddSelectionLines(const CQVXFormImage& img, std::string& text, const Span& indexEntry,
                           const Span& field) const;
    bool FindSelectionGroup(const CQVXFormImage& img, const Span& indexEntry, Span& group) const;
    std::string KeywordAt(const CQVXFormImage& img, uint16_t position) const;
    static void AddLine(std::string& text, const std::string& line);
    static void AddText(std::string& text, const std::string& line);
    int ListItemGroups(const CQVXFormImage& img, CQVXItemGroupInfoArray* array,
                       bool namesFromDirectory) const;

    CQVXFormAPI m_FormAPI;
    CQVXTolpAPI m_TolpAPI;
    tagMEMORYPB m_MemoryPB;
    tagMEDSECT m_SectionArea[FCR_SECT_ENTRIES];
    tagMEDBLOCK m_SecondArea[FCR_BLOCK_ENTRIES];
    uint8_t m_CodeSystem;
    int m_nPrintAvailable;
    std::string m_strDefPath;
    const uint8_t* m_pHeader;
    tagQVXLAYOPTION m_LayOption;
    int m_nItemOption;
    std::string m_strMetaFileFolder;
    bool m_bUtf32;
    CQVXFormImage::SecPtrFn m_pSecPtr;
};
