// Keyword selection: one document keyword of a candidate map, picked by the
// user information dialog and the document settings dialog.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dialog.h"

class CListCtrlEx;
class CQVXDataMap;
class CQVXSettingsHost;

class CQVXSmst49Dlg : public platform::ui::Dialog {
public:
    enum { IDD = 117, IDC_KEYWORD_LIST = 576, IDC_HELP = 616 };

    // host: where messages and help go (null: the program's catalogues).
    explicit CQVXSmst49Dlg(CQVXSettingsHost* host = nullptr, QWidget* parent = nullptr);
    ~CQVXSmst49Dlg() override;

    // The map whose document keywords are offered (not owned).
    void SetDataMap(CQVXDataMap* candidates) { m_pCandidates = candidates; }
    // The keyword id chosen at OK; empty before.
    const std::string& GetKeywordId() const { return m_strKeywordId; }

    void OnItemChanged();
    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CQVXSettingsHost* m_pHost;
    std::unique_ptr<CQVXSettingsHost> m_pOwnHost;
    CQVXDataMap* m_pCandidates = nullptr;
    std::string m_strKeywordId;
    std::string m_strChoice;  // the row chosen last
    CListCtrlEx* m_pList = nullptr;
};
