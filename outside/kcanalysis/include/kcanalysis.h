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
 *
 * Coded fields: every code is given by a name below, one table per field,
 * in the coding the documents read. The .sai format carries the same codes
 * (from its version 4 on), and the engine and the documents test them by
 * these names.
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
    uint8_t bySrcFormat;  /* reference format of the source, KTA_SRF_* */
    uint8_t byCopyFormat; /* reference format of its copy libraries, KTA_SRF_* */
    int32_t nLines;       /* lines of the source */
} KTAMODULENAMEINFO;

/* Reference formats (bySrcFormat, byCopyFormat, KTASRFOption). Readers take
 * 1 and 3 as fixed, 2 as free and any other code as variable. */
#define KTA_SRF_FIXED 1
#define KTA_SRF_FREE 2
#define KTA_SRF_VARIABLE 4

/* Program levels (tagKTAPROGRAMINFO::byLevel). */
#define KTA_PROG_OUTERMOST 1
#define KTA_PROG_NESTED 2
#define KTA_PROG_ENTRY 3 /* secondary entry point (ENTRY statement) */

/* Program kinds (tagKTAPROGRAMINFO::byKind). */
#define KTA_PROG_SUB 1
#define KTA_PROG_MAIN 2 /* an outermost program without USING */

/* Program attributes (tagKTAPROGRAMINFO::byAttribute), bits. */
#define KTA_PROG_INITIAL 0x80
#define KTA_PROG_COMMON 0x40
#define KTA_PROG_RECURSIVE 0x20

/* One program or secondary entry point (release kind 2). */
typedef struct tagKTAPROGRAMINFO {
    int32_t nId;         /* database key of the program, or of the entry (level 3) */
    int32_t nModuleId;   /* module that holds it */
    char* pszName;       /* program name (entry name for level 3) */
    char* pszSecondName; /* AS literal, or null */
    uint8_t byKind;      /* KTA_PROG_MAIN or KTA_PROG_SUB */
    uint8_t byLevel;     /* KTA_PROG_OUTERMOST, KTA_PROG_NESTED or KTA_PROG_ENTRY */
    uint8_t byAttribute; /* KTA_PROG_INITIAL, KTA_PROG_COMMON, KTA_PROG_RECURSIVE */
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
    uint8_t byKind;   /* KTA_CLASS_DEFINED or KTA_CLASS_OUTSIDE */
    uint8_t byHow;    /* references: KTA_CLASSREF_*; 0 a definition */
    char* pszName;
    char* pszSecondName; /* AS literal, or null */
    int32_t nId;         /* database key of the class, 0 when byKind is 1 */
    struct tagKTACLASSINFO* pNext;
    int32_t nModuleId; /* module of the class, 0 when byKind is 1 */
    int32_t nRefId;    /* key of the reference, 0 for a definition */
    int32_t nCopyId;
} KTACLASSINFO;

/* Class kinds (tagKTACLASSINFO::byKind). */
#define KTA_CLASS_DEFINED 0 /* defined in the database */
#define KTA_CLASS_OUTSIDE 1 /* named only; the database does not hold it */

/* How a unit names a class (tagKTACLASSINFO::byHow). */
#define KTA_CLASSREF_REPOSITORY 1
#define KTA_CLASSREF_INHERITS 2
#define KTA_CLASSREF_OBJECT 3 /* USAGE OBJECT REFERENCE */
#define KTA_CLASSREF_INVOKE 4

/* FACTORY or OBJECT definition of a class (release kind 4). */
typedef struct tagKTAOBJECTINFO {
    uint8_t byKind; /* KTA_OBJECT_* */
    struct tagKTAOBJECTINFO* pNext;
    int32_t nId;
    int32_t nClassId;
    int32_t nModuleId;
    uint16_t wInCopy;
    int32_t nLine;
    int32_t nCopyId;
} KTAOBJECTINFO;

/* Object definition kinds (tagKTAOBJECTINFO::byKind, tagKTAMETHODINFO::byObject). */
#define KTA_OBJECT_FACTORY 1
#define KTA_OBJECT_OBJECT 2

