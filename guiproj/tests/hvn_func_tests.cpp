// The run object: installation check, class identification, property reads
// with their filters, request lists, naming queries and tab-page pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnObjectUnitInfo.h"
#include "guiproj/tests/hvn_fakes.h"
#include "guiproj/tests/hvn_sample.h"
#include "platform/gdi/metafile_dc.h"
#include "platform/testing/qvtest.h"

using namespace platform::com;
using hvntest::FakeDispatch;
using hvntest::FakeObject;
using hvntest::FakeSite;
using hvntest::SetKey;

namespace {

// Tests the run object and its request lists piece by piece, mostly without a project. Fakes
// answer exactly the properties a case needs, and tables of cases pin down the filters, the return
// values and the requests. Tests that use OLE objects hold an Ole on their stack, declared first
// so that OLE is shut down after the objects declared later are gone. Fakes start with one
// reference, which the test releases at its end; results handed out by the run are released or
// cleared separately.
struct Ole {
    Ole() { OleInitialize(); }
    ~Ole() { OleUninitialize(); }
};

// Keeps the order of the list, so a comparison checks which requests are made and also in which
// order.
std::vector<DISPID> Dispids(const CQVXHvnObjectUnitInfo& list) {
    std::vector<DISPID> out;
    for (const tagListPropData* d : list.m_lstPropData) out.push_back(d->lDispID);
    return out;
}

// Borrows the object pointer without adding a reference. After a read, the caller clears varValue.
tagListPropData Request(IDispatch* object, DISPID id, VARTYPE vt, long index = 0) {
    tagListPropData d;
    d.lDispID = id;
    d.vt = vt;
    d.lIndex = index;
    d.pDisp = object;
    return d;
}

}  // namespace

// The table fits this rule: bit 0x100 is needed, 0x400 rules the control out, and 0x4000 does so
// too unless 0x2000 or 0x10000 is set. So 0x4100 gives 0 but 0x6100 gives 1.
TEST(HvnCommonFunc, UseOfTheTabOrder) {
    struct Case {
        unsigned long status;
        int use;
    } cases[] = {{0x100, 1}, {0x4100, 0}, {0x14100, 1}, {0x500, 0},
                 {0, 0},     {0x2100, 1}, {0x6100, 1},  {0x4000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CQVXHvnCommonFunc::IsUseTabIndex(c.status), c.use) << std::hex << c.status;
}

// The digits of each text are joined and compared as one number, and letters and points drop out:
// "V5.0L10" is 5010. A text without digits equals the empty one, and leading zeros do not count.
TEST(HvnCommonFunc, VersionLevelsCompareByTheirDigits) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"V5.0L10", "V4.0L20", 1},
        {"V5.0L10", "V6.0L10", -1},
        {"V5.0L10", "v5.0l10", 0},
        {"Setup", "", 0},
        {"V5.0L10", "5010", 0},
        {"V05.0L10", "V5.0L10", 0},
        // Long digit runs compare as numbers without overflowing.
        {"V99999999999999999999999", "V5", 1},
        {"V1", "V99999999999999999999999", -1},
    };
    for (const Case& c : cases) {
        int d = CQVXHvnCommonFunc::CompareVL(c.a, c.b);
        // Reduces the difference to its sign, since its size is of no interest for the long digit
        // runs.
        EXPECT_EQ((d > 0) - (d < 0), c.sign) << c.a << " " << c.b;
    }
    // 5010 less 4020 is 990, so a plain difference is returned here and not just a sign.
    EXPECT_EQ(CQVXHvnCommonFunc::CompareVL("V5.0L10", "V4.0L20"), 990);
}

