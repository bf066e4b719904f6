// The twelve entries of the item-dictionary library over ItemDictionary.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "item_dictionary.h"
#include "platform/fs/files.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "qvdictlib.h"

using qvdictlib::ItemDictionary;

namespace {

// Offers the dictionaries through a C interface of opaque handles. InitializeORL makes the
// context, LoadDictionary adds a dictionary to it, FindStart adds a search bound to that
// dictionary and one item type, and FindInfo looks names up through the search. The context owns
// both kinds of objects, and each entry checks the context before it uses a handle. Creating,
// deleting, describing and exporting work on a file by its path and leave nothing loaded. Results
// are return codes, and texts are copied into buffers of the caller.
struct Context;

struct LoadedDictionary {
    Context* owner = nullptr;
    ItemDictionary dictionary;
};

struct Search {
    Context* owner = nullptr;
    // Points into the context's set without owning; UnloadDictionary therefore removes the
    // searches of a dictionary before the dictionary itself.
    LoadedDictionary* dictionary = nullptr;
    int itemType = 0;
};

// What InitializeORL hands out; everything loaded through it dies with it.
struct Context {
    static constexpr uint32_t kMagic = 0x51564443;
    // ContextOf compares this mark before an entry uses the context.
    uint32_t magic = kMagic;
    std::set<std::unique_ptr<LoadedDictionary>> dictionaries;
    // Declared after dictionaries and so destroyed before them.
    std::set<std::unique_ptr<Search>> searches;
};

Context* ContextOf(void* p) {
    auto* c = static_cast<Context*>(p);
    return c && c->magic == Context::kMagic ? c : nullptr;
}

template <class T>
auto Owned(std::set<std::unique_ptr<T>>& set, void* p) {
    // Walks the set because its keys are unique_ptrs and the caller has a raw pointer. p is only
    // compared, never followed, so a handle of another context is simply not found. The iterator
    // lets the caller erase the object.
    for (auto it = set.begin(); it != set.end(); ++it)
        if (it->get() == p) return it;
    return set.end();
}

void CopyText(char* out, int size, const std::string& text) {
    // size must be at least 1, or size - 1 would wrap to a huge length; one byte is kept for the
    // terminator.
    const std::string cut = platform::text::TruncateBytes(text, static_cast<size_t>(size - 1));
    std::memcpy(out, cut.data(), cut.size());
    out[cut.size()] = '\0';
}

// The common part of a name under the rule and what follows it in the
// result; false when the rule does not split this name.
bool Split(const QVXJPNCONVRULE& rule, const std::string& name, std::string& common, std::string& rest) {
    namespace txt = platform::text;
    switch (rule.nSeparation) {
        case 0: {
            // Both parts must be non-empty. With a common length of 3, "ABC-01" splits into "ABC"
            // and "-01"; a length of 6 or more does not split it.
            if (rule.nCommonLen <= 0 || static_cast<size_t>(rule.nCommonLen) >= name.size()) return false;
            const size_t at = static_cast<size_t>(rule.nCommonLen);
            // A cut inside a double-byte character would give two broken halves, so such a name is
            // not split.
            if (!txt::IsCharBoundary(name, at)) return false;
            common = name.substr(0, at);
            rest = name.substr(at);
            return true;
        }
        case 1: {
            if (rule.nSepLen <= 0 || static_cast<size_t>(rule.nSepLen) >= name.size()) return false;
            // Counted from the tail: a variable length of 2 puts the cut of "ABC-01" at 6 - 2 = 4,
            // which gives "ABC-" and "01".
            const size_t at = name.size() - static_cast<size_t>(rule.nSepLen);
            if (!txt::IsCharBoundary(name, at)) return false;
            common = name.substr(0, at);
            rest = name.substr(at);
            return true;
        }
        case 2: {
            const char sep = static_cast<char>(rule.nSepChar & 0xff);
            if (sep == '\0') return false;
            const size_t at = txt::ReverseFindChar(name, sep);
            // A separator at the head would leave no common part to look up.
            if (at == std::string::npos || at == 0) return false;
            common = name.substr(0, at);
            // "AB-CD-1" with "-" has the common part "AB-CD"; the rest is "-1" when the separator
            // is kept and "1" when it is not.
            rest = rule.bKeepSep ? name.substr(at) : name.substr(at + 1);
            return true;
        }
        default: return false;
    }
}

}  // namespace

