// Extraction of a control: its properties, tab-page pictures, the captions
// of it and of its items, pages or columns, and its child controls.
#include "guiproj/CQVXHvnControlDef.h"

#include <memory>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"
#include "guiproj/QVXHvnFileName.h"

using namespace platform::com;

// The captions, the picture list and one reference to the value object belong to this control and
// end with it.
CQVXHvnControlDef::~CQVXHvnControlDef() {
    for (CQVXHvnControlCaptionDef* caption : m_lstCaption) delete caption;
    delete m_pHvnEMFList;
    if (m_pValueDisp) m_pValueDisp->Release();
}

// Passing the list already held changes nothing; any other pointer, null included, deletes the old
// list first.
void CQVXHvnControlDef::SetHvnEMFList(std::list<std::string>* list) {
    if (m_pHvnEMFList != list) delete m_pHvnEMFList;
    m_pHvnEMFList = list;
}

// Menus are taken without asking IsCustomControl, and the two excluded classes are refused before
// it. Of the rest, only result 4, which is neither a builder control, an ActiveX control nor a
// custom member, is left out.
int CQVXHvnControlDef::IsAcceptedObject(const CLSID& clsid, IUnknown* object) {
    if (clsid == CLSID_HvnMenu) return 1;
    if (clsid == CLSID_HvnExcludedB || clsid == CLSID_HvnExcludedA) return 0;
    return CQVXHvnCommonFunc::IsCustomControl(clsid, object) != 4 ? 1 : 0;
}

// Reads the control's own properties first, because the name, the counts and the value object they
// deliver are used by the pictures and captions that follow. Children come last and run through
// this same method. The first failure returns 0 and ends the walk down.
int CQVXHvnControlDef::ExtractHvnControl(CQVXHvnCommonFunc* run) {
    if (!run || !IsPlaced()) return 0;
    const CLSID clsid = Getclsid();
    IUnknown* live = GetParent_IUnknown();
    int kind = 0;
    if (CQVXHvnCommonFunc::IsCustomControl(clsid, live) == 2) {
        // Request kind 10 is for an ActiveX control and 11 for one whose status says it takes part
        // in the tab order. If the status cannot be read, 10 stays and the extraction goes on.
        kind = 10;
        IOleObject* ole = nullptr;
        if (SUCCEEDED(live->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) && ole) {
            DWORD status = 0;
            if (SUCCEEDED(ole->GetMiscStatus(DVASPECT_CONTENT, &status)) &&
                CQVXHvnCommonFunc::IsUseTabIndex(status))
                kind = 11;
            ole->Release();
        }
    }
    auto list = ReadList(run, 0, kind, nullptr);
    if (!list || !SetControlInfo(*list)) return 0;
    // Everything needed has been copied and the value object has its own reference, so the list
    // need not live on through the recursion into the children.
    list.reset();
    if (clsid == CLSID_HvnTab && run->GetEMFflg()) {
        if (!SetImageInfo(run) || !run->HvnGetTabImage(live, *m_pHvnEMFList)) return 0;
    }
    // Items take precedence over pages, and a control with neither still gets one caption, with
    // index 0.
    const int n = m_nItemCount ? m_nItemCount : m_nPageCount ? m_nPageCount : 1;
    // A table starts one turn early to include index 0: with 3 items the turns -1 to 2 give the
    // indexes 0 to 3, four captions. A tab with 2 pages gives 1 and 2. A list view counted by
    // pages reads index 0 on each turn.
    for (int turn = clsid == CLSID_HvnTable ? -1 : 0; turn < n; ++turn) {
        int index = 0;
        if (m_nItemCount)
            index = turn + 1;
        else if (m_nPageCount)
            index = clsid == CLSID_HvnListView ? 0 : turn + 1;
        if (!SetCaptionInfo(run, index)) return 0;
    }
    return SetChildControlInfo(run);
}

