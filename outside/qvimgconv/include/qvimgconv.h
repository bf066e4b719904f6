/* Picture converter: plays an EMF picture onto a bitmap (BMP) file. Its one
   entry is the one bound by ordinal 1. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Detail codes of a failed conversion. */
enum {
    QVIMGCONV_OK = 0,
    QVIMGCONV_BADARG = 1,  /* a path or the parameter block is missing */
    QVIMGCONV_NOFILE = 2,  /* the picture cannot be read */
    QVIMGCONV_BADFILE = 3, /* the picture is not a well-formed EMF file */
    QVIMGCONV_DRAW = 4,    /* the picture could not be drawn */
    QVIMGCONV_WRITE = 5,   /* the bitmap cannot be written */
};

/* Ordinal 1. params holds seven integers: the largest width and height of
   the bitmap in pixels (the picture is scaled to fit, keeping its aspect;
   0 or less keeps its own size on that axis), then five values that are
   accepted as given and not used. Non-zero on success; on failure *detail
   (when given) receives one of the codes above. */
int QvImgConvEmfToBitmap(const char* emfPath, const char* bmpPath, const int32_t* params, int32_t* detail);

#ifdef __cplusplus
}
#endif
