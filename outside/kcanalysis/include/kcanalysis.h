// Public interface of the COBOL analysis library (libkcanalysis.so): the
// analysis database built from .sai files, its 73 entries and their records.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Conventions
 *
 * Every entry returns an int: nonzero on success. A failing entry fills the
 * error record; a query that finds nothing succeeds and returns null.
 * Queries take the error record first, the database handle second, their
 * own arguments, the result pointer, and the caller's context block
 * (five 32-bit words, zeroed by the caller when the database is opened)
 * last. Result lists are singly linked, owned by the library and given back
 * with KTADeleteInterface and the kind code of the list's records.
 * Records handed back to a query (a module, a program, ...) must come from
 * a result of the same open database; callers may copy them by value.
 * All texts are zero-terminated CP932 strings; a missing text is null.
 * ---------------------------------------------------------------------- */

/* Database version answered by KTAGetDBVersion. */
#define KTA_DB_VERSION 4

/* Release kinds of KTADeleteInterface (also the element kinds of
 * KTAGetCopyNameOfData and of the unit arguments). */
#define KTA_KIND_MODULE 1
#define KTA_KIND_PROGRAM 2
#define KTA_KIND_CLASS 3
#define KTA_KIND_OBJECT 4
#define KTA_KIND_METHOD 5
#define KTA_KIND_COPY 6
#define KTA_KIND_CALL 7
#define KTA_KIND_FILE 9
#define KTA_KIND_FILECLAUSE 10
#define KTA_KIND_DATAITEM 16
#define KTA_KIND_PARAMETER 17
#define KTA_KIND_COMMONDATA 18
#define KTA_KIND_LITERAL 19
#define KTA_KIND_OBJECTITEM 20
#define KTA_KIND_ASSIGN 21
#define KTA_KIND_CHARTYPE 22
#define KTA_KIND_OCCURS 23
#define KTA_KIND_NUMERIC 24
#define KTA_KIND_FILEKEY 25
#define KTA_KIND_ITEMCLAUSE 33
#define KTA_KIND_POSITION 37
#define KTA_KIND_LABEL 38
#define KTA_KIND_PROCREF 39
#define KTA_KIND_SRCDATA 40
#define KTA_KIND_SRCCALLNAME 41
#define KTA_KIND_SRCCLASS 48

/* Module kinds (KTAGetModuleInDB, tagKTAMODULENAMEINFO::byKind). */
#define KTA_MODULE_PROGRAM 1 /* a source of programs */
#define KTA_MODULE_CLASS 2   /* a source holding class definitions */
#define KTA_MODULE_METHOD 3  /* a source of separately compiled methods */

/* ------------------------------------------------------------------------
 * Error record and codes
 *
 * oType/oCode name the object that failed (a file, the database), aType/
 * aCode the call that was refused. All four 0: no error.
 * ---------------------------------------------------------------------- */
typedef struct tagKTAERRORINFO {
    int32_t oType;
    int32_t oCode;
    int32_t aType;
    int32_t aCode;
    char message[60]; /* zero-terminated, may be cut short */
} KTAERRORINFO;
#ifdef __cplusplus
static_assert(sizeof(KTAERRORINFO) == 76, "the error record is 76 bytes");
#endif

/* Object types (oType), 1 to 17. */
#define KTA_OTYPE_DATABASE 1  /* the .dbm file */
#define KTA_OTYPE_SAIFILE 2   /* a .sai file named in the creation list */
#define KTA_OTYPE_COMPANION 3 /* the .qfl companion of the database */
#define KTA_OTYPE_MEMORY 4    /* memory could not be had */
#define KTA_OTYPE_WORKFILE 5  /* the temporary file of a creation */

/* Object codes (oCode). */
#define KTA_OCODE_CREATE 1    /* cannot be created (folder missing, no right) */
#define KTA_OCODE_OPEN 2      /* cannot be opened or read */
#define KTA_OCODE_DAMAGED 3   /* contents do not have the expected form */
#define KTA_OCODE_WRITE 4     /* writing failed (disk full, I/O error) */
#define KTA_OCODE_DELETE 5    /* cannot be deleted */
#define KTA_OCODE_VERSION 6   /* a .sai of a version this library cannot read */
#define KTA_OCODE_NOTFOUND 7  /* does not exist */
#define KTA_OCODE_MISMATCH 8  /* the companion belongs to another database */
#define KTA_OCODE_MISSING 176 /* the .qfl companion is missing */

/* API types (aType), 1 to 23, and 24 for a database of another version. */
#define KTA_ATYPE_ARGUMENT 1   /* a required argument is null or out of range */
#define KTA_ATYPE_HANDLE 2     /* the database handle names no open database */
#define KTA_ATYPE_RECORD 3     /* a record handed in names nothing in this database */
#define KTA_ATYPE_KIND 4       /* a kind or selector argument has an unknown value */
#define KTA_ATYPE_QUERY 5      /* the database refused a query (aCode: SQLite code) */
#define KTA_ATYPE_LIST 6       /* the creation list is empty */
#define KTA_ATYPE_OPENLIMIT 10 /* too many databases open in this process */
#define KTA_ATYPE_VERSION 24   /* not an analysis database of version 4 */

