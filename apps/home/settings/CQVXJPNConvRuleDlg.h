// The built-in Japanese-name function's conversion rule: which kinds of
// names are converted and whether the identifier for common attributes is
// used.
#pragma once

#include <cstdint>

#include "apps/home/settings/QVXItemDicIds.h"
#include "platform/ui/dialog.h"

class CQVXSettingsHost;
class QCheckBox;
class QListWidget;

class CQVXJPNConvRuleDlg : public platform::ui::Dialog {
public:
    enum { IDD = 139, IDC_TARGETS = 1044, IDC_COMMON_TYPE = 1056, IDC_HELP = 9 };

    explicit CQVXJPNConvRuleDlg(CQVXSettingsHost* host, QWidget* parent = nullptr,
                                const QVXItemDicIds& ids = kHomeItemDicIds);

    // Common type 1 off, 2 on; the kinds converted as bits.
    void SetComType(uint8_t type) { m_byComType = type; }
    void SetItemConv(uint32_t flags) { m_dwItemConv = flags; }
    uint8_t GetComType() const { return m_byComType; }
    uint32_t GetItemConv() const { return m_dwItemConv; }

    QListWidget* GetTargetList() const { return m_pTargets; }

    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CQVXSettingsHost* m_pHost;
    uint8_t m_byComType = 0;
    uint32_t m_dwItemConv = 0;
    int m_nCommonCheck = 0;
    QListWidget* m_pTargets = nullptr;
    QCheckBox* m_pCommon = nullptr;
};
