// Layout computation of the record layout engine: selection, REDEFINES and
// bit layouts, OCCURS expansion, fillers, abridging and drawn positions.
#include <algorithm>
#include <memory>
#include <set>

#include "platform/text/sjis.h"
#include "reclayout/CQVXRecLayoutControl.h"
#include "reclayout/QVXRecDrawStrings.h"

namespace {

using ItemList = std::vector<CQVXLayoutItemData*>;

// Number of subordinates of list[index]: the following items that are deeper.
size_t SubordinateCount(const ItemList& list, size_t index) {
    // Compares depth (Level), not the declared LevelNum, and stops at the first item that is not
    // deeper. For depths 1, 2, 3, 2 the first item has 3 subordinates and the second has 1.
    size_t n = 0;
    uint16_t level = list[index]->GetLevel();
    for (size_t i = index + 1; i < list.size() && list[i]->GetLevel() > level; ++i) ++n;
    return n;
}

// Index of the next sibling of list[index], or npos.
size_t NextSibling(const ItemList& list, size_t index) {
    uint16_t level = list[index]->GetLevel();
    for (size_t i = index + 1; i < list.size(); ++i) {
        // A shallower item closes the parent group, so no sibling can follow; deeper items in
        // between are passed over.
        if (list[i]->GetLevel() < level) return std::string::npos;
        if (list[i]->GetLevel() == level) return i;
    }
    return std::string::npos;
}

std::string Decimal(int64_t n) {
    return std::to_string(n);
}

std::string CountedPicture(const char* letter, int64_t n) {
    // A count of 1 is written without brackets: "X" for 1, "X(5)" for 5.
    return n == 1 ? std::string(letter) : std::string(letter) + "(" + Decimal(n) + ")";
}

void RemoveMarked(ItemList& list, const std::set<CQVXLayoutItemData*>& marked) {
    // Takes the pointers out of the list without deleting the items, which by then belong to
    // another layout.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](CQVXLayoutItemData* item) { return marked.count(item) != 0; }),
               list.end());
}

}  // namespace

void CQVXRecLayoutControl::AddList(ItemList& list, CQVXLayoutItemData* item) {
    // Finds the first entry that must come after the new item: a later byte, a later bit in the
    // same byte, or, at the same position, a deeper level. A group therefore lands in front of
    // children that start where it starts, which SubordinateCount relies on.
    auto it = std::find_if(list.begin(), list.end(), [&](const CQVXLayoutItemData* e) {
        if (e->GetOffsetByte() > item->GetOffsetByte()) return true;
        if (e->GetOffsetByte() != item->GetOffsetByte()) return false;
        if (e->GetOffsetBit() > item->GetOffsetBit()) return true;
        return e->GetLevel() > item->GetLevel();
    });
    list.insert(it, item);
}

void CQVXRecLayoutControl::AddLayoutList(ItemList& list, CQVXLayoutItemData* item) {
    // The same idea by drawn offset. It serves the row pieces of SetLayoutPosition, whose real
    // offsets need not follow the drawn order once an item is abridged.
    auto it = std::find_if(list.begin(), list.end(), [&](const CQVXLayoutItemData* e) {
        if (e->GetOffsetLayout() > item->GetOffsetLayout()) return true;
        return e->GetOffsetLayout() == item->GetOffsetLayout() && e->GetLevel() > item->GetLevel();
    });
    list.insert(it, item);
}

// Meant for a newly made target: clause strings and sub-layouts are appended and marks are added,
// so a used target would keep its old ones. The sub-layout pointers are shared afterwards, and
// callers clear them on one of the two items.
void CQVXRecLayoutControl::SetLayoutItemData(CQVXLayoutItemData* t, const CQVXLayoutItemData* s) {
    t->SetLevelNum(s->GetLevelNum());
    t->SetOffsetByte(s->GetOffsetByte());
    t->SetOffsetBit(s->GetOffsetBit());
    t->SetDataType(s->GetDataType());
    t->SetDataName(s->GetDataName());
    t->SetDataNameJpn(s->GetDataNameJpn());
    t->SetPicture(s->GetPicture());
    t->SetUsage(s->GetUsage());
    t->SetOccurs(s->GetOccurs());
    t->SetEncoding(s->GetEncoding());
    t->SetLength(s->GetLength());
    t->SetLevel(s->GetLevel());
    t->SetItemClause(s->GetItemClause());
    t->SetRedefineData(s->GetRedefineData());
    t->SetRedefineDataJpn(s->GetRedefineDataJpn());
    t->SetTypeData(s->GetTypeData());
    t->SetTypeDataJpn(s->GetTypeDataJpn());
    t->SetClassData(s->GetClassData());
    t->SetOffsetLayout(s->GetOffsetLayout());
    t->SetLayoutSize(s->GetLayoutSize());
    t->SetContinue(s->GetContinue());
    t->SetNotesAreaAIndex(s->GetNotesAreaAIndex());
    t->SetNotesAreaAJpnIndex(s->GetNotesAreaAJpnIndex());
    t->SetShortItem(s->GetShortItem());
    t->SetWriteItem(s->GetWriteItem());
    t->SetRedefineInfo(s->GetRedefineInfo());
    t->SetItem(s->GetItem());
    for (const std::string& clause : s->GetClauseStrings()) t->SetClauseString(clause.c_str());
    for (CQVXLayoutTypeData* sub : s->SubLayouts()) t->SubLayouts().push_back(sub);
}

