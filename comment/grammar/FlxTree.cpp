// The generic tree of the grammar library.
#include "comment/grammar/FlxTree.h"

#include <iterator>
#include <memory>
#include <new>

namespace {

using Iter = std::list<FlxTreeItem*>::iterator;

// A position is the address of the list entry that holds the child pointer, not the address of the
// child. It can only be found by comparing entries one by one, so each lookup is linear. A
// position taken from another item's list matches nothing and gives end(). A position whose entry
// was erased must be dropped, because a later entry may get the same address.
Iter FindPos(FlxTreeItem* item, FlxPosition pos) {
    for (auto it = item->Children.begin(); it != item->Children.end(); ++it)
        if (static_cast<const void*>(&*it) == pos) return it;
    return item->Children.end();
}

// Compares pointers, not texts, so two children with equal text stay distinct.
Iter FindChild(FlxTreeItem* parent, const FlxTreeItem* child) {
    for (auto it = parent->Children.begin(); it != parent->Children.end(); ++it)
        if (*it == child) return it;
    return parent->Children.end();
}

// Dereferences the iterator, so it must not be end(). List entries do not move, so the result
// stays usable while other entries are inserted or erased.
FlxPosition PosOf(Iter it) {
    return static_cast<const void*>(&*it);
}

}  // namespace

FlxTreeItem* FlxTree::GetChild(FlxTreeItem* item, int index) const {
    if (!item || index < 0 || index >= GetChildCount(item)) return nullptr;
    // The range was checked above, so std::next cannot run past the list; the walk costs index
    // steps.
    return *std::next(item->Children.begin(), index);
}

FlxTreeItem* FlxTree::GetEldestChild(FlxTreeItem* item) const {
    return item && !item->Children.empty() ? item->Children.front() : nullptr;
}

FlxTreeItem* FlxTree::GetYoungestChild(FlxTreeItem* item) const {
    return item && !item->Children.empty() ? item->Children.back() : nullptr;
}

FlxPosition FlxTree::GetEldestChildPosition(FlxTreeItem* item) const {
    return item && !item->Children.empty() ? PosOf(item->Children.begin()) : nullptr;
}

FlxPosition FlxTree::GetYoungestChildPosition(FlxTreeItem* item) const {
    return item && !item->Children.empty() ? PosOf(std::prev(item->Children.end())) : nullptr;
}

FlxTreeItem* FlxTree::GetChildAt(FlxTreeItem* item, FlxPosition pos) const {
    if (!item || !pos) return nullptr;
    auto it = FindPos(item, pos);
    return it == item->Children.end() ? nullptr : *it;
}

// Moves pos on to the following entry and returns the child there. With children a and b and pos
// at a, the first call gives b and the next gives null with pos null. A null or unknown pos also
// ends the walk, so a loop has to take the first child from GetEldestChild and its position
// separately.
FlxTreeItem* FlxTree::GetNextChild(FlxTreeItem* item, FlxPosition& pos) const {
    if (!item || !pos) return pos = nullptr, nullptr;
    auto it = FindPos(item, pos);
    // The increment runs only after the first test has ruled out end(), which may not be advanced.
    if (it == item->Children.end() || ++it == item->Children.end()) return pos = nullptr, nullptr;
    pos = PosOf(it);
    return *it;
}

FlxTreeItem* FlxTree::GetPrevChild(FlxTreeItem* item, FlxPosition& pos) const {
    if (!item || !pos) return pos = nullptr, nullptr;
    auto it = FindPos(item, pos);
    // The first entry has no predecessor, so begin() must be caught before the decrement.
    if (it == item->Children.end() || it == item->Children.begin()) return pos = nullptr, nullptr;
    --it;
    pos = PosOf(it);
    return *it;
}

FlxPosition FlxTree::GetChildPosition(FlxTreeItem* item) const {
    if (!item || !item->Parent) return nullptr;
    auto it = FindChild(item->Parent, item);
    // Remove leaves Parent set, so an unlinked item reaches this point and is simply not found in
    // the list.
    return it == item->Parent->Children.end() ? nullptr : PosOf(it);
}

FlxTreeItem* FlxTree::GetNextSibling(FlxTreeItem* item) const {
    if (!item || !item->Parent) return nullptr;
    auto it = FindChild(item->Parent, item);
    // The same order as in GetNextChild: the item must be found before the iterator is advanced.
    if (it == item->Parent->Children.end() || ++it == item->Parent->Children.end()) return nullptr;
    return *it;
}

FlxTreeItem* FlxTree::GetPrevSibling(FlxTreeItem* item) const {
    if (!item || !item->Parent) return nullptr;
    auto it = FindChild(item->Parent, item);
    if (it == item->Parent->Children.end() || it == item->Parent->Children.begin()) return nullptr;
    return *std::prev(it);
}

