// Comment page of the system option sheet: the grammar files for header and
// footer comments and for body comments, chosen among those of the product's
// template folder and the user template folder (each with the description
// the comment dialog library reads from it), the in-line comment flag and
// the tab width.
#pragma once

#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXSysOptIds.h"

class CRMCRFComboBox;

class CQVXSysOptP6Comment : public CQVXSettingsPage {
public:
    explicit CQVXSysOptP6Comment(CQVXSettingsHost* host, const QVXSysOptIds& ids = kHomeSysOptIds);

    void SetHFRuleFile(const std::string& path) { m_strHFRuleFile = path; }
    const std::string& GetHFRuleFile() const { return m_strHFRuleFile; }
    void SetBodyRuleFile(const std::string& path) { m_strBodyRuleFile = path; }
    const std::string& GetBodyRuleFile() const { return m_strBodyRuleFile; }
    void SetLineCommentFlag(int flag) { m_nLineCommentFlag = flag; }
    int GetLineCommentFlag() const { return m_nLineCommentFlag; }
    void SetTabSize(int size) { m_nTabSize = size; }
    int GetTabSize() const { return m_nTabSize; }
    // The owner sets it empty before each showing.
    void SetUserTemplateFolder(const std::string& folder) { m_strUserTemplateFolder = folder; }
    // The sheet's template folder, read when the page is set up and activated.
    void SetTemplateFolderSource(const std::string* folder) { m_pSheetTemplateFolder = folder; }

    CRMCRFComboBox* GetHFBox() const { return m_pHFBox; }
    CRMCRFComboBox* GetBodyBox() const { return m_pBodyBox; }

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;

private:
    // Adds the grammar files of the folder to both boxes; the number added,
    // -1 when the library or a description could not be had.
    int AddRuleFiles(const std::string& folder, int origin);
    void RebuildLists();
    std::string SheetTemplateFolder() const;

    QVXSysOptIds m_ids;
    CRMCRFComboBox* m_pHFBox = nullptr;
    CRMCRFComboBox* m_pBodyBox = nullptr;
    int m_nCheck = 0;
    std::string m_strHFRuleFile;
    std::string m_strBodyRuleFile;
    int m_nLineCommentFlag = 0;
    int m_nTabSize = 4;
    std::string m_strProductFolder;
    std::string m_strProductTemplateFolder;
    std::string m_strUserTemplateFolder;
    const std::string* m_pSheetTemplateFolder = nullptr;
};
