// Template page of the common output-option sheet: the Word or Excel
// template each document of one family is written with, chosen from the
// system's template catalogue or the template files of the system's
// template folder.
#pragma once

#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXComOptIds.h"

class CListCtrlEx;
class CQVXDataMap;
class CQVXDocument;
class CQVXTemplate;
class QComboBox;

class CQVXComOptP2Template : public CQVXSettingsPage {
public:
    static constexpr int kMaxFiles = 500;

    explicit CQVXComOptP2Template(CQVXSettingsHost* host, const QVXComOptIds& ids = kHomeComOptIds);

    void SetDataMap(CQVXDataMap* map) { m_pDataMap = map; }
    // Lists only the documents of categories made for the reduced edition.
    void SetEditionFilter(bool on) { m_bEditionOnly = on; }
    void SetTemplateFolder(const std::string& folder) { m_strTemplateFolder = folder; }
    // 0 design documents, 1 lists; set before the page window is made.
    int GetFamilyShown() const { return m_nFamilyShown; }
    void SetFamilyShown(int family) { m_nFamilyShown = family == 1 ? 1 : 0; }

    void OnShowDesign();
    void OnShowLists();
    void OnInitialize();
    void OnSetTemplate();
    void OnItemChanged();

    // Mode 1: the entry of a template file; mode 0: the default entry of a
    // document by its base name. Null when none.
    CQVXTemplate* FindTemplate(int mode, const std::string& key);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;

private:
    int Kind() const { return m_nFamilyShown == 1 ? 2 : 1; }
    void FillDocumentList(unsigned char family);
    void FillTemplateCombo(int kind, const std::string& baseName);
    void EnableTemplateControls(bool on);
    std::string TemplateText(const CQVXDocument* doc);
    void ShowFamily(int family);

    QVXComOptIds m_ids;
    int m_nFamilyShown = 0;
    CQVXDataMap* m_pDataMap = nullptr;
    CListCtrlEx* m_pList = nullptr;
    QComboBox* m_pBox = nullptr;
    CQVXDocument* m_pSelectedDoc = nullptr;
    int m_nSelected = -1;
    std::string m_strTemplateFolder;
    bool m_bFilling = false;
    bool m_bEditionOnly = false;
};
