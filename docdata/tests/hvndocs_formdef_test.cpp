// The GUI-COBOL form definition document and its elements: the fill from
// the project reader's objects, the archive form and the written tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "docdata/hvndocs/CQVXSpcDocHvnFormDef.h"
#include "docdata/hvndocs/CQVXSpcHvnDocData.h"
#include "docdata/tests/formdocs_support.h"
#include "docdata/tests/hvndocs_support.h"
#include "docdata/tests/support_docdata.h"
#include "platform/except/exceptions.h"
#include "platform/testing/qvtest.h"
#include "request/CQVXOOpOutDocInfForm.h"

using doctest::J;
using namespace hvndoctest;

namespace {

// A class id made up for the tests that belongs to none of the known controls.
const platform::com::CLSID kUnknownClass = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

std::vector<std::string> Names(const CQVXSpcDocHvnFormDef& doc) {
    std::vector<std::string> names;
    for (const auto& c : doc.GetControls()) names.push_back(c->GetControlName());
    return names;
}

// A form with controls in tab order 3, 1, 0, a child with 2 and two with 4.
void AddOrderedControls(Project& p) {
    // List 2 of the form holds its controls. They are added out of order on purpose, and CHILD2
    // sits in the list of its frame, so the test shows that nested controls are sorted together
    // with the outer ones.
    CQVXHvnListCommon* list = List(&p.form, 2);
    AddControl(list, &p.form, "C3", 3, CLSID_HvnCommandButton);
    CQVXHvnControlDef* frame = AddControl(list, &p.form, "B1", 1, CLSID_HvnFrame);
    AddControl(&frame->m_HvnListCommon, frame, "CHILD2", 2, CLSID_HvnTextBox);
    AddControl(list, &p.form, "A0", 0, CLSID_HvnStaticText);
    AddControl(list, &p.form, "D4a", 4, CLSID_HvnCheckBox);
    AddControl(list, &p.form, "D4b", 4, CLSID_HvnCheckBox);
}

}  // namespace

TEST(HvnFormDef, ControlsInTabOrderWithEqualNumbersAllKept) {
    Project p;
    AddOrderedControls(p);
    CQVXSpcDocHvnFormDef doc;
    doc.SetDocumentNum(1010010);
    doc.SetHvnFormDef(&p.project, &p.module, &p.form);
    // The form itself comes first with tab number -1. The others follow by number across all
    // levels, so CHILD2 stands between B1 and C3. Equal numbers keep the order in which they were
    // added, and a control with number 0 goes to the end instead of the front.
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"ENTRY", "B1", "CHILD2", "C3", "D4a", "D4b", "A0"}));
    EXPECT_EQ(doc.GetControls()[0]->GetControlTabNumber(), -1);
    EXPECT_EQ(doc.GetControls()[0]->GetControlType(), 30);
    EXPECT_EQ(doc.GetControls()[0]->GetControlCaptCount(), 1);
    EXPECT_EQ(doc.GetMainProgram(), "ORDER");
    EXPECT_EQ(doc.GetTargetName(), "ENTRY");
    // Stored and reloaded, the order and every control stay.
    auto fresh = doctest::RoundTrip(doc);
    EXPECT_EQ(Names(*fresh), Names(doc));
}

// The parent path joins the names of the containers from the outside in with an exclamation mark,
// as in TAB!FRAME. The form is not part of it, so a control directly on the form has an empty
// path. A class id that is not known gives type 32.
TEST(HvnFormDef, ParentPathsAndControlTypes) {
    Project p;
    CQVXHvnListCommon* list = List(&p.form, 2);
    CQVXHvnControlDef* tab = AddControl(list, &p.form, "TAB", 1, CLSID_HvnTab);
    CQVXHvnControlDef* frame = AddControl(&tab->m_HvnListCommon, tab, "FRAME", 2, CLSID_HvnFrame);
    AddControl(&frame->m_HvnListCommon, frame, "TEXT", 3, CLSID_HvnTextBox);
    AddControl(list, &p.form, "OCX", 4, kUnknownClass);
    CQVXSpcDocHvnFormDef doc;
    doc.SetHvnFormDef(&p.project, &p.module, &p.form);
    const auto& c = doc.GetControls();
    ASSERT_EQ(c.size(), 5u);
    const struct {
        const char* name;
        const char* parent;
        int type;
    } expected[] = {
        {"ENTRY", "", 30}, {"TAB", "", 14}, {"FRAME", "TAB", 31}, {"TEXT", "TAB!FRAME", 9}, {"OCX", "", 32}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(c[i]->GetControlName(), expected[i].name);
        EXPECT_EQ(c[i]->GetControlParent(), expected[i].parent) << expected[i].name;
        EXPECT_EQ(c[i]->GetControlType(), expected[i].type) << expected[i].name;
    }
}