/* ------------------------------------------------------------------------
 * Records
 * ---------------------------------------------------------------------- */
struct tagKTAMODULENAMEINFO;
struct tagKTAPROGRAMINFO;
struct tagKTACLASSINFO;
struct tagKTAMETHODINFO;
struct tagKTADATAITEMINFO;

/* Search block of the item, file, copy and label queries, built by the
 * caller (all zero first). */
typedef struct tagKTASEARCHINFO {
    struct tagKTAMODULENAMEINFO* pModule; /* module, or the unit's own module */
    struct tagKTAPROGRAMINFO* pProgram;
    struct tagKTACLASSINFO* pClass;
    struct tagKTAMETHODINFO* pMethod;
    uint32_t dwReserved[3]; /* always 0 */
} KTASEARCHINFO;

/* One module: one compiled source file (release kind 1). */
typedef struct tagKTAMODULENAMEINFO {
    int32_t nId;   /* database key */
    char* pszName; /* path of the source file */
    struct tagKTAMODULENAMEINFO* pNext;
    uint8_t byKind;       /* KTA_MODULE_* */
    uint8_t bySrcFormat;  /* reference format of the source: 1 fixed, 2 variable, 3 free */
    uint8_t byCopyFormat; /* reference format of its copy libraries */
    int32_t nLines;       /* lines of the source */
} KTAMODULENAMEINFO;

/* Program levels (tagKTAPROGRAMINFO::byLevel). */
#define KTA_PROG_OUTERMOST 1
#define KTA_PROG_NESTED 2
#define KTA_PROG_ENTRY 3 /* secondary entry point (ENTRY statement) */

/* One program or secondary entry point (release kind 2). */
typedef struct tagKTAPROGRAMINFO {
    int32_t nId;         /* database key of the program, or of the entry (level 3) */
    int32_t nModuleId;   /* module that holds it */
    char* pszName;       /* program name (entry name for level 3) */
    char* pszSecondName; /* AS literal, or null */
    uint8_t byKind;      /* 2 main program (outermost, no USING), 1 subprogram */
    uint8_t byLevel;     /* KTA_PROG_* */
    uint8_t byAttribute; /* 0x01 COMMON, 0x02 INITIAL, 0x04 RECURSIVE */
    struct tagKTAPROGRAMINFO* pNext;
    uint16_t wInCopy; /* nonzero when written in a copy library */
    int32_t nLine;    /* line of PROGRAM-ID (or ENTRY), inside the copy when wInCopy */
    int32_t nCopyId;  /* copy record holding it, 0 in the source */
    int32_t nUnitId;  /* the program that owns an entry; the program itself otherwise */
} KTAPROGRAMINFO;

/* One class, or a class named by a unit (release kind 3). */
typedef struct tagKTACLASSINFO {
    uint16_t wReserved;
    uint16_t wInCopy; /* nonzero when the definition or reference is in a copy */
    int32_t nLine;    /* line of CLASS-ID, or of the reference */
    uint8_t byKind;   /* 0 a class defined in the database, 1 a class it does not hold */
    uint8_t byHow;    /* references: 1 REPOSITORY, 2 INHERITS, 3 OBJECT REFERENCE, 4 INVOKE; 0 a definition */
    char* pszName;
    char* pszSecondName; /* AS literal, or null */
    int32_t nId;         /* database key of the class, 0 when byKind is 1 */
    struct tagKTACLASSINFO* pNext;
    int32_t nModuleId; /* module of the class, 0 when byKind is 1 */
    int32_t nRefId;    /* key of the reference, 0 for a definition */
    int32_t nCopyId;
} KTACLASSINFO;

/* FACTORY or OBJECT definition of a class (release kind 4). */
typedef struct tagKTAOBJECTINFO {
    uint8_t byKind; /* 1 FACTORY, 2 OBJECT */
    struct tagKTAOBJECTINFO* pNext;
    int32_t nId;
    int32_t nClassId;
    int32_t nModuleId;
    uint16_t wInCopy;
    int32_t nLine;
    int32_t nCopyId;
} KTAOBJECTINFO;

/* Method flags (tagKTAMETHODINFO::byFlags). */
#define KTA_METHOD_OVERRIDE 0x10
#define KTA_METHOD_SEPARATE 0x20 /* body compiled in a source of its own */
#define KTA_METHOD_PROTOTYPE 0x40

