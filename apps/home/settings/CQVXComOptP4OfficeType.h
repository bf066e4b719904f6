// Office page of the common output-option sheet: the newer formats (.docx,
// .xlsx) or the 97-2003 formats (.doc, .xls) for Word and Excel output.
#pragma once

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXComOptIds.h"

class CQVXComOptP4OfficeType : public CQVXSettingsPage {
public:
    explicit CQVXComOptP4OfficeType(CQVXSettingsHost* host, const QVXComOptIds& ids = kHomeComOptIds);

    // 1 newer formats, 0 the 97-2003 formats; other values are kept as given.
    void SetOfficeType(int type) { m_nOfficeType = type; }
    int GetOfficeType() const { return m_nOfficeType; }

    void OnNewFormats() { m_nOfficeType = 1; }
    void OnOldFormats() { m_nOfficeType = 0; }

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;

private:
    QVXComOptIds m_ids;
    int m_nOfficeType = 1;
};
