// The dialogs' host over the program object.
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/sysadmin/app/CQVSYSADMINApp.h"

// Hands the program's two catalogues over as raw pointers, which the program object still owns,
// and adds the open system's platform.
std::unique_ptr<CQVXSettingsHost> QVXMakeSysAdminHost() {
    CQVSYSADMINApp* app = CQVSYSADMINApp::GetApp();
    if (!app) return nullptr;
    auto host = std::make_unique<CQVXCatalogueHost>(app->m_pMessageMap.get(), app->m_pHelpMap.get());
    host->SetSystemPlatform(app->m_nPlatform);
    return host;
}
