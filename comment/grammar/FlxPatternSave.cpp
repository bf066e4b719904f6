// Writing a comment grammar into its grammar file, and starting a new one.
#include <cerrno>
#include <new>

#include "comment/grammar/FlxGrammarFile.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/inifile/inifile.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

// Creates a keyword with the defaults of a new grammar. Its patterns are empty, and for STARTEND
// the analysis then takes the whole window as the occurrence. Returns null when memory runs out.
FlxPatternNode* FlxPattern::FlxPatternNode_Create(const char* name) {
    auto* node = new (std::nothrow) FlxPatternNode;
    if (!node) return nullptr;
    node->Name = name ? name : "";
    node->ElementType = "STARTEND";
    node->Order = node->StartPatternIncluded = node->EndPatternIncluded = "NO";
    node->Repeat = node->RepeatBreak = node->Field = node->FixedName = "NO";
    node->FieldSpaces = FlxDefaultFieldSpaces();
    return node;
}

// Starts a grammar that consists of a root keyword alone, with the root item and its node both
// named after RootName. Returns 0 and error 4000 if either allocation fails.
int FlxPattern::MakeRootNode(const char* name, FlxError* err) {
    if (err) err->SetError(0, "");
    RootName = name ? name : "";
    PreComment = InLineComment = PostComment = "NO";
    FlxTreeItem* item = Tree.InsertAfter(RootName, nullptr, static_cast<FlxTreeItem*>(nullptr));
    FlxPatternNode* node = item ? FlxPatternNode_Create(RootName.c_str()) : nullptr;
    if (!node) {
        // The item may already be linked as the root, so Root is cleared along with the deletion.
        // When the item itself could not be created, the delete does nothing.
        delete item;
        Tree.Root = nullptr;
        GetErrorMessage(4000, "");
        if (err) *err = Error;
        return 0;
    }
    item->Data = node;
    return 1;
}

// Checks the target, then writes the grammar key by key through SaveTreeParse. The first key that
// fails ends the save with 0, and err receives a copy of the error.
int FlxPattern::Save(const char* path, FlxError* err) {
    if (err) err->SetError(0, "");
    Error.SetError(0, "");
    const std::string file = path ? path : "";
    int result = 0;
    // A nonzero result is itself the error code. This test comes first, so a path that cannot be
    // opened is reported as such even if its extension is wrong too.
    if (int code = FlxOpenForWriting(file)) {
        GetErrorMessage(code, file.c_str());
    } else if (!FlxHasGrammarExtension(file)) {
        GetErrorMessage(1000, file.c_str());
    } else {
        // Has to be set before the tree is written, because WriteCRFFile takes its target from
        // FileName. A rejected path leaves the previous name in place.
        FileName = file;
        result = SaveTreeParse();
    }
    if (err) *err = Error;
    return result;
}

int FlxPattern::WriteCRFFile(const std::string& section, const char* key, const std::string& value) {
    if (platform::inifile::WritePrivateProfileString(section.c_str(), key, value.c_str(), FileName.c_str()))
        return 1;
    // errno is read straight after the failed write, before another call can change it. A full
    // disk or an exhausted quota gives 1005, any other cause 1006.
    GetErrorMessage(errno == ENOSPC || errno == EDQUOT ? 1005 : 1006, FileName.c_str());
    return 0;
}

int FlxPattern::SaveTreeParse() {
    FlxTreeItem* root = Tree.GetRoot();
    if (!root) {
        GetErrorMessage(1006, FileName.c_str());
        return 0;
    }
    // The document settings get a section beside the root's own: a root "Doc" uses "Doc._DocType".
    const std::string docType = root->Text + "._DocType";
    // InLineComment is read by Load but never written.
    if (!WriteCRFFile(docType, "PreComment", PreComment)) return 0;
    if (!WriteCRFFile(docType, "PostComment", PostComment)) return 0;
    return SaveTraverse("", root);
}

// Writes a keyword and then its subtree. Section names are the path from the root joined by dots,
// so "C" below "B" below "A" is stored in "A.B.C". The root comes with an empty parent section and
// therefore has no leading dot.
int FlxPattern::SaveTraverse(const std::string& parentSection, FlxTreeItem* item) {
    auto* node = static_cast<FlxPatternNode*>(item->Data);
    if (!node) {
        GetErrorMessage(1006, FileName.c_str());
        return 0;
    }
    const std::string section = parentSection.empty() ? item->Text : parentSection + "." + item->Text;
    // The empty value stands for a keyword without children and replaces any list already in the
    // file. Field items get no Content here.
    if (node->ElementType != "FIELDITEM" && !WriteCRFFile(section, "Content", "")) return 0;
    if (!SaveSetFlxPtnNode(section, node)) return 0;
    std::string content;
    bool first = true;
    for (FlxTreeItem* child : item->Children) {
        if (!SaveTraverse(section, child)) return 0;
        if (!first) content += ',';
        content += child->Text;
        first = false;
    }
    // The list is written once the children's sections are done; children "B" and "C" give "B,C",
    // in tree order.
    if (!item->Children.empty() && !WriteCRFFile(section, "Content", content)) return 0;
    return 1;
}

