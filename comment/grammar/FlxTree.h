// A small ordered tree of texts with one untyped data pointer per item, and a
// depth-first name search over it. The tree owns nothing: owners release.
#pragma once

#include <list>
#include <string>

// Items carry the whole structure: each points to its parent and lists its children in order,
// while FlxTree keeps just the root pointer. The insert methods allocate an item and link it; the
// remove methods unlink it and leave the deletion to the caller. Children are reached by
// zero-based index, by sibling or by position. A search starts with InitFind, which loads a
// FlxTreeFind with a start item and a name, and then runs through Next or FindNext until null
// comes back.
class FlxTreeItem;
// Opaque handle of one entry of an item's child list; null when none.
using FlxPosition = const void*;

// Not copyable, since a copy would share the child pointers and name a parent that does not list
// it. Deleting an item neither unlinks it from its parent nor deletes its children or Data.
class FlxTreeItem {
public:
    FlxTreeItem() = default;
    FlxTreeItem(const FlxTreeItem&) = delete;
    FlxTreeItem& operator=(const FlxTreeItem&) = delete;

    std::string Text;
    // Null for a root. It keeps its value after FlxTree::Remove.
    FlxTreeItem* Parent = nullptr;
    std::list<FlxTreeItem*> Children;
    // The user must cast it back to the very type that was stored; no check is made.
    void* Data = nullptr;
};

class FlxTree;

// State of one walk, to be filled by FlxTree::InitFind. Separate objects can walk the same tree
// independently.
class FlxTreeFind {
public:
    FlxTreeItem* Next();
    FlxTreeItem* FindNext();

    std::string Name;
    // -1 before the first step, 0 to 31 for the depth below Start, -2 when the walk is over.
    int Level = -1;
    FlxTreeItem* Start = nullptr;
    // The path of the walk: Items[0] is Start and Items[Level] the current item.
    FlxTreeItem* Items[32] = {};
    // Indexes[n] is the place of Items[n] among the children of Items[n - 1]; slot 0 stays 0.
    int Indexes[32] = {};
};

class FlxTree {
public:
    FlxTreeItem* GetRoot() const { return Root; }
    int IsEmpty() const { return Root == nullptr; }
    FlxTreeItem* GetParent(FlxTreeItem* item) const { return item ? item->Parent : nullptr; }
    // Returns the item's own string, so writing through the reference changes the item. Unlike
    // GetParent, the accessors from here to GetChildNumber need a non-null item.
    std::string& GetText(FlxTreeItem* item) const { return item->Text; }
    std::string& GetItemText(FlxTreeItem* item) const { return item->Text; }
    void SetText(FlxTreeItem* item, const std::string& text) const { item->Text = text; }
    void SetItemText(FlxTreeItem* item, const std::string& text) const { item->Text = text; }
    void* GetData(FlxTreeItem* item) const { return item->Data; }
    void* GetItemData(FlxTreeItem* item) const { return item->Data; }
    void SetData(FlxTreeItem* item, void* data) const { item->Data = data; }
    void SetItemData(FlxTreeItem* item, void* data) const { item->Data = data; }
    int GetChildCount(FlxTreeItem* item) const { return static_cast<int>(item->Children.size()); }
    int GetChildNumber(FlxTreeItem* item) const { return GetChildCount(item); }
    FlxTreeItem* GetChild(FlxTreeItem* item, int index) const;
    FlxTreeItem* GetEldestChild(FlxTreeItem* item) const;
    FlxTreeItem* GetYoungestChild(FlxTreeItem* item) const;
    FlxPosition GetEldestChildPosition(FlxTreeItem* item) const;
    FlxPosition GetYoungestChildPosition(FlxTreeItem* item) const;
    FlxTreeItem* GetChildAt(FlxTreeItem* item, FlxPosition pos) const;
    // Here and in GetPrevChild pos is both input and output, and becomes null at the end.
    FlxTreeItem* GetNextChild(FlxTreeItem* item, FlxPosition& pos) const;
    FlxTreeItem* GetPrevChild(FlxTreeItem* item, FlxPosition& pos) const;
    FlxPosition GetChildPosition(FlxTreeItem* item) const;
    FlxTreeItem* GetNextSibling(FlxTreeItem* item) const;
    FlxTreeItem* GetPrevSibling(FlxTreeItem* item) const;

    FlxTreeItem* InsertAfter(const std::string& text, FlxTreeItem* parent, FlxTreeItem* sibling);
    FlxTreeItem* InsertBefore(const std::string& text, FlxTreeItem* parent, FlxTreeItem* sibling);
    FlxTreeItem* InsertAfter(const std::string& text, FlxTreeItem* parent, int index);
    FlxTreeItem* InsertBefore(const std::string& text, FlxTreeItem* parent, int index);
    FlxTreeItem* InsertItemAfter(const std::string& t, FlxTreeItem* p, FlxTreeItem* s) {
        return InsertAfter(t, p, s);
    }
    FlxTreeItem* InsertItemBefore(const std::string& t, FlxTreeItem* p, FlxTreeItem* s) {
        return InsertBefore(t, p, s);
    }
    FlxTreeItem* InsertItemAfter(const std::string& t, FlxTreeItem* p, int i) { return InsertAfter(t, p, i); }
    FlxTreeItem* InsertItemBefore(const std::string& t, FlxTreeItem* p, int i) {
        return InsertBefore(t, p, i);
    }

    int Remove(FlxTreeItem* item);
    int RemoveChild(FlxTreeItem* item, int index);
    int RemoveChild(FlxTreeItem* item, FlxPosition pos);

    int InitFind(FlxTreeItem* start, const std::string& name, FlxTreeFind* find) const;

    // Set by an insert without a parent and not cleared by the remove methods, so whoever deletes
    // the root has to reset or replace it.
    FlxTreeItem* Root = nullptr;

private:
    FlxTreeItem* Insert(const std::string& text, FlxTreeItem* parent, FlxTreeItem* sibling, bool after,
                        bool atEnd);
};
