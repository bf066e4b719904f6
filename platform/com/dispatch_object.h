// The server side of automation: a dispatch object answering its members by
// DISPID and kind, with per-member fault injection for tests.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com.h"

namespace platform::com {

enum class MemberKind { Get, Put, Method };

// A member's failure. With an exception the call returns DISP_E_EXCEPTION and
// fills EXCEPINFO (scode, description, wCode); without, it returns scode.
struct ServerError {
    SCODE scode = E_FAIL;
    std::string description;  // CP932
    uint16_t wCode = 0;
    bool exception = true;
    unsigned argErr = 0;  // argument index (as the caller counts) for argument errors
};

// The arguments and result of one call, arguments in the caller's order.
class DispatchCall {
public:
    DispatchCall(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result);

    DISPID id() const { return m_id; }
    WORD flags() const { return m_flags; }
    size_t Count() const { return m_args.size(); }
    // Absent, VT_EMPTY or a left-out optional argument (VT_ERROR PARAMNOTFOUND).
    bool IsMissing(size_t i) const;
    // The value, by-reference variants followed.
    const VARIANT& Arg(size_t i) const;

    // Converted arguments; a failed conversion raises DISP_E_TYPEMISMATCH.
    int32_t Int(size_t i) const;
    int32_t IntOr(size_t i, int32_t def) const { return IsMissing(i) ? def : Int(i); }
    double Double(size_t i) const;
    bool Bool(size_t i) const;
    bool BoolOr(size_t i, bool def) const { return IsMissing(i) ? def : Bool(i); }
    std::u16string Str(size_t i) const;
    std::u16string StrOr(size_t i, const std::u16string& def) const { return IsMissing(i) ? def : Str(i); }
    // Borrowed; null when the argument holds no object.
    IDispatch* Dispatch(size_t i) const;

    void ResultEmpty();
    void ResultInt(int32_t v);
    void ResultBool(bool v);
    void ResultFloat(float v);
    void ResultDouble(double v);
    void ResultStr(const std::u16string& v);
    // Takes over the reference of disp.
    void ResultDispatch(IDispatch* disp);
    void ResultVariant(const VARIANT& v);

private:
    VARIANT* Out();
    DISPID m_id;
    WORD m_flags;
    std::vector<const VARIANT*> m_args;
    VARIANT* m_result;
};

class DispatchObject : public IDispatch {
public:
    // className names the object in fault injection, e.g. "Word.Range".
    explicit DispatchObject(std::string className);
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(unsigned* pctinfo) override;
    HRESULT GetTypeInfo(unsigned iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, const OLECHAR* const* names, unsigned cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, unsigned* puArgErr) override;

    const std::string& ClassName() const { return m_className; }

protected:
    ~DispatchObject() override;
    using Handler = std::function<void(DispatchCall&)>;
    void AddMember(MemberKind kind, DISPID id, const char* name, size_t minArgs, size_t maxArgs, Handler fn);
    void Get(DISPID id, const char* name, Handler fn) {
        AddMember(MemberKind::Get, id, name, 0, 0, std::move(fn));
    }
    void Put(DISPID id, const char* name, Handler fn) {
        AddMember(MemberKind::Put, id, name, 1, 1, std::move(fn));
    }
    void Method(DISPID id, const char* name, size_t minArgs, size_t maxArgs, Handler fn) {
        AddMember(MemberKind::Method, id, name, minArgs, maxArgs, std::move(fn));
    }
    // Type information answered by GetTypeInfo(0); a reference is kept.
    void SetTypeInfo(ITypeInfo* info);
    // The source named in the exceptions of this object.
    void SetSource(std::string source) { m_source = std::move(source); }

private:
    struct Member {
        MemberKind kind;
        DISPID id;
        std::string name;
        size_t minArgs, maxArgs;
        Handler fn;
    };
    std::string m_className;
    std::string m_source;
    std::vector<Member> m_members;
    ITypeInfo* m_typeInfo = nullptr;
    std::atomic<ULONG> m_ref{1};
};

// Process-wide table of injected member failures, for tests of the callers'
// error paths. A fault matches a class name and a member, by DISPID and kind
// or by name (of any kind unless one is given); a fault with an empty member
// name refuses the creation of the class's objects by servers that ask.
class FaultInjection {
public:
    // Fails the member the next `times` calls (every call when times < 0).
    static void Set(const std::string& className, DISPID id, MemberKind kind, ServerError error,
                    int times = -1);
    static void Set(const std::string& className, const std::string& memberName,
                    std::optional<MemberKind> kind, ServerError error, int times = -1);
    static void Clear();
    // Consumes one use of a matching fault.
    static bool Take(const std::string& className, DISPID id, const std::string& memberName, MemberKind kind,
                     ServerError& error);
    // Consumes one use of a creation fault of the class.
    static bool TakeCreation(const std::string& className);
};

// Type information of one type: its name, GUID, kind and flags.
class SimpleTypeInfo : public ITypeInfo {
public:
    SimpleTypeInfo(std::string name, const GUID& guid, TYPEKIND kind, uint16_t flags, std::string doc = {});
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    void ReleaseTypeAttr(TYPEATTR* pTypeAttr) override;
    HRESULT GetDocumentation(int32_t memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override;

private:
    ~SimpleTypeInfo() override = default;
    std::string m_name;  // UTF-8
    GUID m_guid;
    TYPEKIND m_kind;
    uint16_t m_flags;
    std::string m_doc;
    std::atomic<ULONG> m_ref{1};
};

// A class factory over a creation function.
class SimpleClassFactory : public IClassFactory {
public:
    using Create = std::function<IDispatch*()>;  // a new object with one reference
    explicit SimpleClassFactory(Create create) : m_create(std::move(create)) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(bool) override { return S_OK; }

private:
    ~SimpleClassFactory() override = default;
    Create m_create;
    std::atomic<ULONG> m_ref{1};
};

}  // namespace platform::com
