// System option sheet: the folders, resource extensions, common resources,
// keywords and comment use of the active system. The owner loads the pages
// before each showing and stores them after OK. The main-program page is
// built and loaded like the others but shown only where the id table says
// so; the comment page is left out for Solaris and Linux systems.
#pragma once

#include <cstdint>
#include <string>

#include "apps/home/settings/CQVXSysOptP1Folder.h"
#include "apps/home/settings/CQVXSysOptP2ResExt.h"
#include "apps/home/settings/CQVXSysOptP3ExMain.h"
#include "apps/home/settings/CQVXSysOptP4ComRes.h"
#include "apps/home/settings/CQVXSysOptP5Keyword.h"
#include "apps/home/settings/CQVXSysOptP6Comment.h"
#include "platform/ui/property_sheet.h"

class CQVXSysOptSheet : public platform::ui::PropertySheet {
public:
    // productType: the product type when the sheet is built.
    explicit CQVXSysOptSheet(CQVXSettingsHost* host, QWidget* parent = nullptr,
                             const QVXSysOptIds& ids = kHomeSysOptIds, uint8_t productType = 0);

    // The user template folder as the folder page was last left with it.
    const std::string& GetTemplateFolder() const { return m_strTemplateFolder; }
    // 1 while the comment page is taken out of the sheet.
    int IsCommentPageRemoved() const { return m_nCommentRemoved; }

    // Gives the resource selection dialog to the pages that use it.
    void SetResourceSelection(const QVXResourceSelection& select) {
        m_Page3.SetResourceSelection(select);
        m_Page4.SetResourceSelection(select);
    }

    CQVXSysOptP1Folder m_Page1;
    CQVXSysOptP2ResExt m_Page2;
    CQVXSysOptP3ExMain m_Page3;
    CQVXSysOptP4ComRes m_Page4;
    CQVXSysOptP5Keyword m_Page5;
    CQVXSysOptP6Comment m_Page6;

protected:
    bool OnInitDialog() override;
    void OnHelp() override;
    void showEvent(QShowEvent* event) override;

private:
    // Takes the comment page out for a Solaris or Linux system and puts it
    // back, as the last tab, for any other.
    void ApplyPlatform();

    CQVXSettingsHost* m_pHost;
    QVXSysOptIds m_ids;
    int m_nCommentRemoved = 0;
    std::string m_strTemplateFolder;
};
