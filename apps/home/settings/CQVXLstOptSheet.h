// List option sheet: shading of titles and of every other line, ruled lines
// and how file names are written, common to all lists of a system.
#pragma once

#include <cstdint>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "platform/ui/property_sheet.h"

// Resource numbers of the page (another program builds it with its own).
struct CQVXLstOptP1CommonIds {
    int page = 173;
    int title = 1143;
    int nameMethod = 1144;
    int lineShadow = 1181;
    int drawFrame = 1182;
};

// The system management program's build.
inline constexpr CQVXLstOptP1CommonIds kAdminLstOptIds{113, 523, 571, 535, 565};

class CQVXLstOptP1Common : public CQVXSettingsPage {
public:
    using Ids = CQVXLstOptP1CommonIds;
    // The main program's numbers.
    enum {
        IDD = 173,
        IDC_TITLE = 1143,
        IDC_NAME_METHOD = 1144,
        IDC_LINE_SHADOW = 1181,
        IDC_DRAW_FRAME = 1182,
    };

    explicit CQVXLstOptP1Common(CQVXSettingsHost* host, const Ids& ids = Ids());

    void SetTitleFlag(int flag) { m_nTitleFlag = flag; }
    int GetTitleFlag() const { return m_nTitleFlag; }
    // The decorate code: bit 0 line shading, bit 1 ruled lines; a code above
    // 3 leaves both as they are.
    void SetDecorateFlag(uint8_t code);
    uint8_t GetDecorateFlag() const;
    void SetFileNameFlags(uint8_t fullPath, uint8_t copyName) {
        m_byFullPathFlag = fullPath;
        m_byCopyNameFlag = copyName;
    }
    uint8_t GetFullPathFlag() const { return m_byFullPathFlag; }
    uint8_t GetCopyNameFlag() const { return m_byCopyNameFlag; }

    void OnNameMethod();

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    Ids m_ids;
    int m_nTitleFlag = 1;
    int m_nLineShadow = 1;
    int m_nDrawFrame = 0;
    uint8_t m_byFullPathFlag = 0;
    uint8_t m_byCopyNameFlag = 0;
};

class CQVXLstOptSheet : public platform::ui::PropertySheet {
public:
    explicit CQVXLstOptSheet(CQVXSettingsHost* host, QWidget* parent = nullptr,
                             const CQVXLstOptP1CommonIds& ids = CQVXLstOptP1CommonIds());

    CQVXLstOptP1Common m_Page1;
};
