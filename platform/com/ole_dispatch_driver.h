// COleDispatchDriver: the client side of automation. Wrapper classes derive
// from it and call members by DISPID with fixed argument and result types.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/com/com.h"

namespace platform::com {

// One argument of an invocation; its C++ type fixes the automation type.
class DispArg {
public:
    DispArg(int32_t v) : m_v(Make(VT_I4)) { m_v.lVal = v; }
    DispArg(int16_t v) : m_v(Make(VT_I2)) { m_v.iVal = v; }
    DispArg(uint32_t v) : m_v(Make(VT_UI4)) { m_v.ulVal = v; }
    DispArg(float v) : m_v(Make(VT_R4)) { m_v.fltVal = v; }
    DispArg(double v) : m_v(Make(VT_R8)) { m_v.dblVal = v; }
    DispArg(bool v) : m_v(Make(VT_BOOL)) { m_v.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; }
    // A CP932 text passed as a BSTR that the argument owns.
    DispArg(const std::string& cp932);
    DispArg(const char* cp932) : DispArg(std::string(cp932 ? cp932 : "")) {}
    // An interface pointer of another wrapper; no reference is taken.
    DispArg(IDispatch* disp) : m_v(Make(VT_DISPATCH)) { m_v.pdispVal = disp; }
    // A variant passed by value; the caller keeps it alive for the call.
    DispArg(const VARIANT& v) : m_v(v) {}
    // A variant passed by reference.
    DispArg(VARIANT* v) : m_v(Make(VT_VARIANT | VT_BYREF)) { m_v.pvarVal = v; }
    ~DispArg();
    DispArg(const DispArg&) = delete;
    DispArg& operator=(const DispArg&) = delete;

    const VARIANT& value() const { return m_v; }

private:
    static VARIANT Make(VARTYPE vt) {
        VARIANT v;
        VariantInit(&v);
        v.vt = vt;
        return v;
    }
    VARIANT m_v;
    bool m_owned = false;
};

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(IDispatch* disp, bool autoRelease = true)
        : m_lpDispatch(disp), m_bAutoRelease(autoRelease) {}
    // Copying adds a reference; the copy releases it.
    COleDispatchDriver(const COleDispatchDriver& src);
    COleDispatchDriver& operator=(const COleDispatchDriver& src);
    COleDispatchDriver& operator=(IDispatch* disp);
    virtual ~COleDispatchDriver() { ReleaseDispatch(); }

    // Creates the object of a ProgID or CLSID; false on failure, with the
    // status in hr when given.
    bool CreateDispatch(const std::string& progId, HRESULT* hr = nullptr);
    bool CreateDispatch(REFCLSID clsid, HRESULT* hr = nullptr);
    void AttachDispatch(IDispatch* disp, bool autoRelease = true);
    IDispatch* DetachDispatch();
    void ReleaseDispatch();
    operator IDispatch*() const { return m_lpDispatch; }

    // Calls the member; the result is stored in *pvRet as vtRet says:
    // VT_EMPTY none, VT_I2 int16_t, VT_I4 int32_t, VT_UI4 uint32_t, VT_R4 float,
    // VT_R8 double, VT_CY CY, VT_BOOL bool, VT_BSTR std::string (CP932),
    // VT_DISPATCH IDispatch* (owned by the caller), VT_VARIANT VARIANT
    // (cleared first, owned by the caller). A put passes its one argument as
    // the named property-put argument. Failures raise the framework's OLE
    // dispatch exception (a server exception) or OLE exception (any other code).
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                      std::initializer_list<const DispArg*> args = {});

    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) {
        InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp);
    }
    void SetProperty(DISPID dwDispID, const DispArg& value) {
        InvokeHelper(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&value});
    }

    IDispatch* m_lpDispatch = nullptr;
    bool m_bAutoRelease = true;
};

// Raises the exception a failed Invoke stands for.
[[noreturn]] void ThrowInvokeFailure(HRESULT hr, EXCEPINFO* excep);

}  // namespace platform::com
