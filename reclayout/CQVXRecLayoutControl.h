// The record layout engine: lays out the data items of one COBOL record as
// byte-ruler rows and draws them, with their notes, into EMF pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/metafile_dc.h"
#include "reclayout/CQVXLayoutItemData.h"
#include "reclayout/CQVXLayoutTypeData.h"
#include "reclayout/CQVXNotesAreaBData.h"
#include "reclayout/CQVXRowData.h"
#include "reclayout/QVXRecLayout.h"

// Turns the items of one record into rows of byte columns and draws them page by page. Callers set
// options, add items one at a time, run CreateRecordLayout and then read m_MetafileNames. Behind
// that, some steps compute layouts, helpers turn an item and a row into coordinates, and writers
// draw at those coordinates. They share the page in m_pMetaDC and the four measures beside it,
// which are filled in only when a page is created. Layouts, items and notes are held by raw
// pointers that the object deletes itself.
class CQVXRecLayoutControl {
public:
    CQVXRecLayoutControl();
    virtual ~CQVXRecLayoutControl();
    // A copy would share the raw pointers below and delete them a second time.
    CQVXRecLayoutControl(const CQVXRecLayoutControl&) = delete;
    CQVXRecLayoutControl& operator=(const CQVXRecLayoutControl&) = delete;

    void SetLayoutOptionStruct(const tagQVXRECLAYOUTOPTION* option);
    void InitLayoutOptionStruct(const tagQVXRECLAYOUTOPTION* option);
    int CreateLayoutItemData(const tagQVXDATAITEM* item);
    int CreateRecordLayout();
    // Forgets the names but leaves the files on disk. Names from successive records pile up until
    // this is called.
    void DeleteMetafileName() { m_MetafileNames.clear(); }

    // Path of every page written, in page order; the files are the caller's.
    std::vector<std::string> m_MetafileNames;

private:
    friend class RecLayoutTestPeer;
    using ItemList = std::vector<CQVXLayoutItemData*>;
    using Rect = platform::gdi::Rect;
    using Point = platform::gdi::Point;

    // Pages and fonts.
    int CreateMetafile();
    int SetMetafileEnv();
    // Leaves the font selected, so a successful call has to be paired with RestoreFont, given the
    // same previous object and font. With upright 0 the text runs downwards.
    int SetMetafileFont(int size, platform::gdi::GdiObject** previous, platform::gdi::Font* font,
                        int upright);
    int RestoreFont(platform::gdi::GdiObject* previous, platform::gdi::Font* font);
    int CloseMetafile();
    void DeleteLayoutTypeData();
    void DeleteControlData();

    // Layout computation.
    int AddLayoutData();
    int CheckRecordData();
    int ExtractRedefinesData(CQVXLayoutTypeData* layout);
    int CreateBitData();
    int ExtractBitData(CQVXLayoutTypeData* layout);
    int SetEndBitData(CQVXLayoutTypeData* bits, CQVXLayoutItemData* header, CQVXLayoutItemData* ref,
                      int64_t bitCount);
    int CreateOccursData();
    int ExtractOccursData(ItemList& list, bool allowed);
    int ExtractOccursFillerArea(ItemList& sub);
    int ExtractOccursParentArea(ItemList& sub, CQVXLayoutItemData* occurs);
    int ExpandOccurs(ItemList& sub, CQVXLayoutItemData* occurs, bool allowed);
    int SetOccursRepeat(CQVXLayoutItemData* occurs, int64_t n, int64_t len, ItemList& sub);
    int SetOccursLastRepeat(CQVXLayoutItemData* occurs, int64_t n, int64_t len, ItemList& sub);
    int CreateFillerArea();
    int ExtractFillerArea(ItemList& list);
    void SetRedefinesLevel(CQVXLayoutTypeData* layout);
    void CreateAbridgeBaseData();
    void ExtractAbridgeBaseData(CQVXLayoutTypeData* layout);
    int CreateLayoutPosition();
    int SetLayoutPosition(CQVXLayoutTypeData* layout);
    int SetBitLayoutPosition(CQVXLayoutTypeData* layout);
    static void AddList(ItemList& list, CQVXLayoutItemData* item);
    static void AddLayoutList(ItemList& list, CQVXLayoutItemData* item);
    static void SetLayoutItemData(CQVXLayoutItemData* target, const CQVXLayoutItemData* source);
    static CQVXLayoutItemData* NewFiller(int64_t start, int64_t size, uint16_t level, bool bits);
    static void AddGroupFillers(const ItemList& list, std::vector<CQVXLayoutItemData*>& fillers);
    static CQVXLayoutItemData* SplitAtRowEnd(CQVXLayoutItemData* item, int32_t k, bool bits);
    std::vector<CQVXLayoutTypeData*> LayoutsToWalk(bool withBits) const;