/* Method flags (tagKTAMETHODINFO::byFlags). */
#define KTA_METHOD_OVERRIDE 0x10
#define KTA_METHOD_SEPARATE 0x20 /* body compiled in a source of its own */
#define KTA_METHOD_PROTOTYPE 0x40
#define KTA_METHOD_FACTORY 0x80 /* a method of the FACTORY; clear: of the OBJECT */

/* Property methods (tagKTAMETHODINFO::byProperty); 0 none. */
#define KTA_PROPERTY_GET 1
#define KTA_PROPERTY_SET 2

/* One method (release kind 5). */
typedef struct tagKTAMETHODINFO {
    int32_t nId;
    int32_t nModuleId; /* module holding the method's body (or prototype) */
    char* pszName;
    char* pszSecondName; /* AS literal, or null */
    uint8_t byFlags;     /* KTA_METHOD_* */
    uint8_t byProperty;  /* KTA_PROPERTY_*, 0 none */
    uint8_t byObject;    /* KTA_OBJECT_* of the definition holding it, 0 unknown */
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
    uint8_t byCallKind;                 /* KTA_CALL_* */
    uint8_t byLinkType;                 /* calling convention, KTA_LINK_* */
    struct tagKTAPROGRAMINFO* pProgram; /* called program when the database holds it, else null */
    struct tagKTACALLNAMEINFO* pNext;
    int32_t nId;
    int32_t nModuleId;
    int32_t nCopyId;
} KTACALLNAMEINFO;

/* Call kinds (tagKTACALLNAMEINFO::byCallKind). */
#define KTA_CALL_IDENTIFIER 1
#define KTA_CALL_LITERAL 2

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

/* Parameter modes (tagKTAPARAMETERINFO::byMode). */
#define KTA_PARAM_BYREFERENCE 1
#define KTA_PARAM_BYCONTENT 2
#define KTA_PARAM_BYVALUE 3
#define KTA_PARAM_RETURNING 4

/* One parameter of a procedure division header, ENTRY or CALL (kind 17). */
typedef struct tagKTAPARAMETERINFO {
    uint8_t byMode;                   /* KTA_PARAM_BY*, KTA_PARAM_RETURNING */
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
    uint16_t wOpenMode;      /* KTA_OPEN_* bits of the OPEN modes used; 0 never opened */
    uint8_t byFileKind;      /* KTA_FILE_* */
    uint8_t byRecordFormat;  /* KTA_RECFMT_* */
    int32_t nBlockLength;    /* BLOCK CONTAINS */
    int32_t nRecordMin;      /* smallest record */
    int32_t nRecordSize;     /* largest record */
    uint8_t byAccess;        /* KTA_ACCESS_*, 0 not given */
    uint32_t dwOrganization; /* KTA_ORG_* flags */
    struct tagKTAFILEINFO* pNext;
    int32_t nId;
    int32_t nModuleId;
    int32_t nCopyId;
    int32_t nFdLine; /* line of FD/SD/RD, 0 when none */
} KTAFILEINFO;

/* Open modes (tagKTAFILEINFO::wOpenMode), bits in the top four: an input
 * file stands above its program in the relation figure, an output file
 * (OUTPUT or EXTEND) below it, any other at its side. */
#define KTA_OPEN_INPUT 0x8000
#define KTA_OPEN_OUTPUT 0x4000
#define KTA_OPEN_IO 0x2000
#define KTA_OPEN_EXTEND 0x1000

/* File kinds (tagKTAFILEINFO::byFileKind). */
#define KTA_FILE_ORDINARY 1
#define KTA_FILE_SORTMERGE 2
#define KTA_FILE_REPORT 3

/* Record formats (tagKTAFILEINFO::byRecordFormat): RECORDING MODE F, U, V
 * and S; RECORD VARYING and RECORD CONTAINS m TO n are variable. A file
 * description with none of these is fixed when its records are all of one
 * length and variable when they differ; only a file without a description
 * has none. */
#define KTA_RECFMT_NONE 0
#define KTA_RECFMT_FIXED 1
#define KTA_RECFMT_U 2
#define KTA_RECFMT_VARIABLE 3
#define KTA_RECFMT_S 4

