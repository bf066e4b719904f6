// Module structure page of the design-document option sheet: common modules
// in the diagram, and the list of calls resolved through identifiers. The
// page edits its own copy of the entries; they reach the common output
// options only when the sheet ends with OK.
#pragma once

#include <memory>
#include <vector>

#include "apps/home/settings/CListViewData.h"
#include "apps/home/settings/CQVXCallSolutionDlg.h"
#include "apps/home/settings/CQVXSettingsPage.h"

class CListCtrlEx;
class CQVXOutOpCommon;

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP3ModuleIds {
    int page = 155;
    int output = 1149;
    int list = 1150;
    int add = 1151;
    int remove = 1152;
    CQVXCallSolutionDlgIds dialog;
    // A duplicate entry is told in a plain message box rather than by the
    // catalogue's message.
    bool plainDuplicateBox = false;
};

class CQVXSpcOptP3Module : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP3ModuleIds;

    explicit CQVXSpcOptP3Module(CQVXSettingsHost* host, const Ids& ids = {});

    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }
    // The entries shown come from these options, and go back into them on OK.
    void SetOutOpCommon(CQVXOutOpCommon* common);

    void OnAdd();
    void OnDelete();
    void OnItemChanged();

    // The entries as the page holds them (program, identifier, sub-program).
    const std::vector<CListViewData>& GetEntries() const { return m_Entries; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    bool OnApply() override;

private:
    void AppendRow(const std::string& program, const std::string& ident, const std::string& sub);
    void SortRows();
    void TakeRows();

    Ids m_ids;
    int m_nOutputFlag = 0;
    CQVXOutOpCommon* m_pOutOpCommon = nullptr;
    std::vector<CListViewData> m_Entries;
    std::vector<std::unique_ptr<CListViewData>> m_Rows;
    CListCtrlEx* m_pList = nullptr;
};
