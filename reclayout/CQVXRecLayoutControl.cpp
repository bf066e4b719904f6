// The record layout engine: options, the items handed in, one drawing from
// computation to the last page, and the metafile pages themselves.
#include "reclayout/CQVXRecLayoutControl.h"

#include <algorithm>
#include <new>

#include "foundation/common/QVXPathFunc.h"
#include "platform/inifile/inifile.h"

using platform::gdi::Font;
using platform::gdi::GdiObject;
using platform::gdi::MetafileDC;
using platform::gdi::Pen;

// Takes options and data items from a caller and turns them into metafile pages. Items pile up in
// m_ItemList until CreateRecordLayout computes the layout, draws it and frees them. A failing step
// stops the ones after it through its QVX_RECDRAW code. Drawing goes through the one open page in
// m_pMetaDC, whose row and column measures SetMetafileEnv takes from the image font. Page names
// and options outlive a run, while items, layouts and counters do not.
CQVXRecLayoutControl::CQVXRecLayoutControl() = default;

// Frees items that were handed in but never drawn, and drops any open page. The item list is
// emptied before DeleteControlData, which would otherwise delete the same pointers again.
CQVXRecLayoutControl::~CQVXRecLayoutControl() {
    m_pMetaDC.reset();
    for (CQVXLayoutItemData* item : m_ItemList) delete item;
    m_ItemList.clear();
    DeleteLayoutTypeData();
    DeleteControlData();
}

void CQVXRecLayoutControl::SetLayoutOptionStruct(const tagQVXRECLAYOUTOPTION* option) {
    if (option == nullptr) return;
    m_Option = *option;
    // Both are divisors of the whole layout and drawing; a zero would make
    // every position undefined, so the smallest usable value stands in.
    if (m_Option.StepLen == 0) m_Option.StepLen = 1;
    if (m_Option.PageStep == 0) m_Option.PageStep = 1;
    // An odd count is rounded up to an even one, so 5 becomes 6, and a 0 already raised to 1
    // becomes 2. 65535 goes down to 65534 instead, because adding one would wrap a 16-bit count to
    // 0.
    if (m_Option.JapaneseName == 1 && (m_Option.PageStep % 2) == 1) {
        if (m_Option.PageStep == UINT16_MAX) {
            m_Option.PageStep -= 1;
        } else {
            m_Option.PageStep += 1;
        }
    }
    std::string path;
    if (!m_Option.ProductFolder.empty()) AddLastSeparator(m_Option.ProductFolder, path, true);
    path += "RECLAYOP.INI";
    // Runs after the copy, so the file wins over the caller. If the file exists but lacks one of
    // these keys, the fallback 15 or 6 still replaces the caller's value.
    if (IsFileExist(path)) {
        m_Option.NotesAreaAWidth = static_cast<int32_t>(static_cast<unsigned>(
            platform::inifile::GetPrivateProfileInt("NOTES_AREA_A_WIDTH", "WIDTH", 15, path.c_str())));
        m_Option.MinFontSize = static_cast<int32_t>(static_cast<unsigned>(
            platform::inifile::GetPrivateProfileInt("MIN_FONT_SIZE", "SIZE", 6, path.c_str())));
    }
}

void CQVXRecLayoutControl::InitLayoutOptionStruct(const tagQVXRECLAYOUTOPTION*) {
    m_Option = tagQVXRECLAYOUTOPTION();
}