/* Access modes (tagKTAFILEINFO::byAccess). */
#define KTA_ACCESS_SEQUENTIAL 1
#define KTA_ACCESS_RANDOM 2
#define KTA_ACCESS_DYNAMIC 3

/* Organisation flags (tagKTAFILEINFO::dwOrganization). */
#define KTA_ORG_LINESEQUENTIAL 0x2000
#define KTA_ORG_PRINTFORMAT 0x10000 /* a print file with FORMAT */
#define KTA_ORG_PRESENTATION 0x20000
#define KTA_ORG_SEQUENTIAL 0x400000
#define KTA_ORG_INDEXED 0x800000
#define KTA_ORG_RELATIVE 0x10000000
#define KTA_ORG_PRINT 0x80000000u /* a sequential file assigned to a printer */
/* Flags the documents also know; this library sets none of them. */
#define KTA_ORG_RDBINDEXED 0x4000
#define KTA_ORG_VSAMINDEXED 0x100000
#define KTA_ORG_VSAMRELATIVE 0x200000
#define KTA_ORG_DIRECT 0x0F000000 /* any of four bits */
#define KTA_ORG_BINARY 0x20000000
#define KTA_ORG_TAPE 0x40000000

/* ASSIGN clause of a file (release kind 21). */
typedef struct tagKTAASSIGNDATA {
    char* pszText; /* the ASSIGN operands as written */
    uint8_t byReserved;
    uint8_t byAssignKind; /* KTA_ASSIGN_* */
    uint16_t wAssignCode; /* KTA_DEVICE_*, 0 unknown */
} KTAASSIGNDATA;

/* ASSIGN kinds (tagKTAASSIGNDATA::byAssignKind). */
#define KTA_ASSIGN_LITERAL 1
#define KTA_ASSIGN_DATANAME 2
#define KTA_ASSIGN_FILEID 3 /* a file identifier */
#define KTA_ASSIGN_DISK 4
#define KTA_ASSIGN_PRINTER 5
#define KTA_ASSIGN_DEVICE 6 /* another device word */

/* Devices (tagKTAASSIGNDATA::wAssignCode). */
#define KTA_DEVICE_DISK 1
#define KTA_DEVICE_TAPE 4
#define KTA_DEVICE_CARD 5
#define KTA_DEVICE_PRINTER 7
#define KTA_DEVICE_FLOPPY 10

/* A text with a kind: PICTURE, SYMBOLIC DESTINATION, FORMAT, names (kind 18). */
typedef struct tagKTACOMMONDATA {
    char* pszText;
    uint8_t byKind; /* symbolic destination: KTA_DEST_*; others 0 */
    struct tagKTACOMMONDATA* pNext;
    /* Key items (KTAGetFileKeyInfo): the record item (tagKTADATAITEMINFO::nId)
     * that the name with its IN/OF qualifiers stands for, 0 when it names
     * none or several; others 0. */
    int32_t nItemId;
} KTACOMMONDATA;

/* Symbolic destination kinds (tagKTACOMMONDATA::byKind of KTAGetSymbolicDestination). */
#define KTA_DEST_DATANAME 1
#define KTA_DEST_LITERAL 2 /* a literal or a device word */

/* Key kinds (tagKTAFILEKEYINFO::byKind). */
#define KTA_KEY_RECORD 1
#define KTA_KEY_RELATIVE 2
#define KTA_KEY_ALTERNATE 3

/* One key of a file (release kind 25). */
typedef struct tagKTAFILEKEYINFO {
    uint8_t byKind;                  /* KTA_KEY_* */
    uint8_t byFlag;                  /* KTA_KEY_DUPLICATES */
    struct tagKTACOMMONDATA* pItems; /* names of the key items */
    struct tagKTAFILEKEYINFO* pNext;
} KTAFILEKEYINFO;
#define KTA_KEY_DUPLICATES 0x80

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

