// System root: storage in every schema, database lookups, and the merge
// and shape-up of the document definition map.
#include "sysstore/CQVXSysManage.h"

#include "platform/text/sjis.h"

// Implements the root that owns a list of databases and four parts: a definition map, a structure
// and two option objects that refer to the map. Copying, merging and loading change these parts in
// place, so pointers to them stay valid. LinkParts points the options at this root's map after
// construction, assignment and loading. The database methods search by name and take copies of
// what they are given. Most outcomes are left in the object's error code, and the editing methods
// also return 0 for success and 1 for failure.
const char* const CQVXSysManage::kCurrentVersionLevel = "V40L40";

CQVXSysManage::CQVXSysManage()
    : m_pDataMap(std::make_unique<CQVXDataMap>()),
      m_pSysStruct(std::make_unique<CQVXSysStruct>()),
      m_pSysOption(std::make_unique<CQVXSysOption>()),
      m_pOutOption(std::make_unique<CQVXOutputOption>()) {
    LinkParts();
}

CQVXSysManage::CQVXSysManage(const CQVXSysManage& other)
    : CQVXSmfObject(other),
      m_pDataMap(std::make_unique<CQVXDataMap>()),
      m_pSysStruct(std::make_unique<CQVXSysStruct>()),
      m_pSysOption(std::make_unique<CQVXSysOption>()),
      m_pOutOption(std::make_unique<CQVXOutputOption>()) {
    // The parts must exist before the assignment that follows, because it copies their contents
    // through the pointers.
    LinkParts();
    *this = other;
}

CQVXSysManage& CQVXSysManage::operator=(const CQVXSysManage& other) {
    if (this == &other) return *this;
    m_SmfType = other.m_SmfType;
    m_VersionLevel = other.m_VersionLevel;
    m_SystemId = other.m_SystemId;
    m_PassWord = other.m_PassWord;
    m_SelectDb = other.m_SelectDb;
    m_PlatForm = other.m_PlatForm;
    m_ApplyDicType = other.m_ApplyDicType;
    // Builds new copies of the databases, so pointers handed out earlier by GetDb no longer hold
    // after an assignment.
    QVXCopyList(m_listDb, other.m_listDb);
    *m_pDataMap = *other.m_pDataMap;
    *m_pSysStruct = *other.m_pSysStruct;
    *m_pSysOption = *other.m_pSysOption;
    *m_pOutOption = *other.m_pOutOption;
    // Needed after the option assignments above, whatever map reference they left behind.
    LinkParts();
    Ok();
    return *this;
}

// The options' references always designate this root's own map.
void CQVXSysManage::LinkParts() {
    // The options get a plain pointer, so this must run again if m_pDataMap is ever given another
    // object.
    m_pSysOption->SetSysOpKeywordManage(m_pDataMap.get());
    m_pOutOption->SetDocumentMap(m_pDataMap.get());
}

// Names are not compared here. If two databases share one, GetDb, SetDb and DelDb reach the one
// added first.
int CQVXSysManage::AddDb(const CQVXDatabase* db) {
    if (!db) return Fail(QVX_SMF_ERR_ARG);
    m_listDb.push_back(std::make_unique<CQVXDatabase>(*db));
    return Ok();
}

CQVXDatabase* CQVXSysManage::GetDb(const std::string& name) {
    return FindOwned(m_listDb, name, [&](const CQVXDatabase& d) { return d.GetDatabase() == name; });
}

// The copy takes the old element's place in the list and the old element is destroyed. The copy
// may carry a name other than the one searched for, and is then found only under its own.
int CQVXSysManage::SetDb(const std::string& name, const CQVXDatabase* db) {
    return ReplaceOwned(m_listDb, name, db, [&](const CQVXDatabase& d) { return d.GetDatabase() == name; });
}

int CQVXSysManage::DelDb(const std::string& name) {
    return EraseOwned(m_listDb, name, [&](const CQVXDatabase& d) { return d.GetDatabase() == name; });
}

// An empty selection and a name without a database both end as QVX_SMF_ERR_NOT_FOUND. On success
// the code is the 0 set by GetDb.
CQVXDatabase* CQVXSysManage::GetSelectDb() {
    CQVXDatabase* db = m_SelectDb.empty() ? nullptr : GetDb(m_SelectDb);
    if (!db) Fail(QVX_SMF_ERR_NOT_FOUND);
    return db;
}

