// Definition objects: filing under names, "!" paths, walks for the document
// side, and ownership down the tree.
#include <gtest/gtest.h>

#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnControlDef.h"
#include "guiproj/CQVXHvnCustomDef.h"
#include "guiproj/CQVXHvnFormDef.h"
#include "guiproj/CQVXHvnHLVDef.h"
#include "guiproj/CQVXHvnMenuDef.h"
#include "guiproj/CQVXHvnModuleDef.h"

namespace {

// Shared by the tests that count, so each of them sets it to 0 before it creates objects.
int g_deleted = 0;

// A definition class that counts its deletions.
template <class T>
struct Counted : T {
    // The override compiles only if T has a virtual destructor, which is also what lets a delete
    // through a base pointer be counted. Objects created without this wrapper, such as the plain
    // lists, don't add to the count.
    ~Counted() override { ++g_deleted; }
};

// Gives the controls' own names, not the names they are filed under, so that two objects filed as
// "B" can be told apart. The cast is not checked: the list must hold nothing but controls.
std::vector<std::string> FilingOrder(const CQVXHvnListCommon& list) {
    std::vector<std::string> out;
    for (const CQVXHvnCommon* o : list.m_lstHvnCommon)
        out.push_back(dynamic_cast<const CQVXHvnControlDef*>(o)->GetControlName());
    return out;
}

// The caller has to file the result in a list or an object, which then owns and deletes it.
CQVXHvnControlDef* Control(const char* name) {
    auto* c = new Counted<CQVXHvnControlDef>;
    c->SetControlName(name);
    return c;
}

}  // namespace

