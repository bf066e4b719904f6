// The procedure script reader: markers, attributes, programs of the common
// section, and the byte positions recorded for each script.
#include <gtest/gtest.h>

#include <filesystem>

#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "guiproj/CQVXHvnPrc.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;

namespace {

// Lines of a procedure file and the position where each starts.
struct PrcText {
    std::string text;
    std::vector<long> starts;
    // The start is taken before the line is appended, so it is the offset of the line's first
    // byte. After Add("ab") and Add("c") the starts are 0 and 4, because the two bytes of "\r\n"
    // count too.
    void Add(const std::string& line, const char* end = "\r\n") {
        starts.push_back(static_cast<long>(text.size()));
        text += line + end;
    }
    // The index is the number written beside the Add calls in the tests. A number past the last
    // line throws instead of giving a wrong position.
    long At(size_t line) const { return starts.at(line); }
};

// A project at folder/APP.hlv with module M, form F on it, the controls
// Text1 and Frame1 (with Button1), the menu Main with File, and the custom
// members Calc and Other of list 5.
class PrcForm {
public:
    // Builds the tree in memory and writes nothing to disk. Lists 0 and 1 stay unset here, so
    // whatever a test finds in them was put there by ExtractHvnPRCInfo.
    PrcForm(const std::string& folder, const std::string& module = "M", int buildMode = 0) {
        project.SetHLVName((folder + "/APP.hlv").c_str());
        project.SetBuildMode(buildMode);
        auto* m = new CQVXHvnModuleDef;
        m->SetModName(module.c_str());
        // The link goes to the direct parent: the module gets the project, the form below gets the
        // module. The form itself is given just a name and this link, so the folder and the build
        // mode are reached through it.
        m->SetlpHLVDefClass(&project);
        project.SetAt(module.c_str(), m);
        form = new CQVXHvnFormDef;
        form->SetFormName("F");
        form->SetlpHLVDefClass(m);
        m->SetAt("F", form);
        auto* controls = new CQVXHvnListCommon;
        text1 = new CQVXHvnControlDef;
        text1->SetControlName("Text1");
        controls->SetAt("Text1", text1);
        // The frame and its button get no control name of their own. They are found by the names
        // they are filed under, which is enough for the path "Frame1!Button1".
        auto* frame = new CQVXHvnControlDef;
        button1 = new CQVXHvnControlDef;
        frame->SetAt("Button1", button1);
        controls->SetAt("Frame1", frame);
        form->SetHvnListCommon(2, controls);
        auto* menus = new CQVXHvnListCommon;
        auto* bar = new CQVXHvnMenuDef;
        file = new CQVXHvnMenuDef;
        bar->SetAt("File", file);
        menus->SetAt("Main", bar);
        form->SetHvnListCommon(3, menus);
        auto* customs = new CQVXHvnListCommon;
        for (const char* name : {"Calc", "Other"}) {
            auto* c = new CQVXHvnCustomDef;
            c->SetCustomName(name);
            customs->SetAt(name, c);
        }
        calc = dynamic_cast<CQVXHvnCustomDef*>(customs->ListSearchHvnCommon("Calc"));
        form->SetHvnListCommon(5, customs);
        // The module name goes in unchanged: module M gives folder/M/Debug/F.prc for mode 0 and
        // folder/M/Release/F.prc for mode 1. The tests with the modules "A/B" and ".." therefore
        // write their files by hand and don't use this path.
        path = folder + "/" + module + (buildMode ? "/Release/" : "/Debug/") + "F.prc";
    }
    // The folders are made here and not in the constructor, so a test can leave this call out to
    // read a project without a file.
    void Write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        qvtest::WriteFile(path, text);
    }
    // Null can mean that the list was not created, that the name is not filed, or that the object
    // is of another class. Tests that need to tell these apart look at GetHvnListCommon itself.
    CQVXHvnCommonScriptDef* Script(int list, const char* name) {
        CQVXHvnListCommon* l = form->GetHvnListCommon(list);
        return l ? dynamic_cast<CQVXHvnCommonScriptDef*>(l->ListSearchHvnCommon(name)) : nullptr;
    }

