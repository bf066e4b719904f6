// Form and tab-page pictures: frames, captions and the rectangles of the
// controls, drawn with the fixed metrics of the metafile device context.
#include "builder_pictures.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/metafile_dc.h"

namespace guibuilder {

using namespace platform::gdi;
using platform::com::VT_BSTR;

namespace {

// Draws a form or a tab control into an in-memory enhanced metafile and hands the finished picture
// to the caller. Both renderers make a context sized by FrameOf, set font and background mode,
// draw their own header strip, and then pass the space below it to DrawObjects. That function
// walks the object tree, adding up offsets as it goes down, and uses Frame and Label for each box
// and its text.
constexpr int kTitleHeight = 20;

// The picture's frame in 0.01 mm, one pixel wider and higher than the
// drawing so that its right and bottom edges stay inside.
Rect FrameOf(int32_t width, int32_t height) {
    auto mm = [](int32_t px) {
        // The product is taken in 64 bits, so it cannot overflow for a large pixel count; 2540 is
        // one inch in 0.01 mm.
        return static_cast<int32_t>((static_cast<int64_t>(px) * 2540 + 48) / kLogPixels);
    };
    return Rect{0, 0, mm(width + 1), mm(height + 1)};
}
constexpr int kHeaderHeight = 20;

std::string Caption(const Props& props) {
    auto it = props.find(-518);
    // The type is tested before bstrVal is read, since another type would hold a different union
    // member. Callers see a missing caption and a non-text one alike, as empty.
    if (it == props.end() || it->second.vt != VT_BSTR) return {};
    return platform::com::Cp932FromBstr(it->second.bstrVal);
}

void Frame(MetafileDC& dc, int32_t left, int32_t top, int32_t width, int32_t height) {
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    Point box[] = {
        {left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}, {left, top}};
    dc.Polyline(box, 5);
}

void Label(MetafileDC& dc, const std::string& text, Rect rect, unsigned format) {
    if (text.empty()) return;
    dc.DrawText(text, &rect, format | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// Controls and foreign controls with their children; other objects have no
// place on the picture.
void DrawObjects(MetafileDC& dc, const std::vector<HlvObject>& objects, int32_t dx, int32_t dy) {
    for (const HlvObject& o : objects) {
        if (o.kind != HlvObject::Kind::Control && o.kind != HlvObject::Kind::Foreign) continue;
        // Positions are relative to the parent: with an origin of (0, 20), a control at (10, 10)
        // is drawn at (10, 30), and its child at (5, 5) at (15, 35).
        int32_t left = dx + o.rect.left, top = dy + o.rect.top;
        Frame(dc, left, top, o.rect.width, o.rect.height);
        std::string text = Caption(o.props);
        Label(dc, text.empty() ? o.name : text, Rect{left + 2, top + 2, left + o.rect.width - 2, top + 18},
              DT_LEFT);
        DrawObjects(dc, o.children, left, top);
    }
}

}  // namespace

HENHMETAFILE RenderForm(const HlvForm& form) {
    Rect frame = FrameOf(form.width, form.height);
    auto dc = MetafileDC::CreateInMemory(&frame);
    Font font;
    font.CreatePointFont(90, "Noto Sans CJK JP");
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    Brush title(Rgb(200, 208, 224));
    dc->FillRect(Rect{0, 0, form.width, kTitleHeight}, &title);
    Frame(*dc, 0, 0, form.width, form.height);
    dc->MoveTo(0, kTitleHeight);
    dc->LineTo(form.width, kTitleHeight);
    Label(*dc, Caption(form.props), Rect{4, 2, form.width - 4, kTitleHeight - 2}, DT_LEFT);
    DrawObjects(*dc, form.objects, 0, kTitleHeight);
    // The font is declared after the context and so destroyed before it; it must be deselected
    // first.
    dc->SelectStockObject(SYSTEM_FONT);
    return dc->CloseEnhMetaFile();
}

HENHMETAFILE RenderTabPage(const HlvObject& tab) {
    // A page needs at least one pixel below the header, hence a minimum height of 21.
    int32_t width = std::max(tab.rect.width, 1), height = std::max(tab.rect.height, kHeaderHeight + 1);
    Rect frame = FrameOf(width, height);
    auto dc = MetafileDC::CreateInMemory(&frame);
    Font font;
    font.CreatePointFont(90, "Noto Sans CJK JP");
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    Brush selected(Rgb(255, 255, 255)), other(Rgb(224, 224, 224));
    int32_t x = 0;
    for (size_t i = 0; i < tab.pages.size(); ++i) {
        Size extent;
        dc->GetTextExtentPoint32(tab.pages[i], &extent);
        int32_t w = extent.cx + 12;
        // currentPage counts from 1, the index from 0.
        bool current = static_cast<int32_t>(i + 1) == tab.currentPage;
        dc->FillRect(Rect{x, 0, x + w, kHeaderHeight}, current ? &selected : &other);
        Frame(*dc, x, 0, w, kHeaderHeight);
        Label(*dc, tab.pages[i], Rect{x + 6, 2, x + w - 6, kHeaderHeight - 2}, DT_LEFT);
        x += w;
    }
    Frame(*dc, 0, kHeaderHeight, width, height - kHeaderHeight);
    DrawObjects(*dc, tab.children, 0, kHeaderHeight);
    dc->SelectStockObject(SYSTEM_FONT);
    return dc->CloseEnhMetaFile();
}

}  // namespace guibuilder
