// Choice of the grammar's leaf keywords that are not yet registered.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"
#include "request/CQVXOOpKeywordArray.h"

// Takes a grammar file and the registered keywords as input and holds the chosen additions as its
// result. The registered set is the dialog's own copy, so the caller's array is not touched.
class CQVXKeywordSelectDlg : public CQVXCmtDialog {
public:
    CQVXKeywordSelectDlg(QWidget* parent = nullptr);
    void SetGrammarFile(const std::string& path) { m_strGrammarFile = path; }
    void SetRegistered(const CQVXOOpKeywordArray& keywords) { m_Registered = keywords; }
    const CQVXOOpKeywordArray& GetResult() const { return m_Result; }
    CQVXListCtrl* List() const { return m_pList; }

    // 0, or the grammar engine's error code.
    int LoadGrammarKeywords(CQVXOOpKeywordArray& list);
    // Stores the pointer, not a copy, in the row; the keyword must live as long as the row does.
    int InsertRow(int position, CQVXOOpKeyword* keyword);

    enum { IDC_LIST = 1100, IDC_CHANGE = 1105 };

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void FillRows();
    void OnChange();
    void OnOK();

    CQVXListCtrl* m_pList = nullptr;
    std::string m_strGrammarFile;
    CQVXOOpKeywordArray m_Registered;
    CQVXOOpKeywordArray m_Result;
    // Owns the keywords the rows point to; don't add to or empty it while rows exist.
    CQVXOOpKeywordArray m_Grammar;
};