    // Held by value and the owner of the tree: its end deletes the module, the form and what is
    // filed below them. The pointers that follow are borrowed, so don't delete them or keep them
    // longer than this object.
    CQVXHvnHLVDef project;
    CQVXHvnFormDef* form;
    CQVXHvnControlDef* text1;
    CQVXHvnControlDef* button1;
    CQVXHvnMenuDef* file;
    CQVXHvnCustomDef* calc;
    std::string path;
};

}  // namespace

TEST(HvnPrc, AttributesKeysAndValues) {
    // A comma or ">" closes an attribute, and text after the ">" is ignored. Blanks go even inside
    // quotes, so "A B" becomes "AB". Two leading commas give two empty attributes, while a lone
    // ">" gives none.
    struct Split {
        const char* text;
        std::vector<std::string> attributes;
    } splits[] = {
        {R"( NAME="A", FROM="AA">)", {R"(NAME="A")", R"(FROM="AA")"}},
        {R"(CONTROL="A B" , EVENT="Click">rest, X="1">)", {R"(CONTROL="AB")", R"(EVENT="Click")"}},
        {R"(,, X="1">)", {"", "", R"(X="1")"}},
        {R"(X="1", Y="2")", {R"(X="1")"}},  // the open one without ">" is dropped
        {">", {}},
    };
    std::list<std::string> attributes;
    // The reader fills the list it was handed. One list serves the whole table, so the rows also
    // show that a call drops earlier results: the last row must come out empty after the row
    // before it left X="1".
    CQVXHvnPrc prc(&attributes);
    for (const Split& s : splits) {
        prc.SplitAttributes(s.text);
        EXPECT_EQ(std::vector<std::string>(attributes.begin(), attributes.end()), s.attributes) << s.text;
    }
    // Key and value are filled even when the answer is false: an unclosed NAME="open still gives
    // "open". The value ends at the second quote, so A=""B" is accepted with an empty value.
    struct KeyValue {
        const char* attribute;
        bool ok;
        const char* key;
        const char* value;
    } pairs[] = {
        {R"(NAME="Init")", true, "NAME", "Init"}, {R"(NAME = " A B ")", true, "NAME", "AB"},
        {R"(NAME="open)", false, "NAME", "open"}, {"NAME", false, "NAME", ""},
        {R"(TYPE=ETC")", false, "TYPE", "ETC"},   {R"(A=""B")", true, "A", ""},
    };
    for (const KeyValue& p : pairs) {
        std::string key, value;
        EXPECT_EQ(CQVXHvnPrc::SplitKeyValue(p.attribute, key, value), p.ok) << p.attribute;
        EXPECT_EQ(key, p.key) << p.attribute;
        EXPECT_EQ(value, p.value) << p.attribute;
    }
}

TEST(HvnPrc, ProgramLines) {
    EXPECT_TRUE(CQVXHvnPrc::IsIdentificationDivision(" IDENTIFICATION DIVISION.\r\n"));
    // The two words are compared by their beginnings, so a longer word passes, and a tab separates
    // them as well as a blank does.
    EXPECT_TRUE(CQVXHvnPrc::IsIdentificationDivision("IDENTIFICATIONS\tDIVISIONS"));
    // A further word after the division rejects the line, and so do small letters in the next
    // case.
    EXPECT_FALSE(CQVXHvnPrc::IsIdentificationDivision("IDENTIFICATION DIVISION. X"));
    EXPECT_FALSE(CQVXHvnPrc::IsIdentificationDivision("identification division."));
    EXPECT_TRUE(CQVXHvnPrc::IsEndProgram(" END PROGRAM P1.\r\n", "P1"));
    EXPECT_FALSE(CQVXHvnPrc::IsEndProgram(" END PROGRAM P2.", "P1"));
    EXPECT_TRUE(CQVXHvnPrc::IsEndProgram(" END PROGRAM P12.", "P1"));  // over the name's length
    // An empty name stands for a program whose PROGRAM-ID has not been read, and then another name
    // may end it. Some name must still follow: the bare "END PROGRAM." below is refused.
    EXPECT_TRUE(CQVXHvnPrc::IsEndProgram(" END PROGRAM ANY.", ""));
    EXPECT_FALSE(CQVXHvnPrc::IsEndProgram(" END PROGRAM.", ""));
}

