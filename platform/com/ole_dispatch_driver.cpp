// COleDispatchDriver: invocation by DISPID and conversion of results.
#include "platform/com/ole_dispatch_driver.h"

#include <vector>

#include "platform/except/exceptions.h"

namespace platform::com {

// The BSTR is allocated here, so m_owned is set and the destructor frees it. Constructors that do
// not pass through this one leave m_owned false, because they hold plain numbers or pointers that
// belong to the caller.
DispArg::DispArg(const std::string& cp932) : m_v(Make(VT_BSTR)), m_owned(true) {
    m_v.bstrVal = BstrFromCp932(cp932);
}

DispArg::~DispArg() {
    if (m_owned) VariantClear(&m_v);
}

// The copy gets a reference of its own and releases it later, even when src was attached without
// auto-release.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& src) : m_lpDispatch(src.m_lpDispatch) {
    if (m_lpDispatch) m_lpDispatch->AddRef();
    m_bAutoRelease = true;
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& src) {
    if (this != &src) {
        IDispatch* disp = src.m_lpDispatch;
        // The new reference is taken before the old one is dropped. Both drivers may hold the same
        // object, and in the other order its count could reach zero in between.
        if (disp) disp->AddRef();
        ReleaseDispatch();
        m_lpDispatch = disp;
        m_bAutoRelease = true;
    }
    return *this;
}

// There is no AddRef here: the driver takes over the reference the caller holds.
COleDispatchDriver& COleDispatchDriver::operator=(IDispatch* disp) {
    AttachDispatch(disp, true);
    return *this;
}

bool COleDispatchDriver::CreateDispatch(const std::string& progId, HRESULT* hr) {
    CLSID clsid;
    HRESULT r = CLSIDFromProgID(progId, &clsid);
    if (FAILED(r)) {
        if (hr) *hr = r;
        return false;
    }
    return CreateDispatch(clsid, hr);
}

bool COleDispatchDriver::CreateDispatch(REFCLSID clsid, HRESULT* hr) {
    IDispatch* disp = nullptr;
    HRESULT r = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&disp));
    if (hr) *hr = r;
    if (FAILED(r) || !disp) return false;
    AttachDispatch(disp, true);
    return true;
}

void COleDispatchDriver::AttachDispatch(IDispatch* disp, bool autoRelease) {
    // Attaching the pointer already held only changes who releases it. Going on would release the
    // object and then store a pointer to it that may be dead.
    if (disp == m_lpDispatch) {
        m_bAutoRelease = autoRelease;
        return;
    }
    ReleaseDispatch();
    m_lpDispatch = disp;
    m_bAutoRelease = autoRelease;
}

IDispatch* COleDispatchDriver::DetachDispatch() {
    IDispatch* disp = m_lpDispatch;
    // The reference passes to the caller unreleased; with the pointer null, the destructor's
    // ReleaseDispatch has nothing to drop.
    m_lpDispatch = nullptr;
    return disp;
}

void COleDispatchDriver::ReleaseDispatch() {
    if (m_lpDispatch) {
        if (m_bAutoRelease) m_lpDispatch->Release();
        m_lpDispatch = nullptr;
    }
}

[[noreturn]] void ThrowInvokeFailure(HRESULT hr, EXCEPINFO* excep) {
    if (hr == DISP_E_EXCEPTION && excep) {
        // A server may postpone filling in the texts and leave this callback instead, so it has to
        // run before any field is read.
        if (excep->pfnDeferredFillIn) excep->pfnDeferredFillIn(excep);
        std::string description = Cp932FromBstr(excep->bstrDescription);
        uint16_t wCode = excep->wCode;
        SCODE sc = excep->scode;
        uint32_t help = excep->dwHelpContext;
        // The three strings belong to the caller of Invoke. They are freed here, after the
        // description has been copied, because the throw leaves no later chance.
        SysFreeString(excep->bstrSource);
        SysFreeString(excep->bstrDescription);
        SysFreeString(excep->bstrHelpFile);
        throw OleDispatchException(description, help, wCode, sc);
    }
    throw OleException(hr);
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      std::initializer_list<const DispArg*> args) {
    // An empty driver fails like a call the server refused, not with a crash.
    if (!m_lpDispatch) throw OleException(E_POINTER);
    std::vector<VARIANT> rgvarg;
    rgvarg.reserve(args.size());
    // DISPPARAMS lists arguments last first, so {a, b} becomes rgvarg[0] = b and rgvarg[1] = a.
    // The copies are shallow: the DispArg objects keep ownership and must outlive the call.
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) rgvarg.push_back((*it)->value());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{rgvarg.data(), nullptr, static_cast<unsigned>(rgvarg.size()), 0};
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        // Names apply from the front of rgvarg, so this single one marks rgvarg[0], the caller's
        // last argument.
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO excep{};
    unsigned argErr = 0;
    HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params,
                                      vtRet == VT_EMPTY ? nullptr : &result, &excep, &argErr);
    if (FAILED(hr)) {
        VariantClear(&result);
        ThrowInvokeFailure(hr, &excep);
    }
    if (vtRet == VT_EMPTY) return;
    if (vtRet == VT_VARIANT) {
        auto* out = static_cast<VARIANT*>(pvRet);
        // The old value is cleared, so *pvRet must be an initialised VARIANT. The bitwise copy
        // then hands over ownership, which is why result is not cleared on this path.
        VariantClear(out);
        *out = result;
        return;
    }
    if (result.vt != vtRet) {
        // A server may answer in another type than the caller fixed; a text "12" asked for as
        // VT_I2 is stored as 12.
        hr = VariantChangeType(&result, &result, 0, vtRet);
        if (FAILED(hr)) {
            VariantClear(&result);
            throw OleException(hr);
        }
    }
    switch (vtRet) {
        case VT_I2: *static_cast<int16_t*>(pvRet) = result.iVal; break;
        case VT_I4: *static_cast<int32_t*>(pvRet) = result.lVal; break;
        case VT_UI4: *static_cast<uint32_t*>(pvRet) = result.ulVal; break;
        case VT_R4: *static_cast<float*>(pvRet) = result.fltVal; break;
        case VT_R8: *static_cast<double*>(pvRet) = result.dblVal; break;
        case VT_CY: *static_cast<CY*>(pvRet) = result.cyVal; break;
        // The target is a C++ bool, not a VARIANT_BOOL, so -1 has to become true.
        case VT_BOOL: *static_cast<bool*>(pvRet) = result.boolVal != VARIANT_FALSE; break;
        case VT_BSTR: *static_cast<std::string*>(pvRet) = Cp932FromBstr(result.bstrVal); break;
        case VT_DISPATCH:
            *static_cast<IDispatch**>(pvRet) = result.pdispVal;
            result.pdispVal = nullptr;  // handed to the caller
            // Marked empty so that the VariantClear below does not release the reference just
            // given away.
            result.vt = VT_EMPTY;
            break;
        default: VariantClear(&result); throw OleException(DISP_E_BADVARTYPE);
    }
    VariantClear(&result);
}

}  // namespace platform::com
