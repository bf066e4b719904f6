// Extraction of a project: its properties and the walk over its modules.
#include "guiproj/CQVXHvnHLVDef.h"

#include <memory>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"

using namespace platform::com;

// Reads a project in three stages: name, work path and project object come from the run, then the
// project's own properties are read, then its modules. SetHLVInfo must precede SetModuleInfo,
// because it sets indent level 1, from which the modules get level 2. A failure in the properties
// ends the read with 0 before any module is visited.
int CQVXHvnHLVDef::ExtractHvnHLV(CQVXHvnCommonFunc* run) {
    if (!run || run->GetUserHLVName().empty() || run->GetWorkPath().empty()) return 0;
    SetHLVName(run->GetUserHLVName().c_str());
    SetWorkPath(run->GetWorkPath().c_str());
    SetParent_IUnknown(run->GetppfProj());
    CLSID clsid{};
    if (!GetParent_IUnknown() || !run->HvnGetCLSID(GetParent_IUnknown(), &clsid) ||
        !(clsid == CLSID_HvnProject))
        return 0;
    Setclsid(clsid);
    auto list = ReadList(run, 0, 0, nullptr);
    if (!list || !SetHLVInfo(*list)) return 0;
    return SetModuleInfo(run);
}

int CQVXHvnHLVDef::SetHLVInfo(const CQVXHvnObjectUnitInfo& list) {
    SetIndentNum(1);
    for (const tagListPropData* data : list.m_lstPropData) {
        int ok = 1;
        switch (static_cast<uint32_t>(data->lDispID)) {
            case 0x6000001: ok = StoreString(data, m_strAuthor); break;
            case 0x6000003:
                // Without a value the mode stays as it was, at first 0, which selects the "Debug"
                // folder for procedure files.
                if (HasValue(data)) m_nBuildMode = static_cast<int>(NumberOf(data));
                break;
            case 0x6000006: ok = StoreString(data, m_strTitle); break;
            case 0x6000007: ok = StoreString(data, m_strSubject); break;
            case 0x600000C: ok = StoreString(data, m_strCompanyName); break;
            default: break;
        }
        if (!ok) return 0;
    }
    return 1;
}

int CQVXHvnHLVDef::SetModuleInfo(CQVXHvnCommonFunc* run) {
    return WalkContainer(run, 0, true, [&](IUnknown* object, const CLSID& clsid) {
        // Other objects in the container are passed over with 1, which is not a failure.
        if (!(clsid == CLSID_HvnModule)) return 1;
        auto module = std::make_unique<CQVXHvnModuleDef>();
        module->PlaceBelow(this, GetIndentNum() + 1, clsid, object);
        if (!module->ExtractHvnModule(run)) return 0;
        module->SetParent_IUnknown(nullptr);
        std::string name = module->GetModName();
        // The module is released only after it has been filed; on a refusal the unique_ptr still
        // deletes it.
        if (!SetAt(name.c_str(), module.get())) return 0;
        module.release();
        return 1;
    });
}
