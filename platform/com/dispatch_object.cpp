// DispatchObject: member lookup, argument conversion and fault injection.
#include "platform/com/dispatch_object.h"

#include <mutex>

#include "platform/text/sjis.h"

namespace platform::com {

namespace {

// Builds the error for argument natural (0 is the first in the caller's order) as its index in
// rgvarg, which runs last first. With count 3, natural 0 gives argErr 2 and natural 2 gives 0.
// natural must be below count, or the subtraction wraps.
ServerError ArgError(size_t natural, size_t count, HRESULT hr) {
    ServerError e;
    e.scode = hr;
    e.exception = false;
    e.argErr = static_cast<unsigned>(count - 1 - natural);  // callers count from the last argument
    return e;
}

// The caller owns the returned value; a VT_BSTR result has to be cleared after use. Overflow is
// reported as such, and any other conversion failure is turned into a type mismatch.
VARIANT Converted(const VARIANT& v, VARTYPE vt, size_t i, size_t count) {
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &v, 0, vt);
    if (FAILED(hr)) throw ArgError(i, count, hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH);
    return out;
}

}  // namespace

// Stores pointers into params->rgvarg rather than copies, so the call object must not outlive the
// caller's argument array.
DispatchCall::DispatchCall(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result)
    : m_id(id), m_flags(flags), m_result(result) {
    if (params) {
        // Positional arguments come last first; a put's value is the named one.
        unsigned named = params->cNamedArgs;
        // Walks the array backwards to restore the natural order. With cArgs 3 and one named value
        // it takes rgvarg[2], then rgvarg[1]; the put value in rgvarg[0] is appended below and so
        // becomes the last argument.
        for (unsigned k = params->cArgs; k > named; --k) m_args.push_back(&params->rgvarg[k - 1]);
        if (named == 1 && params->rgdispidNamedArgs && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT)
            m_args.push_back(&params->rgvarg[0]);
    }
    // Initialised, not cleared: what the caller's variant holds on entry is not taken to be a
    // valid value to free.
    if (m_result) VariantInit(m_result);
}

// An argument counts as missing when it is beyond the list, empty, or the VT_ERROR marker
// automation clients pass for a skipped optional one. VT_NULL is a real value and is not missing.
bool DispatchCall::IsMissing(size_t i) const {
    if (i >= m_args.size()) return true;
    const VARIANT& v = Arg(i);
    return v.vt == VT_EMPTY || (v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND);
}

// Out-of-range indexes give a shared empty variant instead of failing. Only by-reference variants
// are followed here; other by-reference types come back as they are, and VariantChangeType
// resolves them during conversion.
const VARIANT& DispatchCall::Arg(size_t i) const {
    static const VARIANT empty{};
    if (i >= m_args.size()) return empty;
    const VARIANT* v = m_args[i];
    while (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
    return *v;
}

// Throws ServerError if the argument is absent or won't convert, and Invoke turns that into a
// status code. An absent index has no slot in the array, so i + 1 is passed as the count, which
// yields argErr 0. An argument that is present but empty still goes to the conversion, so handlers
// test optional ones with IsMissing first.
int32_t DispatchCall::Int(size_t i) const {
    if (i >= m_args.size()) throw ArgError(i, i + 1, DISP_E_PARAMNOTOPTIONAL);
    VARIANT v = Converted(Arg(i), VT_I4, i, m_args.size());
    return v.lVal;
}

double DispatchCall::Double(size_t i) const {
    if (i >= m_args.size()) throw ArgError(i, i + 1, DISP_E_PARAMNOTOPTIONAL);
    VARIANT v = Converted(Arg(i), VT_R8, i, m_args.size());
    return v.dblVal;
}

bool DispatchCall::Bool(size_t i) const {
    if (i >= m_args.size()) throw ArgError(i, i + 1, DISP_E_PARAMNOTOPTIONAL);
    VARIANT v = Converted(Arg(i), VT_BOOL, i, m_args.size());
    return v.boolVal != VARIANT_FALSE;
}

std::u16string DispatchCall::Str(size_t i) const {
    if (i >= m_args.size()) throw ArgError(i, i + 1, DISP_E_PARAMNOTOPTIONAL);
    VARIANT v = Converted(Arg(i), VT_BSTR, i, m_args.size());
    // The text is copied out before the converted BSTR is freed by the clear below.
    std::u16string s = U16FromBstr(v.bstrVal);
    VariantClear(&v);
    return s;
}

// Returns a borrowed pointer: no reference is added, so a handler that keeps the object must
// AddRef it. Absent, empty and null arguments give nullptr, while the VT_ERROR marker for a
// skipped argument is a type mismatch here.
IDispatch* DispatchCall::Dispatch(size_t i) const {
    if (i >= m_args.size()) return nullptr;
    const VARIANT& v = Arg(i);
    if (v.vt == VT_DISPATCH) return v.pdispVal;
    if (v.vt == (VT_DISPATCH | VT_BYREF)) return v.byref ? *static_cast<IDispatch**>(v.byref) : nullptr;
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) return nullptr;
    throw ArgError(i, m_args.size(), DISP_E_TYPEMISMATCH);
}

