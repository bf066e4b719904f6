// The structure tree's dialog runners.
#include "apps/sysadmin/frame/QVXStructTreeRunners.h"

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/sysadmin/dialogs/CQVXItemDicSetOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst45Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst46Dlg.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"

// Gives the tree three callbacks, each of which fills a dialog from the value struct the tree
// passes, runs it modally and returns its result code. The struct carries data both ways: fields
// are copied back on IDOK, and after another result nothing is written to it. The lambdas capture
// nothing, so they do not depend on the lifetime of this call's arguments.
void QVXConnectStructTreeDialogs(CQVXTreView2& tree) {
    tree.SetNodeDialog([](QWidget* owner, QVXSmNodeDlgValues& v) {
        CQVXSmst45Dlg dlg(nullptr, owner);
        dlg.SetMode(v.nMode);
        dlg.SetItemKind(v.nKind);
        dlg.SetLinkMode(v.nLinkMode);
        dlg.SetSysManage(v.pSysManage);
        dlg.SetParentNode(v.pParent);
        dlg.SetPosition(v.strPosition);
        dlg.SetCurrentFolder(v.strCurrentFolder);
        dlg.SetId(v.strId);
        dlg.SetName(v.strName);
        dlg.SetOutline(v.strOutline);
        dlg.SetLinkDb(v.strLinkDb);
        dlg.SetLinkDbSource(v.strLinkDbSource);
        const int result = dlg.DoModal();
        // Only the five edited texts come back; mode, kind, link mode, parent, position and folder
        // are input.
        if (result == platform::ui::IDOK) {
            v.strId = dlg.GetId();
            v.strName = dlg.GetName();
            v.strOutline = dlg.GetOutline();
            v.strLinkDb = dlg.GetLinkDb();
            v.strLinkDbSource = dlg.GetLinkDbSource();
        }
        return result;
    });
    tree.SetUserInfoDialog([](QWidget* owner, QVXSmUserInfoDlgValues& v) {
        CQVXSmst46Dlg dlg(nullptr, owner);
        dlg.SetMode(v.nMode);
        dlg.SetDataMap(v.pDataMap);
        dlg.SetNode(v.pSysStruct);
        dlg.SetPosition(v.strPosition);
        dlg.SetKeyword(v.strKeyword);
        dlg.SetValue(v.strValue);
        const int result = dlg.DoModal();
        if (result == platform::ui::IDOK) {
            v.strValue = dlg.GetValue();
            // The keyword goes in as strKeyword but comes back through strKeywordId; strKeyword
            // keeps its old value.
            v.strKeywordId = dlg.GetKeywordId();
        }
        return result;
    });
    tree.SetDicSetDialog([](QWidget* owner, QVXSmDicSetDlgValues& v) {
        // The dialog gets a raw pointer from this owner, so the host is declared first and is
        // destroyed after the dialog.
        auto host = QVXMakeSysAdminHost();
        CQVXItemDicSetOrgDlg dlg(host.get(), owner);
        dlg.SetSystemTarget(v.nSystemTarget);
        dlg.SetAppliedDictionary(v.strDicFilename);
        dlg.SetDictionaryFolder(v.strDicFolder);
        dlg.SetTargetName(v.strTargetName);
        const int result = dlg.DoModal();
        if (result == platform::ui::IDOK) v.strDicFilename = dlg.GetAppliedDictionary();
        return result;
    });
}