TEST(HvnFormDef, CaptionEntriesKeepWhatTheirKindNeeds) {
    Project p;
    CQVXHvnControlDef* text = AddControl(List(&p.form, 2), &p.form, "TEXT", 1, CLSID_HvnTextBox);
    CQVXHvnControlCaptionDef* pic = AddCaption(text, "amount", 1);
    pic->SetPicture("ZZ9");
    pic->SetCoin('$');
    pic->SetPoint(1);
    // A date type on an entry of kind 1 is dropped and reads back as 0, while picture, currency
    // sign and point are kept.
    pic->SetDateType(5);
    CQVXHvnControlCaptionDef* custom = AddCaption(text, "custom", 1);
    // With the custom flag set, the entry keeps its program id and note, but its picture reads
    // back empty although one was set.
    custom->SetCustomFlg(1);
    custom->SetPicture("X(3)");
    custom->SetProgID("My.Control");
    custom->SetNote("note");
    CQVXHvnControlCaptionDef* date = AddCaption(text, "date", 2);
    date->SetDateType(3);
    date->SetCurrentDate(1);
    // An entry of kind 2 keeps the date type and the current-date flag. The picture set here has
    // to disappear.
    date->SetPicture("ignored");
    CQVXSpcDocHvnFormDef doc;
    doc.SetHvnFormDef(&p.project, &p.module, &p.form);
    auto fresh = doctest::RoundTrip(doc);
    // Control 0 is the form itself, so the text box is control 1.
    const CQVXSpcDocHvnControl& c = *fresh->GetControls()[1];
    ASSERT_EQ(c.GetControlCaptCount(), 3);
    std::string caption;
    // A start value other than the expected 1 shows that the call really fills it in.
    unsigned int type = 9;
    c.GetControlCaptInfo(1, &caption, &type);
    EXPECT_EQ(caption, "amount");
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(c.GetControlPicture(1), "ZZ9");
    EXPECT_EQ(c.GetControlCoin(1), "$");
    EXPECT_EQ(c.GetControlPoint(1), 1);
    EXPECT_EQ(c.GetControlDateType(1), 0);
    EXPECT_EQ(c.GetControlPicture(2), "");
    EXPECT_EQ(c.GetControlProgID(2), "My.Control");
    EXPECT_EQ(c.GetControlDesc(2), "note");
    EXPECT_EQ(c.GetControlPicture(3), "");
    EXPECT_EQ(c.GetControlDateType(3), 3);
    EXPECT_EQ(c.GetControlCurrentDate(3), 1);
    // Caption entries are counted from 1. With three entries, 0 and 4 are the nearest numbers on
    // either side and both throw.
    EXPECT_THROW(c.GetControlPicture(0), platform::InvalidArgException);
    EXPECT_THROW(c.GetControlPicture(4), platform::InvalidArgException);
}