CQVXSysStruct* CQVXSysManage::GetSysStructDb(const std::string& name) {
    if (name.empty()) {
        Fail(QVX_SMF_ERR_ARG);
        return nullptr;
    }
    if (m_pSysStruct->GetLinkDb() == name) {
        Ok();
        return m_pSysStruct.get();
    }
    CQVXSysStruct* node = m_pSysStruct->GetLowDb(name);
    if (!node) {
        Fail(QVX_SMF_ERR_NOT_FOUND);
        return nullptr;
    }
    Ok();
    return node;
}

// Assigns into the existing map because both options hold its address.
int CQVXSysManage::SetDataMap(const CQVXDataMap* map) {
    if (!map) return Fail(QVX_SMF_ERR_ARG);
    *m_pDataMap = *map;
    return Ok();
}

// The result is an answer, not a status: 1 for yes, 0 for no. Case is ignored, so "v40l40" gives
// 1.
int CQVXSysManage::IsCurrentVersionLevel() const {
    Ok();
    return platform::text::EqualsNoCase(m_VersionLevel, kCurrentVersionLevel) ? 1 : 0;
}

// Each kind of entry has its own rule. Categories and templates are only added, documents are
// matched by identity name, keywords by key, and link roots by category number.
int CQVXSysManage::MergeDataMap(const CQVXDataMap* theirsConst) {
    if (!theirsConst) return Fail(QVX_SMF_ERR_ARG);
    // The lookups of the map set its code; the merge itself only reads it.
    CQVXDataMap theirs(*theirsConst);
    CQVXDataMap& ours = *m_pDataMap;

    // A key that is present with a null value counts as ours, so nothing is added for it.
    for (auto& [key, t] : *theirs.GetAllDocCategory())
        if (t && !ours.GetAllDocCategory()->count(key)) ours.AddDocCategory(t.get());

    for (auto& [key, t] : *theirs.GetAllDocument()) {
        if (!t) continue;
        std::string identity = t->GetIdentityName();
        auto& docs = *ours.GetAllDocument();
        auto found = docs.end();
        for (auto it = docs.begin(); it != docs.end(); ++it) {
            if (it->second && it->second->GetIdentityName() == identity) {
                found = it;
                break;
            }
        }
        if (found == docs.end()) {
            ours.AddDocument(t.get());
        } else if (t->GetUser() == 1 && found->second->GetUser() == 0) {
            // Their document replaces ours only when theirs has user value 1 and ours 0. It goes
            // under our key, which can differ from theirs because the match was by identity. The
            // key is copied so that it does not depend on the entry being changed.
            std::string oursKey = found->first;
            ours.SetDocument(oursKey, t.get());
        }
    }

    for (auto& [key, t] : *theirs.GetAllDocKeyword()) {
        if (!t) continue;
        auto& keywords = *ours.GetAllDocKeyword();
        // Unlike a document, a keyword of ours with user value 0 gives way whatever theirs holds:
        // with 0 on both sides the keyword is replaced, but a document would stay.
        auto it = keywords.find(key);
        if (it == keywords.end())
            ours.AddDocKeyword(t.get());
        else if (!it->second || it->second->GetUser() == 0)
            it->second = std::make_unique<CQVXDocKeyword>(*t);
    }

    for (auto& [key, t] : *theirs.GetAllTemplate())
        if (t && !ours.GetAllTemplate()->count(key)) ours.AddTemplate(t.get());

    for (unsigned char category = 1; category <= 3; ++category) {
        CQVXDataLink* theirRoot = theirs.GetDocTypeLink(category);
        if (!theirRoot) continue;
        CQVXDataLink* ourRoot = ours.GetDocTypeLink(category);
        if (ourRoot)
            ourRoot->MergeLow(theirRoot);
        else
            ours.AddDocTypeLink(theirRoot);
    }
    return Ok();
}