// Start and size are in bits when bits is set, otherwise in bytes. A bit filler with start 13 and
// size 3 gets byte 1, bit 5 and picture "1(3)". The caller has to put the result into a layout,
// which then deletes it.
CQVXLayoutItemData* CQVXRecLayoutControl::NewFiller(int64_t start, int64_t size, uint16_t level, bool bits) {
    auto* f = new CQVXLayoutItemData();
    f->SetItem(QVX_ITEM_FILLER);
    f->SetLength(static_cast<uint32_t>(size));
    f->SetLayoutSize(static_cast<int32_t>(size));
    f->SetLevel(level);
    if (bits) {
        f->SetBitPosition(start);
        f->SetDataType(QVX_DATATYPE_BIT);
        f->SetPicture(CountedPicture("1", size));
    } else {
        f->SetOffsetByte(static_cast<int32_t>(start));
        f->SetDataType(QVX_DATATYPE_FILLER);
        f->SetPicture(CountedPicture("X", size));
    }
    f->SetOffsetLayout(static_cast<int32_t>(start));
    return f;
}

std::vector<CQVXLayoutTypeData*> CQVXRecLayoutControl::LayoutsToWalk(bool withBits) const {
    // The record comes first. The result is a separate list, so a pass may add layouts to
    // m_TypeDataList while walking; those new layouts are not visited by that walk.
    std::vector<CQVXLayoutTypeData*> out{m_pRecordTypeData};
    for (CQVXLayoutTypeData* t : m_TypeDataList) {
        if (withBits || t->GetKind() != QVX_LAYOUT_BIT) out.push_back(t);
    }
    return out;
}