/* One method (release kind 5). */
typedef struct tagKTAMETHODINFO {
    int32_t nId;
    int32_t nModuleId; /* module holding the method's body (or prototype) */
    char* pszName;
    char* pszSecondName; /* AS literal, or null */
    uint8_t byFlags;     /* KTA_METHOD_* */
    uint8_t byProperty;  /* 1 GET PROPERTY, 2 SET PROPERTY, 0 none */
    uint8_t byObject;    /* 1 a factory method, 2 an object method, 0 unknown */
    struct tagKTAMETHODINFO* pNext;
    int32_t nClassId; /* 0 when the class is not in the database */
    int32_t nObjectId;
    uint16_t wInCopy;
    int32_t nLine;
    int32_t nCopyId;
} KTAMETHODINFO;

/* Copy kinds (tagKTACOPYINFO::byKind). */
#define KTA_COPY_COBOL 1
#define KTA_COPY_SCREEN 2
#define KTA_COPY_FORM 3
#define KTA_COPY_FILEDEF 4
#define KTA_COPY_SUBSCHEMA 5

/* One COPY statement and the file it brought in (release kind 6). */
typedef struct tagKTACOPYINFO {
    uint16_t wReserved;
    uint16_t wNested; /* nonzero when the COPY statement itself lies in a copy library */
    int32_t nLine;    /* line of the COPY statement (inside the enclosing copy when nested) */
    uint8_t byKind;   /* KTA_COPY_* */
    uint8_t bySuppress;
    uint8_t byFound;   /* 1 when the file was found and read */
    char* pszTextName; /* text name as written in the COPY statement */
    char* pszPath;     /* path of the copy file (empty when not found) */
    char* pszLibrary;  /* OF/IN library name, or null */
    struct tagKTACOPYINFO* pNext;
    int32_t nId;
    int32_t nModuleId;
    int32_t nParentId; /* the copy holding the COPY statement, 0 in the source */
} KTACOPYINFO;

/* One CALL statement (release kind 7, or with its source list). */
typedef struct tagKTACALLNAMEINFO {
    uint16_t wReserved;
    uint16_t wInCopy;
    int32_t nLine;
    char* pszName;                      /* the literal, or the data name of CALL identifier */
    uint8_t byCallKind;                 /* 1 CALL identifier, 2 CALL literal */
    uint8_t byLinkType;                 /* calling convention, KTA_LINK_* */
    struct tagKTAPROGRAMINFO* pProgram; /* called program when the database holds it, else null */
    struct tagKTACALLNAMEINFO* pNext;
    int32_t nId;
    int32_t nModuleId;
    int32_t nCopyId;
} KTACALLNAMEINFO;

/* Calling conventions (tagKTACALLNAMEINFO::byLinkType, KTAGetProcedureLinkageType):
 * the linkage phrase of the CALL, ENTRY or PROCEDURE DIVISION header, else the
 * compile option's default; an ordinary program is COBOL. */
#define KTA_LINK_COBOL 1
#define KTA_LINK_C 2
#define KTA_LINK_PASCAL 3
#define KTA_LINK_STDCALL 4

/* Parameter kinds (tagKTAPARAMETERINFO::byKind). */
#define KTA_PARAM_ITEM 1    /* a data item */
#define KTA_PARAM_LITERAL 2 /* a literal or an unresolved name */

/* One parameter of a procedure division header, ENTRY or CALL (kind 17). */
typedef struct tagKTAPARAMETERINFO {
    uint8_t byMode;                   /* 1 BY REFERENCE, 2 BY CONTENT, 3 BY VALUE, 4 RETURNING */
    uint8_t byKind;                   /* KTA_PARAM_* */
    struct tagKTADATAITEMINFO* pItem; /* the data item, null for a literal */
    struct tagKTAPARAMETERINFO* pNext;
    char* pszText; /* as written */
    int32_t nSeq;  /* 1-based position */
} KTAPARAMETERINFO;

/* One file description (release kind 9, or with its source list). */
typedef struct tagKTAFILEINFO {
    uint16_t wReserved;
    uint16_t wInCopy;
    int32_t nLine; /* line of SELECT */
    char* pszName;
    uint16_t wOpenMode;      /* OPEN modes used: 1 INPUT, 2 OUTPUT, 4 I-O, 8 EXTEND; 0 never opened */
    uint8_t byFileKind;      /* 1 ordinary, 2 sort-merge, 3 report */
    uint8_t byRecordFormat;  /* 0 none, 1 fixed, 2 variable, 3 undefined, 4 VARYING */
    int32_t nBlockLength;    /* BLOCK CONTAINS */
    int32_t nRecordMin;      /* smallest record */
    int32_t nRecordSize;     /* largest record */
    uint8_t byAccess;        /* 0 none, 1 sequential, 2 random, 3 dynamic */
    uint32_t dwOrganization; /* KTA_ORG_* flags */
    struct tagKTAFILEINFO* pNext;
    int32_t nId;
    int32_t nModuleId;
    int32_t nCopyId;
    int32_t nFdLine; /* line of FD/SD/RD, 0 when none */
} KTAFILEINFO;

