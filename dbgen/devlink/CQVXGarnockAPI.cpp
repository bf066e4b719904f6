// Team-environment binding: loading through the project-manager library and
// the forwarders of its entry table.
#include "dbgen/devlink/CQVXGarnockAPI.h"

// Keeps one pointer to the library's function table and passes calls through it. Load fills the
// pointer, UnLoad hands it back and clears it, and the destructor unloads, so a table is not held
// past the object's life. Load has to succeed before a forwarder can reach the library. Until then
// a forwarder returns 0 and leaves its output arguments untouched.
CQVXGarnockAPI::~CQVXGarnockAPI() {
    UnLoad();
}

// A table already held is kept, so repeated calls ask the library once and one UnLoad is enough.
// After a failed load the pointer is still null, and the next call tries again.
int CQVXGarnockAPI::Load() {
    if (!m_pTable) m_pTable = QVPRJ_LoadGarnockAPI();
    return IsLoaded();
}

// Clearing the pointer turns the forwarders off and keeps a second call, such as the destructor's,
// from handing back the same table twice.
void CQVXGarnockAPI::UnLoad() {
    QVPRJ_UnLoadAPI(m_pTable);
    m_pTable = nullptr;
}

// A slot that the library left empty counts as a table not held.
#define QVX_FORWARD(slot, ...)                  \
    if (!m_pTable || !m_pTable->slot) return 0; \
    return m_pTable->slot(__VA_ARGS__)

int CQVXGarnockAPI::PM_LST_Pfile(QVPRJ_HWND hWnd, const char* p1, const char* p2, const char* p3,
                                 FILE_LST_TBL** ppFiles, long* pCount, int n1, int n2, int n3) {
    // The macro expands to an if and a separate return, so it must form the whole body of a
    // forwarder.
    QVX_FORWARD(PM_LST_Pfile, hWnd, p1, p2, p3, ppFiles, pCount, n1, n2, n3);
}
int CQVXGarnockAPI::PM_LST_PfileFree(FILE_LST_TBL** ppFiles) {
    QVX_FORWARD(PM_LST_PfileFree, ppFiles);
}
int CQVXGarnockAPI::PM_LST_Prod(QVPRJ_HWND hWnd, const char* pszEnvironment, const char* pszName,
                                unsigned char by1, PRJ_LST_TBL** ppEntries, long* pCount, unsigned char by2,
                                int n) {
    QVX_FORWARD(PM_LST_Prod, hWnd, pszEnvironment, pszName, by1, ppEntries, pCount, by2, n);
}
int CQVXGarnockAPI::PM_LST_ProdFree(PRJ_LST_TBL** ppEntries) {
    QVX_FORWARD(PM_LST_ProdFree, ppEntries);
}
int CQVXGarnockAPI::PM_LST_Ckprod(QVPRJ_HWND hWnd, const char* p1, const char* p2, const char* p3, int n) {
    QVX_FORWARD(PM_LST_Ckprod, hWnd, p1, p2, p3, n);
}
int CQVXGarnockAPI::PM_LST_Cngpath(QVPRJ_HWND hWnd, const char* pszEnvironment, const char* pszName,
                                   PATH_LST_TBL** ppPaths, long* pCount, int n) {
    QVX_FORWARD(PM_LST_Cngpath, hWnd, pszEnvironment, pszName, ppPaths, pCount, n);
}
int CQVXGarnockAPI::PM_LST_CngpathFree(PATH_LST_TBL** ppPaths) {
    QVX_FORWARD(PM_LST_CngpathFree, ppPaths);
}
int CQVXGarnockAPI::PM_Get_Prod(QVPRJ_HWND hWnd, const char* p1, const char* p2, TEM_LST_TBL** ppTeams,
                                int n) {
    QVX_FORWARD(PM_Get_Prod, hWnd, p1, p2, ppTeams, n);
}
int CQVXGarnockAPI::PM_Get_ProdFree(TEM_LST_TBL** ppTeams) {
    QVX_FORWARD(PM_Get_ProdFree, ppTeams);
}
int CQVXGarnockAPI::PM_LST_User(QVPRJ_HWND hWnd, PMUSERINF** ppUsers) {
    QVX_FORWARD(PM_LST_User, hWnd, ppUsers);
}
int CQVXGarnockAPI::PM_LST_UserFree(PMUSERINF** ppUsers) {
    QVX_FORWARD(PM_LST_UserFree, ppUsers);
}