TEST(HvnListCommon, FilingListIsNewestFirstAndTheMapVisitsEachOnce) {
    g_deleted = 0;
    {
        CQVXHvnListCommon list;
        for (const char* name : {"C", "B", "A"}) EXPECT_EQ(list.SetAt(name, Control(name)), 1);
        // A null object is refused with 0 and leaves no trace: the last name checked below is
        // still "A", not "X".
        EXPECT_EQ(list.SetAt("X", nullptr), 0);
        EXPECT_EQ(FilingOrder(list), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(list.m_strLastName, "A");
        EXPECT_EQ(QVXHvnEntries(list).size(), 3u);
        // A later object of the same name takes the name; the earlier one
        // stays in the filing list and is deleted with the list.
        list.SetAt("B", Control("B2"));
        EXPECT_EQ(dynamic_cast<CQVXHvnControlDef*>(list.ListSearchHvnCommon("B"))->GetControlName(), "B2");
        EXPECT_EQ(FilingOrder(list), (std::vector<std::string>{"B2", "A", "B", "C"}));
        // The map has one entry per name, here A, B and C with B leading to B2, while the filing
        // list has grown to four.
        EXPECT_EQ(QVXHvnEntries(list).size(), 3u);
        // Entered in the map only, a displaced object is deleted at once.
        list.SetMapAt("M", Control("M1"));
        list.SetMapAt("M", Control("M2"));
        EXPECT_EQ(g_deleted, 1);
        // B3 takes over the name in the map, but deleting B2 now would leave a dangling pointer in
        // the filing list. It therefore lives until the list ends.
        list.SetMapAt("B", Control("B3"));  // B2 is still in the filing list
        EXPECT_EQ(g_deleted, 1);
    }
    // C, B, A, B2, M1, M2 and B3 make seven: M1 went early and the other six go with the list. A
    // higher count would mean that an object held by both list and map was deleted twice.
    EXPECT_EQ(g_deleted, 7);
}

TEST(HvnListCommon, PathsLeadIntoChildren) {
    CQVXHvnListCommon controls;
    CQVXHvnControlDef* panel = Control("Panel1");
    panel->SetAt("Button1", Control("Button1"));
    controls.SetAt("Panel1", panel);
    // Each "!" goes down one level. An empty last step finds nothing, and Button1 alone is not
    // found because the search doesn't look into children by itself.
    struct Case {
        const char* path;
        const char* found;
    } cases[] = {{"Panel1!Button1", "Button1"}, {"Panel1", "Panel1"},      {"Panel1!", nullptr},
                 {"Button1", nullptr},          {"Nope!Button1", nullptr}, {"Panel1!Button1!X", nullptr}};
    for (const Case& c : cases) {
        auto* o = dynamic_cast<CQVXHvnControlDef*>(controls.ListSearchHvnCommon(c.path));
        if (!c.found)
            EXPECT_EQ(o, nullptr) << c.path;
        else
            EXPECT_EQ(o ? o->GetControlName() : "<none>", c.found) << c.path;
    }
    // Searching from the object is the same as searching its own child list, so both must give the
    // same pointer.
    EXPECT_EQ(panel->SearchHvnCommon("Button1"), panel->m_HvnListCommon.ListSearchHvnCommon("Button1"));
}

// Objects are attached in different ways here, through SetAt, SetMapAt and direct pushes into
// member lists, to show that the project's deletion reaches them by each route.
TEST(HvnTree, DeletingTheProjectDeletesEveryObjectOnce) {
    g_deleted = 0;
    auto* project = new Counted<CQVXHvnHLVDef>;
    auto* module = new Counted<CQVXHvnModuleDef>;
    project->SetAt("M", module);
    auto* form = new Counted<CQVXHvnFormDef>;
    module->SetAt("F", form);
    EXPECT_EQ(form->GetHvnListCommon(3), nullptr);  // no menus: no list
    EXPECT_EQ(form->GetHvnListCommon(7), nullptr);
    EXPECT_EQ(form->GetHvnListCommon(-1), nullptr);
    form->SetHvnListCommon(9, new CQVXHvnListCommon);  // ignored, not leaked

    auto* controls = new CQVXHvnListCommon;
    CQVXHvnControlDef* frame = Control("Frame1");
    frame->SetAt("Button1", Control("Button1"));
    frame->m_lstCaption.push_back(new Counted<CQVXHvnControlCaptionDef>);
    frame->m_lstEvent.push_back(new Counted<CQVXHvnEventDef>);
    frame->m_lstEvent.push_back(new Counted<CQVXHvnEventDef>);
    frame->SetHvnEMFList(new std::list<std::string>{"a.emf"});
    controls->SetAt("Frame1", frame);
    form->SetHvnListCommon(2, controls);

    auto* menus = new CQVXHvnListCommon;
    auto* bar = new Counted<CQVXHvnMenuDef>;
    auto* item = new Counted<CQVXHvnMenuDef>;
    item->m_lstEvent.push_back(new Counted<CQVXHvnEventDef>);
    bar->SetAt("File", item);
    menus->SetAt("Main", bar);
    form->SetHvnListCommon(3, menus);

    auto* scripts = new CQVXHvnListCommon;
    auto* script = new Counted<CQVXHvnCommonScriptDef>;
    script->SetPBFlg(1);
    // Entered in the map alone, so these two scripts can be deleted only through the map, not
    // through the filing list.
    scripts->SetMapAt("S1", script);
    scripts->SetMapAt("S2", new Counted<CQVXHvnCommonScriptDef>);
    form->SetHvnListCommon(0, scripts);

    auto* customs = new CQVXHvnListCommon;
    auto* custom = new Counted<CQVXHvnCustomDef>;
    custom->m_lstParam.push_back(new Counted<CQVXHvnCustomParamDef>);
    customs->SetAt("C", custom);
    form->SetHvnListCommon(5, customs);
    form->m_lstEvent.push_back(new Counted<CQVXHvnEventDef>);

    // The counts the document side takes through its walks.
    EXPECT_EQ(QVXHvnEventCount(form), 1);
    EXPECT_EQ(QVXHvnEventCount(frame), 2);
    EXPECT_EQ(QVXHvnEventCount(script), 0);
    EXPECT_EQ(QVXHvnPBFlg(script), 1);
    EXPECT_EQ(QVXHvnPBFlg(frame), 0);
    EXPECT_EQ(QVXHvnEntries(*QVXHvnChildren(frame)).size(), 1u);
    EXPECT_EQ(QVXHvnChildren(nullptr), nullptr);
    const CQVXHvnFormDef* constForm = form;
    EXPECT_EQ(constForm->GetHvnListCommon(0), scripts);

    // The project is the single root, so this one delete must free the whole tree. The four events
    // in the sum are two of the frame, one of the menu item and one of the form.
    delete project;
    // project, module, form, 2 controls, caption, 4 events, 2 menus, 2 scripts, custom, param
    EXPECT_EQ(g_deleted, 16);
}

TEST(HvnTree, NewObjectsStartEmpty) {
    CQVXHvnEventDef event;
    // An event without positions has -1, which can't be a file offset. A new script starts at 0
    // instead, which is also a valid offset, so there 0 doesn't tell whether a position was set.
    EXPECT_EQ(event.GetListStartPos(), -1);
    EXPECT_EQ(event.GetListEndPos(), -1);
    CQVXHvnCommonScriptDef script;
    EXPECT_EQ(script.GetListStartPos(), 0);
    CQVXHvnControlDef control;
    EXPECT_EQ(control.GetHvnEMFList(), nullptr);
    EXPECT_EQ(control.GetIndentNum(), 0u);
    EXPECT_EQ(control.GetParent_IUnknown(), nullptr);
    EXPECT_EQ(control.GetlpHLVDefClass(), nullptr);
    EXPECT_EQ(control.Getclsid(), platform::com::IID_NULL);
    CQVXHvnFormDef form;
    EXPECT_EQ(form.GetFormEMFName(), "");
    EXPECT_EQ(form.m_HvnFontDef.GetSize(), "");
}