// Copies one record into an item owned by m_ItemList. A null record is ignored and counts as
// success. The copy depends on JapaneseName, so the options have to be set before the first item.
int CQVXRecLayoutControl::CreateLayoutItemData(const tagQVXDATAITEM* record) {
    if (record == nullptr) return QVX_RECDRAW_OK;
    try {
        auto item = std::make_unique<CQVXLayoutItemData>();
        item->SetLevelNum(record->LevelNum);
        item->SetOffsetByte(record->OffsetByte);
        item->SetOffsetBit(record->OffsetBit);
        item->SetDataType(record->DataType);
        item->SetDataName(record->DataName);
        item->SetDataNameJpn(record->DataNameJpn);
        item->SetPicture(record->Picture);
        item->SetUsage(record->Usage);
        item->SetOccurs(record->Occurs);
        item->SetEncoding(record->Encoding);
        item->SetLength(record->Length);
        item->SetLevel(record->Level);
        item->SetItemClause(record->ItemClause);
        item->SetRedefineData(record->RedefineData);
        item->SetRedefineDataJpn(record->RedefineDataJpn);
        item->SetTypeData(record->TypeData);
        item->SetTypeDataJpn(record->TypeDataJpn);
        item->SetClassData(record->ClassData);
        for (const std::string& clause : record->ClauseStrings) item->SetClauseString(clause.c_str());
        // An item without a Japanese name takes all three plain texts, overwriting any Japanese
        // redefine or type text it had, so the three come from one source.
        if (m_Option.JapaneseName == 1 && record->DataNameJpn.empty()) {
            item->SetDataNameJpn(record->DataName);
            item->SetRedefineDataJpn(record->RedefineData);
            item->SetTypeDataJpn(record->TypeData);
        }
        item->SetOffsetLayout(record->OffsetByte);
        item->SetLayoutSize(static_cast<int32_t>(record->Length));
        // The unique_ptr lets go only after push_back has succeeded; if growing the list throws,
        // the item is still freed.
        m_ItemList.push_back(item.get());
        item.release();
    } catch (const std::bad_alloc&) {
        return QVX_RECDRAW_MEMORY;
    }
    return QVX_RECDRAW_OK;
}

// Runs one record from computation to the last page. An empty item list succeeds without a page.
// Otherwise the items are consumed whether drawing works or not, so a second call needs them
// handed in again.
int CQVXRecLayoutControl::CreateRecordLayout() {
    if (m_ItemList.empty()) return QVX_RECDRAW_OK;
    int rc = QVX_RECDRAW_OK;
    std::unique_ptr<CQVXRowData> rows;
    try {
        m_pRecordTypeData = new CQVXLayoutTypeData(QVX_LAYOUT_RECORD);
        rc = AddLayoutData();
        if (rc == QVX_RECDRAW_OK) rc = CheckRecordData();
        if (rc == QVX_RECDRAW_OK) rc = ExtractRedefinesData(m_pRecordTypeData);
        if (rc == QVX_RECDRAW_OK) rc = CreateBitData();
        if (rc == QVX_RECDRAW_OK) rc = CreateOccursData();
        if (rc == QVX_RECDRAW_OK) rc = CreateFillerArea();
        if (rc == QVX_RECDRAW_OK && m_Option.OmitSameStep == 1) CreateAbridgeBaseData();
        if (rc == QVX_RECDRAW_OK) rc = CreateLayoutPosition();
        if (rc == QVX_RECDRAW_OK) {
            rows = std::make_unique<CQVXRowData>();
            if (m_Option.JapaneseName == 1) {
                rc = WriteRecordLayoutJpn(m_pRecordTypeData, rows.get());
            } else {
                rc = WriteRecordLayout(m_pRecordTypeData, rows.get());
            }
            if (rc == QVX_RECDRAW_OK) rc = m_NotesBList.empty() ? CloseMetafile() : WriteNotesAreaB();
        }
    } catch (const std::bad_alloc&) {
        rc = QVX_RECDRAW_MEMORY;
    }
    // A failed page stays on disk and in the name list; it is closed here.
    if (m_pMetaDC) {
        m_pMetaDC->Close();
        m_pMetaDC.reset();
    }
    // The order matters: DeleteControlData empties m_TypeDataList without deleting the layouts, so
    // they would leak if it ran first.
    DeleteLayoutTypeData();
    DeleteControlData();
    return rc;
}

int CQVXRecLayoutControl::CreateMetafile() {
    m_pMetaDC.reset();
    std::string name;
    if (!GetMetaFilename(m_Option.MetaFileFolder, m_Option.MetaFileKind, name)) return QVX_RECDRAW_NONAME;
    m_MetafileNames.push_back(name);
    m_pMetaDC = MetafileDC::Create(name);
    if (!m_pMetaDC) return QVX_RECDRAW_NOMETAFILE;
    return SetMetafileEnv();
}

int CQVXRecLayoutControl::SetMetafileEnv() {
    Font font;
    if (!font.CreatePointFont(m_Option.ImageFontSize * 10, m_Option.ImageFontName)) return QVX_RECDRAW_GDI;
    GdiObject* previous = m_pMetaDC->SelectObject(&font);
    if (previous == nullptr) return QVX_RECDRAW_GDI;
    platform::gdi::TextMetric tm;
    if (!m_pMetaDC->GetTextMetrics(&tm)) return QVX_RECDRAW_GDI;
    m_nCharWidth = tm.tmMaxCharWidth + 3;
    m_nLineHeight = tm.tmHeight + 3;
    // With a widest character of 17 and a text height of 13, W is 20 and H is 16, so the name band
    // is 15 * 20 = 300 and the row pitch 300 + 96 + 4 = 400.
    m_nNameBand = 15 * std::max(m_nCharWidth, m_nLineHeight);
    m_nRowPitch = m_nNameBand + 6 * m_nLineHeight + 4;
    if (m_pMetaDC->SetBkMode(platform::gdi::TRANSPARENT) == 0) return QVX_RECDRAW_GDI;
    return RestoreFont(previous, &font);
}

