// Extraction of a menu bar and its items: each item's submenu and the next
// item of its level are read inside its own extraction.
#include "guiproj/CQVXHvnMenuDef.h"

#include <memory>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"

using namespace platform::com;

namespace {

// Reads a menu tree by recursion. Given a menu name, ExtractHvnMenu fetches the first item of the
// bar; given an item, it stores name and caption, then follows the item's submenu and its next
// sibling through AddItem, which calls ExtractHvnMenu again. AddItem files an item only after its
// extraction has returned, so siblings A, B, C are filed in the order C, B, A. A failed read or
// filing returns 0 up through the whole chain.
constexpr DISPID kFirstItem = 0x8000201;
constexpr DISPID kNextItem = static_cast<DISPID>(0x80012201);

// An item with no submenu or no successor fails this test, which ends the chain without an error.
bool HoldsItem(const tagListPropData* d) {
    return d->varValue.vt == VT_DISPATCH && d->varValue.pdispVal;
}

}  // namespace

int CQVXHvnMenuDef::ExtractHvnMenu(CQVXHvnCommonFunc* run, IDispatch* item, const char* menuName) {
    if (!run || !IsPlaced()) return 0;
    if (menuName) {
        SetMenuName(menuName);
        auto list = ReadList(run, 0, 14, nullptr);
        if (!list) return 0;
        for (const tagListPropData* d : list->m_lstPropData) {
            if (d->lDispID != kFirstItem || !HoldsItem(d)) continue;
            if (!AddItem(run, this, GetIndentNum() + 1, m_nMenuIndentNum + 1, GetParent_IUnknown(),
                         d->varValue.pdispVal))
                return 0;
        }
        // A bar without items also counts as success.
        return 1;
    }
    if (!item) return 0;
    auto list = ReadList(run, 0, 0, item);
    if (!list || !SetMenuInfo(*list)) return 0;
    return SetChildMenuInfo(run, *list);
}

int CQVXHvnMenuDef::SetMenuInfo(const CQVXHvnObjectUnitInfo& list) {
    for (const tagListPropData* d : list.m_lstPropData) {
        int ok = 1;
        // DISPID is signed and these ids have the top bit set, hence the unsigned comparison.
        if (static_cast<uint32_t>(d->lDispID) == 0x80010000) ok = StoreString(d, m_strMenuName);
        if (static_cast<uint32_t>(d->lDispID) == 0x80011206) ok = StoreString(d, m_strCaption);
        if (!ok) return 0;
    }
    return 1;
}

int CQVXHvnMenuDef::AddItem(CQVXHvnCommonFunc* run, CQVXHvnCommon* owner, unsigned depth, unsigned level,
                            IUnknown* live, IDispatch* result) {
    auto menu = std::make_unique<CQVXHvnMenuDef>();
    // Placing comes first, since ExtractHvnMenu returns 0 for an object that is not placed.
    menu->PlaceBelow(owner, depth, Getclsid(), live);
    menu->SetMenuIndentNum(level);
    if (!menu->ExtractHvnMenu(run, result, nullptr)) return 0;
    if (!owner->SetAt(menu->GetMenuName().c_str(), menu.get())) return 0;
    menu.release();
    return 1;
}

int CQVXHvnMenuDef::SetChildMenuInfo(CQVXHvnCommonFunc* run, const CQVXHvnObjectUnitInfo& list) {
    for (const tagListPropData* d : list.m_lstPropData) {
        if (d->lDispID != kFirstItem || !HoldsItem(d)) continue;
        IUnknown* live = nullptr;
        if (FAILED(d->varValue.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&live))))
            live = nullptr;
        int ok = AddItem(run, this, GetIndentNum() + 1, m_nMenuIndentNum + 1,
                         live ? live : GetParent_IUnknown(), d->varValue.pdispVal);
        // The reference is held until the whole submenu has been read, then given back on success
        // and failure alike.
        if (live) live->Release();
        if (!ok) return 0;
    }
    for (const tagListPropData* d : list.m_lstPropData) {
        if (d->lDispID != kNextItem || !HoldsItem(d)) continue;
        // A next item belongs to this item's owner, with depth and level unchanged: an item at
        // level 2 has siblings at 2 and submenu items at 3.
        CQVXHvnCommon* owner = GetlpHLVDefClass();
        if (!owner || !AddItem(run, owner, GetIndentNum(), m_nMenuIndentNum, GetParent_IUnknown(),
                               d->varValue.pdispVal))
            return 0;
    }
    return 1;
}