// For these blocks the start is the line after the opening marker and the end is the line of the
// closing marker, so the two enclose just the body.
TEST(HvnPrc, BlocksAndTheirPositions) {
    qvtest::TempDir dir;
    PrcForm f(dir.str());
    PrcText t;
    t.Add("      * " + platform::text::sjis("手続き"));  // 0
    t.Add(
        R"(      *<SCRIPT DIVISION, CONTROL="Text 1", EVENT="Change", HAL-NAME="T-CHG", TYPE="ETC">)");  // 1
    t.Add("           MOVE 1 TO X.");                                                                    // 2
    t.Add("      *</SCRIPT>");                                                                           // 3
    // TYPE="FORM" sends the event to the form itself. CONTROL is not looked up in this case, only
    // stored, as the check for "anything" shows.
    t.Add(
        R"(      *<SCRIPT DIVISION, CONTROL="anything", EVENT="Load", HAL-NAME="F-LOAD", TYPE="FORM">)");  // 4
    t.Add("      *</SCRIPT>");                                                                  // 5
    // ETC looks the path up among the controls of list 2, while MENU below looks it up among the
    // menus of list 3.
    t.Add(R"(      *<SCRIPT DIVISION, CONTROL="Frame1!Button1", EVENT="Click", TYPE="ETC">)");  // 6
    t.Add("      *</SCRIPT>");                                                                  // 7
    t.Add(R"(      *<SCRIPT DIVISION, CONTROL="Main!File", EVENT="Click", TYPE="MENU">)");      // 8
    t.Add("      *</SCRIPT>");                                                                  // 9
    // No control has this name, so the event is filed nowhere. The read must go on, because the
    // scripts checked later come after this block.
    t.Add(R"(      *<SCRIPT DIVISION, CONTROL="Nowhere", EVENT="Click", TYPE="ETC">)");         // 10
    t.Add("      *</SCRIPT>");                                                                  // 11
    // FROM="AA" is what sets the PB flag to 1. S2 with "AB" and S3 without FROM both stay at 0.
    t.Add(R"(      *<SCRIPT DIVISION, NAME="S1", FROM="AA">)");                                 // 12
    t.Add("           CONTINUE.");                                                              // 13
    t.Add("      *</SCRIPT>");                                                                  // 14
    t.Add(R"(      *<SCRIPT DIVISION, NAME="S2", FROM="AB">)");                                 // 15
    t.Add("      *</SCRIPT>");                                                                  // 16
    t.Add(R"(      *<SCRIPT DIVISION, NAME="S3">)");                                            // 17
    t.Add("      *</SCRIPT>");                                                                  // 18
    t.Add(R"(      *<SCRIPT DIVISION, CUSTOM-METHOD="Missing", HAL-NAME="X">)");                // 19
    t.Add(R"(      *<SCRIPT DIVISION, CUSTOM-METHOD="Calc", HAL-NAME="CALC-M">)");              // 20
    t.Add("           COMPUTE X = 1.");                                                         // 21
    t.Add("      *</SCRIPT>");                                                                  // 22
    // An unknown attribute, and on the next line no attribute at all, must neither stop the read
    // nor hide S4 after them.
    t.Add(R"(      *<SCRIPT DIVISION, OTHER="1">)");                                            // 23
    t.Add(R"(      *<SCRIPT DIVISION,>)");                                                      // 24
    // These last lines end in "\n" alone. A reader that counted two bytes for each line end would
    // place the end of S4 one byte too far.
    t.Add(R"(      *<SCRIPT DIVISION, NAME="S4">)", "\n");                                      // 25
    t.Add("      *</SCRIPT>", "\n");                                                            // 26
    f.Write(t.text);
    ASSERT_EQ(f.form->ExtractHvnPRCInfo(), 1);

    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(f.text1->GetEventList().size(), 1u);
    const CQVXHvnEventDef* e = f.text1->GetEventList().front();
    EXPECT_EQ(e->GetControl(), "Text1");  // the blank inside the quotes is dropped
    EXPECT_EQ(e->GetEvent(), "Change");
    EXPECT_EQ(e->GetHalName(), "T-CHG");
    EXPECT_EQ(e->GetTypeString(), "ETC");
    EXPECT_EQ(e->GetListStartPos(), t.At(2));
    EXPECT_EQ(e->GetListEndPos(), t.At(3));
    ASSERT_EQ(f.form->GetEventList().size(), 1u);
    EXPECT_EQ(f.form->GetEventList().front()->GetControl(), "anything");
    // The body is empty, so start and end are both the line of the closing marker.
    EXPECT_EQ(f.form->GetEventList().front()->GetListStartPos(), t.At(5));
    EXPECT_EQ(f.form->GetEventList().front()->GetListEndPos(), t.At(5));
    EXPECT_EQ(f.button1->GetEventList().size(), 1u);
    EXPECT_EQ(f.file->GetEventList().size(), 1u);

    ASSERT_NE(f.Script(0, "S1"), nullptr);
    EXPECT_EQ(f.Script(0, "S1")->GetPBFlg(), 1);
    EXPECT_EQ(f.Script(0, "S1")->GetListStartPos(), t.At(13));
    EXPECT_EQ(f.Script(0, "S1")->GetListEndPos(), t.At(14));
    EXPECT_EQ(f.Script(0, "S2")->GetPBFlg(), 0);
    EXPECT_EQ(f.Script(0, "S3")->GetPBFlg(), 0);
    ASSERT_NE(f.Script(0, "S4"), nullptr);
    EXPECT_EQ(f.Script(0, "S4")->GetListEndPos(), t.At(26));
    EXPECT_EQ(f.form->GetHvnListCommon(0)->m_lstHvnCommon.size(), 0u);  // the filing list is not used

    // A method of a member the form lacks is passed; its body is read on.
    EXPECT_EQ(f.calc->GetHalName(), "CALC-M");
    EXPECT_EQ(f.calc->GetlListStartPos(), t.At(21));
    EXPECT_EQ(f.calc->GetlListEndPos(), t.At(22));
}

