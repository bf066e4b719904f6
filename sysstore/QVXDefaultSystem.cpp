// The default system's tree, written by the build into the product's
// default folder and copied by the system picker for every new system.
#include "sysstore/QVXDefaultSystem.h"

#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutOpOfficeType.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpSourceExt.h"
#include "sysstore/QVXStandardDataMap.h"

void QVXMakeDefaultSystem(CQVXSysManage& sys) {
    sys.SetSystemId("Default");
    sys.SetPassWord("");
    sys.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
    QVXAddStandardDocuments(*sys.GetDataMap());
    // COBOL sources of the Windows/UNIX series: the document families offer
    // their documents, and the file documents name the organisations as
    // the module definition does ("順", not "VSAM順ファイル").
    CQVXOutOpCommon* common = sys.GetOutOption()->GetOutOpCommon();
    common->GetOutOpLanguage()->SetCobolFlag(1);
    common->GetOutOpLanguage()->SetOcobolFlag(0);
    common->GetOutOpLanguage()->SetTargetFlag(1);
    // The newer Word and Excel formats, written without an office program.
    if (CQVXOutOpOfficeType* office = common->GetOutOpOfficeType()) office->SetOfficeType(1);
    // The extensions the main program takes for a kind whose setting is
    // empty, stored, so that the database generation finds the sources and
    // the option sheet shows them.
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    ext->SetCobolFileExt("cob");
    ext->SetClassFileExt("cob");
    ext->SetMethodFileExt("cob");
    ext->SetCobolCopyExt("cbl");
    ext->SetFileDefExt("ffd");
    ext->SetDisplayDefExt("smd");
    ext->SetPrintDefExt("\"pmd\"\"pxd\"\"smd\" UTF32 \"smu\"\"pmu\"");
    // The common modules come first on the common-resource page: a kind the
    // page shows as it is stored.
    sys.GetSysOption()->GetSysOpCommonSource()->SetComType(1);
    sys.GetSysStruct()->SetId("Default");
}
