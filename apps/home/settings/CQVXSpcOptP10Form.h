// Form definition page of the design-document option sheet: the list of
// common procedures (also those of the GUI builders) and which controls the
// control list takes.
#pragma once

#include "apps/home/settings/CQVXSettingsPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP10FormIds {
    int page = 161;
    int commonProc = 1164;
    int builderProc = 1165;
    int allControls = 1166;
    int eventControls = 1167;
};

class CQVXSpcOptP10Form : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP10FormIds;

    explicit CQVXSpcOptP10Form(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetCommonProcList(int flag) { m_nCommonProcList = flag; }
    int GetCommonProcList() const { return m_nCommonProcList; }
    void SetHvnZentCommonProc(int flag) { m_nHvnZentCommonProc = flag; }
    int GetHvnZentCommonProc() const { return m_nHvnZentCommonProc; }
    // 0 all controls, 1 those with event definitions, -1 none chosen.
    void SetControlScope(int scope) { m_nControlScope = scope; }
    int GetControlScope() const { return m_nControlScope; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    void TakeControls();

    Ids m_ids;
    int m_nCommonProcList = 0;
    int m_nHvnZentCommonProc = 0;
    int m_nControlScope = -1;
};
