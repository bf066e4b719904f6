// The system selection command of the main window: the system picker runs
// as a child, and the window then takes up whatever system is active after
// it, or puts the previous one back when the new one cannot be read.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "foundation/common/QVXSuiteProgram.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/sync/named_event.h"
#include "platform/text/sjis.h"
#include "platform/ui/command_id.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::ToQString;

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
    return platform::text::CompareNoCase(a, b) == 0;
}

// The id the registry holds as active; empty when it cannot be read.
std::string RegisteredActiveSystem() {
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    return list ? list->GetActiveSystem() : std::string();
}

}  // namespace

void CQVHOMEDlg::OnSelectSystem() {
    const std::string program = QVXFindSuiteProgram(CQVXCommonProc::GetProductFolder(), "qvsyspick");
    // While the default system is shown the window's id reads "未選択"; the
    // registry names the system to go back to.
    std::string previous = RegisteredActiveSystem();
    if (previous.empty()) previous = m_strSystemId;

    QVXWriteTopDlg(GetHandle());
    const int result = m_CommonProc.ExecuteAndWait(program, {"-Tp"});
    QVXWriteTopDlg(0);
    // A picker that ended without giving the window back (it failed, or its
    // wizard ended unseen) must not leave it disabled.
    {
        platform::sync::NamedEvent request;
        if (request.Open(platform::ui::EnableEventName(GetHandle()))) request.Reset();
        PollEnableRequest();
    }

    if (result == -999) {
        ShowMessage("MS_TOP_ERR_0100");
        m_pMenuBar->update();
        return;
    }

    std::string id, platformName;
    if (!m_CommonProc.GetSystemIdAndPlatform(id, platformName)) {
        CQVXRegAccess reg;
        CQVXSystemList* list = reg.ReadSystemList();
        if (!list) {
            ShowMessage("MS_COM_ERR_0201");
        } else {
            list->SetActiveSystem(previous);
            if (reg.WriteSystemList(list) != 0) ShowMessage("MS_TOP_ERR_0331");
        }
        m_pMenuBar->update();
        return;
    }
    if (SameNoCase(id, m_strSystemId) && SameNoCase(platformName, m_strPlatform)) {
        m_pMenuBar->update();
        return;
    }

    m_strSystemId = id;
    m_strPlatform = platformName;
    m_pSystemIdEdit->setText(ToQString(m_strSystemId));
    m_pPlatformEdit->setText(ToQString(m_strPlatform));

    if (SameNoCase(id, "DEFAULT")) {
        m_strCount = sjis("未選択");
        m_pCountEdit->setText(ToQString(m_strCount));
        EnableSystemControls(false);
        platform::ui::EnableCommand(this, ID_CREATE_BATCH_OPTION_FILE, false);
        ShowMessage("MS_TOP_WAR_0740");
        m_pMenuBar->update();
        return;
    }

    m_nDocumentKind = 1;
    m_nSubject = 1;
    EnableSystemControls(true);
    const bool windows = !SameNoCase(platformName, "Solaris") && !SameNoCase(platformName, "Linux");
    if (QMenu* comment = GetMenuAt(kMenuComment)) comment->menuAction()->setEnabled(windows);
    if (!windows) {
        m_pSubjectProgram->setEnabled(false);
        m_pSubjectCopy->setEnabled(false);
    }

    ReadKnownResources(1);
    m_strCount = sjis("未選択");
    m_pCountEdit->setText(ToQString(m_strCount));
    m_nTargetKind = 0;
    m_nDelivery = 0;
    m_nHtml = 0;
    m_pDelivery->setChecked(false);
    m_pDelivery->setEnabled(true);
    m_pHtml->setChecked(false);
    m_pHtml->setEnabled(false);
    m_strDocumentSetName.clear();
    FillDocumentKindCombo(sjis("設計書"));
    SetCheckRecursive(GetRootItem(), false);
    RefreshDocumentTree(1, 0);
    m_pMenuBar->update();
}
