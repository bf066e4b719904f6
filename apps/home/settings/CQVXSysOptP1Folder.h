// Folder page of the system option sheet: the current, work, user template
// and screen/form definition folders of the system. A folder left here must
// exist; the browse buttons start in the stored folder or a fallback.
#pragma once

#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXSysOptIds.h"

class CQVXSysOptP1Folder : public CQVXSettingsPage {
public:
    explicit CQVXSysOptP1Folder(CQVXSettingsHost* host, const QVXSysOptIds& ids = kHomeSysOptIds);

    void SetCurrentFolder(const std::string& folder) { m_strCurrentFolder = folder; }
    std::string GetCurrentFolder() const { return m_strCurrentFolder; }
    void SetWorkFolder(const std::string& folder) { m_strWorkFolder = folder; }
    std::string GetWorkFolder() const { return m_strWorkFolder; }
    void SetTemplateFolder(const std::string& folder) { m_strTemplateFolder = folder; }
    std::string GetTemplateFolder() const { return m_strTemplateFolder; }
    void SetVkadFolder(const std::string& folder) { m_strVkadFolder = folder; }
    std::string GetVkadFolder() const { return m_strVkadFolder; }
    // The folder of the system's management file, where browsing falls back to.
    void SetSystemFolder(const std::string& folder) { m_strSystemFolder = folder; }

    // Where the template folder goes when the page is left (the sheet's).
    void SetTemplateFolderSink(std::string* sink) { m_pTemplateSink = sink; }

    // A browse button (its id).
    void OnBrowse(int button);

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    QVXSysOptIds m_ids;
    std::string m_strCurrentFolder;
    std::string m_strTemplateFolder;
    std::string m_strWorkFolder;
    std::string m_strVkadFolder;
    std::string m_strSystemFolder;
    std::string* m_pTemplateSink = nullptr;
};
