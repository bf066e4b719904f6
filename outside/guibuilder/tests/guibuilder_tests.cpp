// Tests of the builder's server: the project file reader and the objects
// the loaded project answers with.
#include <gtest/gtest.h>

#include <filesystem>

#include "builder_classes.h"
#include "guibuilder/guibuilder.h"
#include "hlv_file.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/ole_variant.h"
#include "platform/gdi/enh_metafile.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using namespace platform::com;
using platform::text::sjis;

namespace {

// Checks the project reader in two ways: directly through ParseHlvText, and through the COM
// objects a client would use, from CoCreateInstance and IPersistFile::Load down to properties,
// enumerations, type information and pictures. The sample text serves both, parsed in memory or
// written by the fixture to a temporary file. The helpers return objects with a reference that the
// test must release, because the fixture compares the count of live objects before and after.
// Failures are provoked through FaultInjection, whose settings are process state until cleared.
// Many checks depend on the order of the sample's lines, so a change there moves indexes below.
const char* const kSample = R"(HLV 1
; a project with one module and one form
PROJECT
  PROP 0x6000001 BSTR "山田"
  PROP 0x6000003 I4 1
  MODULE "MAIN"
    PROP 0x6000017 I4 2
    FORM "FORM1" 320 200
      PROP -518 BSTR "受注ソ\\入力"
      PROP 0x7000004 BSTR "MainMenu"
      FONT
        PROP 0 BSTR "ゴシック"
        PROP 2 CY 10.5
      END
      MENU "MainMenu"
        ITEM "File" "ファイル"
          ITEM "Open" "開く"
          END
        END
        ITEM "Edit" "編集"
        END
      END
      MENU "Popup"
      END
      MENUBARS "MainMenu"
      CONTROL TextBox "Text1" 10 10 120 24
        PROP 0x80011013 I4 3
        VALUE
          PROP 2 I2 1
          PROP 0x20005 BSTR "ZZZ9"
        END
      END
      CONTROL Tab "Tab1" 10 40 200 120
        PAGE "一"
        PAGE "二"
        CURRENT 2
        CONTROL CommandButton "Ok" 4 4 60 20
        END
      END
      CONTROL Table "Grid" 0 0 100 50
        COLUMN "No."
        ITEM "Name"
          VALUE
            PROP 2 I2 2
          END
        END
      END
      FOREIGN {12345678-1234-1234-1234-123456789ABC} "Other.Calendar" "Cal1" 0 0 50 50
        TYPENAME "Calendar Control"
        MISC 0x400
      END
      CUSTOM Custom5 "Compute"
        PROP 0x4000002 BSTR "computes"
        PARAM "A" 3 1
        PARAM "B" 8 2
      END
      OBJECT ExcludedA "Hidden"
    END
  END
END
)";

// A member failure returning the code without an exception.
ServerError Code(HRESULT hr) {
    // With exception off, the injected call returns scode itself. A plain ServerError{} keeps its
    // default, and the tests see that arrive as DISP_E_EXCEPTION from Invoke and as E_FAIL from
    // creation.
    ServerError e;
    e.scode = hr;
    e.exception = false;
    return e;
}

// Ties the OLE library to a scope. The destructor clears injected failures first, so one set
// without a count cannot leak into the next test, even when an ASSERT leaves the body early.
struct Ole {
    Ole() { OleInitialize(); }
    ~Ole() {
        FaultInjection::Clear();
        OleUninitialize();
    }
};

// Reads a property; the HRESULT of the call.
HRESULT Get(IUnknown* obj, DISPID id, COleVariant& out, std::initializer_list<int32_t> args = {}) {
    // Takes a temporary IDispatch reference and gives it back before returning. An object without
    // the interface answers E_NOINTERFACE, and out then keeps its old value because Clear has not
    // run yet.
    IDispatch* disp = nullptr;
    if (FAILED(obj->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)))) return E_NOINTERFACE;
    std::vector<VARIANT> argv;
    // DISPPARAMS holds arguments last first, so the list is walked backwards: {0, 1} is stored as
    // argv[0] = 1 and argv[1] = 0. In reading order, row and column indexes would swap.
    for (auto it = args.end(); it != args.begin();) {
        --it;
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = *it;
        argv.push_back(v);
    }
    DISPPARAMS params{argv.data(), nullptr, static_cast<unsigned>(argv.size()), 0};
    // Drops what an earlier read left in the variant, an object reference included, so that tests
    // can pass the same variant to one read after another.
    out.Clear();
    HRESULT hr = disp->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &out, nullptr, nullptr);
    disp->Release();
    return hr;
}

