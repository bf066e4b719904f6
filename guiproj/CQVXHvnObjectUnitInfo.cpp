// Property request lists: which builder properties are read for which kind
// of object, by DISPID and wanted type.
#include "guiproj/CQVXHvnObjectUnitInfo.h"

#include <new>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "platform/except/exceptions.h"

using namespace platform::com;

namespace {

// Builds the list of property requests for one object and owns both the requests and their
// results. CreateDispInfoList picks the object to read from and the ids by request kind; kinds
// that depend on the class go on to AddByClass, captions to AddCaption. All of them append through
// AddDispInfoList, which takes a reference on the object for each entry. Setpunk or Setpdisp must
// have supplied a source before a list is created, and the values live until the destructor clears
// them.
constexpr DISPID kObjectName = static_cast<DISPID>(0x80010000);
constexpr DISPID kTabNumber = static_cast<DISPID>(0x80011013);

// One id with the type its value must have; the object and index are added when the request is
// filed.
struct Request {
    DISPID id;
    VARTYPE vt;
};

// Takes pointers so that no CLSID is copied into the list, but compares the identifiers by value.
bool IsOneOf(const CLSID& clsid, std::initializer_list<const CLSID*> classes) {
    for (const CLSID* c : classes)
        if (*c == clsid) return true;
    return false;
}

}  // namespace

CQVXHvnObjectUnitInfo::~CQVXHvnObjectUnitInfo() {
    for (tagListPropData* data : m_lstPropData) {
        // Clearing releases a string or object held as the result, so a pointer taken from
        // varValue is valid only while the list lives, unless the caller adds its own reference.
        VariantClear(&data->varValue);
        if (data->pDisp) data->pDisp->Release();
        delete data;
    }
    m_lstPropData.clear();
    if (m_pChilddisp) m_pChilddisp->Release();
    if (m_pTargetunk) m_pTargetunk->Release();
}

void CQVXHvnObjectUnitInfo::Setpunk(IUnknown* target) {
    // The new reference is taken before the old one is released, so setting the same object again
    // cannot destroy it in between.
    if (target) target->AddRef();
    if (m_pTargetunk) m_pTargetunk->Release();
    m_pTargetunk = target;
}

void CQVXHvnObjectUnitInfo::Setpdisp(IDispatch* child) {
    if (child) child->AddRef();
    if (m_pChilddisp) m_pChilddisp->Release();
    m_pChilddisp = child;
}

// Returns 1 or throws MemoryException; it has no failing return value. Adding the same id twice
// makes two entries.
int CQVXHvnObjectUnitInfo::AddDispInfoList(DISPID dispid, VARTYPE vt, IDispatch* object, long index) {
    tagListPropData* data = new (std::nothrow) tagListPropData;
    if (!data) throw platform::MemoryException();
    data->lDispID = dispid;
    data->vt = vt;
    data->lIndex = index;
    VariantInit(&data->varValue);
    data->pDisp = object;
    if (object) object->AddRef();
    try {
        m_lstPropData.push_back(data);
    } catch (const std::bad_alloc&) {
        // The entry never reached the list, so the destructor will not see it; its reference and
        // memory are given back here.
        if (object) object->Release();
        delete data;
        throw platform::MemoryException();
    }
    return 1;
}

const tagListPropData* CQVXHvnObjectUnitInfo::Find(DISPID dispid) const {
    for (const tagListPropData* data : m_lstPropData)
        if (data->lDispID == dispid && data->varValue.vt != VT_EMPTY) return data;
    return nullptr;
}

