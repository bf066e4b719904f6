/* Character code conversion runtime of the maker's products: converters
 * between the maker's kanji code (KXC), EUC, Shift-JIS, JIS, UCS-2 and UTF-8,
 * opened by code-set name. Loaded by name (KCICONV.DLL); entries are C. */
#ifndef KCICONV_H
#define KCICONV_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Code-set names accepted by iconv_open. */
#define KCICONV_KXC_KANA "kxckana"   /* KXC with the kana EBCDIC */
#define KCICONV_KXC_ASCII "kxcascii" /* KXC with the Latin EBCDIC */
#define KCICONV_EUC "U90"            /* EUC, full form (0x8E kana, 0x8F supplementary set) */
#define KCICONV_S90 "S90"            /* the maker's second EUC form; same chart as U90 here */
#define KCICONV_SJIS "sjis"
#define KCICONV_UCS2 "UCS2"     /* big-endian */
#define KCICONV_UCS2LE "UCS2LE" /* little-endian */
#define KCICONV_UTF8 "UTF8"
#define KCICONV_JIS8 "jiskana8" /* JIS with escape sequences, 8-bit kana; a target only */

/* Error numbers told by iconv_error. */
#define KCICONV_E2BIG 7    /* the output area is full */
#define KCICONV_EBADF 9    /* not an open converter */
#define KCICONV_ENOMEM 12  /* memory is short */
#define KCICONV_EINVAL 22  /* the input ends inside a character, or a bad argument */
#define KCICONV_EILSEQ 42  /* an invalid byte or pair in the input */
#define KCICONV_ENOCONV 50 /* a character without a form in the target, no substitution set */
#define KCICONV_ENOTSUP 95 /* unknown code-set name or pair */

/* Option block (160 bytes) handed over with iconv_ext. Only these offsets are read. */
#define KCICONV_OPT_SIZE 160
#define KCICONV_OPT_HALF_SUBST 44 /* 1 byte: substitute for a single-byte character */
#define KCICONV_OPT_SUBST_MODE 52 /* int32: 5 = substitute, anything else = fail with ENOCONV */
#define KCICONV_OPT_KXC_SKIP 56   /* int32: 2 = drop the KXC codes 0x30C0 and 0x30C1; else they fail */
#define KCICONV_OPT_FULL_SUBST 61 /* 2 bytes: substitute for a double-byte character (target code) */
#define KCICONV_SUBST_ON 5
#define KCICONV_SKIP_3XC0 2

typedef struct kciconv_converter* kciconv_t;
#define KCICONV_INVALID ((kciconv_t)(intptr_t)-1)

/* A converter from fromcode to tocode, or KCICONV_INVALID (ENOTSUP, ENOMEM). */
kciconv_t iconv_open(const char* tocode, const char* fromcode);
/* Copies the options of the block (at least KCICONV_OPT_SIZE bytes); 0, or -1. */
int iconv_ext(kciconv_t cd, const void* optionBlock);
/* Converts as much of the input as fits. Returns the number of characters
 * replaced by a substitute, or -1 with the reason in iconv_error; in and out
 * then stand at the character that failed. With in or *in null the shift
 * state is closed into the output (when out is given) and reset. */
long iconv(kciconv_t cd, char** in, size_t* inleft, char** out, size_t* outleft);
/* Error number of the calling thread's last failed call. */
int iconv_error(void);
/* 0, or -1 for a handle that is not open. */
int iconv_close(kciconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