/* Organisation flags (tagKTAFILEINFO::dwOrganization). */
#define KTA_ORG_LINESEQUENTIAL 0x2000
#define KTA_ORG_PRINTFORMAT 0x10000 /* a print file with FORMAT */
#define KTA_ORG_PRESENTATION 0x20000
#define KTA_ORG_SEQUENTIAL 0x400000
#define KTA_ORG_INDEXED 0x800000
#define KTA_ORG_RELATIVE 0x10000000
#define KTA_ORG_PRINT 0x80000000u /* a sequential file assigned to a printer */

/* ASSIGN clause of a file (release kind 21). */
typedef struct tagKTAASSIGNDATA {
    char* pszText; /* the ASSIGN operands as written */
    uint8_t byReserved;
    uint8_t byAssignKind; /* 1 literal, 2 data name, 3 file identifier, 4 DISK, 5 PRINTER, 6 other device */
    uint16_t wAssignCode; /* device: 1 disk, 4 magnetic tape, 5 card, 7 printer, 10 floppy, 0 unknown */
} KTAASSIGNDATA;

/* A text with a kind: PICTURE, SYMBOLIC DESTINATION, FORMAT, names (kind 18). */
typedef struct tagKTACOMMONDATA {
    char* pszText;
    uint8_t byKind; /* symbolic destination: 1 a data name, 2 a literal or word; others 0 */
    struct tagKTACOMMONDATA* pNext;
} KTACOMMONDATA;

/* Key kinds (tagKTAFILEKEYINFO::byKind). */
#define KTA_KEY_RECORD 1
#define KTA_KEY_RELATIVE 2
#define KTA_KEY_ALTERNATE 3

/* One key of a file (release kind 25). */
typedef struct tagKTAFILEKEYINFO {
    uint8_t byKind;                  /* KTA_KEY_* */
    uint8_t byFlag;                  /* 0x80 WITH DUPLICATES */
    struct tagKTACOMMONDATA* pItems; /* names of the key items */
    struct tagKTAFILEKEYINFO* pNext;
} KTAFILEKEYINFO;

/* Clauses written on a file (release kind 10). */
typedef struct tagKTAFILECLAUSE {
    uint32_t dwClause;
} KTAFILECLAUSE;
#define KTA_FCL_OPTIONAL 0x1
#define KTA_FCL_EXTERNAL 0x2
#define KTA_FCL_GLOBAL 0x4
#define KTA_FCL_ORGANIZATION 0x8
#define KTA_FCL_ACCESS 0x10
#define KTA_FCL_RECORDKEY 0x20
#define KTA_FCL_ALTERNATEKEY 0x40
#define KTA_FCL_RELATIVEKEY 0x80
#define KTA_FCL_FILESTATUS 0x100
#define KTA_FCL_BLOCK 0x200
#define KTA_FCL_SYMBOLIC 0x400
#define KTA_FCL_FORMAT 0x800
#define KTA_FCL_ASSIGN 0x1000
#define KTA_FCL_FD 0x2000 /* the file has an FD/SD/RD entry */

/* Item kinds (tagKTADATAITEMINFO::byItemKind). */
#define KTA_ITEM_NAMED 1
#define KTA_ITEM_FILLER 3

/* One data item (release kind 16). */
typedef struct tagKTADATAITEMINFO {
    uint16_t wReserved;
    uint16_t wInCopy;                 /* nonzero when written in a copy library */
    int32_t nLine;                    /* inside the copy when wInCopy */
    uint16_t wSection;                /* 1 BASED-STORAGE, 2 FILE, 3 WORKING-STORAGE, 4 CONSTANT, 5 LINKAGE,
                                         6 REPORT, 7 SCREEN, 8 LOCAL-STORAGE, 9 SUB-SCHEMA */
    uint16_t wLevel;                  /* level number */
    char* pszName;                    /* data name ("FILLER" or empty for a FILLER) */
    uint8_t byItemKind;               /* KTA_ITEM_* */
    int32_t nLength;                  /* bytes of one occurrence */
    uint8_t byAttribute;              /* 0x80 GLOBAL, 0x40 EXTERNAL */
    uint16_t wDataType;               /* 1 group, 2 alphabetic, 3 alphanumeric, 4 numeric, 5 numeric edited,
                                         6 alphanumeric edited, 7 national, 8 national edited, 10 pointer,
                                         11 object, 12 index, 13 floating point */
    struct tagKTADATAITEMINFO* pNext; /* next item of the same list */
    int32_t nId;
    int32_t nModuleId;
    int32_t nCopyId;
} KTADATAITEMINFO;

/* Clause words of an item (release kind 33); bits as in the .sai format. */
typedef struct tagKTAITEMCLAUSE {
    uint32_t dwClause1;
    uint32_t dwClause2;
} KTAITEMCLAUSE;

