// Binding to the team-environment interface of the project-manager
// library: product listings and the conversion of names into project paths.
#pragma once

#include "foundation/apiload/CQVXLoadDLL.h"
#include "qvprojapi.h"

class CQVXGarnockAPI : public CQVXLoadDLL {
public:
    CQVXGarnockAPI() = default;
    ~CQVXGarnockAPI() override;

    // 1 when the project manager is installed and its table is held.
    int Load();
    void UnLoad();
    int IsLoaded() const { return m_pTable ? 1 : 0; }

    // Forwarders of the table's slots 4 to 14; each returns 0 without a call
    // while the table is not held.
    int PM_LST_Pfile(QVPRJ_HWND hWnd, const char* p1, const char* p2, const char* p3, FILE_LST_TBL** ppFiles,
                     long* pCount, int n1, int n2, int n3);
    int PM_LST_PfileFree(FILE_LST_TBL** ppFiles);
    int PM_LST_Prod(QVPRJ_HWND hWnd, const char* pszEnvironment, const char* pszName, unsigned char by1,
                    PRJ_LST_TBL** ppEntries, long* pCount, unsigned char by2, int n);
    int PM_LST_ProdFree(PRJ_LST_TBL** ppEntries);
    int PM_LST_Ckprod(QVPRJ_HWND hWnd, const char* p1, const char* p2, const char* p3, int n);
    int PM_LST_Cngpath(QVPRJ_HWND hWnd, const char* pszEnvironment, const char* pszName,
                       PATH_LST_TBL** ppPaths, long* pCount, int n);
    int PM_LST_CngpathFree(PATH_LST_TBL** ppPaths);
    int PM_Get_Prod(QVPRJ_HWND hWnd, const char* p1, const char* p2, TEM_LST_TBL** ppTeams, int n);
    int PM_Get_ProdFree(TEM_LST_TBL** ppTeams);
    int PM_LST_User(QVPRJ_HWND hWnd, PMUSERINF** ppUsers);
    int PM_LST_UserFree(PMUSERINF** ppUsers);

private:
    const QVPRJ_GARNOCK_TABLE* m_pTable = nullptr;
};
