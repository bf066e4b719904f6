// The input-output relation figure of a program or class: the program box
// with the files it reads above, those it writes below and those it uses
// both ways at its side, as flowchart symbols with arrows, in an EMF file.
#pragma once

#include <string>

#include "docdata/progspec/CQVXFileData.h"
#include "docdata/progspec/QVXProgList.h"
#include "platform/gdi/gdi_types.h"

namespace platform::gdi {
class Font;
class MetafileDC;
}  // namespace platform::gdi

class CQVXDrawRelFig {
public:
    using Files = QVXObjectList<CQVXFileData>;

    CQVXDrawRelFig(const char* metaFileName, const char* progName, Files* files, platform::gdi::Font* font);
    CQVXDrawRelFig(const CQVXDrawRelFig& other) = default;
    CQVXDrawRelFig& operator=(const CQVXDrawRelFig& other) = default;
    ~CQVXDrawRelFig() = default;

    // Draws the whole figure into a new file at MetaFileName; 0 when the
    // file cannot be created or written.
    int DrawFigure();

    // Symbols, drawn with the current pen into the rectangle.
    static void CrtPRGFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Rect* r);
    static void CrtCARDFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Rect* r);
    static void CrtDASDFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Rect* r, int fileType);
    static void CrtDISPFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Rect* r);
    static void CrtFPDFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Rect* r);
    static void CrtLPFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Rect* r);
    static void CrtMTFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Rect* r);
    // A line with its arrowhead at to.
    static void CrtAROFgr(platform::gdi::MetafileDC* dc, const platform::gdi::Point* from,
                          const platform::gdi::Point* to);

    // Program box, box size and gaps of the figure.
    static constexpr platform::gdi::Rect kProgramBox{100, 100, 200, 150};
    static constexpr int kBoxGap = 30;
    static constexpr int kRowGap = 10;
    static constexpr int kFrameMargin = 2;

private:
    std::string MetaFileName;
    std::string ProgName;
    Files* FileList = nullptr;
    platform::gdi::Font* Font = nullptr;
};
