// The sample's system tree, written by qvsamplesys and used by the tests
// that run on it.
#include "apps/filelink/samplesys/QVXSampleSystem.h"

#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"
#include "sysstore/QVXDefaultSystem.h"

void QVXMakeSampleSystem(CQVXSysManage& sys, const std::string& id, const std::string& name,
                         const std::string& folder) {
    QVXMakeDefaultSystem(sys);
    sys.SetSystemId(id);
    sys.SetPlatForm(2);
    CQVXSysOpEnvironment* env = sys.GetSysOption()->GetSysOpEnvironment();
    env->SetWorkFolder(folder);
    env->SetTemplateFolder("");
    sys.GetSysStruct()->SetId(id);
    sys.GetSysStruct()->SetName(name);
}
