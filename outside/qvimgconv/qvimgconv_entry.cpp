// The converter's C entry: EMF file in, 24-bit BMP file out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outside/qvimgconv/emf_player.h"
#include "outside/qvimgconv/include/qvimgconv.h"
#include "platform/fs/input.h"

namespace {

// Stores x low byte first whatever the host's byte order, so 54 becomes 36 00 00 00 in hex. The
// caller must have sized v to hold at + 4 bytes; nothing grows here.
void Put32(std::vector<unsigned char>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}

// Builds the whole file in memory, then writes it in one call. The flush comes first because cairo
// may still hold drawing that has not reached the pixel memory.
bool WriteBmp(const char* path, cairo_surface_t* surface, const outside::qvimgconv::CairoLibrary& lib) {
    lib.cairo_surface_flush(surface);
    const int w = lib.cairo_image_surface_get_width(surface), h = lib.cairo_image_surface_get_height(surface);
    const int stride = lib.cairo_image_surface_get_stride(surface);
    const unsigned char* data = lib.cairo_image_surface_get_data(surface);
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16. The
    // padding stays zero from the vector's fill.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + row * h, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, 54);
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<uint32_t>(w));
    Put32(file, 22, static_cast<uint32_t>(h));
    file[26] = 1;
    file[28] = 24;
    Put32(file, 34, static_cast<uint32_t>(row * h));
    Put32(file, 38, 3780);  // 96 dpi
    Put32(file, 42, 3780);
    for (int y = 0; y < h; ++y) {
        // Cairo's stride is in bytes and need not match the BMP row, so each source row is located
        // separately. A pixel is one native 32-bit word with blue lowest, hence the shifts.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        unsigned char* dst = file.data() + 54 + row * (h - 1 - y);  // bottom-up
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = static_cast<unsigned char>(src[x]);
            dst[3 * x + 1] = static_cast<unsigned char>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<unsigned char>(src[x] >> 16);
        }
    }
    std::FILE* f = platform::fs::OpenOutputStream(path);
    if (f == nullptr) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // The close runs even after a short write, and its result counts because buffered data may
    // fail only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int QvImgConvEmfToBitmap(const char* emfPath, const char* bmpPath, const int32_t* params,
                                    int32_t* detail) {
    auto fail = [&](int code) {
        if (detail != nullptr) *detail = code;
        return 0;
    };
    if (emfPath == nullptr || bmpPath == nullptr || params == nullptr) return fail(QVIMGCONV_BADARG);
    const outside::qvimgconv::CairoLibrary* drawing = outside::qvimgconv::Cairo();
    if (drawing == nullptr) return fail(QVIMGCONV_DRAW);
    const outside::qvimgconv::CairoLibrary& lib = *drawing;
    outside::qvimgconv::EmfPicture picture;
    int rc = outside::qvimgconv::LoadEmf(emfPath, &picture);
    if (rc != QVIMGCONV_OK) return fail(rc);
    // The bitmap shows the picture's frame, from its top left corner.
    const int32_t* frame = picture.frame;
    const double left = frame[0], top = frame[1];
    // Both edges are inclusive, so 0 to 400 is 401 wide; an empty frame of 0 to -1 becomes 1,
    // which keeps the divisions below valid.
    const double pw = std::max(1.0, frame[2] - left + 1), ph = std::max(1.0, frame[3] - top + 1);
    // The sizes are the largest the picture may take: a larger picture is
    // shrunk to fit them, a smaller one keeps its own size.
    double sx = params[0] > 0 ? params[0] / pw : 1.0, sy = params[1] > 0 ? params[1] / ph : 1.0;
    // One factor serves both axes: 401 x 201 into 200 x 200 gives min(0.499, 0.995, 1), hence 200
    // x 100.
    const double scale = std::min({sx, sy, 1.0});
    // Checked before the surface exists, this also keeps the file size within BMP's 32-bit fields.
    if (pw * scale > 20000 || ph * scale > 20000) return fail(QVIMGCONV_DRAW);
    const int w = std::max(1, static_cast<int>(std::lround(pw * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(ph * scale)));
    cairo_surface_t* surface = lib.cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // A failed surface puts the context into an error state, which the status check after playing
    // picks up.
    cairo_t* cr = lib.cairo_create(surface);
    lib.cairo_set_source_rgb(cr, 1, 1, 1);
    lib.cairo_paint(cr);
    // Cairo applies the later transform first: with left 100 and scale 0.5, x = 102 moves to 2,
    // then shrinks to 1.
    lib.cairo_scale(cr, scale, scale);
    lib.cairo_translate(cr, -left, -top);
    bool played =
        outside::qvimgconv::PlayEmf(picture, cr, lib) && lib.cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    lib.cairo_destroy(cr);
    // A failed drawing never opens the output path. The surface is released before either failure
    // returns.
    bool written = played && WriteBmp(bmpPath, surface, lib);
    lib.cairo_surface_destroy(surface);
    if (!played) return fail(QVIMGCONV_DRAW);
    if (!written) return fail(QVIMGCONV_WRITE);
    if (detail != nullptr) *detail = QVIMGCONV_OK;
    return 1;
}