extern "C" {

int InitializeORL(void** ppLibrary) {
    if (!ppLibrary) return QVDIC_ERR_ARGUMENT;
    *ppLibrary = nullptr;
    // The product is usable only where its viewer is installed with it.
    char folder[4096];
    // Whatever keeps the folder from being told, also a path too long for the buffer, is reported
    // as the folder error.
    if (GetORLInstFolder(folder, sizeof folder) != QVDIC_OK) return QVDIC_ERR_FOLDER;
    if (::access(platform::fs::NativePath(std::string(folder) + "orlview").c_str(), X_OK) != 0)
        return QVDIC_ERR_NOT_INSTALLED;
    // The nothrow form lets a lack of memory become a return code.
    auto* c = new (std::nothrow) Context;
    if (!c) return QVDIC_ERR_MEMORY;
    *ppLibrary = c;
    return QVDIC_OK;
}

int QuitORL(void* pLibrary) {
    Context* c = ContextOf(pLibrary);
    if (!c) return QVDIC_ERR_CONTEXT;
    c->magic = 0;
    // Frees the loaded dictionaries and searches as well, so their handles end with the context.
    delete c;
    return QVDIC_OK;
}

int CreateEmptyDictionary(void* pLibrary, const char* pszDictionary, QVXDICINFO* pInfo) {
    if (!ContextOf(pLibrary)) return QVDIC_ERR_CONTEXT;
    if (!pszDictionary || !*pszDictionary) return QVDIC_ERR_ARGUMENT;
    // Any file of that name is refused, whether it is a dictionary or not.
    if (platform::fs::Exists(pszDictionary)) return QVDIC_ERR_EXISTS;
    ItemDictionary d;
    if (pInfo) {
        // Changes the caller's structure: the last byte becomes the terminator, so a title has at
        // most 63 bytes.
        pInfo->szTitle[sizeof pInfo->szTitle - 1] = '\0';
        std::string title = pInfo->szTitle;
        // A tab or line end would break the title line of the file that Save writes.
        if (title.find_first_of("\t\r\n") != std::string::npos) return QVDIC_ERR_ARGUMENT;
        d.SetTitle(title);
    }
    const int saved = d.Save(pszDictionary);
    if (saved != QVDIC_OK) return saved;
    // A dictionary is a set: the entries file and its two index files of the
    // same base name. The index files are kept empty by this library.
    std::string stem = pszDictionary;
    const size_t slash = stem.rfind('/');
    const size_t dot = stem.rfind('.');
    // The dot counts only behind the last slash: "/a/ITEM.dic" becomes "/a/ITEM", while
    // "/a.b/ITEM" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
    for (const char* ext : {".qfl", ".qfp"}) {
        const std::string index = stem + ext;
        // An index file that is already there keeps its contents.
        if (platform::fs::Exists(index)) continue;
        std::FILE* f = platform::fs::OpenOutputStream(index);
        if (!f || std::fclose(f) != 0) return QVDIC_ERR_WRITE;
    }
    return QVDIC_OK;
}

int DeleteDictionary(void* pLibrary, const char* pszDictionary) {
    if (!ContextOf(pLibrary)) return QVDIC_ERR_CONTEXT;
    if (!pszDictionary || !*pszDictionary) return QVDIC_ERR_ARGUMENT;
    ItemDictionary d;
    // Only a dictionary file is removed, never another file of that name.
    if (d.Load(pszDictionary) != QVDIC_OK) return QVDIC_ERR_FILE;
    return platform::fs::RemoveFile(pszDictionary) ? QVDIC_OK : QVDIC_ERR_WRITE;
}

int GetDictionaryInfo(void* pLibrary, const char* pszDictionary, QVXDICINFO* pInfo) {
    if (!ContextOf(pLibrary)) return QVDIC_ERR_CONTEXT;
    if (!pszDictionary || !pInfo) return QVDIC_ERR_ARGUMENT;
    ItemDictionary d;
    if (d.Load(pszDictionary) != QVDIC_OK) return QVDIC_ERR_FILE;
    // Clears the whole structure, so the bytes behind a short title are zero.
    std::memset(pInfo, 0, sizeof *pInfo);
    CopyText(pInfo->szTitle, sizeof pInfo->szTitle, d.Title());
    pInfo->nCount = d.Count();
    pInfo->nVersion = ItemDictionary::kVersion;
    return QVDIC_OK;
}

int ExportDictionary(void* pLibrary, const char* pszDictionary, const char* pszOutput) {
    if (!ContextOf(pLibrary)) return QVDIC_ERR_CONTEXT;
    if (!pszDictionary || !pszOutput || !*pszOutput) return QVDIC_ERR_ARGUMENT;
    ItemDictionary d;
    if (d.Load(pszDictionary) != QVDIC_OK) return QVDIC_ERR_FILE;
    // An empty dictionary gives an empty file, as no heading line is written.
    return d.ExportCsv(pszOutput);
}

int LoadDictionary(void* pLibrary, const char* pszDictionary, void** ppDictionary) {
    Context* c = ContextOf(pLibrary);
    if (!c) return QVDIC_ERR_CONTEXT;
    if (!pszDictionary || !ppDictionary) return QVDIC_ERR_ARGUMENT;
    *ppDictionary = nullptr;
    try {
        auto d = std::make_unique<LoadedDictionary>();
        d->owner = c;
        // For a refused file the unique_ptr frees the new object, and the caller's handle stays
        // null.
        if (d->dictionary.Load(pszDictionary) != QVDIC_OK) return QVDIC_ERR_FILE;
        *ppDictionary = d.get();
        c->dictionaries.insert(std::move(d));
    } catch (const std::bad_alloc&) {
        return QVDIC_ERR_MEMORY;
    }
    return QVDIC_OK;
}

int UnloadDictionary(void* pLibrary, void* pDictionary) {
    Context* c = ContextOf(pLibrary);
    if (!c) return QVDIC_ERR_CONTEXT;
    auto it = Owned(c->dictionaries, pDictionary);
    if (it == c->dictionaries.end()) return QVDIC_ERR_HANDLE;
    // Searches of the dictionary end with it.
    for (auto s = c->searches.begin(); s != c->searches.end();)
        s = (*s)->dictionary == pDictionary ? c->searches.erase(s) : std::next(s);
    // Still valid, because the loop above changed only the set of searches.
    c->dictionaries.erase(it);
    return QVDIC_OK;
}

int FindStart(void* pLibrary, void* pDictionary, int nItemType, void** ppSearch) {
    Context* c = ContextOf(pLibrary);
    if (!c) return QVDIC_ERR_CONTEXT;
    if (!ppSearch || nItemType < 0 || nItemType > QVDIC_TYPE_MAX) return QVDIC_ERR_ARGUMENT;
    *ppSearch = nullptr;
    // The dictionary must be loaded in this same context.
    auto it = Owned(c->dictionaries, pDictionary);
    if (it == c->dictionaries.end()) return QVDIC_ERR_HANDLE;
    try {
        auto s = std::make_unique<Search>();
        s->owner = c;
        // The search refers to the loaded dictionary and copies nothing, so several searches can
        // share one.
        s->dictionary = it->get();
        s->itemType = nItemType;
        *ppSearch = s.get();
        c->searches.insert(std::move(s));
    } catch (const std::bad_alloc&) {
        return QVDIC_ERR_MEMORY;
    }
    return QVDIC_OK;
}

int FindEnd(void* pLibrary, void* pSearch) {
    Context* c = ContextOf(pLibrary);
    if (!c) return QVDIC_ERR_CONTEXT;
    auto it = Owned(c->searches, pSearch);
    if (it == c->searches.end()) return QVDIC_ERR_HANDLE;
    // The dictionary stays loaded for other searches.
    c->searches.erase(it);
    return QVDIC_OK;
}

int FindInfo(void* pLibrary, void* pSearch, QVXJPNCONVRULE* pRule, const char* pszName, char* pszResult,
             int nResultSize) {
    Context* c = ContextOf(pLibrary);
    if (!c) return QVDIC_ERR_CONTEXT;
    if (!pszName || !pszResult || nResultSize < 1) return QVDIC_ERR_ARGUMENT;
    // Done before the handle is checked, so a wrong handle leaves an empty text too.
    pszResult[0] = '\0';
    auto it = Owned(c->searches, pSearch);
    if (it == c->searches.end()) return QVDIC_ERR_HANDLE;
    const Search& s = **it;
    // Any value but 2, like a missing rule, means the item type only.
    const int searchType = pRule && pRule->nSearchType == 2 ? 2 : 1;
    const std::string name = pszName;
    // The whole name goes first, so an entry of its own beats a name put together by the rule.
    std::optional<std::string> found = s.dictionary->dictionary.Find(s.itemType, name, searchType);
    if (!found && pRule) {
        std::string common, rest;
        if (Split(*pRule, name, common, rest)) {
            std::optional<std::string> head = s.dictionary->dictionary.Find(s.itemType, common, searchType);
            // With an entry for "ABC", the name "ABC-01" cut at 3 gives the Japanese name of "ABC"
            // followed by "-01", in the case the caller wrote it.
            if (head) found = *head + rest;
        }
    }
    if (!found) return QVDIC_OK;
    CopyText(pszResult, nResultSize, *found);
    // A buffer of 10 holds 9 bytes of text: a name of 9 bytes fits, one of 10 is reported as cut.
    return found->size() > static_cast<size_t>(nResultSize - 1) ? QVDIC_CUT : QVDIC_OK;
}

int GetORLInstFolder(char* pszBuffer, int nSize) {
    if (!pszBuffer || nSize < 1) return QVDIC_ERR_ARGUMENT;
    Dl_info info{};
    // The address of a function of this library makes dladdr tell the file it was loaded from; 0
    // means failure.
    if (!::dladdr(reinterpret_cast<void*>(&GetORLInstFolder), &info) || !info.dli_fname)
        return QVDIC_ERR_FOLDER;
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return QVDIC_ERR_FOLDER;
    // Keeps the slash, so that callers can append a file name directly.
    path.resize(slash + 1);
    // The terminator needs a byte too: a folder of 10 bytes takes a buffer of 11.
    if (path.size() >= static_cast<size_t>(nSize)) return QVDIC_ERR_ARGUMENT;
    std::memcpy(pszBuffer, path.c_str(), path.size() + 1);
    return QVDIC_OK;
}

}  // extern "C"
