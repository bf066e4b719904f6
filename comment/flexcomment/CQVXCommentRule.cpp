// Comment rules: loading the keyword tree of one element kind and the
// description part of a grammar file, and the error mapping of the library.
#include "comment/flexcomment/CQVXCommentRule.h"

#include <cstring>
#include <new>
#include <vector>

#include "comment/grammar/FlxTree.h"
#include "platform/text/sjis.h"

// Loads the keyword tree of one element kind from a grammar file, handles the file's description,
// and folds the grammar engine's error codes into group and detail. LoadPattern picks the root
// keyword by kind, lets the inherited Load fill the tree and then derives the comment flags and
// the name keyword test. The description has its own path and state: LoadFile comes first, and
// UnloadFile must come before another LoadFile.
void QCRMapFlxError(tagQCRERRORINFO* err, int code) {
    switch (code) {
        case 1000: QCRSetError(err, QCR_ERR_FILE, QCR_ERR_FILEEXT); return;
        case 1001: QCRSetError(err, QCR_ERR_FILE, QCR_ERR_NOTFOUND); return;
        case 1002: QCRSetError(err, QCR_ERR_FILE, QCR_ERR_DENIED); return;
        case 1003: QCRSetError(err, QCR_ERR_FILE, QCR_ERR_OPEN); return;
        case 4000: QCRSetError(err, QCR_ERR_MEMORY, QCR_ERR_NOMEMORY); return;
        case 5000: QCRSetError(err, QCR_ERR_SEARCH, QCR_ERR_SEARCHINIT); return;
        case 5001: QCRSetError(err, QCR_ERR_SEARCH, QCR_ERR_SEARCHSET); return;
        case 5002: QCRSetError(err, QCR_ERR_SEARCH, QCR_ERR_SEARCHEXEC); return;
        default: break;
    }
    // Both ranges include their ends: 2011 gives 300/305, while 2012 falls through to 500/501 like
    // any unlisted code.
    if ((code >= 2000 && code <= 2011) || (code >= 3000 && code <= 3002))
        QCRSetError(err, QCR_ERR_FILE, QCR_ERR_SYNTAX);
    else
        QCRSetError(err, QCR_ERR_STATE, QCR_ERR_OTHER);
}

namespace {

// The fix text is null for a kind that has no keyword for the element's name.
struct KindTexts {
    const char* root;
    const char* fix;
};

// Index 0 is element kind 1. The texts double as the library's string table.
const KindTexts kKinds[11] = {
    {"プログラム注記", "プログラム名"},
    {"クラス注記", "クラス名"},
    {"メソッド注記", "メソッド名"},
    {"プログラム呼出し注記", nullptr},
    {"セクション注記", "セクション名"},
    {"二次入口点注記", "二次入口点名"},
    {"ファイル注記", "ファイル名"},
    {"レコード注記", "レコード名"},
    {"サブスキーマ名注記", "サブスキーマ名"},
    {"データ項目注記", nullptr},
    {"登録集注記", "登録集名"},
};

// Walks depth first in child order. The item passed in is never added itself, so a root without
// children yields no names.
void CollectLeaves(FlxTreeItem* item, std::vector<std::string>& names) {
    for (FlxTreeItem* child : item->Children) {
        if (child->Children.empty())
            names.push_back(child->Text);
        else
            CollectLeaves(child, names);
    }
}

}  // namespace

const char* CQVXCommentRule::RootKeyword(int kind) {
    if (kind < 1 || kind > 11) return nullptr;
    // The caller gets a pointer into the string that sjis returns, so it relies on that string
    // outliving the call.
    return platform::text::sjis(kKinds[kind - 1].root).c_str();
}

const char* CQVXCommentRule::FixKeyword(int kind) {
    // The range test must stay first, since it guards the table index in the same condition.
    if (kind < 1 || kind > 11 || !kKinds[kind - 1].fix) return nullptr;
    return platform::text::sjis(kKinds[kind - 1].fix).c_str();
}

int CQVXCommentRule::LoadFile(tagQCRERRORINFO* err, const char* path) {
    QCRClearError(err);
    if (m_pInfo) {
        QCRSetError(err, QCR_ERR_STATE, QCR_ERR_OTHER);
        return 0;
    }
    m_strFilePath = path ? path : "";
    // The description stays attached even when loading fails, so that the
    // caller must unload it before trying another file.
    m_pInfo = std::make_unique<FlxInfo>();
    FlxError fe;
    if (!m_pInfo->Load(m_strFilePath.c_str(), &fe)) {
        QCRMapFlxError(err, fe.Code);
        return 0;
    }
    return 1;
}