TEST(HvnFormDef, VersionsOfBothLevels) {
    Project p;
    CQVXSpcDocHvnFormDef doc;
    doc.SetHvnFormDef(&p.project, &p.module, &p.form);
    std::string bytes = doctest::Store(doc);
    EXPECT_EQ(bytes.substr(0, 4), doctest::Dword(4020));
    CQVXSpcHvnDocData base;
    // Only the common part of the document is copied into a plain base object. The size of its
    // stored form is then the offset at which the document's own level starts, and with it the
    // second version number.
    static_cast<CQVXDocData&>(base) = doc;
    const size_t own = doctest::Store(base).size();
    EXPECT_EQ(bytes.substr(own, 4), doctest::Dword(4020));
    // The base level also takes version 1; the document's level only 4020.
    std::string v1 = bytes;
    v1.replace(0, 4, doctest::Dword(1));
    // -1 is the result for an archive that loads without a failure.
    EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocHvnFormDef>(v1), -1);
    std::string bad = bytes;
    bad.replace(0, 4, doctest::Dword(4019));
    EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocHvnFormDef>(bad), platform::ArchiveException::badSchema);
    bad = bytes;
    bad.replace(own, 4, doctest::Dword(1));
    EXPECT_EQ(doctest::LoadFailure<CQVXSpcDocHvnFormDef>(bad), platform::ArchiveException::badSchema);
}

TEST(HvnFormDef, ColourAndTypeTexts) {
    using D = CQVXSpcDocHvnFormDef;
    // The high bit marks a system colour and the rest is its index, here 5. An index without a
    // name, such as 0x19 below, still gives the text, with empty brackets.
    EXPECT_EQ(D::ColorText(0x80000005), J("システム色(ウィンドウの背景)"));
    // Red is the lowest byte of the value, so 0x123456 is written as 56,34,12, in hex. For the
    // same reason 0x0000FF is red in the next check.
    EXPECT_EQ(D::ColorText(0x123456), J("ユーザ定義色(56,34,12)"));
    EXPECT_EQ(D::ColorText(0x0000FF), J("標準色(赤)"));
    EXPECT_EQ(D::ColorText(0x80000019), J("システム色()"));
    // The text starts out filled so that the second call shows that a type without a name clears
    // it and does not leave the previous one.
    std::string vt = "x";
    D::SetVarType(8, vt);
    EXPECT_EQ(vt, "VT_BSTR");
    D::SetVarType(9, vt);
    EXPECT_EQ(vt, "");
}

namespace {

// A full form: style, colours, scripts, menus, custom members and a picture.
void FillForm(Project& p) {
    p.form.SetFormEMFName("/img/ENTRY.emf");
    p.form.m_HvnStyleDef.SetBorderStyle(2);
    p.form.m_HvnStyleDef.SetAppearance(1);
    p.form.m_HvnStyleDef.SetTitleBar(0);
    p.form.m_HvnStyleDef.SetMinButton(1);
    p.form.m_HvnStatusBarDef.SetStatusBar(1);
    p.form.m_HvnStatusBarDef.SetStatusText("ready");
    p.form.m_HvnColorDef.SetBackColor(0x80000005);
    p.form.m_HvnColorDef.SetForeColor(0x123456);
    p.form.m_HvnFontDef.SetCharSet(128);
    AddEvent(&p.form, "Load");
    auto* s1 = new CQVXHvnCommonScriptDef;
    s1->SetCommonScriptName("INIT");
    // The number picks the list of the form: 0 and 1 for the two sorts of script, 2 for controls,
    // 3 for menus and 5 for custom members. The objects are handed over by pointer and are not
    // deleted here.
    List(&p.form, 0)->SetAt("INIT", s1);
    auto* s2 = new CQVXHvnCommonScriptDef;
    s2->SetCommonScriptName("PBPART");
    s2->SetPBFlg(1);
    List(&p.form, 1)->SetAt("PBPART", s2);
    auto* bar = new CQVXHvnMenuDef;
    bar->SetMenuName("FILE");
    bar->SetCaption("File");
    bar->SetMenuIndentNum(1);
    auto* item = new CQVXHvnMenuDef;
    item->SetMenuName("OPEN");
    item->SetCaption("Open");
    item->SetMenuIndentNum(3);
    item->SetPopup(1);
    AddEvent(item, "Click");
    AddEvent(item, "Select");
    // The item is placed inside the menu FILE and not in the form's list, so the output has to go
    // down one level to reach it and its two events.
    bar->SetAt("OPEN", item);
    List(&p.form, 3)->SetAt("FILE", bar);
    // The control is named TAB but is of the table class. It gets two pictures and one caption of
    // each kind from 0 to 2, with a picture text for kind 1 and a date type for kind 2.
    CQVXHvnControlDef* tab = AddControl(List(&p.form, 2), &p.form, "TAB", 1, CLSID_HvnTable);
    tab->SetHvnEMFList(new std::list<std::string>{"/img/p1.emf", "/img/p2.emf"});
    AddCaption(tab, "head", 0);
    AddCaption(tab, "col1", 1)->SetPicture("9(3)");
    AddCaption(tab, "col2", 2)->SetDateType(9);
    AddEvent(tab, "Click");
    auto* method = new CQVXHvnCustomDef;
    method->SetCustomName("Calc");
    method->SetVarType(3);
    method->SetDetails("adds");
    auto* parm = new CQVXHvnCustomParamDef;
    parm->SetParamName("A");
    parm->SetVarType(0x102);
    parm->SetParamType(3);
    method->m_lstParam.push_back(parm);
    List(&p.form, 5)->SetAt("Calc", method);
}

}  // namespace

