// Document definition map: keyed collections, lookups by number, template
// paths and the user's document copies.
#include "sysstore/CQVXDataMap.h"

#include "platform/text/sjis.h"

using platform::text::sjis;

// Implements the definition store: four keyed maps plus a list of type-link roots. Add methods
// clone their argument and derive the map key from the object itself, while lookups hand out
// pointers to objects the map still owns. The divert methods keep two structures in step: they
// update the document map first, then find the category's root and edit the matching child in each
// of its groups. A document is stored under its effective name, so changing that name means moving
// the entry.
CQVXDataMap::CQVXDataMap(const CQVXDataMap& other) : CQVXSmfObject(other) {
    *this = other;
}

CQVXDataMap& CQVXDataMap::operator=(const CQVXDataMap& other) {
    if (this == &other) return *this;
    QVXCopyMap(m_mapCategory, other.m_mapCategory);
    QVXCopyMap(m_mapDocument, other.m_mapDocument);
    QVXCopyMap(m_mapKeyword, other.m_mapKeyword);
    QVXCopyMap(m_mapTemplate, other.m_mapTemplate);
    QVXCopyList(m_listTypeLink, other.m_listTypeLink);
    Ok();
    return *this;
}

std::string CQVXDataMap::CategoryKey(unsigned category) {
    switch (category) {
        case 1: return sjis("設計書");
        case 2: return sjis("一覧表");
        case 3: return sjis("調査用資料");
        default: return {};
    }
}

int CQVXDataMap::AddDocCategory(const CQVXDocCategory* category) {
    if (!category) return Fail(QVX_SMF_ERR_ARG);
    // An entry already stored under this key is replaced, not refused, and pointers to the old
    // object become invalid.
    m_mapCategory[category->GetCategory()] = std::make_unique<CQVXDocCategory>(*category);
    return Ok();
}

int CQVXDataMap::AddDocument(const CQVXDocument* document) {
    if (!document) return Fail(QVX_SMF_ERR_ARG);
    // The key is the effective name rather than GetDoc(), so several documents sharing one Doc can
    // be stored side by side. GetOriginalNameDocument relies on this.
    m_mapDocument[document->GetEffectiveName()] = std::make_unique<CQVXDocument>(*document);
    return Ok();
}

int CQVXDataMap::AddDocKeyword(const CQVXDocKeyword* keyword) {
    if (!keyword) return Fail(QVX_SMF_ERR_ARG);
    m_mapKeyword[keyword->GetKeywordId()] = std::make_unique<CQVXDocKeyword>(*keyword);
    return Ok();
}

int CQVXDataMap::AddTemplate(const CQVXTemplate* templ) {
    if (!templ) return Fail(QVX_SMF_ERR_ARG);
    m_mapTemplate[templ->GetTemplateFile()] = std::make_unique<CQVXTemplate>(*templ);
    return Ok();
}

int CQVXDataMap::AddDocTypeLink(const CQVXDataLink* root) {
    if (!root) return Fail(QVX_SMF_ERR_ARG);
    // Roots are appended without a check for an equal key, unlike the map-based Add methods, which
    // replace.
    m_listTypeLink.push_back(std::make_unique<CQVXDataLink>(*root));
    return Ok();
}

CQVXDocCategory* CQVXDataMap::GetDocCategory(const std::string& key) {
    return FindOwned(m_mapCategory, key);
}
CQVXDocument* CQVXDataMap::GetDocument(const std::string& key) {
    return FindOwned(m_mapDocument, key);
}
CQVXDocKeyword* CQVXDataMap::GetDocKeyword(const std::string& key) {
    return FindOwned(m_mapKeyword, key);
}
CQVXTemplate* CQVXDataMap::GetTemplate(const std::string& key) {
    return FindOwned(m_mapTemplate, key);
}

CQVXDocCategory* CQVXDataMap::GetDocCategory(uint32_t no) {
    if (no == 0) {
        Fail(QVX_SMF_ERR_ARG);
        return nullptr;
    }
    // Numbers are not indexed, so this scans the map and the first match in iteration order wins.
    for (auto& [key, p] : m_mapCategory) {
        if (p && p->GetCategoryNo() == no) {
            Ok();
            return p.get();
        }
    }
    Fail(QVX_SMF_ERR_NOT_FOUND);
    return nullptr;
}

