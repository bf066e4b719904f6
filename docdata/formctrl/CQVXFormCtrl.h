// The form control: reads one screen, print-form or form-design-product
// definition at a time through the definition reader and turns it into the
// plain records of the form documents and into layout pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/formctrl/CQVXFormImage.h"
#include "docdata/formctrl/QVXFormRecords.h"
#include "formdef/formprint/qvformprint.h"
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
    // The definition reader's code of the last failed FormConvert (0 after
    // a success), and what such a code means, in words: English for the
    // developer tools, Japanese (Shift-JIS) for the run's log.
    int GetReaderCode() const { return m_nReaderCode; }
    static std::string DescribeReaderCode(int code);
    static std::string DescribeReaderCodeJapanese(int code);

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

    // Print forms. Their tables beside the screens' own (header fields):
    // 164 item names, 168 image names, 176 item attribute offsets (extended
    // form), 180 item attribute area, 184 extra data, 188 item-group
    // attributes, 192 image attributes, 196 overlay record; form-design
    // product also 512 colours, 516 fonts, 524 breaks, 528 item texts, 532
    // group-print texts, 536 edit texts, 548 rectangles.
    int GetFormsItemGroupInfo(CQVXItemGroupInfoArray* array) const;
    int GetFormsItemInfo(CQVXFormsItemInfoArray* array) const;
    int GetFormsLayDefineInfo(tagQVXFORMSLAYDEFINEINFO* info) const;
    int GetFormsLayDenpyoInfo(tagQVXFORMSLAYDENPYOINFO* info) const;
    int GetFormsLayItemGroupInfo(CQVXFormsLayItemGroupInfoArray* array) const;
    int GetFormsLayItemGrpPartInfo(tagQVXFORMSLAYITEMGRPPARTINFO* info) const;
    int GetFormsLayOverlayNames(std::vector<std::string>& names) const;
    int GetFormsLayPaperInfo(tagQVXFORMSLAYPAPERINFO* info) const;
    int GetFormsLayPrintInfo(tagQVXFORMSLAYPRINTINFO* info) const;

    // Form-design-product forms; lengths in the form's unit.
    int GetQuilletsItemInfo(CQVXQltsItemInfoArray* array) const;
    int GetQuilletsItemGroupInfo(CQVXItemGroupInfoArray* array) const { return GetFormsItemGroupInfo(array); }
    int GetQuilletsLayDefineInfo(tagQVXQUILLETSLAYDEFINEINFO* info) const;
    int GetQuilletsLayDenpyoInfo(tagQVXQUILLETSLAYDENPYOINFO* info) const;
    int GetQuilletsLaySyukeiInfo(tagQVXQUILLETSLAYSYUKEIINFO* info) const;
    int GetQuilletsLayGridInfo(tagQVXQUILLETSLAYGRIDINFO* info) const;
    int GetQuilletsLayInterfaceInfo(tagQVXQUILLETSLAYINTERFACEINFO* info) const;
    int GetQuilletsLayMarginInfo(tagQVXQUILLETSLAYMARGININFO* info) const;
    int GetQuilletsLayZoomInfo(tagQVXQUILLETSLAYZOOMINFO* info) const;
    int GetQuilletsLayBreakInfo(CQVXQltslayBreakInfoArray* array) const;
    int GetQuilletsLayPartitionInfo(CQVXQltslayPartitionInfoArray* array) const;
    std::string GetQuilletsLayFontNames() const;
    int GetQuilletsLayOverlayNames(std::vector<std::string>& names) const;

    // The layout picture of the loaded definition: 1 with the new picture's
    // path, or an empty path when none could be made; 0 on failure.
    int CreateImage(std::string& picturePath);

    // Attribute texts of the item decoders. The operations that give lines
    // put a line feed before each.
    static std::string GetColorName(uint8_t code);
    // kind: what a value of 0 gives (0 failure, 1 code 0, 2 code 1, 3 code 160).
    static int GetColor(uint8_t* code, uint8_t value, int dark, int kind);
    // 0 a named colour, 1 a free colour, -1 no colour table, -2 a number
    // outside the table.
    int GetColorFromNo(uint8_t* code, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t number) const;
    static std::string GetArrangeChar(uint8_t arrangement);
    std::string GetFontNameFromNo(uint8_t number) const;
    std::string GetProgramItemName(const char* name) const;
    static std::string GetRectInfo(uint8_t unit, const uint8_t* rect);
    // Empty also when the colour cannot be shown; a colour number outside
    // the table raises CQVXFormImage::Bad.
    std::string GetSignInfo(const uint8_t* field) const;
    static std::string GetYubin(uint8_t flags);
    // A length of 1/1440 inch in the unit (0x00 inch, 0x10 mm, 0x30 dots);
    // false for another unit.
    static bool ConvertLength(uint8_t unit, uint32_t length, double* value);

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
    static void InitialQVXFORMSITEM(tagQVXFORMSITEMINFO* r) { *r = tagQVXFORMSITEMINFO{}; }
    static void InitialQVXFORMSLAYDEFINE(tagQVXFORMSLAYDEFINEINFO* r) { *r = tagQVXFORMSLAYDEFINEINFO{}; }
    static void InitialQVXFORMSLAYDENPYO(tagQVXFORMSLAYDENPYOINFO* r) { *r = tagQVXFORMSLAYDENPYOINFO{}; }
    static void InitialQVXFORMSLAYITEMGROUP(tagQVXFORMSLAYITEMGROUPINFO* r) {
        *r = tagQVXFORMSLAYITEMGROUPINFO{};
    }
    static void InitialQVXFORMSLAYPAPER(tagQVXFORMSLAYPAPERINFO* r) { *r = tagQVXFORMSLAYPAPERINFO{}; }
    static void InitialQVXFORMSLAYPRINT(tagQVXFORMSLAYPRINTINFO* r) { *r = tagQVXFORMSLAYPRINTINFO{}; }
    static void InitialQVXQUILLETSITEM(tagQVXQUILLETSITEMINFO* r) { *r = tagQVXQUILLETSITEMINFO{}; }
    static void InitialQVXQUILLETSLAYDEFINE(tagQVXQUILLETSLAYDEFINEINFO* r) {
        *r = tagQVXQUILLETSLAYDEFINEINFO{};
    }
    static void InitialQVXQUILLETSLAYDENPYO(tagQVXQUILLETSLAYDENPYOINFO* r) {
        *r = tagQVXQUILLETSLAYDENPYOINFO{};
    }
    static void InitialQVXQUILLETSLAYSYUKEI(tagQVXQUILLETSLAYSYUKEIINFO* r) {
        *r = tagQVXQUILLETSLAYSYUKEIINFO{};
    }
    static void InitialQVXQUILLETSLAYGRID(tagQVXQUILLETSLAYGRIDINFO* r) { *r = tagQVXQUILLETSLAYGRIDINFO{}; }
    static void InitialQVXQUILLETSLAYINTERFACE(tagQVXQUILLETSLAYINTERFACEINFO* r) {
        *r = tagQVXQUILLETSLAYINTERFACEINFO{};
    }
    static void InitialQVXQUILLETSLAYMARGIN(tagQVXQUILLETSLAYMARGININFO* r) {
        *r = tagQVXQUILLETSLAYMARGININFO{};
    }
    static void InitialQVXQUILLETSLAYPARTITION(tagQVXQUILLETSLAYPARTITIONINFO* r) {
        *r = tagQVXQUILLETSLAYPARTITIONINFO{};
    }
    static void InitialQVXQUILLETSLAYZOOM(tagQVXQUILLETSLAYZOOMINFO* r) { *r = tagQVXQUILLETSLAYZOOMINFO{}; }
    static void InitialITEMGRPNM(tagITEMGRPNM* r);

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
    // The steps of CreateImage are reached by the tests through this peer.
    friend class CQVXFormCtrlPeer;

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
    // skipHidden: leave out the groups whose name begins with "%" (screens).
    int ListItemGroups(const CQVXFormImage& img, CQVXItemGroupInfoArray* array, bool namesFromDirectory,
                       bool skipHidden) const;

    // Print-form and form-design-product items.
    Span ItemAttribute(const CQVXFormImage& img, const Span& descriptor) const;
    Span ExtraData(const CQVXFormImage& img, const Span& descriptor) const;
    Span GroupAttribute(const CQVXFormImage& img, uint16_t indexWord) const;
    static const uint8_t* FindName(const Span& table, uint32_t from, const char* name, bool flagged,
                                   uint32_t* at);
    int GetFormsItemed(const CQVXFormImage& img, const uint8_t* nameEntry, tagQVXFORMSITEMINFO* record) const;
    int GetFormsMeded(const CQVXFormImage& img, const uint8_t* nameEntry, tagQVXFORMSITEMINFO* record) const;
    int GetFormsSubItem(const CQVXFormImage& img, uint16_t lookupKind, tagQVXFORMSITEMINFO* record,
                        const uint8_t* entry, const uint8_t* itemEntry, const uint8_t* imageEntry) const;
    uint8_t Unit() const;
    int Repetition(const Span& entry, tagQVXQUILLETSITEMINFO* record, bool spacings) const;
    Span RectangleRecord(const CQVXFormImage& img, const Span& descriptor, const Span& attribute) const;
    int ItemColor(uint8_t value, uint8_t* code, uint8_t* red, uint8_t* green, uint8_t* blue) const;
    int GetQuilletsItemed(const CQVXFormImage& img, const uint8_t* nameEntry,
                          tagQVXQUILLETSITEMINFO* record) const;
    int GetQuilletsMeded(const CQVXFormImage& img, const uint8_t* nameEntry,
                         tagQVXQUILLETSITEMINFO* record) const;
    int GetQuilletsSubItem(const CQVXFormImage& img, uint16_t lookupKind, tagQVXQUILLETSITEMINFO* record,
                           const uint8_t* nameEntry) const;
    bool ItemTexts(const CQVXFormImage& img, const Span& descriptor, Span* groupText, Span* editText) const;
    int SubKind() const;
    uint8_t LayoutKind() const;

    // Steps of CreateImage.
    int CreateEnvFile(std::string& envPath, int formClass);
    int CreateRecInfo(tagITEMGRPNM** groups, tagRECINFO** tree, tagMEDIAINFO** media, int formClass);
    int CreateItemGrp(tagITEMGRPNM** groups, int groupType);
    tagRECINFO* FindInfo(const uint8_t* entry, tagRECINFO* root);
    int SetInfo(const uint8_t* entry, const uint8_t* nameEntry, tagRECINFO* node, int lookupKind);
    int CreateRecInfoOut(tagRECINFO* tree, int prefixMode, int* size, std::vector<uint8_t>* buffer);
    int CreateRecInfoAlloc(tagRECINFO* node, int prefixMode, int* size, std::vector<uint8_t>* buffer);
    int CreateTolpMeta(std::string& envPath, int formClass, tagITEMGRPNM* groups, tagMEDIAINFO* media,
                       int size, void* buffer);
    static void FreeITEMGRPNM(tagITEMGRPNM* groups);
    static void FreeMEDIAINFO(tagMEDIAINFO* media);
    static void FreeRECINFO(tagRECINFO* tree);
    int WalkRecInfo(tagRECINFO* chain, int prefixMode, int* size, std::vector<uint8_t>* buffer,
                    uint32_t* visits);

    CQVXFormAPI m_FormAPI;
    CQVXTolpAPI m_TolpAPI;
    tagMEMORYPB m_MemoryPB;
    tagMEDSECT m_SectionArea[FCR_SECT_ENTRIES];
    tagMEDBLOCK m_SecondArea[FCR_BLOCK_ENTRIES];
    uint8_t m_CodeSystem;
    int m_nReaderCode = 0;
    int m_nPrintAvailable;
    std::string m_strDefPath;
    const uint8_t* m_pHeader;
    tagQVXLAYOPTION m_LayOption;
    int m_nItemOption;
    std::string m_strMetaFileFolder;
    bool m_bUtf32;
    CQVXFormImage::SecPtrFn m_pSecPtr;
    // The folder of one rendering, where the print runtime leaves its picture.
    std::string m_strPictureFolder;
};