// A failed read or a value of another type does not stop the test: the call is reported with its
// id in hex, and the marker text then fails the caller's comparison.
std::string GetText(IUnknown* obj, DISPID id) {
    COleVariant v;
    EXPECT_EQ(Get(obj, id, v), S_OK) << std::hex << id;
    return v.vt == VT_BSTR ? Cp932FromBstr(v.bstrVal) : "<not a text>";
}

// The objects of a container, each with one reference.
std::vector<IUnknown*> Children(IUnknown* obj) {
    // An object that is no container gives an empty list. Next adds a reference for the object it
    // hands out, and that reference moves into the list, so the caller ends with ReleaseAll. The
    // container can be released early because the enumerator is held separately.
    std::vector<IUnknown*> out;
    IOleContainer* container = nullptr;
    if (FAILED(obj->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(&container)))) return out;
    IEnumUnknown* e = nullptr;
    EXPECT_EQ(container->EnumObjects(OLECONTF_EMBEDDINGS | OLECONTF_OTHERS | OLECONTF_ONLYUSER, &e), S_OK);
    container->Release();
    IUnknown* unk = nullptr;
    while (e->Next(1, &unk, nullptr) == S_OK) out.push_back(unk);
    e->Release();
    return out;
}

// Emptying the list after the releases keeps a second call from releasing the same pointers again.
void ReleaseAll(std::vector<IUnknown*>& objects) {
    for (IUnknown* o : objects) o->Release();
    objects.clear();
}

