// The converter's C entry: an uncompressed BMP file in, a JPEG file out.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// jpeglib needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "outside/qvjpegconv/include/qvjpegconv.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"

namespace {

// Loads the whole bitmap into memory, checks its header and size, then hands libjpeg one RGB line
// at a time, top line first. Header fields are read by byte offset, and a field that would run
// past the end of the data reads as 0. The output is opened only after the header and size checks
// pass, so a refused bitmap leaves an existing file at the output path untouched.
uint32_t U32(const std::string& b, size_t off) {
    uint32_t v = 0;
    if (off + 4 <= b.size()) std::memcpy(&v, b.data() + off, 4);
    return v;
}
uint16_t U16(const std::string& b, size_t off) {
    uint16_t v = 0;
    if (off + 2 <= b.size()) std::memcpy(&v, b.data() + off, 2);
    return v;
}

}  // namespace

extern "C" int QvJpegConvBitmapToJpeg(const char* bmpPath, const char* jpegPath) {
    if (bmpPath == nullptr || jpegPath == nullptr) return 0;
    std::ifstream in(platform::fs::NativePath(bmpPath), std::ios::binary);
    if (!in) return 0;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string b = s.str();
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed offsets read
    // below all lie inside the data.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return 0;
    const uint32_t offBits = U32(b, 10);
    const int32_t width = static_cast<int32_t>(U32(b, 18));
    int32_t height = static_cast<int32_t>(U32(b, 22));
    const uint16_t bpp = U16(b, 28);
    const uint32_t compression = U32(b, 30);
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500) return 0;
    if ((bpp != 24 && bpp != 32) || (compression != 0 && !(compression == 3 && bpp == 32))) return 0;
    // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits gives (15 + 3) / 4 * 4 = 16.
    const size_t row = (static_cast<size_t>(width) * (bpp / 8) + 3) / 4 * 4;
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (offBits > b.size() || row * height > b.size() - offBits) return 0;

    std::FILE* out = platform::fs::OpenOutputStream(jpegPath);
    if (out == nullptr) return 0;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; they also reset quality and
    // density, so those follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = cinfo.Y_density = 96;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> line(static_cast<size_t>(width) * 3);
    for (int32_t y = 0; y < height; ++y) {
        const int32_t srcRow = topDown ? y : height - 1 - y;
        const unsigned char* src =
            reinterpret_cast<const unsigned char*>(b.data()) + offBits + row * static_cast<size_t>(srcRow);
        for (int32_t x = 0; x < width; ++x) {
            const unsigned char* px = src + static_cast<size_t>(x) * (bpp / 8);
            // BMP pixels are blue, green, red; the fourth byte of a 32-bit pixel is dropped.
            line[3 * x] = px[2];
            line[3 * x + 1] = px[1];
            line[3 * x + 2] = px[0];
        }
        JSAMPROW rows[1] = {line.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Finishing writes the remaining data through out, so it must come before fclose, whose own
    // failure also makes the result 0.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0 ? 1 : 0;
}
