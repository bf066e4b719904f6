// Extraction of whole projects through the builder's server: the tree of
// the sample project, the pictures, the balance of references, and the
// failures that end an extraction.
#include <gtest/gtest.h>

#include <filesystem>

#include "guibuilder/guibuilder.h"
#include "guiproj/CQVXHvnCommonFunc.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"
#include "guiproj/tests/hvn_sample.h"
#include "platform/com/dispatch_object.h"
#include "platform/text/sjis.h"

namespace fs = std::filesystem;
using namespace platform::com;
using platform::text::sjis;

namespace {

// Runs whole extractions of a sample project and checks the tree, the picture files, the server's
// object count and the work folder. The fixture installs a builder in temporary folders and
// prepares one run object. Extract names the project, starts the run and reads the tree; End
// deletes the tree, ends the run and checks that nothing is left. Faults set in FaultInjection
// outlast the call that sets them, so they are cleared between cases and again in TearDown.
ServerError Code(HRESULT hr) {
    ServerError e;
    e.scode = hr;
    e.exception = false;
    return e;
}

// Holds what one extraction needs. A test that gets a tree from Extract hands it to End, or
// deletes the tree and ends the run itself, before TearDown compares the object counts.
class Extraction : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the run object exists, so later checks compare with this start value and
        // not with zero.
        m_live = GuiBuilderLiveObjects();
        fs::create_directories(m_dir.file("builder"));
        fs::create_directories(m_dir.file("work"));
        hvntest::InstallBuilder(m_dir.file("builder"));
        m_project = hvntest::WriteSample(m_dir.file("project"));
        m_run = std::make_unique<CQVXHvnCommonFunc>();
        // A fatal failure in SetUp keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(m_run->m_bOLEInit);
        m_run->SetWorkPath(m_dir.file("work").c_str());
        // The images folder is named but not created here, so a test can tell whether the
        // extraction made it.
        m_run->SetImagePath(m_dir.file("images").c_str());
        m_run->SetEMFflg(1);
    }
    void TearDown() override {
        // Goes first, so that a fault left by the test cannot disturb the release of the run.
        FaultInjection::Clear();
        m_run.reset();
        EXPECT_EQ(GuiBuilderLiveObjects(), m_live) << "server objects left";
    }

    // The extractor's sequence; the tree (null when the extraction failed).
    std::unique_ptr<CQVXHvnHLVDef> Extract(const std::string& project, int* started = nullptr) {
        // Both names start as the user's file. A successful start changes the first to the copy in
        // the work folder, while the second keeps the original path, as the two checks below show.
        m_run->SetHLVName(project.c_str());
        m_run->SetUserHLVName(project.c_str());
        int ok = m_run->HvnExtractStart();
        // Set before the early return, so a caller can tell a start that failed (0) from a tree
        // that could not be read (1 with a null result).
        if (started) *started = ok;
        if (!ok) return nullptr;
        EXPECT_NE(m_run->GetHLVName(), project);
        EXPECT_EQ(m_run->GetUserHLVName(), project);
        auto tree = std::make_unique<CQVXHvnHLVDef>();
        ok = tree->ExtractHvnHLV(m_run.get());
        // A partly read tree is deleted here, while the run is still open. The run itself is not
        // ended, so a caller that sees started as 1 has to do that.
        if (!ok) tree.reset();
        return tree;
    }
    // Deletes the tree first, because it holds references to server objects; the count is back at
    // its start value once both the tree and the run have let go.
    void End(std::unique_ptr<CQVXHvnHLVDef>& tree) {
        tree.reset();
        m_run->HvnExtractEnd();
        EXPECT_EQ(GuiBuilderLiveObjects(), m_live) << "server objects left";
        EXPECT_TRUE(fs::is_empty(m_dir.file("work"))) << "the copy is left";
    }
    // The path joins names with "!", as in "ORDER!ENTRY". The result belongs to the tree and is
    // null when nothing is found or when the object found is no form.
    const CQVXHvnFormDef* Form(const CQVXHvnHLVDef& tree, const char* path) {
        return dynamic_cast<const CQVXHvnFormDef*>(tree.SearchHvnCommon(path));
    }

    qvtest::TempDir m_dir;
    qvtest::TempRegistry m_registry;
    std::string m_project;
    std::unique_ptr<CQVXHvnCommonFunc> m_run;
    // The server's object count at SetUp, against which leaks are measured.
    long m_live = 0;
};

}  // namespace