/* One literal of a VALUE clause (release kind 19). */
typedef struct tagKTALITERALINFO {
    char* pszText;      /* without delimiters */
    uint16_t wFlags;    /* class 0x1000 figurative, 0x2000 boolean, 0x4000 national, 0x8000
                           alphanumeric, none for numbers; 0x400 hexadecimal; 0x200 ALL; low byte
                           of a figurative: 2 NULL, 8 QUOTE, 16 LOW-VALUE, 32 HIGH-VALUE, 64 SPACE,
                           128 ZERO */
    uint8_t byRelation; /* 2: THRU the previous literal */
    struct tagKTALITERALINFO* pNext;
} KTALITERALINFO;

/* OCCURS clause (release kind 23). */
typedef struct tagKTAOCCURSDATA {
    int32_t nMinimum;
    int32_t nCount;       /* the maximum, the count of a fixed table */
    char* pszDependingOn; /* or null */
    struct tagKTACOMMONDATA* pIndexedBy;
    struct tagKTACOMMONDATA* pAscendingKeys;
    struct tagKTACOMMONDATA* pDescendingKeys;
} KTAOCCURSDATA;

/* Numeric attributes (release kind 24). */
typedef struct tagKTANUMERICDATA {
    uint16_t wDigits;
    int16_t nScale;
    uint16_t wSigned; /* 1 when the PICTURE has S */
    uint16_t wFlags;  /* 0x100 SIGN LEADING, 0x400 SIGN SEPARATE */
} KTANUMERICDATA;

/* CHARACTER TYPE clause (release kind 22); kind 3 chains alternatives. */
typedef struct tagKTACHARTYPEDATA {
    uint16_t wReserved;
    uint8_t byKind; /* 1 MODE-n [BY name], 2 a name, 3 names [DEPENDING ON item] alternatives */
    uint8_t byMode; /* kind 1: 1, 2 or 3 */
    char* pszName;  /* kind 1: the BY name; kind 2: the name; may be empty */
    struct tagKTACOMMONDATA* pNames;       /* kind 3: names of the alternative */
    struct tagKTADATAITEMINFO* pDepending; /* kind 3: DEPENDING ON item, or null */
    struct tagKTACHARTYPEDATA* pNext;      /* kind 3: next alternative */
} KTACHARTYPEDATA;

/* OBJECT REFERENCE attributes (release kind 20). */
typedef struct tagKTAOBJECTITEMINFO {
    uint8_t byKind; /* 1 UNIVERSAL, 2 SELF, 3 FACTORY OF C, 4 FACTORY OF SELF, 5 FACTORY OF C ONLY,
                       6 C, 7 CLASS OF SELF, 8 C ONLY */
    struct tagKTACLASSINFO* pClass; /* the class C, or null */
} KTAOBJECTITEMINFO;

/* Label kinds (tagKTAPROCNAMEINFO::byKind). */
#define KTA_LABEL_SECTION 1
#define KTA_LABEL_PARAGRAPH 2

/* One section or paragraph (release kind 38). */
typedef struct tagKTAPROCNAMEINFO {
    uint16_t wSection; /* section number (1-based in the unit); 0 outside any section */
    uint16_t wOwner;   /* number of the section a paragraph belongs to; a section's own */
    uint16_t wInCopy;
    int32_t nLine;
    int32_t nId;
    uint8_t byKind;  /* KTA_LABEL_* */
    uint8_t byFlags; /* 0x80 the label's flexible comment is wanted, 0x01 in DECLARATIVES */
    char* pszName;
    char* pszSection; /* qualifying section name of a paragraph, or null */
    int32_t nModuleId;
    struct tagKTAPROCNAMEINFO* pNext;
    int32_t nCopyId;
} KTAPROCNAMEINFO;

/* THRU markers (tagKTAPROCREFINFO::byThru). */
#define KTA_THRU_NONE 0
#define KTA_THRU_START 1
#define KTA_THRU_END 2

/* One PERFORM target (release kind 39). PERFORM A THRU B gives A (THRU start),
 * every label the range passes through in source order (plain; the
 * paragraphs of B when B is a section), then B (THRU end). */
typedef struct tagKTAPROCREFINFO {
    uint16_t wInCopy;
    int32_t nLine;                     /* line of the PERFORM */
    struct tagKTAPROCNAMEINFO* pLabel; /* the target label */
    uint8_t byThru;                    /* KTA_THRU_* */
    struct tagKTAPROCREFINFO* pNext;
    int32_t nCopyId;
} KTAPROCREFINFO;

/* Bits of an item's use kind: a reference, a set (assignment). */
#define KTA_USE_REFERENCE 0x80
#define KTA_USE_SET 0x40

