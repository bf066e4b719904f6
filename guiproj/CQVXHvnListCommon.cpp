// Name map, filing list and path search of filed definition objects.
#include "guiproj/CQVXHvnListCommon.h"

#include <set>

#include "guiproj/CQVXHvnCommon.h"
#include "guiproj/CQVXHvnCommonScriptDef.h"
#include "guiproj/CQVXHvnEventCommon.h"

// Files definition objects in a map with one object per name and in a list with the newest first.
// An object may stand in either or both, so a displaced one is deleted only when Holds no longer
// finds it, and ListInit gathers the pointers in a set to delete each once. Searches use the maps
// alone and descend through the list inside each object.
CQVXHvnListCommon::~CQVXHvnListCommon() {
    ListInit();
}

bool CQVXHvnListCommon::Holds(const CQVXHvnCommon* object) const {
    for (const CQVXHvnCommon* o : m_lstHvnCommon)
        if (o == object) return true;
    for (const auto& [name, o] : m_mapHvnCommon)
        if (o == object) return true;
    return false;
}

int CQVXHvnListCommon::SetAt(const char* name, CQVXHvnCommon* object) {
    if (!object) return 0;
    std::string key = name ? name : "";
    CQVXHvnCommon*& slot = m_mapHvnCommon[key];
    CQVXHvnCommon* old = slot;
    slot = object;
    // After X and then Y under "A" the map holds Y, while the list holds Y and X.
    m_lstHvnCommon.push_front(object);
    m_strLastName = key;
    // A displaced object lives on in the filing list; one that was only in
    // the map is no longer reached at all.
    if (old && old != object && !Holds(old)) delete old;
    return 1;
}

void CQVXHvnListCommon::SetMapAt(const std::string& name, CQVXHvnCommon* object) {
    auto it = m_mapHvnCommon.find(name);
    if (it == m_mapHvnCommon.end()) {
        m_mapHvnCommon.emplace(name, object);
        return;
    }
    CQVXHvnCommon* old = it->second;
    it->second = object;
    // The slot is already overwritten here, so Holds finds the old object only if it is still
    // filed elsewhere.
    if (old && old != object && !Holds(old)) delete old;
}

CQVXHvnCommon* CQVXHvnListCommon::ListSearchHvnCommon(const char* path) const {
    std::string rest = path ? path : "";
    const CQVXHvnListCommon* list = this;
    for (;;) {
        // For "A!B" the first round finds A and moves to its children with "B"; the second finds
        // no "!" and returns B.
        size_t bang = rest.find('!');
        auto it = list->m_mapHvnCommon.find(rest.substr(0, bang));
        if (it == list->m_mapHvnCommon.end() || !it->second) return nullptr;
        if (bang == std::string::npos) return it->second;
        rest = rest.substr(bang + 1);
        list = &it->second->m_HvnListCommon;
    }
}

void CQVXHvnListCommon::ListInit() {
    std::set<CQVXHvnCommon*> objects;
    for (CQVXHvnCommon* o : m_lstHvnCommon) objects.insert(o);
    for (const auto& [name, o] : m_mapHvnCommon) objects.insert(o);
    // Emptied before the deletions, so that no destructor can reach a freed object through this
    // list.
    m_lstHvnCommon.clear();
    m_mapHvnCommon.clear();
    m_strLastName.clear();
    for (CQVXHvnCommon* o : objects) delete o;
}

std::vector<const CQVXHvnCommon*> QVXHvnEntries(const CQVXHvnListCommon& list) {
    std::vector<const CQVXHvnCommon*> out;
    for (const auto& [name, o] : list.m_mapHvnCommon)
        if (o) out.push_back(o);
    return out;
}

int QVXHvnPBFlg(const CQVXHvnCommon* entry) {
    // The cast gives null for a null entry as well as for another class, and both yield 0.
    auto* script = dynamic_cast<const CQVXHvnCommonScriptDef*>(entry);
    return script && script->GetPBFlg() == 1 ? 1 : 0;
}

int QVXHvnEventCount(const CQVXHvnCommon* object) {
    auto* events = dynamic_cast<const CQVXHvnEventCommon*>(object);
    return events ? static_cast<int>(events->GetEventList().size()) : 0;
}

const CQVXHvnListCommon* QVXHvnChildren(const CQVXHvnCommon* entry) {
    return entry ? &entry->m_HvnListCommon : nullptr;
}