// Writes the attributes of one keyword into its section, stopping at the first failure. Patterns
// and field spaces are quoted so that blanks at their ends stay visible as part of the value.
int FlxPattern::SaveSetFlxPtnNode(const std::string& s, FlxPatternNode* n) {
    auto quoted = [](const std::string& v) { return "\"" + v + "\""; };
    auto num = [](int v) { return txt::Format("%d", v); };
    if (!WriteCRFFile(s, "ElementType", n->ElementType)) return 0;
    if (!WriteCRFFile(s, "DeleteInfoNumber", num(n->DeleteInfoNumber))) return 0;
    // Bounded by the array size as well as by the count, since DeleteRule holds four entries.
    for (int i = 0; i < n->DeleteInfoNumber && i < 4; ++i) {
        FlxDelete* rule = n->DeleteRule[i];
        if (!rule) continue;
        // Rules are numbered from 1 by their slot: the first rule of "A.B" goes to
        // "A.B._Delete.01". A null slot is skipped without renumbering those after it.
        const std::string rs = txt::Format("%s._Delete.%02d", s.c_str(), i + 1);
        if (!WriteCRFFile(rs, "DeleteType", rule->DeleteType)) return 0;
        if (!WriteCRFFile(rs, "DeletePattern", quoted(rule->DeletePattern))) return 0;
        if (!WriteCRFFile(rs, "DeletePatternType", rule->DeletePatternType)) return 0;
    }
    // The remaining keys control searching, repeating and splitting, which the analysis does not
    // do for a field item.
    if (n->ElementType == "FIELDITEM") return 1;
    if (!WriteCRFFile(s, "Order", n->Order)) return 0;
    if (!WriteCRFFile(s, "StartPatternType", n->StartPatternType)) return 0;
    if (!WriteCRFFile(s, "StartPatternIncluded", n->StartPatternIncluded)) return 0;
    // All three slots are written, empty ones as a pair of quotes, so a pattern removed since an
    // earlier save does not linger in the file.
    for (int i = 0; i < 3; ++i)
        if (!WriteCRFFile(s, ("StartPattern" + std::to_string(i + 1)).c_str(), quoted(n->StartPattern[i])))
            return 0;
    if (!WriteCRFFile(s, "EndPatternType", n->EndPatternType)) return 0;
    if (!WriteCRFFile(s, "EndPatternIncluded", n->EndPatternIncluded)) return 0;
    for (int i = 0; i < 3; ++i)
        if (!WriteCRFFile(s, ("EndPattern" + std::to_string(i + 1)).c_str(), quoted(n->EndPattern[i])))
            return 0;
    if (!WriteCRFFile(s, "Repeat", n->Repeat)) return 0;
    if (!WriteCRFFile(s, "RepeatBreakCount", num(n->RepeatBreakCount))) return 0;
    if (!WriteCRFFile(s, "RepeatBreak", n->RepeatBreak)) return 0;
    if (!WriteCRFFile(s, "RepeatBreakCondition", quoted(n->RepeatBreakCondition))) return 0;
    if (!WriteCRFFile(s, "Field", n->Field)) return 0;
    if (!WriteCRFFile(s, "FieldDelimiter", quoted(n->FieldDelimiter))) return 0;
    if (!WriteCRFFile(s, "FieldDelimiterType", n->FieldDelimiterType)) return 0;
    if (!WriteCRFFile(s, "FieldChild", num(n->FieldChild))) return 0;
    if (!WriteCRFFile(s, "Tag", n->Tag)) return 0;
    // The default set is stored as an empty value; only a differing set is written out.
    const std::string spaces = n->FieldSpaces == FlxDefaultFieldSpaces() ? std::string() : n->FieldSpaces;
    if (!WriteCRFFile(s, "FieldSpaces", quoted(spaces))) return 0;
    if (!WriteCRFFile(s, "FixedName", n->FixedName)) return 0;
    if (!WriteCRFFile(s, "Comment", n->Comment)) return 0;
    return 1;
}
