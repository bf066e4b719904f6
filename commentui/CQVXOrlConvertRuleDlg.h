// Conversion rules of the seven kinds of names converted through the item
// dictionary, with the mask of kinds, the search type and the same-rule flag.
#pragma once

#include <string>

#include "commentui/QVXCmtDlgCommon.h"
#include "request/CQVXOOpConvertJPInf.h"

class QListWidget;

class CQVXOrlConvertRuleDlg : public CQVXCmtDialog {
public:
    CQVXOrlConvertRuleDlg(QWidget* parent = nullptr);
    // Copies the mask, search type, same-rule flag and the rules of the seven kinds.
    void Init(const CQVXOOpConvertJPInf& settings);
    const CQVXOOpConvertJPInf& GetSettings() const { return m_Settings; }

    void ShowRule(int row);
    int SaveRule(int row);
    void EnableRuleControls(int on);

    // Target kinds in row order.
    static constexpr uint32_t kKinds[7] = {1, 2, 4, 8, 16, 32, 192};

    enum {
        IDC_LIST = 1020,
        IDC_COMMON = 1022,
        IDC_COMMON_SPIN = 1034,
        IDC_NOSPLIT = 1023,
        IDC_COUNTSPLIT = 1024,
        IDC_SEPSPLIT = 1025,
        IDC_COUNT = 1026,
        IDC_COUNT_SPIN = 1035,
        IDC_SEPARATOR = 1028,
        IDC_KEEP = 1029,
        IDC_DROP = 1030,
        IDC_SAMERULE = 1031,
        IDC_SEARCHTYPE = 1032
    };

protected:
    bool OnInitDialog() override;

private:
    void OnOK();
    void OnSelectionChanged(int row);
    void OnSplitRadio(int id);
    void SetSplitControls(int separateFlag);
    bool IsRowChecked(int row) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool on);
    void SelectRowQuietly(int row);
    CQVXOOpConvertJPRule* RuleOfRow(int row) const;

    CQVXOOpConvertJPInf m_Settings;
    std::string m_strCaptions[7];
    int m_nShownRow = 0;
    QListWidget* m_pList = nullptr;
    bool m_bQuiet = false;
};
