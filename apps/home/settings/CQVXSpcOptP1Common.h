// Common page of the design-document option sheet: cover page, shaded
// titles and how file names are written.
#pragma once

#include <cstdint>

#include "apps/home/settings/CQVXSettingsPage.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXSpcOptP1CommonIds {
    int page = 153;
    int title = 1142;
    int decorate = 1143;
    int nameMethod = 1144;
};

class CQVXSpcOptP1Common : public CQVXSettingsPage {
public:
    using Ids = CQVXSpcOptP1CommonIds;

    explicit CQVXSpcOptP1Common(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetTitleFlag(int flag) { m_nTitleFlag = flag; }
    int GetTitleFlag() const { return m_nTitleFlag; }
    void SetDecorateFlag(int flag) { m_nDecorateFlag = flag; }
    int GetDecorateFlag() const { return m_nDecorateFlag; }
    void SetFileNameFlags(uint8_t fullPath, uint8_t copyName) {
        m_byFullPathFlag = fullPath;
        m_byCopyNameFlag = copyName;
    }
    uint8_t GetFullPathFlag() const { return m_byFullPathFlag; }
    uint8_t GetCopyNameFlag() const { return m_byCopyNameFlag; }

    // false disables the cover-page check box; its value still goes through.
    void SetCoverPageEnabled(bool on) { m_bCoverEnabled = on; }

    void OnNameMethod();

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    int m_nTitleFlag = 1;
    int m_nDecorateFlag = 1;
    uint8_t m_byFullPathFlag = 0;
    uint8_t m_byCopyNameFlag = 0;
    bool m_bCoverEnabled = true;
};