// A marker without attributes opens the section, and its programs go to list 1 under their
// PROGRAM-ID. Unlike the blocks above, a program's start is its own IDENTIFICATION DIVISION line,
// and its end is the END PROGRAM line.
TEST(HvnPrc, CommonScriptSection) {
    qvtest::TempDir dir;
    PrcForm f(dir.str());
    PrcText t;
    t.Add("      *<SCRIPT DIVISION>");           // 0
    t.Add("       IDENTIFICATION DIVISION.");    // 1
    t.Add("       END PROGRAM X.");              // 2: no name yet: any name ends it
    t.Add("       IDENTIFICATION DIVISION.");    // 3
    t.Add("       PROGRAM-ID.  P1.");            // 4
    t.Add("       END PROGRAM OTHER.");          // 5: not P1's end
    t.Add("       END PROGRAM P1.");             // 6
    t.Add("      * END PROGRAM P1.");            // 7: a comment
    t.Add("       IDENTIFICATION DIVISION.");    // 8
    // The name is the first word after PROGRAM-ID, so "IS INITIAL" is left out. The period after
    // P1 above is dropped as well.
    t.Add("       PROGRAM-ID. P2 IS INITIAL.");  // 9
    t.Add("       END PROGRAM P2.");             // 10
    t.Add("      *</SCRIPT>");                   // 11
    t.Add("       IDENTIFICATION DIVISION.");    // 12: after the section
    t.Add("       PROGRAM-ID. P3.");
    t.Add("       END PROGRAM P3.");
    f.Write(t.text);
    ASSERT_EQ(f.form->ExtractHvnPRCInfo(), 1);
    CQVXHvnListCommon* section = f.form->GetHvnListCommon(1);
    ASSERT_NE(section, nullptr);
    // The three are the unnamed program, filed under "", then P1 and P2. P3 comes after the
    // closing marker and is not recorded.
    EXPECT_EQ(section->m_mapHvnCommon.size(), 3u);
    ASSERT_NE(f.Script(1, ""), nullptr);
    EXPECT_EQ(f.Script(1, "")->GetListStartPos(), t.At(1));
    EXPECT_EQ(f.Script(1, "")->GetListEndPos(), t.At(2));
    ASSERT_NE(f.Script(1, "P1"), nullptr);
    EXPECT_EQ(f.Script(1, "P1")->GetListStartPos(), t.At(3));
    EXPECT_EQ(f.Script(1, "P1")->GetListEndPos(), t.At(6));
    EXPECT_EQ(f.Script(1, "P1")->GetPBFlg(), 0);
    ASSERT_NE(f.Script(1, "P2"), nullptr);
    EXPECT_EQ(f.Script(1, "P2")->GetListEndPos(), t.At(10));
    EXPECT_EQ(f.Script(1, "P3"), nullptr);
}

