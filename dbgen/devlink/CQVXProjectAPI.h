// Binding to the project interface of the project-manager library: the
// conversion of a COBOL project file into a target list.
#pragma once

#include "foundation/apiload/CQVXLoadDLL.h"
#include "qvprojapi.h"

class CQVXProjectAPI : public CQVXLoadDLL {
public:
    CQVXProjectAPI() = default;
    ~CQVXProjectAPI() override;

    // 1 when the project manager is installed and its table is held.
    int Load();
    void UnLoad();
    int IsLoaded() const { return m_pTable ? 1 : 0; }

    // Writes the project's target list and copies its path into listFile
    // (QVPRJ_LIST_PATH_SIZE bytes); 0 on success. 0 without a call while the
    // table is not held.
    int SPProjectFile(char* projectFile, char* listFile);

private:
    const QVPRJ_PROJECT_TABLE* m_pTable = nullptr;
};