/* Sections (tagKTADATAITEMINFO::wSection, KTAGetDefineItemInSection). */
#define KTA_SECTION_BASED 1 /* BASED-STORAGE */
#define KTA_SECTION_FILE 2
#define KTA_SECTION_WORKING 3
#define KTA_SECTION_CONSTANT 4
#define KTA_SECTION_LINKAGE 5
#define KTA_SECTION_REPORT 6
#define KTA_SECTION_SCREEN 7
#define KTA_SECTION_LOCAL 8
#define KTA_SECTION_SUBSCHEMA 9

/* Item attributes (tagKTADATAITEMINFO::byAttribute), bits. GLOBAL and
 * EXTERNAL hold for the subordinates of the item that has them; the others
 * mark the item whose entry writes the clause. */
#define KTA_ATTR_GLOBAL 0x80
#define KTA_ATTR_EXTERNAL 0x40
#define KTA_ATTR_PROPERTY 0x20
#define KTA_ATTR_TYPE 0x10    /* declared with a TYPE clause */
#define KTA_ATTR_TYPEDEF 0x08 /* a TYPEDEF */

/* Data types (tagKTADATAITEMINFO::wDataType). A group is of alphanumeric
 * class unless its USAGE is NATIONAL (GROUP-USAGE NATIONAL). The numeric
 * types that take a SIGN clause are those of USAGE DISPLAY and NATIONAL. A
 * bit item's length is counted in bits. */
#define KTA_TYPE_ALPHABETIC 1       /* PICTURE A */
#define KTA_TYPE_ALNUM_EDITED 2     /* PICTURE X or A with B, 0 or / */
#define KTA_TYPE_NUMERIC_EDITED 3   /* PICTURE with Z, *, +, -, comma, period, currency, CR, DB */
#define KTA_TYPE_NUMERIC 4          /* numeric of USAGE DISPLAY */
#define KTA_TYPE_BINARY 5           /* numeric of BINARY, COMP, COMP-4, COMP-5, COMP-X, BINARY-CHAR ... */
#define KTA_TYPE_PACKED 6           /* numeric of PACKED-DECIMAL, COMP-3 */
#define KTA_TYPE_FLOAT 7            /* COMP-1, COMP-2, FLOAT-SHORT, FLOAT-LONG */
#define KTA_TYPE_NUMERIC_NATIONAL 8 /* numeric of USAGE NATIONAL */
#define KTA_TYPE_NATIONAL 9         /* PICTURE N or G */
#define KTA_TYPE_NATIONAL_EDITED 10 /* PICTURE N or G with edit symbols */
#define KTA_TYPE_ALPHANUMERIC 11    /* PICTURE X, or no PICTURE */
#define KTA_TYPE_INDEX 12           /* USAGE INDEX */
#define KTA_TYPE_POINTER 13         /* POINTER, PROCEDURE-POINTER, FUNCTION-POINTER */
#define KTA_TYPE_OBJECT 14          /* USAGE OBJECT REFERENCE */
#define KTA_TYPE_BIT 17             /* PICTURE 1 */
#define KTA_TYPE_GROUP 23
#define KTA_TYPE_NATIONAL_GROUP 24

/* USAGE codes (KTAGetUsage). The spelling of the source is kept: COMP is
 * not BINARY, COMP-3 is not PACKED-DECIMAL. An item takes the USAGE of the
 * group above it; with none anywhere it is DISPLAY. */
#define KTA_USAGE_BINARY 1
#define KTA_USAGE_COMP 2 /* COMP, COMPUTATIONAL */
#define KTA_USAGE_COMP1 3
#define KTA_USAGE_COMP2 4
#define KTA_USAGE_COMP3 5
#define KTA_USAGE_COMP4 6
#define KTA_USAGE_DISPLAY 7
#define KTA_USAGE_INDEX 8
#define KTA_USAGE_PACKED 9 /* PACKED-DECIMAL */
#define KTA_USAGE_BIT 10
#define KTA_USAGE_POINTER 11
#define KTA_USAGE_NATIONAL 12
#define KTA_USAGE_PROCPOINTER 13 /* PROCEDURE-POINTER */
#define KTA_USAGE_DISPLAY1 14
#define KTA_USAGE_COMP5 15
#define KTA_USAGE_FLOATSHORT 16
#define KTA_USAGE_OBJECT 17 /* OBJECT REFERENCE */
#define KTA_USAGE_FLOATLONG 18
#define KTA_USAGE_BINARYCHAR 19
#define KTA_USAGE_BINARYSHORT 20
#define KTA_USAGE_BINARYLONG 21
#define KTA_USAGE_BINARYDOUBLE 22
#define KTA_USAGE_FUNCPOINTER 23 /* FUNCTION-POINTER */
#define KTA_USAGE_COMPX 24       /* COMP-X, COMPUTATIONAL-X */