// All four public inserts end here. With a sibling, only after matters; without one, only atEnd
// does. The returned item belongs to the caller.
FlxTreeItem* FlxTree::Insert(const std::string& text, FlxTreeItem* parent, FlxTreeItem* sibling, bool after,
                             bool atEnd) {
    // Holds the item until it is linked, so the early return below, or an exception while copying
    // the text or adding the entry, frees it again.
    std::unique_ptr<FlxTreeItem> item(new (std::nothrow) FlxTreeItem);
    if (!item) return nullptr;
    item->Text = text;
    if (!parent) {
        // The earlier root, if any, is neither released nor linked.
        Root = item.get();
        return item.release();
    }
    item->Parent = parent;
    auto& list = parent->Children;
    if (!sibling) {
        if (atEnd)
            list.push_back(item.get());
        else
            list.push_front(item.get());
        return item.release();
    }
    auto it = FindChild(parent, sibling);
    // The sibling must be a direct child of parent; otherwise nothing is linked and the new item
    // is freed.
    if (it == list.end()) return nullptr;
    list.insert(after ? std::next(it) : it, item.get());
    return item.release();
}

// With no sibling the item becomes the last child, so repeated calls keep the order of insertion.
FlxTreeItem* FlxTree::InsertAfter(const std::string& text, FlxTreeItem* parent, FlxTreeItem* sibling) {
    return Insert(text, parent, sibling, true, true);
}

// With no sibling the item becomes the first child, so inserting a, b, c in turn gives c, b, a.
FlxTreeItem* FlxTree::InsertBefore(const std::string& text, FlxTreeItem* parent, FlxTreeItem* sibling) {
    return Insert(text, parent, sibling, false, false);
}

// A null parent makes a new root whatever the index is. With a parent, the index must name an
// existing child, so this form cannot put the first child into an empty list.
FlxTreeItem* FlxTree::InsertAfter(const std::string& text, FlxTreeItem* parent, int index) {
    FlxTreeItem* sibling = parent ? GetChild(parent, index) : nullptr;
    if (!parent) return Insert(text, nullptr, nullptr, true, true);
    if (!sibling) return nullptr;
    return Insert(text, parent, sibling, true, true);
}

FlxTreeItem* FlxTree::InsertBefore(const std::string& text, FlxTreeItem* parent, int index) {
    FlxTreeItem* sibling = parent ? GetChild(parent, index) : nullptr;
    if (!parent) return Insert(text, nullptr, nullptr, false, false);
    if (!sibling) return nullptr;
    return Insert(text, parent, sibling, false, false);
}

// Takes the item out of its parent's list but neither deletes it nor clears its Parent. The caller
// still has to release the item and its subtree. A root has no parent, so it gives 0 and Root
// stays as it is.
int FlxTree::Remove(FlxTreeItem* item) {
    if (!item || !item->Parent) return 0;
    auto it = FindChild(item->Parent, item);
    if (it == item->Parent->Children.end()) return 0;
    item->Parent->Children.erase(it);
    return 1;
}

int FlxTree::RemoveChild(FlxTreeItem* item, int index) {
    if (!item || index < 0 || index >= GetChildCount(item)) return 0;
    // Only the entry goes. Fetch the child with GetChild first if it is to be released, since its
    // pointer is lost here.
    item->Children.erase(std::next(item->Children.begin(), index));
    return 1;
}

int FlxTree::RemoveChild(FlxTreeItem* item, FlxPosition pos) {
    if (!item || !pos) return 0;
    auto it = FindPos(item, pos);
    if (it == item->Children.end()) return 0;
    // The entry behind pos is gone after this, so pos must not be used again.
    item->Children.erase(it);
    return 1;
}

// Must run before each new walk; it also resets a search that was used before. A null start means
// the whole tree.
int FlxTree::InitFind(FlxTreeItem* start, const std::string& name, FlxTreeFind* find) const {
    find->Start = start ? start : Root;
    find->Level = -1;
    find->Name = name;
    for (int i = 0; i < 32; ++i) find->Items[i] = nullptr, find->Indexes[i] = 0;
    return 1;
}

// Steps through the tree in preorder, a parent before its children. Items holds the path from
// Start to the current item and Level is its depth, so R{x{y},x} comes out as R, x, y, x. The
// current item must stay alive until the following call, which reads its children first.
FlxTreeItem* FlxTreeFind::Next() {
    if (!Start) return nullptr;
    if (Level == -1) {
        Level = 0;
        Items[0] = Start;
        Indexes[0] = 0;
        return Start;
    }
    // A finished walk has Level -2 and keeps returning null until InitFind is called again.
    if (Level < 0) return nullptr;
    FlxTreeItem* cur = Items[Level];
    // The path has 32 slots, levels 0 to 31; children below level 31 are passed over.
    if (cur && !cur->Children.empty() && Level < 31) {
        ++Level;
        Items[Level] = cur->Children.front();
        Indexes[Level] = 0;
        return Items[Level];
    }
    // No children: try the next sibling, else climb a level. The loop ends at level 0, so siblings
    // of Start are not visited.
    while (Level >= 1) {
        ++Indexes[Level];
        FlxTreeItem* parent = Items[Level - 1];
        if (Indexes[Level] < static_cast<int>(parent->Children.size())) {
            // The sibling is looked up by its index on every step, so removing an earlier entry of
            // this list during the walk makes it skip a child.
            Items[Level] = *std::next(parent->Children.begin(), Indexes[Level]);
            return Items[Level];
        }
        --Level;
    }
    Level = -2;  // the walk is over
    return nullptr;
}

// Goes on from the last hit, into that item's children too. The comparison is exact, including
// case.
FlxTreeItem* FlxTreeFind::FindNext() {
    while (FlxTreeItem* item = Next())
        if (item->Text == Name) return item;
    return nullptr;
}
