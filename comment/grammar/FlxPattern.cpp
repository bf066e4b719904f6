// Loading and releasing a comment grammar, and the search wrappers through
// which every keyword search reaches the search engine.
#include "comment/grammar/FlxPattern.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "comment/grammar/FlxGrammarFile.h"
#include "platform/fs/native_name.h"
#include "platform/inifile/inifile.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

// Reads a grammar from an INI file into a tree of keyword nodes and prepares their searches. Load
// checks the file and root name, then LoadIniFileParse follows the Content lists while
// LoadGetFlxPtnNode fills a node per section; OnFindSet and LoadGetFlxDelInfo turn its strings
// into searches. A search record must pass OnFindInit before OnFindSetStr and OnFindExec, because
// init wipes it, and OnFindClose ends it. Problems go to GetErrorMessage, and several missing
// properties get a fallback value instead of stopping the load.
const std::string& FlxDefaultFieldSpaces() {
    static const std::string spaces = txt::sjis("　") + " \t";
    return spaces;
}

// A dot before the last slash belongs to a directory, so "a.ini/b" has no extension. Searching
// bytewise works in CP932, where trail bytes start at 0x40, above both '.' and '/'.
bool FlxHasGrammarExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot);
    return txt::EqualsNoCase(ext, ".CRF") || txt::EqualsNoCase(ext, ".INI");
}

// The file is closed again at once; the answer holds for this moment, and later reads open it by
// path.
int FlxOpenForReading(const std::string& path) {
    int fd = ::open(platform::fs::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno == ENOENT || errno == ENOTDIR) return 1001;
    if (errno == EACCES || errno == EPERM) return 1002;
    return 1003;
}

int FlxOpenForWriting(const std::string& path) {
    // Creates a missing file, never truncates an existing one; only a
    // regular file is written, never what a symbolic link names.
    int fd = ::open(platform::fs::NativePath(path).c_str(),
                    O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd >= 0) {
        struct stat st;
        // The check uses the open descriptor, so it concerns the very file that was opened. A
        // device, for instance, opens but is refused as 1002.
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        ::close(fd);
        return regular ? 0 : 1002;
    }
    // With O_NOFOLLOW, a symbolic link as the last path part fails with ELOOP; opening a directory
    // for writing fails with EISDIR.
    if (errno == ELOOP || errno == EISDIR) return 1002;
    if (errno == EACCES || errno == EPERM || errno == EROFS) return 1002;
    if (errno == ENOSPC || errno == EDQUOT) return 1005;
    return 1004;
}

FlxPattern::~FlxPattern() {
    // Nothing else owns the tree (patterns are not copied), so release it.
    if (Tree.Root) Free(nullptr);
}

// A key that is present but empty counts as missing and also gets the default.
std::string FlxPattern::GetString(const std::string& section, const char* key, const char* def) {
    std::string v =
        platform::inifile::GetPrivateProfileString(section.c_str(), key, "", FileName.c_str(), 1024);
    return v.empty() ? std::string(def) : v;
}

int FlxPattern::GetInt(const std::string& section, const char* key, int def) {
    return platform::inifile::GetPrivateProfileInt(section.c_str(), key, def, FileName.c_str());
}

// The open is tried before the extension is looked at, so a missing "x.txt" gives 1001, not 1000.
// Returns 1 once the whole tree is loaded, else 0.
int FlxPattern::Load(const char* path, const char* root, FlxError* err) {
    if (err) err->SetError(0, "");
    Error.SetError(0, "");
    const std::string file = path ? path : "";
    int result = 0;
    if (int code = FlxOpenForReading(file)) {
        GetErrorMessage(code, file.c_str());
    } else if (!FlxHasGrammarExtension(file)) {
        GetErrorMessage(1000, file.c_str());
    } else if (!root || !*root) {
        GetErrorMessage(2010, "");
    } else {
        // FileName must be set first: GetString and GetInt read from it in the steps that follow.
        FileName = file;
        RootName = root;
        LoadGetDocType();
        result = LoadIniFileParse("", RootName, nullptr);
    }
    if (err) *err = Error;
    return result;
}