    // Geometry and text helpers of the drawing.
    int PagePos(int row) const;
    // PagePos counts from 1: with a pitch of 400, position 1 starts at 0 and position 3 at 800.
    int RowTop(int row) const { return (PagePos(row) - 1) * m_nRowPitch; }
    // Left and right edge and top of an item's box in its row block.
    struct ItemSpan {
        int x0, x1, top;
    };
    ItemSpan ItemSpanOf(const CQVXLayoutItemData* item, int row) const;
    void SetDataItemArea(const CQVXLayoutItemData* item, int row, Rect* r1, Rect* r2, Rect* r3,
                         Rect* r4) const;
    void SetDataItemLinePosition(const CQVXLayoutItemData* item, int row, Point* p1, Point* p2, Point* p3,
                                 Point* p4) const;
    void SetDataItemSymbol(const CQVXLayoutItemData* item, std::string& text) const;
    void SetNotesBArea(const Rect& area, Rect* a, Rect* b, Rect* c, Rect* d) const;
    int GetStringLineCount(const std::string& text, int left, int right, int size) const;
    int GetStringLineCountRevolution(const std::string& text, int left, int right, int size) const;
    // A result above 0 is the one-based number of the entry that already holds the name;
    // AddNotesBName takes anything else as absent.
    int IsAddDataItemName(const std::string& name) const;
    platform::gdi::Size ExtentAt(int size, const std::string& text) const;
    int CharHeightAt(int size) const;
    int MaxCharWidthAt(int size) const;
    bool FitsAt(int size, const std::string& text, const Rect& rect) const;
    // Lower stop of the loops that shrink a text. A label or mark that still does not fit is drawn
    // at this size all the same.
    int StepFloor() const;

    // Row drawing.
    int WriteRecordLayout(CQVXLayoutTypeData* layout, CQVXRowData* rows);
    int WriteRecordLayoutJpn(CQVXLayoutTypeData* layout, CQVXRowData* rows);
    int WriteRows(CQVXLayoutTypeData* layout, CQVXRowData* rows, bool jpn);
    int WriteSubLayouts(std::vector<CQVXLayoutTypeData*>& collected, CQVXRowData* rows, bool jpn);
    void AddItemNotes(const CQVXLayoutTypeData* layout, const CQVXLayoutItemData* item, CQVXRowData* rows,
                      bool jpn);
    int WriteRowTitle(int row);
    int WriteEndLine(const CQVXLayoutItemData* last, int row);
    int WriteStringLine(const std::string& text, const Rect* rect, int lineHeight, int firstLine);
    // WriteItemName selects the turned font before calling this and restores the old one
    // afterwards.
    int WriteStringLineRevolution(const std::string& text, int columns, const Rect* rect, int columnWidth,
                                  int level, int pagePos);
    int DrawLine(Point from, Point to);
    int DrawClosedRect(const Rect& rect, int width);

    // Data items.
    int WriteDataItem(CQVXLayoutItemData* item, CQVXRowData* rows, int row, int japanese);
    int WriteGroupName(const std::string& name, const Rect& rect);
    int WriteItemName(const CQVXLayoutItemData* item, const std::string& name, const Rect& rect, int pagePos);
    int WritePicture(CQVXLayoutItemData* item, CQVXRowData* rows, int pagePos, int japanese);
    int WriteUsage(const CQVXLayoutItemData* item, int row);
    int WriteEncode(const CQVXLayoutItemData* item, int row);
    int WriteWord(const std::string& longWord, const std::string& shortWord, const Rect& cell);
    int WritePrefix(CQVXLayoutItemData* item, int pictureMoved, CQVXRowData* rows, int pagePos);
    int WriteOffset(const CQVXLayoutItemData* item, int row);
    int DrawTextAt(int size, int upright, const std::string& text, Rect rect, unsigned format);
    int AddNotesBName(const std::string& name);

    // Notes areas.
    int WriteNotesAreaA(CQVXRowData* rows, int row);
    int WriteNotesAreaAJpn(CQVXRowData* rows, int row);
    int WriteNotesArea(CQVXRowData* rows, int row, bool jpn);
    int WriteNotesAPrefix(int number, const Rect* cell, int line);
    int WriteNotesBPrefix(int number, const Rect* cell, int line);
    int WriteLabel(const char* letter, int number, const Rect* cell, int line);
    int WriteNotesAreaB();
    int WriteNoteAreaBRect(int pagePos);

    // Null whenever no page is open: CloseMetafile clears it and CreateMetafile replaces it.
    std::unique_ptr<platform::gdi::MetafileDC> m_pMetaDC;
    // Width of one byte column. Five columns stand before the first byte, so an item at column k
    // starts at x = (k + 5) * W + 3.
    int m_nCharWidth = 0;   // W
    // Height of one text band. Below the name band, PICTURE, USAGE and encoding start at 3H, 4H
    // and 5H, each shifted by 3.
    int m_nLineHeight = 0;  // H
    int m_nRowPitch = 0;    // P
    int m_nNameBand = 0;    // S
    int m_nBitExpand = 0;
    ItemList m_ItemList;
    tagQVXRECLAYOUTOPTION m_Option;
    // Exists only while CreateRecordLayout runs. It is deleted on its own, so it must stay out of
    // m_TypeDataList, or it would be deleted twice.
    CQVXLayoutTypeData* m_pRecordTypeData = nullptr;
    // The position carries meaning: entry 0 is the note marked *F1, so entries must not be removed
    // or reordered while a record is being drawn.
    std::vector<CQVXNotesAreaBData*> m_NotesBList;
    int m_nRowCount = 0;
    int m_nJpnRowCount = 0;
    std::vector<CQVXLayoutTypeData*> m_TypeDataList;
    int m_bNotesAPending = 1;
};
