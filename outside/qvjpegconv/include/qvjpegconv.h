/* Picture converter: writes a bitmap (BMP) file as a JPEG file. Its one
   entry is the one bound by ordinal 1. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Ordinal 1. Reads an uncompressed 24- or 32-bit BMP file and writes it as
   a JPEG file; non-zero on success. */
int QvJpegConvBitmapToJpeg(const char* bmpPath, const char* jpegPath);

#ifdef __cplusplus
}
#endif