/* Place of a use of an item or a file (release kind 37). */
typedef struct tagKTAPOSITIONINFO {
    uint16_t wReserved;
    uint16_t wInCopy;
    int32_t nLine;
    struct tagKTAMODULENAMEINFO* pModule; /* module of the place when not the visited one, else null */
    uint8_t byUseKind;  /* items: 1 referenced, 2 modified, 3 passed as a parameter, 5 DEPENDING ON
                           object, with KTA_USE_REFERENCE (1, 3, 5) or KTA_USE_SET (2) added; files: 10 OPEN INPUT, 11 OPEN OUTPUT, 12 OPEN I-O, 13 OPEN EXTEND,
                           14 READ, 15 WRITE, 16 REWRITE, 17 DELETE, 18 START, 19 CLOSE, 20 SORT,
                           21 MERGE, 22 RETURN, 23 RELEASE, 24 USING, 25 GIVING */
    uint8_t byUnitKind; /* 2 program, 5 method, 0 none */
    void* pUnit;        /* tagKTAPROGRAMINFO or tagKTAMETHODINFO by byUnitKind, or null */
    struct tagKTAPOSITIONINFO* pNext;
    int32_t nId;
    int32_t nCopyId;
} KTAPOSITIONINFO;

/* One source unit of a module with its elements (release kind 40). The
 * elements are data items, file descriptions or copy records by query. */
typedef struct tagKTASRCDATAINFO {
    uint8_t byDataKind; /* 16 items, 9 files, 6 copies */
    union {
        void* pData;
        struct tagKTADATAITEMINFO* pItem;
        struct tagKTAFILEINFO* pFile;
        struct tagKTACOPYINFO* pCopy;
    };
    struct tagKTAMODULENAMEINFO* pModule; /* module of its own, or null */
    uint8_t byRefKind;                    /* 2 pRef is a program, 3 a class */
    void* pRef;                           /* tagKTAPROGRAMINFO or tagKTACLASSINFO */
    struct tagKTAMETHODINFO* pMethod;     /* or null */
    struct tagKTASRCDATAINFO* pNext;
} KTASRCDATAINFO;

/* CALL statements of one source unit (release kind 41). */
typedef struct tagKTASRCCALLNAMEINFO {
    struct tagKTACALLNAMEINFO* pCall;
    struct tagKTAMODULENAMEINFO* pModule; /* module of its own, or null */
    uint8_t byRefKind;
    void* pRef; /* tagKTAPROGRAMINFO or tagKTACLASSINFO */
    struct tagKTAMETHODINFO* pMethod;
    struct tagKTASRCCALLNAMEINFO* pNext;
} KTASRCCALLNAMEINFO;

/* Classes named by one source unit (release kind 48). */
typedef struct tagKTASRCCLASSINFO {
    struct tagKTACLASSINFO* pClass;
    struct tagKTAMODULENAMEINFO* pModule; /* module of its own, or null */
    uint8_t byRefKind;
    void* pRef; /* tagKTAPROGRAMINFO or tagKTACLASSINFO */
    struct tagKTAMETHODINFO* pMethod;
    struct tagKTASRCCLASSINFO* pNext;
} KTASRCCLASSINFO;

/* ------------------------------------------------------------------------
 * Entries, in slot order. H is the database handle, C the context block.
 * ---------------------------------------------------------------------- */
typedef KTAERRORINFO* KTAERR;
typedef uint32_t KTAHANDLE;
typedef uint32_t* KTACONTEXT;

/* 0 */ int KTACreateDB(KTAERR err, unsigned int size, const char* path, const char* const* list);
/* 1 */ int KTADeleteDB(KTAERR err, const char* path);
/* 2 */ int KTAOpenDB(KTAERR err, KTAHANDLE* handle, const char* path, KTACONTEXT ctx);
/* 3 */ int KTAGetDBVersion(KTAERR err, KTAHANDLE h, int* version);
/* 4 */ int KTACloseDB(KTAERR err, KTAHANDLE h, KTACONTEXT ctx);
/* 5 */ int KTAGetProgInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO** out,
                               KTACONTEXT ctx);
/* 6 */ int KTAGetInternalProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* program,
                               KTAPROGRAMINFO** out, KTACONTEXT ctx);
/* 7 */ int KTAGetExternalProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* program,
                               KTAPROGRAMINFO** out, KTACONTEXT ctx);
/* 8 */ int KTAGetCallInfo(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                           unsigned char unitKind, KTACALLNAMEINFO** out, KTACONTEXT ctx);
/* 9 */ int KTAGetSubEntry(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* program,
                           KTAPROGRAMINFO** out, KTACONTEXT ctx);
/* 10 */ int KTAGetMainEntry(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* entry,
                             KTAPROGRAMINFO** out, KTACONTEXT ctx);
/* 11: which 1 USING parameters, 2 the RETURNING parameter */
int KTAGetProcedureParameter(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                             unsigned char unitKind, int which, KTAPARAMETERINFO** out, KTACONTEXT ctx);
/* 12: KTA_LINK_* of a program or secondary entry point (level 3); a record this
 * database does not hold is refused (KTA_ATYPE_RECORD) */
int KTAGetProcedureLinkageType(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAPROGRAMINFO* program,
                               unsigned char* linkType, KTACONTEXT ctx);
/* 13: which 1 USING parameters, 2 the RETURNING parameter */
int KTAGetParameterOfCall(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACALLNAMEINFO* call, int which,
                          KTAPARAMETERINFO** out, KTACONTEXT ctx);
