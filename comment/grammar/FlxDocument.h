// The result of analysing one comment text: a copy of the text and a tree of
// the keyword occurrences found in it.
#pragma once

#include <string>

#include "comment/grammar/FlxError.h"
#include "comment/grammar/FlxTree.h"

class FlxPattern;
class FlxPatternNode;

class FlxDocumentNode {
public:
    FlxPatternNode* PatternNode = nullptr;
    const char* Text = nullptr;  // what Offset refers to; not owned
    int Offset = 0;
    int Length = 0;
    int Changed = 0;
    int HasValue = 0;
    std::string Value;
};

class FlxDocument {
public:
    FlxDocument() = default;
    // A document owns its text and result tree: copies would free them twice.
    FlxDocument(const FlxDocument&) = delete;
    FlxDocument& operator=(const FlxDocument&) = delete;
    ~FlxDocument();

    int Free(FlxError* err);
    const char* GetData() const { return Text; }
    FlxPattern* GetPattern() const { return Pattern; }
    FlxTree* GetTree() { return &Tree; }

    FlxPattern* Pattern = nullptr;
    char* Text = nullptr;
    FlxTree Tree;

private:
    friend class FlxPattern;
    static void FreeTraverse(FlxTreeItem* item);
};