// An object without IOleObject yields the all-zero class id rather than a failure, so a comparison
// with an expected class fails on its own.
CLSID ClassOf(IUnknown* obj) {
    IOleObject* ole = nullptr;
    CLSID clsid{};
    if (SUCCEEDED(obj->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) {
        EXPECT_EQ(ole->GetUserClassID(&clsid), S_OK);
        ole->Release();
    }
    return clsid;
}

// The name is not asked of the object but of its client site, as an ambient property. The two
// marker texts tell apart an object without IOleObject and one whose site is null.
std::string DisplayName(IUnknown* obj) {
    IOleObject* ole = nullptr;
    if (FAILED(obj->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) return "<no object>";
    IOleClientSite* site = nullptr;
    EXPECT_EQ(ole->GetClientSite(&site), S_OK);
    ole->Release();
    if (!site) return "<no site>";
    COleVariant adapter;
    EXPECT_EQ(Get(site, 0x7F008001, adapter), DISP_E_MEMBERNOTFOUND);  // no adapters
    std::string name = GetText(site, DISPID_AMBIENT_DISPLAYNAME);
    site->Release();
    return name;
}

// Gives the tests a sample file on disk and a project server made on the first Load. SetUp takes
// the live count before any object exists; TearDown releases the project and then expects the same
// count, so a reference forgotten anywhere in a test shows up here.
class Server : public ::testing::Test {
protected:
    void SetUp() override {
        m_live = GuiBuilderLiveObjects();
        // The literal is UTF-8 in this source, while the reader works on CP932 bytes, so the text
        // is converted before it is written.
        qvtest::WriteFile(m_dir.file("sample.hlv"), platform::text::FromUtf8(kSample));
    }
    void TearDown() override {
        // The project is let go before the count is compared, as it is itself a live object. The
        // pointer is null when creation was refused or Load was not called.
        if (m_project) m_project->Release();
        EXPECT_EQ(GuiBuilderLiveObjects(), m_live) << "references left";
    }
    HRESULT Load(const std::string& path) {
        // The server is created once and reused, so a second Load in the same test loads into the
        // same object. The result is the failure of creation or, past that, the result of the
        // load.
        if (!m_project) {
            HRESULT hr = CoCreateInstance(guibuilder::CLSID_HvnProject, nullptr, CLSCTX_ALL, IID_IPersistFile,
                                          reinterpret_cast<void**>(&m_project));
            if (FAILED(hr)) return hr;
        }
        return m_project->Load(platform::text::ToUtf16(path).c_str(), 0);
    }

    // Declared first, so OLE is initialized before the other members and uninitialized after they
    // are gone.
    Ole m_ole;
    qvtest::TempDir m_dir;
    IPersistFile* m_project = nullptr;
    long m_live = 0;
};

}  // namespace

TEST(HlvFile, RefusesWhatBreaksTheRules) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 0: empty project file"},
        {"; only a comment\n", "line 0: empty project file"},
        {"HLV 2\nPROJECT\nEND\n", "line 1: the file must start with HLV 1"},
        {"HLV 1\nPROJECT\n", "line 2: END missing at the end of the file"},
        {"HLV 1\nPROJECT\nEND\nEND\n", "line 4: text after the project"},
        {"HLV 1\nPROJECT\n BOGUS\nEND\n", "line 3: unknown line in PROJECT: BOGUS"},
        {"HLV 1\nPROJECT\n PROP 0x6000002 I4 1\nEND\n", "line 3: PROP: no such property of a project"},
        {"HLV 1\nPROJECT\n PROP 0x6000003 I4 x1\nEND\n", "line 3: PROP: bad number \"x1\""},
        {"HLV 1\nPROJECT\n PROP 0x6000006 BSTR \"open\nEND\n", "line 3: unclosed text"},
        {"HLV 1\nPROJECT\n MODULE M\n  FORM F 0 10\n  END\n END\nEND\n", "line 4: FORM: bad number \"0\""},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nCONTROL Knob K 0 0 1 1\nEND\nEND\nEND\nEND\n",
         "line 5: CONTROL: unknown class Knob"},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nCONTROL Timer T 0 0 1 1\nPROP 0x80011013 I4 "
         "1\nEND\nEND\nEND\nEND\n",
         "line 6: PROP: no such property of this control class"},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nCONTROL TextBox T 0 0 1 1\nPAGE P\nEND\nEND\nEND\nEND\n",
         "line 6: PAGE: the class has no pages"},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nCONTROL Tab T 0 0 1 1\nPAGE P\nCURRENT "
         "2\nEND\nEND\nEND\nEND\n",
         "line 8: CURRENT: no such page"},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nCUSTOM Custom4 C\nPARAM A 3 1\nEND\nEND\nEND\nEND\n",
         "line 6: PARAM: the class has no parameters"},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nFOREIGN {nope} P N 0 0 1 1\nEND\nEND\nEND\nEND\n",
         "line 5: FOREIGN: bad class id"},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nFONT\nPROP 1 BSTR x\nEND\nEND\nEND\nEND\n",
         "line 6: PROP: no such property of a font"},
        {"HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\nFONT\nPROP 2 CY 1.23456\nEND\nEND\nEND\nEND\n",
         "line 6: PROP: bad CY value \"1.23456\""},
    };
    for (const Case& c : cases) {
        // A new project for each case keeps what one broken text left behind out of the next.
        guibuilder::HlvProject project;
        std::string error;
        EXPECT_FALSE(guibuilder::ParseHlvText(c.text, project, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(HlvFile, NestingIsBounded) {
    std::string text = "HLV 1\nPROJECT\nMODULE M\nFORM F 9 9\n";
    for (int i = 0; i < 40; ++i) text += "CONTROL Frame F 0 0 1 1\n";
    for (int i = 0; i < 40; ++i) text += "END\n";
    text += "END\nEND\nEND\n";
    guibuilder::HlvProject project;
    std::string error;
    EXPECT_FALSE(guibuilder::ParseHlvText(text, project, &error));
    EXPECT_EQ(error, "line 37: objects nested too deep");
}

TEST(HlvFile, TextsKeepDoubleByteCharactersWhole) {
    guibuilder::HlvProject project;
    std::string error;
    ASSERT_TRUE(guibuilder::ParseHlvText(platform::text::FromUtf8(kSample), project, &error)) << error;
    const guibuilder::HlvForm& form = project.modules.at(0).forms.at(0);
    // "ソ" ends in 0x5C, which is no escape; the "\\" after it is one backslash.
    EXPECT_EQ(Cp932FromBstr(form.props.at(-518).bstrVal), sjis("受注ソ\\入力"));
    EXPECT_EQ(form.font.at(2).vt, VT_CY);
    // A CY is an integer counting ten-thousandths: 10.5 * 10000 = 105000.
    EXPECT_EQ(form.font.at(2).cyVal.int64, 105000);
    // Menus count as objects of the form, in file order: 0 MainMenu, 1 Popup, 2 Text1, 3 Tab1, 4
    // Grid, 5 Cal1, 6 Compute, 7 Hidden. The button on the tab is not among them, as it is a child
    // of Tab1. The tests below use the same indexes.
    ASSERT_EQ(form.objects.size(), 8u);
    EXPECT_EQ(form.objects[3].pages.size(), 2u);
    EXPECT_EQ(form.objects[3].children.at(0).name, "Ok");
}

TEST_F(Server, LoadFailsForMissingEmptyAndMalformedFiles) {
    EXPECT_EQ(Load(m_dir.file("absent.hlv")), STG_E_FILENOTFOUND);
    qvtest::WriteFile(m_dir.file("empty.hlv"), "");
    EXPECT_EQ(Load(m_dir.file("empty.hlv")), E_FAIL);
    qvtest::WriteFile(m_dir.file("bad.hlv"), "HLV 1\nPROJECT\n");
    EXPECT_EQ(Load(m_dir.file("bad.hlv")), E_FAIL);
    // Nothing is held after a failed load.
    IOleContainer* container = nullptr;
    // The failed loads left a project object behind, since creation had succeeded. It still offers
    // its interfaces but answers OLE_E_NOTRUNNING until a load works.
    ASSERT_EQ(m_project->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(&container)), S_OK);
    IEnumUnknown* e = nullptr;
    // 13 is the sum of the flags Children passes: embeddings 1, others 4 and only-user 8.
    EXPECT_EQ(container->EnumObjects(13, &e), OLE_E_NOTRUNNING);
    container->Release();
    COleVariant v;
    EXPECT_EQ(Get(m_project, 0x6000001, v), OLE_E_NOTRUNNING);

    // The last argument limits the failure to one call, so the first load below fails and the same
    // load then succeeds without any clearing.
    FaultInjection::Set("Halvern.Project", "Load", std::nullopt, Code(E_OUTOFMEMORY), 1);
    EXPECT_EQ(Load(m_dir.file("sample.hlv")), E_OUTOFMEMORY);
    EXPECT_EQ(Load(m_dir.file("sample.hlv")), S_OK);
    LPOLESTR file = nullptr;
    ASSERT_EQ(m_project->GetCurFile(&file), S_OK);
    EXPECT_EQ(platform::text::FromUtf16(file), m_dir.file("sample.hlv"));
    // The name returned by GetCurFile is allocated for the caller, who frees it with the task
    // allocator.
    CoTaskMemFree(file);
}

TEST_F(Server, CreationCanBeRefused) {
    // An empty member name makes the creation of the object fail rather than one of its calls.
    // Load then returns before it reaches the file, and the null pointer tells TearDown that there
    // is nothing to release.
    FaultInjection::Set("Halvern.Project", "", std::nullopt, ServerError{}, 1);
    EXPECT_EQ(Load(m_dir.file("sample.hlv")), E_FAIL);
    EXPECT_EQ(m_project, nullptr);
}

TEST_F(Server, ObjectModelAnswersByClass) {
    ASSERT_EQ(Load(m_dir.file("sample.hlv")), S_OK);
    EXPECT_EQ(ClassOf(m_project), guibuilder::CLSID_HvnProject);
    EXPECT_EQ(GetText(m_project, 0x6000001), sjis("山田"));
    COleVariant v;
    EXPECT_EQ(Get(m_project, 0x6000002, v), DISP_E_MEMBERNOTFOUND);

    auto modules = Children(m_project);
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(DisplayName(modules[0]), "MAIN");
    ASSERT_EQ(Get(modules[0], 0x6000017, v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);  // as the file gives it
    auto forms = Children(modules[0]);
    ASSERT_EQ(forms.size(), 1u);
    IUnknown* form = forms[0];
    EXPECT_EQ(ClassOf(form), guibuilder::CLSID_HvnForm);
    EXPECT_EQ(GetText(form, 0x80010000), "FORM1");
    EXPECT_EQ(GetText(form, 0x7000019), "");  // a default
    ASSERT_EQ(Get(form, DISPID_FONT, v), S_OK);
    ASSERT_EQ(v.vt, VT_DISPATCH);
    COleVariant size;
    ASSERT_EQ(Get(v.pdispVal, 2, size), S_OK);
    EXPECT_EQ(size.vt, VT_CY);
    EXPECT_EQ(size.cyVal.int64, 105000);

    // The menu bar names the form offers.
    IPerPropertyBrowsing* browsing = nullptr;
    ASSERT_EQ(form->QueryInterface(IID_IPerPropertyBrowsing, reinterpret_cast<void**>(&browsing)), S_OK);
    CALPOLESTR strings;
    CADWORD cookies;
    ASSERT_EQ(browsing->GetPredefinedStrings(0x7000004, &strings, &cookies), S_OK);
    // The form has two menus, but its MENUBARS line names MainMenu alone, so Popup is not offered.
    ASSERT_EQ(strings.cElems, 1u);
    EXPECT_EQ(std::u16string(strings.pElems[0]), u"MainMenu");
    // The caller owns both arrays and the strings in the first: the string is freed before the
    // array that points to it.
    CoTaskMemFree(strings.pElems[0]);
    CoTaskMemFree(strings.pElems);
    CoTaskMemFree(cookies.pElems);
    browsing->Release();

    auto objects = Children(form);
    ASSERT_EQ(objects.size(), 8u);
    // Menu chain: first item, its submenu, the next item.
    IUnknown* menu = objects[0];
    EXPECT_EQ(ClassOf(menu), guibuilder::CLSID_HvnMenu);
    COleVariant file, open, edit, none;
    // The same id leads one level down, from the menu to File and from File to Open; the other id
    // leads to the next item on the same level. The end of a chain is a success with a null
    // object, not an error, so a client has to test the pointer.
    ASSERT_EQ(Get(menu, 0x8000201, file), S_OK);
    EXPECT_EQ(GetText(file.pdispVal, 0x80011206), sjis("ファイル"));
    ASSERT_EQ(Get(file.pdispVal, 0x8000201, open), S_OK);
    EXPECT_EQ(GetText(open.pdispVal, 0x80010000), "Open");
    ASSERT_EQ(Get(open.pdispVal, 0x80012201, none), S_OK);
    EXPECT_EQ(none.vt, VT_DISPATCH);
    EXPECT_EQ(none.pdispVal, nullptr);
    ASSERT_EQ(Get(file.pdispVal, 0x80012201, edit), S_OK);
    EXPECT_EQ(GetText(edit.pdispVal, 0x80010000), "Edit");

    // A text box: name, tab number, caption, value object; nothing else.
    IUnknown* text = objects[2];
    EXPECT_EQ(DisplayName(text), "Text1");
    ASSERT_EQ(Get(text, 0x80011013, v), S_OK);
    EXPECT_EQ(v.lVal, 3);
    EXPECT_EQ(Get(text, 0x8000004, v), DISP_E_MEMBERNOTFOUND);
    ASSERT_EQ(Get(text, 0x6000004, v), S_OK);
    EXPECT_EQ(GetText(v.pdispVal, 0x20005), "ZZZ9");
    IProvideClassInfo* info = nullptr;
    ASSERT_EQ(text->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&info)), S_OK);
    ITypeInfo* type = nullptr;
    ASSERT_EQ(info->GetClassInfo(&type), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(type->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FCONTROL);
    EXPECT_EQ(attr->guid, guibuilder::FindClass("TextBox")->clsid);
    // The attributes belong to the type information and must be handed back to it before it is
    // released.
    type->ReleaseTypeAttr(attr);
    type->Release();
    info->Release();

    // A table: column 0 and item columns, item value objects; indexes checked.
    IUnknown* table = objects[4];
    COleVariant column, item;
    // The second index picks the column: 0 is the COLUMN heading and items follow from 1, so with
    // one item 2 is out of range. The item property below has no entry 0 and counts from 1.
    ASSERT_EQ(Get(table, 0x7000014, column, {0, 0}), S_OK);
    EXPECT_EQ(GetText(column.pdispVal, 0x7000301), "No.");
    ASSERT_EQ(Get(table, 0x7000014, column, {0, 1}), S_OK);
    EXPECT_EQ(GetText(column.pdispVal, 0x7000301), "Name");
    EXPECT_EQ(Get(table, 0x7000014, column, {0, 2}), DISP_E_BADINDEX);
    ASSERT_EQ(Get(table, 0x7000012, item, {1}), S_OK);
    ASSERT_EQ(Get(item.pdispVal, 0x7000109, v), S_OK);
    COleVariant textType;
    ASSERT_EQ(Get(v.pdispVal, 2, textType), S_OK);
    EXPECT_EQ(textType.iVal, 2);
    EXPECT_EQ(Get(table, 0x7000012, item, {0}), DISP_E_BADINDEX);

    // A foreign control: its own class, ProgID, type name and status.
    IUnknown* foreign = objects[5];
    CLSID fclsid = ClassOf(foreign);
    std::string progId;
    // The class the object reports is looked up in the registry, which has to know the ProgID that
    // the project file gave for it.
    ASSERT_EQ(ProgIDFromCLSID(fclsid, &progId), S_OK);
    EXPECT_EQ(progId, "Other.Calendar");
    IOleObject* ole = nullptr;
    ASSERT_EQ(foreign->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
    DWORD misc = 0;
    EXPECT_EQ(ole->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
    EXPECT_EQ(misc, 0x400u);
    ole->Release();
    IDispatch* fdisp = nullptr;
    ASSERT_EQ(foreign->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&fdisp)), S_OK);
    ASSERT_EQ(fdisp->GetTypeInfo(0, 0, &type), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(type->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Cp932FromBstr(name), "Calendar Control");
    SysFreeString(name);
    type->Release();
    fdisp->Release();
    ASSERT_EQ(Get(foreign, 0x80011013, v), S_OK);
    EXPECT_EQ(v.lVal, 0);

    // Custom member parameters by number from 0.
    IUnknown* custom = objects[6];
    ASSERT_EQ(Get(custom, 0x5000005, v), S_OK);
    EXPECT_EQ(v.lVal, 2);
    EXPECT_EQ(GetText(custom, 0x4000002), "computes");
    COleVariant param;
    ASSERT_EQ(Get(custom, 0x5000006, param, {1}), S_OK);
    EXPECT_EQ(Cp932FromBstr(param.bstrVal), "B");
    ASSERT_EQ(Get(custom, 0x5000008, param, {1}), S_OK);
    EXPECT_EQ(param.vt, VT_I2);
    // Two parameters have numbers 0 and 1. An index past them and a call without an index are told
    // apart by different codes.
    EXPECT_EQ(Get(custom, 0x5000006, param, {2}), DISP_E_BADINDEX);
    EXPECT_EQ(Get(custom, 0x5000006, param), DISP_E_BADPARAMCOUNT);

    // Objects without class information: the excluded object and the menus.
    IProvideClassInfo* none2 = nullptr;
    EXPECT_EQ(objects[7]->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&none2)),
              E_NOINTERFACE);
    EXPECT_EQ(menu->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&none2)), E_NOINTERFACE);

    // Variants filled with objects hold references of their own and give them up here, before the
    // objects and their containers are released.
    v.Clear();
    file.Clear();
    open.Clear();
    edit.Clear();
    column.Clear();
    item.Clear();
    ReleaseAll(objects);
    ReleaseAll(forms);
    ReleaseAll(modules);
}