/* 14 */ int KTAGetModuleOfSourceUnit(KTAERR err, KTAHANDLE h, void* unit, unsigned char unitKind,
                                      KTAMODULENAMEINFO** out, KTACONTEXT ctx);
/* 15 */ int KTASRFOption(KTAERR err, KTAHANDLE h, void* unit, unsigned char unitKind, int* srcFormat,
                          int* copyFormat, KTACONTEXT ctx);
/* 16 */ int KTAGetCopyFileInSourceUnit(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                                        unsigned char unitKind, unsigned char copyKind, KTACOPYINFO** out,
                                        KTACONTEXT ctx);
/* 17 */ int KTAGetChildCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                                 KTACOPYINFO** out, KTACONTEXT ctx);
/* 18 */ int KTAGetParentCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                                  KTACOPYINFO** out, KTACONTEXT ctx);
/* 19: element kinds 16 item, 37 place, 6 copy, 9 file, 7 CALL, 3 class reference, 2 program,
 * 38 label; answers the innermost copy that holds the element, null when in the source */
int KTAGetCopyNameOfData(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, void* element, unsigned char kind,
                         KTACOPYINFO** out, KTACONTEXT ctx);
/* 20: unit kinds 2 program, 3 class, 4 object definition, 5 method */
int KTAGetDefineFile(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit, unsigned char unitKind,
                     KTAFILEINFO** out, KTACONTEXT ctx);
/* 21 */ int KTAGetItemInFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                              KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 22 */ int KTAGetDefineFileInCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                                        KTAFILEINFO** out, KTACONTEXT ctx);
/* 23 */ int KTAGetAssign(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                          KTAASSIGNDATA** out, KTACONTEXT ctx);
/* 24 */ int KTAGetFormat(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                          KTACOMMONDATA** out, KTACONTEXT ctx);
/* 25 */ int KTAGetSymbolicDestination(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                                       KTACOMMONDATA** out, KTACONTEXT ctx);
/* 26 */ int KTAGetFileKeyInfo(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                               KTAFILEKEYINFO** out, KTACONTEXT ctx);
/* 27 */ int KTACheckClauseFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTAFILEINFO* file,
                                KTAFILECLAUSE** out, KTACONTEXT ctx);
/* 28: unit kinds 2 program, 5 method */
int KTAGetLabelInSourceUnit(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                            unsigned char unitKind, KTAPROCNAMEINFO** out, KTACONTEXT ctx);
/* 29, 30: the PERFORMs (GO TO left out) or CALLs of the statements a range of
 * the label covers. Range 1: what a PERFORM of the label runs, a section with
 * its paragraphs, a paragraph's own statements. Range 2: a section performed
 * only up to one of its paragraphs (the end of a THRU range): the statements
 * written under the section header before its first paragraph, since the
 * range lists the paragraphs it runs by themselves; for a paragraph as 1.
 * Any other range is refused (KTA_ATYPE_ARGUMENT). */
int KTAGetChildLabelOfPerform(KTAERR err, KTAHANDLE h, int range, KTASEARCHINFO* search,
                              KTAPROCNAMEINFO* label, KTAPROCREFINFO** out, KTACONTEXT ctx);
int KTAGetCallInfoInLabel(KTAERR err, KTAHANDLE h, int range, KTASEARCHINFO* search, KTAPROCNAMEINFO* label,
                          KTACALLNAMEINFO** out, KTACONTEXT ctx);