int CQVXRecLayoutControl::SetMetafileFont(int size, GdiObject** previous, Font* font, int upright) {
    if (!m_pMetaDC || font == nullptr) return QVX_RECDRAW_GDI;
    if (!font->CreatePointFont(size * 10, m_Option.ImageFontName)) return QVX_RECDRAW_GDI;
    platform::gdi::LogFont lf;
    if (!font->GetLogFont(&lf)) return QVX_RECDRAW_GDI;
    // For upright 0 the text runs downwards: 2700 tenths of a degree is 270 degrees anticlockwise.
    // The upright font is made first only to obtain a LogFont, then replaced by the turned one.
    if (upright == 0) {
        lf.lfEscapement = 2700;
        lf.lfOrientation = 2700;
        if (!font->DeleteObject() || !font->CreateFontIndirect(lf)) return QVX_RECDRAW_GDI;
    }
    GdiObject* old = m_pMetaDC->SelectObject(font);
    if (old == nullptr) return QVX_RECDRAW_GDI;
    if (previous != nullptr) *previous = old;
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::RestoreFont(GdiObject* previous, Font* font) {
    // The old font goes back first, since a GDI object should not be deleted while it is selected.
    if (!m_pMetaDC || m_pMetaDC->SelectObject(previous) == nullptr) return QVX_RECDRAW_GDI;
    if (!m_pMetaDC->DeleteObject(font)) return QVX_RECDRAW_GDI;
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::CloseMetafile() {
    if (!m_pMetaDC) return QVX_RECDRAW_GDI;
    const int w = m_nCharWidth * (m_Option.NotesAreaAWidth + m_Option.StepLen + 6) + 4;
    // Reaches the bottom of the last row's clause label. With W 20, H 16, S 300, P 400, 4 rows a
    // page, 10 bytes a row and a notes width of 15, the frame is 20 * 31 + 4 = 624 wide and 3 *
    // 400 + 300 + 112 + 5 = 1617 high.
    const int h = (m_Option.PageStep - 1) * m_nRowPitch + m_nNameBand + 7 * m_nLineHeight + 5;
    // An invisible frame of one full page, so that every page of every
    // layout gets the same bounds.
    Pen nullPen;
    if (!nullPen.CreatePen(platform::gdi::PS_NULL, 0, platform::gdi::Rgb(255, 255, 255)))
        return QVX_RECDRAW_GDI;
    GdiObject* previous = m_pMetaDC->SelectObject(&nullPen);
    if (previous == nullptr) return QVX_RECDRAW_GDI;
    Point frame[] = {{0, 0}, {0, h}, {w, h}, {w, 0}, {0, 0}};
    m_pMetaDC->Polyline(frame, 5);
    if (m_pMetaDC->SelectObject(previous) == nullptr || !m_pMetaDC->DeleteObject(&nullPen)) {
        return QVX_RECDRAW_GDI;
    }
    bool closed = m_pMetaDC->Close();
    // Cleared even when Close fails, so CreateRecordLayout does not close the page a second time.
    m_pMetaDC.reset();
    return closed ? QVX_RECDRAW_OK : QVX_RECDRAW_RELEASE;
}

void CQVXRecLayoutControl::DeleteLayoutTypeData() {
    for (CQVXLayoutTypeData* layout : m_TypeDataList) delete layout;
    m_TypeDataList.clear();
}

void CQVXRecLayoutControl::DeleteControlData() {
    for (CQVXNotesAreaBData* entry : m_NotesBList) delete entry;
    m_NotesBList.clear();
    for (CQVXLayoutItemData* item : m_ItemList) delete item;
    m_ItemList.clear();
    m_TypeDataList.clear();
    m_nBitExpand = 0;
    m_nRowCount = 0;
    m_nJpnRowCount = 0;
    m_bNotesAPending = 1;
    delete m_pRecordTypeData;
    m_pRecordTypeData = nullptr;
}
