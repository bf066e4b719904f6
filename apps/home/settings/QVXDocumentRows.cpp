// Document rows of the customize and template pages.
#include "apps/home/settings/QVXDocumentRows.h"

#include <algorithm>
#include <set>

#include "apps/listctrl/CListCtrlEx.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXDataMap.h"

namespace QVXDocumentRows {

// Turns a family's type-link tree into list rows that are sorted and found by document. Nodes
// walks the categories and their document nodes, and Documents resolves the nodes' keys and drops
// repeated names. Sort, FindRow and the comparison take each row's item data as a CQVXDocument
// pointer, so it must be set before they run and the documents must outlive the rows. The name
// shown is the new name, with the base name as fallback.
std::string DisplayName(const CQVXDocument* doc) {
    if (!doc) return {};
    return doc->GetNewDoc().empty() ? doc->GetDoc() : doc->GetNewDoc();
}

int CompareDocuments(const CQVXDocument* a, const CQVXDocument* b) {
    if (!a || !b) return 1;
    // The names are compared as unsigned bytes, not by language rules: a name starting with an
    // ASCII letter comes before one whose first byte is 0x80 or higher.
    const int c = DisplayName(a).compare(DisplayName(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::vector<CQVXDataLink*> Nodes(CQVXDataMap* map, unsigned char family, bool editionOnly) {
    std::vector<CQVXDataLink*> nodes;
    // A null map or a family without a link gives an empty list, not an error. The pointers
    // returned still belong to the tree and are valid only as long as it keeps its nodes.
    CQVXDataLink* root = map ? map->GetDocTypeLink(family) : nullptr;
    if (!root) return nodes;
    for (auto& category : *root->GetAllLow()) {
        if (!category) continue;
        if (editionOnly) {
            CQVXDocCategory* kind = map->GetDocCategory(category->GetKey());
            // A category whose key has no CQVXDocCategory is left out together with all its
            // documents, as is one that IsType answers with 0.
            if (!kind || kind->IsType(family, 2, 2, 0x30, 1, 0) == 0) continue;
        }
        for (auto& node : *category->GetAllLow())
            if (node) nodes.push_back(node.get());
    }
    return nodes;
}

std::vector<CQVXDocument*> Documents(CQVXDataMap* map, unsigned char family, bool editionOnly) {
    std::vector<CQVXDocument*> docs;
    std::set<std::string> shown;
    // The map needs no null check here, because Nodes returns nothing for a null map and the loop
    // body is never entered.
    for (CQVXDataLink* node : Nodes(map, family, editionOnly)) {
        CQVXDocument* doc = map->GetDocument(node->GetKey());
        if (!doc) continue;
        const std::string name = doc->GetUser() == 0 ? doc->GetDoc() : doc->GetNewDoc();
        // The first document in tree order keeps the name: A, B, A gives the first A and B. Nodes
        // without a document were skipped above and so do not use up a name.
        if (!shown.insert(name).second) continue;
        docs.push_back(doc);
    }
    return docs;
}

// Copies all rows out, sorts the copies and builds the list anew. Only the column texts and the
// item data are carried over, so a selection has to be set again afterwards, for instance with
// FindRow and SelectRow.
void Sort(CListCtrlEx* list) {
    struct Row {
        std::vector<std::string> texts;
        uintptr_t data;
    };
    std::vector<Row> rows;
    const int columns = list->GetColumnCount();
    for (int i = 0; i < list->GetItemCount(); ++i) {
        Row row{{}, list->GetItemData(i)};
        for (int c = 0; c < columns; ++c) row.texts.push_back(list->GetItemText(i, c));
        rows.push_back(std::move(row));
    }
    // The stable sort leaves documents of equal display name in the order they had.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return CompareDocuments(reinterpret_cast<const CQVXDocument*>(a.data),
                                reinterpret_cast<const CQVXDocument*>(b.data)) < 0;
    });
    list->DeleteAllItems();
    for (const Row& row : rows) {
        const int at =
            list->InsertItem(list->GetItemCount(), row.texts.empty() ? std::string() : row.texts[0]);
        for (int c = 1; c < columns; ++c) list->SetItemText(at, c, row.texts[c]);
        list->SetItemData(at, row.data);
    }
}

int FindRow(const CListCtrlEx* list, const CQVXDocument* doc) {
    if (!doc) return -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemData(i) == reinterpret_cast<uintptr_t>(doc)) return i;
    return -1;
}

void SelectRow(CListCtrlEx* list, int row) {
    const int old = SelectedRow(list);
    // Only the first selected row is cleared, which is enough because SetUpList gives the list
    // single selection. With row -1 this is the only step, and nothing stays selected.
    if (old >= 0 && old != row) list->SetItemState(old, 0, CListCtrlEx::LVIS_SELECTED);
    if (row >= 0) list->SetItemState(row, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
}

int SelectedRow(const CListCtrlEx* list) {
    return list->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
}

void SetUpList(CListCtrlEx* list, bool fullRowSelect, const char* thirdColumn) {
    using platform::text::sjis;
    list->ModifyStyle(
        0, CListCtrlEx::LVS_SINGLESEL | CListCtrlEx::LVS_SHOWSELALWAYS | CListCtrlEx::LVS_NOSORTHEADER);
    list->setMinimumWidth(420);
    list->SetExtendSelection(fullRowSelect);
    // The two name columns share what the 40 of the first column leaves. A list narrower than 420
    // counts as 420, giving (420 - 40) / 2 = 190 each; at 600 they get 280.
    const int width = (std::max(list->width(), 420) - 40) / 2;
    list->InsertColumn(0, sjis("属性"), CListCtrlEx::LVCFMT_LEFT, 40);
    list->InsertColumn(1, sjis("ドキュメント名"), CListCtrlEx::LVCFMT_LEFT, width);
    list->InsertColumn(2, sjis(thirdColumn), CListCtrlEx::LVCFMT_LEFT, width);
}

}  // namespace QVXDocumentRows
