// Extraction of a module: its properties, its name and the walk over its forms.
#include "guiproj/CQVXHvnModuleDef.h"

#include <memory>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"

using namespace platform::com;

// Fills a placed module in a fixed order: its properties, its name, then its forms. The properties
// must come first because SetFormInfo passes the module type on to each form it extracts. An empty
// name or a failed step returns 0, and what was stored up to then stays in the object.
int CQVXHvnModuleDef::ExtractHvnModule(CQVXHvnCommonFunc* run) {
    if (!run || !IsPlaced()) return 0;
    auto list = ReadList(run, 0, 0, nullptr);
    if (!list || !SetModuleInfo(*list)) return 0;
    std::string name = run->HvnGetModuleName(GetParent_IUnknown());
    if (name.empty()) return 0;
    m_strModName = name;
    return SetFormInfo(run);
}

int CQVXHvnModuleDef::SetModuleInfo(const CQVXHvnObjectUnitInfo& list) {
    for (const tagListPropData* data : list.m_lstPropData) {
        // A property without a value is skipped, so its field keeps the value it had, 0 for a new
        // module.
        if (!HasValue(data)) continue;
        switch (data->lDispID) {
            case 0x6000001: m_nType = static_cast<int>(NumberOf(data)); break;
            case 0x6000006:
                if (!StoreString(data, m_strDescription)) return 0;
                break;
            case 0x6000017: m_nMajorVersion = static_cast<int>(NumberOf(data)); break;
            case 0x6000018: m_nMinorVersion = static_cast<int>(NumberOf(data)); break;
            default: break;
        }
    }
    return 1;
}

int CQVXHvnModuleDef::SetFormInfo(CQVXHvnCommonFunc* run) {
    return WalkContainer(run, 0, false, [&](IUnknown* object, const CLSID& clsid) {
        // Returning 1 passes over an object that is not a form without failing the walk.
        if (!(clsid == CLSID_HvnForm)) return 1;
        auto form = std::make_unique<CQVXHvnFormDef>();
        form->PlaceBelow(this, GetIndentNum() + 1, clsid, object);
        if (!form->ExtractHvnForm(run, m_nType)) return 0;
        // The walk's object is needed only while the form is read, so the form drops it before
        // being filed.
        form->SetParent_IUnknown(nullptr);
        std::string name = form->GetFormName();
        if (!SetAt(name.c_str(), form.get())) return 0;
        form.release();
        return 1;
    });
}
