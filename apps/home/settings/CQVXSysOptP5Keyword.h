// Keyword page of the system option sheet: the document keywords of the
// owner's copy of the map, all of them or only those the user added. Add,
// change and delete work on that copy at once; keywords can be taken from a
// comment grammar file through the comment dialog library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXSysOptIds.h"

class CListCtrlEx;
class CQVXDataMap;
class CQVXDocKeyword;
class CQVXSysManage;
class CQVXSysStruct;
class QPushButton;

class CQVXSysOptP5Keyword : public CQVXSettingsPage {
public:
    // User keywords a system may hold.
    static constexpr int kMaxUserKeywords = 250;

    explicit CQVXSysOptP5Keyword(CQVXSettingsHost* host, const QVXSysOptIds& ids = kHomeSysOptIds);
    ~CQVXSysOptP5Keyword() override;

    // The owner's copy of the map, changed in place (not owned).
    void SetDataMap(CQVXDataMap* map) { m_pDataMap = map; }
    // The system's structure tree, which the in-use test of user keywords
    // reads; the page keeps a copy, so the system may be closed meanwhile.
    void SetSysStruct(CQVXSysManage* system);
    // 0 hides the import button.
    void SetImportAllowed(int allowed) { m_nImportAllowed = allowed; }
    // The sheet's template folder, read when the page becomes active.
    void SetTemplateFolderSource(const std::string* folder) { m_pSheetTemplateFolder = folder; }

    // Set when an in-use keyword of origin 2 was changed or deleted, and when
    // one of origin 0 was changed or one of another origin deleted.
    int GetUserKeywordChanged() const { return m_nUserKeywordChanged; }
    int GetOtherKeywordChanged() const { return m_nOtherKeywordChanged; }
    const std::string& GetUserTemplateFolder() const { return m_strUserTemplateFolder; }

    void OnAdd();
    void OnChange();
    void OnDelete();
    void OnImport();
    // 0 all keywords, 1 those the user added.
    void OnShowMode(int mode);
    void OnItemChanged();

    // Whether the system uses the keyword: a user-input keyword through the
    // structure tree's values, any other through the user's list documents.
    bool IsKeywordInUse(const CQVXDocKeyword& keyword);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;

private:
    void FillList();
    // A row for the keyword where the id order puts it; its index.
    int InsertRow(CQVXDocKeyword* keyword);
    void ShowRow(int row, CQVXDocKeyword* keyword);
    int SelectedRow() const;
    CQVXDocKeyword* KeywordOf(int row) const;
    int CountUserKeywords() const;

    QVXSysOptIds m_ids;
    int m_nMode = 0;
    CQVXDataMap* m_pDataMap = nullptr;
    std::unique_ptr<CQVXSysStruct> m_pSysStruct;
    std::string m_strUserTemplateFolder;
    std::string m_strProductTemplateFolder;
    int m_nImportAllowed = 1;
    int m_nUserKeywordChanged = 0;
    int m_nOtherKeywordChanged = 0;
    const std::string* m_pSheetTemplateFolder = nullptr;
    CListCtrlEx* m_pList = nullptr;
    QPushButton* m_pImport = nullptr;
};
