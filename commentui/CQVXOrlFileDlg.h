// Item dictionary maintenance: create, import, delete, export.
#pragma once

#include <string>

#include "commentui/CQVXOrlListCtrl.h"

// Declares the dialog that keeps a list of item dictionaries and has a handler for each
// maintenance step. The list works through the library module and connection held together in one
// pair.
class CQVXOrlFileDlg : public CQVXCmtDialog {
public:
    CQVXOrlFileDlg(QWidget* parent = nullptr);
    void Init(const std::string& userFolder, const std::string& defaultFolder, const std::string& fallbackA,
              bool errorOutput, const std::string& errorFile, const std::string& fallbackB, void* module);
    CQVXOrlListCtrl* List() const { return m_pList; }

    enum { IDC_LIST = 1006, IDC_CREATE = 1007, IDC_IMPORT = 1008, IDC_DELETE = 1010, IDC_EXPORT = 1009 };
    enum { RESULT_CLOSE = 3 };

protected:
    bool OnInitDialog() override;
    // Cancelling ends with RESULT_CLOSE, so the caller gets 3 from RunModal.
    void OnCancel() override { EndDialog(RESULT_CLOSE); }

private:
    void OnCreate();
    void OnImport();
    void OnDelete();
    void OnExport();

    CQVXOrlListCtrl* m_pList = nullptr;
    std::string m_strUserFolder;
    std::string m_strDefaultFolder;
    bool m_bErrorOutput = false;
    std::string m_strErrorFile;
    std::string m_strFallbackA;
    std::string m_strFallbackB;
    // CQVXOrlListCtrl::Init writes the open connection into the pair it is given. The list itself
    // ends that connection, so a copy taken from here is stale once the list is refilled or
    // destroyed.
    QVXOrlModulePair m_Pair;
};
