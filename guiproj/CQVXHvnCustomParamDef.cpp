// Extraction of one parameter of a custom member.
#include "guiproj/CQVXHvnCustomParamDef.h"

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"

using namespace platform::com;

// Reads one parameter of a custom member: the index p selects it in the property request, and the
// values that arrive are stored by their dispatch id.
int CQVXHvnCustomParamDef::ExtractHvnCustomParm(CQVXHvnCommonFunc* run, int p) {
    if (!run || !IsPlaced()) return 0;
    auto list = ReadList(run, p, 13, nullptr);
    return list && SetCustomParamInfo(*list);
}

int CQVXHvnCustomParamDef::SetCustomParamInfo(const CQVXHvnObjectUnitInfo& list) {
    for (const tagListPropData* d : list.m_lstPropData) {
        // A property without a value leaves its field as it was, at first an empty string or 0.
        if (!HasValue(d)) continue;
        switch (d->lDispID) {
            case 0x5000006:
                if (!StoreString(d, m_strParamName)) return 0;
                break;
            case 0x5000007: m_lVarType = NumberOf(d); break;
            case 0x5000008: m_nParamType = static_cast<int>(NumberOf(d)); break;
            default: break;
        }
    }
    return 1;
}
