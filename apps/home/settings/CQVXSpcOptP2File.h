// File page of the design-document option sheet: how the file list gathers
// files, and whether display, print and report files are output.
#pragma once

#include "apps/home/settings/CQVXSettingsPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP2FileIds {
    int page = 154;
    int output = 1145;
    int byName = 1146;
    int byExternal = 1147;
    int notGathered = 1148;
};

class CQVXSpcOptP2File : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP2FileIds;

    explicit CQVXSpcOptP2File(CQVXSettingsHost* host, const Ids& ids = {});

    void SetOutputFlag(int flag) { m_nOutputFlag = flag; }
    int GetOutputFlag() const { return m_nOutputFlag; }
    // 0 by file name, 1 by external name, 2 not gathered.
    void SetFileListMode(int mode) { m_nFileListIntensive = mode; }
    int GetFileListMode() const { return m_nFileListIntensive; }
    void SetFileListIntensive(int mode) { m_nFileListIntensive = mode; }
    int GetFileListIntensive() const { return m_nFileListIntensive; }

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    int m_nFileListIntensive = 0;
    int m_nOutputFlag = 0;
};
