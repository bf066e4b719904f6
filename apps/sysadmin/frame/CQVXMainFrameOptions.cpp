// The frame's option commands: each builds its sheet, loads it from the open
// system, shows it and stores it back on OK. The system stays open; it is
// written when the frame goes.
#include <memory>
#include <string>
#include <vector>

#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXLstOptSheet.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/QVXOptionSheetStore.h"
#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst4ADlg.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "apps/sysadmin/frame/CQVXMainFrame.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "sysstore/CQVXDataLink.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXDocument.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOption.h"

namespace {

// The keyword selection of the document settings dialog.
QVXKeywordSelection KeywordSelection(CQVXSettingsHost* host) {
    return [host](QWidget* owner, CQVXDataMap* candidates, std::string& chosen) {
        CQVXSmst49Dlg select(host, owner);
        select.SetDataMap(candidates);
        const int result = select.DoModal();
        if (result == platform::ui::IDOK) chosen = select.GetKeywordId();
        return result;
    };
}

// The selected database, or null.
CQVXDatabase* SelectedDatabase(CQVXSysManage* sys) {
    return sys->GetSelectDbName().empty() ? nullptr : sys->GetSelectDb();
}

// Drops, below the lists the user made, the keyword links whose keyword is
// no longer in the map.
void DropStaleKeywordLinks(CQVXDataMap& map) {
    CQVXDataLink* root = map.GetDocTypeLink(2);
    if (!root) return;
    for (const auto& group : *root->GetAllLow()) {
        if (!group) continue;
        for (const auto& node : *group->GetAllLow()) {
            if (!node) continue;
            CQVXDocument* doc = map.GetDocument(node->GetKey());
            if (!doc || doc->GetUser() != 8) continue;
            std::vector<std::string> stale;
            for (const auto& item : *node->GetAllLow())
                if (item && !map.GetDocKeyword(item->GetKey())) stale.push_back(item->GetKey());
            for (const std::string& key : stale) node->DelLow(key);
        }
    }
}

}  // namespace

void CQVXMainFrame::OnSystemOptions() {
    if (!m_pSysManage) return;
    CQVXSysManage* sys = m_pSysManage;
    CQVXDataMap copy(*sys->GetDataMap());
    // The sheet's pages read the platform through the program object.
    m_app.m_nPlatform = sys->GetPlatForm();
    std::unique_ptr<CQVXSettingsHost> host = QVXMakeSysAdminHost();
    CQVXSysOptSheet sheet(host.get(), this, kAdminSysOptIds, m_app.m_nProductType);
    sheet.SetResourceSelection(QVXMakeSmst4ASelection(host.get()));
    QVXLoadSystemOptions(*sys, sheet, copy, m_strSystemFolder, m_strCurrentFolder);
    CQVXDatabase* selected = SelectedDatabase(sys);
    const std::string database = selected ? selected->GetDatabase() : std::string();
    sheet.m_Page3.SetDatabasePath(database);
    sheet.m_Page4.SetDatabasePath(database);
    sheet.m_Page3.SetEnabled(selected && selected->GetCreate() == 2 ? 0 : 1);
    if (sheet.DoModal() != platform::ui::IDOK) return;

    QVXStoreSystemFolders(*sys, sheet);
    const std::string current = sheet.m_Page1.GetCurrentFolder();
    m_strCurrentFolder = current.empty() ? m_strSystemFolder : current;
    // A folder that cannot be entered is not reported; the process stays
    // where it was.
    m_CurrentFolderScope.Enter(m_strCurrentFolder);
    if (m_pStructTree) m_pStructTree->SetCurrentFolder(m_strCurrentFolder);
    QVXStoreSystemOptions(*sys, sheet, copy);
    if (sheet.m_Page5.GetUserKeywordChanged() && m_pStructTree) m_pStructTree->RefreshUserInfo();
    if (sheet.m_Page5.GetOtherKeywordChanged())
        if (CQVXDataMap* map = sys->GetDataMap()) DropStaleKeywordLinks(*map);
    CQVXSysOption* options = sys->GetSysOption();
    if (options && options->GetSysOpCommentOpt() && m_pStructTree) m_pStructTree->UpdateGrammarItem();
}

void CQVXMainFrame::OnCommonOptions() {
    if (!m_pSysManage) return;
    CQVXSysManage* sys = m_pSysManage;
    CQVXDataMap copy(*sys->GetDataMap());
    std::unique_ptr<CQVXSettingsHost> host = QVXMakeSysAdminHost();
    CQVXComOptSheet sheet(host.get(), this, kAdminComOptIds, m_app.m_nProductType);
    sheet.SetKeywordSelection(KeywordSelection(host.get()));
    QVXLoadCommonOptions(*sys, sheet, copy, m_strSystemFolder, m_app.m_nProductType);
    // Relative names of the sheet's work land in the temporary folder, and
    // the process stays there after the sheet; the frame's scope still gives
    // the first folder back when the program ends.
    m_CurrentFolderScope.Enter(platform::fs::TempFolder());
    if (sheet.DoModal() == platform::ui::IDOK) QVXStoreCommonOptions(*sys, sheet, copy);
}

void CQVXMainFrame::OnDesignOptions() {
    if (!m_pSysManage) return;
    CQVXSysManage* sys = m_pSysManage;
    CQVXDataMap copy(*sys->GetDataMap());
    std::unique_ptr<CQVXSettingsHost> host = QVXMakeSysAdminHost();
    CQVXSpcOptSheet sheet(host.get(), this, kAdminSpcOptIds, m_app.m_nProductType);
    QVXLoadDesignOptions(*sys, sheet, copy, m_strCurrentFolder);
    // The module page's calls resolved through identifiers belong to the
    // module structure documents: without one it gets no common options.
    std::vector<CQVXDocument*> structures;
    copy.GetOriginalNameDocument(platform::text::sjis("モジュール構造図"), &structures);
    if (structures.empty()) sheet.m_Page3.SetOutOpCommon(nullptr);
    if (sheet.DoModal() == platform::ui::IDOK) QVXStoreDesignOptions(*sys, sheet, copy);
}

void CQVXMainFrame::OnListOptions() {
    if (!m_pSysManage) return;
    CQVXSysManage* sys = m_pSysManage;
    std::unique_ptr<CQVXSettingsHost> host = QVXMakeSysAdminHost();
    CQVXLstOptSheet sheet(host.get(), this, kAdminLstOptIds);
    QVXLoadListOptions(*sys, sheet);
    if (sheet.DoModal() == platform::ui::IDOK) QVXStoreListOptions(*sys, sheet);
}