int CQVXCommentRule::SaveFile(tagQCRERRORINFO* err) {
    QCRClearError(err);
    if (!m_pInfo) {
        QCRSetError(err, QCR_ERR_STATE, QCR_ERR_OTHER);
        return 0;
    }
    FlxError fe;
    // Writes to the path that LoadFile kept.
    if (!m_pInfo->Save(m_strFilePath.c_str(), &fe)) {
        QCRMapFlxError(err, fe.Code);
        return 0;
    }
    return 1;
}

int CQVXCommentRule::UnloadFile(tagQCRERRORINFO* err) {
    QCRClearError(err);
    if (!m_pInfo) {
        QCRSetError(err, QCR_ERR_STATE, QCR_ERR_OTHER);
        return 0;
    }
    m_pInfo.reset();
    return 1;
}

void CQVXCommentRule::GetDescription(char* buffer, int size) const {
    if (m_pInfo) m_pInfo->GetDescription(buffer, size);
}

void CQVXCommentRule::SetDescription(const char* text) {
    if (m_pInfo) m_pInfo->SetDescription(text);
}

int CQVXCommentRule::LoadPattern(tagQCRERRORINFO* err, const char* path, int kind, int value) {
    QCRClearError(err);
    // The path is checked before the kind: a null path with kind 0 reports 101, not 102.
    if (!path) {
        QCRSetError(err, QCR_ERR_ARGUMENT, QCR_ERR_NOPATH);
        return 0;
    }
    m_nValue = value;
    m_nKind = kind;
    const char* root = RootKeyword(kind);
    if (!root) {
        QCRSetError(err, QCR_ERR_ARGUMENT, QCR_ERR_BADKIND);
        return 0;
    }
    // Kinds without a name keyword keep whatever an earlier load set.
    if (const char* fix = FixKeyword(kind)) m_strFixKeyword = fix;
    FlxError fe;
    // When this fails, the comment flags of an earlier load stay as they were, because they are
    // set only further down.
    if (!Load(path, root, &fe)) {
        QCRMapFlxError(err, fe.Code);
        return 0;
    }
    // Bit 1 stands for comments before, bit 2 for comments after; both set gives 3. Only the exact
    // text YES counts, so "yes" leaves its bit clear.
    m_nCommentFlags = (PreComment == "YES" ? 1 : 0) | (PostComment == "YES" ? 2 : 0);
    m_bFixComment = 0;
    if (!m_strFixKeyword.empty()) {
        FlxTreeFind find;
        // Knowing the name keyword is not enough: it must also occur in the tree just loaded,
        // which matters when the keyword was kept from an earlier kind.
        Tree.InitFind(Tree.GetRoot(), m_strFixKeyword, &find);
        m_bFixComment = find.FindNext() ? 1 : 0;
    }
    m_bFlexComment = 0;
    return 1;
}

int CQVXCommentRule::Unload(tagQCRERRORINFO* err) {
    FlxError fe;
    // The record is written only on failure and not cleared first, so callers must go by the
    // return value.
    if (!Free(&fe)) {
        QCRMapFlxError(err, fe.Code);
        return 0;
    }
    return 1;
}

char** CQVXCommentRule::GetExportKeywordList() {
    FlxTreeItem* root = Tree.GetRoot();
    if (!root) return nullptr;
    std::vector<std::string> names;
    CollectLeaves(root, names);
    if (names.empty()) return nullptr;
    // The empty parentheses zero the array. That closes the list and also lets DeleteKeywordList
    // undo a partial one: with three names and a failed third allocation, entry 2 is null and only
    // the first two are deleted.
    char** list = new (std::nothrow) char*[names.size() + 1]();
    if (!list) return nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
        list[i] = new (std::nothrow) char[names[i].size() + 1];
        if (!list[i]) {
            DeleteKeywordList(list);
            return nullptr;
        }
        std::memcpy(list[i], names[i].c_str(), names[i].size() + 1);
    }
    return list;
}

int CQVXCommentRule::DeleteKeywordList(char** list) {
    if (!list) return 0;
    // Stops at the first null and uses delete[], so it fits only arrays allocated the way
    // GetExportKeywordList does it.
    for (char** p = list; *p; ++p) delete[] * p;
    delete[] list;
    return 1;
}
