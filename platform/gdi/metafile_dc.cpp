// The enhanced-metafile device context: every call becomes EMF records in
// memory, the header is completed and the file written when it is closed.
#include "platform/gdi/metafile_dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/fs/input.h"
#include "platform/gdi/emf_records.h"
#include "platform/text/sjis.h"

namespace platform::gdi {

namespace {

// Turns drawing calls into two parallel logs: encoded records that Emit appends to m_body, and
// GdiCall entries that Record appends to m_calls with a copy of m_state. Calls therefore update
// m_state before they reach Record. Pens, brushes and fonts get a table index from HandleFor on
// first use, and m_handles here and m_recordedIn in the object must stay in step until ObjectGone
// or Detach undoes the link. Text goes through WriteText, which measures it, grows m_bounds and
// stores a baseline reference point. Finish appends the end record, builds the header from the
// final totals and ends recording.
class Bytes {
public:
    // Writes the low byte first, so the layout is little-endian on any host: 0x01020304 becomes 04
    // 03 02 01.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) m_b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U16(uint16_t v) {
        m_b.push_back(static_cast<uint8_t>(v));
        m_b.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U8(uint8_t v) { m_b.push_back(v); }
    // Copies the float's bit pattern through memcpy; a cast would convert the number and a pointer
    // cast would break the aliasing rules.
    void F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void RectL(const Rect& r) {
        I32(r.left);
        I32(r.top);
        I32(r.right);
        I32(r.bottom);
    }
    // Writes exactly the given number of units: a shorter string is filled up with zeros and a
    // longer one is cut. Fixed-width fields such as the 32-unit face name rely on this.
    void Utf16(const std::u16string& s, size_t units) {
        for (size_t i = 0; i < units; ++i) U16(i < s.size() ? static_cast<uint16_t>(s[i]) : 0);
    }
    // Aligns relative to the start of this buffer. That also aligns the finished record, because
    // the type and size that Emit puts in front take 8 bytes.
    void Pad4() {
        while (m_b.size() % 4) m_b.push_back(0);
    }
    size_t size() const { return m_b.size(); }
    std::vector<uint8_t>& data() { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

// Orders the edges so that a rectangle or line given from right to left, or from bottom to top,
// still yields left <= right and top <= bottom.
Rect Normalised(const Rect& r) {
    return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// Removes the mnemonic ampersands of DrawText: "&&" stands for one.
std::string StripPrefix(const std::string& text) {
    // Steps over whole CP932 characters and looks for the ampersand only among single-byte ones.
    // "A&&B&C" becomes "A&BC", and a lone ampersand at the end of the text is dropped.
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t len = platform::text::CharLen(text, i);
        if (len == 1 && text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        out.append(text, i, len);
        i += len;
    }
    return out;
}

// Converts pixels to the hundredths of a millimetre used by the header frame. 96 px gives 96 *
// 50800 / 1920 = 2540, which is 25.4 mm or one inch.
int32_t ToFrameX(int32_t px) {
    return static_cast<int32_t>(std::lround(px * (kDeviceWidthMicrons / 10.0) / kDeviceWidth));
}
int32_t ToFrameY(int32_t px) {
    return static_cast<int32_t>(std::lround(px * (kDeviceHeightMicrons / 10.0) / kDeviceHeight));
}

GdiCall NewCall(CallOp op) {
    GdiCall call;
    call.op = op;
    return call;
}

}  // namespace

// Opens the output before building the context, so a path that cannot be opened gives null and no
// context. The stream then belongs to the context: nothing is written to it until Finish, which
// also closes it.
std::unique_ptr<MetafileDC> MetafileDC::Create(const std::string& path, const Rect* frame,
                                               const std::string& description) {
    if (path.empty()) return nullptr;
    std::FILE* f = platform::fs::OpenOutputStream(path);
    if (f == nullptr) return nullptr;
    std::unique_ptr<MetafileDC> dc = CreateInMemory(frame, description);
    dc->m_path = path;
    dc->m_file = f;
    return dc;
}

std::unique_ptr<MetafileDC> MetafileDC::CreateInMemory(const Rect* frame, const std::string& description) {
    std::unique_ptr<MetafileDC> dc(new MetafileDC());
    dc->m_open = true;
    // Without a frame from the caller, m_hasFrame keeps the value it was constructed with and
    // HeaderRecord can derive the frame from the drawn bounds.
    if (frame != nullptr) {
        dc->m_hasFrame = true;
        dc->m_frame = *frame;
    }
    if (!description.empty()) {
        dc->m_description = platform::text::ToUtf16(description);
        // The description ends in two zero characters, as the system's
        // description strings do.
        dc->m_description.push_back(0);
        dc->m_description.push_back(0);
    }
    dc->m_pen = GdiObject::GetStockObject(BLACK_PEN);
    dc->m_brush = GdiObject::GetStockObject(WHITE_BRUSH);
    dc->m_font = GdiObject::GetStockObject(SYSTEM_FONT);
    // m_state holds copies of the attributes while m_pen, m_brush and m_font hold the objects, so
    // both sides are set here. No selection records are written for these defaults.
    dc->m_state.pen = static_cast<Pen*>(dc->m_pen)->GetLogPen();
    dc->m_state.brush = static_cast<Brush*>(dc->m_brush)->GetLogBrush();
    dc->m_state.font = static_cast<Font*>(dc->m_font)->GetLogFontRef();
    dc->m_usedHandles.assign(1, true);  // index 0 is the metafile itself
    return dc;
}

// Closing an open context here still writes the end record and the file, but the result is lost;
// call Close directly to learn whether the write succeeded.
MetafileDC::~MetafileDC() {
    if (m_open) Close();
    Detach();
}

// Takes this context out of the m_recordedIn list of each object it has a handle for, so that no
// object keeps a pointer to a context that is closed or destroyed.
void MetafileDC::Detach() {
    for (auto& [object, index] : m_handles) {
        auto& list = object->m_recordedIn;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_handles.clear();
}

bool MetafileDC::IsSelected(const GdiObject* object) const {
    return object == m_pen || object == m_brush || object == m_font;
}

// Ends the link to an object that is going away: writes its delete record while the context is
// open and frees its index for reuse. It leaves the object's own m_recordedIn list alone. An
// object without a handle here is ignored.
void MetafileDC::ObjectGone(GdiObject* object) {
    auto it = m_handles.find(object);
    if (it == m_handles.end()) return;
    uint32_t index = it->second;
    m_handles.erase(it);
    if (m_open) {
        Bytes b;
        b.U32(index);
        Emit(emf::EMR_DELETEOBJECT, b.data());
    }
    if (index < m_usedHandles.size()) m_usedHandles[index] = false;
    // An object destroyed while selected leaves the default in its place.
    if (object == m_pen) m_pen = GdiObject::GetStockObject(BLACK_PEN);
    if (object == m_brush) m_brush = GdiObject::GetStockObject(WHITE_BRUSH);
    if (object == m_font) m_font = GdiObject::GetStockObject(SYSTEM_FONT);
}

// Adds the 8-byte type and size prefix and fills the record up to a multiple of four, with the
// filling counted in the size. A 5-byte body makes 13 bytes and is stored as 16. Bodies passed in
// must not contain the prefix.
void MetafileDC::Emit(uint32_t type, const std::vector<uint8_t>& body) {
    size_t size = 8 + body.size();
    size_t padded = (size + 3) / 4 * 4;
    Bytes b;
    b.U32(type);
    b.U32(static_cast<uint32_t>(padded));
    m_body.insert(m_body.end(), b.data().begin(), b.data().end());
    m_body.insert(m_body.end(), body.begin(), body.end());
    m_body.resize(m_body.size() + (padded - size), 0);
    ++m_records;
}

// Takes the state as it is now, so a caller that changes m_state must do so before this call for
// the entry to show the new value.
void MetafileDC::Record(GdiCall call) {
    call.state = m_state;
    m_calls.push_back(std::move(call));
}

// Returns the number that records use for an object. Stock objects get a flagged constant and need
// no create record; others get an index, and their create record is emitted on first use. Because
// this may append a record, call it before emitting the record that refers to the handle.
uint32_t MetafileDC::HandleFor(GdiObject* object) {
    if (object->GetStockIndex() >= 0)
        return emf::kStockObjectFlag | static_cast<uint32_t>(object->GetStockIndex());
    auto it = m_handles.find(object);
    if (it != m_handles.end()) return it->second;
    // Takes the lowest free index, starting at 1 because 0 is the metafile. With 1 and 3 in use,
    // the next object gets 2. m_maxHandle keeps the highest index ever given out, which the header
    // needs even after deletions.
    uint32_t index = 1;
    while (index < m_usedHandles.size() && m_usedHandles[index]) ++index;
    if (index >= m_usedHandles.size()) m_usedHandles.resize(index + 1, false);
    m_usedHandles[index] = true;
    m_maxHandle = std::max(m_maxHandle, index);
    Bytes b;
    b.U32(index);
    switch (object->GetType()) {
        case ObjectType::Pen: {
            const LogPen& p = static_cast<Pen*>(object)->GetLogPen();
            b.U32(p.lopnStyle);
            b.I32(p.lopnWidth);
            // The pen width is stored as a point; this zero is its y part, and only x carries the
            // width.
            b.I32(0);
            b.U32(p.lopnColor);
            Emit(emf::EMR_CREATEPEN, b.data());
            break;
        }
        case ObjectType::Brush: {
            const LogBrush& l = static_cast<Brush*>(object)->GetLogBrush();
            b.U32(l.lbStyle);
            b.U32(l.lbColor);
            b.U32(l.lbHatch);
            Emit(emf::EMR_CREATEBRUSHINDIRECT, b.data());
            break;
        }
        case ObjectType::Font: {
            const LogFont& f = static_cast<Font*>(object)->GetLogFontRef();
            b.I32(f.lfHeight);
            b.I32(f.lfWidth);
            b.I32(f.lfEscapement);
            b.I32(f.lfOrientation);
            b.I32(f.lfWeight);
            b.U8(f.lfItalic);
            b.U8(f.lfUnderline);
            b.U8(f.lfStrikeOut);
            b.U8(f.lfCharSet);
            b.U8(f.lfOutPrecision);
            b.U8(f.lfClipPrecision);
            b.U8(f.lfQuality);
            b.U8(f.lfPitchAndFamily);
            std::u16string face = platform::text::ToUtf16(f.lfFaceName);
            // Keeps at most 31 units, so that the 32-unit field below ends in at least one zero.
            if (face.size() > 31) face.resize(31);
            b.Utf16(face, 32);
            // The Panose extension, zero: readers then take the plain
            // logical font above.
            size_t extension = emf::kLogFontPanoseSize - emf::kLogFontSize;
            for (size_t i = 0; i < extension; ++i) b.U8(0);
            Emit(emf::EMR_EXTCREATEFONTINDIRECTW, b.data());
            break;
        }
        case ObjectType::None: break;
    }
    // Both directions are stored: the map finds the index on later use, and the object's list
    // names the contexts that hold a handle for it.
    m_handles[object] = index;
    object->m_recordedIn.push_back(this);
    return index;
}

// Returns the object that was selected before in the same slot, so a caller can put it back. A
// closed context, a null or an object not yet created gives null and writes nothing.
GdiObject* MetafileDC::SelectObject(GdiObject* object) {
    if (!m_open || object == nullptr || !object->IsCreated()) return nullptr;
    GdiObject** slot = nullptr;
    switch (object->GetType()) {
        case ObjectType::Pen: slot = &m_pen; break;
        case ObjectType::Brush: slot = &m_brush; break;
        case ObjectType::Font: slot = &m_font; break;
        case ObjectType::None: return nullptr;
    }
    GdiObject* previous = *slot;
    // Must come before the select record is emitted, since a new object's create record has to
    // precede its first selection in m_body.
    uint32_t handle = HandleFor(object);
    Bytes b;
    b.U32(handle);
    Emit(emf::EMR_SELECTOBJECT, b.data());
    *slot = object;
    switch (object->GetType()) {
        case ObjectType::Pen: m_state.pen = static_cast<Pen*>(object)->GetLogPen(); break;
        case ObjectType::Brush: m_state.brush = static_cast<Brush*>(object)->GetLogBrush(); break;
        case ObjectType::Font: m_state.font = static_cast<Font*>(object)->GetLogFontRef(); break;
        case ObjectType::None: break;
    }
    GdiCall call = NewCall(CallOp::SelectObject);
    call.value = static_cast<uint32_t>(object->GetType());
    Record(std::move(call));
    return previous;
}

bool MetafileDC::DeleteObject(GdiObject* object) {
    if (object == nullptr) return false;
    // Looked up before the deletion, because ObjectGone removes the entry from m_handles. After
    // closing, the map is empty, so a deletion is no longer logged.
    bool recorded = m_handles.count(object) != 0;
    if (!object->DeleteObject()) return false;
    if (recorded) {
        GdiCall call = NewCall(CallOp::DeleteObject);
        call.value = static_cast<uint32_t>(object->GetType());
        Record(std::move(call));
    }
    return true;
}

// Shared tail of the setters whose record body is a single 32-bit value. It does not touch
// m_state; the caller has already stored the new value there.
void MetafileDC::WriteState(uint32_t type, CallOp op, uint32_t value) {
    Bytes b;
    b.U32(value);
    Emit(type, b.data());
    GdiCall call = NewCall(op);
    call.value = value;
    Record(std::move(call));
}

int MetafileDC::SetBkMode(int mode) {
    // Zero is neither of the two valid modes, so a caller can tell a refusal from a previous mode.
    if (!m_open || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = m_state.bkMode;
    m_state.bkMode = mode;
    WriteState(emf::EMR_SETBKMODE, CallOp::SetBkMode, static_cast<uint32_t>(mode));
    return previous;
}

ColorRef MetafileDC::SetBkColor(ColorRef color) {
    // All bits set signals failure; a colour of the form 0x00BBGGRR has a zero top byte and cannot
    // equal it.
    if (!m_open) return 0xFFFFFFFF;
    ColorRef previous = m_state.bkColor;
    m_state.bkColor = color;
    WriteState(emf::EMR_SETBKCOLOR, CallOp::SetBkColor, color);
    return previous;
}

ColorRef MetafileDC::SetTextColor(ColorRef color) {
    if (!m_open) return 0xFFFFFFFF;
    ColorRef previous = m_state.textColor;
    m_state.textColor = color;
    WriteState(emf::EMR_SETTEXTCOLOR, CallOp::SetTextColor, color);
    return previous;
}

unsigned MetafileDC::SetTextAlign(unsigned align) {
    if (!m_open) return 0xFFFFFFFF;
    unsigned previous = m_state.textAlign;
    // The state and the logged call keep the alignment the caller asked for; only the record in
    // the file gets the baseline form.
    m_state.textAlign = align;
    EmitTextAlign();
    GdiCall call = NewCall(CallOp::SetTextAlign);
    call.value = align;
    Record(std::move(call));
    return previous;
}

namespace {

// Text at the current position keeps the alignment it was given: the
// position is the caller's.
unsigned BaselineAlign(unsigned align) {
    // Replaces the vertical bits and keeps the horizontal ones: TA_RIGHT | TA_BOTTOM is 10 and
    // becomes 2 | 24 = 26.
    return (align & TA_UPDATECP) ? align : (align & ~TA_BASELINE) | TA_BASELINE;
}

}  // namespace

// A reader places top- or bottom-aligned text by the ascent of the face it
// has, which may be far from the fixed metrics (a Japanese Gothic with a
// tall ascent draws its labels below their cells): the file holds the
// alignment with the baseline instead, and every text's baseline point.
void MetafileDC::EmitTextAlign() {
    const unsigned emitted = BaselineAlign(m_state.textAlign);
    // Different requests can lead to the same stored value. Top (0) and bottom (8) both become 24,
    // so switching between them adds no record.
    if (emitted == m_emittedAlign) return;
    Bytes b;
    b.U32(emitted);
    Emit(emf::EMR_SETTEXTALIGN, b.data());
    m_emittedAlign = emitted;
}

// Grows the inclusive bounding box that ends up in the header. A box with right < left means
// nothing has been drawn yet, and the first rectangle then replaces it instead of being joined to
// it.
void MetafileDC::AddBounds(const Rect& r) {
    Rect n = Normalised(r);
    if (m_bounds.right < m_bounds.left) {
        m_bounds = n;
        return;
    }
    m_bounds.left = std::min(m_bounds.left, n.left);
    m_bounds.top = std::min(m_bounds.top, n.top);
    m_bounds.right = std::max(m_bounds.right, n.right);
    m_bounds.bottom = std::max(m_bounds.bottom, n.bottom);
}

void MetafileDC::AddLineBounds(Point a, Point b) {
    // Half the pen width is added on each side, rounded down: a width of 5 adds 2, and widths 0
    // and 1 add nothing. A horizontal line from (10,20) to (30,20) with width 5 covers 8,18 to
    // 32,22.
    int32_t half = m_state.pen.lopnStyle == PS_NULL ? 0 : m_state.pen.lopnWidth / 2;
    Rect r = Normalised(Rect{a.x, a.y, b.x, b.y});
    AddBounds(Rect{r.left - half, r.top - half, r.right + half, r.bottom + half});
}

bool MetafileDC::MoveTo(int32_t x, int32_t y, Point* previous) {
    if (!m_open) return false;
    // The old position is handed out before it is overwritten. Moving alone draws nothing, so the
    // bounds stay as they are.
    if (previous != nullptr) *previous = m_state.current;
    m_state.current = Point{x, y};
    Bytes b;
    b.I32(x);
    b.I32(y);
    Emit(emf::EMR_MOVETOEX, b.data());
    GdiCall call = NewCall(CallOp::MoveTo);
    call.points.push_back(Point{x, y});
    Record(std::move(call));
    return true;
}

bool MetafileDC::LineTo(int32_t x, int32_t y) {
    if (!m_open) return false;
    // The start point exists only in m_state.current, which is replaced below; it is saved for the
    // bounds and for the logged call, while the record itself holds just the end point.
    Point from = m_state.current;
    AddLineBounds(from, Point{x, y});
    m_state.current = Point{x, y};
    Bytes b;
    b.I32(x);
    b.I32(y);
    Emit(emf::EMR_LINETO, b.data());
    GdiCall call = NewCall(CallOp::LineTo);
    call.points = {from, Point{x, y}};
    Record(std::move(call));
    return true;
}

bool MetafileDC::Polyline(const Point* points, int count) {
    if (!m_open || points == nullptr || count < 2) return false;
    return WritePoly(emf::EMR_POLYLINE, CallOp::Polyline, points, count);
}

bool MetafileDC::Polygon(const Point* points, int count) {
    if (!m_open || points == nullptr || count < 2) return false;
    return WritePoly(emf::EMR_POLYGON, CallOp::Polygon, points, count);
}

// Reads points[0] without a check, so callers must pass a non-null array and a positive count;
// Polyline and Polygon refuse fewer than two points. The current position is neither used nor
// moved.
bool MetafileDC::WritePoly(uint32_t type, CallOp op, const Point* points, int count) {
    Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 0; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    AddLineBounds(Point{box.left, box.top}, Point{box.right, box.bottom});
    Bytes b;
    // The record holds the box of the bare points; the pen width enters only the bounds of the
    // whole picture through AddLineBounds.
    b.RectL(box);
    b.U32(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        b.I32(points[i].x);
        b.I32(points[i].y);
    }
    Emit(type, b.data());
    GdiCall call = NewCall(op);
    call.points.assign(points, points + count);
    Record(std::move(call));
    return true;
}

bool MetafileDC::Arc(const Rect& box, Point start, Point end) {
    if (!m_open) return false;
    // Right and bottom of the box are exclusive, hence the minus one, and the whole box is counted
    // even when the arc covers only part of it. A box of 0,0,100,50 adds 0,0 to 99,49 before the
    // pen width.
    AddLineBounds(Point{box.left, box.top}, Point{box.right - 1, box.bottom - 1});
    Bytes b;
    b.RectL(box);
    b.I32(start.x);
    b.I32(start.y);
    b.I32(end.x);
    b.I32(end.y);
    Emit(emf::EMR_ARC, b.data());
    GdiCall call = NewCall(CallOp::Arc);
    call.rect = box;
    call.hasRect = true;
    call.points = {start, end};
    Record(std::move(call));
    return true;
}

// Paints by selecting the brush and the null pen, drawing a rectangle and selecting the former
// objects again. m_pen, m_brush and m_state are never changed, so the logged call shows the
// caller's selection and carries the fill colour in its value.
bool MetafileDC::FillRect(const Rect& rect, const Brush* brush) {
    if (!m_open || brush == nullptr || !brush->IsCreated()) return false;
    // HandleFor needs a mutable object because it adds this context to the object's m_recordedIn
    // list.
    GdiObject* fill = const_cast<Brush*>(brush);
    // A rectangle drawn with the null pen fills one unit less than its box,
    // which is the area FillRect covers.
    uint32_t penBefore = HandleFor(m_pen);
    uint32_t brushBefore = HandleFor(m_brush);
    Bytes sel;
    sel.U32(HandleFor(fill));
    Emit(emf::EMR_SELECTOBJECT, sel.data());
    Bytes nullPen;
    nullPen.U32(emf::kStockObjectFlag | NULL_PEN);
    Emit(emf::EMR_SELECTOBJECT, nullPen.data());
    Bytes r;
    // One unit is added to make up for the null pen: filling 10,10,20,20 writes 10,10,21,21, and
    // the bounds below get the inclusive 10,10 to 19,19.
    r.RectL(Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1});
    Emit(emf::EMR_RECTANGLE, r.data());
    Bytes p;
    p.U32(penBefore);
    Emit(emf::EMR_SELECTOBJECT, p.data());
    Bytes q;
    q.U32(brushBefore);
    Emit(emf::EMR_SELECTOBJECT, q.data());
    if (rect.right > rect.left && rect.bottom > rect.top) {
        AddBounds(Rect{rect.left, rect.top, rect.right - 1, rect.bottom - 1});
    }
    GdiCall call = NewCall(CallOp::FillRect);
    call.rect = rect;
    call.hasRect = true;
    call.value = brush->GetLogBrush().lbColor;
    Record(std::move(call));
    return true;
}

bool MetafileDC::GetTextExtentPoint32(const std::string& text, Size* size) const {
    if (!m_open || size == nullptr) return false;
    *size = TextExtent(m_state.font, text);
    return true;
}

bool MetafileDC::GetTextMetrics(TextMetric* metric) const {
    if (!m_open || metric == nullptr) return false;
    *metric = FixedTextMetric(m_state.font);
    return true;
}

// Common path of ExtTextOut and DrawText. Works out the rotated cell for clipping and bounds, then
// emits the text record; logging the call is left to the caller. Returns false without emitting
// anything when CharAdvances fails, for example on a wrong number of advances.
bool MetafileDC::WriteText(int32_t x, int32_t y, unsigned options, const Rect* rect, const std::string& text,
                           const std::vector<int32_t>* advances) {
    const LogFont& font = m_state.font;
    TextMetric tm = FixedTextMetric(font);
    std::u16string utf16;
    std::vector<int32_t> dx;
    if (!CharAdvances(font, text, &utf16, &dx, advances)) return false;
    Size ext = TextExtent(font, text);
    // With advances from the caller, the width is their sum and not the font's. Further units of a
    // character hold 0 in dx, so each character counts once.
    if (advances) {
        ext.cx = 0;
        for (int32_t d : dx) ext.cx += d;
    }
    // The text cell relative to the reference point, before rotation.
    int32_t left = 0, top = 0;
    unsigned horizontal = m_state.textAlign & TA_CENTER;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked value has to be compared as a
    // whole; testing single bits would confuse the two. TA_BASELINE and TA_BOTTOM overlap in the
    // same way below.
    if (horizontal == TA_CENTER) {
        left = -ext.cx / 2;
    } else if (horizontal == TA_RIGHT) {
        left = -ext.cx;
    }
    unsigned vertical = m_state.textAlign & TA_BASELINE;
    if (vertical == TA_BASELINE) {
        top = -tm.tmAscent;
    } else if (vertical == TA_BOTTOM) {
        top = -tm.tmHeight;
    }
    double angle = font.lfEscapement / 10.0 * std::numbers::pi / 180.0;
    double c = std::cos(angle), s = std::sin(angle);
    Rect cell{0, 0, -1, -1};
    bool first = true;
    // Bit 0 of the corner number picks the right edge and bit 1 the bottom edge. The result is the
    // upright box around the four turned corners. At an escapement of 900, the corner 40 to the
    // right lands 40 above the reference point, so the text runs upwards.
    for (int corner = 0; corner < 4; ++corner) {
        double dx = left + ((corner & 1) ? ext.cx : 0);
        double dy = top + ((corner & 2) ? ext.cy : 0);
        // Counter-clockwise as seen on a screen whose y axis points down.
        int32_t px = x + static_cast<int32_t>(std::lround(dx * c + dy * s));
        int32_t py = y + static_cast<int32_t>(std::lround(-dx * s + dy * c));
        if (first) {
            cell = Rect{px, py, px, py};
            first = false;
        }
        cell.left = std::min(cell.left, px);
        cell.top = std::min(cell.top, py);
        cell.right = std::max(cell.right, px);
        cell.bottom = std::max(cell.bottom, py);
    }
    Rect drawn = cell;
    if (rect != nullptr && (options & ETO_CLIPPED)) {
        drawn.left = std::max(drawn.left, rect->left);
        drawn.top = std::max(drawn.top, rect->top);
        drawn.right = std::min(drawn.right, rect->right);
        drawn.bottom = std::min(drawn.bottom, rect->bottom);
    }
    bool visible = !text.empty() && drawn.right > drawn.left && drawn.bottom > drawn.top;
    bool opaque = rect != nullptr && (options & ETO_OPAQUE);
    // Counts as success, so ExtTextOut still logs the call although m_body gets no record. A
    // background rectangle keeps the record even when the text is empty or clipped away.
    if (!visible && !opaque) return true;  // nothing reaches the page
    Rect bounds =
        visible ? Rect{drawn.left, drawn.top, drawn.right - 1, drawn.bottom - 1} : Rect{0, 0, -1, -1};
    if (visible) AddBounds(bounds);
    if (opaque && rect->right > rect->left && rect->bottom > rect->top) {
        AddBounds(Rect{rect->left, rect->top, rect->right - 1, rect->bottom - 1});
        bounds = m_bounds;
    }
    Bytes b;
    b.RectL(bounds);
    b.U32(emf::kGraphicsModeCompatible);
    b.F32(static_cast<float>(kDeviceWidthMicrons / 10.0 / kDeviceWidth));
    b.F32(static_cast<float>(kDeviceHeightMicrons / 10.0 / kDeviceHeight));
    // EMRTEXT at offset 36; its offsets count from the start of the record.
    // The reference point is on the baseline (EmitTextAlign).
    const double down = BaselineAlign(m_state.textAlign) == m_state.textAlign ? 0 : tm.tmAscent + top;
    // Moves the reference point from the caller's alignment to the baseline, along the turned
    // vertical axis. Unrotated top-aligned text moves down by the ascent; bottom-aligned text
    // moves by ascent minus height. Text already on the baseline, or drawn at the current
    // position, is not moved.
    b.I32(x + static_cast<int32_t>(std::lround(down * s)));
    b.I32(y + static_cast<int32_t>(std::lround(down * c)));
    b.U32(static_cast<uint32_t>(utf16.size()));
    // 36 is the 8-byte prefix, 16 of bounds, 4 of mode and 8 of scales; the text block adds 40, so
    // the string starts at 76. Three units take 6 bytes, padded to 8, and the advances then start
    // at 84.
    uint32_t offString = 36 + 40;
    b.U32(offString);
    b.U32(options & (ETO_CLIPPED | ETO_OPAQUE));
    b.RectL(rect != nullptr ? *rect : Rect{0, 0, -1, -1});
    uint32_t stringBytes = static_cast<uint32_t>((utf16.size() * 2 + 3) / 4 * 4);
    b.U32(offString + stringBytes);
    b.Utf16(utf16, utf16.size());
    b.Pad4();
    for (int32_t d : dx) b.I32(d);
    // Comes after the early return and directly before the text record, so skipped text leaves no
    // alignment record and drawn text is never read with a stale alignment. DrawText depends on
    // this, since it changes the alignment only in m_state.
    EmitTextAlign();
    Emit(emf::EMR_EXTTEXTOUTW, b.data());
    return true;
}

bool MetafileDC::ExtTextOut(int32_t x, int32_t y, unsigned options, const Rect* rect, const std::string& text,
                            const std::vector<int32_t>* advances) {
    if (!m_open) return false;
    if (!WriteText(x, y, options, rect, text, advances)) return false;
    // The log keeps the caller's own input: the CP932 text, the unshifted point, the advances as
    // given and all option bits, not the converted values in the record.
    GdiCall call = NewCall(CallOp::ExtTextOut);
    call.points.push_back(Point{x, y});
    if (rect != nullptr) {
        call.rect = *rect;
        call.hasRect = true;
    }
    call.text = text;
    if (advances) call.advances = *advances;
    call.flags = options;
    Record(std::move(call));
    return true;
}

// Splits the text into lines, places each one and writes them through WriteText, but logs a single
// call. Returns the height of all lines, or 0 when the context is closed, rect is null or a line
// fails.
int MetafileDC::DrawText(const std::string& text, Rect* rect, unsigned format) {
    if (!m_open || rect == nullptr) return 0;
    std::string shown = (format & DT_NOPREFIX) ? text : StripPrefix(text);
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(shown);
    } else {
        size_t start = 0;
        // Runs one step past the end to close the last line. "a\r\nb" gives "a" and "b", a final
        // newline adds an empty line, and empty text still counts as one line of height.
        for (size_t i = 0; i <= shown.size(); ++i) {
            if (i == shown.size() || shown[i] == '\n') {
                std::string line = shown.substr(start, i - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                start = i + 1;
            }
        }
    }
    TextMetric tm = FixedTextMetric(m_state.font);
    int height = tm.tmHeight * static_cast<int>(lines.size());
    // Measuring only: right and bottom of the caller's rectangle are overwritten, and the return
    // comes before anything is emitted or logged.
    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, TextExtent(m_state.font, line).cx);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int32_t y = rect->top;
    // Vertical placement applies to single-line text only; several lines start at the top. In a
    // rectangle 40 high, a line of 16 is centred at top + 12.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            y = rect->top + (rect->Height() - tm.tmHeight) / 2;
        } else if (format & DT_BOTTOM) {
            y = rect->bottom - tm.tmHeight;
        }
    }
    // DrawText places its lines from the top left whatever the alignment.
    unsigned savedAlign = m_state.textAlign;
    // Set directly and not through SetTextAlign, which would log a call the caller never made.
    // WriteText reads this value for placement and emits the matching record.
    m_state.textAlign = TA_LEFT | TA_TOP;
    unsigned options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    Point first{rect->left, y};
    bool ok = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        int32_t cx = TextExtent(m_state.font, lines[i]).cx;
        int32_t x = rect->left;
        if (format & DT_CENTER) {
            x = (rect->left + rect->right - cx) / 2;
        } else if (format & DT_RIGHT) {
            x = rect->right - cx;
        }
        if (i == 0) first = Point{x, y};
        // WriteText stands first in the expression so that the remaining lines are still written
        // after one has failed.
        ok = WriteText(x, y, options, rect, lines[i], nullptr) && ok;
        y += tm.tmHeight;
    }
    // Restored before Record, so the logged state shows the caller's alignment. The file may still
    // hold the temporary one, but m_emittedAlign remembers that and the next text record brings it
    // up to date.
    m_state.textAlign = savedAlign;
    if (!ok) return 0;
    GdiCall call = NewCall(CallOp::DrawText);
    call.points.push_back(first);
    call.rect = *rect;
    call.hasRect = true;
    call.text = text;
    call.flags = format;
    Record(std::move(call));
    return height;
}

// Uses the final size, record count, handle count and bounds, so it must run after the last record
// has been emitted. It writes its own type and size, because Emit would append it to m_body and
// not put it in front.
std::vector<uint8_t> MetafileDC::HeaderRecord() const {
    Bytes b;
    uint32_t descBytes = static_cast<uint32_t>((m_description.size() * 2 + 3) / 4 * 4);
    uint32_t size = emf::kHeaderSize + descBytes;
    b.U32(emf::EMR_HEADER);
    b.U32(size);
    Rect bounds = m_bounds;
    b.RectL(bounds);
    Rect frame = m_frame;
    // A derived frame follows the drawn bounds, converted to hundredths of a millimetre. If
    // nothing was drawn it becomes an empty rectangle too, not a single point.
    if (!m_hasFrame) {
        if (bounds.right < bounds.left) {
            frame = Rect{0, 0, -1, -1};
        } else {
            frame = Rect{ToFrameX(bounds.left), ToFrameY(bounds.top), ToFrameX(bounds.right),
                         ToFrameY(bounds.bottom)};
        }
    }
    b.RectL(frame);
    b.U32(emf::kSignature);
    b.U32(emf::kVersion);
    b.U32(static_cast<uint32_t>(size + m_body.size()));
    // m_records counts only what Emit added, so one is added for the header itself. The handle
    // count is likewise the highest index plus one, to include entry 0.
    b.U32(m_records + 1);
    b.U16(static_cast<uint16_t>(m_maxHandle + 1));
    b.U16(0);
    b.U32(static_cast<uint32_t>(m_description.size()));
    b.U32(m_description.empty() ? 0 : emf::kHeaderSize);
    b.U32(0);  // palette entries
    b.I32(kDeviceWidth);
    b.I32(kDeviceHeight);
    // Whole millimetres, rounded to the nearest: 508000 gives 508 and 285750 gives 286. The exact
    // micrometre values follow further down.
    b.I32((kDeviceWidthMicrons + 500) / 1000);
    b.I32((kDeviceHeightMicrons + 500) / 1000);
    b.U32(0);  // pixel format size
    b.U32(0);  // pixel format offset
    b.U32(0);  // no OpenGL records
    b.I32(kDeviceWidthMicrons);
    b.I32(kDeviceHeightMicrons);
    b.Utf16(m_description, m_description.size());
    b.Pad4();
    return b.data();
}

// Shared end of Close and CloseEnhMetaFile. The context ends up closed even when writing fails,
// and a second call returns false. The entries in m_calls are kept, while the record bytes are
// released.
bool MetafileDC::Finish(std::vector<uint8_t>* bits) {
    if (!m_open) return false;
    Bytes eof;
    eof.U32(0);   // palette entries
    // The offset where a palette would begin: the 8-byte prefix and the two fields before it. With
    // the last field, the record comes to 20 bytes.
    eof.U32(16);  // palette offset
    eof.U32(20);  // size of this record, read backwards by players
    Emit(emf::EMR_EOF, eof.data());
    std::vector<uint8_t> header = HeaderRecord();
    bool ok = true;
    if (m_file != nullptr) {
        ok = std::fwrite(header.data(), 1, header.size(), m_file) == header.size();
        ok = ok && std::fwrite(m_body.data(), 1, m_body.size(), m_file) == m_body.size();
        // fclose stands on the left so that it runs even after a failed write. Its result counts
        // as well, because buffered data may only reach the file at this point.
        ok = (std::fclose(m_file) == 0) && ok;
        m_file = nullptr;
    }
    if (bits != nullptr) {
        *bits = std::move(header);
        bits->insert(bits->end(), m_body.begin(), m_body.end());
    }
    m_open = false;
    m_body.clear();
    m_body.shrink_to_fit();
    Detach();
    return ok;
}

bool MetafileDC::Close() {
    return Finish(nullptr);
}

// Also works for a context with a file: the file is written first and the handle is made from the
// same bytes. If that write fails, the result is null.
HENHMETAFILE MetafileDC::CloseEnhMetaFile() {
    std::vector<uint8_t> bits;
    if (!Finish(&bits)) return nullptr;
    return SetEnhMetaFileBits(static_cast<uint32_t>(bits.size()), bits.data());
}

}  // namespace platform::gdi
