/* Item-dictionary library: Japanese names of COBOL items kept in item
   dictionaries, looked up by item type and name. Every entry returns 0 on
   success and a negative QVDIC_ERR_... code otherwise. */
#ifndef QVDICTLIB_H
#define QVDICTLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What a dictionary file holds (CreateEmptyDictionary, GetDictionaryInfo). */
typedef struct tagQVXDicInfo {
    char szTitle[64]; /* CP932, zero-terminated */
    int32_t nCount;   /* entries */
    int32_t nVersion; /* format version of the file */
} QVXDICINFO;

/* How a name that the dictionary does not hold whole is split into a common
   part, which is looked up, and a variable part, which is kept as written. */
typedef struct tagQVXJpnConvRule {
    int32_t nSearchType; /* 1 the item type only, 2 also the entries common to all types */
    int32_t nCommonLen;  /* separation 0: bytes of the common part at the head */
    int32_t nSeparation; /* 0 by common length, 1 by variable length, 2 at a separator */
    int32_t nSepLen;     /* separation 1: bytes of the variable part at the tail */
    int32_t nSepChar;    /* separation 2: the separator in the low byte; the last one splits */
    int32_t bKeepSep;    /* separation 2: the separator stays in the result */
} QVXJPNCONVRULE;

#define QVDIC_OK 0
#define QVDIC_ERR_ARGUMENT (-1) /* a null or bad argument */
#define QVDIC_ERR_MEMORY (-2)
#define QVDIC_ERR_CONTEXT (-3) /* the context is not one of InitializeORL */
#define QVDIC_ERR_FOLDER (-4)  /* the library's folder cannot be told */
#define QVDIC_ERR_FILE (-5)    /* the dictionary file is missing, unreadable or no dictionary */
#define QVDIC_ERR_WRITE (-6)   /* a file cannot be written */
#define QVDIC_ERR_EXISTS (-7)  /* CreateEmptyDictionary: the file exists */
#define QVDIC_ERR_HANDLE (-8)  /* a dictionary or search handle of another context */
/* InitializeORL: the product is not usable here, because its viewer program
   "orlview" is not installed beside the library (in GetORLInstFolder). */
#define QVDIC_ERR_NOT_INSTALLED (-9)
/* FindInfo: the Japanese name was longer than the buffer and was cut at a
   character boundary; the buffer holds the cut name. */
#define QVDIC_CUT (-200)

/* Item types 1 to 24 as the callers number them; 0 marks an entry common to
   every type. */
#define QVDIC_TYPE_COMMON 0
#define QVDIC_TYPE_MAX 24

/* QVDIC_ERR_NOT_INSTALLED when the viewer is not installed beside the library. */
int InitializeORL(void** ppLibrary);
int QuitORL(void* pLibrary);
int CreateEmptyDictionary(void* pLibrary, const char* pszDictionary, QVXDICINFO* pInfo);
int DeleteDictionary(void* pLibrary, const char* pszDictionary);
int GetDictionaryInfo(void* pLibrary, const char* pszDictionary, QVXDICINFO* pInfo);
/* Writes every entry as a CSV line "type,name,Japanese name" (CP932, CR LF). */
int ExportDictionary(void* pLibrary, const char* pszDictionary, const char* pszOutput);
int LoadDictionary(void* pLibrary, const char* pszDictionary, void** ppDictionary);
int UnloadDictionary(void* pLibrary, void* pDictionary);
int FindStart(void* pLibrary, void* pDictionary, int nItemType, void** ppSearch);
int FindEnd(void* pLibrary, void* pSearch);
/* The Japanese name of the name, or an empty text when the dictionary does
   not know it (still QVDIC_OK). A null rule looks the whole name up only. */
int FindInfo(void* pLibrary, void* pSearch, QVXJPNCONVRULE* pRule, const char* pszName, char* pszResult,
             int nResultSize);
/* The folder that holds the library, with a closing "/". */
int GetORLInstFolder(char* pszBuffer, int nSize);

#ifdef __cplusplus
}
#endif

#endif