/* Encodings (KTAGetEncoding), one code each. From the option file line
 * ENCODE=alnum,national[,endian] (alnum SJIS or UTF8; national SJIS,
 * UTF16 or UTF32, little-endian unless the endian is BE): items kept as
 * characters of the alphanumeric class (alphabetic, alphanumeric and its
 * edited form, numeric of USAGE DISPLAY and numeric edited, groups) take
 * the alnum code, items of national class (PICTURE N or G, USAGE NATIONAL
 * or DISPLAY-1, national groups) the national code; binary, packed,
 * floating, index, pointer, object and bit items, every item of a source
 * compiled without an ENCODE line and a word the line does not take,
 * KTA_ENC_NONE. */
#define KTA_ENC_NONE 0
#define KTA_ENC_LATIN9 0x0008
#define KTA_ENC_LATIN1 0x0010
#define KTA_ENC_ACP 0x0020
#define KTA_ENC_UTF8 0x0040 /* alnum UTF8 */
#define KTA_ENC_SJIS 0x0080 /* alnum SJIS */
#define KTA_ENC_UTF32BE 0x0800
#define KTA_ENC_UTF32LE 0x1000
#define KTA_ENC_UTF16BE 0x2000
#define KTA_ENC_UTF16LE 0x4000
#define KTA_ENC_NATIONAL_SJIS 0x8000 /* national SJIS */

/* One data item (release kind 16). */
typedef struct tagKTADATAITEMINFO {
    uint16_t wReserved;
    uint16_t wInCopy;                 /* nonzero when written in a copy library */
    int32_t nLine;                    /* inside the copy when wInCopy */
    uint16_t wSection;                /* KTA_SECTION_* */
    uint16_t wLevel;                  /* level number */
    char* pszName;                    /* data name ("FILLER" or empty for a FILLER) */
    uint8_t byItemKind;               /* KTA_ITEM_* */
    int32_t nLength;                  /* bytes of one occurrence; bits for a bit item */
    uint8_t byAttribute;              /* KTA_ATTR_* */
    uint16_t wDataType;               /* KTA_TYPE_* */
    struct tagKTADATAITEMINFO* pNext; /* next item of the same list */
    int32_t nId;
    int32_t nModuleId;
    int32_t nCopyId;
    /* The copy whose own text a record of KTAGetFirstItemInCopyFile shows,
     * and so do the children KTAGetChildLevel gives for it: only items of
     * that copy and of the copies nested in it, and a group as long as
     * those items make it (not the items its includer adds after the
     * COPY). 0 in every other record. */
    int32_t nViewCopyId;
} KTADATAITEMINFO;

