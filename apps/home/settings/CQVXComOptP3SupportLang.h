// Language page of the common output-option sheet: COBOL and object-oriented
// COBOL; product type 2 allows object-oriented COBOL only.
#pragma once

#include <cstdint>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXComOptIds.h"

// Carries two language flags between the owner and the check boxes. The setters must run before
// the page window is made, since OnInitDialog reads them only then; the getters give the user's
// choice once OnKillActive has accepted it.
class CQVXComOptP3SupportLang : public CQVXSettingsPage {
public:
    explicit CQVXComOptP3SupportLang(CQVXSettingsHost* host, const QVXComOptIds& ids = kHomeComOptIds);

    void SetCobolFlag(int flag) { m_nCobolFlag = flag; }
    void SetOcobolFlag(int flag) { m_nOcobolFlag = flag; }
    // Changes no flag; the type only decides whether the boxes can be edited.
    void SetProductType(uint8_t type) { m_byProductType = type; }
    int GetCobolFlag() const { return m_nCobolFlag; }
    int GetOcobolFlag() const { return m_nOcobolFlag; }
    uint8_t GetProductType() const { return m_byProductType; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    QVXComOptIds m_ids;
    int m_nCobolFlag = 1;
    int m_nOcobolFlag = 0;
    uint8_t m_byProductType = 0;
};
