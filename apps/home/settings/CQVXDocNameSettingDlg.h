// Document settings dialog: the name of a new list copy or the new name of a
// document, and the ordered output items of a copied list. It edits only the
// document node the caller passes in; the caller applies it after OK.
#pragma once

#include <string>

#include "apps/home/settings/QVXComOptIds.h"
#include "apps/home/settings/QVXKeywordSelection.h"
#include "platform/ui/dialog.h"

class CListCtrlEx;
class CQVXDataLink;
class CQVXDataMap;
class CQVXDocKeyword;
class CQVXSettingsHost;
class QLineEdit;

class CQVXDocNameSettingDlg : public platform::ui::Dialog {
public:
    // The main program's numbers (kHomeComOptIds).
    enum {
        IDD = 151,
        IDC_CURRENT_NAME = 1134,
        IDC_NEW_NAME = 1135,
        IDC_ITEM_LIST = 1136,
        IDC_ADD = 1137,
        IDC_DELETE = 1138,
        IDC_UP = 1139,
        IDC_DOWN = 1140,
        IDC_HELP = 1115,
    };
    static constexpr int kMaxName = 60;
    static constexpr int kMaxItems = 250;

    explicit CQVXDocNameSettingDlg(CQVXSettingsHost* host, QWidget* parent = nullptr,
                                   const QVXComOptIds& ids = kHomeComOptIds);

    void SetCurrentName(const std::string& name) { m_strCurrentName = name; }
    void SetNewName(const std::string& name) { m_strNewName = name; }
    void SetDocumentNode(CQVXDataLink* node) { m_pDocNode = node; }
    void SetItemNode(CQVXDataLink* node) { m_pItemNode = node; }
    void SetDataMap(CQVXDataMap* map) { m_pDataMap = map; }
    void SetChangeMode(int mode) { m_nChangeMode = mode; }
    void SetItemsEditable(int editable) { m_bItemsEditable = editable; }
    const std::string& GetNewName() const { return m_strNewName; }
    // The dialog Add runs in place of the keyword selection dialog.
    void SetKeywordSelection(QVXKeywordSelection select) { m_fnSelect = std::move(select); }

    void OnAddItem();
    void OnDeleteItem();
    void OnMoveUp();
    void OnMoveDown();
    void OnItemChanged();
    void OnOK();
    void OnHelp();

    // No document of the family shows the name (in change mode the current
    // name always passes).
    bool IsNameUnique(const std::string& name, unsigned char family);
    // The keywords Add offers, into the container.
    void CollectCandidateKeywords(CQVXDataMap& container);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnableItemButtons();
    bool IsItem(const std::string& id) const;
    void Refuse(const char* id);

    CQVXSettingsHost* m_pHost;
    QVXComOptIds m_ids;
    QVXKeywordSelection m_fnSelect;
    std::string m_strNewName;
    std::string m_strCurrentName;
    CListCtrlEx* m_pList = nullptr;
    QLineEdit* m_pNewName = nullptr;
    CQVXDataLink* m_pDocNode = nullptr;
    CQVXDataLink* m_pItemNode = nullptr;
    CQVXDataMap* m_pDataMap = nullptr;
    int m_nChangeMode = 0;
    int m_bItemsEditable = 1;
    int m_nSelected = -1;
    CQVXDocKeyword* m_pSelected = nullptr;
    int m_bItemsLocked = 0;
};
