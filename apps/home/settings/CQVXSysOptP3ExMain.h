// Main-program page of the system option sheet: the main program files named
// from outside rather than found by analysis. They are chosen from the
// selected database's lists; on leaving, each must be an existing file.
#pragma once

#include <string>
#include <vector>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXResourceSelection.h"
#include "apps/home/settings/QVXSysOptIds.h"

class QListWidget;

class CQVXSysOptP3ExMain : public CQVXSettingsPage {
public:
    explicit CQVXSysOptP3ExMain(CQVXSettingsHost* host, const QVXSysOptIds& ids = kHomeSysOptIds);

    void SetMainSources(const std::vector<std::string>& sources) { m_arrMainSources = sources; }
    const std::vector<std::string>& GetMainSources() const { return m_arrMainSources; }
    void SetEnabled(int enabled) { m_nEnabled = enabled; }
    void SetCobolFileExt(const std::string& ext) { m_strCobolFileExt = ext; }
    void SetCurrentFolder(const std::string& folder) { m_strCurrentFolder = folder; }
    void SetSystemFolder(const std::string& folder) { m_strSystemFolder = folder; }
    // The selected analysis database, whose main-program list is offered.
    void SetDatabasePath(const std::string& path) { m_strDatabase = path; }
    void SetResourceSelection(QVXResourceSelection select) { m_fnSelect = std::move(select); }

    void OnAdd();
    void OnDelete();

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    // Adds the row where the box's order puts it.
    void InsertSorted(const std::string& path);

    QVXSysOptIds m_ids;
    int m_nEnabled = 1;
    std::string m_strDatabase;
    std::vector<std::string> m_arrMainSources;
    std::string m_strCobolFileExt;
    std::string m_strCurrentFolder;
    std::string m_strSystemFolder;
    QVXResourceSelection m_fnSelect;
    QListWidget* m_pList = nullptr;
};
