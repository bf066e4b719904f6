// Extraction of a custom member and its parameters.
#include "guiproj/CQVXHvnCustomDef.h"

#include <memory>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"

using namespace platform::com;

// Reads a custom member's own properties and then its parameters, in that order, because the first
// pass supplies the count that drives the second. Each parameter is placed on the member's own
// builder object and picks its share by index. The finished parameters belong to the member, which
// deletes them here.
CQVXHvnCustomDef::~CQVXHvnCustomDef() {
    for (CQVXHvnCustomParamDef* p : m_lstParam) delete p;
}

int CQVXHvnCustomDef::ExtractHvnCustom(CQVXHvnCommonFunc* run) {
    if (!run || !IsPlaced()) return 0;
    auto list = ReadList(run, 0, 0, nullptr);
    if (!list || !SetCustomInfo(*list)) return 0;
    return SetCustomParmInfo(run);
}

int CQVXHvnCustomDef::SetCustomInfo(const CQVXHvnObjectUnitInfo& list) {
    for (const tagListPropData* d : list.m_lstPropData) {
        if (!HasValue(d)) continue;
        switch (static_cast<uint32_t>(d->lDispID)) {
            case 0x4000002:
                if (!StoreString(d, m_strDetails)) return 0;
                break;
            case 0x5000002:
            case 0x5000004: m_lVarType = NumberOf(d); break;
            case 0x5000005: m_nParamCount = static_cast<int>(NumberOf(d)); break;
            case 0x80010000:
                if (!StoreString(d, m_strCustomName)) return 0;
                break;
            default: break;
        }
    }
    return 1;
}

int CQVXHvnCustomDef::SetCustomParmInfo(CQVXHvnCommonFunc* run) {
    // A count of 0 or less succeeds without parameters; a count of 2 reads indexes 0 and 1.
    for (int p = 0; p < m_nParamCount; ++p) {
        auto param = std::make_unique<CQVXHvnCustomParamDef>();
        param->PlaceBelow(this, GetIndentNum() + 1, Getclsid(), GetParent_IUnknown());
        // On failure the unique_ptr deletes this parameter, while those already in the list stay
        // with the member.
        if (!param->ExtractHvnCustomParm(run, p)) return 0;
        m_lstParam.push_back(param.release());
    }
    return 1;
}
