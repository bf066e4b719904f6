// Project interface binding: loading through the project-manager library
// and its one forwarder.
#include "dbgen/devlink/CQVXProjectAPI.h"

CQVXProjectAPI::~CQVXProjectAPI() {
    UnLoad();
}

int CQVXProjectAPI::Load() {
    if (!m_pTable) m_pTable = QVPRJ_LoadProjectAPI();
    return IsLoaded();
}

void CQVXProjectAPI::UnLoad() {
    QVPRJ_UnLoadAPI(m_pTable);
    m_pTable = nullptr;
}

int CQVXProjectAPI::SPProjectFile(char* projectFile, char* listFile) {
    if (!m_pTable || !m_pTable->SPProjectFile) return 0;
    return m_pTable->SPProjectFile(projectFile, listFile);
}