// Returns 0 for an unknown kind, for a class AddByClass refuses, or when no builder object can be
// obtained. Entries added before a failure stay in the list.
int CQVXHvnObjectUnitInfo::CreateDispInfoList(const CLSID& clsid, int index, int kind, IDispatch* disp) {
    IDispatch* base = nullptr;
    // The builder's own object is fetched only when no child object has been set.
    if (!m_pChilddisp) {
        base = CQVXHvnCommonFunc::GetBuilderDispatch(m_pTargetunk);
        if (!base) return 0;
    }
    // An object passed by the caller wins over the child, and the child over the builder's object.
    IDispatch* req = disp ? disp : m_pChilddisp ? m_pChilddisp : base;
    // Every request of a group reads from the same object; the index stays 0 except for kind 13,
    // whose properties take one.
    auto add = [&](std::initializer_list<Request> requests, long idx = 0) {
        for (const Request& r : requests)
            if (!AddDispInfoList(r.id, r.vt, req, idx)) return 0;
        return 1;
    };
    int ok = 0;
    switch (kind) {
        case 1:
            ok = add({{-504, VT_I2},
                      {-520, VT_I2},
                      {0x7000000, VT_BOOL},
                      {0x7000003, VT_BOOL},
                      {0x7000002, VT_BOOL},
                      {0x7000001, VT_BOOL},
                      {0x7000004, VT_BSTR}});
            break;
        case 2: ok = add({{0x7000018, VT_BOOL}, {0x7000019, VT_BSTR}}); break;
        case 3: ok = add({{-501, VT_UI4}, {-513, VT_UI4}, {0x5000002, VT_UI4}, {0x5000001, VT_BOOL}}); break;
        case 4:
            ok = add({{0, VT_BSTR},
                      {2, VT_CY},
                      {8, VT_I2},
                      {3, VT_BOOL},
                      {4, VT_BOOL},
                      {6, VT_BOOL},
                      {5, VT_BOOL}});
            break;
        case 5:
            ok = add({{0x700001A, VT_BSTR},
                      {0x700001B, VT_I2},
                      {0x700001C, VT_I2},
                      {0x700001D, VT_I2},
                      {0x700001E, VT_BSTR}});
            break;
        // With disp given and no child set, req is disp while the caption still comes from the
        // builder's object; with a child set, base is null and req serves for both.
        case 7: ok = AddCaption(clsid, index, req, base ? base : req, disp); break;
        case 8: ok = add({{0x7000301, VT_BSTR}}); break;
        case 9: ok = add({{0x3000002, VT_BSTR}}); break;
        case 13: ok = add({{0x5000006, VT_BSTR}, {0x5000007, VT_I4}, {0x5000008, VT_I2}}, index); break;
        case 14: ok = add({{0x8000201, VT_DISPATCH}}); break;
        case 0:
        case 6:
        case 10:
        case 11:
        case 12: ok = AddByClass(clsid, index, kind, req); break;
        default: ok = 0; break;
    }
    // Each entry holds its own reference to the object by now, so this one can go.
    if (base) base->Release();
    return ok;
}

// Asks for the caption the class offers, then for seven further values if a value object is given.
// A class without a caption adds nothing in the first part and still succeeds.
int CQVXHvnObjectUnitInfo::AddCaption(const CLSID& clsid, int index, IDispatch* req, IDispatch* base,
                                      IDispatch* value) {
    if (clsid == CLSID_HvnToolbar && !AddDispInfoList(0x8001002, VT_BSTR, req, 0)) return 0;
    // Index 0 requests no page caption; page 3 requests 0x8000101 with argument 3.
    if (clsid == CLSID_HvnTab && index != 0 && !AddDispInfoList(0x8000101, VT_BSTR, req, index)) return 0;
    if (IsOneOf(clsid, {&CLSID_HvnCheckBox, &CLSID_HvnCommandButton, &CLSID_HvnGroup, &CLSID_HvnOptionButton,
                        &CLSID_HvnStaticText, &CLSID_HvnTextBox, &CLSID_HvnAnimation, &CLSID_HvnFrame}) &&
        !AddDispInfoList(-518, VT_BSTR, base, 0))
        return 0;
    if (!value) return 1;
    const Request requests[] = {{2, VT_I2},         {0x20005, VT_BSTR}, {0x20001, VT_BSTR},
                                {0x20002, VT_BOOL}, {0x20003, VT_BOOL}, {0x10001, VT_I2},
                                {0x10002, VT_BOOL}};
    for (const Request& r : requests)
        if (!AddDispInfoList(r.id, r.vt, value, 0)) return 0;
    return 1;
}