TEST(HvnPrc, FileOfTheBuildModeAndSafeNames) {
    qvtest::TempDir dir;
    const std::string block = "      *<SCRIPT DIVISION, NAME=\"S\">\r\n      *</SCRIPT>\r\n";
    {
        PrcForm release(dir.str(), "M", 1);
        release.Write(block);
        // Same folder and module as the Release project, so the build mode alone decides which
        // file is opened. No Debug file exists here, yet the read answers 1 and list 0 is not
        // created.
        PrcForm debug(dir.str(), "M", 0);
        EXPECT_EQ(debug.form->ExtractHvnPRCInfo(), 1);
        EXPECT_EQ(debug.form->GetHvnListCommon(0), nullptr) << "read the Release file";
        EXPECT_EQ(release.form->ExtractHvnPRCInfo(), 1);
        EXPECT_NE(release.Script(0, "S"), nullptr);
    }
    {
        // A separator in a module name stays inside the project folder.
        PrcForm slash(dir.str(), "A/B");
        qvtest::WriteFile(dir.file("x"), "");
        fs::create_directories(dir.file("A_B/Debug"));
        qvtest::WriteFile(dir.file("A_B/Debug/F.prc"), block);
        fs::create_directories(dir.file("A/B/Debug"));
        // An empty decoy at the place the raw name "A/B" would lead to. S is found only if the
        // reader turned the separator into "_" and opened the file in A_B.
        qvtest::WriteFile(dir.file("A/B/Debug/F.prc"), "");
        EXPECT_EQ(slash.form->ExtractHvnPRCInfo(), 1);
        EXPECT_NE(slash.Script(0, "S"), nullptr);
    }
    {
        // ".." never reaches another folder.
        fs::create_directories(dir.file("sub"));
        fs::create_directories(dir.file("Debug"));
        qvtest::WriteFile(dir.file("Debug/F.prc"), block);
        // Taken literally, the name leads from sub/../Debug/F.prc to the file just written, which
        // holds S. List 0 staying null shows that the file was not read.
        PrcForm up(dir.file("sub"), "..");
        EXPECT_EQ(up.form->ExtractHvnPRCInfo(), 1);
        EXPECT_EQ(up.form->GetHvnListCommon(0), nullptr);
    }
    // Even the project folder is missing here, and the answer is still 1, so that result doesn't
    // prove that a file was read.
    PrcForm none(dir.file("nowhere"));
    EXPECT_EQ(none.form->ExtractHvnPRCInfo(), 1);
}

TEST(HvnPrc, LongLinesComeInPieces) {
    qvtest::TempDir dir;
    PrcForm f(dir.str());
    PrcText t;
    // The marker is read past the 259th byte as a line of its own.
    t.Add(std::string(300, 'x') + R"(<SCRIPT DIVISION, NAME="L">)");
    t.Add("      *</SCRIPT>");
    f.Write(t.text);
    ASSERT_EQ(f.form->ExtractHvnPRCInfo(), 1);
    ASSERT_NE(f.Script(0, "L"), nullptr);
    // The first piece is 259 bytes of x and the second holds the other 41 with the whole marker.
    // The start is still the next real line, at 300 + 27 + 2 = 329, and not a place where the line
    // was cut.
    EXPECT_EQ(f.Script(0, "L")->GetListStartPos(), t.At(1));
}
