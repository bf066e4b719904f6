// COM-lite: the types, status codes and interfaces of the component object
// model that the suite's automation clients and in-process servers share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::com {

using HRESULT = int32_t;
using SCODE = int32_t;
using DISPID = int32_t;
using VARTYPE = uint16_t;
using LCID = uint32_t;
using ULONG = uint32_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using VARIANT_BOOL = int16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000F);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802B);

// Variant types.
enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// Invoke kinds.
enum : WORD {
    DISPATCH_METHOD = 0x1,
    DISPATCH_PROPERTYGET = 0x2,
    DISPATCH_PROPERTYPUT = 0x4,
    DISPATCH_PROPERTYPUTREF = 0x8,
};

constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr int32_t MEMBERID_NIL = -1;

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
    friend bool operator==(const GUID& a, const GUID& b);
    friend bool operator<(const GUID& a, const GUID& b);
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;

extern const IID IID_NULL;
extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;
extern const IID IID_ITypeInfo;
extern const IID IID_IProvideClassInfo;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case) and its reverse.
std::string GuidToString(const GUID& g);
bool GuidFromString(std::string_view text, GUID& g);

struct CY {
    int64_t int64;  // value times 10,000
};

class IUnknown;
class IDispatch;

struct VARIANT {
    VARTYPE vt;
    uint16_t wReserved1;
    uint16_t wReserved2;
    uint16_t wReserved3;
    union {
        uint8_t bVal;
        int16_t iVal;
        int32_t lVal;
        uint32_t ulVal;
        int32_t intVal;
        float fltVal;
        double dblVal;
        double date;
        CY cyVal;
        BSTR bstrVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        VARIANT* pvarVal;
        int16_t* piVal;
        int32_t* plVal;
        BSTR* pbstrVal;
        VARIANT_BOOL* pboolVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;

struct DISPPARAMS {
    VARIANTARG* rgvarg;  // last argument first, as the model passes them
    DISPID* rgdispidNamedArgs;
    unsigned cArgs;
    unsigned cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    // The count left after the release; the object is gone at 0.
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

enum TYPEKIND { TKIND_ENUM, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS };
enum : uint16_t { TYPEFLAG_FAPPOBJECT = 0x1, TYPEFLAG_FCANCREATE = 0x2, TYPEFLAG_FCONTROL = 0x20 };

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    uint16_t cFuncs;
    uint16_t cVars;
    uint16_t cImplTypes;
    uint16_t wTypeFlags;
};

class ITypeInfo : public IUnknown {
public:
    virtual HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* pTypeAttr) = 0;
    // memid MEMBERID_NIL names the type itself; any output may be null.
    virtual HRESULT GetDocumentation(int32_t memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
};

class IProvideClassInfo : public IUnknown {
public:
    virtual HRESULT GetClassInfo(ITypeInfo** ppTI) = 0;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(unsigned* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(unsigned iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, const OLECHAR* const* names, unsigned cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, unsigned* puArgErr) = 0;
};

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

// BSTR: UTF-16 with a length prefix; null is the empty string.
BSTR SysAllocString(const OLECHAR* s);
BSTR SysAllocStringLen(const OLECHAR* s, unsigned len);
void SysFreeString(BSTR s);
unsigned SysStringLen(BSTR s);
BSTR BstrFromU16(std::u16string_view s);
std::u16string U16FromBstr(BSTR s);
// The system's multibyte (CP932) text to and from automation strings.
BSTR BstrFromCp932(std::string_view s);
std::string Cp932FromBstr(BSTR s);

void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* dst, const VARIANT* src);
// Converts src (by-reference values followed) into dst of type vt; dst may be src.
HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, uint16_t flags, VARTYPE vt);
// The same; numbers and texts are converted the same way for every locale.
HRESULT VariantChangeTypeEx(VARIANT* dst, const VARIANT* src, LCID lcid, uint16_t flags, VARTYPE vt);
// A currency value as text: "-" when negative, the integer part, and the
// fraction without trailing zeros after a "." when there is one ("10.5").
HRESULT VarBstrFromCy(CY cyIn, LCID lcid, ULONG flags, BSTR* pbstrOut);

// Task memory: what a callee allocates and hands to its caller to free.
void* CoTaskMemAlloc(size_t size);
void CoTaskMemFree(void* p);

// Apartment set-up, counted per thread: every OleInitialize needs its
// OleUninitialize. Objects can be created only while the count is above 0.
HRESULT OleInitialize(void* reserved = nullptr);
void OleUninitialize();
HRESULT CoInitialize(void* reserved = nullptr);
void CoUninitialize();
bool IsOleInitialized();

// A thread that waits on a call keeps its windows alive: while an in-process
// server waits on something outside the process for its caller (another
// program, a print job), it gives the thread's pump a turn now and then, as
// the framework's message filter did while a call to an outside server
// waited. The pump is the calling thread's own; empty is none.
using CallWaitPump = std::function<void()>;
// Sets the calling thread's pump and answers the one it replaces.
CallWaitPump SetCallWaitPump(CallWaitPump pump);
// Gives the calling thread's pump a turn; a pump is never entered again from
// within its own turn.
void PumpWhileWaiting();

enum : DWORD { CLSCTX_INPROC_SERVER = 0x1, CLSCTX_LOCAL_SERVER = 0x4, CLSCTX_ALL = 0x17 };

// Class table. A class is found by its CLSID; a ProgID (compared without
// case) names a CLSID. Entries come from servers registered in this process
// (RegisterClassObject) or from in-process server libraries loaded by name.
HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid);
HRESULT CLSIDFromProgID(std::string_view progId, CLSID* clsid);
HRESULT ProgIDFromCLSID(REFCLSID clsid, std::string* progId);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, REFIID riid, void** ppv);

// A library (file name in the folder of the suite's libraries, or a path)
// that serves clsid under progId; it exports
//   extern "C" HRESULT DllGetClassObject(REFCLSID, REFIID, void**).
void RegisterInprocServer(const CLSID& clsid, const std::string& progId, const std::string& library);
// A class factory living in this process; the table keeps a reference.
HRESULT RegisterClassObject(const CLSID& clsid, const std::string& progId, IClassFactory* factory);
HRESULT RevokeClassObject(const CLSID& clsid);

}  // namespace platform::com
