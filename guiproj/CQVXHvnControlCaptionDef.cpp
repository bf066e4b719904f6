// Extraction of one caption of a control: item and column sub-objects,
// the ActiveX naming, the value object and the caption and value requests.
#include "guiproj/CQVXHvnControlCaptionDef.h"

#include <memory>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"

using namespace platform::com;

// Gives back the reference that SetValueObject took, if there is one.
CQVXHvnControlCaptionDef::~CQVXHvnControlCaptionDef() {
    if (m_pValueDisp) m_pValueDisp->Release();
}

// Swaps the held object and takes the new reference before dropping the old one. When the same
// object is passed again and this is its last reference, releasing first would destroy it. Null
// just clears the member.
void CQVXHvnControlCaptionDef::SetValueObject(IDispatch* value) {
    if (value) value->AddRef();
    if (m_pValueDisp) m_pValueDisp->Release();
    m_pValueDisp = value;
}

int CQVXHvnControlCaptionDef::SetStrItem(const tagListPropData* data, std::string& member) {
    return StoreString(data, member);
}

// Needs a placed caption, since class id and live object come from the placement. Sub-objects are
// resolved first, then the ActiveX naming and the value object, and the last request list goes
// through SetCaptionInfo. A failed sub-object or property read returns 0 and leaves the members
// set so far.
int CQVXHvnControlCaptionDef::ExtractHvnCaption(CQVXHvnCommonFunc* run, int index, IDispatch* value) {
    if (!run || !IsPlaced()) return 0;
    const CLSID clsid = Getclsid();
    IUnknown* live = GetParent_IUnknown();
    const bool table = clsid == CLSID_HvnTable, toolbar = clsid == CLSID_HvnToolbar,
               listView = clsid == CLSID_HvnListView;
    CQVXHvnObjectUnitInfo a;
    a.Setpunk(live);

    // For a toolbar or list view, index 0 means the control itself and skips this block. A table
    // enters with index 0 too, because its column text is read through sub-object kind 4 for every
    // index.
    if (table || ((toolbar || listView) && index != 0)) {
        int subKind = toolbar ? 1 : 2;
        if (table) {
            CQVXHvnObjectUnitInfo b;
            b.Setpunk(live);
            IDispatch* column = nullptr;
            if (!run->HvnGetSubObject(4, live, index, &column)) return 0;
            b.Setpdisp(column);
            column->Release();
            if (!b.CreateDispInfoList(clsid, index, 8, nullptr) || !run->HvnObjectUnitInvoke(&b, clsid))
                return 0;
            if (!SetStrItem(b.Find(0x7000301), m_strCaption)) return 0;
            subKind = 3;
        }
        if (index != 0) {
            IDispatch* item = nullptr;
            if (!run->HvnGetSubObject(subKind, live, index, &item)) return 0;
            a.Setpdisp(item);
            item->Release();
            // The value object passed in belongs to the whole control, so it must not be used for
            // an item. List views and tables look up the item's own value below; a toolbar item
            // goes on with null.
            value = nullptr;
            if (listView) {
                if (!a.CreateDispInfoList(clsid, index, 9, nullptr) || !run->HvnObjectUnitInvoke(&a, clsid))
                    return 0;
                if (!SetStrItem(a.Find(0x3000002), m_strCaption)) return 0;
            }
        }
    }

    // Only ActiveX controls get a ProgID and a note. A missing help string is not an error; the
    // note then stays as it was.
    if (CQVXHvnCommonFunc::IsCustomControl(clsid, live) == 2) {
        m_bCustomFlg = 1;
        m_strProgID = run->HvnGetProgID(clsid);
        char* note = nullptr;
        if (run->GetOCXHELPSTRING(live, &note)) {
            m_strNote = note;
            delete[] note;
        }
    }

    if ((listView || table) && index != 0) {
        CQVXHvnObjectUnitInfo c;
        c.Setpunk(live);
        c.Setpdisp(a.GetpChilddisp());
        if (!c.CreateDispInfoList(clsid, index, 6, nullptr) || !run->HvnObjectUnitInvoke(&c, clsid)) return 0;
        const tagListPropData* itemValue = c.Find(table ? 0x7000109 : 0x6000004);
        value = itemValue && itemValue->varValue.vt == VT_DISPATCH ? itemValue->varValue.pdispVal : nullptr;
        // c ends with this block, but value is still used by the request below. The reference
        // taken here keeps the object alive until then.
        SetValueObject(value);
    }
    if (!a.CreateDispInfoList(clsid, index, m_bCustomFlg ? 12 : 7, value) ||
        !run->HvnObjectUnitInvoke(&a, clsid))
        return 0;
    return SetCaptionInfo(a);
}

// Entries without a value are skipped, so the member keeps its default or what an earlier step
// stored. Several ids feed the same member, and the last one in the list wins.
int CQVXHvnControlCaptionDef::SetCaptionInfo(const CQVXHvnObjectUnitInfo& list) {
    for (const tagListPropData* d : list.m_lstPropData) {
        if (!HasValue(d)) continue;
        // Ids with the top bit set are negative as a DISPID; the unsigned cast lets them match the
        // case labels.
        switch (static_cast<uint32_t>(d->lDispID)) {
            case 2: m_nTextType = static_cast<int>(NumberOf(d)); break;
            case 0x10001: m_nDateType = static_cast<int>(NumberOf(d)); break;
            case 0x10002: m_bCurrentDate = NumberOf(d) != 0 ? 1 : 0; break;
            case 0x20001: {
                std::string sign;
                if (!SetStrItem(d, sign)) return 0;
                // Only the first byte of the text is kept, and 0 stands for an empty text.
                m_cCoin = sign.empty() ? 0 : sign[0];
                break;
            }
            case 0x20002: m_bPoint = NumberOf(d) != 0 ? 1 : 0; break;
            case 0x20003: m_bBlankDel = NumberOf(d) != 0 ? 1 : 0; break;
            case 0x20005:
                if (!SetStrItem(d, m_strPicture)) return 0;
                break;
            case static_cast<uint32_t>(DISPID_CAPTION):
            case 0x3000002:
            case 0x7000301:
            case 0x8000101:
            case 0x8001002:
                if (!SetStrItem(d, m_strCaption)) return 0;
                break;
            case 0x6000004:
            case 0x7000109:
                if (d->varValue.vt == VT_DISPATCH && d->varValue.pdispVal)
                    SetValueObject(d->varValue.pdispVal);
                break;
            default: break;
        }
    }
    return 1;
}