/* Clause words of an item (release kind 33): the clauses its entry writes. */
typedef struct tagKTAITEMCLAUSE {
    uint32_t dwClause1; /* KTA_CL1_* */
    uint32_t dwClause2; /* KTA_CL2_* */
} KTAITEMCLAUSE;
#define KTA_CL1_OCCURS 0x1
#define KTA_CL1_EXTERNAL 0x2
#define KTA_CL1_GLOBAL 0x4
#define KTA_CL1_PICTURE 0x8
#define KTA_CL1_USAGE 0x10
#define KTA_CL1_DEPENDING 0x20
#define KTA_CL1_INDEXED 0x40
#define KTA_CL1_TABLEKEY 0x80 /* ASCENDING or DESCENDING KEY of a table */
#define KTA_CL1_SIGNLEADING 0x100
#define KTA_CL1_SIGN 0x20000
#define KTA_CL1_SYNCHRONIZED 0x40000
#define KTA_CL1_JUSTIFIED 0x80000
#define KTA_CL1_BLANKWHENZERO 0x100000
#define KTA_CL1_BASEDON 0x200000
#define KTA_CL1_PRINTINGPOSITION 0x800000
#define KTA_CL1_CHARACTERTYPE 0x1000000
#define KTA_CL1_RENAMES 0x2000000
#define KTA_CL1_REDEFINES 0x4000000
#define KTA_CL1_VALUE 0x8000000
#define KTA_CL2_SIGNSEPARATE 0x400
#define KTA_CL2_TYPEDEF 0x20000
#define KTA_CL2_TYPE 0x40000
#define KTA_CL2_ANYLENGTH 0x80000
#define KTA_CL2_PROPERTY 0x100000

/* One literal of a VALUE clause (release kind 19). */
typedef struct tagKTALITERALINFO {
    char* pszText;      /* without delimiters */
    uint16_t wFlags;    /* KTA_LIT_*: a class (none for numbers), bits, a figurative's code */
    uint8_t byRelation; /* KTA_LIT_THRU: THRU the previous literal */
    struct tagKTALITERALINFO* pNext;
} KTALITERALINFO;
#define KTA_LIT_CLASS 0xF000 /* the class bits */
#define KTA_LIT_FIGURATIVE 0x1000
#define KTA_LIT_BOOLEAN 0x2000
#define KTA_LIT_NATIONAL 0x4000
#define KTA_LIT_ALPHANUMERIC 0x8000
#define KTA_LIT_HEX 0x400
#define KTA_LIT_ALL 0x200
#define KTA_LIT_FIGCODE 0xFF /* a figurative's code */
#define KTA_LIT_NULL 2
#define KTA_LIT_QUOTE 8
#define KTA_LIT_LOWVALUE 16
#define KTA_LIT_HIGHVALUE 32
#define KTA_LIT_SPACE 64
#define KTA_LIT_ZERO 128
#define KTA_LIT_THRU 2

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
    uint16_t wFlags;  /* KTA_NUM_* */
} KTANUMERICDATA;
#define KTA_NUM_SIGNLEADING 0x100
#define KTA_NUM_SIGNSEPARATE 0x400

/* CHARACTER TYPE clause (release kind 22); kind 3 chains alternatives. */
typedef struct tagKTACHARTYPEDATA {
    uint16_t wReserved;
    uint8_t byKind;                        /* KTA_CHARTYPE_* */
    uint8_t byMode;                        /* kind 1: 1, 2 or 3 */
    char* pszName;                         /* kind 1: the BY name; kind 2: the name; may be empty */
    struct tagKTACOMMONDATA* pNames;       /* kind 3: names of the alternative */
    struct tagKTADATAITEMINFO* pDepending; /* kind 3: DEPENDING ON item, or null */
    struct tagKTACHARTYPEDATA* pNext;      /* kind 3: next alternative */
} KTACHARTYPEDATA;
#define KTA_CHARTYPE_MODE 1         /* MODE-n [BY name] */
#define KTA_CHARTYPE_NAME 2         /* a name */
#define KTA_CHARTYPE_ALTERNATIVES 3 /* names [DEPENDING ON item] [OR ...] */

/* OBJECT REFERENCE attributes (release kind 20). */
typedef struct tagKTAOBJECTITEMINFO {
    uint8_t byKind;                 /* KTA_OBJREF_* */
    struct tagKTACLASSINFO* pClass; /* the class C, or null */
} KTAOBJECTITEMINFO;
#define KTA_OBJREF_UNIVERSAL 1 /* also an OBJECT REFERENCE without operands */
#define KTA_OBJREF_SELF 2
#define KTA_OBJREF_FACTORY_OF 3 /* FACTORY OF C */
#define KTA_OBJREF_FACTORY_OF_SELF 4
#define KTA_OBJREF_FACTORY_OF_ONLY 5 /* FACTORY OF C ONLY */
#define KTA_OBJREF_CLASS 6           /* C */
#define KTA_OBJREF_CLASS_OF_SELF 7
#define KTA_OBJREF_CLASS_ONLY 8 /* C ONLY */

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
    uint8_t byFlags; /* KTA_LABEL_COMMENT, KTA_LABEL_DECLARATIVES */
    char* pszName;
    char* pszSection; /* qualifying section name of a paragraph, or null */
    int32_t nModuleId;
    struct tagKTAPROCNAMEINFO* pNext;
    int32_t nCopyId;
} KTAPROCNAMEINFO;