// A pass needs a version subkey of at least V5.0L10 and of at least the wanted level. With the
// folder check on, it also needs a product folder that exists once its last character is cut off:
// "Builder/" and "BuilderX" both lead to "Builder", while "Builder" itself becomes "Builde" and
// fails.
TEST(HvnCommonFunc, InstallationCheck) {
    qvtest::TempDir dir;
    std::filesystem::create_directories(dir.file("Builder"));
    qvtest::WriteFile(dir.file("file"), "x");
    const std::string key = "SOFTWARE\\Korvane\\Halvern";
    struct Case {
        const char* title;
        std::vector<std::string> subkeys;
        std::string folder;     // Product_Directory of the product key ("-": none)
        std::string folderV05;  // of the V05 key ("-": none)
        // The lowest level the caller accepts; when empty, the lower limit seen in the first cases
        // still applies.
        const char* level;
        int checkFolder;
        int result;
    } cases[] = {
        {"a higher level after a lower one passes",
         {"Setup", "V4.0L20", "V6.0L10"},
         dir.file("Builder") + "/",
         "-",
         "",
         1,
         1},
        {"only a lower level", {"Setup", "V4.0L20"}, dir.file("Builder") + "/", "-", "", 1, 0},
        {"no version subkey", {"Setup"}, dir.file("Builder") + "/", "-", "", 1, 0},
        {"V5.0L10 and its folder", {"V5.0L10"}, dir.file("Builder") + "/", "-", "", 1, 1},
        {"the folder loses its last character", {"V5.0L10"}, dir.file("Builder") + "X", "-", "", 1, 1},
        {"without a separator the folder is cut", {"V5.0L10"}, dir.file("Builder"), "-", "", 1, 0},
        {"a file is no folder", {"V5.0L10"}, dir.file("file") + "/", "-", "", 1, 0},
        {"an empty folder value", {"V5.0L10"}, "", "-", "", 1, 0},
        {"no folder value", {"V5.0L10"}, "-", "-", "", 1, 0},
        {"no folder check", {"V5.0L10"}, "-", "-", "", 0, 1},
        {"a wanted level above the installed one",
         {"V5.0L10"},
         dir.file("Builder") + "/",
         "-",
         "V7.0L10",
         1,
         0},
        {"V05 first for later levels", {"V6.0L10"}, "-", dir.file("Builder") + "/", "", 1, 1},
        {"V5.0L10 looks at the product key only", {"V5.0L10"}, "-", dir.file("Builder") + "/", "", 1, 0},
    };
    for (const Case& c : cases) {
        // A new registry for each case, so that no key of an earlier case is found.
        qvtest::TempRegistry registry;
        SetKey(key);
        for (const std::string& s : c.subkeys) SetKey(key + "\\" + s);
        // "-" leaves the value out altogether, which is a different case from a value that is
        // there but empty.
        if (c.folder != "-") SetKey(key, "Product_Directory", c.folder);
        // The last two cases differ in the installed level alone: V6.0L10 finds the folder under
        // this key, V5.0L10 does not look here.
        if (c.folderV05 != "-") SetKey(key + "\\V05", "Product_Directory", c.folderV05);
        CQVXHvnCommonFunc run;
        EXPECT_EQ(run.RegCheck(c.level, c.checkFolder), c.result) << c.title;
    }
    qvtest::TempRegistry empty;
    CQVXHvnCommonFunc run;
    // Even with the folder check off, a missing product key means not installed.
    EXPECT_EQ(run.RegCheck("", 0), 0) << "no product key";
    EXPECT_EQ(run.IsExistHVNProductFolder(""), 0);
}

// The last argument of the copy decides about an existing target: 0 replaces it, 1 refuses.
TEST(HvnCommonFunc, CopyAndRemoveOfTheProjectFile) {
    qvtest::TempDir dir;
    CQVXHvnCommonFunc run;
    qvtest::WriteFile(dir.file("a.hlv"), "text");
    qvtest::WriteFile(dir.file("copy"), "");
    // The target is read-only, and the copy has to replace it all the same.
    std::filesystem::permissions(dir.file("copy"), std::filesystem::perms::owner_read);
    EXPECT_EQ(run.CopyHLVFile(dir.file("a.hlv").c_str(), dir.file("copy").c_str(), 0), 1);
    EXPECT_EQ(qvtest::ReadFile(dir.file("copy")), "text");
    EXPECT_EQ(run.CopyHLVFile(dir.file("a.hlv").c_str(), dir.file("copy").c_str(), 1), 0);
    EXPECT_EQ(run.CopyHLVFile(dir.file("absent").c_str(), dir.file("copy2").c_str(), 0), 0);
    // Set again because the copy has replaced the file; the removal must cope with a read-only
    // file too.
    std::filesystem::permissions(dir.file("copy"), std::filesystem::perms::owner_read);
    EXPECT_EQ(run.RemoveHLVFile(dir.file("copy").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("copy")));
    EXPECT_EQ(run.RemoveHLVFile(dir.file("copy").c_str()), 1);  // nothing to do
    EXPECT_EQ(run.RemoveHLVFile(dir.str().c_str()), 1);         // a folder is left alone
    EXPECT_TRUE(std::filesystem::exists(dir.str()));
}

