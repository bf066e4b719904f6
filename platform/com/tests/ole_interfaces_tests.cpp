// Tests of the OLE document additions of COM-lite: currency text, locale
// conversions, storage media, clipboard formats and task memory.
#include <gtest/gtest.h>

#include "platform/com/ole_interfaces.h"
#include "platform/com/ole_variant.h"
#include "platform/gdi/metafile_dc.h"

using namespace platform::com;

namespace {

// CyText hands over a raw scaled integer in which 10000 makes one unit, so 105000 reads "10.5".
// The BSTR is copied before it is freed, so the caller has nothing to release.
std::u16string CyText(int64_t scaled) {
    BSTR b = nullptr;
    EXPECT_EQ(VarBstrFromCy(CY{scaled}, 0, 0, &b), S_OK);
    std::u16string s = U16FromBstr(b);
    SysFreeString(b);
    return s;
}

// Counts its references, to see that a medium releases its owner.
class Owner : public IUnknown {
public:
    // The out pointer is cleared before the failure is returned, as COM asks, so a caller never
    // sees a stale pointer.
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    ULONG refs = 1;
};

}  // namespace

// INT64_MIN has no positive counterpart in 64 bits, so a conversion that simply negates the value
// would break on the last case.
TEST(OleInterfaces, CurrencyAsText) {
    struct Case {
        int64_t scaled;
        const char16_t* text;
    } cases[] = {
        {90000, u"9"},
        {105000, u"10.5"},
        {1, u"0.0001"},
        {-2500, u"-0.25"},
        {0, u"0"},
        {123456789, u"12345.6789"},
        {INT64_MIN, u"-922337203685477.5808"},
    };
    for (const Case& c : cases) EXPECT_EQ(CyText(c.scaled), c.text) << c.scaled;
    EXPECT_EQ(VarBstrFromCy(CY{1}, 0, 0, nullptr), E_POINTER);
}

TEST(OleInterfaces, ChangeTypeExConvertsAsChangeType) {
    COleVariant from(int32_t(300));
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(VariantChangeTypeEx(&out, &from, 0, 0, VT_I2), S_OK);
    EXPECT_EQ(out.vt, VT_I2);
    EXPECT_EQ(out.iVal, 300);
    // Text that is no number must be refused with a nonzero locale argument too, not turned into
    // 0.
    COleVariant text("ZZ9");
    EXPECT_EQ(VariantChangeTypeEx(&out, &text, 0x411, 0, VT_I4), DISP_E_TYPEMISMATCH);
}

TEST(OleInterfaces, ClipboardFormatsAreNumberedOncePerName) {
    unsigned a = RegisterClipboardFormat("Halvern Object Image");
    EXPECT_GE(a, 0xC000u);
    // Names are compared without regard to case, so this second spelling must give the first
    // number back.
    EXPECT_EQ(RegisterClipboardFormat("HALVERN OBJECT IMAGE"), a);
    unsigned b = RegisterClipboardFormat("Another Format");
    EXPECT_NE(b, a);
    EXPECT_GE(b, 0xC000u);
    // 0 lies below the registered range and stands for failure.
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST(OleInterfaces, ReleasingAMediumFreesItsDataOrReleasesItsOwner) {
    auto dc = platform::gdi::MetafileDC::CreateInMemory();
    STGMEDIUM medium{};
    medium.tymed = TYMED_ENHMF;
    medium.hEnhMetaFile = dc->CloseEnhMetaFile();
    ASSERT_NE(medium.hEnhMetaFile, nullptr);
    ReleaseStgMedium(&medium);  // a leak here shows under the sanitizers
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    EXPECT_EQ(medium.hEnhMetaFile, nullptr);

    // The owner lives on the stack with one reference, and its Release only counts down, so refs
    // can still be read after the medium has let go of it.
    Owner owner;
    STGMEDIUM owned{};
    owned.tymed = TYMED_HGLOBAL;
    owned.hGlobal = &owner;  // not freed: the owner answers for it
    owned.pUnkForRelease = &owner;
    ReleaseStgMedium(&owned);
    EXPECT_EQ(owner.refs, 0u);
    EXPECT_EQ(owned.pUnkForRelease, nullptr);
    ReleaseStgMedium(nullptr);
}

TEST(OleInterfaces, TaskMemoryAndInterfaceIds) {
    // A request for zero bytes still yields a pointer that has to be freed.
    void* p = CoTaskMemAlloc(0);
    EXPECT_NE(p, nullptr);
    CoTaskMemFree(p);
    CoTaskMemFree(nullptr);
    EXPECT_EQ(GuidToString(IID_IPersistFile), "{0000010B-0000-0000-C000-000000000046}");
    EXPECT_EQ(GuidToString(IID_IPerPropertyBrowsing), "{376BD3AA-3845-101B-84ED-08002B2EC713}");
    EXPECT_FALSE(IID_IOleObject == IID_IOleClientSite);
}

TEST(OleInterfaces, BuilderServerIsInTheClassTable) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("Halvern.Project", &clsid), S_OK);
    EXPECT_EQ(GuidToString(clsid), "{BDB09DFF-65A2-40B4-B1FB-E5C7F94A7BA8}");
}
