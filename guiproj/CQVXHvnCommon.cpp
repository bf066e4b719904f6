// The common part of definition objects: live builder objects, placing,
// container walks and the storing of request results.
#include "guiproj/CQVXHvnCommon.h"

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"

using namespace platform::com;

// Gives a definition object its place and reads its live builder object. PlaceBelow fills in
// depth, path, class id, live object and owner, which IsPlaced then tests. WalkContainer hands the
// contained objects to a callback, and ReadList fetches properties whose results StoreString and
// NumberOf turn into members. The live object is the one counted reference, so it is released
// here.
CQVXHvnCommon::~CQVXHvnCommon() {
    if (m_pParentUnknown) m_pParentUnknown->Release();
}

void CQVXHvnCommon::SetParent_IUnknown(IUnknown* object) {
    // The new object is referenced first, so passing the object already held cannot destroy it.
    if (object) object->AddRef();
    if (m_pParentUnknown) m_pParentUnknown->Release();
    m_pParentUnknown = object;
}

bool CQVXHvnCommon::IsPlaced() const {
    // Depth 0 counts as not placed.
    return m_nIndentNum != 0 && !m_strWorkPath.empty() && m_pParentUnknown && m_lpHLVDefClass;
}

void CQVXHvnCommon::PlaceBelow(CQVXHvnCommon* owner, unsigned depth, const CLSID& clsid, IUnknown* object) {
    m_nIndentNum = depth;
    m_strWorkPath = owner->m_strWorkPath;
    m_clsid = clsid;
    SetParent_IUnknown(object);
    // The owner is a plain pointer without a reference, so it has to outlive this object.
    m_lpHLVDefClass = owner;
}

int CQVXHvnCommon::WalkContainer(CQVXHvnCommonFunc* run, int noContainer, bool classFails,
                                 const Visit& visit) {
    IOleContainer* container = nullptr;
    if (!m_pParentUnknown ||
        FAILED(m_pParentUnknown->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(&container))) ||
        !container)
        return noContainer;
    IEnumUnknown* objects = nullptr;
    HRESULT hr = container->EnumObjects(OLECONTF_EMBEDDINGS | OLECONTF_OTHERS | OLECONTF_ONLYUSER, &objects);
    if (FAILED(hr) || !objects) {
        container->Release();
        return noContainer;
    }
    int result = 1;
    for (;;) {
        IUnknown* object = nullptr;
        ULONG fetched = 0;
        if (objects->Next(1, &object, &fetched) != S_OK || !object) {
            if (object) object->Release();
            break;
        }
        CLSID clsid{};
        int ok = 1;
        if (run->HvnGetCLSID(object, &clsid)) {
            ok = visit(object, clsid);
        } else if (classFails) {
            ok = 0;
        }
        // The walk gives back its reference after each visit; a callback that keeps the object
        // must add its own.
        object->Release();
        if (!ok) {
            result = 0;
            break;
        }
    }
    objects->Release();
    container->Release();
    return result;
}

bool CQVXHvnCommon::HasValue(const tagListPropData* data) {
    return data && data->varValue.vt != VT_EMPTY;
}

int CQVXHvnCommon::StoreString(const tagListPropData* data, std::string& member, bool emptyClears) {
    // A missing, empty or non-text result is no failure: the member keeps its value.
    if (!HasValue(data) || data->varValue.vt != VT_BSTR) return 1;
    char* text = nullptr;
    if (!CQVXHvnCommonFunc::ToANSI(data->varValue.bstrVal, &text)) return 0;
    if (*text || emptyClears) member = text;
    delete[] text;
    return 1;
}

long CQVXHvnCommon::NumberOf(const tagListPropData* data) {
    if (!HasValue(data)) return 0;
    const VARIANT& v = data->varValue;
    switch (v.vt) {
        case VT_I2: return v.iVal;
        // COM's true is -1, so it is brought to 1 here.
        case VT_BOOL: return v.boolVal != 0 ? 1 : 0;
        case VT_I4: return v.lVal;
        case VT_UI4: return static_cast<long>(v.ulVal);
        default: return 0;
    }
}

std::unique_ptr<CQVXHvnObjectUnitInfo> CQVXHvnCommon::ReadList(CQVXHvnCommonFunc* run, int index, int kind,
                                                               IDispatch* disp) {
    auto list = std::make_unique<CQVXHvnObjectUnitInfo>();
    list->Setpunk(m_pParentUnknown);
    if (!list->CreateDispInfoList(m_clsid, index, kind, disp)) return nullptr;
    // On failure the unique_ptr frees the half-read list.
    if (!run->HvnObjectUnitInvoke(list.get(), m_clsid)) return nullptr;
    return list;
}
