// The owning info arrays: copies in and out, index checks, deep copies of
// menus with their items, and equality record by record.
#include <gtest/gtest.h>

#include "docdata/formctrl/QVXFormRecords.h"
#include "platform/except/exceptions.h"

namespace {

// Item numbers start at 1 and labels at 0, so the item at index 2 has number 3 and label "L2". One
// menu record is filled per call, and its items travel with it when it is returned.
tagQVXDISPLAYMENUINFO Menu(uint16_t no, int items) {
    tagQVXDISPLAYMENUINFO m;
    m.menuNo = no;
    m.menuTitle = "M" + std::to_string(no);
    for (int i = 0; i < items; ++i) {
        tagQVXDISPLAYMENUITEMINFO it;
        it.itemNo = uint16_t(i + 1);
        it.label = "L" + std::to_string(i);
        m.menuItems.Add(it);
    }
    return m;
}

TEST(FormCtrlArrays, AddSetAtGetAtAndRemove) {
    CQVXDispItemInfoArray a;
    // SetAt replaces and does not extend: on an empty array even index 0 is refused, and the size
    // stays 0.
    EXPECT_THROW(a.SetAt(0, tagQVXDISPITEMINFO{}), platform::InvalidArgException);
    EXPECT_EQ(a.GetSize(), 0);
    tagQVXDISPITEMINFO r;
    for (int i = 0; i < 3; ++i) {
        r.itemName = "ITEM0" + std::to_string(i);
        EXPECT_EQ(a.Add(r), i);
    }
    r.itemName = "CHANGED";  // the array holds its own copies
    EXPECT_EQ(a.GetAt(0)->itemName, "ITEM00");
    a.SetAt(2, r);
    EXPECT_EQ(a.GetAt(2)->itemName, "CHANGED");
    // Valid indexes run from 0 to the size less one, so with three records 3 is refused just as -1
    // is.
    EXPECT_THROW(a.GetAt(3), platform::InvalidArgException);
    EXPECT_THROW(a.GetAt(-1), platform::InvalidArgException);
    EXPECT_THROW(a.RemoveAt(3), platform::InvalidArgException);
    // Removing a record moves the later ones down, so ITEM01 is then found at index 0.
    a.RemoveAt(0);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(0)->itemName, "ITEM01");
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(FormCtrlArrays, MenusCopyTheirItems) {
    // Declared outside the block below so that it is still there when the array it is assigned
    // from has been destroyed.
    auto copy = std::make_unique<CQVXDisplayMenuInfoArray>();
    CQVXDisplayMenuInfoArray menus;
    menus.Add(Menu(1, 3));
    menus.Add(Menu(2, 3));
    {
        CQVXDisplayMenuInfoArray copied(menus);
        ASSERT_EQ(copied.GetSize(), 2);
        // Different addresses at both levels show that neither the menus nor their items are
        // shared, while the comparison still finds the contents equal.
        EXPECT_NE(copied.GetAt(0), menus.GetAt(0));
        EXPECT_NE(copied.GetAt(1)->menuItems.GetAt(2), menus.GetAt(1)->menuItems.GetAt(2));
        EXPECT_EQ(copied.GetAt(1)->menuItems.GetSize(), 3);
        EXPECT_EQ(copied == menus, 1);
        *copy = copied;
    }
    // The copies outlive the array they came from, and the source is intact.
    EXPECT_EQ(menus.GetAt(1)->menuItems.GetAt(2)->label, "L2");
    EXPECT_EQ(copy->GetAt(0)->menuItems.GetAt(1)->label, "L1");
    // Dereferencing makes a copy of the menu and its items, so the change of label does not reach
    // the source array.
    tagQVXDISPLAYMENUINFO changed = *menus.GetAt(1);
    tagQVXDISPLAYMENUITEMINFO item = *changed.menuItems.GetAt(0);
    item.label = "X";
    changed.menuItems.SetAt(0, item);
    copy->SetAt(1, changed);
    // The arrays now differ in one label of one item, so the comparison has to go down into the
    // items of each menu.
    EXPECT_EQ(*copy == menus, 0);
}

TEST(FormCtrlArrays, GroupsCompareByEveryField) {
    tagQVXITEMGROUPINFO g;
    g.groupName = "GRP001";
    g.groupComment = "c";
    g.members = {"A", "B"};
    CQVXItemGroupInfoArray a, b;
    a.Add(g);
    b.Add(g);
    EXPECT_EQ(a == b, 1);
    g.members[1] = "C";
    b.SetAt(0, g);
    EXPECT_EQ(a == b, 0);
    // The member is put back first, so that the note is the only difference left to find.
    g.members[1] = "B";
    g.groupNote = "n";
    b.SetAt(0, g);
    EXPECT_EQ(a == b, 0);
    // An empty array against one record: a difference in size alone makes them unequal.
    b.RemoveAll();
    EXPECT_EQ(a == b, 0);
}

}  // namespace
