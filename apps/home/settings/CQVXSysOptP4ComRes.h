// Common-resource page of the system option sheet: where the common modules
// and the common areas lie (a folder list or a wildcard each) and, for the
// modules, whether only called ones are taken. The page keeps a set for each
// kind and shows the set of the kind chosen.
#pragma once

#include <string>
#include <vector>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXResourceSelection.h"
#include "apps/home/settings/QVXSysOptIds.h"
#include "sysstore/CQVXSysOpComSourceSet.h"

class CQVXSysOptP4ComRes : public CQVXSettingsPage {
public:
    explicit CQVXSysOptP4ComRes(CQVXSettingsHost* host, const QVXSysOptIds& ids = kHomeSysOptIds);

    void SetBaseFolder(const std::string& folder) { m_strBaseFolder = folder; }
    // Kind 1 modules, any other areas.
    void SetComType(int kind) { m_nKind = kind == 1 ? 0 : 1; }
    int GetComType() const { return m_nKind == 0 ? 1 : 2; }
    void SetModuleSource(const CQVXSysOpComSourceSet* set);
    void SetAreaSource(const CQVXSysOpComSourceSet* set);
    // The set of the stored kind, as the page shows it.
    void SetSetFlag(int flag) { m_nSetFlag = flag; }
    void SetHowtoFlag(int flag) { m_nMethod = flag == 1 ? 0 : 1; }
    void SetFolder(const std::string& folder) { m_strFolder = folder; }
    void SetWildCard(const std::string& wildCard) { m_strWildCard = wildCard; }
    void SetExtractFlag(int flag) { m_nTarget = flag == 2 ? 1 : 0; }
    // The output-target radio as the page holds it: 0 called modules, 1
    // everything, -1 none; what SetExtractFlag leaves for the modules.
    int GetOutputTarget() const { return m_nTarget; }
    void SetOutputTarget(int target) { m_nTarget = target; }
    // The analysis database whose lists the selection dialog reads.
    void SetDatabasePath(const std::string& path) { m_strDatabase = path; }
    void SetResourceSelection(QVXResourceSelection select) { m_fnSelect = std::move(select); }

    int GetModuleSetFlag() const { return m_ModuleSet.GetSetFlag(); }
    int GetModuleHowtoFlag() const { return m_ModuleSet.GetHowtoFlag(); }
    std::string GetModuleFolder() const { return m_ModuleSet.GetFolder(); }
    std::string GetModuleWildCard() const { return m_ModuleSet.GetWildCard(); }
    int GetModuleExtractFlag() const { return m_ModuleSet.GetExtractFlag(); }
    int GetAreaSetFlag() const { return m_AreaSet.GetSetFlag(); }
    int GetAreaHowtoFlag() const { return m_AreaSet.GetHowtoFlag(); }
    std::string GetAreaFolder() const { return m_AreaSet.GetFolder(); }
    std::string GetAreaWildCard() const { return m_AreaSet.GetWildCard(); }

    // Parses a folder list typed by the user into its stored form: 0, with
    // the text rewritten; 1 bad syntax or character, 3 a folder named twice,
    // 5 a folder longer than 256 bytes, the text unchanged.
    int ParseFolderList(std::string& text);

    void OnSetFlagClicked();
    void OnMethod(int method);
    void OnKind(int kind);
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    void TakeControls();
    void ShowMembers();
    void EnableSetControls(bool on);
    void EnableMethod(int method);
    void EnableAll();
    bool CheckFolderList();
    // The checked build's folder-list check and browse.
    bool CheckFoldersExist();
    void BrowseChecked();
    bool WriteIntoSet(CQVXSysOpComSourceSet& set);
    CQVXSysOpComSourceSet& SetOfKind(int kind) { return kind == 0 ? m_ModuleSet : m_AreaSet; }
    std::string FieldText(int id) const;
    void SetFieldText(int id, const std::string& text);
    int Platform() const;

    QVXSysOptIds m_ids;
    std::vector<std::string> m_arrDupFolders;
    int m_nKind = 0;
    int m_nSetFlag = 1;
    int m_nMethod = 0;
    std::string m_strFolder;
    std::string m_strWildCard;
    int m_nTarget = -1;
    CQVXSysOpComSourceSet m_ModuleSet;
    CQVXSysOpComSourceSet m_AreaSet;
    std::string m_strBaseFolder;
    std::string m_strDatabase;
    QVXResourceSelection m_fnSelect;
};
