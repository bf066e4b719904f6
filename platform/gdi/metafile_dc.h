// The enhanced-metafile device context: records drawing calls as EMF records
// into a file, and keeps every call in a list that tests can inspect.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/enh_metafile.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

enum class CallOp {
    SelectObject,
    DeleteObject,
    SetBkMode,
    SetBkColor,
    SetTextColor,
    SetTextAlign,
    MoveTo,
    LineTo,
    Polyline,
    Polygon,
    Arc,
    FillRect,
    DrawText,
    ExtTextOut,
};

// State of the device context when a call was made.
struct DcState {
    LogPen pen;
    LogBrush brush;
    LogFont font;
    int bkMode = OPAQUE;
    ColorRef textColor = 0;
    ColorRef bkColor = Rgb(255, 255, 255);
    unsigned textAlign = TA_LEFT | TA_TOP;
    Point current;
};

// One drawing call as the caller made it. points holds the coordinates of
// lines, polylines and the arc's start and end; rect the fill, arc box, text
// rectangle or clip; text the CP932 text; flags the DrawText format or the
// ExtTextOut options; value the mode, colour or alignment set, or for a
// selection the object type. For DrawText, points[0] is where the line of
// text was placed.
struct GdiCall {
    CallOp op = CallOp::SelectObject;
    std::vector<Point> points;
    Rect rect;
    bool hasRect = false;
    std::string text;
    std::vector<int32_t> advances;  // ExtTextOut: the caller's, one per character
    unsigned flags = 0;
    uint32_t value = 0;
    DcState state;  // after a selection: the new state
};

class MetafileDC {
public:
    // Creates the metafile file at once (like CreateEnhMetaFile). frame is in
    // 0.01 mm; without one the frame follows what is drawn. description is
    // CP932; an empty one writes none. Null when the file cannot be created.
    static std::unique_ptr<MetafileDC> Create(const std::string& path, const Rect* frame = nullptr,
                                              const std::string& description = {});
    // A metafile kept in memory (CreateEnhMetaFile without a file name);
    // CloseEnhMetaFile hands it out.
    static std::unique_ptr<MetafileDC> CreateInMemory(const Rect* frame = nullptr,
                                                      const std::string& description = {});
    ~MetafileDC();
    MetafileDC(const MetafileDC&) = delete;
    MetafileDC& operator=(const MetafileDC&) = delete;

    // Selects a created object; answers the previously selected object of
    // its type, or null (and changes nothing) when it cannot be selected.
    GdiObject* SelectObject(GdiObject* object);
    GdiObject* SelectStockObject(int index) { return SelectObject(GdiObject::GetStockObject(index)); }
    // Deletes an object, recording the deletion when this context recorded
    // its creation. Fails for a stock object or one selected here.
    bool DeleteObject(GdiObject* object);

    int SetBkMode(int mode);  // previous mode, 0 on failure
    ColorRef SetBkColor(ColorRef color);
    ColorRef SetTextColor(ColorRef color);
    unsigned SetTextAlign(unsigned align);
    int GetBkMode() const { return m_state.bkMode; }

    bool MoveTo(int32_t x, int32_t y, Point* previous = nullptr);
    bool LineTo(int32_t x, int32_t y);
    bool Polyline(const Point* points, int count);
    bool Polygon(const Point* points, int count);
    // Counter-clockwise arc of the ellipse inscribed in the box, from the
    // ray towards the start point to the ray towards the end point.
    bool Arc(const Rect& box, Point start, Point end);
    // Fills left..right-1, top..bottom-1 with the brush; the selections of
    // the context stay as they were.
    bool FillRect(const Rect& rect, const Brush* brush);

    // One line or lines of text placed in the rectangle by the format;
    // answers the height of the text, 0 on failure. With DT_CALCRECT only
    // measures, widening or narrowing rect.
    int DrawText(const std::string& text, Rect* rect, unsigned format);
    // advances, when given, holds the distance from each character's origin
    // to the next one's, one entry per CP932 character, in place of the
    // font's advances (the lpDx of ExtTextOut); false when it holds another
    // number of entries.
    bool ExtTextOut(int32_t x, int32_t y, unsigned options, const Rect* rect, const std::string& text,
                    const std::vector<int32_t>* advances = nullptr);
    bool GetTextExtentPoint32(const std::string& text, Size* size) const;
    bool GetTextMetrics(TextMetric* metric) const;
    const LogFont& GetCurrentLogFont() const { return m_state.font; }

    // Writes the end record, fixes the header and closes the file; the
    // context takes no more calls. False when the file cannot be written.
    bool Close();
    // Closes like Close and answers a handle over the finished metafile (the
    // caller deletes it); null when the file cannot be written.
    HENHMETAFILE CloseEnhMetaFile();
    bool IsOpen() const { return m_open; }

    const std::string& GetPath() const { return m_path; }
    const std::vector<GdiCall>& GetCalls() const { return m_calls; }
    // Bounds of everything drawn so far, inclusive, in device units; empty
    // (right < left) while nothing is drawn.
    Rect GetBounds() const { return m_bounds; }

private:
    friend class GdiObject;
    MetafileDC() = default;
    // An object that this context recorded is deleted or re-created.
    void ObjectGone(GdiObject* object);
    bool IsSelected(const GdiObject* object) const;
    void Detach();
    void Record(GdiCall call);
    void Emit(uint32_t type, const std::vector<uint8_t>& body);
    // A state record of one 32-bit value, and its call.
    void WriteState(uint32_t type, CallOp op, uint32_t value);
    void EmitTextAlign();
    uint32_t HandleFor(GdiObject* object);
    void AddBounds(const Rect& inclusive);
    void AddLineBounds(Point a, Point b);
    bool WritePoly(uint32_t type, CallOp op, const Point* points, int count);
    bool WriteText(int32_t x, int32_t y, unsigned options, const Rect* rect, const std::string& text,
                   const std::vector<int32_t>* advances);
    std::vector<uint8_t> HeaderRecord() const;
    // Ends the records and answers the whole metafile; the file, when there
    // is one, is written and closed.
    bool Finish(std::vector<uint8_t>* bits);

    std::string m_path;
    std::FILE* m_file = nullptr;
    bool m_open = false;
    bool m_failed = false;
    bool m_hasFrame = false;
    Rect m_frame;
    std::u16string m_description;
    std::vector<uint8_t> m_body;  // records after the header
    uint32_t m_records = 0;
    uint32_t m_maxHandle = 0;
    std::map<GdiObject*, uint32_t> m_handles;  // recorded object -> handle index
    std::vector<bool> m_usedHandles;
    GdiObject* m_pen = nullptr;
    GdiObject* m_brush = nullptr;
    GdiObject* m_font = nullptr;
    DcState m_state;
    // The text alignment the file's reader has: text is placed on its
    // baseline, so that any face draws it where the fixed metrics put it.
    unsigned m_emittedAlign = TA_LEFT | TA_TOP;
    Rect m_bounds{0, 0, -1, -1};
    std::vector<GdiCall> m_calls;
};

}  // namespace platform::gdi