void FlxPattern::LoadGetDocType() {
    const std::string section = RootName + "._DocType";
    PreComment = GetString(section, "PreComment", "NO");
    InLineComment = GetString(section, "InLineComment", "NO");
    PostComment = GetString(section, "PostComment", "NO");
}

// Recursive: the section name is the dotted path from the root. With Content "A,B" in section R,
// the children are read from "R.A" and "R.B", and their own Content leads on to "R.A.X". A section
// without Content ends the descent. On failure the items made so far stay in the tree until Free.
int FlxPattern::LoadIniFileParse(const std::string& parentSection, const std::string& name,
                                 FlxTreeItem* parent) {
    FlxTreeItem* item = Tree.InsertAfter(name, parent, static_cast<FlxTreeItem*>(nullptr));
    if (!item) {
        GetErrorMessage(4000, "");
        return 0;
    }
    const std::string section = parentSection.empty() ? name : parentSection + "." + name;
    const std::string content = GetString(section, "Content", "");
    FlxPatternNode* node = LoadGetFlxPtnNode(parentSection, name);
    if (!node) return 0;
    item->Data = node;
    if (content.empty()) return 1;
    // Comma-separated child names; a comma is never a trail byte.
    size_t start = 0;
    for (;;) {
        size_t comma = txt::FindChar(content, ',', start);
        std::string part =
            content.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Names are used exactly as cut out; blanks around a comma become part of the section
        // name.
        if (!LoadIniFileParse(section, part, item)) return 0;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return 1;
}

// Builds the node of one section, or returns null when memory runs out. A missing required
// property is reported but does not stop the load.
FlxPatternNode* FlxPattern::LoadGetFlxPtnNode(const std::string& parentSection, const std::string& name) {
    auto* node = new (std::nothrow) FlxPatternNode;
    if (!node) {
        GetErrorMessage(4000, "");
        return nullptr;
    }
    const std::string s = parentSection.empty() ? name : parentSection + "." + name;
    node->Name = name;
    node->ElementType = GetString(s, "ElementType", "");
    if (node->ElementType.empty()) GetErrorMessage(2000, ""), node->ElementType = "STARTEND";
    node->Order = GetString(s, "Order", "NO");
    node->StartPatternType = GetString(s, "StartPatternType", "");
    // A FIELDITEM has no start pattern of its own, so the type may be missing there.
    if (node->StartPatternType.empty() && node->ElementType != "FIELDITEM")
        GetErrorMessage(2011, ""), node->StartPatternType = "STRING";
    node->StartPatternIncluded = GetString(s, "StartPatternIncluded", "NO");
    for (int i = 0; i < 3; ++i)
        node->StartPattern[i] = GetString(s, ("StartPattern" + std::to_string(i + 1)).c_str(), "");
    node->EndPatternType = GetString(s, "EndPatternType", "");
    if (node->EndPatternType.empty() && node->ElementType == "STARTEND")
        GetErrorMessage(2002, ""), node->EndPatternType = "STRING";
    node->EndPatternIncluded = GetString(s, "EndPatternIncluded", "NO");
    for (int i = 0; i < 3; ++i)
        node->EndPattern[i] = GetString(s, ("EndPattern" + std::to_string(i + 1)).c_str(), "");
    node->Repeat = GetString(s, "Repeat", "NO");
    node->RepeatBreakCount = GetInt(s, "RepeatBreakCount", 0);
    node->RepeatBreak = GetString(s, "RepeatBreak", "NO");
    node->RepeatBreakCondition = GetString(s, "RepeatBreakCondition", "");
    // Unlike the pattern types, a missing condition has no fallback: the text stays empty, and
    // OnFindSetStr then sets nothing.
    if (node->RepeatBreakCondition.empty() && (node->RepeatBreak == "TRUE" || node->RepeatBreak == "FALSE"))
        GetErrorMessage(2001, "");
    node->Field = GetString(s, "Field", "NO");
    node->FieldDelimiter = GetString(s, "FieldDelimiter", "");
    if (node->FieldDelimiter.empty() && node->Field == "PARENT") GetErrorMessage(2003, "");
    node->FieldDelimiterType = GetString(s, "FieldDelimiterType", "");
    if (node->FieldDelimiterType.empty() && node->Field == "PARENT")
        GetErrorMessage(2004, ""), node->FieldDelimiterType = "REGEXP";
    node->FieldChild = GetInt(s, "FieldChild", 0);
    node->Tag = GetString(s, "Tag", "");
    node->FieldSpaces = GetString(s, "FieldSpaces", FlxDefaultFieldSpaces().c_str());
    node->DeleteInfoNumber = GetInt(s, "DeleteInfoNumber", 0);
    node->FixedName = GetString(s, "FixedName", "NO");
    node->Comment = GetString(s, "Comment", "");

    // Comes after the strings it turns into searches, and before the delete rules, whose failure
    // path closes these records and so needs them initialized.
    OnFindSet(node);

    // A node has four rule slots; rules beyond them are not loaded.
    if (node->DeleteInfoNumber < 0) node->DeleteInfoNumber = 0;
    if (node->DeleteInfoNumber > 4) node->DeleteInfoNumber = 4;
    for (int i = 0; i < node->DeleteInfoNumber; ++i) {
        // Rules are numbered from 1 with two digits: for section "R.A" the first is
        // "R.A._Delete.01".
        FlxDelete* rule = LoadGetFlxDelInfo(txt::Format("%s._Delete.%02d", s.c_str(), i + 1));
        if (!rule) {
            // Release the node with its handles and the rules read so far.
            auto* holder = new FlxTreeItem;
            // A temporary childless item lets FreeTraverse release the node in the same way as one
            // in the tree.
            holder->Data = node;
            FreeTraverse(holder);
            return nullptr;
        }
        node->DeleteRule[i] = rule;
    }
    return node;
}

// Builds one delete rule. The type decides the anchor: HEAD and LINEHEAD tie the match to the
// start, TAIL and LINETAIL to the end, ANYWHERE to neither.
FlxDelete* FlxPattern::LoadGetFlxDelInfo(const std::string& section) {
    auto* rule = new (std::nothrow) FlxDelete;
    if (!rule) {
        GetErrorMessage(4000, "");
        return nullptr;
    }
    rule->DeleteType = GetString(section, "DeleteType", "");
    if (rule->DeleteType.empty()) GetErrorMessage(2005, ""), rule->DeleteType = "HEAD";
    rule->DeletePatternType = GetString(section, "DeletePatternType", "");
    if (rule->DeletePatternType.empty()) GetErrorMessage(2007, ""), rule->DeletePatternType = "REGEXP";
    rule->DeletePattern = GetString(section, "DeletePattern", "");
    if (rule->DeletePattern.empty()) GetErrorMessage(2006, "");
    // Must precede OnFindSetStr, which skips a record with an error code set.
    OnFindInit(&rule->Find);

    const std::string& p = rule->DeletePattern;
    const std::string& t = rule->DeleteType;
    // Stays empty for an unknown type or pattern type; OnFindSetStr then leaves the record without
    // a pattern.
    std::string search;
    if (rule->DeletePatternType == "REGEXP") {
        if (t == "HEAD" || t == "LINEHEAD")
            search = "^" + p;
        else if (t == "TAIL" || t == "LINETAIL")
            search = p + "$";
        else if (t == "ANYWHERE")
            search = p;
    } else if (rule->DeletePatternType == "CHARSET") {
        std::string c;
        // For CHARSET with TAIL, the pattern "a-z" is rearranged to "az-" and gives "[az-]+$":
        // three literal characters, not a range.
        if (!ChangeRuleString(c, p, "DeletePattern")) c = p;
        if (t == "HEAD" || t == "LINEHEAD")
            search = "^[" + c + "]+";
        else if (t == "TAIL" || t == "LINETAIL")
            search = "[" + c + "]+$";
        else if (t == "ANYWHERE")
            search = "[" + c + "]+";
    }
    OnFindSetStr(&rule->Find, search, 1);
    return rule;
}

// Initializes all ten search records of a node, then gives patterns to those its properties call
// for. The unused ones are initialized too, since FreeTraverse passes every record to OnFindClose.
void FlxPattern::OnFindSet(FlxPatternNode* node) {
    tagZELFINDINFO* all[] = {&node->BreakFind,    &node->StartFind[0],  &node->StartFind[1],
                             &node->StartFind[2], &node->EndFind[0],    &node->EndFind[1],
                             &node->EndFind[2],   &node->SpaceHeadFind, &node->DelimiterFind,
                             &node->SpaceTailFind};
    for (tagZELFINDINFO* f : all) OnFindInit(f);
    // RepeatBreak carries TRUE or FALSE rather than YES; with its default NO there is no break
    // search.
    if (node->Repeat == "YES" && (node->RepeatBreak == "TRUE" || node->RepeatBreak == "FALSE"))
        OnFindSetStr(&node->BreakFind, node->RepeatBreakCondition, 1);
    // STRING patterns have their escapes resolved here and are set with mode 0; REGEXP patterns go
    // to the engine unchanged with mode 1. Empty slots among the three are skipped by
    // OnFindSetStr.
    auto setPatterns = [&](const std::string& type, std::string* patterns, tagZELFINDINFO* finds) {
        for (int i = 0; i < 3; ++i) {
            if (type == "STRING")
                OnFindSetStr(&finds[i], ChangeEscString(patterns[i]), 0);
            else if (type == "REGEXP")
                OnFindSetStr(&finds[i], patterns[i], 1);
        }
    };
    if (node->ElementType != "FIELDITEM")
        setPatterns(node->StartPatternType, node->StartPattern, node->StartFind);
    if (node->ElementType == "STARTEND") setPatterns(node->EndPatternType, node->EndPattern, node->EndFind);
    // Only a PARENT splits its text into fields. With a blank as FieldSpaces and "," as delimiter,
    // REGEXP gives "[ ]*,[ ]*", so blanks around a delimiter are matched along with it. CHARSET
    // with ",;" gives "[ ]*[,;][ ]*".
    if (node->Field == "PARENT") {
        const std::string& sp = node->FieldSpaces;
        std::string delimiter;
        if (node->FieldDelimiterType == "REGEXP") {
            delimiter = "[" + sp + "]*" + node->FieldDelimiter + "[" + sp + "]*";
        } else if (node->FieldDelimiterType == "CHARSET") {
            std::string c;
            if (!ChangeRuleString(c, node->FieldDelimiter, "FieldDelimiter")) c = node->FieldDelimiter;
            delimiter = "[" + sp + "]*[" + c + "][" + sp + "]*";
        } else {
            // An unknown delimiter type leaves the two space searches unset as well.
            return;
        }
        OnFindSetStr(&node->SpaceHeadFind, "^[" + sp + "]+", 1);
        OnFindSetStr(&node->DelimiterFind, delimiter, 1);
        OnFindSetStr(&node->SpaceTailFind, "[" + sp + "]+$", 1);
    }
}

// Overwrites the whole record, so one that still holds an open handle must be closed first.
// Returns 1 even on failure; the error code in the record tells the difference.
int FlxPattern::OnFindInit(tagZELFINDINFO* find) {
    *find = tagZELFINDINFO{};
    find->nMatchCase = 1;
    if (!zelFindInit(find)) {
        const char* msg = zelFindGetMsg(find);
        GetErrorMessage(5000, msg ? msg : "");
        // No handle was given: keep searches through this record from using
        // another record's handle.
        find->nHandle = -1;
        // The code must end up nonzero, because OnFindSetStr and OnFindClose test it to leave this
        // record alone.
        if (find->nErrorCode == 0) find->nErrorCode = 2;
    }
    return 1;
}

// Does nothing for empty text or after a failed init. A failure is reported through
// GetErrorMessage, not through the result.
int FlxPattern::OnFindSetStr(tagZELFINDINFO* find, const std::string& text, int mode) {
    if (text.empty() || find->nErrorCode != 0) return 1;
    if (!zelFindSetStr(find, text.c_str(), mode)) {
        const char* msg = zelFindGetMsg(find);
        GetErrorMessage(5001, msg ? msg : "");
    }
    return 1;
}

// A result of 0 is reported as an error only when the record also carries an error code; without
// one it goes back to the caller silently.
int FlxPattern::OnFindExec(tagZELFINDINFO* find, const char* text) {
    int r = zelFindExec(find, text);
    if (r == 0 && find->nErrorCode != 0) {
        int code = find->nErrorCode;
        const char* msg = zelFindGetMsg(find);
        GetErrorMessage(5002, msg ? msg : "");
        // Put back so that callers still see the failure, whatever fetching the message did to the
        // field.
        find->nErrorCode = code;
    }
    return r;
}

// A record whose init failed has an error code and handle -1, and so never reaches the engine
// here.
void FlxPattern::OnFindClose(tagZELFINDINFO* find) {
    if (find->nErrorCode == 0 && find->nHandle >= 0) zelFindClose(find);
}

// Resolves the escapes for backslash, tab, carriage return and line feed. An unknown one such as
// "\q" keeps its backslash, as does a backslash at the very end.
std::string FlxPattern::ChangeEscString(const std::string& pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size();) {
        // A double-byte character is copied whole: its trail byte may have the
        // value of a backslash without being one.
        size_t len = txt::CharLen(pattern, i);
        if (len == 1 && pattern[i] == '\\' && i + 1 < pattern.size()) {
            char c = pattern[i + 1];
            char rep = c == '\\' ? '\\' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : 0;
            if (rep) {
                out += rep;
                // Skipping both bytes keeps the second backslash of "\\n" from starting another
                // escape: the result is a backslash and the letter n.
                i += 2;
                continue;
            }
        }
        out.append(pattern, i, len);
        i += len;
    }
    return out;
}