namespace {

// The picture of a data object, checked to be a whole metafile.
size_t PictureSize(IDataObject* data, CLIPFORMAT format) {
    FORMATETC fe{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    EXPECT_EQ(data->QueryGetData(&fe), S_OK);
    STGMEDIUM medium{};
    EXPECT_EQ(data->GetData(&fe, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
    // With no buffer the call returns the number of bytes the metafile needs. It is asked before
    // the medium is released, which destroys the metafile.
    size_t size = platform::gdi::GetEnhMetaFileBits(medium.hEnhMetaFile, 0, nullptr);
    ReleaseStgMedium(&medium);
    return size;
}

}  // namespace

TEST_F(Server, FormAndTabPagePictures) {
    ASSERT_EQ(Load(m_dir.file("sample.hlv")), S_OK);
    auto modules = Children(m_project);
    auto forms = Children(modules[0]);
    IOleObject* ole = nullptr;
    ASSERT_EQ(forms[0]->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
    IDataObject* data = nullptr;
    ASSERT_EQ(ole->GetClipboardData(0, &data), S_OK);
    ole->Release();
    EXPECT_GT(PictureSize(data, CF_ENHMETAFILE), 200u);
    FORMATETC wrong{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    EXPECT_EQ(data->QueryGetData(&wrong), DV_E_FORMATETC);
    FaultInjection::Set("Halvern.Data", "GetData", std::nullopt, Code(E_OUTOFMEMORY), 1);
    STGMEDIUM medium{};
    FORMATETC fe{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    EXPECT_EQ(data->GetData(&fe, &medium), E_OUTOFMEMORY);
    data->Release();

    // The tab's site renders the current page; the page put selects another.
    auto objects = Children(forms[0]);
    IUnknown* tab = objects[3];
    ASSERT_EQ(tab->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
    IOleClientSite* site = nullptr;
    ASSERT_EQ(ole->GetClientSite(&site), S_OK);
    ole->Release();
    ASSERT_EQ(site->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
    site->Release();
    CLIPFORMAT image = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Halvern Object Image"));
    EXPECT_GT(PictureSize(data, image), 200u);
    COleVariant page;
    ASSERT_EQ(Get(tab, 0x800000B, page), S_OK);
    EXPECT_EQ(page.lVal, 2);
    IDispatch* disp = nullptr;
    ASSERT_EQ(tab->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)), S_OK);
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = 1;
    // A property put passes its value as a named argument with this reserved id, so both the
    // argument count and the named count are 1.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&arg, &named, 1, 1};
    EXPECT_EQ(disp->Invoke(0x800000B, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
              S_OK);
    // The parameters point at arg, so changing it is enough for the second call. The tab has two
    // pages; 3 is refused, and the read below shows that the page stays at 1.
    arg.lVal = 3;
    EXPECT_EQ(disp->Invoke(0x800000B, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
              DISP_E_BADINDEX);
    disp->Release();
    ASSERT_EQ(Get(tab, 0x800000B, page), S_OK);
    EXPECT_EQ(page.lVal, 1);
    // The data object was fetched before the page changed and still delivers a picture afterwards.
    EXPECT_GT(PictureSize(data, image), 200u);
    data->Release();

    // Other controls' sites have no picture.
    ASSERT_EQ(objects[2]->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
    ASSERT_EQ(ole->GetClientSite(&site), S_OK);
    ole->Release();
    EXPECT_EQ(site->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), E_NOINTERFACE);
    site->Release();
    ReleaseAll(objects);
    ReleaseAll(forms);
    ReleaseAll(modules);
}

TEST_F(Server, InjectedMemberFailures) {
    ASSERT_EQ(Load(m_dir.file("sample.hlv")), S_OK);
    auto modules = Children(m_project);
    FaultInjection::Set("Halvern.Site", DISPID_AMBIENT_DISPLAYNAME, MemberKind::Get, ServerError{}, 1);
    IOleObject* ole = nullptr;
    ASSERT_EQ(modules[0]->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)), S_OK);
    IOleClientSite* site = nullptr;
    ASSERT_EQ(ole->GetClientSite(&site), S_OK);
    COleVariant v;
    EXPECT_EQ(Get(site, DISPID_AMBIENT_DISPLAYNAME, v), DISP_E_EXCEPTION);
    site->Release();
    // One refusal is ordered, so the first call fails and the second answers normally.
    FaultInjection::Set("Halvern.Module", "GetUserClassID", std::nullopt, Code(E_UNEXPECTED), 1);
    CLSID clsid;
    EXPECT_EQ(ole->GetUserClassID(&clsid), E_UNEXPECTED);
    EXPECT_EQ(ole->GetUserClassID(&clsid), S_OK);
    ole->Release();
    FaultInjection::Set("Halvern.Module", "EnumObjects", std::nullopt, Code(E_FAIL), 1);
    IOleContainer* container = nullptr;
    ASSERT_EQ(modules[0]->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(&container)), S_OK);
    IEnumUnknown* e = nullptr;
    EXPECT_EQ(container->EnumObjects(13, &e), E_FAIL);
    container->Release();
    auto forms = Children(modules[0]);
    auto objects = Children(forms[0]);
    // Without a count the failure stays in force until it is cleared. It is bound to one property,
    // so the name of the same text box can still be read.
    FaultInjection::Set("Halvern.TextBox", 0x80011013, MemberKind::Get, Code(E_FAIL));
    EXPECT_EQ(Get(objects[2], 0x80011013, v), E_FAIL);
    EXPECT_EQ(Get(objects[2], 0x80010000, v), S_OK);
    // A foreign control is addressed by the ProgID from the project file, not by a name of the
    // builder.
    FaultInjection::Set("Other.Calendar", 0x80011013, MemberKind::Get, Code(E_FAIL));
    EXPECT_EQ(Get(objects[5], 0x80011013, v), E_FAIL);
    ReleaseAll(objects);
    ReleaseAll(forms);
    ReleaseAll(modules);
}