int CQVXHvnControlDef::SetControlInfo(const CQVXHvnObjectUnitInfo& list) {
    for (const tagListPropData* d : list.m_lstPropData) {
        if (!HasValue(d)) continue;
        switch (static_cast<uint32_t>(d->lDispID)) {
            case 0x6000004:
            case 0x7000109:
                if (d->varValue.vt == VT_DISPATCH && d->varValue.pdispVal) {
                    // The reference is added before the old one goes, so the same object arriving
                    // twice survives. It must outlast the request list, as each caption is given
                    // this pointer.
                    d->varValue.pdispVal->AddRef();
                    if (m_pValueDisp) m_pValueDisp->Release();
                    m_pValueDisp = d->varValue.pdispVal;
                }
                break;
            case 0x7000002:
            case 0x8000004:
            case 0x8000006: m_nItemCount = static_cast<int>(NumberOf(d)); break;
            case 0x800000A: m_nPageCount = static_cast<int>(NumberOf(d)); break;
            case 0x80010000:
                if (!StoreString(d, m_strControlName)) return 0;
                break;
            case 0x80011013: m_nTabNumber = static_cast<int>(NumberOf(d)); break;
            default: break;
        }
    }
    // Counts from a server are bounded by what a list can hold.
    if (m_nItemCount < 0) m_nItemCount = 0;
    // A negative count is nonzero and would be chosen as the loop limit, so -1 would yield no
    // caption at all. As 0 it falls back to the single caption.
    if (m_nPageCount < 0) m_nPageCount = 0;
    return 1;
}

// The caption gets the control's own indent, class id and live object, since it describes the same
// object and not a child.
void CQVXHvnControlDef::SetItemInfo(CQVXHvnControlCaptionDef* caption) {
    caption->PlaceBelow(this, GetIndentNum(), Getclsid(), GetParent_IUnknown());
}

// The caption joins the list only after a complete read; on failure the unique_ptr deletes it.
int CQVXHvnControlDef::SetCaptionInfo(CQVXHvnCommonFunc* run, int index) {
    auto caption = std::make_unique<CQVXHvnControlCaptionDef>();
    SetItemInfo(caption.get());
    if (!caption->ExtractHvnCaption(run, index, m_pValueDisp)) return 0;
    m_lstCaption.push_back(caption.release());
    return 1;
}

// Builds only the file names, one per page, so the page count and control name must be known
// already. Module M, form F and tab T with 2 pages and folder /img/ give /img/M-F-T(1).emf and
// /img/M-F-T(2).emf if the names pass unchanged.
int CQVXHvnControlDef::SetImageInfo(CQVXHvnCommonFunc* run) {
    // Module, form and the controls down to this one, front to back.
    std::list<std::string> names;
    // Climbs through the owners and stops at indent 1, which adds no name. Indent 2 is the module,
    // 3 the form, and deeper levels are controls.
    for (const CQVXHvnCommon* o = this; o && o->GetIndentNum() > 1; o = o->GetlpHLVDefClass()) {
        std::string name;
        if (o->GetIndentNum() == 2) {
            auto* module = dynamic_cast<const CQVXHvnModuleDef*>(o);
            if (module) name = module->GetModName();
        } else if (o->GetIndentNum() == 3) {
            auto* form = dynamic_cast<const CQVXHvnFormDef*>(o);
            if (form) name = form->GetFormName();
        } else {
            auto* control = dynamic_cast<const CQVXHvnControlDef*>(o);
            if (control) name = control->GetControlName();
        }
        std::string safe;
        if (!QVXHvnSafeName(name, safe)) return 0;
        names.push_front(safe);
    }
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : "-") + n;
    std::string folder = run->GetImagePath();
    if (folder.empty()) return 0;  // never the root folder
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    auto* files = new std::list<std::string>;
    for (int i = 1; i <= m_nPageCount; ++i)
        files->push_back(folder + "/" + joined + "(" + std::to_string(i) + ").emf");
    // Hands the list over to this control. With no pages it is empty but not null, so the caller
    // can dereference it.
    SetHvnEMFList(files);
    return 1;
}

int CQVXHvnControlDef::SetChildControlInfo(CQVXHvnCommonFunc* run) {
    return WalkContainer(run, 1, true, [&](IUnknown* object, const CLSID& clsid) {
        // An object that is not taken answers 1 like a finished one, so it does not count as a
        // failure.
        if (!IsAcceptedObject(clsid, object)) return 1;
        auto child = std::make_unique<CQVXHvnControlDef>();
        child->PlaceBelow(this, GetIndentNum() + 1, clsid, object);
        if (!child->ExtractHvnControl(run)) return 0;
        // Cleared only now, because the child's captions and its own children take the live object
        // from it during the extraction.
        child->SetParent_IUnknown(nullptr);
        // The child is stored under its control name, which is known only after the extraction.
        // Ownership is let go after SetAt succeeds; otherwise the unique_ptr deletes the child.
        if (!SetAt(child->GetControlName().c_str(), child.get())) return 0;
        child.release();
        return 1;
    });
}