// Rearranges a character set so that it can stand between brackets with ']' and '-' taken
// literally: "a]-z" becomes "]az-". Returns 0 and the text unchanged if it contains '^', with an
// error for the two known key names.
int FlxPattern::ChangeRuleString(std::string& out, const std::string& text, const char* keyName) {
    const std::string key = keyName ? keyName : "";
    if (txt::FindChar(text, '^') != std::string::npos) {
        out = text;
        if (key == "FieldDelimiter") GetErrorMessage(2008, "");
        if (key == "DeletePattern") GetErrorMessage(2009, "");
        return 0;
    }
    bool minus = txt::FindChar(text, '-') != std::string::npos;
    bool bracket = txt::FindChar(text, ']') != std::string::npos;
    if (!minus && !bracket) {
        out = text;
        return 1;
    }
    out.clear();
    // In a bracket expression ']' is literal only in first place and '-' is literal in last place.
    // However often they occur in the text, one of each is enough.
    if (bracket) out += ']';
    for (size_t i = 0; i < text.size();) {
        size_t len = txt::CharLen(text, i);
        if (!(len == 1 && (text[i] == ']' || text[i] == '-'))) out.append(text, i, len);
        i += len;
    }
    if (minus) out += '-';
    return 1;
}

int FlxPattern::Free(FlxError* err) {
    if (err) err->SetError(0, "");
    if (Tree.Root) FreeTraverse(Tree.Root);
    // Cleared so that a later Free, or the destructor, does not release the tree again.
    Tree.Root = nullptr;
    return 1;
}

// Releases a subtree: each node's searches, its rules and the node itself, then the children, then
// the item. An item may have no node, as when LoadGetFlxPtnNode failed after the item was
// inserted.
void FlxPattern::FreeTraverse(FlxTreeItem* item) {
    if (auto* node = static_cast<FlxPatternNode*>(item->Data)) {
        tagZELFINDINFO* all[] = {&node->BreakFind,    &node->StartFind[0],  &node->StartFind[1],
                                 &node->StartFind[2], &node->EndFind[0],    &node->EndFind[1],
                                 &node->EndFind[2],   &node->SpaceHeadFind, &node->DelimiterFind,
                                 &node->SpaceTailFind};
        for (tagZELFINDINFO* f : all) OnFindClose(f);
        for (int i = 0; i < 4; ++i) {
            if (!node->DeleteRule[i]) continue;
            // The search record is part of the rule, so it has to be closed before the rule is
            // deleted.
            OnFindClose(&node->DeleteRule[i]->Find);
            delete node->DeleteRule[i];
        }
        delete node;
    }
    for (FlxTreeItem* child : item->Children) FreeTraverse(child);
    delete item;
}
