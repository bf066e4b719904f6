// Tests of the generic tree and its depth-first name search.
#include "comment/grammar/FlxTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the child texts in list order, so that one-letter names show the order in a single string.
std::string Children(FlxTree&, FlxTreeItem* item) {
    std::string s;
    for (FlxTreeItem* c : item->Children) s += c->Text;
    return s;
}

// Deletes children before their parent, since the tree itself releases nothing. It leaves Data
// alone and does not reset the tree's Root, so the tree must not be walked afterwards.
void Release(FlxTreeItem* item) {
    for (FlxTreeItem* c : item->Children) Release(c);
    delete item;
}

TEST(FlxTree, InsertOrders) {
    FlxTree t;
    FlxTreeItem* root = t.InsertAfter("R", nullptr, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeItem* p = t.InsertAfter("P", root, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeItem* q = t.InsertAfter("Q", root, static_cast<FlxTreeItem*>(nullptr));
    for (const char* n : {"a", "b", "c"}) t.InsertAfter(n, p, static_cast<FlxTreeItem*>(nullptr));
    // Each insert without a sibling goes to the front, hence the reversed order below.
    for (const char* n : {"a", "b", "c"}) t.InsertBefore(n, q, static_cast<FlxTreeItem*>(nullptr));
    EXPECT_EQ(Children(t, p), "abc");
    EXPECT_EQ(Children(t, q), "cba");
    // Index forms: after and before the child at an index; none into an empty list.
    EXPECT_NE(t.InsertAfter("x", p, 0), nullptr);
    // Index 0 is still a: after it came x, giving "axbc", and now y goes before it, giving
    // "yaxbc".
    EXPECT_NE(t.InsertBefore("y", p, 0), nullptr);
    EXPECT_EQ(Children(t, p), "yaxbc");
    // Index 1 of "yaxbc" is a, which has no children of its own.
    FlxTreeItem* leaf = t.GetChild(p, 1);
    EXPECT_EQ(t.InsertAfter("z", leaf, 0), nullptr);
    EXPECT_EQ(t.InsertAfter("z", p, 9), nullptr);
    EXPECT_EQ(t.GetChildCount(leaf), 0);
    // A sibling from another list inserts nothing.
    EXPECT_EQ(t.InsertAfter("z", q, leaf), nullptr);
    EXPECT_EQ(t.GetChildCount(q), 3);
    Release(root);
}

TEST(FlxTree, RemoveAndPositions) {
    FlxTree t;
    FlxTreeItem* root = t.InsertAfter("R", nullptr, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeItem* a = t.InsertAfter("a", root, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeItem* b = t.InsertAfter("b", root, static_cast<FlxTreeItem*>(nullptr));
    // A root has no parent list to be taken from, so nothing is removed.
    EXPECT_EQ(t.Remove(root), 0);
    EXPECT_EQ(t.GetNextSibling(a), b);
    EXPECT_EQ(t.GetPrevSibling(a), nullptr);
    FlxPosition pos = t.GetYoungestChildPosition(root);
    EXPECT_EQ(t.GetChildAt(root, pos), b);
    // The position moves with each call: from b back to a, forward to b, and then past the end,
    // where it becomes null.
    EXPECT_EQ(t.GetPrevChild(root, pos), a);
    EXPECT_EQ(t.GetNextChild(root, pos), b);
    EXPECT_EQ(t.GetNextChild(root, pos), nullptr);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(t.Remove(a), 1);
    EXPECT_EQ(t.GetChildCount(root), 1);
    // Remove takes away the list entry only; the item still names its former parent.
    EXPECT_EQ(t.GetParent(a), root);
    // The final Release(root) no longer reaches this item, so it is deleted here.
    delete a;
    // A new root replaces the tree's reference.
    FlxTreeItem* other = t.InsertAfter("S", nullptr, static_cast<FlxTreeItem*>(nullptr));
    EXPECT_EQ(t.GetRoot(), other);
    delete other;
    // The tree now refers to the other root, so the first one is released through the local
    // pointer.
    Release(root);
}

TEST(FlxTree, FindWalksThirtyTwoLevels) {
    FlxTree t;
    FlxTreeItem* top = t.InsertAfter("n", nullptr, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeItem* cur = top;
    // A single chain of 40 items with the same text, the top one included.
    for (int i = 1; i < 40; ++i) cur = t.InsertAfter("n", cur, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeFind find;
    t.InitFind(nullptr, "n", &find);
    int count = 0;
    while (find.FindNext()) ++count;
    // The search keeps a path of levels 0 to 31, so the eight deepest items of the chain are not
    // reached.
    EXPECT_EQ(count, 32);
    Release(top);
}

TEST(FlxTree, FindStaysInSubtree) {
    FlxTree t;
    FlxTreeItem* root = t.InsertAfter("R", nullptr, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeItem* a = t.InsertAfter("x", root, static_cast<FlxTreeItem*>(nullptr));
    t.InsertAfter("y", a, static_cast<FlxTreeItem*>(nullptr));
    t.InsertAfter("x", root, static_cast<FlxTreeItem*>(nullptr));
    FlxTreeFind find;
    // Starts at the first x. Its sibling has the same name but lies outside the subtree, so the
    // search finds one item only.
    t.InitFind(a, "x", &find);
    EXPECT_EQ(find.FindNext(), a);
    EXPECT_EQ(find.FindNext(), nullptr);
    // InitFind resets the finished search, and a null start means the root. Next then returns
    // every item and ignores the name.
    t.InitFind(nullptr, "x", &find);
    std::vector<std::string> order;
    while (FlxTreeItem* i = find.Next()) order.push_back(i->Text);
    EXPECT_EQ(order, (std::vector<std::string>{"R", "x", "y", "x"}));
    Release(root);
}

}  // namespace