// Tests the classes from special to general, and the order matters: the ones with a fixed list
// return before the control check is reached.
int CQVXHvnObjectUnitInfo::AddByClass(const CLSID& clsid, int index, int kind, IDispatch* req) {
    auto add = [&](std::initializer_list<Request> requests) {
        for (const Request& r : requests)
            if (!AddDispInfoList(r.id, r.vt, req, 0)) return 0;
        return 1;
    };
    if (clsid == CLSID_HvnProject)
        return add({{0x6000001, VT_BSTR},
                    {0x6000003, VT_I4},
                    {0x6000006, VT_BSTR},
                    {0x6000007, VT_BSTR},
                    {0x600000C, VT_BSTR}});
    if (clsid == CLSID_HvnModule)
        return add({{0x6000001, VT_I4}, {0x6000006, VT_BSTR}, {0x6000017, VT_I2}, {0x6000018, VT_I2}});
    if (clsid == CLSID_HvnForm) {
        if (!add({{-518, VT_BSTR}, {-512, VT_DISPATCH}})) return 0;
        // The index is the module type here, and only type 0 gets the extra request.
        return index == 0 ? add({{static_cast<DISPID>(0x80011017), VT_BOOL}}) : 1;
    }
    if (clsid == CLSID_HvnMenu)
        return add({{kObjectName, VT_BSTR},
                    {static_cast<DISPID>(0x80011206), VT_BSTR},
                    {0x8000201, VT_DISPATCH},
                    {static_cast<DISPID>(0x80012201), VT_DISPATCH}});
    // For kind 6 a table or list view is asked for one object only, with no name or tab number.
    // For other kinds both go on to the control part below.
    if (kind == 6 && clsid == CLSID_HvnTable) return add({{0x7000109, VT_DISPATCH}});
    if (kind == 6 && clsid == CLSID_HvnListView) return add({{0x6000004, VT_DISPATCH}});
    if (clsid == CLSID_HvnCustom4)
        return add({{kObjectName, VT_BSTR}, {0x4000002, VT_BSTR}, {0x5000004, VT_I4}});
    if (clsid == CLSID_HvnCustom6 || clsid == CLSID_HvnCustom5)
        return add({{kObjectName, VT_BSTR}, {0x4000002, VT_BSTR}, {0x5000002, VT_I4}, {0x5000005, VT_I4}});

    // Any other class must be a control.
    if (!CQVXHvnCommonFunc::IsOCXControl(clsid, m_pTargetunk)) return 0;
    if (!add({{kObjectName, VT_BSTR}})) return 0;
    // The add call is the last operand, so it runs only if kind is not 10 and the class is not one
    // of those listed.
    if (kind != 10 &&
        !IsOneOf(clsid, {&CLSID_HvnProgressBar, &CLSID_HvnTimer, &CLSID_HvnShape, &CLSID_HvnGraph,
                         &CLSID_HvnAnimation, &CLSID_HvnImage, &CLSID_HvnMCI, &CLSID_HvnDBAccess,
                         &CLSID_HvnDDE, &CLSID_HvnExcelLink, &CLSID_HvnPrint}) &&
        !add({{kTabNumber, VT_I4}}))
        return 0;
    if (IsOneOf(clsid, {&CLSID_HvnComboBox, &CLSID_HvnCommandButton, &CLSID_HvnListBox, &CLSID_HvnTextBox,
                        &CLSID_HvnFrame, &CLSID_HvnOptionButton, &CLSID_HvnCheckBox, &CLSID_HvnStaticText}) &&
        !add({{0x6000004, VT_DISPATCH}}))
        return 0;
    // A table read with kind 0 and index 0 ends up with three requests: name, tab number and
    // 0x7000002. With index 1 the last one is left out.
    if (index == 0) {
        if (clsid == CLSID_HvnTable) return add({{0x7000002, VT_I4}});
        if (clsid == CLSID_HvnListView) return add({{0x8000004, VT_I4}});
        if (clsid == CLSID_HvnToolbar) return add({{0x8000006, VT_I4}});
        if (clsid == CLSID_HvnTab) return add({{0x800000A, VT_I4}});
    }
    return 1;
}