TEST_F(Extraction, SampleProjectReadsEndToEnd) {
    auto tree = Extract(m_project);
    ASSERT_TRUE(tree);
    // The tree reports the user's path, although the reading was done from the copy.
    EXPECT_EQ(tree->GetHLVName(), m_project);
    // Depth counts from 1 at the project, so a form, two levels further down, has 3.
    EXPECT_EQ(tree->GetIndentNum(), 1u);
    EXPECT_EQ(tree->GetAuthor(), sjis("山田 太郎"));
    EXPECT_EQ(tree->m_HvnListCommon.m_mapHvnCommon.size(), 2u);
    const CQVXHvnFormDef* entry = Form(*tree, "ORDER!ENTRY");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetIndentNum(), 3u);
    EXPECT_EQ(entry->GetStartForm(), 1);
    EXPECT_EQ(entry->m_HvnStyleDef.GetBorderStyle(), 2);  // answered as I4, stored from I2
    EXPECT_EQ(entry->m_HvnFontDef.GetSize(), "9.75");
    // The top bit is set, so the colour is compared as an unsigned value; as a signed 32-bit
    // number it would be negative.
    EXPECT_EQ(entry->m_HvnColorDef.GetBackColor(), 0x8000000Ful);
    EXPECT_TRUE(fs::is_regular_file(entry->GetFormEMFName()));
    // Module type 1: no start form.
    EXPECT_EQ(Form(*tree, "INQUIRY!LIST")->GetStartForm(), 0);

    // Objects on the form, by list.
    EXPECT_EQ(entry->GetHvnListCommon(2)->m_mapHvnCommon.size(), 6u);  // the excluded object is not there
    // cmdSearch lies inside the frame and is reached by a path through it.
    EXPECT_NE(entry->GetHvnListCommon(2)->ListSearchHvnCommon("fraCustomer!cmdSearch"), nullptr);
    EXPECT_EQ(entry->GetHvnListCommon(3)->m_mapHvnCommon.size(), 1u);  // PopupMenu is not a menu bar
    // The lists 4 to 6 each hold one object; the custom members below come from 5 and 4.
    for (int list = 4; list <= 6; ++list) EXPECT_EQ(entry->GetHvnListCommon(list)->m_mapHvnCommon.size(), 1u);
    auto* compute =
        dynamic_cast<CQVXHvnCustomDef*>(entry->GetHvnListCommon(5)->ListSearchHvnCommon("Compute"));
    ASSERT_NE(compute, nullptr);
    EXPECT_EQ(compute->GetParamList().size(), 2u);
    auto* tax = dynamic_cast<CQVXHvnCustomDef*>(entry->GetHvnListCommon(4)->ListSearchHvnCommon("TaxRate"));
    EXPECT_TRUE(tax->GetParamList().empty());

    // Menus: items of a level below the item that opens it, in menu order.
    auto* bar = dynamic_cast<CQVXHvnMenuDef*>(entry->GetHvnListCommon(3)->ListSearchHvnCommon("MainMenu"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuIndentNum(), 1u);
    std::vector<std::string> order;
    // Walks the list and not the map, since the map sorts by its own key and could not show the
    // menu order.
    for (const CQVXHvnCommon* o : bar->m_HvnListCommon.m_lstHvnCommon)
        order.push_back(dynamic_cast<const CQVXHvnMenuDef*>(o)->GetMenuName());
    EXPECT_EQ(order, (std::vector<std::string>{"mnuFile", "mnuHelp"}));
    auto* file = dynamic_cast<CQVXHvnMenuDef*>(bar->SearchHvnCommon("mnuFile"));
    order.clear();
    for (const CQVXHvnCommon* o : file->m_HvnListCommon.m_lstHvnCommon)
        order.push_back(dynamic_cast<const CQVXHvnMenuDef*>(o)->GetMenuName());
    EXPECT_EQ(order, (std::vector<std::string>{"mnuOpen", "mnuExport", "mnuExit"}));
    // The bar is level 1, mnuFile on it is 2, and mnuExit below that is 3.
    EXPECT_EQ(dynamic_cast<CQVXHvnMenuDef*>(file->SearchHvnCommon("mnuExit"))->GetMenuIndentNum(), 3u);

    // The tab control: page captions 1 to 3 and one picture per page.
    const CQVXHvnFormDef* list = Form(*tree, "INQUIRY!LIST");
    auto* tab = dynamic_cast<CQVXHvnControlDef*>(list->GetHvnListCommon(2)->ListSearchHvnCommon("tabView"));
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetCaptionList().size(), 3u);
    // The list pointer is null when pictures are switched off, so it is checked before the loop
    // reads through it.
    ASSERT_NE(tab->GetHvnEMFList(), nullptr);
    int page = 1;
    for (const std::string& name : *tab->GetHvnEMFList()) {
        // The name is module, form and control joined by "-", then the page number counted from 1:
        // the second page gives "INQUIRY-LIST-tabView(2).emf".
        EXPECT_EQ(name, m_dir.file("images/INQUIRY-LIST-tabView(" + std::to_string(page++) + ").emf"));
        EXPECT_TRUE(fs::is_regular_file(name));
    }
    auto* table =
        dynamic_cast<CQVXHvnControlDef*>(list->GetHvnListCommon(2)->ListSearchHvnCommon("grdOrders"));
    EXPECT_EQ(table->GetCaptionList().size(), 3u);
    auto* view = dynamic_cast<CQVXHvnControlDef*>(list->GetHvnListCommon(2)->ListSearchHvnCommon("lvwItems"));
    EXPECT_EQ(view->GetCaptionList().size(), 2u);
    auto* chart =
        dynamic_cast<CQVXHvnControlDef*>(list->GetHvnListCommon(2)->ListSearchHvnCommon("ocxChart"));
    EXPECT_EQ(chart->GetTabNumber(), 6);
    EXPECT_EQ(chart->GetCaptionList().front()->GetCustomFlg(), 1);
    End(tree);
}