// Returns the first database in list order with the same start type, a create type other than 1
// and a matching start list. The pointer belongs to the list.
CQVXDatabase* CQVXSysManage::SearchSpecialDb(const CQVXDatabase* db, int flag) {
    if (!db) {
        Fail(QVX_SMF_ERR_ARG);
        return nullptr;
    }
    uint8_t type = db->GetStartType();
    const std::vector<std::string>& start = db->Starts();
    if ((type != 1 && type != 3 && type != 5) || start.empty()) {
        Fail(QVX_SMF_ERR_ARG);
        return nullptr;
    }
    for (auto& d : m_listDb) {
        if (!d) continue;
        const std::vector<std::string>& other = d->Starts();
        if (other.empty() || d->GetStartType() != type || d->GetCreateType() == 1) continue;
        // Types 1 and 5 look for the first start entry anywhere in the other list. Type 3 needs
        // three entries on both sides: with equal first two, "C:\X\Y\" matches "C:\X\" under any
        // flag, but "C:\X\Y\Z\" only when flag is not 0.
        bool match = false;
        if (type == 1 || type == 5) {
            for (const std::string& s : other)
                if (s == start[0]) match = true;
        } else if (start.size() >= 3 && other.size() >= 3 && start[0] == other[0] && start[1] == other[1]) {
            // The third entry is a folder: a database of an enclosing folder
            // matches, and with flag one of a folder inside it as well.
            match = start[2].starts_with(other[2]) || (flag != 0 && other[2].starts_with(start[2]));
        }
        if (match) {
            Ok();
            return d.get();
        }
    }
    Fail(QVX_SMF_ERR_NOT_FOUND);
    return nullptr;
}

void CQVXSysManage::ShapeupDataMap() {
    CQVXDataMap& map = *m_pDataMap;
    // Categories and templates are dropped without a look at their origin; only documents and
    // keywords are tested for a user value.
    map.GetAllDocCategory()->clear();
    map.GetAllTemplate()->clear();
    std::erase_if(*map.GetAllDocument(), [](const auto& e) { return !e.second || e.second->GetUser() == 0; });
    std::erase_if(*map.GetAllDocKeyword(),
                  [](const auto& e) { return !e.second || e.second->GetUser() == 0; });
    for (unsigned char category = 1; category <= 3; ++category) {
        CQVXDataLink* root = map.GetDocTypeLink(category);
        // A result of 0 removes the whole root. It is found by address and destroyed by the erase,
        // so root must not be used after that.
        if (root && root->ShapeupLow() == 0) {
            auto& links = *map.GetAllDocTypeLink();
            std::erase_if(links, [&](const auto& p) { return p.get() == root; });
        }
    }
    map.SetErrorCode(QVX_SMF_OK);
    Ok();
}

void CQVXSysManage::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        // A file is always stamped with this writer's level; an equal one
        // keeps its own spelling.
        std::string level = platform::text::EqualsNoCase(m_VersionLevel, kCurrentVersionLevel)
                                ? m_VersionLevel
                                : std::string(kCurrentVersionLevel);
        // Writes the local level and leaves m_VersionLevel alone, so storing does not change the
        // object. The order here is the file format and must match the reading branch.
        ar << m_SmfType << level << m_SystemId << m_PassWord << m_SelectDb;
        platform::archive::SerializeObjectList(ar, m_listDb);
        QVXSerializeChild(ar, *m_pDataMap);
        QVXSerializeChild(ar, *m_pSysStruct);
        QVXSerializeChild(ar, *m_pSysOption);
        QVXSerializeChild(ar, *m_pOutOption);
        ar << m_PlatForm << m_ApplyDicType;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 5030 && schema != 5010 && schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_SmfType >> m_VersionLevel >> m_SystemId >> m_PassWord >> m_SelectDb;
    platform::archive::SerializeObjectList(ar, m_listDb);
    // In schema 1 the map and both options have no class entry of their own, so their bodies are
    // read directly; only the structure has one.
    if (schema == 1) {
        m_pDataMap->Serialize(ar);
        QVXSerializeChild(ar, *m_pSysStruct);
        m_pSysOption->Serialize(ar);
        m_pOutOption->Serialize(ar);
    } else {
        QVXSerializeChild(ar, *m_pDataMap);
        QVXSerializeChild(ar, *m_pSysStruct);
        QVXSerializeChild(ar, *m_pSysOption);
        QVXSerializeChild(ar, *m_pOutOption);
    }
    if (schema >= 5010) ar >> m_PlatForm;
    // Before 5030 the value is not in the file and is derived from the system id: "DEFAULT" gives
    // 1, "SYS1" gives 2.
    if (schema == 5030)
        ar >> m_ApplyDicType;
    else
        m_ApplyDicType = platform::text::EqualsNoCase(m_SystemId, "Default") ? 1 : 2;
    LinkParts();
}
