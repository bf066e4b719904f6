/* Comment-file library: the comment texts of COBOL elements, read from the
   comment files (.cai) that the comment scanner writes. */
#ifndef QVCMTAPI_H
#define QVCMTAPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Working and error record, 19 32-bit words; the caller zeroes it before a
   read and passes the same record to every call of that read. */
typedef struct tagKTAERRORINFO {
    int32_t nState; /* the library's own: set while a file is open */
    int32_t nReserved;
    int32_t nCode;   /* error code (KTACAI_ERR_...), 0 when none */
    int32_t nDetail; /* errno of a failed open, else 0 */
    int32_t nWork[15];
} KTAERRORINFO;

/* One read. For KTAGetCommentText ppText points to three text cells, filled
   with the pre-comment, the line comment and the post-comment (null for
   none); for KTAGetAllCommentText to one cell. The texts stay valid until
   KTADeleteCAIInterface(KTACAI_DELETE, request). */
typedef struct tagKTACAIREQUEST {
    const char* pszFileName; /* path of the comment file (CP932) */
    int32_t nReserved1;      /* 0 */
    int32_t nCommentKind;    /* what the element is; 0 for the whole file */
    int32_t nLine;           /* the element's line in the source (from 1) */
    int32_t nReserved2;      /* 0 */
    int32_t nFlags;          /* KTACAI_PRECOMMENT | KTACAI_POSTCOMMENT, or KTACAI_LINECOMMENT */
    char** ppText;
} KTACAIREQUEST;

#define KTACAI_PRECOMMENT 1
#define KTACAI_POSTCOMMENT 2
#define KTACAI_LINECOMMENT 4
#define KTACAI_DELETE 35
/* Comment kind of a copy library as a whole. */
#define KTACAI_KIND_COPY 33

#define KTACAI_ERR_ARGUMENT 1 /* a null record, request or path */
#define KTACAI_ERR_OPEN 2     /* the file cannot be opened or read */
#define KTACAI_ERR_FORMAT 3   /* not a comment file */
#define KTACAI_ERR_MEMORY 4
#define KTACAI_ERR_STATE 5 /* no file open for this record */

/* Checks that the file is a comment file and marks the record open.
   Nonzero on success. */
int KTAOpenCAIFile(KTAERRORINFO* info, KTACAIREQUEST* request);
/* Fills the three text cells of the request (Attribution below). Nonzero on
   success. */
int KTAGetCommentText(KTAERRORINFO* info, KTACAIREQUEST* request);
/* 0 when no file was open; 1 when texts were handed out (to be released
   with KTADeleteCAIInterface); 2 when there is nothing to release. */
int KTACloseCAIFile(KTAERRORINFO* info, KTACAIREQUEST* request);
/* Kind 35 releases the texts of the request and nulls its cells (one cell
   when the comment kind is 0, else three). 1 on success, 0 otherwise. */
int KTADeleteCAIInterface(int kind, KTACAIREQUEST* request);
/* Opens, reads and closes in one call: every comment text of the file in
   line order, each ended by CR LF, into the request's one cell. 1 on
   success. */
int KTAGetAllCommentText(KTAERRORINFO* info, KTACAIREQUEST* request);

typedef int (*KTAGetAllCommentTextProc)(KTAERRORINFO*, KTACAIREQUEST*);
typedef int (*KTADeleteCAIInterfaceProc)(int, KTACAIREQUEST*);

/* Attribution. A comment block is a run of comment lines on consecutive
   lines, ended by a blank line, a line of code or a structural mark; each
   line of a text ends with CR LF.
   - Pre-comment: the block directly above the element's line. Above the
     head of a program, class, method, factory or object, an IDENTIFICATION
     DIVISION header directly above is passed over, so that a block above
     the division header belongs to the unit.
   - Line comment: the inline comment written on the element's line.
   - Post-comment: the block directly below the element's line; below a
     head (or an IDENTIFICATION DIVISION header), every comment line up to
     the next structural mark, blank lines left out.
   - Comment kind 33 (a copy library as a whole): the block that opens the
     file, as the pre-comment, whatever the line. */

#ifdef __cplusplus
}
#endif

#endif