TEST_F(Extraction, WithoutPicturesNoNamesAreTaken) {
    // Overrides the setting made in SetUp before the run is started.
    m_run->SetEMFflg(0);
    auto tree = Extract(m_project);
    ASSERT_TRUE(tree);
    const CQVXHvnFormDef* list = Form(*tree, "INQUIRY!LIST");
    EXPECT_EQ(list->GetFormEMFName(), "");
    auto* tab = dynamic_cast<CQVXHvnControlDef*>(list->GetHvnListCommon(2)->ListSearchHvnCommon("tabView"));
    // Null, not an empty list, is how a tab control shows that it has no pictures.
    EXPECT_EQ(tab->GetHvnEMFList(), nullptr);
    EXPECT_FALSE(fs::exists(m_dir.file("images")));
    End(tree);
}

// Each case makes one step fail after a successful start. The whole extraction must then give no
// tree, and ending the run must bring back the object count and empty the work folder.
TEST_F(Extraction, AFailureEndsTheProjectAndGivesEverythingBack) {
    struct Case {
        const char* title;
        // Sets up the fault just before the extraction; the last case uses a folder in place of a
        // fault.
        std::function<void()> arrange;
    } cases[] = {
        {"a strict class property",
         [] { FaultInjection::Set("Halvern.TextBox", 0x80011013, MemberKind::Get, Code(E_FAIL)); }},
        {"a parameter of a custom member",
         [] { FaultInjection::Set("Halvern.Custom5", 0x5000007, MemberKind::Get, Code(E_FAIL)); }},
        {"an empty module name",
         [] {
             FaultInjection::Set("Halvern.Site", DISPID_AMBIENT_DISPLAYNAME, MemberKind::Get, Code(E_FAIL),
                                 1);
         }},
        {"a project object of another class",
         [] { FaultInjection::Set("Halvern.Project", "GetUserClassID", std::nullopt, Code(E_FAIL)); }},
        {"an object of the project without a class",
         [] { FaultInjection::Set("Halvern.Module", "GetUserClassID", std::nullopt, Code(E_FAIL), 1); }},
        {"the objects of a form cannot be enumerated",
         [] { FaultInjection::Set("Halvern.Form", "EnumObjects", std::nullopt, Code(E_FAIL), 1); }},
        {"a form picture that cannot be had",
         [] { FaultInjection::Set("Halvern.Form", "GetClipboardData", std::nullopt, Code(E_FAIL), 1); }},
        {"a tab page that cannot be written",
         [this] { fs::create_directories(m_dir.file("images/INQUIRY-LIST-tabView(2).emf")); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        int started = 0;
        auto tree = Extract(m_project, &started);
        // The start has to succeed, or the case would fail too early and never reach the step it
        // is about.
        EXPECT_TRUE(started) << c.title;
        EXPECT_FALSE(tree) << c.title;
        tree.reset();
        // Extract does not end the run after a failed read, so it is done here before the counts
        // are compared.
        if (started) m_run->HvnExtractEnd();
        EXPECT_EQ(GuiBuilderLiveObjects(), m_live) << c.title;
        EXPECT_TRUE(fs::is_empty(m_dir.file("work"))) << c.title;
        // Without this the faults would add up, and a later case could fail for the reason of an
        // earlier one.
        FaultInjection::Clear();
        // Removes pictures written before the failure, and the folder that the last case puts
        // where page 2 should be written.
        fs::remove_all(m_dir.file("images"));
    }
}

TEST_F(Extraction, FailuresThatAreToleratedOrPassedOver) {
    // A control of another maker that cannot tell its tab number; a form
    // whose class cannot be read is passed over in its module; menus are no
    // strict class, so an item that cannot tell its caption keeps none.
    FaultInjection::Set("Sample.Chart", 0x80011013, MemberKind::Get, Code(E_FAIL));
    // The last argument limits the fault to one call: ENTRY is hit, while CONFIRM, read after it,
    // comes through.
    FaultInjection::Set("Halvern.Form", "GetUserClassID", std::nullopt, Code(E_FAIL), 1);
    auto tree = Extract(m_project);
    ASSERT_TRUE(tree);
    const CQVXHvnFormDef* list = Form(*tree, "INQUIRY!LIST");
    auto* chart =
        dynamic_cast<CQVXHvnControlDef*>(list->GetHvnListCommon(2)->ListSearchHvnCommon("ocxChart"));
    ASSERT_NE(chart, nullptr);
    // The sample gives this control tab number 6; the failed read leaves 0 and the control stays
    // in the tree.
    EXPECT_EQ(chart->GetTabNumber(), 0);
    EXPECT_EQ(Form(*tree, "ORDER!ENTRY"), nullptr);  // the first form enumerated
    EXPECT_NE(Form(*tree, "ORDER!CONFIRM"), nullptr);
    End(tree);

    // The fault on the chart has no limit and would otherwise stay in force for the second
    // extraction, which uses the same run object.
    FaultInjection::Clear();
    FaultInjection::Set("Halvern.MenuItem", 0x80011206, MemberKind::Get, Code(E_FAIL));
    tree = Extract(m_project);
    ASSERT_TRUE(tree);
    auto* menus = Form(*tree, "ORDER!ENTRY")->GetHvnListCommon(3);
    // The item is still found by its name, so a failed caption costs the text and not the item.
    auto* file = dynamic_cast<CQVXHvnMenuDef*>(menus->ListSearchHvnCommon("MainMenu!mnuFile"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetCaption(), "");
    End(tree);
}

// When the start fails, it has to clean up by itself: the work folder and the object count are
// checked here without HvnExtractEnd being called.
TEST_F(Extraction, ProjectsThatCannotBeOpened) {
    qvtest::WriteFile(m_dir.file("empty.hlv"), "");
    qvtest::WriteFile(m_dir.file("bad.hlv"), "HLV 1\nPROJECT\n  MODULE \"M\"\n    FORM \"F\" 0 0\n");
    for (const std::string& file :
         {m_dir.file("empty.hlv"), m_dir.file("bad.hlv"), m_dir.file("absent.hlv")}) {
        // Preset to 1, so that the 0 expected below can come only from the failed start.
        int started = 1;
        EXPECT_FALSE(Extract(file, &started)) << file;
        EXPECT_EQ(started, 0) << file;
        EXPECT_TRUE(fs::is_empty(m_dir.file("work"))) << file;
        EXPECT_EQ(GuiBuilderLiveObjects(), m_live) << file;
    }
    // The server refuses to be created.
    FaultInjection::Set("Halvern.Project", "", std::nullopt, ServerError{}, 1);
    int started = 1;
    EXPECT_FALSE(Extract(m_project, &started));
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(fs::is_empty(m_dir.file("work")));
    // The builder is not installed.
    platform::registry::RegDeleteTree(platform::registry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\Halvern");
    EXPECT_FALSE(Extract(m_project, &started));
    EXPECT_EQ(started, 0);
}

// Until a start succeeds, the run's project name may still be the user's own file. Ending the run
// must therefore not delete whatever file that name points to.
TEST_F(Extraction, EndingARunThatNeverStartedKeepsTheProject) {
    platform::registry::RegDeleteTree(platform::registry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\Halvern");
    int started = 1;
    EXPECT_FALSE(Extract(m_project, &started));
    EXPECT_EQ(started, 0);
    m_run->HvnExtractEnd();
    // Destroying the run must spare the file too, so the check follows both steps; TearDown can
    // reset the empty pointer again without harm.
    m_run.reset();
    EXPECT_TRUE(fs::is_regular_file(m_project));
}

TEST_F(Extraction, TheTreeMayOutliveTheRun) {
    auto tree = Extract(m_project);
    ASSERT_TRUE(tree);
    // The run gives back its own reference only; the tree still holds the
    // project until it is deleted.
    m_run->HvnExtractEnd();
    // Strictly more than at the start: the tree's own references keep server objects alive after
    // the run has ended.
    EXPECT_GT(GuiBuilderLiveObjects(), m_live);
    tree.reset();
    EXPECT_EQ(GuiBuilderLiveObjects(), m_live);
}
