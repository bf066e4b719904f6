// Customize page of the common output-option sheet: the documents of one
// family with their names, new names for supplied documents, and named
// copies of list documents with their own output items. It edits the copy of
// the document-definition map that the sheet's caller hands it.
#pragma once

#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXComOptIds.h"
#include "apps/home/settings/QVXKeywordSelection.h"

class CListCtrlEx;
class CQVXDataLink;
class CQVXDataMap;
class CQVXDocument;

class CQVXComOptP1Customize : public CQVXSettingsPage {
public:
    static constexpr int kMaxCopies = 250;

    explicit CQVXComOptP1Customize(CQVXSettingsHost* host, const QVXComOptIds& ids = kHomeComOptIds);

    void SetDataMap(CQVXDataMap* map) { m_pDataMap = map; }
    // Lists only the documents of categories made for the reduced edition.
    void SetEditionFilter(bool on) { m_bEditionOnly = on; }
    // 0 design documents, 1 lists; set before the page window is made.
    int GetFamilyShown() const { return m_nFamilyShown; }
    void SetFamilyShown(int family) { m_nFamilyShown = family == 1 ? 1 : 0; }
    // The keyword selection the document settings dialog runs.
    void SetKeywordSelection(QVXKeywordSelection select) { m_fnSelect = std::move(select); }

    void OnShowDesign();
    void OnShowLists();
    void OnNew();
    void OnChange();
    void OnDelete();
    void OnInitialize();
    void OnItemChanged();

    int CountCopiedLists();
    std::string FindCurrentName(const std::string& baseName);
    CQVXDataLink* FindDocumentNode(const std::string& name);
    bool IsBaseNameFree(const std::string& name, unsigned char family);

protected:
    bool OnInitDialog() override;

private:
    unsigned char Family() const { return m_nFamilyShown == 1 ? 2 : 1; }
    void FillDocumentList(unsigned char family);
    void ShowFamily(int family);
    void SetRow(int row, CQVXDocument* doc);
    int AppendRow(CQVXDocument* doc);
    void Reselect(CQVXDocument* doc);
    // The name a document is known by in the map.
    static std::string CurrentName(const CQVXDocument* doc);
    // A name of the new document or new name is not the key of another
    // document of the map (another family's included).
    bool IsNameFreeInMap(const std::string& name, const CQVXDocument* self);
    void TellNameInUse();
    // A document map call refused a document the list shows: the system's
    // document definitions do not hold together.
    void TellMapRefused();

    QVXComOptIds m_ids;
    int m_nFamilyShown = 0;
    CQVXDataMap* m_pDataMap = nullptr;
    CListCtrlEx* m_pList = nullptr;
    CQVXDocument* m_pSelectedDoc = nullptr;
    int m_nSelected = -1;
    bool m_bFilling = false;
    bool m_bEditionOnly = false;
    QVXKeywordSelection m_fnSelect;
};