// Frees any result set earlier, so a handler may set it more than once and the last one wins.
// Returns null when the caller asked for no result, which the setters check.
VARIANT* DispatchCall::Out() {
    if (m_result) VariantClear(m_result);
    return m_result;
}

void DispatchCall::ResultEmpty() {
    Out();
}

void DispatchCall::ResultInt(int32_t v) {
    // The comma keeps both assignments under the one condition; splitting them into two statements
    // needs braces.
    if (VARIANT* r = Out()) r->vt = VT_I4, r->lVal = v;
}

void DispatchCall::ResultBool(bool v) {
    if (VARIANT* r = Out()) r->vt = VT_BOOL, r->boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
}

void DispatchCall::ResultFloat(float v) {
    if (VARIANT* r = Out()) r->vt = VT_R4, r->fltVal = v;
}

void DispatchCall::ResultDouble(double v) {
    if (VARIANT* r = Out()) r->vt = VT_R8, r->dblVal = v;
}

// The new BSTR passes to the caller of Invoke, who frees it by clearing the result.
void DispatchCall::ResultStr(const std::u16string& v) {
    if (VARIANT* r = Out()) r->vt = VT_BSTR, r->bstrVal = BstrFromU16(v);
}

// Takes over the reference the handler holds on disp. It moves into the result without an AddRef,
// or is released here when no result is wanted, as the object would otherwise leak.
void DispatchCall::ResultDispatch(IDispatch* disp) {
    VARIANT* r = Out();
    if (!r) {
        if (disp) disp->Release();
        return;
    }
    r->vt = VT_DISPATCH;
    r->pdispVal = disp;
}

void DispatchCall::ResultVariant(const VARIANT& v) {
    if (VARIANT* r = Out()) VariantCopy(r, &v);
}

// m_source copies m_className because the parameter has already been moved from; m_className must
// therefore stay declared before m_source in the class.
DispatchObject::DispatchObject(std::string className)
    : m_className(std::move(className)), m_source(m_className) {}

DispatchObject::~DispatchObject() {
    if (m_typeInfo) m_typeInfo->Release();
}

HRESULT DispatchObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() {
    return ++m_ref;
}

ULONG DispatchObject::Release() {
    // The count is kept in a local because m_ref no longer exists once the object has deleted
    // itself.
    ULONG left = --m_ref;
    if (left == 0) delete this;
    return left;
}

HRESULT DispatchObject::GetTypeInfoCount(unsigned* pctinfo) {
    if (!pctinfo) return E_POINTER;
    *pctinfo = m_typeInfo ? 1 : 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(unsigned iTInfo, LCID, ITypeInfo** ppTInfo) {
    if (!ppTInfo) return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0 || !m_typeInfo) return DISP_E_BADINDEX;
    m_typeInfo->AddRef();
    *ppTInfo = m_typeInfo;
    return S_OK;
}

void DispatchObject::SetTypeInfo(ITypeInfo* info) {
    // The new reference is taken before the old one is dropped, so setting the same info again
    // can't destroy it in between.
    if (info) info->AddRef();
    if (m_typeInfo) m_typeInfo->Release();
    m_typeInfo = info;
}

