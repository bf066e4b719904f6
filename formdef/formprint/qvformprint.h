/* Form print forwarding library (qvformprint): five C entries, loaded by name,
 * that drive the form print runtime kcprint for the form documents. */
#ifndef QVFORMPRINT_H
#define QVFORMPRINT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One item group of a print form, in the caller's list; handed whole to the
 * runtime, which reads its name first, so the two texts stay in front. */
struct tagITEMGRPNM {
    char groupName[7];         /* up to 6 characters, NUL-terminated */
    char groupComment[61];     /* descriptive name, NUL-terminated */
    unsigned char lineFlag;    /* 1: lineNumber applies to a plain group */
    unsigned char groupKind;   /* 0 plain, 1 heading, 2 control heading, 3 detail,
                                  4 control footing, 5 footing, 0xFF unrecognised */
    unsigned short groupLine;  /* line of a control heading or detail group (0 = none) */
    unsigned short groupStep;  /* following line of a control heading group */
    unsigned char lineMode;    /* for the runtime only */
    unsigned short lineNumber; /* first line number (0 = none) */
    unsigned char stepMode;    /* for the runtime only */
    unsigned short stepLines;  /* second line number */
    struct tagITEMGRPNM* next;
};

/* A job on the environment file; print flag non-zero for print forms.
 * 0 when no job was opened. */
uint32_t PsOpen(char* pszPath, int nFlag);
/* 1 when the runtime took the form name and record size, else 0. */
int PsSetFormatsize(uint32_t hPrint, char* pszName, int nSize);
/* Writes a record under its name; the runtime's return code goes to *pCode.
 * 1 when it is "00". */
int PsWrite(uint32_t hPrint, char* pszName, void* pData, uint16_t* pCode);
/* Writes one item group's partition (none for a kind outside 0 to 5); the
 * return code goes to *pCode. 1 when it is "00". */
int PsWrite_Part(uint32_t hPrint, struct tagITEMGRPNM* pGroup, void* pData, uint16_t* pCode);
/* Ends the job; the runtime's result. */
int PsClose(uint32_t hPrint);

#ifdef __cplusplus
}
#endif

#endif