// The text is allocated with new[] and belongs to the caller. This holds for a null input as well,
// which gives an allocated empty string and not a null pointer.
TEST(HvnCommonFunc, ToAnsiConvertsToShiftJis) {
    char* text = nullptr;
    ASSERT_EQ(CQVXHvnCommonFunc::ToANSI(u"受注ABC", &text), 1);
    EXPECT_EQ(std::string(text), platform::text::sjis("受注ABC"));
    delete[] text;
    ASSERT_EQ(CQVXHvnCommonFunc::ToANSI(nullptr, &text), 1);
    EXPECT_EQ(std::string(text), "");
    delete[] text;
    EXPECT_EQ(CQVXHvnCommonFunc::ToANSI(u"x", nullptr), 0);
}

// Separates the builder's own controls from foreign ones, custom members and the rest. Some
// answers follow from the class alone, others need the object's type information.
TEST(HvnCommonFunc, ClassIdentification) {
    Ole ole;
    EXPECT_EQ(CQVXHvnCommonFunc::IsHvnControl(CLSID_HvnCheckBox), 1);
    EXPECT_EQ(CQVXHvnCommonFunc::IsHvnControl(CLSID_HvnFrame), 1);
    EXPECT_EQ(CQVXHvnCommonFunc::IsHvnControl(CLSID_HvnForm), 0);
    EXPECT_EQ(CQVXHvnCommonFunc::IsHvnControl(CLSID_HvnCustom5), 0);
    // A made-up class, so that a positive answer can come only from what the object says about
    // itself.
    const CLSID other = {0x11111111, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    // Both objects have the same class; one offers class information and the other does not.
    auto* control = new FakeObject(other, true);
    auto* plain = new FakeObject(other, false);
    // A class of the builder is accepted without an object to ask, hence the null pointer.
    EXPECT_EQ(CQVXHvnCommonFunc::IsOCXControl(CLSID_HvnGroup, nullptr), 1);
    EXPECT_EQ(CQVXHvnCommonFunc::IsOCXControl(other, static_cast<IDispatch*>(control)), 1);
    // The type information must name the class asked about.
    EXPECT_EQ(CQVXHvnCommonFunc::IsOCXControl(CLSID_HvnTextBox, static_cast<IDispatch*>(control)), 0);
    EXPECT_EQ(CQVXHvnCommonFunc::IsOCXControl(other, static_cast<IDispatch*>(plain)), 0);
    // The results are 1 for a control of the builder, 2 for a foreign control, 3 for a custom
    // member and 4 for none of these. The plain object shows that 1, 3 and 4 are decided by the
    // class passed in.
    EXPECT_EQ(CQVXHvnCommonFunc::IsCustomControl(CLSID_HvnTextBox, static_cast<IDispatch*>(plain)), 1);
    EXPECT_EQ(CQVXHvnCommonFunc::IsCustomControl(other, static_cast<IDispatch*>(control)), 2);
    EXPECT_EQ(CQVXHvnCommonFunc::IsCustomControl(CLSID_HvnCustom4, static_cast<IDispatch*>(plain)), 3);
    EXPECT_EQ(CQVXHvnCommonFunc::IsCustomControl(CLSID_HvnMenu, static_cast<IDispatch*>(plain)), 4);
    CQVXHvnCommonFunc run;
    CLSID read{};
    EXPECT_EQ(run.HvnGetCLSID(static_cast<IDispatch*>(control), &read), 1);
    EXPECT_EQ(read, other);
    auto* noClass = new FakeDispatch;
    // A plain dispatch object has no IOleObject to ask for the class, so this must fail and not
    // return the class read before.
    EXPECT_EQ(run.HvnGetCLSID(noClass, &read), 0);
    noClass->Release();
    control->Release();
    plain->Release();
}

// Shows three outcomes of a read: converted and stored, failed, and done without a value. The last
// is how the plain read treats a property the object does not have; the indexed read calls that a
// failure.
TEST(HvnCommonFunc, PropertyReads) {
    Ole ole;
    CQVXHvnCommonFunc run;
    auto* obj = new FakeDispatch;
    obj->Prop(1, COleVariant(int32_t(7)));
    obj->Prop(2, COleVariant("abc"));
    // Beyond 32767, the highest I2 value, so it cannot be stored in the type that the third case
    // wants.
    obj->Prop(3, COleVariant(int32_t(70000)));

    struct Case {
        const char* title;
        DISPID id;
        VARTYPE wanted;
        bool indexed;
        int result;
        VARTYPE stored;
        // The type in the request after the read. A failure resets it to VT_EMPTY, while a missing
        // property leaves it as asked, which tells the two apart although both store nothing.
        VARTYPE wantedAfter;
    } cases[] = {
        {"an I4 wanted as I2 is stored as I2", 1, VT_I2, false, 1, VT_I2, VT_I2},
        {"a text that is no number fails", 2, VT_I4, false, 0, VT_EMPTY, VT_EMPTY},
        {"a number out of range fails", 3, VT_I2, false, 0, VT_EMPTY, VT_EMPTY},
        {"a missing property is done and empty", 99, VT_BSTR, false, 1, VT_EMPTY, VT_BSTR},
        {"missing through the indexed read fails", 99, VT_BSTR, true, 0, VT_EMPTY, VT_EMPTY},
        {"the same type is copied", 2, VT_BSTR, false, 1, VT_BSTR, VT_BSTR},
    };
    for (const Case& c : cases) {
        tagListPropData d = Request(obj, c.id, c.wanted);
        EXPECT_EQ(c.indexed ? run.HvnGetArrayPropInvoke(&d) : run.HvnGetPropInvoke(&d), c.result) << c.title;
        EXPECT_EQ(d.varValue.vt, c.stored) << c.title;
        EXPECT_EQ(d.vt, c.wantedAfter) << c.title;
        // Frees the text copied into the request; for an empty value it does nothing.
        VariantClear(&d.varValue);
    }
    obj->Release();
}

// An object whose site offers an adapter is read through that adapter. The two objects answer the
// same property with different texts, so the result shows which one was asked.
TEST(HvnCommonFunc, AdaptersReplaceObjects) {
    Ole ole;
    CQVXHvnCommonFunc run;
    auto* adapter = new FakeDispatch;
    adapter->Prop(0x80010000, COleVariant("ADAPTED"));
    auto* object = new FakeObject(CLSID_HvnTextBox, true);
    object->Prop(0x80010000, COleVariant("OWN"));
    // The object takes over the site's first reference; the site holds one of its own to the
    // adapter.
    object->SetSite(new FakeSite("Text1", adapter));
    IDispatch* disp = CQVXHvnCommonFunc::GetBuilderDispatch(static_cast<IDispatch*>(object));
    ASSERT_EQ(disp, adapter);
    // GetBuilderDispatch returns a counted reference, also when it returns the object itself, as
    // further down.
    disp->Release();
    EXPECT_EQ(run.HvnGetFormName(static_cast<IDispatch*>(object)), "ADAPTED");
    // This name is the display name of the site, not a property of the object or its adapter.
    EXPECT_EQ(run.HvnGetModuleName(static_cast<IDispatch*>(object)), "Text1");

    // A dispatch result is replaced by its adapter.
    auto* holder = new FakeDispatch;
    holder->Prop(5, COleVariant(static_cast<IDispatch*>(object)));
    tagListPropData d = Request(holder, 5, VT_DISPATCH);
    ASSERT_EQ(run.HvnGetPropInvoke(&d), 1);
    EXPECT_EQ(d.varValue.pdispVal, adapter);
    // Releases the reference to the adapter that the read put into the variant.
    VariantClear(&d.varValue);

    // Without a site: the object's own dispatch; a site without an adapter too.
    auto* bare = new FakeObject(CLSID_HvnTextBox);
    IDispatch* adapted = nullptr;
    // No site and a site without an adapter give different errors, but GetBuilderDispatch falls
    // back to the object in the second case.
    EXPECT_EQ(CQVXHvnCommonFunc::GetAdapterProxy(static_cast<IDispatch*>(bare), &adapted), E_FAIL);
    bare->SetSite(new FakeSite("x"));
    EXPECT_EQ(CQVXHvnCommonFunc::GetAdapterProxy(static_cast<IDispatch*>(bare), &adapted),
              DISP_E_MEMBERNOTFOUND);
    disp = CQVXHvnCommonFunc::GetBuilderDispatch(static_cast<IDispatch*>(bare));
    EXPECT_EQ(disp, static_cast<IDispatch*>(bare));
    disp->Release();
    bare->Release();
    holder->Release();
    object->Release();
    adapter->Release();
}

// Two steps work together: reading the control finds its value object, and the caption list then
// adds the requests for that object. The text type read on the way decides which of them are
// carried out.
TEST(HvnCommonFunc, ValueRequestsFollowTheTextType) {
    Ole ole;
    CQVXHvnCommonFunc run;
    auto* value = new FakeDispatch;
    // The text type; the value 2 makes it a date, which the checks below depend on.
    value->Prop(2, COleVariant(int16_t(2)));
    value->Prop(0x20005, COleVariant("ZZ9"));
    value->Prop(0x20001, COleVariant("$"));
    value->Prop(0x10001, COleVariant(int16_t(4)));
    value->Prop(0x10002, COleVariant(true));
    auto* control = new FakeObject(CLSID_HvnTextBox, true);
    control->Prop(0x80010000, COleVariant("Text1"));
    control->Prop(0x80011013, COleVariant(int32_t(3)));
    control->Prop(0x6000004, COleVariant(static_cast<IDispatch*>(value)));

    CQVXHvnObjectUnitInfo own;
    own.Setpunk(static_cast<IDispatch*>(control));
    ASSERT_EQ(own.CreateDispInfoList(CLSID_HvnTextBox, 0, 0, nullptr), 1);
    // The value object is asked for last, after the name and the tab number.
    EXPECT_EQ(Dispids(own), (std::vector<DISPID>{static_cast<DISPID>(0x80010000),
                                                 static_cast<DISPID>(0x80011013), 0x6000004}));
    ASSERT_EQ(run.HvnObjectUnitInvoke(&own, CLSID_HvnTextBox), 1);
    // The run remembers the value object it came across, so that a later list can be built with
    // it.
    EXPECT_EQ(run.GetCurrentValueObject(), value);

    CQVXHvnObjectUnitInfo caption;
    caption.Setpunk(static_cast<IDispatch*>(control));
    ASSERT_EQ(caption.CreateDispInfoList(CLSID_HvnTextBox, 0, 7, value), 1);
    // The text type 2 stands before the requests it governs, because its value must be known when
    // their turn comes.
    EXPECT_EQ(Dispids(caption),
              (std::vector<DISPID>{-518, 2, 0x20005, 0x20001, 0x20002, 0x20003, 0x10001, 0x10002}));
    // Properties the object lacks, such as the caption and 0x20002, do not make a strict class
    // fail.
    ASSERT_EQ(run.HvnObjectUnitInvoke(&caption, CLSID_HvnTextBox), 1);
    // A date: no picture and no currency sign although the object has them.
    EXPECT_EQ(caption.Find(0x20005), nullptr);
    EXPECT_EQ(caption.Find(0x20001), nullptr);
    ASSERT_NE(caption.Find(0x10001), nullptr);
    EXPECT_EQ(caption.Find(0x10001)->varValue.iVal, 4);
    EXPECT_EQ(caption.Find(-518), nullptr);  // the control has no caption property

    // Without a value object only the caption is asked for.
    CQVXHvnObjectUnitInfo bare;
    bare.Setpunk(static_cast<IDispatch*>(control));
    ASSERT_EQ(bare.CreateDispInfoList(CLSID_HvnTextBox, 0, 7, nullptr), 1);
    EXPECT_EQ(Dispids(bare), (std::vector<DISPID>{-518}));

    // Makes the run let go of the value object before the test releases its own reference; no
    // start is needed for this.
    run.HvnExtractEnd();
    EXPECT_EQ(run.GetCurrentValueObject(), nullptr);
    control->Release();
    value->Release();
}

// Which properties are asked for depends on the class, the kind and the index. The table lists the
// exact requests for each combination and the refusals, which leave the list empty.
TEST(HvnCommonFunc, RequestListsByKindAndClass) {
    Ole ole;
    auto* timer = new FakeObject(CLSID_HvnTimer, true);
    auto* unknown = new FakeObject({0x22222222, 0, 0, {}}, false);
    auto* form = new FakeObject(CLSID_HvnForm);
    auto* foreign = new FakeObject({0x33333333, 0, 0, {}}, true);
    struct Case {
        const char* title;
        IDispatch* target;
        CLSID clsid;
        // Read differently by kind: for a form, 0 means an executable module and 1 a library; for
        // a tab caption it is the page, so 2 asks for 0x8000101.
        int index;
        // In this table 0 is the object itself, 7 a caption, 10 and 11 a foreign control without
        // and with a tab number, 14 a menu bar, and 15 is unknown.
        int kind;
        int result;
        std::vector<DISPID> requests;
    } cases[] = {
        {"a timer has no tab number", timer, CLSID_HvnTimer, 0, 0, 1, {static_cast<DISPID>(0x80010000)}},
        {"a class that is no control", unknown, {0x22222222, 0, 0, {}}, 0, 0, 0, {}},
        {"form of an executable module",
         form,
         CLSID_HvnForm,
         0,
         0,
         1,
         {-518, -512, static_cast<DISPID>(0x80011017)}},
        {"form of a library module", form, CLSID_HvnForm, 1, 0, 1, {-518, -512}},
        {"foreign control out of the tab order",
         foreign,
         {0x33333333, 0, 0, {}},
         0,
         10,
         1,
         {static_cast<DISPID>(0x80010000)}},
        {"foreign control in the tab order",
         foreign,
         {0x33333333, 0, 0, {}},
         0,
         11,
         1,
         {static_cast<DISPID>(0x80010000), static_cast<DISPID>(0x80011013)}},
        {"tab page caption", timer, CLSID_HvnTab, 2, 7, 1, {0x8000101}},
        {"menu bar", form, CLSID_HvnMenu, 0, 14, 1, {0x8000201}},
        {"an unknown kind", form, CLSID_HvnForm, 0, 15, 0, {}},
    };
    for (const Case& c : cases) {
        CQVXHvnObjectUnitInfo list;
        list.Setpunk(c.target);
        EXPECT_EQ(list.CreateDispInfoList(c.clsid, c.index, c.kind, nullptr), c.result) << c.title;
        EXPECT_EQ(Dispids(list), c.requests) << c.title;
    }
    // Without a target the list is refused, even for a form class that is accepted above.
    CQVXHvnObjectUnitInfo noTarget;
    EXPECT_EQ(noTarget.CreateDispInfoList(CLSID_HvnForm, 0, 0, nullptr), 0);
    for (auto* o : {timer, unknown, form, foreign}) o->Release();
}

// The same four requests run twice against the same object. Only the class passed along changes,
// and with it the reaction to a failed read: a strict class stops with 0, another goes on and
// returns 1.
TEST(HvnCommonFunc, StrictClassesStopAtAFailedReadOthersGoOn) {
    Ole ole;
    CQVXHvnCommonFunc run;
    auto* control = new FakeObject(CLSID_HvnTextBox, true);
    control->Prop(0x80010000, COleVariant("Text1"));
    control->Prop(0x80011013, COleVariant(int32_t(5)));
    control->Prop(0x6000004, COleVariant(int32_t(1)));
    // "Test.Object" is the default name of a FakeObject, which is how these faults reach the
    // control.
    FaultInjection::Set("Test.Object", 0x80010000, MemberKind::Get, ServerError{});
    FaultInjection::Set("Test.Object", 0x80011013, MemberKind::Get, ServerError{});
    for (bool strict : {true, false}) {
        // A made-up class that is on no strict list; the object itself stays a text box.
        const CLSID clsid = strict ? CLSID_HvnTextBox : CLSID{0x44444444, 0, 0, {}};
        CQVXHvnObjectUnitInfo list;
        list.Setpunk(static_cast<IDispatch*>(control));
        list.AddDispInfoList(0x80010000, VT_BSTR, control, 0);
        list.AddDispInfoList(0x80011013, VT_I4, control, 0);
        list.AddDispInfoList(0x6000004, VT_DISPATCH, control, 0);  // no object: a failed conversion
        list.AddDispInfoList(0x12345, VT_I4, control, 0);          // not there: done, empty
        // The values are looked at for the second pass alone, since a strict class gives the list
        // up at its first failure.
        EXPECT_EQ(run.HvnObjectUnitInvoke(&list, clsid), strict ? 0 : 1);
        if (!strict) {
            // A failed tab number reads as 0, other failures stay empty.
            ASSERT_NE(list.Find(0x80011013), nullptr);
            EXPECT_EQ(list.Find(0x80011013)->varValue.lVal, 0);
            EXPECT_EQ(list.Find(0x80010000), nullptr);
            EXPECT_EQ(list.Find(0x6000004), nullptr);
            EXPECT_EQ(list.Find(0x12345), nullptr);
        }
    }
    // Faults are kept outside the test's objects and would carry over into later tests.
    FaultInjection::Clear();
    control->Release();
}

// Uses a real project, because the answer depends on the names the form itself reports.
TEST(HvnCommonFunc, FormMenusAreThoseTheFormOffers) {
    Ole ole;
    qvtest::TempRegistry registry;
    qvtest::TempDir dir;
    // The builder's own form offers its menu bar names; a menu is one of them or not.
    std::filesystem::create_directories(dir.file("builder"));
    hvntest::InstallBuilder(dir.file("builder"));
    std::string project = hvntest::WriteSample(dir.file("p"));
    CQVXHvnCommonFunc run;
    run.SetWorkPath(dir.str().c_str());
    run.SetHLVName(project.c_str());
    run.SetUserHLVName(project.c_str());
    ASSERT_EQ(run.HvnExtractStart(), 1);
    // Fetches the direct children one at a time until the enumerator has no more. Each pointer
    // carries a reference that the caller must release.
    auto children = [](IUnknown* o) {
        std::vector<IUnknown*> out;
        IOleContainer* c = nullptr;
        o->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(&c));
        IEnumUnknown* e = nullptr;
        c->EnumObjects(13, &e);
        // The enumerator is used after its container pointer is released, so it has to stand on
        // its own reference.
        c->Release();
        IUnknown* u = nullptr;
        while (e->Next(1, &u, nullptr) == S_OK) out.push_back(u);
        e->Release();
        return out;
    };
    auto modules = children(run.GetppfProj());
    auto forms = children(modules[0]);  // ORDER: ENTRY, CONFIRM
    // The order of enumeration matters below: MainMenu is first, PopupMenu second, and the third
    // is an object without menu bar names.
    auto objects = children(forms[0]);
    EXPECT_EQ(run.IsFormMenu(forms[0], objects[0]), "MainMenu");
    EXPECT_EQ(run.IsFormMenu(forms[0], objects[1]), "");    // PopupMenu
    EXPECT_EQ(run.IsFormMenu(objects[2], objects[0]), "");  // no menu bar names at all
    // All references are given back while the run is still open, before it ends the project.
    for (auto* list : {&objects, &forms, &modules})
        for (IUnknown* u : *list) u->Release();
    run.HvnExtractEnd();
}

