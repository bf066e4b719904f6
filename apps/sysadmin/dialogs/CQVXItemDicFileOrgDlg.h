// The system management program's build of the list of built-in item
// dictionaries (dialog 162); its New button opens dialog 161.
#pragma once

#include "apps/home/settings/CQVXUpdateItemDicDlg.h"

class CQVXItemDicFileOrgDlg : public CQVXUpdateItemDicDlg {
public:
    enum {
        IDD = 162,
        IDC_LIST = 1006,
        IDC_NEW = 1007,
        IDC_IMPORT = 1008,
        IDC_EXPORT = 1009,
        IDC_DELETE = 1010
    };

    explicit CQVXItemDicFileOrgDlg(CQVXSettingsHost* host, QWidget* parent = nullptr);

protected:
    std::unique_ptr<CQVXGenerateItemDicDlg> MakeCreateDialog(const std::string& folder) override;
};
