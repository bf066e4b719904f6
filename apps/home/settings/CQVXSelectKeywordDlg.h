// Keyword selection dialog: one keyword of a candidate container, picked to
// be added to the output items of a copied list document.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CListCtrlEx;
class CQVXDataMap;
class CQVXDocKeyword;
class CQVXSettingsHost;

class CQVXSelectKeywordDlg : public platform::ui::Dialog {
public:
    enum { IDD = 152, IDC_KEYWORD_LIST = 1141, IDC_HELP = 1115 };

    explicit CQVXSelectKeywordDlg(CQVXSettingsHost* host, QWidget* parent = nullptr);

    void SetKeywordMap(CQVXDataMap* candidates) { m_pCandidates = candidates; }
    const std::string& GetSelectedKeywordId() const { return m_strSelectedId; }

    void OnItemChanged();
    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CQVXSettingsHost* m_pHost;
    CQVXDataMap* m_pCandidates = nullptr;
    std::string m_strSelectedId;
    CQVXDocKeyword* m_pSelected = nullptr;
    CListCtrlEx* m_pList = nullptr;
};

// The four columns of a keyword list (id, name, alias, source), a quarter of
// the width each, and one row per keyword; the text of a keyword's source.
// Another program's build names type 4 otherwise and may select by the
// first column only.
namespace QVXKeywordList {
void SetUp(CListCtrlEx* list, bool fullRowSelect = true);
int AddRow(CListCtrlEx* list, int index, CQVXDocKeyword* keyword, bool select,
           const char* typeFourSource = "VRT");
std::string SourceText(int type, const char* typeFourSource = "VRT");
}  // namespace QVXKeywordList
