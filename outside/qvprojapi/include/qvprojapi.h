/* Project-manager library: converts COBOL project files into target lists
   and lists the products, projects, folders and files of team development
   environments. Texts are CP932; FORMAT.md describes the files read. */
#ifndef QVPROJAPI_H
#define QVPROJAPI_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void* QVPRJ_HWND; /* owner window; the library shows no window */

/* One converted path of a project name (PM_LST_Cngpath). */
typedef struct tagPATH_LST_TBL {
    char* pszPath;
} PATH_LST_TBL;

/* One entry of a product listing (PM_LST_Prod). */
typedef struct tagPRJ_LST_TBL {
    unsigned char byKind; /* QVPRJ_ENTRY_... */
    char* pszName;        /* header: the team; member: the project or product name */
    char* pszPath;        /* file or folder entry: its full path; else null */
    char chFolder;        /* 'D' for a folder entry, else ' ' */
    char chMember;        /* member entry: 'M' project, 'P' product; else ' ' */
} PRJ_LST_TBL;

#define QVPRJ_ENTRY_MEMBER 0
#define QVPRJ_ENTRY_HEADER 1
#define QVPRJ_ENTRY_ITEM 3

/* Records of the entries this library does not serve; never filled. */
typedef struct tagFILE_LST_TBL {
    char* pszPath;
} FILE_LST_TBL;
typedef struct tagTEM_LST_TBL {
    char* pszName;
} TEM_LST_TBL;
typedef struct tagPMUSERINF {
    char* pszUser;
} PMUSERINF;

/* Results. */
#define QVPRJ_OK 0
#define QVPRJ_NOT_PATHNAME 1   /* PM_LST_Cngpath: the name is a product, not a project */
#define QVPRJ_ERR_FILE 2       /* SPProjectFile: the project file cannot be read */
#define QVPRJ_ERR_FORMAT 3     /* SPProjectFile: the project file is not of the format */
#define QVPRJ_ERR_WRITE 4      /* SPProjectFile: the target list cannot be written */
#define QVPRJ_ERR_CONVERT 16   /* the environment cannot be read, or the name is unknown */
#define QVPRJ_ERR_NOTSERVED 17 /* an entry this library does not serve */

/* Size of the caller's buffer that receives the path of a target list. */
#define QVPRJ_LIST_PATH_SIZE 264

/* Project conversion: writes a target list of kind 1 for the project into a
   new file of the temporary folder and copies its path into listFile
   (QVPRJ_LIST_PATH_SIZE bytes); the caller deletes the file. */
typedef int (*SPProjectFileProc)(char* projectFile, char* listFile);

typedef int (*PM_LST_PfileProc)(QVPRJ_HWND, const char*, const char*, const char*, FILE_LST_TBL**, long*, int,
                                int, int);
typedef int (*PM_LST_PfileFreeProc)(FILE_LST_TBL**);
/* The listing of a product of the environment: a header naming its team,
   then its members and items in the order of the environment file. */
typedef int (*PM_LST_ProdProc)(QVPRJ_HWND, const char* environment, const char* name, unsigned char,
                               PRJ_LST_TBL** entries, long* count, unsigned char, int);
typedef int (*PM_LST_ProdFreeProc)(PRJ_LST_TBL**);
typedef int (*PM_LST_CkprodProc)(QVPRJ_HWND, const char*, const char*, const char*, int);
/* The paths of a project name: QVPRJ_OK with at least one path,
   QVPRJ_NOT_PATHNAME for a product, QVPRJ_ERR_CONVERT otherwise. */
typedef int (*PM_LST_CngpathProc)(QVPRJ_HWND, const char* environment, const char* name, PATH_LST_TBL** paths,
                                  long* count, int);
typedef int (*PM_LST_CngpathFreeProc)(PATH_LST_TBL**);
typedef int (*PM_Get_ProdProc)(QVPRJ_HWND, const char*, const char*, TEM_LST_TBL**, int);
typedef int (*PM_Get_ProdFreeProc)(TEM_LST_TBL**);
typedef int (*PM_LST_UserProc)(QVPRJ_HWND, PMUSERINF**);
typedef int (*PM_LST_UserFreeProc)(PMUSERINF**);

/* Entry table of the project interface. */
typedef struct tagQVPRJ_PROJECT_TABLE {
    SPProjectFileProc SPProjectFile; /* slot 0 */
} QVPRJ_PROJECT_TABLE;

/* Entry table of the team-environment interface; slots 0 to 3 are the
   manager's own and stay null here. */
typedef struct tagQVPRJ_GARNOCK_TABLE {
    void* pReserved[4];
    PM_LST_PfileProc PM_LST_Pfile;             /* 4 */
    PM_LST_PfileFreeProc PM_LST_PfileFree;     /* 5 */
    PM_LST_ProdProc PM_LST_Prod;               /* 6 */
    PM_LST_ProdFreeProc PM_LST_ProdFree;       /* 7 */
    PM_LST_CkprodProc PM_LST_Ckprod;           /* 8 */
    PM_LST_CngpathProc PM_LST_Cngpath;         /* 9 */
    PM_LST_CngpathFreeProc PM_LST_CngpathFree; /* 10 */
    PM_Get_ProdProc PM_Get_Prod;               /* 11 */
    PM_Get_ProdFreeProc PM_Get_ProdFree;       /* 12 */
    PM_LST_UserProc PM_LST_User;               /* 13 */
    PM_LST_UserFreeProc PM_LST_UserFree;       /* 14 */
} QVPRJ_GARNOCK_TABLE;

/* The entry tables, or null when the project manager is not installed (the
   COBOL product key of the machine-wide registry names no folder). A table
   stays valid until QVPRJ_UnLoadAPI. */
const QVPRJ_PROJECT_TABLE* QVPRJ_LoadProjectAPI(void);
const QVPRJ_GARNOCK_TABLE* QVPRJ_LoadGarnockAPI(void);
/* Releases a table that a Load gave; null is accepted. */
void QVPRJ_UnLoadAPI(const void* table);

#ifdef __cplusplus
}
#endif

#endif