CQVXDocument* CQVXDataMap::GetDocument(uint32_t no) {
    if (no == 0) {
        Fail(QVX_SMF_ERR_ARG);
        return nullptr;
    }
    for (auto& [key, p] : m_mapDocument) {
        if (!p) continue;
        // A document can carry several numbers, and a match on one of them is enough.
        for (uint32_t n : p->DocNos()) {
            if (n == no) {
                Ok();
                return p.get();
            }
        }
    }
    Fail(QVX_SMF_ERR_NOT_FOUND);
    return nullptr;
}

int CQVXDataMap::SetDocCategory(const std::string& key, const CQVXDocCategory* category) {
    return ReplaceOwned(m_mapCategory, key, category);
}

int CQVXDataMap::SetDocKeyword(const std::string& key, const CQVXDocKeyword* keyword) {
    return ReplaceOwned(m_mapKeyword, key, keyword);
}

int CQVXDataMap::SetTemplate(const std::string& key, const CQVXTemplate* templ) {
    return ReplaceOwned(m_mapTemplate, key, templ);
}

// Replaces an existing document and moves it when its effective name differs from key. With key A
// and a copy whose effective name is B, entry A is erased and the copy is stored under B,
// replacing what was there.
int CQVXDataMap::SetDocument(const std::string& key, const CQVXDocument* document) {
    if (key.empty() || !document) return Fail(QVX_SMF_ERR_ARG);
    auto it = m_mapDocument.find(key);
    if (it == m_mapDocument.end()) return Fail(QVX_SMF_ERR_NOT_FOUND);
    // Cloned before the map changes, because document may point at the very entry that is about to
    // be replaced or erased.
    auto copy = std::make_unique<CQVXDocument>(*document);
    // Has to run before GetEffectiveName, so that the key is computed from the document with its
    // new name already cleared.
    if (copy->GetUser() == 0) copy->SetNewDoc({});
    std::string name = copy->GetEffectiveName();
    if (name == key) {
        it->second = std::move(copy);
    } else {
        m_mapDocument.erase(it);
        m_mapDocument[name] = std::move(copy);
    }
    return Ok();
}

int CQVXDataMap::DelDocCategory(const std::string& key) {
    return EraseOwned(m_mapCategory, key);
}
int CQVXDataMap::DelDocument(const std::string& key) {
    return EraseOwned(m_mapDocument, key);
}
int CQVXDataMap::DelDocKeyword(const std::string& key) {
    return EraseOwned(m_mapKeyword, key);
}
int CQVXDataMap::DelTemplate(const std::string& key) {
    return EraseOwned(m_mapTemplate, key);
}

int CQVXDataMap::GetOriginalNameDocument(const std::string& name, std::vector<CQVXDocument*>* out) {
    if (name.empty() || !out) return Fail(QVX_SMF_ERR_ARG);
    // Cleared first, so finding no match gives an empty vector and still succeeds. The pointers
    // stay valid until their documents are replaced or deleted.
    out->clear();
    for (auto& [key, p] : m_mapDocument)
        if (p && p->GetDoc() == name) out->push_back(p.get());
    return Ok();
}

CQVXDocKeyword* CQVXDataMap::GetDocTitleKeyword() {
    return GetDocKeyword("DOCUMENT-TITLE");
}

CQVXDocKeyword* CQVXDataMap::GetDocDateKeyword() {
    return GetDocKeyword("DOCUMENT-CREATE-DATE");
}

CQVXDataLink* CQVXDataMap::GetDocTypeLink(unsigned char category) {
    std::string key = CategoryKey(category);
    return FindOwned(m_listTypeLink, key, [&](const CQVXDataLink& n) { return n.GetKey() == key; });
}

std::string CQVXDataMap::GetDocTemplatePath(const std::string& doc, const std::string& folder1,
                                            const std::string& folder2) {
    if (doc.empty()) {
        Fail(QVX_SMF_ERR_ARG);
        return {};
    }
    CQVXDocument* document = GetDocument(doc);
    // GetDocument has already recorded the status for this case.
    if (!document) return {};
    std::string templ = document->GetTemplate();
    Ok();
    // A document without a template is a success with an empty path, so an empty result alone does
    // not signal an error.
    if (templ.empty()) return {};
    const std::string& folder = document->GetTemplateFlag() ? folder2 : folder1;
    // Also protects the back() call below, which needs a non-empty string. Folders "t" and "t/"
    // both give "t/x" for template "x".
    if (folder.empty()) return templ;
    return folder.back() == '/' ? folder + templ : folder + "/" + templ;
}

