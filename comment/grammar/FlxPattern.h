// A loaded comment grammar: the keyword tree with its nodes, read from and
// written to a grammar file, and the analysis of comment text against it.
#pragma once

#include <string>

#include "comment/grammar/FlxError.h"
#include "comment/grammar/FlxPatternNode.h"
#include "comment/grammar/FlxTree.h"

class FlxDocument;
class FlxDocumentNode;

class FlxPattern {
public:
    FlxPattern() = default;
    // The pattern owns its tree, nodes and search handles: a copy would free
    // them twice, so patterns are not copied.
    FlxPattern(const FlxPattern&) = delete;
    FlxPattern& operator=(const FlxPattern&) = delete;
    virtual ~FlxPattern();

    int Load(const char* path, const char* root, FlxError* err);
    int Save(const char* path, FlxError* err);
    int MakeRootNode(const char* name, FlxError* err);
    int Free(FlxError* err);
    FlxTree* GetTree() { return &Tree; }
    FlxDocument* Analyze(const char* text, FlxError* err);

    std::string RootName;
    FlxTree Tree;
    std::string FileName;
    FlxError Error;
    std::string PreComment;
    std::string InLineComment;
    std::string PostComment;

private:
    friend class FlxPatternTest;
    void LoadGetDocType();
    int LoadIniFileParse(const std::string& parentSection, const std::string& name, FlxTreeItem* parent);
    FlxPatternNode* LoadGetFlxPtnNode(const std::string& section, const std::string& name);
    FlxDelete* LoadGetFlxDelInfo(const std::string& section);
    std::string GetString(const std::string& section, const char* key, const char* def);
    int GetInt(const std::string& section, const char* key, int def);
    void OnFindSet(FlxPatternNode* node);
    int OnFindInit(tagZELFINDINFO* find);
    int OnFindSetStr(tagZELFINDINFO* find, const std::string& text, int mode);
    int OnFindExec(tagZELFINDINFO* find, const char* text);
    void OnFindClose(tagZELFINDINFO* find);

public:
    // Escapes of a STRING pattern turned into their characters.
    static std::string ChangeEscString(const std::string& pattern);
    // A CHARSET attribute as the inside of a bracket expression; 0 (and the
    // error set) when it holds "^".
    int ChangeRuleString(std::string& out, const std::string& text, const char* keyName);

private:
    void FreeTraverse(FlxTreeItem* item);
    void GetErrorMessage(long code, const char* text) { Error.SetError(static_cast<int>(code), text); }

    static FlxPatternNode* FlxPatternNode_Create(const char* name);
    int SaveTreeParse();
    int SaveTraverse(const std::string& parentSection, FlxTreeItem* item);
    int SaveSetFlxPtnNode(const std::string& section, FlxPatternNode* node);
    int WriteCRFFile(const std::string& section, const char* key, const std::string& value);

    // Analysis.
    int SetDocumentTree(FlxDocument* doc);
    int SetDocumentTraverse(FlxDocument* doc, const char*& text, int& offset, int& length,
                            FlxTreeItem* parent, FlxTreeItem* grammarItem);
    int SetFlxDocumentNode(FlxDocument* doc, const char*& text, int& offset, int& length, FlxTreeItem* parent,
                           FlxTreeItem* grammarItem, FlxPatternNode* node);
    int CutFields(FlxDocument* doc, FlxTreeItem* resultItem, FlxTreeItem* grammarItem, FlxPatternNode& node,
                  const std::string& fieldText);
    int StartPatternFindExec(tagZELFINDINFO* find, const char* text, const std::string& included, int* pos,
                             int* len);
    int EndPatternFindExec(tagZELFINDINFO* find, const char* text, const std::string& included, int* pos,
                           int* len);
    int DeletePatternFindExec(FlxDelete* rule, FlxDocumentNode* node);

public:
    static int ZelByteLenToLen(const char* text, int bytes);
    static int ZelLenToByteLen(const char* text, int chars);
};
