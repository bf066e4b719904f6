// Tests of COM-lite: variants, BSTRs, the class table and the dispatch driver.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/com/dispatch_object.h"
#include "platform/com/ole_dispatch_driver.h"
#include "platform/com/ole_variant.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

using namespace platform::com;
using platform::OleDispatchException;
using platform::OleException;
using platform::text::sjis;

namespace {

// Counts the living Sample objects. Tests compare it with 0 at their end to show that the last
// reference really destroyed the object.
int g_alive = 0;

// A small server: a number property, a text property and two methods.
class Sample : public DispatchObject {
public:
    Sample() : DispatchObject("Test.Sample") {
        ++g_alive;
        // Get and Put share DISPID 0x1; the member kind tells them apart.
        Get(0x1, "Number", [this](DispatchCall& c) { c.ResultInt(m_number); });
        Put(0x1, "Number", [this](DispatchCall& c) { m_number = c.Int(0); });
        Get(0x2, "Text", [this](DispatchCall& c) { c.ResultStr(m_text); });
        Put(0x2, "Text", [this](DispatchCall& c) { m_text = c.Str(0); });
        // Add(a, [b]) -> a + b, b by reference or by value.
        Method(0x10, "Add", 1, 2,
               [](DispatchCall& c) { c.ResultDouble(c.Double(0) + (c.IsMissing(1) ? 0 : c.Double(1))); });
        Method(0x11, "Fail", 0, 0, [](DispatchCall&) {
            // The exception flag keeps its default of true, so the call reports DISP_E_EXCEPTION
            // and the driver raises OleDispatchException.
            throw ServerError{static_cast<SCODE>(0x800A1066), sjis("失敗しました"), 0x1066};
        });
        Method(0x12, "Self", 0, 0, [this](DispatchCall& c) {
            // ResultDispatch takes over a reference, so one is added for it. Without this the
            // caller's release would use up a reference held by somebody else.
            AddRef();
            c.ResultDispatch(this);
        });
        // SetTypeInfo takes a reference of its own.
        auto* info = new SimpleTypeInfo("Sample", IID_NULL, TKIND_COCLASS, TYPEFLAG_FCONTROL);
        SetTypeInfo(info);
        info->Release();
    }
    ~Sample() override { --g_alive; }
    int32_t m_number = 0;
    std::u16string m_text;
};

class SampleDriver : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    int32_t GetNumber() {
        int32_t r = 0;
        // pvRet is untyped, so the local variable must have the very type InvokeHelper writes for
        // vtRet: int32_t for VT_I4, std::string for VT_BSTR.
        InvokeHelper(0x1, DISPATCH_PROPERTYGET, VT_I4, &r);
        return r;
    }
    void SetNumber(int32_t v) {
        DispArg a(v);
        InvokeHelper(0x1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&a});
    }
    std::string GetText() {
        std::string r;
        InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_BSTR, &r);
        return r;
    }
    // The temporary DispArg lives until the end of the full expression, so its BSTR outlasts the
    // call.
    void SetText(const std::string& s) { SetProperty(0x2, DispArg(s)); }
};

const CLSID kSampleClsid = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

struct OleScope {
    OleScope() { OleInitialize(); }
    ~OleScope() { OleUninitialize(); }
};

}  // namespace

