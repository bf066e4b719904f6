// Plays the records of an EMF file onto a cairo context.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "outside/qvimgconv/cairo_library.h"

namespace outside::qvimgconv {

struct EmfPicture {
    std::string bytes;
    int32_t bounds[4] = {0, 0, -1, -1};  // inclusive, device units
    // The picture's frame in device units, inclusive: what a bitmap of the
    // picture shows. The header's frame when it has one, else the bounds.
    int32_t frame[4] = {0, 0, -1, -1};
};

// Reads and checks the file: header signature, record sizes and counts.
// Returns 0 or a QVIMGCONV_ detail code.
int LoadEmf(const std::string& path, EmfPicture* picture);

// Draws every record through lib; the context maps device units already.
bool PlayEmf(const EmfPicture& picture, cairo_t* cr, const CairoLibrary& lib);

}  // namespace outside::qvimgconv