/* 31: mode 2 the direct parent (group) of the item, 1 the level 01 record that holds it */
int KTAGetParentItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int mode,
                     KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 32 */ int KTAGetChildLevel(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                              KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 33 */ int KTAGetRedefineBy(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                              KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 34 */ int KTAGetRedefineOf(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                              KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 35: the first renamed item, then the THRU item when there is one */
int KTAGetRenamesOf(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                    KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 36: unit kinds 2 program, 4 object definition, 5 method; section as wSection; top-level items */
int KTAGetDefineItemInSection(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                              unsigned char unitKind, unsigned char section, KTADATAITEMINFO** out,
                              KTACONTEXT ctx);
/* 37 */ int KTAGetPictureData(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                               KTACOMMONDATA** out, KTACONTEXT ctx);
/* 38 */ int KTAGetValue(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                         KTALITERALINFO** out, KTACONTEXT ctx);
/* 39: USAGE code as in the .sai format (1 DISPLAY ... 17 OBJECT REFERENCE ...) */
int KTAGetUsage(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int* usage,
                KTACONTEXT ctx);
/* 40 */ int KTAGetOccurs(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                          KTAOCCURSDATA** out, KTACONTEXT ctx);
/* 41: line and column of PRINTING POSITION */
int KTAGetPrintPos(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int* line,
                   int* column, KTACONTEXT ctx);
/* 42: mode 1 from the direct parent, 2 from the start of the record: byte and bit offset */
int KTAGetRelative(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int mode,
                   int* offset, int* bitOffset, KTACONTEXT ctx);
/* 43: where the item's parent group starts: 1 within its own parent, 2 from the record start */
int KTAGetDisplacementOfParent(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                               int mode, int* offset, int* bitOffset, KTACONTEXT ctx);
/* 44 */ int KTAGetAttributeOfNumericItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search,
                                          KTADATAITEMINFO* item, KTANUMERICDATA** out, KTACONTEXT ctx);
/* 45 */ int KTAGetCharacterType(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                 KTACHARTYPEDATA** out, KTACONTEXT ctx);
/* 46: 0 the source's own encoding, 1 national (two bytes a character), 2 DBCS */
int KTAGetEncoding(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int* encoding,
                   KTACONTEXT ctx);
/* 47 */ int KTAGetBasedOn(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                           KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 48 */ int KTACheckClauseData(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                KTAITEMCLAUSE** out, KTACONTEXT ctx);
/* 49: the items of the copy that are not inside an item of the same copy */
int KTAGetFirstItemInCopyFile(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTACOPYINFO* copy,
                              KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 50 */ int KTAGetTypeDataItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                KTADATAITEMINFO** out, KTACONTEXT ctx);
/* 51 */ int KTAGetClassInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO** out,
                                 KTACONTEXT ctx);
/* 52 */ int KTAGetMethodInModule(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAMETHODINFO** out,
                                  KTACONTEXT ctx);
/* 53 */ int KTAGetMethodInClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                 KTAMETHODINFO** out, KTACONTEXT ctx);
/* 54 */ int KTAGetClassOfMethod(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAMETHODINFO* method,
                                 KTACLASSINFO** out, KTACONTEXT ctx);
/* 55 */ int KTAGetObjectInClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                 KTAOBJECTINFO** out, KTACONTEXT ctx);
/* 56 */ int KTAGetMethodInObject(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTAOBJECTINFO* object,
                                  KTAMETHODINFO** out, KTACONTEXT ctx);
/* 57 */ int KTAGetSuperClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                              KTACLASSINFO** out, KTACONTEXT ctx);
/* 58 */ int KTAGetSubClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                            KTACLASSINFO** out, KTACONTEXT ctx);
/* 59: unit kinds 2 program, 3 class, 5 method */
int KTAGetReferenceClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, void* unit,
                         unsigned char unitKind, KTACLASSINFO** out, KTACONTEXT ctx);
/* 60 */ int KTAGetReferencedByClass(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                     KTACLASSINFO** out, KTACONTEXT ctx);
/* 61 */ int KTAGetReferencedByProg(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                    KTAPROGRAMINFO** out, KTACONTEXT ctx);
/* 62 */ int KTAGetReferencedByMethod(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, KTACLASSINFO* cls,
                                      KTAMETHODINFO** out, KTACONTEXT ctx);
/* 63 */ int KTAGetAttributeOfObjectItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search,
                                         KTADATAITEMINFO* item, KTAOBJECTITEMINFO** out, KTACONTEXT ctx);
/* 64: kinds KTA_MODULE_* */
int KTAGetModuleInDB(KTAERR err, KTAHANDLE h, int kind, KTAMODULENAMEINFO** out, KTACONTEXT ctx);
/* 65 */ int KTAGetFileOperPos(KTAERR err, KTAHANDLE h, KTAFILEINFO* file, KTAPOSITIONINFO** out,
                               KTACONTEXT ctx);
/* 66 */ int KTAGetItemUsePos(KTAERR err, KTAHANDLE h, KTADATAITEMINFO* item, KTAPOSITIONINFO** out,
                              KTACONTEXT ctx);
/* 67..71: side 1 the programs of the module; any other value its classes and methods */
/* 67 */ int KTAGetCallNameInfoInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                        KTASRCCALLNAMEINFO** out, KTACONTEXT ctx);
/* 68 */ int KTAGetCopyFileInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                    unsigned char copyKind, KTASRCDATAINFO** out, KTACONTEXT ctx);
/* 69: selector 2 (every file); any other is refused (KTA_ATYPE_KIND) */
int KTAGetFileInfoInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side, int selector,
                           KTASRCDATAINFO** out, KTACONTEXT ctx);
/* 70: selector 2 (every data item of the unit, subordinate ones included, in
 * source order); any other is refused (KTA_ATYPE_KIND) */
int KTAGetItemInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side, int selector,
                       KTASRCDATAINFO** out, KTACONTEXT ctx);
/* 71 */ int KTAGetReferenceClassInSource(KTAERR err, KTAHANDLE h, KTAMODULENAMEINFO* module, int side,
                                          KTASRCCLASSINFO** out, KTACONTEXT ctx);
/* 72: gives back a result of any entry under the release kind of its records;
 * 0 for a block not handed out (or given back already) and for another kind,
 * which keeps the list; a null block is accepted */
int KTADeleteInterface(int kind, void* block);

#ifdef __cplusplus
}
#endif