// The transcript against its golden file (QV_UPDATE_GOLDEN rewrites it).
void ExpectGolden(const std::string& transcript, const std::string& name) {
    const std::string golden = qvtest::SourceDir() + "/docdata/tests/hvndocs_golden/" + name + ".txt";
    // With the variable set, the file in the source tree is replaced and nothing is compared, so
    // such a run cannot fail here. The new files have to be read through before they are kept.
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        qvtest::WriteFile(golden, transcript);
        return;
    }
    EXPECT_EQ(transcript, qvtest::ReadFile(golden)) << name;
}

TEST(HvnFormDef, WrittenTables) {
    // The three cases write the same form with other settings, so a difference between the golden
    // files comes from the request or from the title bar.
    const struct {
        const char* golden;
        int comProcedure, hvnOrZent, allControl, titleBar;
    } cases[] = {
        {"listed_by_events", 1, 0, 0, 0},
        {"every_script_and_control", 1, 1, 1, 1},
        {"no_scripts", 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        Project p;
        FillForm(p);
        p.form.m_HvnStyleDef.SetTitleBar(c.titleBar);
        // This button has no event, unlike TAB, so the form holds both sorts of control when the
        // setting for all controls is switched. Its tab number 0 also places it after TAB.
        AddControl(List(&p.form, 2), &p.form, "SILENT", 0, CLSID_HvnCommandButton);
        CQVXSpcDocHvnFormDef doc;
        doc.SetDocumentNum(1010010);
        doc.SetHvnFormDef(&p.project, &p.module, &p.form);
        auto fresh = doctest::RoundTrip(doc);
        doctest::TestRequest request;
        CQVXOOpOutDocInfForm setting;
        setting.SetOutComProcedure(c.comProcedure);
        setting.SetOutHvnOrZent(c.hvnOrZent);
        setting.SetOutAllControl(c.allControl);
        // The setting is stored under the same number that the document was given above.
        request.SetDocument(1010010, setting, {});
        formdocstest::Written w = formdocstest::Write(*fresh, request);
        EXPECT_EQ(w.result, 1) << c.golden;
        ExpectGolden(w.transcript, c.golden);
    }
}

// A bare form still succeeds: it leaves out the picture and the strings but writes its fixed
// tables.
TEST(HvnFormDef, NoPictureNoLayoutAndFailuresStopTheOutput) {
    Project p;
    CQVXSpcDocHvnFormDef doc;
    doc.SetHvnFormDef(&p.project, &p.module, &p.form);
    doctest::TestRequest request;
    formdocstest::Written w = formdocstest::Write(doc, request);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.transcript.find("WriteImage"), std::string::npos);
    EXPECT_EQ(w.transcript.find("WriteString"), std::string::npos);
    // The OLE row is there even without an OLE object.
    EXPECT_NE(w.transcript.find("WriteTable(76)"), std::string::npos);
    // Each of the first three table calls is made to fail in turn, and every time the output has
    // to report 0. This also shows that a bare form makes at least three such calls.
    for (int occurrence : {1, 2, 3}) {
        formdocstest::Written failed = formdocstest::Write(doc, request, "WriteTable", occurrence);
        EXPECT_EQ(failed.result, 0) << occurrence;
    }
}