/* Label flags (tagKTAPROCNAMEINFO::byFlags). */
#define KTA_LABEL_COMMENT 0x80 /* the label's flexible comment is wanted */
#define KTA_LABEL_DECLARATIVES 0x01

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

/* Use kinds (tagKTAPOSITIONINFO::byUseKind). An item's use carries the bit
 * of a reference or of a set (assignment) with its kind. */
#define KTA_USE_REFERENCE 0x80
#define KTA_USE_SET 0x40
#define KTA_USE_REFERENCED 1 /* with KTA_USE_REFERENCE */
#define KTA_USE_MODIFIED 2   /* with KTA_USE_SET */
#define KTA_USE_PARAMETER 3  /* with KTA_USE_REFERENCE */
#define KTA_USE_DEPENDING 5  /* object of DEPENDING ON, with KTA_USE_REFERENCE */
#define KTA_USE_OPENINPUT 10 /* files */
#define KTA_USE_OPENOUTPUT 11
#define KTA_USE_OPENIO 12
#define KTA_USE_OPENEXTEND 13
#define KTA_USE_READ 14
#define KTA_USE_WRITE 15
#define KTA_USE_REWRITE 16
#define KTA_USE_DELETE 17
#define KTA_USE_START 18
#define KTA_USE_CLOSE 19
#define KTA_USE_SORT 20
#define KTA_USE_MERGE 21
#define KTA_USE_RETURN 22
#define KTA_USE_RELEASE 23
#define KTA_USE_USING 24 /* SORT or MERGE USING */
#define KTA_USE_GIVING 25

/* Place of a use of an item or a file (release kind 37). */
typedef struct tagKTAPOSITIONINFO {
    uint16_t wReserved;
    uint16_t wInCopy;
    int32_t nLine;
    struct tagKTAMODULENAMEINFO* pModule; /* module of the place when not the visited one, else null */
    uint8_t byUseKind;                    /* KTA_USE_* */
    uint8_t byUnitKind;                   /* 2 program, 5 method, 0 none */
    void* pUnit;                          /* tagKTAPROGRAMINFO or tagKTAMETHODINFO by byUnitKind, or null */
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
/* 39: KTA_USAGE_* */
int KTAGetUsage(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int* usage,
                KTACONTEXT ctx);
/* 40 */ int KTAGetOccurs(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                          KTAOCCURSDATA** out, KTACONTEXT ctx);
/* 41: line and column of PRINTING POSITION */
int KTAGetPrintPos(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int* line,
                   int* column, KTACONTEXT ctx);
/* 42: mode 1 from the direct parent, 2 from the start of the record: byte and bit offset
 * (the bit within that byte, 0 to 7; always 0 but for bit items, which follow
 * one another bit after bit; every other item and every group starts on a
 * byte) */
int KTAGetRelative(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item, int mode,
                   int* offset, int* bitOffset, KTACONTEXT ctx);
/* 43: where the item's parent group starts: 1 within its own parent, 2 from the record start */
int KTAGetDisplacementOfParent(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                               int mode, int* offset, int* bitOffset, KTACONTEXT ctx);
/* 44 */ int KTAGetAttributeOfNumericItem(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search,
                                          KTADATAITEMINFO* item, KTANUMERICDATA** out, KTACONTEXT ctx);
/* 45 */ int KTAGetCharacterType(KTAERR err, KTAHANDLE h, KTASEARCHINFO* search, KTADATAITEMINFO* item,
                                 KTACHARTYPEDATA** out, KTACONTEXT ctx);
/* 46: KTA_ENC_* */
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