TEST(ComLite, ReleaseReturnsRemainingCountAndQueryInterface) {
    auto* obj = new Sample;
    EXPECT_EQ(obj->AddRef(), 2u);
    IUnknown* unk = nullptr;
    ASSERT_EQ(obj->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    // The object had one reference from new, one from AddRef and one from QueryInterface; dropping
    // the last leaves 2.
    EXPECT_EQ(unk->Release(), 2u);
    // Starts non-null so that the check below proves a failed QueryInterface resets the pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(obj->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(obj->Release(), 1u);
    EXPECT_EQ(obj->Release(), 0u);
    EXPECT_EQ(g_alive, 0);
}

TEST(ComLite, BstrCarriesCp932TextAsUtf16) {
    // In CP932 the second byte of 表 and of ソ is 0x5C, the backslash, which catches code that
    // handles the text byte by byte.
    std::string text = sjis("表示ソース") + "ABC";
    BSTR b = BstrFromCp932(text);
    // Five Japanese characters and three letters make 8 UTF-16 units, although the CP932 text has
    // 13 bytes.
    EXPECT_EQ(SysStringLen(b), 8u);
    EXPECT_EQ(b[0], u'表');
    EXPECT_EQ(Cp932FromBstr(b), text);
    SysFreeString(b);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(Cp932FromBstr(nullptr), "");
}

TEST(ComLite, VariantConversions) {
    struct Case {
        COleVariant from;
        VARTYPE to;
        HRESULT hr;
        double number;  // expected value read as a double (or the text's length)
    };
    // VT_CY counts ten-thousandths, so 1.25 reads back as 12500, and a true VT_BOOL reads back as
    // -1. Texts are compared by length: -12 gives 3. The number in a row that expects a failure is
    // not looked at.
    Case cases[] = {
        {COleVariant(int16_t(7)), VT_I4, S_OK, 7},
        {COleVariant(int32_t(70000)), VT_I2, DISP_E_OVERFLOW, 0},
        {COleVariant(2.5), VT_I4, S_OK, 2},  // half to even
        {COleVariant(3.5), VT_I4, S_OK, 4},
        {COleVariant(int32_t(-1)), VT_UI4, DISP_E_OVERFLOW, 0},
        {COleVariant(uint32_t(0xFFFFFFFF)), VT_R8, S_OK, 4294967295.0},
        {COleVariant("42"), VT_I4, S_OK, 42},
        {COleVariant(" 1.5 "), VT_R4, S_OK, 1.5},
        {COleVariant("abc"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {COleVariant("True"), VT_BOOL, S_OK, -1},
        {COleVariant(true), VT_I2, S_OK, -1},
        {COleVariant(1.25), VT_CY, S_OK, 12500},
        {COleVariant(), VT_I4, S_OK, 0},
        {COleVariant::Null(), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {COleVariant(int32_t(-12)), VT_BSTR, S_OK, 3},
        {COleVariant(16777215.0), VT_BSTR, S_OK, 8},
    };
    for (auto& c : cases) {
        VARIANT out;
        VariantInit(&out);
        // The result goes to a separate variant, so c.from keeps its type for the failure
        // messages.
        HRESULT hr = VariantChangeType(&out, &c.from, 0, c.to);
        EXPECT_EQ(hr, c.hr) << "from vt " << c.from.vt << " to " << c.to;
        if (SUCCEEDED(hr)) {
            ASSERT_EQ(out.vt, c.to);
            double got = 0;
            switch (c.to) {
                case VT_I2: got = out.iVal; break;
                case VT_I4: got = out.lVal; break;
                case VT_R4: got = out.fltVal; break;
                case VT_R8: got = out.dblVal; break;
                case VT_BOOL: got = out.boolVal; break;
                case VT_CY: got = static_cast<double>(out.cyVal.int64); break;
                case VT_BSTR: got = SysStringLen(out.bstrVal); break;
            }
            EXPECT_DOUBLE_EQ(got, c.number) << "from vt " << c.from.vt << " to " << c.to;
        }
        VariantClear(&out);
    }
    // A reference is followed.
    COleVariant inner(int32_t(9));
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_VARIANT | VT_BYREF;
    // ref merely points at inner and owns nothing, so it is not cleared; inner frees itself.
    ref.pvarVal = &inner;
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Cp932FromBstr(out.bstrVal), "9");
    VariantClear(&out);
}

TEST(ComLite, ClassTableNeedsOleInitialisePerThread) {
    auto* factory = new SimpleClassFactory([] { return new Sample; });
    ASSERT_EQ(RegisterClassObject(kSampleClsid, "Test.Sample", factory), S_OK);
    // The creations below work after this release, so they depend on the class table holding its
    // own reference to the factory.
    factory->Release();

    CLSID found{};
    // ProgIDs are found without regard to case.
    EXPECT_EQ(CLSIDFromProgID("test.SAMPLE", &found), S_OK);
    EXPECT_EQ(found, kSampleClsid);
    EXPECT_EQ(CLSIDFromProgID("No.Such", &found), CO_E_CLASSSTRING);

    IDispatch* disp = nullptr;
    // The class is already registered, so this failure comes from the thread not having called
    // OleInitialize yet.
    EXPECT_EQ(
        CoCreateInstance(kSampleClsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&disp)),
        CO_E_NOTINITIALIZED);
    {
        OleScope ole;
        OleScope nested;
        // The two scopes raised the count to 2, and this call takes it down to 1, which must still
        // be enough to create objects.
        OleUninitialize();  // still initialised once
        ASSERT_EQ(CoCreateInstance(kSampleClsid, nullptr, CLSCTX_ALL, IID_IDispatch,
                                   reinterpret_cast<void**>(&disp)),
                  S_OK);
        // A remaining count of 0 shows that creation handed out exactly one reference.
        EXPECT_EQ(disp->Release(), 0u);
        // Brings the count back to 2, so that the destructors of both scopes find a matching
        // initialisation.
        OleInitialize();
        // Another thread has its own count.
        HRESULT other = S_OK;
        // The thread writes other and disp's counterpart d by itself; the join makes the result
        // ready to read before the check.
        std::thread([&] {
            IDispatch* d = nullptr;
            other = CoCreateInstance(kSampleClsid, nullptr, CLSCTX_ALL, IID_IDispatch,
                                     reinterpret_cast<void**>(&d));
        }).join();
        EXPECT_EQ(other, CO_E_NOTINITIALIZED);
        // Declared after the scopes and so destroyed before them: the object is released while OLE
        // is still initialised on this thread.
        COleDispatchDriver driver;
        EXPECT_TRUE(driver.CreateDispatch("Test.Sample"));
        HRESULT hr = S_OK;
        EXPECT_FALSE(driver.CreateDispatch("No.Such", &hr));
        EXPECT_EQ(hr, CO_E_CLASSSTRING);
    }
    EXPECT_EQ(RevokeClassObject(kSampleClsid), S_OK);
    EXPECT_EQ(g_alive, 0);
}

// A waiting call gives turns to its own thread's pump only, and a pump is not
// entered again from within its turn.
TEST(ComLite, AWaitingCallGivesItsThreadsPumpATurn) {
    int turns = 0;
    PumpWhileWaiting();  // no pump: nothing happens
    const CallWaitPump none = SetCallWaitPump([&] {
        ++turns;
        // This nested wait must do nothing. If it entered the pump again, turns would pass 2 or
        // the recursion would not end.
        PumpWhileWaiting();
    });
    // The setter returns the pump it replaces, which is empty because this thread had none.
    EXPECT_FALSE(none);
    PumpWhileWaiting();
    PumpWhileWaiting();
    EXPECT_EQ(turns, 2);
    // The new thread has no pump of its own, so this wait leaves turns at 2.
    std::thread([] { PumpWhileWaiting(); }).join();
    EXPECT_EQ(turns, 2);
    // The pump replaced comes back; set again, it has the turns again.
    int other = 0;
    const CallWaitPump first = SetCallWaitPump([&] { ++other; });
    PumpWhileWaiting();
    EXPECT_EQ(other, 1);
    SetCallWaitPump(first);
    PumpWhileWaiting();
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(other, 1);
    // The pumps capture local variables by reference, so none may stay installed once the test
    // returns.
    SetCallWaitPump({});
    PumpWhileWaiting();
    EXPECT_EQ(turns, 3);
}

TEST(ComLite, DriverInvokesByDispidWithFixedTypes) {
    // The driver takes over the creation reference and releases it at the end of the test, also
    // when a check throws.
    SampleDriver d(new Sample);
    d.SetNumber(41);
    EXPECT_EQ(d.GetNumber(), 41);
    d.SetText(sjis("日本語"));
    EXPECT_EQ(d.GetText(), sjis("日本語"));

    // The number read as a text, and the text "41" read as a number.
    std::string asText;
    d.InvokeHelper(0x1, DISPATCH_PROPERTYGET, VT_BSTR, &asText);
    EXPECT_EQ(asText, "41");
    d.SetText("12");
    int16_t asShort = 0;
    d.InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_I2, &asShort);
    EXPECT_EQ(asShort, 12);
    // A result that cannot be converted raises the OLE exception.
    d.SetText("x");
    try {
        int32_t n;
        // The call itself succeeds and returns the text; the error comes from the driver's own
        // conversion to VT_I4.
        d.InvokeHelper(0x2, DISPATCH_PROPERTYGET, VT_I4, &n);
        FAIL();
    } catch (const OleException& e) {
        EXPECT_EQ(e.m_sc, DISP_E_TYPEMISMATCH);
    }

    // Arguments by value and by reference, in the caller's order.
    COleVariant two(int16_t(2));
    // a travels as a VT_R4 of 1.5 and b as a reference to a VT_I2 of 2. The server's Double
    // follows the reference, so the sum is 3.5.
    DispArg a(1.5f), b(&two);
    double sum = 0;
    d.InvokeHelper(0x10, DISPATCH_METHOD, VT_R8, &sum, {&a, &b});
    EXPECT_DOUBLE_EQ(sum, 3.5);
    // With b left out, IsMissing(1) is true and 0 is added, so 1.5 comes back.
    d.InvokeHelper(0x10, DISPATCH_METHOD, VT_R8, &sum, {&a});
    EXPECT_DOUBLE_EQ(sum, 1.5);

    // Too many arguments, an unknown member, a get used as a put.
    DispArg c(int32_t(3));
    // The unary plus turns each lambda into a plain function pointer, giving the list the single
    // element type that the loop needs.
    for (auto call :
         {+[](SampleDriver&s, const DispArg&x) {
              // Add accepts one or two arguments, so three are refused.
              s.InvokeHelper(0x10, DISPATCH_METHOD, VT_EMPTY, nullptr, {&x, &x, &x});
          },
          +[](SampleDriver&s, const DispArg&) { s.InvokeHelper(0x99, DISPATCH_METHOD, VT_EMPTY, nullptr); },
          +[](SampleDriver&s, const DispArg&x) {
              // DISPID 0x12 is registered as a method only, so a put does not find it.
              s.InvokeHelper(0x12, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {&x});
          }}) {
        try {
            call(d, c);
            FAIL();
        } catch (const OleException& e) {
            // The loop does not tie a call to its code; either of the two is accepted for all
            // three calls.
            EXPECT_TRUE(e.m_sc == DISP_E_BADPARAMCOUNT || e.m_sc == DISP_E_MEMBERNOTFOUND)
                << std::hex << e.m_sc;
        }
    }

    // A server exception becomes the dispatch exception with its texts.
    try {
        d.InvokeHelper(0x11, DISPATCH_METHOD, VT_EMPTY, nullptr);
        FAIL();
    } catch (const OleDispatchException& e) {
        EXPECT_EQ(e.m_wCode, 0x1066);
        EXPECT_EQ(e.m_scError, static_cast<int32_t>(0x800A1066));
        EXPECT_EQ(e.m_strDescription, sjis("失敗しました"));
    }
}

TEST(ComLite, DriverReferencesAndTypeInfo) {
    auto* obj = new Sample;
    {
        COleDispatchDriver first(obj);  // takes the creation reference
        {
            COleDispatchDriver copy(first);
            // The three references are those of first, copy and this AddRef.
            EXPECT_EQ(obj->AddRef(), 3u);
            obj->Release();
            IDispatch* self = nullptr;
            copy.InvokeHelper(0x12, DISPATCH_METHOD, VT_DISPATCH, &self);
            // The reference received through self passes to this driver, so no extra release is
            // needed.
            COleDispatchDriver returned(self);
            EXPECT_EQ(returned.m_lpDispatch, obj);
            COleDispatchDriver assigned;
            assigned = returned;
            // The five are first, copy, returned, assigned and this AddRef. Assigning a driver
            // adds a reference, whereas building one from a raw pointer does not.
            EXPECT_EQ(obj->AddRef(), 5u);
            obj->Release();
        }
        ITypeInfo* info = nullptr;
        ASSERT_EQ(obj->GetTypeInfo(0, 0, &info), S_OK);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FCONTROL);
        info->ReleaseTypeAttr(attr);
        BSTR name = nullptr;
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(Cp932FromBstr(name), "Sample");
        SysFreeString(name);
        info->Release();
        DISPID id = 0;
        // The member is registered as "Number", so this also checks that names match without case.
        const OLECHAR* names[] = {u"number"};
        EXPECT_EQ(obj->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        EXPECT_EQ(id, 0x1);
    }
    // The inner drivers are gone and first released the last reference when the block ended, so
    // the object must be destroyed by now.
    EXPECT_EQ(g_alive, 0);
    // An empty driver fails instead of crashing.
    COleDispatchDriver empty;
    EXPECT_THROW(empty.InvokeHelper(0x1, DISPATCH_PROPERTYGET, VT_EMPTY, nullptr), OleException);
}

TEST(ComLite, InjectedFaultsFailTheMember) {
    SampleDriver d(new Sample);
    // The fault names the Put kind and is limited to one call, so reading the same DISPID is
    // unaffected.
    FaultInjection::Set("Test.Sample", 0x1, MemberKind::Put,
                        ServerError{static_cast<SCODE>(0x800A0010), "injected", 0x10}, 1);
    // With times left at -1 the fault lasts until it is cleared. The false flag makes the call
    // return E_FAIL itself, which the driver raises as a plain OleException.
    FaultInjection::Set("Test.Sample", 0x2, MemberKind::Get, ServerError{E_FAIL, {}, 0, false});
    try {
        d.SetNumber(5);
        FAIL();
    } catch (const OleDispatchException& e) {
        EXPECT_EQ(e.m_scError, static_cast<int32_t>(0x800A0010));
        EXPECT_EQ(e.m_strDescription, "injected");
    }
    d.SetNumber(6);  // the fault was for one call
    EXPECT_EQ(d.GetNumber(), 6);
    // Two rounds show that the unlimited fault is not used up by the first call.
    for (int i = 0; i < 2; ++i) {
        try {
            d.GetText();
            FAIL();
        } catch (const OleException& e) {
            EXPECT_EQ(e.m_sc, E_FAIL);
        }
    }
    // The table is shared by the whole process, so a fault left behind would reach later tests
    // that use the same class name.
    FaultInjection::Clear();
    // The text was never set, so an empty answer shows that the real member is running again.
    EXPECT_EQ(d.GetText(), "");
}
