// Releasing an analysis result.
#include "comment/grammar/FlxDocument.h"

// Frees the text copy and the result tree, each item's node before its children; keyword nodes
// stay untouched, since result nodes merely point at them.
FlxDocument::~FlxDocument() {
    if (Tree.Root || Text) Free(nullptr);
}

int FlxDocument::Free(FlxError* err) {
    if (err) err->SetError(0, "");
    if (Tree.Root) FreeTraverse(Tree.Root);
    Tree.Root = nullptr;
    delete[] Text;
    Text = nullptr;
    return 1;
}

void FlxDocument::FreeTraverse(FlxTreeItem* item) {
    delete static_cast<FlxDocumentNode*>(item->Data);
    for (FlxTreeItem* child : item->Children) FreeTraverse(child);
    delete item;
}
