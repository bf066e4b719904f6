// Logical pens, brushes and fonts, the stock objects, and the fixed font
// metric rule that all text geometry of the suite relies on.
#include "platform/gdi/gdi_objects.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "platform/gdi/metafile_dc.h"
#include "platform/text/sjis.h"

namespace platform::gdi {

namespace {

// Identities only ever count up; shared by every thread that makes objects.
std::atomic<uint64_t> g_nextObjectId{1};

}  // namespace

// Owner of the stock objects: made once, never changed afterwards.
class StockObjects {
public:
    // The table is built on the first call, and the language guarantees a single construction even
    // when threads arrive together. An index within range that has no object gives null.
    static GdiObject* Get(int index) {
        static StockObjects table;
        if (index < 0 || index >= static_cast<int>(table.m_objects.size())) return nullptr;
        return table.m_objects[index];
    }

private:
    StockObjects() {
        // The array's pointers start out indeterminate, so they must be cleared before the first
        // object is entered.
        m_objects.fill(nullptr);
        AddBrush(WHITE_BRUSH, BS_SOLID, Rgb(255, 255, 255));
        AddBrush(LTGRAY_BRUSH, BS_SOLID, Rgb(192, 192, 192));
        AddBrush(GRAY_BRUSH, BS_SOLID, Rgb(128, 128, 128));
        AddBrush(DKGRAY_BRUSH, BS_SOLID, Rgb(64, 64, 64));
        AddBrush(BLACK_BRUSH, BS_SOLID, Rgb(0, 0, 0));
        AddBrush(NULL_BRUSH, BS_NULL, 0);
        AddPen(WHITE_PEN, PS_SOLID, Rgb(255, 255, 255));
        AddPen(BLACK_PEN, PS_SOLID, Rgb(0, 0, 0));
        AddPen(NULL_PEN, PS_NULL, 0);
        AddFont(SYSTEM_FONT, 16, "System");
        AddFont(DEFAULT_GUI_FONT, -12, "MS UI Gothic");
    }
    // Must run after the object's Create call, because BeginCreate refuses an object once m_stock
    // is set. That same mark later protects the stock object from Create and DeleteObject.
    void Mark(GdiObject* o, int index) {
        o->m_id = g_nextObjectId++;
        o->m_stock = index;
        m_objects[index] = o;
    }
    void AddBrush(int index, uint32_t style, ColorRef color) {
        m_brushes.push_back(std::make_unique<Brush>());
        Brush* b = m_brushes.back().get();
        b->CreateBrushIndirect(LogBrush{style, color, 0});
        Mark(b, index);
    }
    void AddPen(int index, int style, ColorRef color) {
        m_pens.push_back(std::make_unique<Pen>());
        Pen* p = m_pens.back().get();
        p->CreatePen(style, 0, color);
        Mark(p, index);
    }
    void AddFont(int index, int height, const char* face) {
        m_fonts.push_back(std::make_unique<Font>());
        Font* f = m_fonts.back().get();
        LogFont lf;
        lf.lfHeight = height;
        lf.lfFaceName = face;
        f->CreateFontIndirect(lf);
        Mark(f, index);
    }
    // Plain pointers to objects owned by the vectors below. Each object is allocated separately,
    // so the pointers stay valid when a vector grows.
    std::array<GdiObject*, 18> m_objects;
    std::vector<std::unique_ptr<Brush>> m_brushes;
    std::vector<std::unique_ptr<Pen>> m_pens;
    std::vector<std::unique_ptr<Font>> m_fonts;
};

GdiObject* GdiObject::GetStockObject(int index) {
    return StockObjects::Get(index);
}

// The Pen, Brush or Font part is already destroyed here, so the device contexts being told may use
// only the base part.
GdiObject::~GdiObject() {
    Forget();
}

void GdiObject::Forget() {
    std::vector<MetafileDC*> dcs;
    // The list is emptied before the calls, so the loop walks a local copy and ObjectGone may
    // touch the object's own list without disturbing it.
    dcs.swap(m_recordedIn);
    for (MetafileDC* dc : dcs) dc->ObjectGone(this);
}

bool GdiObject::BeginCreate() {
    if (m_stock >= 0) return false;
    // The old form is dropped before the new identity is set, so ObjectGone still sees the old
    // one.
    Forget();
    m_id = g_nextObjectId++;
    return true;
}

bool GdiObject::DeleteObject() {
    if (m_stock >= 0 || m_id == 0) return false;
    // Every context is asked before anything changes, so a refused deletion leaves the object and
    // its records as they were.
    for (MetafileDC* dc : m_recordedIn) {
        if (dc->IsSelected(this)) return false;
    }
    Forget();
    m_id = 0;
    return true;
}

bool Pen::CreatePen(int style, int width, ColorRef color) {
    // The style is tested first, so a bad style returns before BeginCreate and the old form
    // survives.
    if (style < PS_SOLID || style > PS_NULL || !BeginCreate()) return false;
    m_log = LogPen{static_cast<uint32_t>(style), std::max(width, 0), color};
    return true;
}

bool Brush::CreateSolidBrush(ColorRef color) {
    return CreateBrushIndirect(LogBrush{BS_SOLID, color, 0});
}

bool Brush::CreateBrushIndirect(const LogBrush& log) {
    if (log.lbStyle > BS_NULL || !BeginCreate()) return false;
    m_log = log;
    return true;
}

bool Font::CreateFontIndirect(const LogFont& log) {
    if (!BeginCreate()) return false;
    m_log = log;
    // At most 31 bytes of the name are kept, which leaves room for the closing zero in a LOGFONT's
    // 32-character face field.
    m_log.lfFaceName = platform::text::TruncateBytes(log.lfFaceName, 31);
    return true;
}

bool Font::CreatePointFont(int pointSizeTenths, const std::string& faceName) {
    LogFont lf;
    // MulDiv rounding, as the framework converts points for the screen.
    int64_t scaled = static_cast<int64_t>(pointSizeTenths) * kLogPixels;
    // 720 is 72 points per inch times ten tenths, and adding half of it rounds to nearest, halves
    // away from zero. For 95 tenths at 96 dpi: 9120 + 360 = 9480, divided by 720 gives 13, stored
    // as -13.
    int32_t height = static_cast<int32_t>((scaled + (scaled >= 0 ? 360 : -360)) / 720);
    lf.lfHeight = -std::abs(height);
    lf.lfFaceName = faceName;
    return CreateFontIndirect(lf);
}

bool Font::GetLogFont(LogFont* log) const {
    if (!IsCreated() || log == nullptr) return false;
    *log = m_log;
    return true;
}

// The sign of lfHeight makes no difference here: 12 and -12 both give 12, and 0 falls back to 16.
int32_t FontCellHeight(const LogFont& font) {
    if (font.lfHeight < 0) return -font.lfHeight;
    if (font.lfHeight > 0) return font.lfHeight;
    return 16;
}

TextMetric FixedTextMetric(const LogFont& font) {
    TextMetric tm;
    tm.tmHeight = FontCellHeight(font);
    // Seven eighths of the height, rounded to nearest; the descent takes the rest, so the two
    // always add up to the height. A height of 12 gives (84 + 4) / 8 = 11 and a descent of 1.
    tm.tmAscent = (tm.tmHeight * 7 + 4) / 8;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = tm.tmHeight / 2;
    tm.tmMaxCharWidth = tm.tmHeight;
    tm.tmWeight = font.lfWeight;
    return tm;
}

Size TextExtent(const LogFont& font, const std::string& cp932) {
    int32_t h = FontCellHeight(font);
    Size size{0, h};
    for (size_t i = 0; i < cp932.size();) {
        size_t len = platform::text::CharLen(cp932, i);
        // A two-byte character is as wide as the cell is high, any other half that, rounded down.
        // At height 13, one of each makes 13 + 6 = 19. Empty text has width 0 but keeps the
        // height.
        size.cx += len == 2 ? h : h / 2;
        i += len;
    }
    return size;
}

// Fills one advance per UTF-16 unit; without given widths their sum equals the width from
// TextExtent. Given widths count characters, not bytes or units, and their number must match
// exactly. On false the outputs may already be partly filled.
bool CharAdvances(const LogFont& font, const std::string& cp932, std::u16string* utf16,
                  std::vector<int32_t>* dx, const std::vector<int32_t>* given) {
    int32_t h = FontCellHeight(font);
    utf16->clear();
    dx->clear();
    size_t character = 0;
    for (size_t i = 0; i < cp932.size(); ++character) {
        size_t len = platform::text::CharLen(cp932, i);
        std::u16string one = platform::text::ToUtf16(std::string_view(cp932).substr(i, len));
        // A character that converts to nothing becomes a question mark, so its advance is not
        // lost.
        if (one.empty()) one.assign(1, u'?');
        if (given && character >= given->size()) return false;
        const int32_t advance = given ? (*given)[character] : len == 2 ? h : h / 2;
        for (size_t k = 0; k < one.size(); ++k) {
            utf16->push_back(one[k]);
            // Only the first unit of a character carries the advance; further units get 0, so the
            // character is not counted twice.
            dx->push_back(k == 0 ? advance : 0);
        }
        i += len;
    }
    return !given || character == given->size();
}

}  // namespace platform::gdi