// Each page is made current, drawn and written to the name at its place in the list; then the page
// shown before is set again, also after a failure.
TEST(HvnCommonFunc, TabPagesAreWrittenInTurnAndTheCurrentOneRestored) {
    Ole ole;
    qvtest::TempDir dir;
    CQVXHvnCommonFunc run;
    // Starts on page 2, so that restoring it differs from staying on the last page or going back
    // to the first.
    int32_t page = 2;
    std::vector<int32_t> puts, rendered;
    auto* tab = new FakeObject(CLSID_HvnTab, true);
    tab->Settable(0x800000B, &page, &puts);
    auto* site = new FakeSite("Tab1");
    // 0 matches none of the pages 1 to 3, so at first none fails.
    int failAt = 0;
    site->picture = [&]() -> platform::gdi::HENHMETAFILE {
        // Logs the page that is current at the moment of drawing, which proves that the put came
        // before the picture was taken.
        rendered.push_back(page);
        if (page == failAt) return nullptr;
        auto dc = platform::gdi::MetafileDC::CreateInMemory();
        // The line ends at x 10 on page 1 and at 30 on page 3, so the files must differ if each
        // page was really drawn.
        platform::gdi::Point line[] = {{0, 0}, {page * 10, 10}};
        dc->Polyline(line, 2);
        return dc->CloseEnhMetaFile();
    };
    tab->SetSite(site);
    std::list<std::string> names = {dir.file("T(1).emf"), dir.file("T(2).emf"), dir.file("T(3).emf")};
    ASSERT_EQ(run.HvnGetTabImage(static_cast<IDispatch*>(tab), names), 1);
    // Three pages, then the return to page 2.
    EXPECT_EQ(puts, (std::vector<int32_t>{1, 2, 3, 2}));
    EXPECT_EQ(rendered, (std::vector<int32_t>{1, 2, 3}));
    for (const std::string& n : names) EXPECT_TRUE(std::filesystem::is_regular_file(n)) << n;
    EXPECT_NE(qvtest::ReadFile(dir.file("T(1).emf")), qvtest::ReadFile(dir.file("T(3).emf")));

    // A page that cannot be had ends the loop; the page is still restored.
    puts.clear();
    rendered.clear();
    failAt = 2;
    EXPECT_EQ(run.HvnGetTabImage(static_cast<IDispatch*>(tab), names), 0);
    // Page 2 fails, page 3 is not tried, and the last 2 is the restore, not a second attempt.
    EXPECT_EQ(puts, (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ(page, 2);
    // An empty list of names counts as a failure and not as nothing to do.
    EXPECT_EQ(run.HvnGetTabImage(static_cast<IDispatch*>(tab), {}), 0);
    // Pictures of other classes are refused; a file that cannot be written fails.
    EXPECT_EQ(run.HvnGetImage(static_cast<IDispatch*>(tab), dir.file("x.emf").c_str(), CLSID_HvnTextBox), 0);
    // Lets page 2 draw again, so the next failure can come only from the missing folder.
    failAt = 0;
    EXPECT_EQ(run.HvnGetImage(static_cast<IDispatch*>(tab), dir.file("missing/x.emf").c_str(), CLSID_HvnTab),
              0);
    tab->Release();
}

// The first argument selects the indexed property that is read. The fake table has just the one
// behind 3, and logs each index it is asked for.
TEST(HvnCommonFunc, SubObjectsOfListControls) {
    Ole ole;
    CQVXHvnCommonFunc run;
    auto* item = new FakeDispatch;
    auto* table = new FakeObject(CLSID_HvnTable, true);
    std::vector<int32_t> asked;
    table->Indexed(0x7000012, [&](int32_t i) {
        asked.push_back(i);
        // Item 1 exists; for other indexes the answer is an empty variant, which must not be taken
        // for an object.
        return i == 1 ? COleVariant(static_cast<IDispatch*>(item)) : COleVariant();
    });
    IDispatch* got = nullptr;
    ASSERT_EQ(run.HvnGetSubObject(3, static_cast<IDispatch*>(table), 1, &got), 1);
    EXPECT_EQ(got, item);
    // The caller owns a reference to the sub-object it was given.
    got->Release();
    EXPECT_EQ(run.HvnGetSubObject(3, static_cast<IDispatch*>(table), 2, &got), 0);  // no object
    // The pointer still held item 1, so null here shows that a failed call clears it.
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(run.HvnGetSubObject(2, static_cast<IDispatch*>(table), 1, &got), 0);  // no such property
    // 5 is refused as well, and the log below shows that neither refused call reached the property
    // behind 3.
    EXPECT_EQ(run.HvnGetSubObject(5, static_cast<IDispatch*>(table), 1, &got), 0);
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2}));
    table->Release();
    item->Release();
}