int CQVXRecLayoutControl::AddLayoutData() {
    ItemList items;
    // Empties the member list, so from here each item must end up either in the record or in the
    // discarded list.
    items.swap(m_ItemList);
    bool keeping = true;
    std::vector<CQVXLayoutItemData*> discarded;
    for (size_t i = 0; i < items.size(); ++i) {
        CQVXLayoutItemData* item = items[i];
        // When the second item is itself a redefinition below level number 1, it and everything
        // after it are dropped. At most the first item remains, which is fewer than
        // CheckRecordData demands.
        if (i == 1 && item->GetLevelNum() != 1 && item->IsRedefineData()) keeping = false;
        if (!keeping || item->GetLevel() >= 7 || item->GetLevelNum() == 66) {
            discarded.push_back(item);
            continue;
        }
        // Items of depth 7 and more are dropped, so a group at depth 6 has lost its children and
        // is turned into a plain item. With length 20 its picture becomes "@(20)".
        if (item->GetLevel() == 6 && item->IsGroup()) {
            item->SetDataType(QVX_DATATYPE_FILLER);
            item->SetPicture("@(" + Decimal(item->GetLength()) + ")");
        }
        if (item->GetItemClause() & QVX_CLAUSE_TYPE) {
            // Looks at the input list, where deeper items are still present, to learn whether the
            // type's own items follow.
            bool lastOrNotDeeper = i + 1 >= items.size() || items[i + 1]->GetLevel() <= item->GetLevel();
            if (lastOrNotDeeper) {
                // The bit type is kept because ExtractBitData recognises bit items by it.
                if (item->GetDataType() != QVX_DATATYPE_BIT) item->SetDataType(QVX_DATATYPE_FILLER);
                item->RemoveClauseString("TYPE " + item->GetTypeData());
            }
        }
        m_pRecordTypeData->Items().push_back(item);
    }
    for (CQVXLayoutItemData* item : discarded) delete item;
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::CheckRecordData() {
    const ItemList& items = m_pRecordTypeData->Items();
    // One header item alone has nothing below it to draw.
    if (items.size() < 2) return QVX_RECDRAW_NOTHING;
    uint16_t first = items[0]->GetLevelNum(), second = items[1]->GetLevelNum();
    // Level numbers 1 then 5 pass; 1 then 1 fail, because the second item would start another
    // record.
    if ((first != 1 && first != 77) || second == 1 || second == 77) return QVX_RECDRAW_BADRECORD;
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::ExtractRedefinesData(CQVXLayoutTypeData* layout) {
    ItemList& items = layout->Items();
    std::set<CQVXLayoutItemData*> removed;
    int rc = QVX_RECDRAW_OK;
    // The first item of a REDEFINES layout is the redefining item itself and still carries its
    // RedefineData. Starting at 0 would extract it again without end.
    size_t i = layout->GetKind() == QVX_LAYOUT_REDEFINES ? 1 : 0;
    while (i < items.size()) {
        CQVXLayoutItemData* r = items[i];
        if (!r->IsRedefineData() || r->GetLevelNum() == 1) {
            ++i;
            continue;
        }
        auto made = std::make_unique<CQVXLayoutTypeData>(QVX_LAYOUT_REDEFINES);
        CQVXLayoutTypeData* n = made.get();
        m_TypeDataList.push_back(made.release());
        layout->Children().push_back(n);
        n->Items().push_back(r);
        removed.insert(r);
        r->RemoveClauseString("REDEFINES " + r->GetRedefineData());
        // Searches backwards for the nearest earlier item of that name. Items already moved out
        // are still in the list at this point, so they can be found too. Without a match the
        // layout is still made, but it hangs on no item and RedefineInfo stays null.
        for (size_t j = i; j-- > 0;) {
            if (items[j]->GetDataName() == r->GetRedefineData()) {
                items[j]->SetItem(QVX_ITEM_REDEFINED);
                items[j]->SubLayouts().push_back(n);
                r->SetRedefineInfo(items[j]);
                break;
            }
        }
        // The redefining item takes its whole subtree along, so its depths stay consistent in the
        // new layout.
        size_t subs = SubordinateCount(items, i);
        for (size_t k = 1; k <= subs; ++k) {
            n->Items().push_back(items[i + k]);
            removed.insert(items[i + k]);
        }
        // A lone plain item is put at depth 1 at once; deeper structures keep their depths until
        // SetRedefinesLevel shifts them.
        if (subs == 0 && !r->IsGroup()) r->SetLevel(1);
        i += 1 + subs;
        // Redefinitions inside the moved subtree become layouts of their own, children of the new
        // one.
        rc = ExtractRedefinesData(n);
        if (rc != QVX_RECDRAW_OK) break;
    }
    // Done last, because the index i and the backward search need the list unchanged. It also runs
    // after an error, so no item stays in two layouts.
    RemoveMarked(items, removed);
    return rc;
}

int CQVXRecLayoutControl::CreateBitData() {
    // Bit layouts made during the walk are not walked themselves, since the list was taken
    // beforehand.
    for (CQVXLayoutTypeData* layout : LayoutsToWalk(false)) {
        int rc = ExtractBitData(layout);
        if (rc != QVX_RECDRAW_OK) return rc;
    }
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::ExtractBitData(CQVXLayoutTypeData* layout) {
    // Walks a copy, as bit items leave the layout and one reference item per run takes their
    // place. A run is a sequence of bit items at one depth. Two items of 3 and 4 bits give a
    // header of 7 bits, a 1-byte reference with picture "X" and a padding filler of 1 bit.
    ItemList snapshot = layout->Items();
    std::set<CQVXLayoutItemData*> removed;
    std::vector<CQVXLayoutItemData*> refs;
    CQVXLayoutTypeData* group = nullptr;
    CQVXLayoutItemData* header = nullptr;
    CQVXLayoutItemData* ref = nullptr;
    uint16_t groupLevel = 0;
    int64_t bits = 0;
    int rc = QVX_RECDRAW_OK;
    // Finishes the open run, if there is one. Resetting group makes a second call harmless.
    auto close = [&]() {
        int r = QVX_RECDRAW_OK;
        if (group != nullptr) r = SetEndBitData(group, header, ref, bits);
        group = nullptr;
        return r;
    };
    for (CQVXLayoutItemData* item : snapshot) {
        if (item->GetDataType() != QVX_DATATYPE_BIT) {
            rc = close();
            if (rc != QVX_RECDRAW_OK) break;
            continue;
        }
        if (group != nullptr && item->GetLevel() == groupLevel) {
            // The extent must be added before the expansion below, which sets Occurs to 0. An item
            // of 2 bits occurring 3 times adds 6.
            bits += item->GetExtent();
            item->SetLevel(1);
            const CQVXLayoutItemData* last = group->Items().back();
            // After an expansion the last entry is the last repetition, so this is the true end of
            // the run so far.
            int64_t end = last->GetBitPosition() + last->GetLength();
            int64_t pos = item->GetBitPosition();
            // A gap between the items is filled and counted: an end at bit 43 and a start at bit
            // 45 give a filler of 2 bits.
            if (pos > end) {
                CQVXLayoutItemData* filler = NewFiller(end, pos - end, 1, true);
                filler->SetLevelNum(item->GetLevelNum());
                group->Items().push_back(filler);
                bits += pos - end;
            }
            group->Items().push_back(item);
            removed.insert(item);
            if (item->GetOccurs() != 0) {
                rc = ExtractOccursData(group->Items(), true);
                if (rc != QVX_RECDRAW_OK) break;
            }
            continue;
        }
        // Reached by the first bit item of a run, or by one at another depth, which ends the run
        // before it.
        rc = close();
        if (rc != QVX_RECDRAW_OK) break;
        auto made = std::make_unique<CQVXLayoutTypeData>(QVX_LAYOUT_BIT);
        group = made.get();
        m_TypeDataList.push_back(made.release());
        layout->Children().push_back(group);
        // The header sits at depth 0 and gets its length when the run is closed.
        header = new CQVXLayoutItemData();
        group->Items().push_back(header);
        header->SetOffsetByte(item->GetOffsetByte());
        header->SetDataType(QVX_DATATYPE_GROUP);
        header->SetLevel(0);
        // This item stands for the run in the byte layout. It keeps the depth and position of the
        // first bit item, so it falls into the same place, and the bit layout hangs on it.
        auto made_ref = std::make_unique<CQVXLayoutItemData>();
        ref = made_ref.get();
        ref->SetLevelNum(item->GetLevelNum());
        ref->SetOffsetByte(item->GetOffsetByte());
        ref->SetOffsetBit(item->GetOffsetBit());
        ref->SetLevel(item->GetLevel());
        ref->SetOffsetLayout(item->GetOffsetByte());
        ref->SetDataType(QVX_DATATYPE_FILLER);
        ref->SetItem(QVX_ITEM_BITREF);
        ref->SubLayouts().push_back(group);
        ++m_nBitExpand;
        // The running number goes on across layouts. Header and reference share the name, which
        // ties the drawn bit layout to its place in the record.
        std::string name = RecDrawString(1) + Decimal(m_nBitExpand);
        header->SetDataName(name);
        header->SetDataNameJpn(name);
        header->SetClauseString(name.c_str());
        ref->SetDataName(name);
        ref->SetDataNameJpn(name);
        // A redefinition belongs to the place in the byte layout, so it moves to the reference
        // item. The bit layout takes the item's own name instead.
        if (item->IsRedefineData()) {
            item->RemoveClauseString("REDEFINES " + item->GetRedefineData());
            ref->SetRedefineData(item->GetRedefineData());
            ref->SetRedefineDataJpn(item->GetRedefineDataJpn());
            group->SetName(item->GetDataName());
            group->SetNameJpn(item->GetDataNameJpn());
            item->SetRedefineData("");
        }
        refs.push_back(made_ref.release());
        group->Items().push_back(item);
        removed.insert(item);
        bits = item->GetExtent();
        groupLevel = item->GetLevel();
        item->SetLevel(1);
        if (item->GetOccurs() != 0) {
            rc = ExtractOccursData(group->Items(), true);
            if (rc != QVX_RECDRAW_OK) break;
        }
    }
    if (rc == QVX_RECDRAW_OK) {
        // A run that reaches the end of the list has no following item to close it.
        rc = close();
    }
    RemoveMarked(layout->Items(), removed);
    // Added after the removal, each at the place its offset gives. This happens on an error as
    // well, so the references are owned by the layout.
    for (CQVXLayoutItemData* r : refs) AddList(layout->Items(), r);
    return rc;
}

int CQVXRecLayoutControl::SetEndBitData(CQVXLayoutTypeData* group, CQVXLayoutItemData* header,
                                        CQVXLayoutItemData* ref, int64_t bits) {
    header->SetLength(static_cast<uint32_t>(bits));
    header->SetLayoutSize(static_cast<int32_t>(bits));
    int64_t q = bits / 8, r = bits % 8;
    // Rounds up to whole bytes: 13 bits give 2 bytes, picture "X(2)" and a filler of 3 bits. The
    // header length was set before the padding and stays 13.
    int64_t bytes = r == 0 ? q : q + 1;
    if (r != 0) {
        const CQVXLayoutItemData* last = group->Items().back();
        int64_t end = last->GetBitPosition() + last->GetLength();
        group->Items().push_back(NewFiller(end, 8 - r, 1, true));
    }
    ref->SetLength(static_cast<uint32_t>(bytes));
    ref->SetLayoutSize(static_cast<int32_t>(bytes));
    ref->SetPicture(CountedPicture("X", bytes));
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::CreateOccursData() {
    // Bit layouts are left out because ExtractBitData expands their OCCURS while building them.
    for (CQVXLayoutTypeData* layout : LayoutsToWalk(false)) {
        int rc = ExtractOccursData(layout->Items(), true);
        if (rc != QVX_RECDRAW_OK) return rc;
    }
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::ExtractOccursData(ItemList& list, bool allowed) {
    size_t i = 0;
    while (i < list.size()) {
        CQVXLayoutItemData* x = list[i];
        if (x->GetOccurs() == 0) {
            ++i;
            continue;
        }
        size_t subs = SubordinateCount(list, i);
        // Kept as a pointer, since the expansion changes the number of items and makes indexes
        // useless.
        CQVXLayoutItemData* next = i + 1 + subs < list.size() ? list[i + 1 + subs] : nullptr;
        ItemList s(list.begin() + i + 1, list.begin() + i + 1 + subs);
        // Takes the item and its subordinates out, so they can be completed and repeated as a list
        // of their own.
        list.erase(list.begin() + i, list.begin() + i + 1 + subs);
        int rc = QVX_RECDRAW_OK;
        if (!s.empty()) {
            // Inner tables are expanded first, so the copies of the outer one already contain
            // them. With allowed false they are written out in full: an inner table of 2 in an
            // outer one of 3 gives 6 entries.
            rc = ExtractOccursData(s, false);
            // Gaps are filled before the repetition, so that the fillers are copied with each
            // occurrence.
            if (rc == QVX_RECDRAW_OK) rc = ExtractOccursFillerArea(s);
            if (rc == QVX_RECDRAW_OK) rc = ExtractOccursParentArea(s, x);
        }
        if (rc == QVX_RECDRAW_OK) rc = ExpandOccurs(s, x, allowed);
        // After an earlier error ExpandOccurs has not put the item into the list; it must go back,
        // or nothing would own it.
        if (std::find(s.begin(), s.end(), x) == s.end()) s.insert(s.begin(), x);
        for (CQVXLayoutItemData* item : s) AddList(list, item);
        if (rc != QVX_RECDRAW_OK) return rc;
        if (next == nullptr) break;
        // Goes on at the item that followed the table, past the expanded occurrences.
        i = static_cast<size_t>(std::find(list.begin(), list.end(), next) - list.begin());
    }
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::ExtractOccursFillerArea(ItemList& sub) {
    std::vector<CQVXLayoutItemData*> fillers;
    for (size_t i = 0; i < sub.size(); ++i) {
        // A last child has no sibling after it; the space behind it is the concern of
        // AddGroupFillers.
        size_t b = NextSibling(sub, i);
        if (b == std::string::npos) continue;
        // Uses the extent, so an OCCURS not yet expanded counts in full. An item at byte 0 with
        // length 4 and a sibling at byte 6 give a filler of 2 at byte 4; touching or overlapping
        // siblings give none.
        int64_t end = sub[i]->GetOffsetByte() + sub[i]->GetExtent();
        int64_t gap = sub[b]->GetOffsetByte() - end;
        if (gap > 0) fillers.push_back(NewFiller(end, gap, sub[i]->GetLevel(), false));
    }
    // Inserted after the loop, as an insertion inside it would shift the indexes.
    for (CQVXLayoutItemData* f : fillers) AddList(sub, f);
    return QVX_RECDRAW_OK;
}

void CQVXRecLayoutControl::AddGroupFillers(const ItemList& list, std::vector<CQVXLayoutItemData*>& fillers) {
    // A group whose direct children fall short of its length gets a filler after its last child.
    for (size_t i = 0; i < list.size(); ++i) {
        uint16_t level = list[i]->GetLevel();
        int64_t sum = 0;
        const CQVXLayoutItemData* lastChild = nullptr;
        size_t n = SubordinateCount(list, i);
        for (size_t k = i + 1; k <= i + n; ++k) {
            // Direct children alone are summed; deeper items are already part of their parents'
            // lengths.
            if (list[k]->GetLevel() == level + 1) {
                sum += list[k]->GetExtent();
                lastChild = list[k];
            }
        }
        // A sum of 0 means no children, and such an item needs no filler. A group of length 10
        // with children of 4 and 3 gets a filler of 3.
        if (sum != 0 && sum < list[i]->GetLength() && lastChild != nullptr) {
            fillers.push_back(NewFiller(lastChild->GetOffsetByte() + lastChild->GetExtent(),
                                        list[i]->GetLength() - sum, lastChild->GetLevel(), false));
        }
    }
}

int CQVXRecLayoutControl::ExtractOccursParentArea(ItemList& sub, CQVXLayoutItemData* x) {
    std::vector<CQVXLayoutItemData*> fillers;
    AddGroupFillers(sub, fillers);
    int64_t sum = 0;
    for (const CQVXLayoutItemData* item : sub) {
        if (item->GetLevel() == x->GetLevel() + 1) sum += item->GetExtent();
    }
    for (const CQVXLayoutItemData* f : fillers) {
        if (f->GetLevel() == x->GetLevel() + 1) sum += f->GetExtent();
    }
    if (sum != 0 && sum < x->GetLength()) {
        int64_t size = x->GetLength() - sum;
        // The table item is not in its subordinate list, so its own shortfall is handled here. At
        // byte 10 with length 8 and children covering 6, the filler takes the 2 bytes from byte
        // 16, the end of the first occurrence.
        fillers.push_back(NewFiller(x->GetOffsetByte() + x->GetLength() - size, size,
                                    static_cast<uint16_t>(x->GetLevel() + 1), false));
    }
    for (CQVXLayoutItemData* f : fillers) AddList(sub, f);
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::ExpandOccurs(ItemList& sub, CQVXLayoutItemData* x, bool allowed) {
    if (!sub.empty()) {
        x->SetLayoutSize(static_cast<int32_t>(x->GetLength()));
        if (!x->IsGroup()) {
            std::string pic = x->GetPicture();
            // The first picture character may take two bytes, so its length is asked for rather
            // than assumed. "X(3)" on an item of length 12 becomes "X(12)".
            std::string head = pic.empty() ? "" : pic.substr(0, platform::text::CharLen(pic, 0));
            x->SetPicture(head + "(" + Decimal(x->GetLength()) + ")");
        }
    }
    int64_t len = x->GetLength();
    int64_t n = x->GetOccurs();
    // The copies inherit this 0, so neither they nor the item are expanded again.
    x->SetOccurs(0);
    // The repeat methods rely on the table item being first in the list.
    sub.insert(sub.begin(), x);
    const int64_t step = m_Option.StepLen;
    // Abridges when the occurrences between the first and the last fill more than two rows. With a
    // step of 16, length 9 and 10 occurrences, the 72 units between them exceed 32, so first
    // occurrence, block and last occurrence are kept.
    if (m_Option.OmitSameStepOccurs == 1 && allowed && n >= 3 && (n - 2) * len > 2 * step) {
        auto* a = new CQVXLayoutItemData();
        sub.push_back(a);
        a->SetLevelNum(x->GetLevelNum());
        a->SetLevel(x->GetLevel());
        int64_t shown = (n - 2) * len;
        if (x->GetDataType() == QVX_DATATYPE_BIT) {
            a->SetBitPosition(x->GetBitPosition() + len);
        } else {
            a->SetOffsetByte(static_cast<int32_t>(x->GetOffsetByte() + len));
        }
        a->SetOffsetLayout(a->GetOffsetByte());
        a->SetLength(static_cast<uint32_t>(shown));
        // The remainder plus one full row: 72 is drawn as 24. Both leave 8 when divided by 16, so
        // what follows starts in the same column as without abridging.
        a->SetLayoutSize(static_cast<int32_t>(shown % step + step));
        a->SetDataType(QVX_DATATYPE_FILLER);
        a->SetPicture("% (" + Decimal(shown) + ")");
        a->SetShortItem(1);
        // The block must still be the last entry here, as SetOccursLastRepeat reads it from the
        // back.
        return SetOccursLastRepeat(x, n, len, sub);
    }
    return SetOccursRepeat(x, n, len, sub);
}

int CQVXRecLayoutControl::SetOccursRepeat(CQVXLayoutItemData* x, int64_t n, int64_t len, ItemList& sub) {
    const size_t m = sub.size();
    const bool bits = x->GetDataType() == QVX_DATATYPE_BIT;
    for (int64_t k = 2; k <= n; ++k) {
        for (size_t i = 0; i < m; ++i) {
            // Each occurrence is copied from the one before it. With 2 entries per occurrence, the
            // third is made from entries 2 and 3.
            const CQVXLayoutItemData* src = sub[(k - 2) * m + i];
            auto* c = new CQVXLayoutItemData();
            SetLayoutItemData(c, src);
            sub.push_back(c);
            // Sub-layouts stay with the first occurrence, so they are not attached once more for
            // every repetition.
            c->SubLayouts().clear();
            if (i == 0) {
                // The first occurrence keeps its data name; the later ones show their number, "2",
                // "3" and so on.
                c->SetDataName(Decimal(k));
                c->SetDataNameJpn(Decimal(k));
                c->SetRedefineData("");
                c->SetRedefineDataJpn("");
            }
            if (bits) {
                c->SetBitPosition(src->GetBitPosition() + src->GetLength());
            } else {
                // Subordinates move by the whole occurrence length, not by their own. Length 4
                // from byte 4 gives bytes 4, 8 and 12.
                c->SetOffsetByte(static_cast<int32_t>(src->GetOffsetByte() + len));
            }
            c->SetOffsetLayout(c->GetOffsetByte());
        }
    }
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::SetOccursLastRepeat(CQVXLayoutItemData* x, int64_t n, int64_t len, ItemList& sub) {
    const CQVXLayoutItemData* a = sub.back();
    const bool bits = x->GetDataType() == QVX_DATATYPE_BIT;
    const size_t count = sub.size() - 1;  // X and its subordinates, before A
    for (size_t i = 0; i < count; ++i) {
        const CQVXLayoutItemData* src = sub[i];
        auto* c = new CQVXLayoutItemData();
        SetLayoutItemData(c, src);
        sub.push_back(c);
        c->SubLayouts().clear();
        c->SetRedefineData("");
        c->SetRedefineDataJpn("");
        if (i == 0) {
            c->SetDataName(Decimal(n));
            c->SetDataNameJpn(Decimal(n));
            if (bits) {
                c->SetBitPosition(a->GetBitPosition() + a->GetLength());
            } else {
                // The last occurrence starts where the block ends. In the example of length 9 and
                // 10 occurrences from byte 0, the block covers bytes 9 to 80 and this one starts
                // at 81, the same as (n - 1) * len used for the subordinates.
                c->SetOffsetByte(static_cast<int32_t>(a->GetOffsetByte() + a->GetLength()));
            }
        } else if (bits) {
            c->SetBitPosition(src->GetBitPosition() + (n - 1) * len);
        } else {
            c->SetOffsetByte(static_cast<int32_t>(src->GetOffsetByte() + (n - 1) * len));
        }
        c->SetOffsetLayout(c->GetOffsetByte());
    }
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::CreateFillerArea() {
    for (CQVXLayoutTypeData* layout : LayoutsToWalk(false)) {
        int rc = ExtractFillerArea(layout->Items());
        if (rc != QVX_RECDRAW_OK) return rc;
        // The record keeps its header item at depth 0.
        if (layout != m_pRecordTypeData) SetRedefinesLevel(layout);
    }
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::ExtractFillerArea(ItemList& list) {
    // Sibling gaps first, so that the group pass sees them as children.
    int rc = ExtractOccursFillerArea(list);
    if (rc != QVX_RECDRAW_OK) return rc;
    std::vector<CQVXLayoutItemData*> fillers;
    AddGroupFillers(list, fillers);
    for (CQVXLayoutItemData* f : fillers) AddList(list, f);
    return QVX_RECDRAW_OK;
}

void CQVXRecLayoutControl::SetRedefinesLevel(CQVXLayoutTypeData* layout) {
    ItemList& items = layout->Items();
    if (items.empty() || items[0]->GetLevel() == 1) return;
    // Moves the whole layout so that its first item is at depth 1: depths 3, 4, 4 become 1, 2, 2.
    // The lower bound of 0 keeps the unsigned level from wrapping round.
    int shift = 1 - static_cast<int>(items[0]->GetLevel());
    for (CQVXLayoutItemData* item : items) {
        item->SetLevel(static_cast<uint16_t>(std::max(0, item->GetLevel() + shift)));
    }
}

void CQVXRecLayoutControl::CreateAbridgeBaseData() {
    for (CQVXLayoutTypeData* layout : LayoutsToWalk(false)) ExtractAbridgeBaseData(layout);
}

void CQVXRecLayoutControl::ExtractAbridgeBaseData(CQVXLayoutTypeData* layout) {
    const int64_t step = m_Option.StepLen;
    for (CQVXLayoutItemData* item : layout->Items()) {
        // A group gets its drawn size from its children in SetLayoutPosition, and items of up to
        // two rows are drawn in full.
        if (item->IsGroup() || item->GetLength() <= 2 * step) continue;
        // With a step of 16, length 100 is drawn as 20. Length itself stays 100, which
        // SetLayoutPosition needs to find the real offset of the last row.
        item->SetLayoutSize(static_cast<int32_t>(item->GetLength() % step + step));
        // Blocks made by ExpandOccurs are marked already and have their "%", so it is not put on
        // twice.
        if (item->GetShortItem() != 1) item->SetPicture("% " + item->GetPicture());
        item->SetShortItem(1);
    }
}

int CQVXRecLayoutControl::CreateLayoutPosition() {
    for (CQVXLayoutTypeData* layout : LayoutsToWalk(true)) {
        int rc =
            layout->GetKind() == QVX_LAYOUT_BIT ? SetBitLayoutPosition(layout) : SetLayoutPosition(layout);
        if (rc != QVX_RECDRAW_OK) return rc;
    }
    return QVX_RECDRAW_OK;
}

int CQVXRecLayoutControl::SetLayoutPosition(CQVXLayoutTypeData* layout) {
    ItemList& t = layout->Items();
    if (t.empty()) return QVX_RECDRAW_OK;
    // Runs from the back so that inner groups are summed before the groups around them. The sums
    // use drawn sizes, so a group shrinks with its abridged children.
    for (size_t i = t.size() - 1; i-- > 0;) {
        if (t[i]->GetLevel() >= t[i + 1]->GetLevel()) continue;
        int64_t sum = 0;
        bool any = false;
        size_t n = SubordinateCount(t, i);
        for (size_t k = i + 1; k <= i + n; ++k) {
            if (t[k]->GetLevel() == t[i]->GetLevel() + 1) {
                sum += t[k]->GetLayoutSize();
                any = true;
            }
        }
        if (any) t[i]->SetLayoutSize(static_cast<int32_t>(sum));
    }
    size_t start = 0;
    if (t[0]->GetLevel() == 0) {
        t[0]->SetOffsetLayout(0);
        start = 1;
    }
    for (size_t i = start; i < t.size(); ++i) {
        if (i == start) {
            t[i]->SetOffsetLayout(0);
        } else if (t[i]->GetLevel() > t[i - 1]->GetLevel()) {
            // A first child starts where its parent starts; other items follow the end of the
            // previous one. Group A with children of 4 and 2, then D, gives offsets 0, 0, 4 and 6.
            t[i]->SetOffsetLayout(t[i - 1]->GetOffsetLayout());
        } else {
            t[i]->SetOffsetLayout(t[i - 1]->GetOffsetLayout() + t[i - 1]->GetLayoutSize());
        }
    }
    const int32_t step = m_Option.StepLen;
    // The size is read anew each time, because the pieces inserted below are visited as well and
    // split again if they still cross a row end.
    for (size_t i = 0; i < t.size(); ++i) {
        CQVXLayoutItemData* item = t[i];
        if (item->GetLevel() == 0) continue;
        int32_t c = item->GetOffsetLayout() % step;
        if (c + item->GetLayoutSize() <= step) continue;
        // With a step of 16, an item of size 10 at column 12 keeps 4 units and a piece of 6 starts
        // the next row.
        CQVXLayoutItemData* cont = SplitAtRowEnd(item, step - c, false);
        AddLayoutList(t, cont);
        if (item->GetShortItem() == 1) {
            size_t ci = static_cast<size_t>(std::find(t.begin(), t.end(), cont) - t.begin());
            if (cont->GetLayoutSize() <= step) {
                // This piece ends the abridged item, so it gets the offset of the item's last
                // bytes. Length 100 from byte 0, drawn as 20 from column 0, leaves a piece of 4 at
                // byte 96.
                cont->SetOffsetByte(cont->GetOffsetByte() + static_cast<int32_t>(cont->GetLength()) -
                                    cont->GetLayoutSize());
                if (cont->GetWriteItem() == 0) {
                    for (size_t k2 = i + 1; k2 <= ci; ++k2) t[k2]->SetWriteItem(1);
                }
            } else {
                // The piece still spans more than one row. Length 111 from byte 0, drawn as 31
                // from column 12, keeps 4; the remaining 27 get byte 84 and WriteItem 0. The next
                // split leaves 16 of them at 0 and gives the final 11, at byte 100, WriteItem 1
                // again.
                int32_t v =
                    cont->GetOffsetByte() + static_cast<int32_t>(cont->GetLength()) - cont->GetLayoutSize();
                for (size_t k2 = i + 1; k2 <= ci; ++k2) {
                    t[k2]->SetWriteItem(0);
                    t[k2]->SetLength(static_cast<uint32_t>(t[k2]->GetLayoutSize()));
                    t[k2]->SetOffsetByte(v);
                }
            }
        }
    }
    return QVX_RECDRAW_OK;
}

CQVXLayoutItemData* CQVXRecLayoutControl::SplitAtRowEnd(CQVXLayoutItemData* item, int32_t k, bool bits) {
    // The item keeps its first k units; the rest becomes a continuation piece
    // that starts the next row.
    auto* cont = new CQVXLayoutItemData();
    // Copied before the item is shortened, as the remainders below are taken from the full sizes.
    // The caller has to insert the piece into the layout.
    SetLayoutItemData(cont, item);
    item->SetLength(static_cast<uint32_t>(k));
    item->SetLayoutSize(k);
    cont->SetLength(cont->GetLength() - static_cast<uint32_t>(k));
    cont->SetLayoutSize(cont->GetLayoutSize() - k);
    if (bits) {
        cont->SetBitPosition(item->GetBitPosition() + k);
    } else {
        cont->SetOffsetByte(item->GetOffsetByte() + k);
    }
    cont->SetOffsetLayout(item->GetOffsetLayout() + k);
    cont->SetContinue(1);
    // Sub-layouts go on with the continuation, while the redefinition name stays on the first
    // piece, so neither appears twice.
    item->SubLayouts().clear();
    if (item->IsRedefineData()) {
        cont->SetRedefineData("");
        cont->SetRedefineDataJpn("");
    }
    return cont;
}

int CQVXRecLayoutControl::SetBitLayoutPosition(CQVXLayoutTypeData* layout) {
    ItemList& t = layout->Items();
    // Items below the header form one flat sequence, so offsets are a running sum of lengths: 3, 5
    // and 8 bits start at 0, 3 and 8.
    int32_t running = 0;
    for (CQVXLayoutItemData* item : t) {
        if (item->GetLevel() == 0) {
            item->SetOffsetLayout(0);
        } else {
            item->SetOffsetLayout(running);
            running += static_cast<int32_t>(item->GetLength());
        }
    }
    const int32_t step = m_Option.StepLen;
    for (size_t i = 0; i < t.size(); ++i) {
        CQVXLayoutItemData* item = t[i];
        if (item->GetLevel() == 0) continue;
        int32_t c = item->GetOffsetLayout() % step;
        if (c + item->GetLayoutSize() <= step) continue;
        CQVXLayoutItemData* cont = SplitAtRowEnd(item, step - c, true);
        if (item->GetShortItem() == 1 && cont->GetLayoutSize() <= step) {
            // As in the byte layout, the final piece of an abridged item is moved to the item's
            // last units.
            cont->SetBitPosition(cont->GetBitPosition() + cont->GetLength() - cont->GetLayoutSize());
        }
        // Continue right at the piece: it is broken again when needed.
        t.insert(t.begin() + i + 1, cont);
    }
    return QVX_RECDRAW_OK;
}
