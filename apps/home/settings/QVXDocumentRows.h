// The document lists of the customize and template pages: the documents of
// one family (design documents 1, lists 2) walked through the family's
// type-link tree, each display name once, and the rows sorted by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CListCtrlEx;
class CQVXDataLink;
class CQVXDataMap;
class CQVXDocument;

namespace QVXDocumentRows {

// The new name, or the base name when the new name is empty.
std::string DisplayName(const CQVXDocument* doc);
// 1 when either is missing; else -1, 0 or 1 by the display names' bytes.
int CompareDocuments(const CQVXDocument* a, const CQVXDocument* b);
// The documents of the family in tree order, each shown name once (the base
// name for a supplied document, the new name otherwise). editionOnly: only
// the categories made for the reduced edition (product type 4).
std::vector<CQVXDocument*> Documents(CQVXDataMap* map, unsigned char family, bool editionOnly = false);
// Every document node of the family (categories and documents in order).
std::vector<CQVXDataLink*> Nodes(CQVXDataMap* map, unsigned char family, bool editionOnly = false);
// Sets up the list of the page: one selection, three columns (the
// attribute, the document name and the third column's title, UTF-8).
void SetUpList(CListCtrlEx* list, bool fullRowSelect, const char* thirdColumn);
// Sorts the rows by their documents (item data), keeping the texts.
void Sort(CListCtrlEx* list);
// The row whose item data is the document, -1 when none.
int FindRow(const CListCtrlEx* list, const CQVXDocument* doc);
// Selects the row alone (none for -1).
void SelectRow(CListCtrlEx* list, int row);
// The row of the first selected item, -1 when none.
int SelectedRow(const CListCtrlEx* list);

}  // namespace QVXDocumentRows