// Only names[0] is looked up; further names would be parameter names, which are not supported. A
// request for a member plus one parameter still fills rgDispId[0], leaves rgDispId[1] at
// DISPID_UNKNOWN and returns DISP_E_UNKNOWNNAME. When members share a name, the first one added
// supplies the id.
HRESULT DispatchObject::GetIDsOfNames(REFIID, const OLECHAR* const* names, unsigned cNames, LCID,
                                      DISPID* rgDispId) {
    if (!names || !rgDispId || cNames == 0) return E_INVALIDARG;
    std::string wanted = text::Utf16ToUtf8(names[0]);
    for (unsigned i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    for (const Member& m : m_members) {
        if (text::EqualsNoCase(m.name, wanted)) {
            rgDispId[0] = m.id;
            return cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

// The limits are compared with cArgs, which includes the value of a put: a plain property's Put
// takes 1 and 1, its Get 0 and 0.
void DispatchObject::AddMember(MemberKind kind, DISPID id, const char* name, size_t minArgs, size_t maxArgs,
                               Handler fn) {
    m_members.push_back({kind, id, name, minArgs, maxArgs, std::move(fn)});
}

HRESULT DispatchObject::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                               VARIANT* pVarResult, EXCEPINFO* pExcepInfo, unsigned* puArgErr) {
    // A get may be asked together with a method, as automation clients do.
    const Member* found = nullptr;
    // Members are matched on id and kind together, so a property's Get and Put can share one id.
    auto find = [&](MemberKind kind) -> const Member* {
        for (const Member& m : m_members)
            if (m.id == dispIdMember && m.kind == kind) return &m;
        return nullptr;
    };
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        found = find(MemberKind::Put);
    } else {
        // When both flags are set, a method wins over a get with the same id.
        if (wFlags & DISPATCH_METHOD) found = find(MemberKind::Method);
        if (!found && (wFlags & DISPATCH_PROPERTYGET)) found = find(MemberKind::Get);
    }
    if (!found) return DISP_E_MEMBERNOTFOUND;
    if (pDispParams && pDispParams->cArgs && !pDispParams->rgvarg) return E_INVALIDARG;
    // A put needs exactly one named argument, the new value, marked DISPID_PROPERTYPUT;
    // DispatchCall relies on that mark to append it.
    if (found->kind == MemberKind::Put &&
        (!pDispParams || pDispParams->cNamedArgs != 1 || !pDispParams->rgdispidNamedArgs ||
         pDispParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_PARAMNOTFOUND;
    if (found->kind != MemberKind::Put && pDispParams && pDispParams->cNamedArgs) return DISP_E_NONAMEDARGS;
    size_t argc = pDispParams ? pDispParams->cArgs : 0;
    if (argc < found->minArgs || argc > found->maxArgs) return DISP_E_BADPARAMCOUNT;

    ServerError error;
    // Injected faults come after the checks above, so a malformed call doesn't use one up, and
    // before the handler, so a faulted call has none of its side effects.
    bool failed = FaultInjection::Take(m_className, dispIdMember, found->name, found->kind, error);
    if (!failed) {
        try {
            DispatchCall call(dispIdMember, wFlags, pDispParams, pVarResult);
            found->fn(call);
            return S_OK;
        } catch (const ServerError& e) {
            error = e;
        } catch (const std::bad_alloc&) {
            // This handler must precede the std::exception one, from which bad_alloc derives. With
            // exception false, the code is returned directly instead of through EXCEPINFO.
            error = ServerError{E_OUTOFMEMORY, {}, 0, false};
        } catch (const std::exception& e) {
            error = ServerError{E_FAIL, e.what(), 0, true};
        }
        if (pVarResult) VariantClear(pVarResult);
    }
    // Plain errors return their own status code and the argument index; the rest return
    // DISP_E_EXCEPTION with the details in pExcepInfo.
    if (!error.exception) {
        if (puArgErr) *puArgErr = error.argErr;
        return error.scode;
    }
    if (pExcepInfo) {
        *pExcepInfo = EXCEPINFO{};
        pExcepInfo->wCode = error.wCode;
        pExcepInfo->scode = error.scode;
        // The source is held as UTF-8 but the description as CP932, hence the two conversions. The
        // caller frees both strings.
        pExcepInfo->bstrSource = BstrFromU16(text::Utf8ToUtf16(m_source));
        pExcepInfo->bstrDescription = BstrFromCp932(error.description);
    }
    return DISP_E_EXCEPTION;
}

namespace {

// Takes one of three forms: matched by id, matched by name, or with neither, which stands for a
// failing creation of the class.
struct Fault {
    std::string className;
    std::optional<DISPID> id;  // none: matched by name
    std::string name;
    std::optional<MemberKind> kind;
    ServerError error;
    // A positive count is used up; zero or less keeps the fault until Clear.
    int times;
};

// The one fault table of the process; tests set and clear it.
struct FaultTable {
    std::mutex mutex;
    std::vector<Fault> faults;
};

FaultTable& Faults() {
    static FaultTable table;
    return table;
}

}  // namespace

void FaultInjection::Set(const std::string& className, DISPID id, MemberKind kind, ServerError error,
                         int times) {
    FaultTable& t = Faults();
    std::lock_guard lock(t.mutex);
    t.faults.push_back({className, id, {}, kind, std::move(error), times});
}

// An empty memberName makes a creation fault, seen only by TakeCreation. Without a kind, the fault
// hits the member however it is invoked.
void FaultInjection::Set(const std::string& className, const std::string& memberName,
                         std::optional<MemberKind> kind, ServerError error, int times) {
    FaultTable& t = Faults();
    std::lock_guard lock(t.mutex);
    t.faults.push_back({className, std::nullopt, memberName, kind, std::move(error), times});
}

void FaultInjection::Clear() {
    FaultTable& t = Faults();
    std::lock_guard lock(t.mutex);
    t.faults.clear();
}

namespace {

// Consumes one use of the first fault the predicate accepts.
template <class Match>
bool TakeFault(Match match, ServerError* error) {
    FaultTable& t = Faults();
    std::lock_guard lock(t.mutex);
    for (auto it = t.faults.begin(); it != t.faults.end(); ++it) {
        if (!match(*it)) continue;
        // Copied before the erase below destroys the entry. With times 2, the first use leaves 1
        // and the second removes the fault.
        if (error) *error = it->error;
        if (it->times > 0 && --it->times == 0) t.faults.erase(it);
        return true;
    }
    return false;
}

}  // namespace

bool FaultInjection::Take(const std::string& className, DISPID id, const std::string& memberName,
                          MemberKind kind, ServerError& error) {
    return TakeFault(
        [&](const Fault& f) {
            if (!text::EqualsNoCase(f.className, className)) return false;
            if (f.kind && *f.kind != kind) return false;
            // An id takes precedence over a name. The empty-name test keeps creation faults from
            // being spent on member calls.
            return f.id ? *f.id == id : !f.name.empty() && text::EqualsNoCase(f.name, memberName);
        },
        &error);
}

bool FaultInjection::TakeCreation(const std::string& className) {
    return TakeFault(
        [&](const Fault& f) { return !f.id && f.name.empty() && text::EqualsNoCase(f.className, className); },
        nullptr);
}

SimpleTypeInfo::SimpleTypeInfo(std::string name, const GUID& guid, TYPEKIND kind, uint16_t flags,
                               std::string doc)
    : m_name(std::move(name)), m_guid(guid), m_kind(kind), m_flags(flags), m_doc(std::move(doc)) {}

HRESULT SimpleTypeInfo::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
        *ppv = static_cast<ITypeInfo*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG SimpleTypeInfo::AddRef() {
    return ++m_ref;
}

ULONG SimpleTypeInfo::Release() {
    ULONG left = --m_ref;
    if (left == 0) delete this;
    return left;
}

// Each call allocates a new block, which the caller must hand back to ReleaseTypeAttr.
HRESULT SimpleTypeInfo::GetTypeAttr(TYPEATTR** ppTypeAttr) {
    if (!ppTypeAttr) return E_POINTER;
    *ppTypeAttr = new TYPEATTR{m_guid, 0, m_kind, 0, 0, 0, m_flags};
    return S_OK;
}

void SimpleTypeInfo::ReleaseTypeAttr(TYPEATTR* pTypeAttr) {
    delete pTypeAttr;
}

// Describes the type itself only, so any other memid is not found. The caller frees the returned
// strings.
HRESULT SimpleTypeInfo::GetDocumentation(int32_t memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                         BSTR* helpFile) {
    if (memid != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
    if (name) *name = BstrFromU16(text::Utf8ToUtf16(m_name));
    if (docString) *docString = BstrFromU16(text::Utf8ToUtf16(m_doc));
    if (helpContext) *helpContext = 0;
    if (helpFile) *helpFile = nullptr;
    return S_OK;
}

HRESULT SimpleClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG SimpleClassFactory::AddRef() {
    return ++m_ref;
}

ULONG SimpleClassFactory::Release() {
    ULONG left = --m_ref;
    if (left == 0) delete this;
    return left;
}

HRESULT SimpleClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IDispatch* obj = nullptr;
    // Exceptions are turned into status codes here so that none crosses the COM interface.
    try {
        obj = m_create();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    if (!obj) return E_FAIL;
    HRESULT hr = obj->QueryInterface(riid, ppv);
    // Drops the creator's reference. After a successful query a new object goes from 1 to 2 and
    // back to 1, held by the caller; after a failed one it goes to 0 and is destroyed.
    obj->Release();
    return hr;
}

}  // namespace platform::com