// Adds a user copy of document name, named after node's key, and places a link to it in each group
// that lists the original. The original document and its links stay.
int CQVXDataMap::AddDivertDoc(unsigned char category, const std::string& name, const CQVXDataLink* node) {
    if (name.empty() || !node) return Fail(QVX_SMF_ERR_ARG);
    CQVXDocument* original = GetDocument(name);
    if (!original) return 1;
    CQVXDocument copy(*original);
    copy.SetNewDoc(node->GetKey());
    copy.SetUser(node->GetUser());
    if (AddDocument(&copy)) return 1;
    CQVXDataLink* root = GetDocTypeLink(category);
    if (!root) return Fail(QVX_SMF_ERR_STATE);
    CQVXDataLink link(*node);
    link.SetOldKey(copy.GetDoc());
    // The link gets User 8 whatever node holds, while the document copy took node's own value. As
    // GetIdentityName uses OldKey just for User 1, MergeLow identifies this link by its own Key,
    // not as a renamed original.
    link.SetUser(8);
    for (auto& group : *root->GetAllLow()) {
        if (!group) continue;
        auto it = QVXFindIn(*group->GetAllLow(), [&](const CQVXDataLink& c) { return c.GetKey() == name; });
        if (it == group->GetAllLow()->end()) continue;
        // Read before AddLow, whose push_back can invalidate the iterator. AddLow clones link, so
        // one local serves all groups with a different KeyNo each time.
        link.SetKeyNo((*it)->GetKeyNo());
        group->AddLow(&link);
    }
    return Ok();
}

int CQVXDataMap::ChangeDivertDoc(unsigned char category, const std::string& name, const CQVXDataLink* node) {
    if (name.empty() || !node) return Fail(QVX_SMF_ERR_ARG);
    CQVXDocument* original = GetDocument(name);
    if (!original) return 1;
    // Edits go to a local copy because SetDocument destroys the stored object that original points
    // to.
    CQVXDocument copy(*original);
    copy.SetNewDoc(node->GetKey());
    copy.SetUser(node->GetUser());
    if (SetDocument(name, &copy)) return 1;
    CQVXDataLink* root = GetDocTypeLink(category);
    if (!root) return Fail(QVX_SMF_ERR_STATE);
    // Cloned before the loop, since node may itself be one of the children erased there. Unlike in
    // AddDivertDoc, the link keeps node's User value.
    CQVXDataLink link(*node);
    link.SetOldKey(node->GetUser() != 0 ? copy.GetDoc() : std::string());
    for (auto& group : *root->GetAllLow()) {
        if (!group) continue;
        auto it = QVXFindIn(*group->GetAllLow(), [&](const CQVXDataLink& c) { return c.GetKey() == name; });
        if (it == group->GetAllLow()->end()) continue;
        // The number must be taken over before erase destroys the old link. The replacement is
        // then appended, so it ends up last in its group.
        link.SetKeyNo((*it)->GetKeyNo());
        group->GetAllLow()->erase(it);
        group->AddLow(&link);
    }
    return Ok();
}

int CQVXDataMap::DelDivertDoc(unsigned char category, const std::string& name) {
    if (name.empty()) return Fail(QVX_SMF_ERR_ARG);
    // An unknown document stops here, before the type-link tree is touched.
    if (DelDocument(name)) return 1;
    CQVXDataLink* root = GetDocTypeLink(category);
    if (!root) return Fail(QVX_SMF_ERR_STATE);
    for (auto& group : *root->GetAllLow()) {
        if (!group) continue;
        auto& low = *group->GetAllLow();
        auto it = QVXFindIn(low, [&](const CQVXDataLink& c) { return c.GetKey() == name; });
        // Erasing from the group's own list leaves the outer iteration over groups valid. One
        // matching link is removed per group, and a group left empty stays.
        if (it != low.end()) low.erase(it);
    }
    return Ok();
}

// The same calls handle storing and loading, so the order of these five collections is the stored
// format. Reordering them would make existing data unreadable.
void CQVXDataMap::Serialize(platform::archive::Archive& ar) {
    platform::archive::SerializeObjectMap(ar, m_mapCategory);
    platform::archive::SerializeObjectMap(ar, m_mapDocument);
    platform::archive::SerializeObjectMap(ar, m_mapKeyword);
    platform::archive::SerializeObjectMap(ar, m_mapTemplate);
    platform::archive::SerializeObjectList(ar, m_listTypeLink);
}
